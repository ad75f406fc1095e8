// kiv_toll_sources: turns the road graph of data/sample/src/toll into the
// text sources of the four tables of the highway toll database ("Inter",
// "Jct", "Rosen", "Ryokin"), beside a copy of the schema, for tools/kivdb.
// Positions in the graph are WGS84 degrees and are written in the Tokyo
// datum, as the map books are drawn. Run by the build.
//
//   kiv_toll_sources <graph folder> <output folder>

#include "tollgraph.h"

#include "foundation/datumshift.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

using Row = std::vector<std::string>;

// The rows of a tab-separated UTF-8 file without its header line; each row
// has at least the given number of fields.
std::vector<Row> ReadRows(const fs::path& path, size_t fields)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::vector<Row> rows;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (number == 1 || line.empty())
            continue;
        Row row;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            row.push_back(cell);
        row.resize(std::max(row.size(), fields));
        rows.push_back(row);
    }
    return rows;
}

long Tenths(const std::string& km, const fs::path& file)
{
    try {
        return std::lround(std::stod(km) * 10);
    } catch (const std::exception&) {
        throw std::runtime_error(file.string() + ": not a length: " + km);
    }
}

TollGraph ReadGraph(const fs::path& folder)
{
    TollGraph graph;
    for (const Row& row : ReadRows(folder / "kinds.tsv", 3))
        graph.kinds[row[0]] = {std::stod(row[1]), std::stod(row[2])};
    for (const Row& row : ReadRows(folder / "roads.tsv", 4))
        graph.roads.push_back({row[0], row[1], row[2], row[3]});
    for (const Row& row : ReadRows(folder / "interchanges.tsv", 6))
        graph.interchanges.push_back({row[0], row[1], row[2], row[3], row[4], row[5]});
    for (const Row& row : ReadRows(folder / "sections.tsv", 4)) {
        const long length = Tenths(row[3], folder / "sections.tsv");
        graph.edges.emplace(row[0] + row[1], std::pair{row[0] + row[2], static_cast<int>(length)});
        graph.edges.emplace(row[0] + row[2], std::pair{row[0] + row[1], static_cast<int>(length)});
    }
    for (const Row& row : ReadRows(folder / "junctions.tsv", 4)) {
        graph.edges.emplace(row[0] + row[1], std::pair{row[2] + row[3], 0});
        graph.edges.emplace(row[2] + row[3], std::pair{row[0] + row[1], 0});
    }
    return graph;
}

// The position in the Tokyo datum, in degrees with 6 decimals.
std::pair<std::string, std::string> TokyoDatum(const TollInterchange& ic)
{
    if (ic.latitude.empty() || ic.longitude.empty())
        return {};
    LONG lat = std::lround(std::stod(ic.latitude) * 3600000.0);
    LONG lng = std::lround(std::stod(ic.longitude) * 3600000.0);
    if (ShiftDatum(wgs84ToTokyo, &lat, &lng, 0.0) != 0)
        throw std::runtime_error("the datum shift failed for " + ic.name);
    char latitude[32], longitude[32];
    std::snprintf(latitude, sizeof latitude, "%.6f", lat / 3600000.0);
    std::snprintf(longitude, sizeof longitude, "%.6f", lng / 3600000.0);
    return {latitude, longitude};
}

// Written under a temporary name and renamed, so that a failed run leaves
// no half table behind.
void WriteTable(const fs::path& path, const std::string& header, const std::vector<Row>& rows)
{
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary);
        out << header << '\n';
        for (const Row& row : rows) {
            for (size_t i = 0; i < row.size(); ++i)
                out << (i ? "\t" : "") << row[i];
            out << '\n';
        }
        if (!out.flush())
            throw std::runtime_error("cannot write " + path.string());
    }
    fs::rename(temporary, path);
}

void WriteTables(const TollGraph& graph, const fs::path& out)
{
    std::vector<Row> inter, rosen, ryokin, jct;
    for (const TollInterchange& ic : graph.interchanges) {
        const auto [latitude, longitude] = TokyoDatum(ic);
        inter.push_back({ic.road, ic.number, ic.name, latitude, longitude, ic.half});
    }
    for (const TollRoad& road : graph.roads)
        rosen.push_back({road.flag, road.name, road.number});
    for (const TollPair& pair : ComputeTollPairs(graph)) {
        ryokin.push_back({pair.key, std::to_string(pair.toll), std::to_string(pair.distance)});
        if (!pair.chain.empty())
            jct.push_back({pair.key, pair.chain});
    }
    WriteTable(out / "Inter.tsv", "RoNo\tIcNo\tIcName\tIcLat\tIcLong\tIcHalf", inter);
    WriteTable(out / "Rosen.tsv", "Flag\tRoName\tRoNo", rosen);
    WriteTable(out / "Ryokin.tsv", "IcKey\tToll\tDist", ryokin);
    WriteTable(out / "Jct.tsv", "IcKey\tJCTs", jct);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: kiv_toll_sources <graph folder> <output folder>\n";
        return 2;
    }
    try {
        const fs::path out = argv[2];
        fs::create_directories(out);
        WriteTables(ReadGraph(argv[1]), out);
        fs::copy_file(fs::path(argv[1]) / "schema.txt", out / "schema.txt", fs::copy_options::overwrite_existing);
    } catch (const std::exception& error) {
        std::cerr << "kiv_toll_sources: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
