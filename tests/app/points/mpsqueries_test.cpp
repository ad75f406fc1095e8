// What a running script may open: its query URLs, its relative links and
// its update timer.

#include "app/points/mpsqueries.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Coordinates in these tests are whole milliseconds of arc. 139 degrees is 500,400,000 and even
// 180 degrees 648,000,000, so they fit a 32-bit long.
constexpr long kMs = 3'600'000;  // milliseconds of arc in a degree

TEST(MpsQueries, OnlyWebPagesAreQueried)
{
    struct Case { const char* page; bool web; };
    const Case cases[] = {
        {"http://example.test/q.cgi", true}, {"HTTPS://example.test/q", true},
        {"ftp://example.test/q", true},      {"file:///etc/passwd", false},
        {"ftp://", false},                   {"ftp:///etc/passwd", false},
        {"http:///q.cgi", false},
        {"javascript:alert(1)", false},      {"http://", false},
        {"q.cgi", false},                    {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mps::IsWebPage(c.page), c.web ? TRUE : FALSE) << c.page;
    // The URL builders check the page themselves: a page that is not on the web gives an empty
    // string, so a caller must be ready for no URL.
    const long point[] = {35 * kMs, 139 * kMs};
    EXPECT_EQ(mps::InputQueryUrl("ftp://example.test/q", "", 1, 1, point),
              "ftp://example.test/q?num=1&lat=35.0000000&long=139.0000000");
    EXPECT_TRUE(mps::InputQueryUrl("file:///tmp/q.html", "", 1, 1, point).IsEmpty());
    EXPECT_TRUE(mps::PickQueryUrl("file:///tmp/q.html", "", 1).IsEmpty());
}

TEST(MpsQueries, InputQueriesInBothFormats)
{
    // 30 * 60,000 is 1,800,000 ms, half a degree, so the latitude is written as 35.5000000.
    const long point[] = {35 * kMs + 30 * 60'000, 139 * kMs};
    // Two corners as latitude and longitude in turn. The last value, -1 ms, is -1 / 3,600,000 =
    // -0.00000028 degrees, which seven decimals round to -0.0000003.
    const long rect[] = {35 * kMs, 139 * kMs, -(kMs / 2), -1};
    struct Case { const char* parameters; int format; int kind; const long* coords; const char* url; };
    // Format 1 writes lat and long pairs; 0 and 2 write one pnt list. The kind goes out as num and
    // sets how many points are read: one for 1, two for 2. Kind 3 gives no URL. The script's own
    // parameters come before num.
    const Case cases[] = {
        {"", 1, 1, point, "http://s.test/q?num=1&lat=35.5000000&long=139.0000000"},
        {"k=v", 1, 1, point, "http://s.test/q?k=v&num=1&lat=35.5000000&long=139.0000000"},
        {"", 2, 1, point, "http://s.test/q?num=1&pnt=35.5000000,139.0000000"},
        {"", 1, 2, rect,
         "http://s.test/q?num=2&lat=35.0000000&long=139.0000000&lat=-0.5000000&long=-0.0000003"},
        {"a=1", 0, 2, rect, "http://s.test/q?a=1&num=2&pnt=35.0000000,139.0000000,-0.5000000,-0.0000003"},
        {"", 1, 3, point, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mps::InputQueryUrl("http://s.test/q", c.parameters, c.format, c.kind, c.coords), c.url)
            << c.parameters << " " << c.format << " " << c.kind;
}

TEST(MpsQueries, PickQuerySendsTheLowWordOfTheId)
{
    // The id is cut to its low 32 bits and written as a signed number: 7 * 2^32 + 5 leaves 5, and
    // 0xFFFFFFFF becomes -1.
    EXPECT_EQ(mps::PickQueryUrl("http://s.test/p", "", 42), "http://s.test/p?oid=42");
    EXPECT_EQ(mps::PickQueryUrl("http://s.test/p", "x=y", (LONGLONG{7} << 32) + 5), "http://s.test/p?x=y&oid=5");
    EXPECT_EQ(mps::PickQueryUrl("http://s.test/p", "", 0xFFFFFFFFLL), "http://s.test/p?oid=-1");
}

TEST(MpsQueries, RelativeLinksStayUnderTheBase)
{
    struct Case { const char* link; const char* base; const char* file; };
    // The base loses its file name first, then one folder for each "../". From three folders deep,
    // three steps reach "C:\" and a fourth has nothing left to remove, which gives an empty
    // result. Slashes in the link become backslashes.
    const Case cases[] = {
        {"a.html", "C:\\one\\two\\three\\s.mps", "C:\\one\\two\\three\\a.html"},
        {"./doc/a.html", "C:\\one\\two\\three\\s.mps", "C:\\one\\two\\three\\doc\\a.html"},
        {"../info/a.html", "C:\\one\\two\\three\\s.mps", "C:\\one\\two\\info\\a.html"},
        {"../../../a.html", "C:\\one\\two\\three\\s.mps", "C:\\a.html"},
        // Past the base: nothing of it would be left.
        {"../../../../a.html", "C:\\one\\two\\three\\s.mps", ""},
        {"a.html", "s.mps", ""},
        // Programs are never opened from a link.
        {"tool.EXE", "C:\\one\\s.mps", ""},
        {"../run.bat", "C:\\one\\two\\s.mps", ""},
        {"", "C:\\one\\s.mps", ""},
        // The trail byte of a double-byte folder name is no separator.
        {"a.html", "C:\\\x95\x5C\\s.mps", "C:\\\x95\x5C\\a.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mps::ResolveLink(c.link, c.base), c.file) << c.link << " from " << c.base;
}

TEST(MpsQueries, ColourWords)
{
    EXPECT_EQ(mps::PaletteForColor("GRAY"), 1);
    EXPECT_EQ(mps::PaletteForColor("halftone"), 2);
    EXPECT_EQ(mps::PaletteForColor("color"), 0);
    EXPECT_EQ(mps::PaletteForColor(""), 0);
}

TEST(MpsQueries, UpdateTimerPeriods)
{
    const std::int64_t now = 1'800'000'000;
    // 2040 is past the 32-bit end of time: the period must not wrap.
    const std::int64_t past2038 = 2'210'000'000;
    struct Case { BOOL always; std::int64_t update; std::int64_t registration; std::int64_t recheck; };
    // Periods are in milliseconds. The registration period is the time left, held between 10
    // seconds and an hour: 3 s gives 10,000 and 7,200 s gives 3,600,000. The recheck period has
    // the same ceiling but no floor, so 3 s stays 3,000; it is 0 once the time has come or when
    // the update is always allowed.
    const Case cases[] = {
        {TRUE, now + 10, 300'000, 0},
        {FALSE, now + 10, 10'000, 10'000},
        {FALSE, now + 3, 10'000, 3'000},
        {FALSE, now + 7200, 3'600'000, 3'600'000},
        {FALSE, past2038, 3'600'000, 3'600'000},
        {FALSE, now, 10'000, 0},
        {FALSE, now - 100, 10'000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mps::RegistrationPeriod(c.always, c.update, now), c.registration) << c.update - now;
        EXPECT_EQ(mps::RecheckPeriod(c.always, c.update, now), c.recheck) << c.update - now;
    }
}

}  // namespace
