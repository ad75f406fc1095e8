#pragma once
// The public shoreline, lake and river data (GSHHG and WDBII, as GMT keeps
// them), fetched for one region through GMT's command-line programs. The
// positions are WGS84 degrees.

#include "geoline.h"

#include <string>
#include <vector>

class CGmtShoreData {
public:
    // resolution: GMT's letter ('f' full, 'h' high, ...); shores of islands
    // and lakes smaller than minimumArea (km^2) are left out. GMT runs in
    // the work folder, where it leaves its history file.
    CGmtShoreData(const CGeoRegion& region, char resolution, double minimumArea, std::string workFolder);

    // The shoreline pieces of every level, cut at the region's edge and at
    // the edges of GMT's storage bins.
    std::vector<CShoreLine> ShorePieces() const;
    // River pieces of GMT's river classes (for example "a" all, "r" the
    // permanent ones, "1" the major ones).
    std::vector<CGeoLine> Rivers(const std::vector<std::string>& classes) const;
    // The deepest shoreline level at a point: 0 sea, 1 land, 2 lake, ...
    int LevelAt(const CGeoPoint& point) const;

private:
    std::string Gmt(const std::string& arguments) const;
    std::string Options() const;

    CGeoRegion m_region;
    char m_resolution;
    double m_minimumArea;
    std::string m_workFolder;
};

// Runs a shell command and returns what it wrote to standard output; throws
// std::runtime_error when it cannot be run or ends with a failure.
std::string RunCommand(const std::string& command);
