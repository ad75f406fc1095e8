/*
 * Computes the route, distance, toll and junction chain of the pairs of positioned interchanges.
 * ComputeTollPairs picks the pairs and runs each through ShortestRoute, then Stretches, which cuts
 * the route by road; Toll and Chain both work from those stretches. Keys are strings whose first
 * four characters are the road and whose rest is the interchange number. Lengths stay in tenths of
 * a kilometre until Toll converts them.
 */
#include "tollgraph.h"

#include <cmath>
#include <queue>
#include <set>
#include <stdexcept>

namespace {

// Only the first four characters of the key count, so callers holding just a road number append
// "000" as filler.
const TollRoad& RoadOf(const TollGraph& graph, const std::string& key)
{
    for (const TollRoad& road : graph.roads)
        if (road.number == key.substr(0, 4))
            return road;
    throw std::runtime_error("no road for interchange " + key);
}

// The keys of the shortest route from one key to another, both included.
std::vector<std::string> ShortestRoute(const TollGraph& graph, const std::string& from, const std::string& to,
                                       long& distance)
{
    std::map<std::string, long> best{{from, 0}};
    std::map<std::string, std::string> previous;
    using Entry = std::pair<long, std::string>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    open.emplace(0, from);
    while (!open.empty()) {
        const auto [length, key] = open.top();
        open.pop();
        // A key is queued again whenever a shorter way to it turns up; this drops the outdated
        // longer entries.
        if (length > best[key])
            continue;
        const auto [first, last] = graph.edges.equal_range(key);
        for (auto edge = first; edge != last; ++edge) {
            const long next = length + edge->second.second;
            const auto known = best.find(edge->second.first);
            // The strict comparison matters with junctions of length 0: accepting equal lengths
            // would bounce between their two ends forever and make a loop in previous.
            if (known == best.end() || next < known->second) {
                best[edge->second.first] = next;
                previous[edge->second.first] = key;
                open.emplace(next, edge->second.first);
            }
        }
    }
    if (!best.contains(to))
        throw std::runtime_error("no route from " + from + " to " + to);
    distance = best[to];
    std::vector<std::string> route{to};
    while (route.back() != from)
        route.push_back(previous[route.back()]);
    return {route.rbegin(), route.rend()};
}

long EdgeLength(const TollGraph& graph, const std::string& a, const std::string& b)
{
    const auto [first, last] = graph.edges.equal_range(a);
    for (auto edge = first; edge != last; ++edge)
        if (edge->second.first == b)
            return edge->second.second;
    return 0;
}

// An unbroken run of the route on one road; a road left and joined again later gives two
// stretches.
struct Stretch {
    std::string road, entry, exit;  // interchange numbers on the road
    long distance = 0;
};

// The route cut where it changes road.
std::vector<Stretch> Stretches(const TollGraph& graph, const std::vector<std::string>& route)
{
    std::vector<Stretch> stretches;
    for (size_t i = 0; i < route.size(); ++i) {
        const std::string road = route[i].substr(0, 4), number = route[i].substr(4);
        // The step between two roads adds no distance here, which loses nothing while junctions
        // have length 0.
        if (stretches.empty() || stretches.back().road != road)
            stretches.push_back({road, number, number, 0});
        else
            stretches.back().distance += EdgeLength(graph, route[i - 1], route[i]);
        stretches.back().exit = number;
    }
    return stretches;
}

// The chain in its token forms; written without spaces where every token
// has its full length and the route starts from an odd interchange number,
// so that the data holds both forms.
std::string Chain(const TollGraph& graph, const std::vector<Stretch>& stretches)
{
    // Stretches 0001 from 003 to 005 and 0002 from 001 to 004 give the tokens "0001005" and
    // "0010002"; entry 003 is odd, so they are joined without a space.
    std::vector<std::string> tokens;
    bool full = true;
    for (size_t i = 0; i < stretches.size(); ++i) {
        const Stretch& s = stretches[i];
        if (RoadOf(graph, s.road + "000").name == "*") {
            tokens.push_back(s.road);
            full = false;
        } else if (i == 0) {
            tokens.push_back(s.road + s.exit);
        } else if (i + 1 == stretches.size()) {
            tokens.push_back(s.entry + s.road);
        } else {
            tokens.push_back(s.entry + s.road + s.exit);
        }
    }
    const bool packed = full && std::stoi(stretches.front().entry) % 2 == 1;
    std::string chain;
    for (const std::string& token : tokens)
        chain += (chain.empty() || packed ? "" : " ") + token;
    return chain;
}

long Toll(const TollGraph& graph, const std::vector<Stretch>& stretches)
{
    // Summing by kind first charges the base once however many stretches share the kind, even when
    // their distance is 0.
    std::map<std::string, double> kilometres;
    for (const Stretch& s : stretches)
        kilometres[RoadOf(graph, s.road + "000").kind] += s.distance / 10.0;
    long toll = 0;
    for (const auto& [name, km] : kilometres) {
        const auto kind = graph.kinds.find(name);
        if (kind == graph.kinds.end())
            throw std::runtime_error("unknown road kind " + name);
        // Each kind is rounded to 10 yen by itself: base 150 and 24.6 per km over 12.3 km make
        // 452.58, hence 450.
        toll += std::lround((kind->second.base + kind->second.perKm * km) / 10.0) * 10;
    }
    return toll;
}

} // namespace

std::vector<TollPair> ComputeTollPairs(const TollGraph& graph)
{
    std::vector<const TollInterchange*> ends;
    for (const TollInterchange& ic : graph.interchanges)
        if (!ic.latitude.empty() && !ic.longitude.empty())
            ends.push_back(&ic);
    std::vector<TollPair> pairs;
    const auto add = [&](const TollInterchange& from, const TollInterchange& to) {
        TollPair pair;
        pair.key = from.Key() + to.Key();
        const std::vector<Stretch> stretches =
            Stretches(graph, ShortestRoute(graph, from.Key(), to.Key(), pair.distance));
        pair.toll = Toll(graph, stretches);
        // Only the end roads are compared, so a route that leaves its road and returns to it gets
        // no chain.
        if (from.road != to.road)
            pair.chain = Chain(graph, stretches);
        pairs.push_back(pair);
    };
    for (const TollInterchange* a : ends)
        for (const TollInterchange* b : ends) {
            // Without a half interchange only the order with the smaller key first passes; with
            // one, the reverse passes too.
            const bool half = a->half == "1" || b->half == "1";
            if (std::stol(a->Key()) < std::stol(b->Key()) || (half && a != b))
                add(*a, *b);
        }
    return pairs;
}
