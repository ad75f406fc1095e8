// Turns a module's icons from their plain text form into a C++ source that
// registers them with the module as icon groups (RT_GROUP_ICON) and their
// images (RT_ICON), laid out as icon resources are: each group holds the
// drawing at 16×16 with 4 bits a pixel and doubled at 32×32 with 32 bits and
// alpha, both with their AND mask.
//
// The text form, one file per group named "<group id>.txt": lines beginning
// with '#' are comments; "colour <c> <RRGGBB>" gives the character c a
// colour (at most 15 of them); then 16 lines of 16 characters draw the
// icon, '.' for a transparent pixel.
//
// Usage: kiv_icongroups <output.cpp> <icon.txt>...

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 16;
using Bytes = std::vector<std::uint8_t>;

struct Drawing {
    unsigned groupId = 0;
    std::vector<std::uint32_t> palette{0}; // index 0: transparent
    std::map<char, int> indices;
    std::vector<std::string> rows;
};

bool Fail(const std::string& where, const std::string& message)
{
    std::cerr << where << ": " << message << '\n';
    return false;
}

bool Read(const std::filesystem::path& path, Drawing& drawing)
{
    const std::string stem = path.stem().string();
    if (stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos || stem.size() > 5)
        return Fail(path.string(), "the file name must be the group's decimal identifier");
    drawing.groupId = static_cast<unsigned>(std::stoul(stem));
    std::ifstream in(path);
    if (!in)
        return Fail(path.string(), "cannot be read");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = path.string() + ":" + std::to_string(number);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("colour ", 0) == 0) {
            std::istringstream words(line.substr(7));
            std::string name;
            std::string hex;
            if (!(words >> name >> hex) || name.size() != 1 || name[0] == '.' || hex.size() != 6 ||
                hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return Fail(where, "expected colour <character> <RRGGBB>");
            if (drawing.palette.size() == 16)
                return Fail(where, "more than 15 colours");
            drawing.indices[name[0]] = static_cast<int>(drawing.palette.size());
            drawing.palette.push_back(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
            continue;
        }
        if (line.size() != kSide)
            return Fail(where, "a row of the drawing must have 16 characters");
        for (char ch : line)
            if (ch != '.' && !drawing.indices.contains(ch))
                return Fail(where, std::string("no colour for '") + ch + "'");
        drawing.rows.push_back(line);
    }
    if (drawing.rows.size() != kSide)
        return Fail(path.string(), "the drawing must have 16 rows");
    return true;
}

void Le16(Bytes& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Le32(Bytes& out, std::uint32_t value)
{
    Le16(out, value & 0xFFFF);
    Le16(out, value >> 16);
}

// The 40-byte header of a device-independent bitmap of an icon, whose
// height counts the AND mask below the colours.
void BitmapHeader(Bytes& out, int side, int bitCount, int colours)
{
    Le32(out, 40);
    Le32(out, static_cast<std::uint32_t>(side));
    Le32(out, static_cast<std::uint32_t>(side * 2));
    Le16(out, 1);
    Le16(out, static_cast<unsigned>(bitCount));
    for (int i = 0; i < 4; ++i)
        Le32(out, 0);
    Le32(out, static_cast<std::uint32_t>(colours));
    Le32(out, 0);
}

// The AND mask, rows bottom-up padded to 4 bytes: set where transparent.
void Mask(Bytes& out, const Drawing& drawing, int scale)
{
    const int side = kSide * scale;
    const size_t stride = ((side + 31) / 32) * 4;
    for (int y = side - 1; y >= 0; --y) {
        Bytes row(stride, 0);
        for (int x = 0; x < side; ++x)
            if (drawing.rows[y / scale][x / scale] == '.')
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
}

Bytes SmallImage(const Drawing& drawing)
{
    Bytes out;
    BitmapHeader(out, kSide, 4, 16);
    for (size_t i = 0; i < 16; ++i) {
        const std::uint32_t rgb = i < drawing.palette.size() ? drawing.palette[i] : 0;
        out.push_back(static_cast<std::uint8_t>(rgb));
        out.push_back(static_cast<std::uint8_t>(rgb >> 8));
        out.push_back(static_cast<std::uint8_t>(rgb >> 16));
        out.push_back(0);
    }
    for (int y = kSide - 1; y >= 0; --y)
        for (int x = 0; x < kSide; x += 2) {
            const auto index = [&](int at) {
                const char ch = drawing.rows[y][at];
                return ch == '.' ? 0 : drawing.indices.at(ch);
            };
            out.push_back(static_cast<std::uint8_t>((index(x) << 4) | index(x + 1)));
        }
    Mask(out, drawing, 1);
    return out;
}

Bytes LargeImage(const Drawing& drawing)
{
    Bytes out;
    const int side = kSide * 2;
    BitmapHeader(out, side, 32, 0);
    for (int y = side - 1; y >= 0; --y)
        for (int x = 0; x < side; ++x) {
            const char ch = drawing.rows[y / 2][x / 2];
            const std::uint32_t rgb = ch == '.' ? 0 : drawing.palette[drawing.indices.at(ch)];
            Le32(out, rgb | (ch == '.' ? 0u : 0xFF000000u));
        }
    Mask(out, drawing, 2);
    return out;
}

// A group's directory: the 6-byte header and one 14-byte entry per image
// whose last 16 bits name its RT_ICON resource.
Bytes GroupDirectory(const std::vector<std::pair<int, int>>& sideAndDepth, const std::vector<unsigned>& imageIds,
                     const std::vector<size_t>& sizes)
{
    Bytes out;
    Le16(out, 0);
    Le16(out, 1);
    Le16(out, static_cast<unsigned>(sideAndDepth.size()));
    for (size_t i = 0; i < sideAndDepth.size(); ++i) {
        const auto [side, depth] = sideAndDepth[i];
        out.push_back(static_cast<std::uint8_t>(side));
        out.push_back(static_cast<std::uint8_t>(side));
        out.push_back(static_cast<std::uint8_t>(depth < 8 ? 1 << depth : 0));
        out.push_back(0);
        Le16(out, 1);
        Le16(out, static_cast<unsigned>(depth));
        Le32(out, static_cast<std::uint32_t>(sizes[i]));
        Le16(out, imageIds[i]);
    }
    return out;
}

void Array(std::ostream& out, const std::string& name, const Bytes& bytes)
{
    out << "const BYTE " << name << "[] = {";
    for (size_t i = 0; i < bytes.size(); ++i)
        out << (i % 24 == 0 ? "\n    " : " ") << static_cast<unsigned>(bytes[i]) << ',';
    out << "\n};\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: kiv_icongroups <output.cpp> <icon.txt>...\n";
        return 2;
    }
    std::ostringstream out;
    out << "// Generated by kiv_icongroups from the module's icons; do not edit.\n"
        << "#include \"platform/core/object.h\"\n\n"
        << "namespace {\n\n";
    std::ostringstream entries;
    unsigned nextImageId = 1;
    for (int i = 2; i < argc; ++i) {
        Drawing drawing;
        if (!Read(argv[i], drawing))
            return 1;
        const Bytes small = SmallImage(drawing);
        const Bytes large = LargeImage(drawing);
        const std::vector<unsigned> ids = {nextImageId, nextImageId + 1};
        nextImageId += 2;
        const Bytes group = GroupDirectory({{16, 4}, {32, 32}}, ids, {small.size(), large.size()});
        const std::string stem = "kGroup" + std::to_string(drawing.groupId);
        Array(out, stem, group);
        Array(out, stem + "Small", small);
        Array(out, stem + "Large", large);
        entries << "    {14, " << drawing.groupId << ", " << stem << ", sizeof " << stem << "},\n"
                << "    {3, " << ids[0] << ", " << stem << "Small, sizeof " << stem << "Small},\n"
                << "    {3, " << ids[1] << ", " << stem << "Large, sizeof " << stem << "Large},\n";
    }
    out << "\nconst CResourceEntry kResources[] = {\n"
        << entries.str() << "};\n\n"
        << "const CResourceRegistration kRegistration(kResources, sizeof kResources / sizeof kResources[0]);\n\n"
        << "} // namespace\n";
    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    if (!file.flush()) {
        Fail(argv[1], "cannot be written");
        return 1;
    }
    return 0;
}
