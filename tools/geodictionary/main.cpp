// kiv_geodictionary SOURCES OUTPUT: writes the sample atlas's geographic
// dictionary, the older product's place file that the settings name as
// "contentsfile" (K:\SAMPLE\DATA\Dict.dat), from the text sources of the
// sample search database (SOURCES/search) and the municipalities'
// populations (SOURCES/dictionary/populations.tsv):
// - kind 1 (統計ランキング, index line 2): the municipalities by their
//   GeoNames population, largest first, in the genres of their prefectures;
// - kind 2 (地理百科, index line 3): every municipality with its article of
//   the Japanese Wikipedia as an internet page (entry type 2), in the
//   genres 市, 区, 町 and 村.
// No pictures ship, so no entry is of type 1. Records are scrambled with
// the key that the sample's registry file gives the program. The file
// appears whole or not at all.

#include "bookwriter.h"

#include "tools/compoundfilewriter.h"
#include "tools/searchfile/searchfilewriter.h"
#include "tools/tsvtable.h"

#include "platform/text/cp932.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::text::Utf8ToCp932;

struct Municipality {
    std::string name;        // UTF-8
    std::string prefecture;  // its name
    int prefectureCode = 0;
    double latitude = 0;  // Tokyo datum
    double longitude = 0;
    std::string article;
    unsigned long population = 0;
};

// One place record: title, place, genre code, remark, latitude, longitude,
// entry type, target; blanks inside the texts become underscores, an empty
// target is "_".
std::string Record(const Municipality& m, const std::string& place, int genre, const std::string& remark,
                   int type, const std::string& target)
{
    const auto word = [](std::string text) {
        std::replace(text.begin(), text.end(), ' ', '_');
        return Utf8ToCp932(text);
    };
    return word(m.name) + " " + word(place) + " " + std::to_string(genre) + " " + word(remark) + " " +
           searchfile::DmsText(m.latitude) + " " + searchfile::DmsText(m.longitude) + " " + std::to_string(type) +
           " " + (target.empty() ? "_" : word(target));
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> DataStream(const std::vector<std::string>& records)
{
    std::vector<std::uint8_t> bytes;
    for (const std::string& record : records) {
        const auto length = static_cast<std::uint32_t>(record.size());
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
        const std::string scrambled = searchfile::ScrambleRecord(record, kDictionaryRecordKey);
        bytes.insert(bytes.end(), scrambled.begin(), scrambled.end());
    }
    return bytes;
}

std::string Key(int prefecture, int city) { return std::to_string(prefecture) + "-" + std::to_string(city); }

// The municipalities with a position, in the order of the URL table.
std::vector<Municipality> ReadMunicipalities(const fs::path& sources)
{
    const fs::path search = sources / "search";
    const fs::path prefecturesTable = search / "prefectures.tsv", urlsTable = search / "urls.tsv",
                   slavesTable = search / "slaveurls.tsv",
                   populationsTable = sources / "dictionary" / "populations.tsv";
    std::map<int, std::string> prefectures;
    for (const tsv::Row& row : tsv::ReadTable(prefecturesTable))
        prefectures[std::stoi(tsv::Cell(row, 0, prefecturesTable))] = tsv::Cell(row, 1, prefecturesTable);
    std::map<std::string, std::string> articles;  // by URL id
    for (const tsv::Row& row : tsv::ReadTable(slavesTable))
        articles[tsv::Cell(row, 0, slavesTable)] = tsv::Cell(row, 2, slavesTable);
    std::map<std::string, unsigned long> populations;
    for (const tsv::Row& row : tsv::ReadTable(populationsTable))
        populations[Key(std::stoi(tsv::Cell(row, 0, populationsTable)), std::stoi(tsv::Cell(row, 1, populationsTable)))] =
            std::stoul(tsv::Cell(row, 2, populationsTable));

    std::vector<Municipality> municipalities;
    for (const tsv::Row& row : tsv::ReadTable(urlsTable)) {
        Municipality m;
        m.name = tsv::Cell(row, 2, urlsTable);
        m.latitude = std::stod(tsv::Cell(row, 3, urlsTable));
        m.longitude = std::stod(tsv::Cell(row, 4, urlsTable));
        m.prefectureCode = std::stoi(tsv::Cell(row, 5, urlsTable));
        const int city = std::stoi(tsv::Cell(row, 6, urlsTable));
        m.prefecture = prefectures.at(m.prefectureCode);
        if (const auto article = articles.find(tsv::Cell(row, 0, urlsTable)); article != articles.end())
            m.article = article->second;
        if (const auto population = populations.find(Key(m.prefectureCode, city)); population != populations.end())
            m.population = population->second;
        municipalities.push_back(m);
    }
    return municipalities;
}

// "1234567" as "1,234,567".
std::string Grouped(unsigned long number)
{
    std::string digits = std::to_string(number);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

std::vector<std::uint8_t> DictionaryBytes(const fs::path& sources)
{
    const std::vector<Municipality> municipalities = ReadMunicipalities(sources);
    CompoundFileWriter writer;
    writer.AddStream(CompoundFileWriter::kRoot, u"index.txt", Bytes("2 Ranking\r\n3 Encyclopedia\r\n"));

    // 統計ランキング: the genres are the prefectures.
    std::vector<const Municipality*> ranked;
    std::map<int, std::string> prefectures;
    for (const Municipality& m : municipalities)
        if (m.population > 0) {
            ranked.push_back(&m);
            prefectures[m.prefectureCode] = m.prefecture;
        }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Municipality* a, const Municipality* b) { return a->population > b->population; });
    std::string genres;
    for (const auto& [code, name] : prefectures)
        genres += std::to_string(code) + " " + Utf8ToCp932(name) + "\r\n";
    std::vector<std::string> records;
    for (size_t i = 0; i < ranked.size(); ++i) {
        char rank[24];
        std::snprintf(rank, sizeof rank, "%03zu", i + 1);
        records.push_back(Record(*ranked[i], ranked[i]->prefecture, ranked[i]->prefectureCode,
                                 "第" + std::string(rank) + "位 人口" + Grouped(ranked[i]->population) + "人", 0, ""));
    }
    const int ranking = writer.AddStorage(CompoundFileWriter::kRoot, u"Ranking");
    writer.AddStream(ranking, u"index.txt", Bytes(genres));
    writer.AddStream(ranking, u"data.txt", DataStream(records));

    // 地理百科: the genres are the kinds of municipality.
    const std::vector<std::pair<int, std::string>> kinds = {{1, "市"}, {2, "区"}, {3, "町"}, {4, "村"}};
    genres.clear();
    for (const auto& [code, name] : kinds)
        genres += std::to_string(code) + " " + Utf8ToCp932(name) + "\r\n";
    records.clear();
    for (const Municipality& m : municipalities) {
        if (m.article.empty())
            continue;
        const auto kind = std::find_if(kinds.begin(), kinds.end(), [&m](const auto& entry) {
            return m.name.size() >= entry.second.size() &&
                   m.name.compare(m.name.size() - entry.second.size(), entry.second.size(), entry.second) == 0;
        });
        if (kind != kinds.end())
            records.push_back(Record(m, m.prefecture, kind->first, "ウィキペディアの記事", 2, m.article));
    }
    const int encyclopedia = writer.AddStorage(CompoundFileWriter::kRoot, u"Encyclopedia");
    writer.AddStream(encyclopedia, u"index.txt", Bytes(genres));
    writer.AddStream(encyclopedia, u"data.txt", DataStream(records));
    return writer.Bytes();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kiv_geodictionary SOURCES OUTPUT\n");
        return 2;
    }
    try {
        const fs::path output = argv[2];
        const fs::path temporary = output.string() + ".tmp";
        if (!CompoundFileWriter::WriteFile(temporary, DictionaryBytes(argv[1])))
            throw std::runtime_error("cannot write " + temporary.string());
        fs::rename(temporary, output);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kiv_geodictionary: %s\n", error.what());
        return 1;
    }
    return 0;
}
