/*
 * Checks how overlay layers are ordered, painted, hit and selected, mostly by painting into an
 * image through a linear projection and reading back its pixels or the names the fake marks
 * logged. The fixture builds a container on the fake map before each test, and its helpers fill it
 * with layers and marks. Painting runs from the bottom layer up, while selecting, pressing and
 * context menus ask from the top down and stop at the first layer with an object at the point.
 * Further tests check styles and point conversion without a container, and the hover tests step
 * the tip watcher by hand.
 */
#include "fakemapfixture.h"
#include "linearadapter.h"

#include "app/map/mapcoordadapter.h"
#include "app/overlays/overlaycontainer.h"
#include "app/overlays/overlayhoverwatcher.h"
#include "app/overlays/overlaylayer.h"
#include "app/overlays/overlayobjects.h"
#include "foundation/iconcache.h"
#include "support/iconbytes.h"
#include "support/imagecheck.h"
#include "support/tempfolder.h"
#include "platform/win/menu.h"
#include "platform/win/tipwnd.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <string>
#include <vector>

namespace {

// A mark at one position covering a box about it, telling what it did.
class FakeMark final : public COverlayObjectImpl<IOverlayAnchored> {
public:
    // The extent is relative to the anchor in pixels: the default covers 5 pixels to each side of
    // the position. The log is borrowed and must outlive the mark.
    FakeMark(std::string name, const CLatLong& at, std::vector<std::string>* log, CRect extent = {-5, -5, 5, 5})
        : COverlayObjectImpl(nullptr), m_name(std::move(name)), m_at(at), m_extent(extent), m_log(log)
    {
    }
    IOverlayUnknown* Query(int id) override { return QueryKind(id, {1, 2, 3}); }
    IOverlayAttribute* GetAttribute() const override { return nullptr; }
    void SetAttribute(IOverlayAttribute*) override {}
    CLatLong GetPosition() const override { return m_at; }
    void SetPosition(const CLatLong& at) override { m_at = at; }
    void MeasureExtent(CRect& extent, CDrawContext*, CTextStyle*) override { extent = m_extent; }
    void GetScreenRect(CRect& rect, const CPoint& anchor) const override
    {
        // Moves the relative extent to the anchor: at (100, 100) the default box becomes 95 to 105
        // both ways.
        rect = m_extent;
        rect.OffsetRect(anchor.x, anchor.y);
    }
    CRect GetExtent() const override { return m_extent; }
    void Draw(CDrawContext*, CMapCoordAdapter*, IOverlayStyleSet*) override { m_log->push_back(m_name); }
    void Invalidate(CDrawContext*, CMapCoordAdapter*) override {}
    // Counts its calls, so a test can tell how many marks a paint considered, not just how many it
    // drew. A mark outside the clip box answers false.
    bool IntersectsClip(CDrawContext* context, CMapCoordAdapter* adapter) override
    {
        ++clipTests;
        CRect clip, rect, common;
        context->GetDC()->GetClipBox(&clip);
        GetScreenRect(rect, adapter->LatLongToPoint(m_at));
        return common.IntersectRect(clip, rect);
    }
    bool HitTest(const POINT& point, CMapCoordAdapter* adapter, bool) override
    {
        CRect rect;
        GetScreenRect(rect, adapter->LatLongToPoint(m_at));
        // PtInRect leaves out the right and bottom edges, so a default mark at 100 is hit from 95
        // to 104.
        return rect.PtInRect(point);
    }
    // Shared by all marks, so the count carries over from test to test unless it is set back;
    // SetUp does that.
    static inline int clipTests = 0;

private:
    std::string m_name;
    CLatLong m_at;
    CRect m_extent;
    std::vector<std::string>* m_log;
};

// Answers for the layers it is given to. Each sink has its own menu, so the address a test gets
// back tells which layer's sink was asked.
class FakeSink : public IOverlayEventSink {
public:
    bool CanSelect(IOverlayObject*) override { return canSelect; }
    CMenu* GetContextMenu(IOverlayObject*) override { return &menu; }
    bool canSelect = true;
    CMenu menu;
};

class OverlayContainerTest : public FakeMapTest {
protected:
    void SetUp() override
    {
        FakeMapTest::SetUp();
        m_container = std::make_unique<COverlayContainer>(&m_map, &m_adapter);
        FakeMark::clipTests = 0;
    }
    // The container works on the fake map and has to go before the base fixture takes its own
    // things down.
    void TearDown() override
    {
        m_container.reset();
        FakeMapTest::TearDown();
    }
    // Without a sink of its own a layer shares m_sink, so changing m_sink.canSelect affects every
    // layer made that way. A lower order lies nearer the top.
    IOverlayLayer* Layer(int order, bool indexed = true, IOverlayEventSink* sink = nullptr)
    {
        IOverlayLayer* layer = m_container->CreateLayer(sink ? sink : &m_sink, indexed);
        m_container->SetOrder(layer, order);
        return layer;
    }
    // The pointer returned is for checks only: the mark is handed to the layer, and no test
    // deletes it.
    FakeMark* Mark(IOverlayLayer* layer, const std::string& name, double x, double y, CRect extent = {-5, -5, 5, 5})
    {
        auto* mark = new FakeMark(name, At(x, y), &m_log, extent);
        layer->Add(mark);
        return mark;
    }
    // Paints all layers into the fixture's image without clearing it first; a test that compares
    // pixels after a change must fill the image itself.
    void Paint()
    {
        CDrawContext context(&m_dc);
        m_container->ApplyToLayers(&context, &m_adapter);
    }

    // The container holds pointers to the sink, and its marks to the log, so it is declared last
    // and destroyed first.
    LinearAdapter m_adapter;
    FakeSink m_sink;
    std::vector<std::string> m_log;
    std::unique_ptr<COverlayContainer> m_container;
};

TEST_F(OverlayContainerTest, EqualKeysKeepCreationOrderAndPaintInReverse)
{
    IOverlayLayer* first = Layer(5);
    IOverlayLayer* second = Layer(5);
    // Created last but with the lowest key, it must still come first in the walk; the two layers
    // with key 5 follow in the order they were created.
    IOverlayLayer* top = Layer(3);
    IOverlayLayer* fresh = m_container->CreateLayer(&m_sink, true);
    EXPECT_EQ(m_container->GetOrder(fresh), 1);
    m_container->RemoveLayer(fresh);
    // 0 is the answer for a layer the container does not hold, so it can be told from the 1 a new
    // layer starts with.
    EXPECT_EQ(m_container->GetOrder(fresh), 0);
    m_container->SetOrder(fresh, 9);  // not in the container: nothing happens
    EXPECT_EQ(m_container->GetCount(), 3);

    // MoveFirst has to restart the walk; each GetNext then moves on by one layer and gives null
    // after the last.
    m_container->MoveFirst();
    EXPECT_EQ(m_container->GetNext(), top);
    EXPECT_EQ(m_container->GetNext(), first);
    EXPECT_EQ(m_container->GetNext(), second);
    EXPECT_EQ(m_container->GetNext(), nullptr);

    Mark(first, "first", 100, 100);
    Mark(second, "second", 100, 100);
    Mark(top, "top", 100, 100);
    Paint();
    // The reverse of the walk above: the lowest key is painted last and so ends up over the
    // others.
    EXPECT_EQ(m_log, (std::vector<std::string>{"second", "first", "top"}));
    // Hit-tested from the top down: the top layer's object is pressed.
    EXPECT_EQ(m_container->PressAt(CPoint(100, 100), &m_adapter), 1);
}

TEST_F(OverlayContainerTest, PaintingVisitsOnlyTheCellsOfTheClipBoxUntilTheWorldScale)
{
    IOverlayLayer* layer = Layer(30);
    // 1,000 marks in a band of 100 windows across, 10 inside the window.
    for (int i = 0; i < 1000; ++i)
        Mark(layer, "m", (i % 100) * 400 + 20 + i / 100 * 30, 150);
    struct Case {
        LONG scale;
        size_t drawn;
        bool visitsAll;
    };
    // One step of the scale decides between asking the index and going through every object. What
    // gets drawn is the same, as each mark tests itself against the clip box.
    for (const Case& c : {Case{67549030, 10, false}, Case{67549031, 10, true}}) {
        SCOPED_TRACE(c.scale);
        m_adapter.scale = c.scale;
        m_log.clear();
        FakeMark::clipTests = 0;
        Paint();
        EXPECT_EQ(m_log.size(), c.drawn);
        if (c.visitsAll)
            EXPECT_EQ(FakeMark::clipTests, 1000);
        else
            EXPECT_LT(FakeMark::clipTests, 100);
    }
}

TEST_F(OverlayContainerTest, TheHitMarginFindsALabelFarFromItsAnchor)
{
    IOverlayLayer* layer = Layer(30);
    FakeMark* label = Mark(layer, "label", 10, 100, CRect(0, -5, 300, 5));
    auto* view = OverlayQuery<IOverlayLayerView>(layer);
    // The margin is the label's extent mirrored: a label reaching 300 pixels right of its anchor
    // means that the anchor may lie up to 300 pixels left of the cursor.
    EXPECT_EQ(static_cast<COverlayLayer*>(view)->HitMargin(), CRect(-300, -5, 0, 5));
    // The label covers x = 10 to 310. From 290 the search goes back to -10 and so meets the anchor
    // at 10, although it is far from the cursor.
    EXPECT_EQ(view->HitTest(CPoint(290, 100), &m_adapter, false), label);
    EXPECT_EQ(view->HitTest(CPoint(320, 100), &m_adapter, false), nullptr);
}

// A host places or moves a text after adding it (the internet genres put
// a label at its pull-out): with its old place cells away, off the window,
// the label shows where it now stands and answers a double click there.
TEST_F(OverlayContainerTest, ATextPlacedAfterAddingIsPaintedAndHitWhereItStands)
{
    struct Case {
        const char* what;
        void (*place)(IOverlayText*, const CLatLong&);
    };
    // SetPointer moves the label alone and leaves the anchor at x = -900; SetPosition moves the
    // anchor and the label with it. The index has to follow in both cases.
    const Case cases[] = {
        {"label pulled out", [](IOverlayText* text, const CLatLong& at) { text->SetPointer(true, at); }},
        {"text moved", [](IOverlayText* text, const CLatLong& at) { text->SetPosition(at); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        IOverlayLayer* layer = Layer(30);
        CDC display;
        CDrawContext context(&display);
        IOverlayText* text = layer->GetFactory()->CreateText(At(-900, 150), 0, "Station", &context, nullptr);
        // The text enters the layer at its old place, so the index knows it there first; placing
        // it before adding would not test the update.
        layer->Add(text);
        test.place(text, At(150, 150));
        m_image.fill(kWhite);
        Paint();
        EXPECT_GT(CountOf(m_image, 0xFF0000FF), 20) << "the label's blue border";
        // The point is 30 pixels right of the new place, on the label and not just at its anchor.
        EXPECT_EQ(m_container->SelectAt(CPoint(180, 150), &m_adapter), 1);
        EXPECT_TRUE(text->IsHighlighted());
        // The next case puts a text at the same place, and this one would otherwise be painted and
        // hit there as well.
        m_container->RemoveLayer(layer);
    }
}

TEST_F(OverlayContainerTest, ObjectsTooLargeForTheIndexAreFoundEverywhere)
{
    IOverlayLayer* layer = Layer(30);
    // The rectangle spans 80,000 pixels each way, and the point tested at (200, 150) is far from
    // both of its corners.
    const CLatLong corners[] = {At(-40000, -40000), At(40000, 40000)};
    IOverlayRectangle* big = layer->GetFactory()->CreateRectangle(false, corners[0], corners[1], nullptr);
    layer->Add(big);
    auto* view = OverlayQuery<IOverlayLayerView>(layer);
    EXPECT_EQ(view->HitTest(CPoint(200, 150), &m_adapter, false), big);
    // Moving it keeps the index current.
    big->SetCorners(At(1000, 1000), At(1100, 1100));
    // Now 100 pixels wide, it must be gone from its old inside and be found at its new place,
    // without being taken out and added again.
    EXPECT_EQ(view->HitTest(CPoint(200, 150), &m_adapter, false), nullptr);
    EXPECT_EQ(view->HitTest(CPoint(1050, 1050), &m_adapter, false), big);
}

TEST_F(OverlayContainerTest, SelectPressAndContextMenuStopAtTheFirstLayerWithAnObject)
{
    FakeSink lower;
    IOverlayLayer* top = Layer(10);
    IOverlayLayer* below = Layer(30, true, &lower);
    FakeMark* mine = Mark(top, "mine", 100, 100);
    FakeMark* under = Mark(below, "under", 100, 100);
    FakeMark* elsewhere = Mark(below, "elsewhere", 300, 100);

    EXPECT_EQ(m_container->SelectAt(CPoint(100, 100), &m_adapter), 1);
    EXPECT_TRUE(mine->IsHighlighted());
    EXPECT_FALSE(under->IsHighlighted());
    // There is one selection for the whole container: choosing an object in the lower layer takes
    // the highlight from the one in the upper layer.
    EXPECT_EQ(m_container->SelectAt(CPoint(300, 100), &m_adapter), 1);
    EXPECT_FALSE(mine->IsHighlighted());
    EXPECT_TRUE(elsewhere->IsHighlighted());
    m_sink.canSelect = false;
    // The top layer's sink refuses, and the question does not pass on to the mark beneath. The
    // earlier selection stays, which the paint below shows.
    EXPECT_EQ(m_container->SelectAt(CPoint(100, 100), &m_adapter), 0);

    // The selected object is drawn again after the others of its layer;
    // the layer above comes after it.
    m_log.clear();
    Paint();
    // "elsewhere" comes twice because it is still selected: once in its turn and once more over
    // its neighbours.
    EXPECT_EQ(m_log, (std::vector<std::string>{"under", "elsewhere", "elsewhere", "mine"}));

    EXPECT_EQ(m_container->ContextMenuAt(CPoint(100, 100), &m_adapter), &m_sink.menu);
    top->SetContextMenusEnabled(false);
    // Switching off the menus does not make the layer transparent: its mark still ends the search,
    // so the result is null and not the lower layer's menu.
    EXPECT_EQ(m_container->ContextMenuAt(CPoint(100, 100), &m_adapter), nullptr);
    EXPECT_EQ(m_container->ContextMenuAt(CPoint(300, 100), &m_adapter), &lower.menu);
    EXPECT_EQ(m_container->PressAt(CPoint(200, 200), &m_adapter), 0);

    top->Remove(mine);
    // With the covering mark gone the search reaches the lower layer, even though the upper one
    // still has its menus switched off.
    EXPECT_EQ(m_container->ContextMenuAt(CPoint(100, 100), &m_adapter), &lower.menu);
}

TEST_F(OverlayContainerTest, IconObjectsDrawTheIconOfTheirIdThatBestFitsTheStyleSize)
{
    TempFolder folder;
    const icontest::Bytes bytes = icontest::ThreeImageFile();
    // The cache loads icons from a file, so the bytes are written to a temporary folder first. The
    // id it returns is what the overlay objects refer to; 0 would mean that nothing was added.
    folder.Write("three.ico", std::string(bytes.begin(), bytes.end()));
    CNamedIconCache icons(nullptr);
    const DWORD id = icons.AddIcon((folder / "three.ico").c_str(), "three", TRUE, nullptr);
    ASSERT_NE(id, 0u);
    IOverlayLayer* layer = Layer(30);
    IOverlayIcon* icon = layer->GetFactory()->CreateIcon(At(100, 100), static_cast<int>(id), nullptr, nullptr);
    layer->Add(icon);
    Paint();
    EXPECT_EQ(m_image.pixel(100, 100), kWhite) << "no icons without a cache";

    m_container->SetIconCache(&icons);
    CTextStyle* style = layer->GetStyleSet()->GetTextStyle();
    for (const icontest::TestImage& image : {icontest::Image32(), icontest::Image16()}) {
        SCOPED_TRACE(image.width);
        style->SetIconSize(CSize(image.width, image.height));
        m_image.fill(kWhite);
        Paint();
        // The icon is centred on its anchor: the 32 image starts at 100 - 16 = 84, the 16 one at
        // 92. An empty string means that no pixel differs.
        EXPECT_EQ(icontest::Difference(m_image, 100 - image.width / 2, 100 - image.height / 2, image, kWhite), "");
    }
    // 40 x 40 takes the 48 image, not the nearer but smaller 32 one: its
    // upper half is blue 128, its lower half transparent.
    style->SetIconSize(CSize(40, 40));
    m_image.fill(kWhite);
    Paint();
    // Of the two points checked one lies 15 pixels above the anchor and the other 15 below, so
    // they fall into different halves of the image.
    EXPECT_EQ(qBlue(m_image.pixel(90, 85)), 128);
    EXPECT_EQ(m_image.pixel(90, 115), kWhite);
    icon->SetIconId(static_cast<int>(id) + 1);
    m_image.fill(kWhite);
    Paint();
    EXPECT_EQ(m_image.pixel(100, 100), kWhite) << "an unknown id draws nothing";
    // The cache is local to this test while the container lives on until TearDown, so the
    // container must let go of it first.
    m_container->SetIconCache(nullptr);
}

// A text with an icon moved by its host takes its icon along.
TEST_F(OverlayContainerTest, AMovedTextTakesItsIconAlong)
{
    TempFolder folder;
    const icontest::Bytes bytes = icontest::ThreeImageFile();
    folder.Write("three.ico", std::string(bytes.begin(), bytes.end()));
    CNamedIconCache icons(nullptr);
    const DWORD id = icons.AddIcon((folder / "three.ico").c_str(), "three", TRUE, nullptr);
    ASSERT_NE(id, 0u);
    m_container->SetIconCache(&icons);
    IOverlayLayer* layer = Layer(30);
    CDC display;
    CDrawContext context(&display);
    IOverlayText* text = layer->GetFactory()->CreateText(At(60, 60), static_cast<int>(id), "Station", &context, nullptr);
    layer->Add(text);
    text->SetPosition(At(100, 200));
    Paint();
    // Both checks look 10 pixels left of an anchor, the new one at x = 100 and the old one at x =
    // 60, where the icon covers the image.
    EXPECT_NE(m_image.pixel(90, 200), kWhite) << "the icon at the new place" << SavedAs(m_image, "moved-icon");
    EXPECT_EQ(m_image.pixel(50, 60), kWhite) << "nothing where it stood";
    m_container->SetIconCache(nullptr);
}

// A line of a layer that selects on the mouse (the traffic marks) is
// pressed, later another place, and then the line is taken away: each time
// repainted where the layer invalidated, the map keeps nothing of the
// chosen line's hatched frame, of a pen wider than the layer's own, or of
// its arrowheads.
TEST_F(OverlayContainerTest, ALineChosenLeftAndTakenAwayLeavesNothingBehind)
{
    struct Case {
        int width;
        int arrows;
    };
    // A thin line, a pen far wider than the layer's own, and a wide pen with arrowheads: each
    // draws further beyond the bare line than the one before, and the invalidated area has to
    // cover it.
    for (const Case test : {Case{1, 0}, Case{7, 0}, Case{6, 3}}) {
        SCOPED_TRACE(::testing::Message() << "width " << test.width << ", arrows " << test.arrows);
        IOverlayLayer* layer = Layer(50);
        layer->SetSelectable(true, true);
        auto* style = new CLineStyle;
        style->SetWidth(test.width);
        const CLatLong points[] = {At(100, 150), At(300, 100)};
        IOverlayPolyline* line = layer->GetFactory()->CreatePolyline(false, points, 2, style);
        line->SetArrows(test.arrows, 0);
        layer->Add(line);
        // Stands in for the map's repaint: only the invalidated rectangle is wiped before
        // painting. Whatever the layer failed to invalidate keeps its old pixels and shows up in
        // the comparison. Validating at the end lets the next step start with an empty update
        // area.
        const auto repaintInvalidated = [&] {
            CRect repainted;
            if (!m_map.GetUpdateRect(&repainted, FALSE))
                return;
            QPainter(&m_image).fillRect(
                QRect(repainted.left, repainted.top, repainted.Width(), repainted.Height()), QColor(kWhite));
            Paint();
            m_map.ValidateRect(nullptr);
        };
        m_image.fill(kWhite);
        Paint();
        const QImage unchosen = m_image.copy();

        // (200, 125) is the middle of the line from (100, 150) to (300, 100).
        EXPECT_EQ(m_container->PressAt(CPoint(200, 125), &m_adapter), 1);
        ASSERT_TRUE(line->IsHighlighted());
        Paint();
        // Drops what choosing the line invalidated, so that the rectangle used next comes only
        // from leaving it.
        m_map.ValidateRect(nullptr);
        // Pressing an empty place finds nothing and returns 0, but it still takes the highlight
        // off the line.
        EXPECT_EQ(m_container->PressAt(CPoint(50, 250), &m_adapter), 0);
        ASSERT_FALSE(line->IsHighlighted());
        repaintInvalidated();
        EXPECT_EQ(DifferingPixels(m_image, unchosen), 0) << SavedAs(m_image, "line-left");

        layer->Remove(line);
        repaintInvalidated();
        EXPECT_EQ(CountOf(m_image, kWhite), m_image.width() * m_image.height()) << SavedAs(m_image, "line-gone");
        m_container->RemoveLayer(layer);
    }
}

// Icons a host adds during an update, as the traffic marks come: one whose
// anchor lies just west of a cell's edge (x = 450 here) shows and
// answers a double click also on its part east of the edge, where only
// that part is repainted.
TEST_F(OverlayContainerTest, AnIconAddedDuringAnUpdateIsFoundAcrossItsCellsEdge)
{
    TempFolder folder;
    const icontest::Bytes bytes = icontest::ThreeImageFile();
    folder.Write("three.ico", std::string(bytes.begin(), bytes.end()));
    CNamedIconCache icons(nullptr);
    const DWORD id = icons.AddIcon((folder / "three.ico").c_str(), "three", TRUE, nullptr);
    ASSERT_NE(id, 0u);
    m_container->SetIconCache(&icons);
    IOverlayLayer* layer = Layer(30);
    // Objects added between BeginUpdate and EndUpdate must be indexed with their full reach too,
    // not just by their anchor.
    layer->BeginUpdate();
    IOverlayIcon* icon = layer->GetFactory()->CreateIcon(At(445, 100), static_cast<int>(id), nullptr, nullptr);
    layer->Add(icon);
    layer->EndUpdate();

    // The edge at 450 needs an image wider than the fixture's, so this test paints into its own.
    QImage wide(600, 300, QImage::Format_RGB32);
    wide.fill(kWhite);
    CDC dc(&wide);
    // The clip begins at 451 and so leaves out the anchor at 445. The icon can only be found
    // through its reach across the edge; (455, 100) is 10 pixels east of its anchor.
    dc.IntersectClipRect(451, 0, 520, 300);
    CDrawContext context(&dc);
    m_container->ApplyToLayers(&context, &m_adapter);
    EXPECT_NE(wide.pixel(455, 100), kWhite) << "the icon's east part" << SavedAs(wide, "icon-edge");
    EXPECT_EQ(m_container->SelectAt(CPoint(455, 100), &m_adapter), 1);
    m_container->SetIconCache(nullptr);
}

TEST(OverlayStyleTest, TheHalftoneWashIsACheckerboardOfTheFillColour)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(0xFF00FF00);
    CDC dc(&image);
    CLineStyle style;
    style.SetFillMode(kFillHalftone);
    style.SetFillColor(RGB(255, 0, 0));
    style.DrawArea(&dc, CLineStyle::rectangle, {POINT{3, 3}, POINT{35, 35}}, false);
    int washed = 0;
    // The checked square keeps 5 pixels away from the rectangle's edge at 3, so its border line
    // does not disturb the pattern.
    for (int y = 8; y < 30; ++y)
        for (int x = 8; x < 30; ++x) {
            // Counted from the corner (3, 3), pixels with an even sum take the fill colour and the
            // others keep the green beneath. At (8, 8) the sum is 10, so it is red; at (9, 8) it
            // is 11, so it stays green.
            const bool onPattern = (x - 3 + y - 3) % 2 == 0;
            EXPECT_EQ(image.pixel(x, y), onPattern ? 0xFFFF0000u : 0xFF00FF00u) << x << "," << y;
            washed += onPattern;
        }
    EXPECT_EQ(washed, 22 * 22 / 2);
    // Outside the shape nothing changed.
    EXPECT_EQ(image.pixel(1, 1), 0xFF00FF00u);
}

TEST(OverlayStyleTest, ABatchTellsTheLayerOnce)
{
    struct Listener : IOverlayStyleListener {
        IOverlayUnknown* Query(int) override { return this; }
        // The listener lives on the stack, so deleting it must do nothing.
        void Delete(int) override {}
        void StyleChanged(CDrawContext*) override { ++calls; }
        int calls = 0;
    } listener;
    CTextStyle style;
    style.SetListener(&listener);
    style.BeginBatch();
    style.SetFont(12, true, false, false);
    style.SetFrame(2, true, 0, true, 0);
    EXPECT_EQ(listener.calls, 0);
    style.NotifyListener();
    // Two changes within the batch give one call. NotifyListener also ends the batch, which is why
    // SetMarker is reported at once afterwards.
    EXPECT_EQ(listener.calls, 1);
    style.SetMarker(true, 0);
    EXPECT_EQ(listener.calls, 2);
    std::unique_ptr<CTextStyle> copy(style.Clone());
    copy->SetFont(9, false, false, false);
    // The copy does not take the listener along: changing its font leaves the count at 2.
    EXPECT_EQ(listener.calls, 2);
}

TEST(OverlayPointTest, OffsetsFoldTheLongitude)
{
    // 111,195 metres are about one degree on the equator. Going east from 179.99 gives 180.99,
    // which folds to -179.01.
    const CLatLong east = COverlayPoint::Convert(CLatLong(0.0, 179.99), 2, 111195.0);
    EXPECT_NEAR(east.longitude, -179.01, 0.01);
    const CLatLong north = COverlayPoint::Convert(CLatLong(35.0, 139.0), 0, 111195.0);
    EXPECT_NEAR(north.latitude, 36.0, 0.01);
    // Going due north must leave the longitude as it was, hence the much tighter tolerance.
    EXPECT_NEAR(north.longitude, 139.0, 1e-9);
}

class HoverTipTest : public OverlayContainerTest {
protected:
    void SetUp() override
    {
        OverlayContainerTest::SetUp();
        m_parent.ShowWindow(SW_SHOW);
        // Tips only show while the program is in front, so the window has to be made active or
        // every hover test would wait in vain.
        QApplication::setActiveWindow(m_parent.GetWidget());
        m_watcher = m_container->GetHoverWatcher();
        m_layer = Layer(30);
        m_mark = Mark(m_layer, "tip", 100, 100);
        m_mark->SetTipText("Tokyo\r\nStation");
    }
    void MoveTo(int x, int y) { m_container->SetCursorPoint(CPoint(x, y), &m_adapter); }
    // Steps until the tip shows or the limit is reached; the steps taken.
    int StepsUntilShown(int limit)
    {
        for (int i = 1; i <= limit; ++i) {
            m_watcher->Step();
            if (m_watcher->IsTipShown())
                return i;
        }
        return -1;
    }

    COverlayHoverWatcher* m_watcher = nullptr;
    IOverlayLayer* m_layer = nullptr;
    FakeMark* m_mark = nullptr;
};

TEST_F(HoverTipTest, ATipNeedsFourQuietRestsAndHidesWhenTheObjectLeaves)
{
    MoveTo(100, 100);
    // This step only notices the new cursor position; the count of quiet steps starts after it.
    m_watcher->Step();  // the move itself
    EXPECT_EQ(StepsUntilShown(10), 4);
    EXPECT_TRUE(m_watcher->GetTipWnd()->IsWindowVisible());
    EXPECT_EQ(m_watcher->Step(), COverlayHoverWatcher::kPollMs);
    EXPECT_TRUE(m_watcher->IsTipShown());

    MoveTo(300, 200);
    // Leaving the object does not hide the tip at once: the first step asks for the hide delay and
    // keeps the tip, the second one takes it down.
    EXPECT_EQ(m_watcher->Step(), COverlayHoverWatcher::kHideDelayMs);
    EXPECT_TRUE(m_watcher->IsTipShown());
    m_watcher->Step();
    EXPECT_FALSE(m_watcher->IsTipShown());
    EXPECT_FALSE(m_watcher->GetTipWnd()->IsWindowVisible());
}

TEST_F(HoverTipTest, AMovingMouseGetsNoTip)
{
    for (int i = 0; i < 20; ++i) {
        // The cursor switches between x = 98 and 99, both on the mark, so it is the movement alone
        // that keeps the tip away.
        MoveTo(98 + i % 2, 100);
        m_watcher->Step();
        EXPECT_FALSE(m_watcher->IsTipShown());
    }
}

TEST_F(HoverTipTest, NoTipForEmptyTextsLayersWithoutTipsOrAnotherProgramInFront)
{
    MoveTo(100, 100);
    m_mark->SetTipText("");
    EXPECT_EQ(StepsUntilShown(10), -1);
    m_mark->SetTipText("x");
    // A layer above without tips hides the object beneath from tips.
    IOverlayLayer* cover = Layer(10);
    cover->SetTipsEnabled(false);
    Mark(cover, "cover", 100, 100)->SetTipText("cover");
    EXPECT_EQ(StepsUntilShown(10), -1);
    m_container->RemoveLayer(cover);
    m_watcher = m_container->GetHoverWatcher();
    QApplication::setActiveWindow(nullptr);
    // The mark still has its text and the cursor still rests on it; only the lost activation stops
    // the tip.
    EXPECT_EQ(StepsUntilShown(10), -1);
}

TEST_F(HoverTipTest, RemovingTheObjectOrItsLayerWhileItsTipShowsTakesTheTipDown)
{
    MoveTo(100, 100);
    ASSERT_GT(StepsUntilShown(10), 0);
    m_layer->Remove(m_mark);
    // Removing the object works like the cursor leaving it, with the same delay. Removing the
    // whole layer further down hides the tip at once, without another step.
    EXPECT_EQ(m_watcher->Step(), COverlayHoverWatcher::kHideDelayMs);
    m_watcher->Step();
    EXPECT_FALSE(m_watcher->IsTipShown());

    // The cursor has not moved since, so a new mark under it gets its tip without another move.
    Mark(m_layer, "again", 100, 100)->SetTipText("again");
    ASSERT_GT(StepsUntilShown(10), 0);
    m_container->RemoveLayer(m_layer);
    EXPECT_FALSE(m_watcher->IsTipShown());
    EXPECT_EQ(StepsUntilShown(10), -1);
}

}  // namespace
