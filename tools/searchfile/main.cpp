// kiv_searchfile SOURCES OUTPUT: writes the version-2 address search file
// of the sample atlas from the text sources of its search database
// (prefectures.tsv, cities.tsv, towns.tsv in the folder SOURCES), so that
// the control's search and the program's read the same places. The file
// appears whole or not at all.

#include "searchfilewriter.h"

#include "tools/compoundfilewriter.h"
#include "tools/tsvtable.h"

#include "platform/text/cp932.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The kind code that prefixes every town stream's name.
constexpr const char* kTownKind = "CHO";
// The longest record the control reads.
constexpr size_t kMaxRecordLength = 255;

using tsv::Cell;
using tsv::ReadTable;
using tsv::Row;

std::string Code(const std::string& number, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, std::stoi(number));
    return text;
}

searchfile::SearchFileContents Contents(const std::filesystem::path& sources)
{
    const std::filesystem::path prefectures = sources / "prefectures.tsv", cities = sources / "cities.tsv",
                                towns = sources / "towns.tsv";
    using platform::text::Utf8ToCp932;
    std::vector<std::string> prefectureLines, cityLines;
    for (const Row& row : ReadTable(prefectures))
        prefectureLines.push_back(Code(Cell(row, 0, prefectures), 2) + " " + Utf8ToCp932(Cell(row, 1, prefectures)));
    std::vector<std::string> cityCodes;
    for (const Row& row : ReadTable(cities)) {
        cityCodes.push_back(Code(Cell(row, 0, cities), 2) + Code(Cell(row, 1, cities), 3));
        cityLines.push_back(cityCodes.back() + " " + Utf8ToCp932(Cell(row, 2, cities)));
    }

    // Fields: name, reading, latitude, longitude, prefecture, city.
    std::map<std::string, std::vector<std::string>> records;
    for (const Row& row : ReadTable(towns)) {
        const std::string city = Code(Cell(row, 4, towns), 2) + Code(Cell(row, 5, towns), 3);
        const std::string name = Utf8ToCp932(Cell(row, 0, towns));
        const double latitude = std::stod(Cell(row, 2, towns)), longitude = std::stod(Cell(row, 3, towns));
        // The control reads a record of four fields only, and never its
        // reading: an empty or long reading gives way to a sign.
        const std::string reading = Utf8ToCp932(Cell(row, 1, towns));
        std::string record = searchfile::TownRecord(name, reading.empty() ? "-" : reading, latitude, longitude);
        if (record.size() > kMaxRecordLength)
            record = searchfile::TownRecord(name, "-", latitude, longitude);
        if (record.size() > kMaxRecordLength)
            throw std::runtime_error(towns.string() + ": a town's name is too long for its record");
        records[city].push_back(record);
    }

    searchfile::SearchFileContents contents;
    contents.kinds = searchfile::ListText({"# kind name", std::string(kTownKind) + " " + Utf8ToCp932("町大字")});
    contents.prefectures = searchfile::ListText(prefectureLines);
    contents.cities = searchfile::ListText(cityLines);
    for (const std::string& city : cityCodes)
        if (const auto found = records.find(city); found != records.end())
            contents.towns.emplace_back(kTownKind + city + ".dat", searchfile::TownStream(found->second));
    return contents;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kiv_searchfile SOURCES OUTPUT\n");
        return 2;
    }
    try {
        const std::filesystem::path output = argv[2];
        const std::filesystem::path temporary = output.string() + ".tmp";
        if (!CompoundFileWriter::WriteFile(temporary, searchfile::SearchFileBytes(Contents(argv[1]))))
            throw std::runtime_error("cannot write " + temporary.string());
        std::filesystem::rename(temporary, output);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kiv_searchfile: %s\n", error.what());
        return 1;
    }
    return 0;
}
