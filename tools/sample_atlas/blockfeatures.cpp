/*
 * Collects all that one block's map draws, in plane metres of its projection, and writes such
 * lines as text for GMT. GatherBlockFeatures first widens the block's outline, loads the shoreline
 * data for that region, has the pieces assembled into closed rings and lines, then projects rings,
 * shorelines and rivers point by point through the block geometry. The graticule takes another
 * path: it starts as Tokyo datum degrees and is projected without a datum shift.
 */
#include "blockfeatures.h"

#include "gmtshoredata.h"

#include "platform/core/cnumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// Points along each graticule line across the block.
constexpr int kGraticuleSteps = 400;

CPlaneLine ProjectWgs84(const CBlockGeometry& geometry, const CGeoLine& line)
{
    CPlaneLine plane;
    plane.reserve(line.size());
    for (const CGeoPoint& point : line)
        plane.push_back(geometry.FromWgs84(point));
    return plane;
}

std::vector<CGraticuleLine> Graticule(const CLayerPlan& layer, const CBlockGeometry& geometry)
{
    // No margin is needed here, because the rounding below already reaches the next graticule line
    // beyond each edge.
    const CGeoRegion region = geometry.TokyoRegion(0.0);
    const int step = layer.graticuleMinutes;
    // Rounds outwards to multiples of the step: with a step of 15 and a southern edge at 35.3
    // degrees, 2118 minutes / 15 = 141.2, so the first parallel is 141 * 15 = 2115 minutes. The
    // last line is rounded up in the same way, so a line may lie outside the block.
    const auto first = [step](double degrees) { return static_cast<int>(std::floor(degrees * 60 / step)) * step; };
    const auto last = [step](double degrees) { return static_cast<int>(std::ceil(degrees * 60 / step)) * step; };
    std::vector<CGraticuleLine> lines;
    for (int minutes = first(region.south); minutes <= last(region.north); minutes += step) {
        CGraticuleLine line{true, minutes, {}};
        // A parallel can be curved in the plane, so it is sampled at 401 points, both ends
        // included, rather than drawn from two.
        for (int i = 0; i <= kGraticuleSteps; ++i)
            line.points.push_back(geometry.FromTokyo(
                minutes / 60.0, region.west + (region.east - region.west) * i / kGraticuleSteps));
        lines.push_back(std::move(line));
    }
    for (int minutes = first(region.west); minutes <= last(region.east); minutes += step) {
        CGraticuleLine line{false, minutes, {}};
        for (int i = 0; i <= kGraticuleSteps; ++i)
            line.points.push_back(geometry.FromTokyo(
                region.south + (region.north - region.south) * i / kGraticuleSteps, minutes / 60.0));
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

CBlockFeatures GatherBlockFeatures(const CLayerPlan& layer, const CBlockGeometry& geometry,
                                   const std::string& workFolder)
{
    // Enough room around the block that the region's own edges, along
    // which cut shorelines are closed, stay off every page.
    const CGeoRegion tight = geometry.Wgs84Region(0.0);
    // For a block 1 degree wide and 0.8 high this gives 0.05 * 1 + 0.02 = 0.07 degrees on each
    // side. The constant part keeps some room around a very small block.
    const double margin = 0.05 * std::max(tight.east - tight.west, tight.north - tight.south) + 0.02;
    const CGeoRegion region = geometry.Wgs84Region(margin);
    const CGmtShoreData data(region, layer.shoreResolution, layer.minimumArea, workFolder);

    // The region must be the one the data was loaded for, since cut shorelines are closed along
    // its edges.
    const CShoreAreas shore =
        AssembleShoreAreas(region, data.ShorePieces(), [&data](const CGeoPoint& point) { return data.LevelAt(point); });
    CBlockFeatures features;
    // Levels count from 1 and the arrays from 0; the order of the levels is kept because the areas
    // are painted in it.
    for (int level = 1; level <= kShoreLevels; ++level)
        for (const CGeoLine& ring : shore.rings[level - 1])
            features.areas[level - 1].push_back(ProjectWgs84(geometry, ring));
    // Level 1 is the coast; lines of each other level are put with the lake shores.
    for (const CShoreLine& line : shore.lines)
        (line.level == 1 ? features.coastlines : features.lakeShores).push_back(ProjectWgs84(geometry, line.points));
    for (const CGeoLine& river : data.Rivers(layer.riverClasses))
        features.rivers.push_back(ProjectWgs84(geometry, river));
    features.graticule = Graticule(layer, geometry);
    return features;
}

void WriteGmtLines(const std::string& nativePath, const std::vector<CPlaneLine>& lines)
{
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(nativePath.c_str(), "w"), &std::fclose);
    if (!file)
        throw std::runtime_error("cannot write " + nativePath);
    for (const CPlaneLine& line : lines) {
        // A line holding just ">" starts each segment, so that GMT does not join one line's end to
        // the next one's start.
        std::fputs(">\n", file.get());
        for (const CDblPoint& point : line) {
            char text[80];
            platform::numbers::Snprintf(text, sizeof text, "%.2f %.2f\n", point.x, point.y);
            std::fputs(text, file.get());
        }
    }
    if (std::ferror(file.get()))
        throw std::runtime_error("cannot write " + nativePath);
}
