/*
 * Checks the conversion of latitude and longitude to grid codes and back at levels 2 to 5, and the
 * split of a code into row and column words. Levels 2 and 3 are decimal digits, while 4 and 5 are
 * bit fields with a bit each for north and east. A code names a cell and the x and y offsets place
 * the point inside it, so the round trips need all three. Outputs are preset to marker values to
 * show whether a call wrote them.
 */
#include "foundation/latlong.h"
#include "foundation/meshcode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr DWORD kUnset = 0xDEADBEEF;

// A level-4/5 code spelled out from its bit layout.
DWORD Packed(bool north, bool east, DWORD p, DWORD degrees, DWORD q, DWORD v, DWORD r, DWORD w)
{
    // From the top: one bit each for north and east, eight each for p and degrees, three each for
    // q and v, four each for r and w. Nothing is masked, so a value too large for its field would
    // spill into the next one up.
    return (north ? 1u << 31 : 0) | (east ? 1u << 30 : 0) | p << 22 | degrees << 14 | q << 11 | v << 8 | r << 4 | w;
}

TEST(MeshCode, CodesOfPositions)
{
    struct Case { int level; double lat, lng; DWORD code; };
    // For the first position, 35.681236 x 1.5 = 53.52 gives 53, and 139 gives 39 in the decimal
    // levels but stays 139 in the packed ones. The remaining 20.87' / 5' gives 4 and 46.03' / 7.5'
    // gives 6, hence 533946. Level 3 adds 52.45" / 30" = 1 and 61.65" / 45" = 1. Southern and
    // western rows keep the same magnitudes and differ only in the sign bits.
    const Case cases[] = {
        {2, 35.681236, 139.767125, 533946},      // Tokyo station
        {3, 35.681236, 139.767125, 53394611},
        {3, 35.658581, 139.745433, 53393599},    // third-level grid, by its published rules
        {3, 35.70078, 139.71475, 53394547},
        {2, 35.658581, 139.745433, 533935},
        {4, 35.681236, 139.767125, Packed(true, true, 53, 139, 4, 6, 0, 0)},
        {5, 35.681236, 139.767125, Packed(true, true, 53, 139, 4, 6, 1, 1)},
        {5, -10.0, 139.0, Packed(false, true, 15, 139, 0, 0, 0, 0)},
        {5, -35.681236, -139.767125, Packed(false, false, 53, 139, 4, 6, 1, 1)},
        {4, 0.0, 0.0, Packed(true, true, 0, 0, 0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        DWORD code = kUnset, x = kUnset, y = kUnset;
        MeshCodeFromLatLong(c.level, c.lat, c.lng, code, x, y);
        EXPECT_EQ(code, c.code) << "level " << c.level << " at " << c.lat << ", " << c.lng;
        EXPECT_NE(x, kUnset);
        EXPECT_NE(y, kUnset);
    }

    DWORD code = 0, x = 0, y = 0;
    MeshCodeFromLatLong(3, 35.681236, 139.767125, code, x, y);
    EXPECT_EQ(y, 748u);  // 22.45" into the cell in 0.03" units
    EXPECT_EQ(x, 370u);  // 16.65" in 0.045" units
}

TEST(MeshCode, CornersAndRoundTrips)
{
    double lat = 0, lng = 0;
    // Going back, 53 / 1.5 is 35 20', four steps of 5' make 35 40', and one of 30" completes the
    // latitude. Zero offsets give the cell's corner.
    LatLongFromMeshCode(3, 53394611, 0, 0, lat, lng);
    EXPECT_NEAR(lat, 35.675, 1e-12);   // 35 40' 30"
    EXPECT_NEAR(lng, 139.7625, 1e-12); // 139 45' 45"
    LatLongFromMeshCode(2, 533946, 0, 0, lat, lng);
    EXPECT_NEAR(lat, 35.0 + 40.0 / 60, 1e-12);
    EXPECT_NEAR(lng, 139.75, 1e-12);

    // The corner plus the offsets is the position again, within half an
    // offset unit (0.015" north, 0.0225" east).
    const double halfNorth = 0.015 / 3600 + 1e-12;
    // Half a unit is enough only when offsets are rounded to the nearest; cutting them off could
    // miss by almost a whole unit. The 1e-12 allows for floating-point error.
    const double halfEast = 0.0225 / 3600 + 1e-12;
    struct Position { double lat, lng; };
    const Position positions[] = {
        {35.681236, 139.767125}, {26.2125, 127.68111}, {45.52, 141.93}, {20.4253, 136.0794}, {35.0, 139.0},
    };
    for (int level = 2; level <= 5; ++level) {
        for (const Position& p : positions) {
            for (double sign : {1.0, -1.0}) {
                if (sign < 0 && level < 4)
                    continue;  // only the packed levels hold southern and western positions
                DWORD code = 0, x = 0, y = 0;
                MeshCodeFromLatLong(level, sign * p.lat, sign * p.lng, code, x, y);
                LatLongFromMeshCode(level, code, x, y, lat, lng);
                EXPECT_NEAR(lat, sign * p.lat, halfNorth) << "level " << level << " at " << sign * p.lat;
                EXPECT_NEAR(lng, sign * p.lng, halfEast) << "level " << level << " at " << sign * p.lng;
            }
        }
    }

    DWORD code = 0, x = 0, y = 0;
    MeshCodeFromLatLong(5, -10.0, 139.0, code, x, y);
    EXPECT_EQ(code & 0x80000000u, 0u);
    EXPECT_NE(code & 0x40000000u, 0u);
    // Because 10 x 1.5 is exactly 15, the corner is 10 degrees from the equator and its sign can
    // be tested; a corner at 0 would show none.
    LatLongFromMeshCode(5, code, 0, 0, lat, lng);
    EXPECT_LT(lat, 0);
    EXPECT_GT(lng, 0);
}

TEST(MeshCode, NothingWrittenForOtherLevelsOrPositions)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { int level; double lat, lng; };
    // The decimal levels have two digits for longitude minus 100, so 99.9 and 239.7 do not fit,
    // nor does a southern latitude. The packed levels have eight bits, so 256 degrees is already
    // too much.
    const Case cases[] = {{1, 35.7, 139.7}, {6, 35.7, 139.7}, {3, nan, 139.7}, {5, 35.7, nan},
                          {5, 91.0, 139.7}, {2, 35.7, 1e300},
                          // Degrees of longitude the code has no room for.
                          {5, 35.7, 300.0}, {4, 35.7, -256.0}, {2, 35.7, 239.7}, {3, 35.7, 99.9}, {3, -1.0, 139.7}};
    for (const Case& c : cases) {
        DWORD code = kUnset, x = kUnset, y = kUnset;
        MeshCodeFromLatLong(c.level, c.lat, c.lng, code, x, y);
        EXPECT_EQ(code, kUnset) << c.level;
        EXPECT_EQ(x, kUnset);
        EXPECT_EQ(y, kUnset);
    }
    for (int level : {0, 1, 6}) {
        double lat = -1, lng = -1;
        LatLongFromMeshCode(level, 53394611, 10, 10, lat, lng);
        EXPECT_EQ(lat, -1);
        EXPECT_EQ(lng, -1);
    }
}

TEST(MeshCode, GridIndex)
{
    // Centre of the Tokyo-station third-level cell and its neighbours: one
    // cell north is the next row, one cell east the next column.
    const double lat = 35.675 + 15.0 / 3600;
    // Starting from the centre, half of 30" and of 45" in, keeps the one-cell steps below away
    // from cell borders, where rounding could pick the wrong side.
    const double lng = 139.7625 + 22.5 / 3600;
    CDWordPair cell;
    SplitHiLoWords(MeshCodeOf(CLatLong(lat, lng)), cell);
    // Unlike the packed levels, this code holds all the latitude parts in the high word and all
    // the longitude parts in the low one: sign, eight bits, three bits, four bits. The row here is
    // (309 x 8 + 4) x 16 + 1 = 39617.
    EXPECT_EQ(cell.first, (((1u * 256 + 53) * 8 + 4) * 16 + 1));
    EXPECT_EQ(cell.second, (((1u * 256 + 139) * 8 + 6) * 16 + 1));

    CDWordPair north;
    SplitHiLoWords(MeshCodeOf(CLatLong(lat + 30.0 / 3600, lng)), north);
    // The last digit goes from 1 to 2 here. It has sixteen values, but only ten steps of 30" fit
    // in 5', so a step from 9 would carry and the row would not grow by just one.
    EXPECT_EQ(north.first, cell.first + 1);
    EXPECT_EQ(north.second, cell.second);
    CDWordPair east;
    SplitHiLoWords(MeshCodeOf(CLatLong(lat, lng + 45.0 / 3600)), east);
    EXPECT_EQ(east.first, cell.first);
    EXPECT_EQ(east.second, cell.second + 1);

    CDWordPair south;
    SplitHiLoWords(MeshCodeOf(CLatLong(-lat, lng)), south);
    EXPECT_EQ(south.first >> 15, 0u) << "the sign bit of a southern row is clear";
    EXPECT_EQ(MeshCodeOf(CLatLong(std::numeric_limits<double>::quiet_NaN(), 0)), 0u);
}

TEST(MeshCode, WordPairsAndBoundingBox)
{
    CDWordPair pair;
    SplitHiLoWords(0x12345678u, pair);
    EXPECT_EQ(pair.first, 0x1234u);
    EXPECT_EQ(pair.second, 0x5678u);
    EXPECT_EQ(JoinHiLoWords(pair), 0x12345678u);
    // Full halves show that the high word is shifted as unsigned and loses no bits.
    EXPECT_EQ(JoinHiLoWords(CDWordPair{0xFFFF, 0xFFFF}), 0xFFFFFFFFu);

    // Each component is compared on its own, so the minimum (1, 2) is none of the given pairs.
    // Read as signed, 2147483648 would be negative and become the minimum instead.
    const CDWordPair pairs[] = {{2147483648u, 5}, {1, 7}, {3, 2}};
    CDWordPair minimum, maximum;
    PointsBoundingBox(pairs, 3, minimum, maximum);
    EXPECT_EQ(minimum.first, 1u);
    EXPECT_EQ(minimum.second, 2u);
    EXPECT_EQ(maximum.first, 2147483648u) << "compared as unsigned";
    EXPECT_EQ(maximum.second, 7u);

    // With a count of 0 there is no box, and the outputs keep what the caller put in them.
    CDWordPair untouched{9, 9};
    PointsBoundingBox(pairs, 0, untouched, untouched);
    EXPECT_EQ(untouched.first, 9u);
}

} // namespace
