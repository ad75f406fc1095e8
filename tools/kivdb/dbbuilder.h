#pragma once
// Builds a database of the system (SQLite, read by platform/dao as the old
// engine's files were) from a schema file and the tab-separated UTF-8 text
// source of each table. Positions given in degrees are stored in the
// scrambled form the program decodes; mesh codes are computed from them.

#include <string>

// The file at output appears whole or not at all: it is written under a
// temporary name in its folder and renamed. Throws std::runtime_error naming
// the file and line of a fault: among them a whole number that does not fit
// 32 signed bits, as the program formats its codes as signed numbers.
void BuildDatabase(const std::string& schemaPath, const std::string& outputPath);
