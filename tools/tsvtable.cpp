/*
 * Reads a tab-separated table into rows of strings and gives checked access to their fields.
 */
#include "tsvtable.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tsv {

std::vector<Row> ReadTable(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::vector<Row> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        Row row;
        // An empty field between tabs is kept, but one after a final tab is not: "a", tab gives
        // one cell, so row lengths can differ.
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

// The reference points into the row and is valid only as long as the row is.
const std::string& Cell(const Row& row, size_t index, const std::filesystem::path& table)
{
    if (index >= row.size())
        throw std::runtime_error(table.string() + ": a row has too few fields");
    return row[index];
}

} // namespace tsv
