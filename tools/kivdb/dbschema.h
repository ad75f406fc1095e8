#pragma once
// The schema file tools/kivdb builds a database from: the password, and per
// table its text source, fields and named indexes (see
// data/sample/src/search/schema.txt for the form). Names are UTF-8.

#include <string>
#include <vector>

enum class FieldType { integer, text, boolean, latitude, longitude, mesh };

struct SchemaField {
    std::string name;
    FieldType type = FieldType::integer;
};

struct SchemaIndex {
    std::string name;
    bool unique = false;
    std::vector<std::string> fields;
};

struct SchemaTable {
    std::string name;
    std::string source;  // relative to the schema file's folder
    std::vector<SchemaField> fields;
    std::vector<SchemaIndex> indexes;
};

struct DbSchema {
    std::string password;
    std::vector<SchemaTable> tables;
};

// Throws std::runtime_error naming the file and line of a fault.
DbSchema ReadDbSchema(const std::string& path);
