// The overlay objects on their own layer: label extents, the draw modes,
// lines and areas as they are drawn and hit.

#include "linearadapter.h"

#include "app/overlays/overlaylayer.h"
#include "app/overlays/overlayobjects.h"
#include "platform/gdi/dc.h"
#include "platform/win/wnd.h"
#include "support/imagecheck.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace {

// Pixels read from the image are 0xAARRGGBB, while the RGB() values given to styles hold red in
// the lowest byte. The two cannot be compared directly: RGB(255, 0, 0) is 0x000000FF.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;

class OverlayObjectTest : public ::testing::Test {
protected:
    CLatLong At(int x, int y) const { return m_adapter.PointToLatLong(CPoint(x, y)); }
    // Sets frame and marker on the layer's shared text style, then measures the new text with it,
    // since the text was created without a drawing context. The text is not in the layer yet: the
    // caller either adds it or deletes it.
    IOverlayText* Text(int placement, int frame, bool marker)
    {
        CTextStyle* style = m_layer.GetStyleSet()->GetTextStyle();
        style->BeginBatch();
        style->SetFrame(frame, true, 0, false, 0);
        style->SetMarker(marker, 0);
        IOverlayText* text = m_layer.CreateText(At(100, 100), 0, "Station", nullptr, nullptr);
        text->SetPlacement(placement);
        CDC display;
        CDrawContext context(&display);
        CScaledFont font(&display, style->FontStyle());
        CRect extent;
        text->MeasureExtent(extent, &context, style);
        return text;
    }
    // Draws this one object on a white image, past the layer's own painting, so that whatever
    // colour is found comes from the object.
    void Draw(IOverlayObject* object)
    {
        m_image.fill(kWhite);
        CDrawContext context(&m_dc);
        OverlayQuery<IOverlayDrawable>(object)->Draw(&context, &m_adapter, m_layer.GetStyleSet());
    }

    LinearAdapter m_adapter;
    COverlayLayer m_layer{nullptr, nullptr, false};
    QImage m_image{400, 300, QImage::Format_RGB32};
    // The device context paints into the image above, so the image must be declared before it and
    // outlive it.
    CDC m_dc{&m_image};
};

TEST_F(OverlayObjectTest, AFrameAddsItsMarginAndLeftLabelsMirrorRightOnes)
{
    // These texts never enter the layer, so the pointer has to delete them, through their own
    // Delete.
    std::unique_ptr<IOverlayText, void (*)(IOverlayText*)> plain(Text(kPlaceRight, 0, false),
                                                                [](IOverlayText* t) { t->Delete(1); });
    std::unique_ptr<IOverlayText, void (*)(IOverlayText*)> framed(Text(kPlaceRight, 2, false),
                                                                 [](IOverlayText* t) { t->Delete(1); });
    std::unique_ptr<IOverlayText, void (*)(IOverlayText*)> left(Text(kPlaceLeft, 0, false),
                                                               [](IOverlayText* t) { t->Delete(1); });
    const CRect a = plain->GetExtent();
    EXPECT_GT(a.left, 0) << "right of the anchor";
    CRect grown = a;
    grown.InflateRect(7, 5);
    // All three texts share one style, and its frame is back at 0 by now. The larger extent is
    // still there because each text keeps what was measured when it was made.
    EXPECT_EQ(framed->GetExtent(), grown);
    const CRect b = left->GetExtent();
    // The mirror swaps the sides: a label from 8 to 60 right of the anchor would lie from -60 to
    // -8 on its left.
    EXPECT_EQ(b.left, -a.right);
    EXPECT_EQ(b.right, -a.left);
}

TEST_F(OverlayObjectTest, InDotModeATextIsACircleHitOnlyNearItsAnchor)
{
    IOverlayText* text = Text(kPlaceRight, 1, true);
    m_layer.Add(text);
    // 40 pixels right of the anchor is on the label but far outside the circle, so this point
    // tells the two modes apart.
    EXPECT_TRUE(OverlayQuery<IOverlayDrawable>(text)->HitTest(CPoint(140, 100), &m_adapter, false));
    m_layer.SetDrawMode(kDrawDots);
    EXPECT_FALSE(OverlayQuery<IOverlayDrawable>(text)->HitTest(CPoint(140, 100), &m_adapter, false));
    EXPECT_TRUE(OverlayQuery<IOverlayDrawable>(text)->HitTest(CPoint(103, 103), &m_adapter, false));
    m_layer.GetStyleSet()->GetTextStyle()->SetFrame(1, true, RGB(0, 0, 255), false, 0);
    Draw(text);
    EXPECT_EQ(m_image.pixel(100, 100), 0xFF0000FFu) << "filled with the border colour";
    EXPECT_EQ(m_image.pixel(140, 100), kWhite);
    // The colour passed is blue again; only the border flag is off, and that alone turns the dot
    // yellow.
    m_layer.GetStyleSet()->GetTextStyle()->SetFrame(1, false, RGB(0, 0, 255), false, 0);
    Draw(text);
    EXPECT_EQ(m_image.pixel(100, 100), 0xFFFFFF00u) << "yellow without a border";
}

// A text whose label stands at a label position is taken away or moved: the
// map repaints what the text invalidates, and nothing of it may stay there,
// neither the red leader from the anchor nor the red dots on its ends,
// wherever the label stands about the anchor.
TEST_F(OverlayObjectTest, ATextTakenAwayLeavesNoPieceOfItsLeader)
{
    struct Case {
        const char* what;
        int placement;
        CPoint label;
    };
    // The anchor stays at (100, 100), so the labels lie in every direction from it, and some on
    // the side opposite to their placement.
    const Case cases[] = {
        {"placed right, label up and right", kPlaceRight, {180, 40}},
        {"placed right, label up and left", kPlaceRight, {40, 60}},
        {"placed left, label down and right", kPlaceLeft, {200, 170}},
        {"placed left, label down and left", kPlaceLeft, {30, 150}},
        {"placed right, label straight below", kPlaceRight, {100, 220}},
    };
    CWnd map;
    // The window has the size of the image, so an invalidated rectangle can be used directly as
    // image coordinates.
    ASSERT_TRUE(map.CreateEx(0, nullptr, "map", WS_POPUP, 0, 0, m_image.width(), m_image.height(), 0, 0));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        IOverlayText* text = Text(test.placement, 0, false);
        text->SetPointer(true, At(test.label.x, test.label.y));
        m_layer.Add(text);
        Draw(text);
        // Without this the check for no red at the end would also pass if the leader had never
        // been drawn.
        ASSERT_GT(CountOf(m_image, kRed), 0) << "the leader shows";

        // Empties the update area first, so that the rectangle read below holds only what this
        // text invalidates.
        map.ValidateRect(nullptr);
        // Invalidating needs the window and no device context, hence the null.
        CDrawContext context(nullptr, &map);
        OverlayQuery<IOverlayDrawable>(text)->Invalidate(&context, &m_adapter);
        CRect repainted;
        ASSERT_TRUE(map.GetUpdateRect(&repainted, FALSE));
        // The map under the text, painted again where it was invalidated.
        QPainter(&m_image).fillRect(QRect(repainted.left, repainted.top, repainted.Width(), repainted.Height()),
                                    QColor(kWhite));
        EXPECT_EQ(CountOf(m_image, kRed), 0) << SavedAs(m_image, "text-leader-left");
        m_layer.Remove(text);
    }
    map.DestroyWindow();
}

TEST_F(OverlayObjectTest, LinesAreClampedHighlightedInRedAndArrowsNeedTwoPoints)
{
    // The second point lies 200,000 pixels out, far beyond the image; the part within it must
    // still be drawn in its place.
    const CLatLong points[] = {At(50, 150), At(200000, 150)};
    IOverlayPolyline* line = m_layer.CreatePolyline(false, points, 2, nullptr);
    m_layer.Add(line);
    Draw(line);
    EXPECT_EQ(m_image.pixel(300, 150), 0xFF000000u) << "drawn to the clamped end";
    line->SetHighlighted(true);
    Draw(line);
    EXPECT_EQ(m_image.pixel(300, 150), kRed);

    line->SetHighlighted(false);
    line->RemoveAllPoints();
    // An empty line has nothing to remove and says so, without failing.
    EXPECT_FALSE(line->RemoveLastPoint());
    line->AddPoint(At(100, 100));
    line->SetArrows(3, 0);
    Draw(line);
    int drawn = 0;
    for (int y = 80; y < 120; ++y)
        for (int x = 80; x < 120; ++x)
            drawn += m_image.pixel(x, y) != kWhite;
    // One pixel is allowed for the point itself; an arrowhead would colour many more.
    EXPECT_LE(drawn, 1) << "no arrow on a single point";
    line->AddPoint(At(200, 100));
    Draw(line);
    // The line ends at 200 and starts at 100, so pixels at 201 and 99 can only come from
    // arrowheads, which shows that 3 puts one on both ends.
    EXPECT_NE(m_image.pixel(201, 100), kWhite) << "the arrow's tip beyond the last point";
    EXPECT_NE(m_image.pixel(99, 100), kWhite) << "and beyond the first";
}

TEST_F(OverlayObjectTest, TheHitOptionMissesTheInsideOfALargePolygonFarFromItsLine)
{
    // The first corner is repeated at the end to close the shape.
    const CLatLong corners[] = {At(50, 50), At(350, 50), At(350, 250), At(50, 250), At(50, 50)};
    IOverlayPolygon* polygon = m_layer.CreatePolygon(false, corners, 5, nullptr);
    m_layer.Add(polygon);
    auto* drawable = OverlayQuery<IOverlayDrawable>(polygon);
    EXPECT_TRUE(drawable->HitTest(CPoint(200, 150), &m_adapter, false));
    // The centre is 100 pixels from the nearest edge, so with the option on it no longer counts as
    // a hit. The point at y = 55 is 5 pixels from the top edge and still does.
    EXPECT_FALSE(drawable->HitTest(CPoint(200, 150), &m_adapter, true));
    EXPECT_TRUE(drawable->HitTest(CPoint(200, 55), &m_adapter, true));

    CLineStyle* style = m_layer.GetStyleSet()->GetLineStyle();
    style->SetFillMode(kFillOpaque);
    style->SetFillColor(RGB(0, 255, 0));
    style->SetHatchStyle(HS_CROSS);
    style->SetHatchColor(RGB(255, 0, 0));
    Draw(polygon);
    EXPECT_EQ(m_image.pixel(201, 201), kGreen) << "the hatch's gaps take the fill colour";
    // Both points are in the same row, and at x = 201 that row is a gap; the red at 207 therefore
    // belongs to an upright line of the cross.
    EXPECT_EQ(m_image.pixel(207, 201), kRed) << "on a hatch line";
}

TEST_F(OverlayObjectTest, PositionsFoldTheirLongitude)
{
    IOverlayText* text = Text(kPlaceRight, 0, false);
    m_layer.Add(text);
    text->SetPosition(CLatLong(35.0, 190.0));
    // 190 is past the date line and becomes 190 - 360 = -170; going the other way, -181 becomes
    // -181 + 360 = 179.
    EXPECT_DOUBLE_EQ(text->GetPosition().longitude, -170.0);
    text->SetPosition(CLatLong(35.0, -181.0));
    EXPECT_DOUBLE_EQ(text->GetPosition().longitude, 179.0);
}

}  // namespace
