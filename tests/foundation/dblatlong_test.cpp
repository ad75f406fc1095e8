#include "foundation/dblatlong.h"

#include "foundation/arcmsec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

DbLatLongTables IdentityTables()
{
    DbLatLongTables tables;
    std::iota(std::begin(tables.output), std::end(tables.output), 0);
    std::iota(std::begin(tables.search), std::end(tables.search), 0);
    return tables;
}

using Decoder = bool (*)(DWORD, DWORD, ULONGLONG&, const DbLatLongTables&);
const Decoder kDecoders[] = {DecodeDbLatLong, DecodeDbLatLongControl};

TEST(DbLatLong, IdentityTablesOnlyShuffleTheBytes)
{
    const DbLatLongTables identity = IdentityTables();
    for (Decoder decode : kDecoders) {
        ULONGLONG decoded = 0;
        ASSERT_TRUE(decode(0x11223344, 0x55667788, decoded, identity));
        EXPECT_EQ(static_cast<DWORD>(decoded), 0x44772255u);
        EXPECT_EQ(static_cast<DWORD>(decoded >> 32), 0x33668811u);
    }
}

TEST(DbLatLong, TheSystemsTablesHoldEveryByteOnceAndSearchFromZero)
{
    const DbLatLongTables& tables = SearchDbTables();
    for (const BYTE* table : {tables.output, tables.search}) {
        BYTE sorted[256];
        std::copy(table, table + 256, sorted);
        std::sort(std::begin(sorted), std::end(sorted));
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(sorted[i], i);
    }
    EXPECT_EQ(tables.search[0], 0);
}

// Stored pairs worked out by hand from the two tables of the data file:
// each decoded byte's place in the output table, and the search table's
// byte at that place, put back where the shuffle took it from.
TEST(DbLatLong, DecodesStoredPairsOfTheSystemsTables)
{
    struct Case { DWORD a, b; LONG latitude, longitude; };
    const Case cases[] = {
        {0xFB791A79, 0xE77B0354, 128452450, 503161650},    // 35.681236, 139.767125 (Tokyo)
        {0x9BD88F25, 0x6170E10D, 72000000, -646200000},    // 20, -179.5
        {0x61616161, 0x61616161, 0, 0},
        {0x6144243A, 0x616C80BC, 165600000, 648000000},    // 46, 180
    };
    for (const Case& c : cases) {
        for (Decoder decode : kDecoders) {
            ULONGLONG decoded = 0;
            ASSERT_TRUE(decode(c.a, c.b, decoded, SearchDbTables()));
            EXPECT_EQ(static_cast<LONG>(decoded), c.latitude);
            EXPECT_EQ(static_cast<LONG>(decoded >> 32), c.longitude);
        }
        DWORD a = 0;
        DWORD b = 0;
        ASSERT_TRUE(EncodeDbLatLong(static_cast<DWORD>(c.latitude), static_cast<DWORD>(c.longitude), a, b));
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
    }
}

// A stored byte the search table does not hold has no value: the row is
// skipped, and the caller's value is left as it was.
TEST(DbLatLong, AByteOutsideTheSearchTableIsUndecodable)
{
    DbLatLongTables lacking44 = IdentityTables();
    lacking44.search[0x44] = 0x43;  // 0x44 nowhere, 0x43 twice
    DbLatLongTables zeroElsewhere = IdentityTables();
    std::swap(zeroElsewhere.search[0], zeroElsewhere.search[9]);  // 9 only at the first place

    struct Case { const DbLatLongTables& tables; Decoder decode; DWORD a, b; bool decodable; };
    const Case cases[] = {
        {lacking44, DecodeDbLatLong, 0x11223344, 0x55667788, false},
        {lacking44, DecodeDbLatLong, 0x11223311, 0x55667744, false},
        {lacking44, DecodeDbLatLongControl, 0x11223344, 0x55667788, false},
        {lacking44, DecodeDbLatLong, 0x11223343, 0x55667788, true},  // the first 0x43 counts
        {zeroElsewhere, DecodeDbLatLong, 0x09000000, 0, true},
        {zeroElsewhere, DecodeDbLatLongControl, 0x09000000, 0, false},  // the control never looks there
    };
    for (const Case& c : cases) {
        ULONGLONG decoded = 0x0123456789ABCDEF;
        EXPECT_EQ(c.decode(c.a, c.b, decoded, c.tables), c.decodable) << std::hex << c.a << " " << c.b;
        if (!c.decodable) {
            EXPECT_EQ(decoded, 0x0123456789ABCDEFu);
        }
    }

    // The control takes the byte 0 from the first place, whatever is there;
    // the program finds where 0 really is.
    ULONGLONG program = 0;
    ULONGLONG control = 0;
    ASSERT_TRUE(DecodeDbLatLong(0, 0, program, zeroElsewhere));
    ASSERT_TRUE(DecodeDbLatLongControl(0, 0, control, zeroElsewhere));
    EXPECT_EQ(program, 0x0909090909090909u);
    EXPECT_EQ(control, 0u);
}

TEST(DbLatLong, EncodingRefusesAValueTheOutputTableLacks)
{
    DbLatLongTables lacking = IdentityTables();
    lacking.output[0x7F] = 0x7E;
    DWORD a = 1;
    DWORD b = 2;
    EXPECT_FALSE(EncodeDbLatLong(0x00007F00, 0, a, b, lacking));
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_TRUE(EncodeDbLatLong(0x00007E00, 0, a, b, lacking));
}

// The nearest millisecond of arc, as the database builder stores a
// position given in degrees.
DWORD NearestMsec(double degrees)
{
    return static_cast<DWORD>(static_cast<LONG>(std::llround(degrees * 3600000.0)));
}

// What the database builder stores from a position in degrees reads back
// within a millisecond of arc, over Japan and on both sides of 180 degrees.
TEST(DbLatLong, PositionsSurviveEncodingAndDecoding)
{
    struct Span { double latitude0, latitude1, longitude0, longitude1; };
    const Span spans[] = {
        {20.0, 46.0, 122.0, 154.0},
        {-0.5, 0.5, 179.99, 180.0},
        {-0.5, 0.5, -180.0, -179.99},
    };
    constexpr double kMsec = 1.0 / 3600000.0;
    constexpr int kSteps = 37;
    for (const Span& span : spans) {
        for (int i = 0; i <= kSteps; ++i) {
            for (int j = 0; j <= kSteps; ++j) {
                const double latitude = span.latitude0 + (span.latitude1 - span.latitude0) * i / kSteps + 1e-7 * j;
                const double longitude = span.longitude0 + (span.longitude1 - span.longitude0) * j / kSteps;
                DWORD a = 0;
                DWORD b = 0;
                ASSERT_TRUE(EncodeDbLatLong(NearestMsec(latitude), NearestMsec(longitude), a, b));
                for (Decoder decode : kDecoders) {
                    ULONGLONG decoded = 0;
                    ASSERT_TRUE(decode(a, b, decoded, SearchDbTables()));
                    EXPECT_NEAR(MsecToDegrees(static_cast<LONG>(decoded)), latitude, kMsec);
                    EXPECT_NEAR(MsecToDegrees(static_cast<LONG>(decoded >> 32)), longitude, kMsec);
                }
            }
        }
    }
}

} // namespace
