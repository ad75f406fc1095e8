// kiv_atis_sources: the sample atlas's traffic data from the text under
// data/sample/src/atis: the text sources of the link database's two tables
// (beside a copy of the schema, for tools/kivdb), their shapes in the
// secondary-mesh form and scrambled with the sample's alphabets; and the
// two blocks the demonstration's traffic centre sends, written byte by byte
// from their layout, with the centre's script made from its template.
// Positions in the sources are WGS84 degrees and are written in the Tokyo
// datum, as the map books are drawn. Run by the build.
//
//   kiv_atis_sources <source folder> <script template> <output folder>

#include "app/traffic/atisdatabase.h"
#include "foundation/datumshift.h"
#include "foundation/meshcode.h"
#include "platform/text/cp932.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char DLE = 0x10, STX = 0x02, ETX = 0x03;
constexpr size_t kFrameData = 512;

using Fields = std::vector<std::string>;

// The lines of a text source split at tabs, without blank lines and
// comments ('#' first), each with its line number.
std::vector<std::pair<int, Fields>> ReadLines(const fs::path& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::vector<std::pair<int, Fields>> lines;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        Fields fields;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        lines.emplace_back(number, fields);
    }
    return lines;
}

[[noreturn]] void Fail(const fs::path& file, int line, const std::string& what)
{
    throw std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + what);
}

long Number(const std::string& text, const fs::path& file, int line)
{
    try {
        size_t used = 0;
        const long value = std::stol(text, &used, 0);
        if (used == text.size())
            return value;
    } catch (const std::exception&) {
    }
    Fail(file, line, "not a number: " + text);
}

// The offsets of a WGS84 position within a secondary mesh, in the units of
// the mesh form (0.045" east, 0.03" north).
std::pair<long, long> MeshOffsets(long meshCode, double latitude, double longitude, const fs::path& file, int line)
{
    LONG lat = std::lround(latitude * 3600000.0), lng = std::lround(longitude * 3600000.0);
    if (ShiftDatum(wgs84ToTokyo, &lat, &lng, 0.0) != 0)
        Fail(file, line, "the datum shift failed");
    double south = 0.0, west = 0.0;
    LatLongFromMeshCode(2, static_cast<DWORD>(meshCode), 0, 0, south, west);
    const long x = std::lround((lng / 3600000.0 - west) * 3600.0 / 0.045);
    const long y = std::lround((lat / 3600000.0 - south) * 3600.0 / 0.03);
    if (x < 0 || y < 0 || x > 10000 || y > 10000)
        Fail(file, line, "a position outside mesh " + std::to_string(meshCode) + " (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    return {x, y};
}

// ATISINFO and ATISDATA from links.tsv: class, mesh, link, direction flag,
// and the points "latitude longitude" separated by commas.
void WriteLinkTables(const fs::path& source, const fs::path& out)
{
    const fs::path file = source / "links.tsv";
    std::ofstream info(out / "atisinfo.tsv"), data(out / "atisdata.tsv");
    info << "MeshCode\tLinkNo\tDirect\tRoadClass\tStartNode\tEndNode\tShapeID\n";
    data << "ShapeID\tPointCount\tShape\n";
    long shapeId = 0;
    for (const auto& [line, fields] : ReadLines(file)) {
        if (fields.size() != 5)
            Fail(file, line, "five fields expected");
        const long roadClass = Number(fields[0], file, line), mesh = Number(fields[1], file, line);
        std::string shape;
        int points = 0;
        std::stringstream list(fields[4]);
        for (std::string point; std::getline(list, point, ',');) {
            double latitude = 0.0, longitude = 0.0;
            if (std::sscanf(point.c_str(), "%lf %lf", &latitude, &longitude) != 2)
                Fail(file, line, "not a point: " + point);
            const auto [x, y] = MeshOffsets(mesh, latitude, longitude, file, line);
            shape += (shape.empty() ? "" : " ") + std::to_string(x) + " " + std::to_string(y);
            ++points;
        }
        ++shapeId;
        info << mesh << '\t' << fields[2] << '\t' << fields[3] << '\t' << roadClass << "\t0\t0\t" << shapeId << '\n';
        // The stored form: the plain characters replaced, then reversed.
        const CShapeAlphabets& alphabets = SampleShapeAlphabets();
        std::string stored(shape.rbegin(), shape.rend());
        for (char& ch : stored)
            ch = alphabets.scrambled[alphabets.plain.find(ch)];
        data << shapeId << '\t' << points << '\t' << stored << '\n';
    }
}

// A UTF-8 text as JIS X 0208 pairs in a field of the size; full-width
// characters only.
std::string JisField(const std::string& utf8, size_t size, const fs::path& file, int line)
{
    const std::string sjis = platform::text::Utf8ToCp932(utf8);
    std::string field;
    for (size_t i = 0; i < sjis.size(); i += 2) {
        const unsigned s1 = static_cast<unsigned char>(sjis[i]);
        const unsigned s2 = i + 1 < sjis.size() ? static_cast<unsigned char>(sjis[i + 1]) : 0;
        if (s1 < 0x81 || (s1 > 0x9F && s1 < 0xE0) || s1 > 0xEF || s2 < 0x40)
            Fail(file, line, "not a full-width text: " + utf8);
        const unsigned base = s1 >= 0xE0 ? 0xB0 : 0x70;
        unsigned j1 = (s1 - base) * 2, j2 = s2 - 0x7E;
        if (s2 < 0x9F) {
            j1 -= 1;
            j2 = s2 - (s2 >= 0x80 ? 0x20 : 0x1F);
        }
        field += static_cast<char>(j1);
        field += static_cast<char>(j2);
    }
    if (field.size() > size)
        Fail(file, line, "a text longer than its field: " + utf8);
    field.resize(size, '\0');
    return field;
}

std::string Bytes(std::initializer_list<long> values)
{
    std::string bytes;
    for (long value : values)
        bytes += static_cast<char>(value & 0xFF);
    return bytes;
}

std::string Frame(const std::string& data)
{
    const size_t length = data.size() + 4;
    std::string frame{DLE, STX};
    for (char ch : Bytes({static_cast<long>(length >> 8), static_cast<long>(length), 0, 0}) + data) {
        frame += ch;
        if (ch == DLE)
            frame += DLE;
    }
    return frame + Bytes({DLE, ETX, 0, 0});
}

// The group header of a mesh code whose parts take the first rule of the
// decoding (latitude 46-59, longitude 26-39).
std::string GroupHeader(int type, long mesh, size_t count, bool extended, const fs::path& file, int line)
{
    const long a = mesh / 10000 - 45, b = mesh / 100 % 100 - 25, row = mesh / 10 % 10, column = mesh % 10;
    if (a < 1 || a > 14 || b < 1 || b > 31 || row > 7 || column > 7)
        Fail(file, line, "a mesh the sample does not cover: " + std::to_string(mesh));
    return Bytes({type, (b << 3) | column, (a << 3) | row, static_cast<long>(count >> 8), static_cast<long>(count),
                  extended ? 1 : 0});
}

// The records of one kind after a "group" line.
struct GroupText {
    int type = 0;
    long mesh = 0;
    bool extended = false;
    int line = 0;
    std::vector<std::string> records;
};

std::string Record(const GroupText& group, const Fields& f, const fs::path& file, int line)
{
    auto n = [&](size_t i) { return i < f.size() ? Number(f[i], file, line) : 0L; };
    auto text = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
    const std::string& kind = f[0];
    if (kind == "jam")  // link level start length [extended length]
        return Bytes({(n(2) << 4) | (n(1) >> 8), n(1), n(3), n(4)}) +
               (group.extended ? Bytes({n(5) >> 8, n(5)}) : std::string());
    if (kind == "regulation")  // link level start length regulation cause hour minute [texts]
        return Bytes({(n(2) << 4) | (n(1) >> 8), n(1), n(3), n(4), n(5), n(6), n(7), n(8)}) +
               (group.type >= 0x13 ? JisField(text(9), 24, file, line) + JisField(text(10), 6, file, line) +
                                         JisField(text(11), 12, file, line) + JisField(text(12), 12, file, line)
                                   : std::string());
    if (kind == "parking") {  // status rate-flag number latitude longitude name
        const auto [x, y] = MeshOffsets(group.mesh, std::stod(text(4)), std::stod(text(5)), file, line);
        return Bytes({n(1), (n(2) << 7) | n(3), x >> 8, x, y >> 8, y}) + JisField(text(6), 30, file, line);
    }
    if (kind == "message")  // kind category issuer last text
        return Bytes({n(1), (n(2) << 4) | (n(4) ? 0x08 : 0), n(3), 0}) + JisField(text(5), 30, file, line);
    if (kind == "notice")  // kind category last text (its first pair doubles as the issuer byte)
        return Bytes({n(1), (n(2) << 4) | (n(3) ? 0x08 : 0)}) + JisField(text(4), 60, file, line);
    Fail(file, line, "unknown record: " + kind);
}

// blocks.txt: "block <file> <menu type>", then "group <type> <mesh>
// [extended]" lines, each followed by its records. Every block starts and
// ends with a frame of one information-menu record, as the centre sends.
std::map<std::string, std::string> WriteBlocks(const fs::path& source, const fs::path& out)
{
    const fs::path file = source / "blocks.txt";
    std::map<std::string, std::string> blocks;
    std::string name;
    int menu = 0;
    std::vector<GroupText> groups;
    auto finish = [&] {
        if (name.empty())
            return;
        std::string data;
        for (const GroupText& group : groups) {
            data += GroupHeader(group.type, group.mesh, group.records.size(), group.extended, file, group.line);
            for (const std::string& record : group.records)
                data += record;
        }
        const std::string menuFrame = Frame(Bytes({menu, 0, 0, 0, 1, 0}) + std::string(24, '\0'));
        std::string block = menuFrame;
        for (size_t at = 0; at < data.size(); at += kFrameData)
            block += Frame(data.substr(at, kFrameData));
        block += menuFrame;
        std::ofstream(out / name, std::ios::binary) << block;
        blocks[name] = block;
        groups.clear();
    };
    for (const auto& [line, fields] : ReadLines(file)) {
        if (fields[0] == "block" && fields.size() == 3) {
            finish();
            name = fields[1];
            menu = static_cast<int>(Number(fields[2], file, line));
        } else if (fields[0] == "group" && fields.size() >= 3) {
            if (name.empty())
                Fail(file, line, "a group before its block");
            groups.push_back({static_cast<int>(Number(fields[1], file, line)), Number(fields[2], file, line),
                              fields.size() > 3 && fields[3] == "extended", line, {}});
        } else if (!groups.empty()) {
            groups.back().records.push_back(Record(groups.back(), fields, file, line));
        } else {
            Fail(file, line, "a record before its group");
        }
    }
    finish();
    return blocks;
}

std::string Escaped(const std::string& bytes)
{
    std::string text;
    for (unsigned char byte : bytes) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", byte);
        text += hex;
    }
    return text;
}

// The template's "@<file>@" lines become the sends of that block: its
// first half with the "OK", the rest after a pause.
void WriteScript(const fs::path& templatePath, const std::map<std::string, std::string>& blocks, const fs::path& out)
{
    std::ifstream in(templatePath);
    if (!in)
        throw std::runtime_error("cannot read " + templatePath.string());
    std::ofstream script(out / templatePath.filename());
    for (std::string line; std::getline(in, line);) {
        if (line.size() > 2 && line.front() == '@' && line.back() == '@') {
            const auto found = blocks.find(line.substr(1, line.size() - 2));
            if (found == blocks.end())
                throw std::runtime_error(templatePath.string() + ": no block " + line);
            const std::string& block = found->second;
            const size_t half = block.size() / 2;
            script << "send OK\\r" << Escaped(block.substr(0, half)) << "\npause 500\nsend "
                   << Escaped(block.substr(half)) << "\n";
        } else {
            script << line << "\n";
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: kiv_atis_sources SOURCE TEMPLATE OUTPUT\n";
        return 2;
    }
    try {
        const fs::path source = argv[1], out = argv[3];
        fs::create_directories(out);
        fs::copy_file(source / "schema.txt", out / "schema.txt", fs::copy_options::overwrite_existing);
        WriteLinkTables(source, out);
        WriteScript(argv[2], WriteBlocks(source, out), out);
    } catch (const std::exception& e) {
        std::cerr << "kiv_atis_sources: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
