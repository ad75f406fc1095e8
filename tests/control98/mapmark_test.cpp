// The text marks, boxed texts and icons over the map: where their texts
// stand, what they hit, what they draw and what they invalidate. Text is
// measured in the context's font, the system font drawn with IPA Gothic.

#include "overlaysupport.h"

#include "control98/mapiconmark.h"
#include "control98/mapmark.h"
#include "control98/mapshape.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/text/cp932.h"
#include "platform/win/wnd.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPainter>

#include <memory>

namespace {

using namespace control98;
using namespace overlaytest;

// Texts are all this one, and expected boxes are computed from its measured extent instead of
// being written as pixel numbers.
const CString kTitle("Tokyo");

// A window that paints itself white and keeps what is invalid for a look.
class CMapWnd : public CWnd {
protected:
    // The BeginPaint and EndPaint pair makes the window valid again. Without it the update region
    // would keep growing, and Invalidated would return the areas of earlier objects too.
    void OnPaint() override
    {
        PAINTSTRUCT ps;
        BeginPaint(&ps);
        EndPaint(&ps);
    }
};

// Drawing goes to m_image through m_dc, where tests read single pixels. Invalidation needs the
// real window, and text is measured through m_measure, so a font or mode left behind in m_dc can't
// change the expected rectangles.
class MarkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without its window.
        ASSERT_TRUE(m_window.CreateEx(0, nullptr, "map", WS_POPUP | WS_VISIBLE, 0, 0, kViewSize, kViewSize, 0, 0));
        m_window.UpdateWindow();
    }
    void TearDown() override { m_window.DestroyWindow(); }

    // What the object invalidates, as the box around it.
    CRect Invalidated(CMapObject& object)
    {
        // Flushes whatever is still invalid, so that the rectangle read below belongs to this
        // object alone.
        m_window.UpdateWindow();
        object.Invalidate(&m_window, &m_projection, &m_mapper);
        // The window gives one bounding box even when an object invalidates several pieces. A
        // point found inside it may therefore lie between the pieces.
        CRect update;
        m_window.GetUpdateRect(&update);
        return update;
    }
    // The text's rectangle at the label point with the margins given.
    CRect TextRect(CMapMark& mark, int marginX, int marginY)
    {
        // The label point comes first because it already holds the offset for icon, pointer or
        // leader; GetBounds then lays the text out from that point. The margins are the caller's:
        // 0, 0 for a bare text, 5, 3 for a shape's box, and wider ones for invalidated areas.
        POINT label;
        mark.GetLabelPoint(&label, &m_projection, &m_mapper);
        CRect rect;
        mark.GetBounds(&rect, &m_measure, label, marginX, marginY);
        return rect;
    }

    CFlatProjection m_projection;
    CMapCoord m_mapper = MakeMapper();
    CMapWnd m_window;
    CDC m_measure;  // measures in the system font
    // Must stay declared before m_dc, which is initialised with its address. Members are destroyed
    // in reverse order, so the image also outlives the context drawing on it.
    QImage m_image = Canvas();
    CDC m_dc{&m_image};
};

TEST_F(MarkTest, TextIsMeasuredInThePinnedFont)
{
    // QFontInfo reports the font really in use, not the one requested, so a missing font shows up
    // here and not as puzzling pixel differences in the other tests.
    EXPECT_EQ(QFontInfo(m_measure.GetCurrentFont()->GetQFont()).family().toStdString(), "IPAGothic");
}

TEST_F(MarkTest, PositionsKeepLongitudesWithinOneTurn)
{
    struct Case { double longitude; double stored; };
    // One turn is added or taken away: 190 - 360 = -170 and -190 + 360 = 170. Both 180 and -180
    // stay as they are, so the range is closed at both ends.
    const Case cases[] = {{190.0, -170.0}, {-190.0, 170.0}, {180.0, 180.0}, {-180.0, -180.0}, {135.5, 135.5}};
    for (const Case& c : cases) {
        // Starts at longitude 0, which no case expects, so the stored value has to come from
        // SetPosition.
        CMapMark mark(CLatLong(35.0, 0.0), kTitle, nullptr, nullptr);
        mark.SetPosition(CLatLong(35.0, c.longitude));
        EXPECT_EQ(mark.GetPosition().longitude, c.stored) << c.longitude;
        const CLatLong point(36.0, c.longitude);
        // The leader's point is brought into the same range as the position, by its own path.
        mark.SetLeader(TRUE, &point);
        CLatLong leader;
        EXPECT_TRUE(mark.GetLeader(&leader));
        EXPECT_EQ(leader.longitude, c.stored) << c.longitude;
    }
}

TEST_F(MarkTest, TheLabelStandsBesideTheAnchorClearOfIconAndPointer)
{
    // A null handle behind a valid pointer is not the same as a null pointer. The handle still
    // reserves room for an icon, while the null pointer means there is none.
    const HICON noIcon = 0;
    const HICON someIcon = 1;  // never drawn here: only its being there counts
    const SIZE iconSize{20, 20};
    struct Case {
        const char* what;
        bool shape;
        int pointer;
        const HICON* icon;
        const SIZE* size;
        UINT placement;
        bool leader;
        int expectX;  // the label point's x; the anchor is at x = 100
    };
    // Placement 1 sets the text to the right, 0 to the left. The offset is half the icon's width:
    // 20 / 2 = 10 gives 90 on the left. Without a size, or with a null handle, it is 16, giving
    // 116 or 84. A pointer takes 12; with an icon as well the larger offset counts, so 116 and not
    // 128. A leader replaces all this with its own point.
    const Case cases[] = {
        {"mark", false, 0, nullptr, nullptr, 1, false, 100},
        {"mark with an icon of no size", false, 0, &someIcon, nullptr, 1, false, 116},
        {"mark with a 20-pixel icon, left", false, 0, &someIcon, &iconSize, 0, false, 90},
        {"mark with a 20-pixel icon without a handle", false, 0, &noIcon, &iconSize, 0, false, 84},
        {"shape with a pointer", true, 1, nullptr, nullptr, 1, false, 112},
        {"shape with a pointer, left", true, 1, nullptr, nullptr, 0, false, 88},
        {"shape with a pointer and an icon", true, 1, &someIcon, nullptr, 1, false, 116},
        {"shape without a pointer", true, 0, nullptr, nullptr, 1, false, 100},
        {"shape with a leader", true, 1, nullptr, nullptr, 1, true, 150},
    };
    for (const Case& c : cases) {
        const HICON* icon = c.icon;
        std::unique_ptr<CMapMark> mark = c.shape ? std::make_unique<CMapShape>(At(100, 100), kTitle, c.pointer, icon, c.size)
                                                 : std::make_unique<CMapMark>(At(100, 100), kTitle, icon, c.size);
        mark->SetPlacement(c.placement);
        const CLatLong leaderPoint = At(150, 60);
        if (c.leader)
            mark->SetLeader(TRUE, &leaderPoint);
        POINT label;
        mark->GetLabelPoint(&label, &m_projection, &m_mapper);
        EXPECT_EQ(label.x, c.expectX) << c.what;
        EXPECT_EQ(label.y, c.leader ? 60 : 100) << c.what;

        const CSize text = m_measure.GetTextExtent(kTitle);
        CRect bounds;
        // GetBounds uses the margins it is given for marks and shapes alike. They count on both
        // sides, so the box is text.cx + 10 wide and text.cy + 6 high, centred on the label's y.
        mark->GetBounds(&bounds, &m_measure, label, 5, 3);
        if (c.placement == 1)
            EXPECT_EQ(bounds, CRect(label.x, label.y - (text.cy + 6) / 2, label.x + text.cx + 10, label.y + (text.cy + 6) / 2))
                << c.what;
        else
            EXPECT_EQ(bounds.right, label.x) << c.what << ": placement 0 ends at the anchor";
    }
}

TEST_F(MarkTest, HiddenAndUntitledTextsNeitherHitNorDrawButTheirIconsDo)
{
    QImage picture(8, 8, QImage::Format_ARGB32);
    // A solid opaque green, so that the icon's pixels can be found by exact colour and told from
    // the blue text.
    picture.fill(0xFF00FF00);
    const HICON icon = CreateIconFromImage(picture);
    const SIZE size{8, 8};
    struct Case { const char* what; CString title; bool hidden; };
    const Case cases[] = {{"untitled", CString(), false}, {"hidden", kTitle, true}};
    for (const Case& c : cases) {
        CMapMark mark(At(100, 100), c.title, &icon, &size);
        mark.SetHidden(c.hidden);
        EXPECT_TRUE(TextRect(mark, 0, 0).IsRectEmpty()) << c.what;
        // The 8-pixel icon covers columns 96 to 103, so x = 110 could be hit through the text
        // alone.
        EXPECT_FALSE(mark.HitTestDC(POINT{110, 100}, &m_measure, &m_projection, &m_mapper)) << c.what << ": text";
        EXPECT_TRUE(mark.HitTestDC(POINT{100, 100}, &m_measure, &m_projection, &m_mapper)) << c.what << ": icon";
        m_image.fill(kBackground);
        mark.SetTextColor(RGB(0, 0, 255));
        mark.Draw(&m_dc, &m_projection, &m_mapper);
        // The same square as the CRect(96, 96, 104, 104) below: QRect takes a width and height,
        // CRect an exclusive right and bottom.
        EXPECT_EQ(BoundsOf(m_image, 0xFF00FF00), QRect(96, 96, 8, 8)) << c.what;
        EXPECT_TRUE(BoundsOf(m_image, 0xFF0000FF).isNull()) << c.what << ": no text drawn";
        EXPECT_EQ(Invalidated(mark), CRect(96, 96, 104, 104)) << c.what << ": only the icon";
    }
    // The marks were given a pointer to this handle, so it is destroyed after the last of them has
    // gone out of scope.
    DestroyIcon(icon);
}

TEST_F(MarkTest, HitTestsTakeTheTextRectangleWithTheKindsMargins)
{
    CMapMark mark(At(100, 100), kTitle, nullptr, nullptr);
    CMapShape shape(At(100, 100), kTitle, 0, nullptr, nullptr);
    const CSize text = m_measure.GetTextExtent(kTitle);
    struct Case { CMapMark* object; POINT point; bool hit; const char* what; };
    // Left and top edges belong to the rectangle, right and bottom ones don't. A mark has no
    // margin, so its last column is 100 + text.cx - 1. A shape adds 5 on each side, so 100 +
    // text.cx + 9 still hits, and its top lies (text.cy + 6) / 2 above the anchor.
    const Case cases[] = {
        {&mark, {100, 100}, true, "mark at its anchor"},
        {&mark, {99, 100}, false, "mark left of its anchor"},
        {&mark, {100 + text.cx - 1, 100}, true, "mark at its last column"},
        {&mark, {100 + text.cx, 100}, false, "mark past its text"},
        {&shape, {100 + text.cx + 9, 100}, true, "shape within its margin"},
        {&shape, {100 + text.cx + 10, 100}, false, "shape past its margin"},
        {&shape, {100, 100 - (text.cy + 6) / 2}, true, "shape at its top"},
        {&shape, {100, 100 - (text.cy + 6) / 2 - 1}, false, "shape above its top"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.object->HitTestDC(c.point, &m_measure, &m_projection, &m_mapper) != FALSE, c.hit) << c.what;
        EXPECT_EQ(c.object->HitTest(c.point, &m_window, &m_projection, &m_mapper) != FALSE, c.hit)
            << c.what << " through the window";
        // One pixel in size, since its right and bottom are exclusive, so the rectangle test must
        // agree with the point test in every case.
        const RECT touch{c.point.x, c.point.y, c.point.x + 1, c.point.y + 1};
        EXPECT_EQ(c.object->HitTestRectDC(&touch, &m_measure, &m_projection, &m_mapper) != FALSE, c.hit) << c.what;
    }
}

TEST_F(MarkTest, AMarkDrawsItsTextBoldInTheSelectionColourWhenSelected)
{
    CMapMark mark(At(100, 100), kTitle, nullptr, nullptr);
    mark.SetTextColor(RGB(0, 0, 255));
    // Keeps the text's background from being filled, so the glyphs alone change the canvas.
    m_dc.SetBkMode(TRANSPARENT);
    mark.Draw(&m_dc, &m_projection, &m_mapper);
    const QRect plain = BoundsOf(m_image, 0xFF0000FF);
    ASSERT_FALSE(plain.isNull());
    EXPECT_GE(plain.left(), 100);
    const CRect rect = TextRect(mark, 0, 0);
    EXPECT_LE(plain.right(), rect.right);
    // Counts pixels of exactly the text colour. The same title drawn bold must cover more of them,
    // which shows the weight without comparing glyph shapes.
    int plainInk = 0;
    for (int y = 0; y < kViewSize; ++y)
        for (int x = 0; x < kViewSize; ++x)
            plainInk += m_image.pixel(x, y) == 0xFF0000FF ? 1 : 0;

    // Clears the plain text first; its blue pixels would otherwise fail the check that selection
    // replaces the mark's own colour.
    m_image.fill(kBackground);
    mark.SetSelected(TRUE);
    mark.Draw(&m_dc, &m_projection, &m_mapper);
    EXPECT_TRUE(BoundsOf(m_image, 0xFF0000FF).isNull());
    int boldInk = 0;
    for (int y = 0; y < kViewSize; ++y)
        for (int x = 0; x < kViewSize; ++x)
            boldInk += m_image.pixel(x, y) == 0xFFFF0000 ? 1 : 0;
    EXPECT_GT(boldInk, plainInk) << "bold, in red";
    // Drawing selects a bold font into the caller's context. Left there, it would change whatever
    // is measured or drawn next.
    EXPECT_EQ(m_dc.GetCurrentFont(), GetStockObject(SYSTEM_FONT)) << "the context's font is given back";
}

TEST_F(MarkTest, AShapeDrawsItsPointerBoxShadowAndText)
{
    CMapShape shape(At(100, 100), kTitle, 1, nullptr, nullptr);
    shape.Draw(&m_dc, &m_projection, &m_mapper);
    // The margins a shape draws its box with. The pointer takes 12 pixels, so the box starts at x
    // = 112 and x = 106 is halfway along the pointer.
    const CRect box = TextRect(shape, 5, 3);
    const int middle = (box.top + box.bottom) / 2;
    EXPECT_EQ(m_image.pixel(106, 100), 0xFFFF0000) << "the red pointer between anchor and box";
    EXPECT_EQ(m_image.pixel(106, 110), kBackground) << "outside the triangle";
    EXPECT_EQ(m_image.pixel(box.left, middle), 0xFF0000FF) << "the blue frame";
    // Three pixels in is past the frame but still within the margin of 5, so no glyph can cover
    // the sample.
    EXPECT_EQ(m_image.pixel(box.left + 3, middle), 0xFFC0C0C0) << "the light grey box";
    EXPECT_EQ(m_image.pixel(box.right + 2, box.bottom + 2), 0xFF000000) << "the shadow below right";
    EXPECT_FALSE(BoundsOf(m_image, 0xFF000000).intersects(QRect(box.left - 4, box.top, 3, box.Height())))
        << "no shadow on the left for placement 1";
    // OPAQUE is a context's default mode, so finding it here shows that Draw undid its own change.
    EXPECT_EQ(m_dc.GetBkMode(), OPAQUE) << "the background mode is given back";

    m_image.fill(kBackground);
    shape.SetSelected(TRUE);
    shape.Draw(&m_dc, &m_projection, &m_mapper);
    EXPECT_EQ(m_image.pixel(box.left + 3, middle), 0xFF404040) << "dark grey when selected";
    // 0xBF is one less than the 0xC0 of the unselected box, so this colour can't be a remainder of
    // that fill.
    EXPECT_FALSE(BoundsOf(m_image, 0xFFBFBFBF).isNull()) << "the text in light grey";
}

TEST_F(MarkTest, BoxStylesFrameFillAndUnderline)
{
    // Pixels inside the box, on its left edge and on its bottom edge.
    struct Case { int style; BOOL fill; QRgb inside; QRgb leftEdge; QRgb underline; };
    // Style 0 has no frame, 1 has a frame and 2 an underline. The fill is separate and reaches the
    // left edge when no frame covers it. An unknown style such as 7 draws neither box nor line,
    // even with the fill on.
    const Case cases[] = {
        {0, TRUE, 0xFFC0C0C0, 0xFFC0C0C0, kBackground},
        {0, FALSE, kBackground, kBackground, kBackground},
        {1, FALSE, kBackground, 0xFF0000FF, kBackground},
        {2, TRUE, 0xFFC0C0C0, 0xFFC0C0C0, 0xFF0000FF},
        {2, FALSE, kBackground, kBackground, 0xFF0000FF},
        {7, TRUE, kBackground, kBackground, kBackground},
    };
    for (const Case& c : cases) {
        // Pointer 0 leaves no offset, so the box starts right at the anchor.
        CMapShape shape(At(100, 100), kTitle, 0, nullptr, nullptr);
        shape.SetBoxStyle(c.style);
        shape.SetBoxFill(c.fill);
        m_image.fill(kBackground);
        shape.Draw(&m_dc, &m_projection, &m_mapper);
        const CRect box = TextRect(shape, 5, 3);
        const int middle = (box.top + box.bottom) / 2;
        EXPECT_EQ(m_image.pixel(box.left + 3, middle), c.inside) << "style " << c.style << " fill " << c.fill;
        EXPECT_EQ(m_image.pixel(box.left, middle), c.leftEdge) << "style " << c.style << " fill " << c.fill;
        // The row box.bottom is just outside the rectangle, whose bottom is exclusive. The
        // underline lies there, while the frame of style 1 does not reach it.
        EXPECT_EQ(m_image.pixel(box.left + 3, box.bottom), c.underline) << "style " << c.style << " fill " << c.fill;
    }
}

TEST_F(MarkTest, ALeaderJoinsThePositionToTheTextWithADotAtEachEnd)
{
    CMapShape shape(At(60, 140), kTitle, 1, nullptr, nullptr);
    const CLatLong leaderPoint = At(120, 80);
    shape.SetLeader(TRUE, &leaderPoint);
    shape.Draw(&m_dc, &m_projection, &m_mapper);
    // The midpoint of (60, 140) and (120, 80).
    EXPECT_EQ(m_image.pixel(90, 110), 0xFFFF0000) << "the line halfway";
    // The line leaves the position to the upper right, so a red pixel to the left of it can belong
    // to the dot alone.
    EXPECT_EQ(m_image.pixel(58, 140), 0xFFFF0000) << "the dot at the position";
    EXPECT_EQ(m_image.pixel(60, 146), kBackground) << "below the dot";
    EXPECT_EQ(m_image.pixel(68, 146), kBackground) << "no pointer with a leader";

    const CRect area = Invalidated(shape);
    EXPECT_TRUE(area.PtInRect(POINT{57, 142}) && area.PtInRect(POINT{62, 137})) << "the dot at the position";
    EXPECT_TRUE(area.PtInRect(POINT{117, 77})) << "the dot at the text";
}

TEST_F(MarkTest, AShapesInvalidatedAreaCoversItsBoxShadowAndPointer)
{
    CMapShape shape(At(100, 100), kTitle, 1, nullptr, nullptr);
    // Wider than the 5, 3 of the drawn box, so the points checked for the shadow lie well outside
    // the box itself.
    const CRect box = TextRect(shape, 8, 5);
    const CRect area = Invalidated(shape);
    EXPECT_TRUE(area.PtInRect(POINT{100, 100})) << "the pointer's tip at the anchor";
    EXPECT_TRUE(area.PtInRect(POINT{100, 88})) << "the pointer's corner";
    EXPECT_TRUE(area.PtInRect(POINT{box.right + 4, box.bottom + 4})) << "the shadow";
    EXPECT_EQ(area.left, 100 - 1) << "the box moved to the anchor, grown by 1";

    CMapMark mark(At(100, 100), kTitle, nullptr, nullptr);
    // A plain mark has no box or shadow, so its area is the text with 2 pixels on each side.
    EXPECT_EQ(Invalidated(mark), TextRect(mark, 2, 2));
}

TEST_F(MarkTest, AnIconMarkDrawsItsIconBlendedWhenSelectedAndItsCaptionBeside)
{
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(0xFFFF0000);
    const HICON icon = CreateIconFromImage(picture);
    const SIZE size{10, 10};
    CMapIconMark mark(At(100, 100), &icon, &size);
    EXPECT_EQ(mark.GetHalfWidth(), 5);
    mark.Draw(&m_dc, &m_projection, &m_mapper);
    // Ten pixels centred on 100 cover 95 to 104, which is why 95 hits below and 105 doesn't.
    EXPECT_EQ(BoundsOf(m_image, 0xFFFF0000), QRect(95, 95, 10, 10));
    EXPECT_TRUE(mark.HitTestDC(POINT{95, 95}, &m_dc, &m_projection, &m_mapper));
    EXPECT_FALSE(mark.HitTestDC(POINT{105, 100}, &m_dc, &m_projection, &m_mapper));

    m_image.fill(kBackground);
    mark.SetSelected(TRUE);
    mark.SetCaption(kTitle);
    mark.Draw(&m_dc, &m_projection, &m_mapper);
    // Red at half strength is 127, and the 64 of blue is half of 128, so the selection colour
    // mixed in is (0, 0, 128).
    EXPECT_EQ(m_image.pixel(100, 100), qRgb(127, 0, 64)) << "half red, half the selection colour";
    // The anchor plus the half width: 100 + 5.
    EXPECT_EQ(m_image.pixel(105, 100), 0xFF0000FF) << "the caption's frame starts beside the icon";
    // x = 120 is well past the icon's last column, 104, so the caption must have widened the area.
    EXPECT_TRUE(Invalidated(mark).PtInRect(POINT{120, 100})) << "the caption is invalidated too";

    const HICON none = 0;
    CMapIconMark empty(At(100, 100), &none, nullptr);
    // The default half width for a null handle, the same 16 pixels by which such an icon moves a
    // mark's label.
    EXPECT_EQ(empty.GetHalfWidth(), 16);
    m_image.fill(kBackground);
    empty.Draw(&m_dc, &m_projection, &m_mapper);
    EXPECT_TRUE(BoundsOf(m_image, 0xFF000000).isNull()) << "a null icon draws nothing";
    DestroyIcon(icon);
}

} // namespace
