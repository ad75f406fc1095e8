#pragma once
// A database the test builds with tools/kivdb: a schema of the sample
// atlas, and for each table the rows the test gives (tab-separated UTF-8,
// without the header, which comes from the schema). Positions are degrees.

#include "support/tempfolder.h"

#include "dbbuilder.h"
#include "dbschema.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>

class KivDbFixture {
public:
    // The schema under data/sample/src ("search/schema.txt") and the name
    // of the database file to build.
    KivDbFixture(std::string schema, std::string fileName)
        : m_schemaPath(KIV_SOURCE_DIR "/data/sample/src/" + schema), m_fileName(std::move(fileName))
    {
    }

    // Rows by the table's text source ("towns.tsv").
    void SetRows(const std::string& source, const std::string& rows) { m_rows[source] = rows; }

    // Builds the database with the schema's password, or another one, and
    // gives its path.
    std::string Build(const std::string& password = "")
    {
        std::ifstream in(m_schemaPath);
        std::stringstream schema;
        schema << in.rdbuf();
        std::string text = schema.str();
        if (!password.empty())
            text.replace(text.find("QRMWZPLDXBNJ4"), 13, password);
        m_folder.Write("src/schema.txt", text);
        for (const SchemaTable& table : ReadDbSchema(m_schemaPath).tables) {
            std::string header;
            for (const SchemaField& field : table.fields)
                if (field.type != FieldType::mesh)
                    header += (header.empty() ? "" : "\t") + field.name;
            m_folder.Write("src/" + table.source, header + "\n" + m_rows[table.source]);
        }
        BuildDatabase(m_folder / "src/schema.txt", m_folder / m_fileName);
        return m_folder / m_fileName;
    }

    const TempFolder& Folder() const { return m_folder; }

private:
    std::string m_schemaPath, m_fileName;
    TempFolder m_folder;
    std::map<std::string, std::string> m_rows;
};
