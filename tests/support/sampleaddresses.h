#pragma once
// The sample's search sources as addresses: each municipality's written
// name behind its prefecture ("東京都府中市"), keyed by the sources'
// prefecture and municipality numbers ("13/206"). Read from the committed
// text sources, not from the databases made of them.

#include "tools/tsvtable.h"

#include <filesystem>
#include <map>
#include <string>

inline std::map<std::string, std::string> SampleMunicipalityAddresses(const std::filesystem::path& sources)
{
    std::map<std::string, std::string> prefectures, cities;
    for (const tsv::Row& row : tsv::ReadTable(sources / "prefectures.tsv"))
        prefectures[row.at(0)] = row.at(1);
    for (const tsv::Row& row : tsv::ReadTable(sources / "cities.tsv"))
        cities[row.at(0) + "/" + row.at(1)] = prefectures.at(row.at(0)) + row.at(2);
    return cities;
}
