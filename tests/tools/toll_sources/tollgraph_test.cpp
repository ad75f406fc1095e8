// The tables the toll tool makes from a road graph: the pairs it holds,
// their chains in both token forms and the toll rule of the road kinds.

#include "tollgraph.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Road 1010 (toll by distance) meets road 8000 (flat rate) through the
// connector 9000 named "*"; 8000's 002 is a half interchange; junction rows
// have no position.
TollGraph SmallGraph()
{
    TollGraph graph;
    graph.kinds = {{"distance", {150, 24.6}}, {"flat", {700, 0}}, {"none", {0, 0}}};
    graph.roads = {{"1010", "A", "distance", "1"}, {"8000", "B", "flat", "1"}, {"9000", "*", "none", "0"}};
    graph.interchanges = {
        {"1010", "001", "a1", "35.0", "139.0", ""},  {"1010", "002", "a2", "35.1", "139.1", ""},
        {"1010", "003", "aJ", "", "", ""},           {"9000", "001", "cJ1", "", "", ""},
        {"9000", "002", "cJ2", "", "", ""},          {"8000", "001", "bJ", "", "", ""},
        {"8000", "002", "b2", "35.3", "139.3", "1"},
    };
    const auto section = [&graph](const std::string& a, const std::string& b, int tenths) {
        graph.edges.emplace(a, std::pair{b, tenths});
        graph.edges.emplace(b, std::pair{a, tenths});
    };
    section("1010001", "1010002", 100);
    section("1010002", "1010003", 50);
    section("1010003", "9000001", 0);
    section("9000001", "9000002", 20);
    section("9000002", "8000001", 0);
    section("8000001", "8000002", 30);
    return graph;
}

TEST(TollGraph, PairsChainsAndTolls)
{
    std::map<std::string, TollPair> pairs;
    for (const TollPair& pair : ComputeTollPairs(SmallGraph()))
        pairs[pair.key] = pair;
    ASSERT_EQ(pairs.size(), 5u) << "a1-a2 once; a1-b2 and a2-b2 in both orders";

    struct Case { const char* key; long toll; long distance; const char* chain; };
    const Case cases[] = {
        {"10100011010002", 400, 100, ""},  // one road: no chain; 150 + 24.6 x 10 km
        {"10100018000002", 1220, 200, "1010003 9000 0018000"},  // 150 + 24.6 x 15 km rounded, then 700
        {"80000021010001", 1220, 200, "8000001 9000 0031010"},  // the other order runs from b2
        {"10100028000002", 970, 100, "1010003 9000 0018000"},
        {"80000021010002", 970, 100, "8000001 9000 0031010"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(pairs.contains(c.key)) << c.key;
        EXPECT_EQ(pairs[c.key].toll, c.toll) << c.key;
        EXPECT_EQ(pairs[c.key].distance, c.distance) << c.key;
        EXPECT_EQ(pairs[c.key].chain, c.chain) << c.key;
    }
}

TEST(TollGraph, FullLengthChainsFromOddNumbersAreWrittenWithoutBlanks)
{
    TollGraph graph = SmallGraph();
    graph.roads[2].name = "C";  // the connector now named: its tokens have their full length
    std::map<std::string, std::string> chains;
    for (const TollPair& pair : ComputeTollPairs(graph))
        chains[pair.key] = pair.chain;
    EXPECT_EQ(chains["10100018000002"], "10100030019000002" "0018000");
    EXPECT_EQ(chains["10100028000002"], "1010003 0019000002 0018000");
}

} // namespace
