/*
 * Reads the schema line by line: each line is cut at tabs, its first word picks the kind of entry,
 * and the number of words must fit that kind. Tables are kept in file order, and a field or index
 * line joins the table opened last, so it has to follow its table line. The first bad line ends
 * the reading with an exception, and no partial schema is returned.
 */
#include "dbschema.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

// Empty fields are dropped, so a run of tabs counts as one and columns may be lined up with
// several; "a,,b" cut at commas gives a and b.
std::vector<std::string> SplitTabs(const std::string& line, char separator = '\t')
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator))
        if (!field.empty())
            fields.push_back(field);
    return fields;
}

} // namespace

DbSchema ReadDbSchema(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    const std::map<std::string, FieldType> types = {
        {"INTEGER", FieldType::integer},   {"TEXT", FieldType::text},           {"BOOLEAN", FieldType::boolean},
        {"LATITUDE", FieldType::latitude}, {"LONGITUDE", FieldType::longitude}, {"MESH", FieldType::mesh}};
    DbSchema schema;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto fault = [&](const std::string& what) {
            return std::runtime_error(path + ":" + std::to_string(number) + ": " + what);
        };
        // A file with CR LF line ends would otherwise leave the CR on the last word, and "TEXT\r"
        // is found in no type.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> words = SplitTabs(line);
        const std::string& key = words[0];
        if (key == "password" && words.size() == 2) {
            schema.password = words[1];
        } else if (key == "table" && words.size() == 3) {
            schema.tables.push_back({words[1], words[2], {}, {}});
        } else if (key == "field" && words.size() == 3) {
            if (schema.tables.empty())
                throw fault("a field before any table");
            const auto type = types.find(words[2]);
            if (type == types.end())
                throw fault("unknown type " + words[2]);
            schema.tables.back().fields.push_back({words[1], type->second});
        } else if (key == "index" && words.size() == 4) {
            if (schema.tables.empty())
                throw fault("an index before any table");
            // The "-" has to be written out: SplitTabs would drop an empty column, and the line
            // would have three words instead of four.
            if (words[2] != "UNIQUE" && words[2] != "-")
                throw fault("an index is UNIQUE or -");
            schema.tables.back().indexes.push_back({words[1], words[2] == "UNIQUE", SplitTabs(words[3], ',')});
        } else {
            throw fault("cannot read this line");
        }
    }
    return schema;
}
