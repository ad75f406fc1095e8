#pragma once
// The sample's search sources as addresses: each municipality's written
// name behind its prefecture ("東京都府中市"), keyed by the sources'
// prefecture and municipality numbers ("13/206"). Read from the committed
// text sources, not from the databases made of them.

#include "tools/tsvtable.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

inline std::map<std::string, std::string> SampleMunicipalityAddresses(const std::filesystem::path& sources)
{
    std::map<std::string, std::string> prefectures, cities;
    for (const tsv::Row& row : tsv::ReadTable(sources / "prefectures.tsv"))
        prefectures[row.at(0)] = row.at(1);
    for (const tsv::Row& row : tsv::ReadTable(sources / "cities.tsv"))
        cities[row.at(0) + "/" + row.at(1)] = prefectures.at(row.at(0)) + row.at(2);
    return cities;
}

// Each town of the sources (towns.tsv, in its order) as its address: its
// municipality's and its own name, or the municipality's alone for the
// town that stands for a whole municipality (one the postal list names by
// no town is listed as its one town, of its own name).
inline std::vector<std::string> SampleTownAddresses(const std::filesystem::path& sources)
{
    const std::map<std::string, std::string> addresses = SampleMunicipalityAddresses(sources);
    std::map<std::string, std::string> names;
    for (const tsv::Row& row : tsv::ReadTable(sources / "cities.tsv"))
        names[row.at(0) + "/" + row.at(1)] = row.at(2);
    const std::vector<tsv::Row> rows = tsv::ReadTable(sources / "towns.tsv");
    std::map<std::string, size_t> townCounts;
    for (const tsv::Row& row : rows)
        ++townCounts[row.at(4) + "/" + row.at(5)];
    std::vector<std::string> towns;
    for (const tsv::Row& row : rows) {
        const std::string municipality = row.at(4) + "/" + row.at(5);
        const bool whole = townCounts.at(municipality) == 1 && row.at(0) == names.at(municipality);
        towns.push_back(addresses.at(municipality) + (whole ? "" : row.at(0)));
    }
    return towns;
}
