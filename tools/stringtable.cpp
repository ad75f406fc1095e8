// Turns a module's string table from its text form into a C++ source that
// registers the table with the module when the module is loaded.
//
// The text form: one string per line, "id<TAB>text", in UTF-8; the id is
// decimal (0 to 65535); in the text "\r", "\n", "\t" and "\\" stand for a
// carriage return, a line feed, a tab and a backslash. Empty lines and lines
// beginning with '#' are ignored.
//
// Usage: kiv_stringtable <strings.txt> <output.cpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace {

bool Fail(const std::string& where, const std::string& message)
{
    std::cerr << where << ": " << message << '\n';
    return false;
}

bool Unescape(const std::string& text, std::string& out, std::string& error)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) {
            error = "a backslash ends the text";
            return false;
        }
        switch (text[i]) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: error = std::string("unknown escape \\") + text[i]; return false;
        }
    }
    return true;
}

// A C++ string literal of the bytes; octal escapes never swallow a
// following digit beyond their three.
std::string Literal(const std::string& bytes)
{
    std::string out = "\"";
    for (unsigned char ch : bytes) {
        if (ch == '\\' || ch == '"') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch < 0x20 || ch >= 0x7F || ch == '?') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", ch);
            out += escape;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out + "\"";
}

bool Read(const char* path, std::map<unsigned, std::string>& strings)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(path, "cannot be read");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = std::string(path) + ":" + std::to_string(number);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab > 5 ||
            line.find_first_not_of("0123456789") != tab)
            return Fail(where, "expected a decimal identifier, a tab and the text");
        const unsigned long id = std::stoul(line.substr(0, tab));
        if (id > 65535)
            return Fail(where, "identifier above 65535");
        std::string text;
        std::string error;
        if (!Unescape(line.substr(tab + 1), text, error))
            return Fail(where, error);
        if (!strings.emplace(static_cast<unsigned>(id), text).second)
            return Fail(where, "identifier " + std::to_string(id) + " given twice");
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: kiv_stringtable <strings.txt> <output.cpp>\n";
        return 2;
    }
    std::map<unsigned, std::string> strings;
    if (!Read(argv[1], strings))
        return 1;
    std::ostringstream out;
    out << "// Generated from " << argv[1] << " by kiv_stringtable; do not edit.\n"
        << "#include \"platform/core/object.h\"\n\n"
        << "namespace {\n\n"
        << "const CStringTableEntry kStrings[] = {\n";
    for (const auto& [id, text] : strings)
        out << "    {" << id << ", " << Literal(text) << "},\n";
    out << "};\n\n"
        << "const CStringTableRegistration kRegistration(kStrings, sizeof kStrings / sizeof kStrings[0]);\n\n"
        << "} // namespace\n";
    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    if (!file.flush()) {
        Fail(argv[2], "cannot be written");
        return 1;
    }
    return 0;
}
