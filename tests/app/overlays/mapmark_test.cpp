// Marks and labels: the link text and its title, where labels stand beside
// icons and pointers, the direction images and their strips in every bitmap
// form, the symbols' bounds, and the balloon drawn on pixels.

#include "fakemapfixture.h"

#include "app/overlays/mapiconmark.h"
#include "app/overlays/mapshape.h"
#include "platform/gdi/rgn.h"
#include "platform/text/cp932.h"
#include "support/bmpbytes.h"
#include "support/imagecheck.h"

#include <string>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

struct LinkCase {
    const char* text;
    const char* label;
    const char* code;
    LONG number;
    double latitude;
    double longitude;
};

const LinkCase kLinks[] = {
    {"Tokyo,12,5,35/30/0.00,139/45/0.00", "Tokyo", "KIV12", 5, 35.5, 139.75},
    {"a,0123,7,35/0/0,139/0/0", "a", "0123", 7, 35.0, 139.0},  // four characters stay
    {"a,1a,x,35/0/0,139/0/0", "a", "1A", 0, 35.0, 139.0},      // not all digits
    {"a,kiv,-3,35/0/0,x,139/0/0", "a", "KIV", -3, 35.0, 139.0},  // the longitude after a further comma
    {"a,,1", "a", "KIV", 1, 0.0, 0.0},  // no code at all is all digits too
    {"", "", "KIV", 0, 0.0, 0.0},
    // A title or code in quotes holds commas and doubled quotes.
    {"\"Cafe, Tokyo\",kiv900,5,35/0/0,139/0/0", "Cafe, Tokyo", "KIV900", 5, 35.0, 139.0},
    {"\"say \"\"hi\"\"\",1,2,35/0/0,139/0/0", "say \"hi\"", "KIV1", 2, 35.0, 139.0},
    {"t,\"a,b\",3,35/0/0,139/0/0", "t", "A,B", 3, 35.0, 139.0},
    // Quotes that close early are no such field: read up to the comma.
    {"\"Best\" cafe,kiv9,2,35/0/0,139/0/0", "\"Best\" cafe", "KIV9", 2, 35.0, 139.0},
    {"\"open,kiv9,2,35/0/0,139/0/0", "\"open", "KIV9", 2, 35.0, 139.0},
    // Numbers past the 32-bit range stay at its ends.
    {"a,1,99999999999,35/0/0,139/0/0", "a", "KIV1", 2147483647, 35.0, 139.0},
    {"a,1,-99999999999999999999999,35/0/0,139/0/0", "a", "KIV1", -2147483647 - 1, 35.0, 139.0},
};

TEST(MapLinkMarkTest, LinkTextsGiveLabelCodeNumberAndPosition)
{
    for (const LinkCase& c : kLinks) {
        CMapLinkMark mark(c.text);
        EXPECT_EQ(mark.GetText(), CString(c.label)) << c.text;
        EXPECT_EQ(mark.m_strLinkCode, CString(c.code)) << c.text;
        EXPECT_EQ(mark.m_nLinkNumber, c.number) << c.text;
        EXPECT_NEAR(mark.GetPosition().latitude, c.latitude, 1e-9) << c.text;
        EXPECT_NEAR(mark.GetPosition().longitude, c.longitude, 1e-9) << c.text;
    }
    EXPECT_EQ(Cp932ToUtf8(CMapLinkMark("").GetTitle().str()), "地図");
    EXPECT_EQ(CMapLinkMark("a,b").GetTitle(), CString("a,b"));
}

TEST(MapLinkMarkTest, AnEmptyTitleIsBuiltFromTheFields)
{
    CMapLinkMark mark("Tokyo,12,5,35/30/0.00,139/45/0.00");
    mark.m_strTitle.Empty();
    mark.m_strLinkCode = "kiv12";
    EXPECT_EQ(mark.GetTitle(), CString("Tokyo,KIV12,5, 35/30/ 0.00,139/45/ 0.00"));
    CMapLinkMark south("s,1,2,-33/30/0,-70/15/30.5");
    south.m_strTitle.Empty();
    EXPECT_EQ(south.GetTitle(), CString("s,KIV1,2,-33/30/ 0.00,-70/15/30.50"));
}

// A place copied under any title a person types is read back with that
// title, at its area and position.
TEST(MapLinkMarkTest, ATitleWithCommasOrQuotesIsReadBackWhole)
{
    struct Case {
        std::string title;
        const char* code;
        std::string written;  // the title's field in the location
    };
    const Case cases[] = {
        {Cp932Literal("東京,駅"), "KIV900", "\"" + Cp932Literal("東京,駅") + "\""},
        {"Cafe, Tokyo", "KIV900", "\"Cafe, Tokyo\""},
        {"\"Best\" cafe", "KIV900", "\"\"\"Best\"\" cafe\""},
        {",", "KIV900", "\",\""},
        {"\"", "KIV900", "\"\"\"\""},
        {"plain", "A,B", "plain"},
        {"", "KIV900", ""},
    };
    for (const Case& c : cases) {
        CMapLinkMark copied{CString()};
        copied.SetText(c.title.c_str());
        copied.SetPosition(CLatLong(35.5, 139.75));
        copied.m_strTitle.Empty();
        copied.m_strLinkCode = c.code;
        copied.m_nLinkNumber = 150000;
        const CString location = copied.GetTitle();
        EXPECT_EQ(location.Left(static_cast<int>(c.written.size()) + 1), CString((c.written + ",").c_str()))
            << c.title;
        CMapLinkMark followed(location);
        EXPECT_EQ(followed.GetText(), CString(c.title.c_str())) << location.str();
        EXPECT_EQ(followed.m_strLinkCode, CString(c.code)) << location.str();
        EXPECT_EQ(followed.m_nLinkNumber, 150000) << location.str();
        EXPECT_NEAR(followed.GetPosition().latitude, 35.5, 1e-6) << location.str();
        EXPECT_NEAR(followed.GetPosition().longitude, 139.75, 1e-6) << location.str();
    }
}

TEST(MapIconMarkTest, DirectionsSelectTheImageWithinTheStrip)
{
    // A strip of 8 images: image 0 shows north, the images follow clockwise.
    struct Case {
        double direction;
        int image;
    };
    const Case cases[] = {
        {90, 0},   {0, 2},   {-90, 4},   {180, 6},  {45, 1},    {-270, 0},  {450, 0},
        {-450, 4}, {810, 0}, {-360, 2},  {720, 2},  {89.9, 0},  {90.1, 7},  {630, 4},
    };
    for (const Case& c : cases) {
        CMapIconMark icon(CLatLong(35, 139), "missing.bmp", 8);
        icon.SetDirection(c.direction);
        EXPECT_EQ(icon.GetCurrentImage(), c.image) << c.direction;
    }
    for (int direction = -450; direction <= 810; direction += 15) {
        CMapIconMark icon(CLatLong(35, 139), "missing.bmp", 8);
        icon.SetDirection(direction);
        EXPECT_GE(icon.GetCurrentImage(), 0) << direction;
        EXPECT_LT(icon.GetCurrentImage(), 8) << direction;
    }
    for (int count : {0, -3}) {
        CMapIconMark none(CLatLong(35, 139), "missing.bmp", count);
        none.SetDirection(45);
        EXPECT_EQ(none.GetCurrentImage(), 0) << count;
    }
}

using MapMarkTest = FakeMapTest;

// A strip in any form a BMP file gives shows the image of the mark's
// direction, the white in it left clear, centred on the mark's point.
TEST_F(MapMarkTest, AStripInEveryBitmapFormShowsTheImageOfTheDirection)
{
    constexpr QRgb kGround = 0xFF808080;
    const QPoint point(100, 100);
    const QRect around(point.x() - 20, point.y() - 20, 40, 40);
    TempFolder folder;
    for (const bmptest::DibForm& form : bmptest::EveryForm()) {
        const std::string what = std::string(form.name) + ", " + std::to_string(form.bitCount) + " bits";
        folder.Write("strip.bmp", bmptest::StripFile(form));
        CMapIconMark mark(At(point.x(), point.y()), (folder / "strip.bmp").c_str(), 2);
        const bmptest::Picture strip = bmptest::StripPicture(form.bitCount);
        for (const int image : {0, 1}) {
            mark.SetDirection(image == 0 ? 90 : 270);
            ASSERT_EQ(mark.GetCurrentImage(), image);
            m_image.fill(kGround);
            mark.Draw(&m_dc, &m_map);
            QImage expected(around.size(), QImage::Format_RGB32);
            expected.fill(kGround);
            for (int y = 0; y < bmptest::kStripImage; ++y) {
                for (int x = 0; x < bmptest::kStripImage; ++x) {
                    const QRgb colour = strip.ColourAt(image * bmptest::kStripImage + x, y);
                    if (colour != bmptest::kStripWhite)
                        expected.setPixel(x + 4, y + 4, colour);
                }
            }
            const QImage drawn = m_image.copy(around);
            EXPECT_EQ(DifferingPixels(drawn, expected), 0)
                << what << ", image " << image << ": " << SavedAs(drawn, "strip-mark");
        }
    }
}

TEST_F(MapMarkTest, LabelsStartBesideTheIconOrThePointer)
{
    const HICON icon = 1;
    const SIZE big{40, 40};
    const SIZE small{16, 16};
    CMapMark withIcon(At(100, 100), "A", &icon, &big);
    EXPECT_EQ(withIcon.GetLabelAnchor(&m_map), CPoint(120, 100));
    withIcon.m_nPlacement = CMapMark::kLeft;
    EXPECT_EQ(withIcon.GetLabelAnchor(&m_map), CPoint(80, 100));

    CMapIconMark imageList(At(100, 100), "missing.bmp", 4);
    EXPECT_EQ(imageList.GetHalfWidth(), 16);
    CMapIconMark noSize(At(100, 100), &icon, nullptr);
    EXPECT_EQ(noSize.GetHalfWidth(), 16);

    CMapShape pointer(At(100, 100), "A", 1);
    EXPECT_EQ(pointer.GetLabelAnchor(&m_map), CPoint(112, 100));
    pointer.m_nPlacement = CMapMark::kLeft;
    EXPECT_EQ(pointer.GetLabelAnchor(&m_map), CPoint(88, 100));
    CMapShape noPointer(At(100, 100), "A", 0);
    EXPECT_EQ(noPointer.GetLabelAnchor(&m_map), CPoint(100, 100));
    pointer.SetLabelPosition(1, At(200, 50));
    EXPECT_EQ(pointer.GetLabelAnchor(&m_map), CPoint(200, 50));

    // An icon mark is hit in its own size whatever margins are asked.
    CMapIconMark sized(At(100, 100), &icon, &small);
    CRect bounds;
    sized.GetBoundsAt(bounds, &m_dc, CPoint(100, 100), 7, 9);
    EXPECT_EQ(bounds, CRect(92, 92, 108, 108));
}

TEST_F(MapMarkTest, BoundsFollowThePlacementAndAnEmptyTextHasNone)
{
    CMapMark mark(At(0, 0), "ABC");
    const CSize extent = m_dc.GetTextExtent(CString("ABC"));
    const int h = (extent.cy + 6) / 2;
    struct Case {
        int placement;
        CRect expected;
    };
    const Case cases[] = {
        {CMapMark::kLeft, CRect(100 - extent.cx - 10, 50 - h, 100, 50 + h)},
        {CMapMark::kRight, CRect(100, 50 - h, 100 + extent.cx + 10, 50 + h)},
        {CMapMark::kCentred, CRect(100 - (extent.cx + 10) / 2, 50 - h, 100 + (extent.cx + 10) / 2, 50 + h)},
    };
    for (const Case& c : cases) {
        mark.m_nPlacement = c.placement;
        CRect bounds;
        mark.GetBoundsAt(bounds, &m_dc, CPoint(100, 50), 5, 3);
        EXPECT_EQ(bounds, c.expected) << c.placement;
    }
    mark.SetText("");
    CRect empty(1, 1, 2, 2);
    mark.GetBoundsAt(empty, &m_dc, CPoint(100, 50), 5, 3);
    EXPECT_TRUE(empty.IsRectEmpty());
    EXPECT_FALSE(mark.HitTest(CPoint(100, 50), &m_dc, &m_map));
}

TEST_F(MapMarkTest, SymbolBoundsGrowUnevenlyWithTheirMargins)
{
    CMapSymbolMark circle(At(50, 50));
    circle.SetKind(CMapSymbolMark::kCircle);
    CRect bounds;
    circle.GetBoundsAt(bounds, &m_dc, CPoint(50, 50), 0, 0);
    EXPECT_EQ(bounds, CRect(45, 45, 55, 55));
    circle.GetBoundsAt(bounds, &m_dc, CPoint(50, 50), 2, 2);
    EXPECT_EQ(bounds, CRect(39, 39, 57, 57));
    CRgn region;
    circle.GetRegionAt(&m_dc, CPoint(50, 50), region);
    EXPECT_TRUE(region.GetRegion().contains(QPoint(48, 48)));
    EXPECT_TRUE(region.GetRegion().contains(QPoint(39, 48)));
    EXPECT_FALSE(region.GetRegion().contains(QPoint(57, 48)));
    EXPECT_FALSE(region.GetRegion().contains(QPoint(40, 40)));

    // The triangle points east at direction 0 and north at 90.
    POINT east[4];
    DirectionTriangle(CPoint(0, 0), 6, 12, 0, 0, east);
    EXPECT_EQ(east[0].x, 6);
    EXPECT_EQ(east[0].y, 0);
    POINT north[4];
    DirectionTriangle(CPoint(0, 0), 6, 12, 0, 90, north);
    EXPECT_EQ(north[0].x, 0);
    EXPECT_EQ(north[0].y, -6);
}

TEST_F(MapMarkTest, ABalloonIsDrawnWithItsPointerFrameAndShadow)
{
    CMapShape shape(At(100, 100), Cp932Literal("新しいテキスト").c_str(), 1);
    shape.Draw(&m_dc, &m_map);
    // The pointer triangle in the pointer colour (red) just right of the point.
    EXPECT_EQ(m_image.pixel(104, 100), kRed);
    CRect box;
    shape.GetBoundsAt(box, &m_dc, shape.GetLabelAnchor(&m_map), 5, 3);
    // The frame in blue, light grey inside, the black shadow below right.
    EXPECT_EQ(m_image.pixel(box.left, box.top + box.Height() / 2), 0xFF0000FFu);
    EXPECT_EQ(m_image.pixel(box.left + 3, box.top + 3), 0xFFC0C0C0u);
    EXPECT_EQ(m_image.pixel(box.right + 2, box.bottom + 2), 0xFF000000u);
    EXPECT_EQ(m_image.pixel(90, 100), kWhite);

    // Placed left, the pointer turns to the left.
    m_image.fill(kWhite);
    shape.m_nPlacement = CMapMark::kLeft;
    shape.Draw(&m_dc, &m_map);
    EXPECT_EQ(m_image.pixel(96, 100), kRed);
    EXPECT_EQ(m_image.pixel(104, 100), kWhite);
}

} // namespace
