// The status bar's position text: degrees, minutes and seconds to a tenth,
// seconds that would show as 60.0 carried upwards, and longitudes past
// 180 degrees east shown west.

#include "app/shell/kivview.h"

#include "platform/text/cp932.h"

#include <gtest/gtest.h>

namespace {

using platform::text::Cp932ToUtf8;

TEST(KivViewStatus, PositionTextCarriesSecondsAndFoldsTheLongitude)
{
    constexpr LONG kDegree = 3600000;
    constexpr LONG kMinute = 60000;
    struct Case { LONG latitude; LONG longitude; const char* expect; };
    const Case cases[] = {
        {35 * kDegree, 139 * kDegree, "北緯35度00分00.0秒 東経139度00分00.0秒"},
        {35 * kDegree + 41 * kMinute + 22500, 139 * kDegree + 59940, "北緯35度41分22.5秒 東経139度00分59.9秒"},
        {35 * kDegree + 59 * kMinute + 59960, 139 * kDegree + 5 * kMinute + 59950,
         "北緯36度00分00.0秒 東経139度06分00.0秒"},
        {-(5 * kDegree + 30 * kMinute), -(70 * kDegree), "南緯 5度30分00.0秒 西経70度00分00.0秒"},
        {0, 180 * kDegree + 1, "北緯 0度00分00.0秒 西経180度00分00.0秒"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp932ToUtf8(CKivView::FormatLatLong(c.latitude, c.longitude).str()), c.expect);
}

// The clipboard's lines: the same splitting and carries, the longitude
// folded into -180..180 first.
TEST(KivViewStatus, ClipboardLinesFoldTheLongitude)
{
    constexpr LONG kDegree = 3600000;
    constexpr LONG kMinute = 60000;
    struct Case { LONG latitude; LONG longitude; const char* expect; };
    const Case cases[] = {
        {35 * kDegree + 41 * kMinute + 22500, 139 * kDegree + 59940,
         "北緯 : 35度41分22.5秒  東経 : 139度00分59.9秒"},
        {35 * kDegree + 59 * kMinute + 59960, 190 * kDegree, "北緯 : 36度00分00.0秒  西経 : 170度00分00.0秒"},
        {-(kDegree / 2), -(190 * kDegree), "南緯 :  0度30分00.0秒  東経 : 170度00分00.0秒"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp932ToUtf8(CKivView::FormatLatLongLines(c.latitude, c.longitude).str()), c.expect);
}

} // namespace
