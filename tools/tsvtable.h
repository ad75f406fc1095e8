#pragma once
// The text sources of the sample's databases: tab-separated UTF-8 tables
// whose first line names the fields. For the tools that build data files
// from them.

#include <filesystem>
#include <string>
#include <vector>

namespace tsv {

using Row = std::vector<std::string>;

// The rows of the table, without its header line and empty lines; throws
// std::runtime_error when it cannot be read.
std::vector<Row> ReadTable(const std::filesystem::path& path);

// Field index of a row of the table; throws std::runtime_error naming the
// table when the row is shorter.
const std::string& Cell(const Row& row, size_t index, const std::filesystem::path& table);

} // namespace tsv
