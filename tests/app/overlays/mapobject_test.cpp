// The map graphics' shared rules: the anchor's window point without the
// -30 degree shift (figures take it), hit tests at the anchor's bounds,
// invalidation of the region, and assignment.

#include "fakemapfixture.h"

#include "app/overlays/mapobject.h"
#include "platform/gdi/rgn.h"

namespace {

// A square of 2 x 2 half-widths about the anchor.
class CSquareGraphic : public CMapGraphic {
public:
    // The default half-width of 5 puts the bounds of a graphic anchored at 100 at 95 to 105, the
    // figures the tests below rely on.
    explicit CSquareGraphic(const CLatLong& position, int nHalf = 5) : m_position(position), m_nHalf(nHalf) {}
    CLatLong GetPosition() const override { return m_position; }
    void SetPosition(const CLatLong& position) override { m_position = position; }
    void GetBoundsAt(CRect& rect, CDC*, CPoint anchor, int nMarginX, int nMarginY) override
    {
        rect = CRect(anchor.x - m_nHalf - nMarginX, anchor.y - m_nHalf - nMarginY, anchor.x + m_nHalf + nMarginX,
                     anchor.y + m_nHalf + nMarginY);
    }
    // Zero margins keep the region equal to the bare bounds, which the invalidation test compares
    // to the pixel.
    void GetRegionAt(CDC* pDC, CPoint anchor, CRgn& region) override
    {
        CRect rect;
        GetBoundsAt(rect, pDC, anchor, 0, 0);
        region.CreateRectRgnIndirect(&rect);
    }
    void DrawAt(CDC*, CPoint anchor) override { m_drawnAt = anchor; }

    CLatLong m_position;
    int m_nHalf;
    // Starts at a point no test draws at, so a Draw that never reached DrawAt would show.
    CPoint m_drawnAt{-1, -1};
};

using MapObjectTest = FakeMapTest;

TEST_F(MapObjectTest, MarksConvertWithoutTheShiftAndFiguresWithIt)
{
    // A mark takes a longitude of -100 as it is; a figure takes it as 260,
    // east of the 180th meridian.
    CSquareGraphic mark(CLatLong(36.0, -100.0));
    CPoint point;
    mark.GetWindowPoint(point, &m_map);
    // One degree is 3,600,000 milliseconds of arc, so 36000 pixels; the expected values put the
    // window's origin at 36 north, 139 east.
    EXPECT_EQ(point, CPoint((-100 - 139) * 36000, 0));
    EXPECT_EQ(FigureWindowPoint(&m_map, CLatLong(36.0, -100.0)), CPoint((260 - 139) * 36000, 0));
    // The limit itself is not shifted: -30 stays -30 and does not become 330.
    EXPECT_EQ(FigureWindowPoint(&m_map, CLatLong(36.0, -30.0)), CPoint((-30 - 139) * 36000, 0));

    mark.SetPosition(At(40, 20));
    // A null device context is enough here because DrawAt ignores it and only records the anchor.
    mark.Draw(nullptr, &m_map);
    EXPECT_EQ(mark.m_drawnAt, CPoint(40, 20));
}

TEST_F(MapObjectTest, HitTestsTakeTheBoundsLeftAndTopEdgesOnly)
{
    CSquareGraphic mark(At(100, 100));
    struct Case {
        CPoint point;
        BOOL hit;
    };
    // The square covers 95 up to but not including 105 on both axes, so 104 is its last pixel.
    const Case cases[] = {{{95, 95}, TRUE}, {{104, 104}, TRUE}, {{105, 100}, FALSE}, {{100, 105}, FALSE},
                          {{94, 100}, FALSE}};
    for (const Case& c : cases)
        EXPECT_EQ(mark.HitTest(c.point, &m_dc, &m_map), c.hit) << c.point.x << "," << c.point.y;
    // This rectangle shares the single pixel (104, 104) with the bounds; the next one starts at
    // 105 and shares none.
    EXPECT_TRUE(mark.HitTestRect(CRect(104, 104, 110, 110), &m_dc, &m_map));
    EXPECT_FALSE(mark.HitTestRect(CRect(105, 105, 110, 110), &m_dc, &m_map));
    EXPECT_TRUE(mark.HitTestInWindow(CPoint(100, 100), &m_map, &m_map));
    // CSquareGraphic does not override HitTestExact, so this is the base class's answer: a hit
    // even far outside the bounds.
    EXPECT_TRUE(mark.HitTestExact(CPoint(-500, -500), 0, &m_map, 0));
}

TEST_F(MapObjectTest, InvalidateMarksTheRegionWithoutErasing)
{
    // Empties the update region first, so that the rectangle read back comes from Invalidate
    // alone.
    m_map.ValidateRect(nullptr);
    CSquareGraphic mark(At(100, 50));
    mark.Invalidate(&m_map, &m_map);
    CRect update;
    ASSERT_TRUE(m_map.GetUpdateRect(&update, FALSE));
    EXPECT_EQ(update, CRect(95, 45, 105, 55));
}

TEST_F(MapObjectTest, AssignmentKeepsTheTargetsHighlightColour)
{
    CSquareGraphic source(At(1, 1)), target(At(2, 2));
    source.SetHighlighted(1);
    source.m_crHighlight = 0x00FF00;
    source.SetDirection(45.0);
    source.m_crColor = 0xFF0000;
    target = source;
    EXPECT_EQ(target.IsHighlighted(), 1);
    EXPECT_EQ(*target.GetDirection(), 45.0);
    EXPECT_EQ(target.m_crColor, 0xFF0000u);
    // The target still has the colour it was constructed with, while the highlight flag, direction
    // and line colour came across. Copy construction, checked next, does take the highlight
    // colour.
    EXPECT_EQ(target.m_crHighlight, 0x0000FFu);
    EXPECT_EQ(CSquareGraphic(source).m_crHighlight, 0x00FF00u);
}

} // namespace
