#include "shorerings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

namespace {

// Shoreline data gives coordinates to nine decimals; a point this close to
// an edge of the region lies on it.
constexpr double kEdgeTolerance = 1e-6;
// The region's edge is followed in steps of this fraction of a side, so
// that the edge stays where it is once projected.
constexpr double kEdgeStep = 0.01;

bool Closed(const CGeoLine& line)
{
    return line.size() > 2 && line.front() == line.back();
}

// Twice the signed area in degrees squared; positive counter-clockwise.
double SignedArea(const CGeoLine& ring)
{
    double area = 0.0;
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        area += ring[i].longitude * ring[i + 1].latitude - ring[i + 1].longitude * ring[i].latitude;
    return area;
}

// Position along the region's edge, counter-clockwise from the south-west
// corner: 0..1 the south side, 1..2 the east, 2..3 the north, 3..4 the west.
// Negative for a point off the edge.
double EdgePosition(const CGeoRegion& r, const CGeoPoint& p)
{
    const double width = r.east - r.west;
    const double height = r.north - r.south;
    if (std::fabs(p.latitude - r.south) <= kEdgeTolerance)
        return std::clamp((p.longitude - r.west) / width, 0.0, 1.0);
    if (std::fabs(p.longitude - r.east) <= kEdgeTolerance)
        return 1.0 + std::clamp((p.latitude - r.south) / height, 0.0, 1.0);
    if (std::fabs(p.latitude - r.north) <= kEdgeTolerance)
        return 2.0 + std::clamp((r.east - p.longitude) / width, 0.0, 1.0);
    if (std::fabs(p.longitude - r.west) <= kEdgeTolerance)
        return 3.0 + std::clamp((r.north - p.latitude) / height, 0.0, 1.0);
    return -1.0;
}

CGeoPoint EdgePoint(const CGeoRegion& r, double position)
{
    const double t = std::fmod(position, 4.0);
    const double side = t - std::floor(t);
    switch (static_cast<int>(t)) {
    case 0:
        return {r.west + side * (r.east - r.west), r.south};
    case 1:
        return {r.east, r.south + side * (r.north - r.south)};
    case 2:
        return {r.east - side * (r.east - r.west), r.north};
    default:
        return {r.west, r.north - side * (r.north - r.south)};
    }
}

// The edge from one position to another, counter-clockwise, without its
// two ends.
void AppendEdge(const CGeoRegion& r, double from, double to, CGeoLine& ring)
{
    if (to < from)
        to += 4.0;
    for (double t = std::floor(from / kEdgeStep + 1.0) * kEdgeStep; t < to; t += kEdgeStep)
        ring.push_back(EdgePoint(r, t));
}

CGeoLine RegionRing(const CGeoRegion& r)
{
    CGeoLine ring{EdgePoint(r, 0.0)};
    AppendEdge(r, 0.0, 4.0, ring);
    ring.push_back(ring.front());
    return ring;
}

[[noreturn]] void Refuse(int level, const std::string& why)
{
    throw std::runtime_error("shoreline level " + std::to_string(level) + ": " + why);
}

// Joins the pieces of one level end to start: closed rings and open lines.
void JoinPieces(std::vector<CGeoLine> pieces, std::vector<CGeoLine>& rings, std::vector<CGeoLine>& open)
{
    std::map<std::pair<double, double>, std::vector<size_t>> byStart;
    std::map<std::pair<double, double>, int> endCount;
    std::vector<bool> used(pieces.size(), false);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].size() < 2) {
            used[i] = true;
        } else if (Closed(pieces[i])) {
            rings.push_back(pieces[i]);
            used[i] = true;
        } else {
            byStart[{pieces[i].front().longitude, pieces[i].front().latitude}].push_back(i);
            ++endCount[{pieces[i].back().longitude, pieces[i].back().latitude}];
        }
    }
    const auto follow = [&](size_t first) {
        CGeoLine line = pieces[first];
        used[first] = true;
        for (;;) {
            const auto next = byStart.find({line.back().longitude, line.back().latitude});
            if (next == byStart.end())
                break;
            const auto unused = std::find_if(next->second.begin(), next->second.end(), [&](size_t i) { return !used[i]; });
            if (unused == next->second.end())
                break;
            used[*unused] = true;
            line.insert(line.end(), pieces[*unused].begin() + 1, pieces[*unused].end());
        }
        return line;
    };
    // A line begins where no other piece ends; what is left goes round.
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!used[i] && endCount.count({pieces[i].front().longitude, pieces[i].front().latitude}) == 0)
            open.push_back(follow(i));
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (used[i])
            continue;
        CGeoLine line = follow(i);
        (Closed(line) ? rings : open).push_back(std::move(line));
    }
}

struct EdgeEnd {
    double position;
    bool entry;  // where a line comes into the region (its start)
    size_t line;
};

// Closes lines whose area lies on their left along the region's edge,
// counter-clockwise from where each leaves to where the next comes in.
void CloseAlongEdge(const CGeoRegion& region, int level, const std::vector<CGeoLine>& open,
                    std::vector<CGeoLine>& rings)
{
    std::vector<EdgeEnd> ends;
    for (size_t i = 0; i < open.size(); ++i) {
        const double in = EdgePosition(region, open[i].front());
        const double out = EdgePosition(region, open[i].back());
        if (in < 0.0 || out < 0.0)
            Refuse(level, "a shoreline ends inside the region");
        ends.push_back({in, true, i});
        ends.push_back({out, false, i});
    }
    // On a tie the line that leaves comes first, so that it is closed by
    // the one coming in at the same point.
    std::sort(ends.begin(), ends.end(), [](const EdgeEnd& a, const EdgeEnd& b) {
        return a.position != b.position ? a.position < b.position : !a.entry && b.entry;
    });
    std::vector<size_t> exitAt(open.size());
    for (size_t k = 0; k < ends.size(); ++k)
        if (!ends[k].entry)
            exitAt[ends[k].line] = k;

    std::vector<bool> used(open.size(), false);
    for (size_t first = 0; first < open.size(); ++first) {
        if (used[first])
            continue;
        CGeoLine ring;
        size_t line = first;
        do {
            if (used[line])
                Refuse(level, "the shorelines do not close into rings");
            used[line] = true;
            ring.insert(ring.end(), open[line].begin(), open[line].end());
            const EdgeEnd& next = ends[(exitAt[line] + 1) % ends.size()];
            if (!next.entry)
                Refuse(level, "two shorelines leave the region one after the other");
            AppendEdge(region, ends[exitAt[line]].position, next.position, ring);
            line = next.line;
        } while (line != first);
        ring.push_back(ring.front());
        rings.push_back(std::move(ring));
    }
}

} // namespace

CShoreAreas AssembleShoreAreas(const CGeoRegion& region, const std::vector<CShoreLine>& pieces,
                               const std::function<int(const CGeoPoint&)>& levelAt)
{
    CShoreAreas areas;
    for (int level = 1; level <= kShoreLevels; ++level) {
        std::vector<CGeoLine> levelPieces;
        for (const CShoreLine& piece : pieces)
            if (piece.level == level)
                levelPieces.push_back(piece.points);
        std::vector<CGeoLine>& rings = areas.rings[level - 1];
        std::vector<CGeoLine> open;
        JoinPieces(std::move(levelPieces), rings, open);
        for (const CGeoLine& line : rings)
            areas.lines.push_back({level, line});
        for (const CGeoLine& line : open)
            areas.lines.push_back({level, line});

        // Land lies on the left of every shoreline: the areas of levels 1
        // and 3 (land) on the left, those of levels 2 and 4 (water) on the
        // right.
        const bool areaOnLeft = level % 2 == 1;
        double area = 0.0;
        for (const CGeoLine& ring : rings)
            area += SignedArea(ring);
        if (area != 0.0 && (area > 0.0) != areaOnLeft)
            Refuse(level, "the closed shorelines do not keep land on their left");
        if (!areaOnLeft)
            for (CGeoLine& line : open)
                std::reverse(line.begin(), line.end());

        if (!open.empty())
            CloseAlongEdge(region, level, open, rings);
        else if (levelAt({region.west, region.south}) >= level)
            rings.push_back(RegionRing(region));
    }
    return areas;
}
