#pragma once
// The road graph of a toll database's text sources (data/sample/src/toll)
// and the four tables made from it: for every pair of interchanges with a
// position, the shortest route's distance, its junction chain and a toll by
// the rule of each road kind used on the way. Plain data, no threads.

#include <map>
#include <string>
#include <vector>

struct TollKind {
    double base = 0;   // yen, charged once for a trip that uses the kind
    double perKm = 0;  // yen per kilometre driven on the kind's roads
};

struct TollRoad {
    std::string number;  // 4 digits
    std::string name;    // "*" for a connector the route text leaves out
    std::string kind;
    std::string flag;    // "1": offered in the road lists
};

struct TollInterchange {
    std::string road, number, name;
    std::string latitude, longitude;  // degrees in the Tokyo datum; empty for none
    std::string half;                 // "1" for a half interchange
    std::string Key() const { return road + number; }
};

struct TollGraph {
    std::map<std::string, TollKind> kinds;
    std::vector<TollRoad> roads;
    std::vector<TollInterchange> interchanges;
    // Undirected edges between interchange keys in 0.1 km: sections along a
    // road, and junctions (length 0) between two roads.
    std::multimap<std::string, std::pair<std::string, int>> edges;
};

// One row of "Ryokin" and of "Jct" (the chain is empty for a pair on one
// road, which has no "Jct" row).
struct TollPair {
    std::string key;  // 14 characters: the key the route starts from, then the other
    long toll = 0;
    long distance = 0;
    std::string chain;
};

// Every pair of positioned interchanges: the smaller key first, and for a
// pair with a half interchange both orders. Throws std::runtime_error for a
// pair no route joins.
std::vector<TollPair> ComputeTollPairs(const TollGraph& graph);
