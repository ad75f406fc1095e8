// The second-edition engine over the test's books beside the sample atlas,
// filed under the control's registry key: areas opened and released
// through the module, the objects it owns, the view of an area, pages,
// moves in every layer mode, Zoom and Wide, moves to rectangles in the
// open area and across every installed and user area, the layer items of
// the context menu, magnification, the edition, and the built-in icons.

#include "enginesupport.h"

#include "control/engine/bookmodel.h"
#include "control/engine/mapcoord.h"
#include "control/engine/mapscroller.h"

#include "foundation/kivbook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace enginetest;

// At scale 25000, where a window pixel is 2.5 m, this client area spans 1000 m by 750 m. Its valid
// points run from 0 to 399 across and 0 to 299 down, and its centre is (200, 150).
constexpr LONG kWidth = 400;
constexpr LONG kHeight = 300;

// The engine gets pointers to the fake module, site and objects, so a test steers it by changing
// those fakes and reads the results from what they recorded: fired events in the site, made and
// held objects in the object factory, open counts in the atlas. The usual path is Open, a clear of
// the recorded events, a move, then a look at the centre, layer and events.
class MapEngineTest : public ::testing::Test {
protected:
    MapEngineTest()
    {
        // The tests open these books as KIV910, KIV920 and KIV930.
        m_atlas.WriteBook("T91", TokyoOsakaBook(), "KV91-Test");
        m_atlas.WriteBook("T92", NagoyaBook(), "KV92-Nagoya");
        // The same map as the first book, but with a first scale of 12345 that none of its layers
        // has. It also gives the cross-area search a second area that covers Tokyo at the same
        // scales.
        m_atlas.WriteBook("T93", TokyoOsakaBook(12345.0), "KV93-Unmatched");
        m_module.m_pShelf = &m_atlas.Shelf();
        m_site.m_client = RECT{0, 0, kWidth, kHeight};
    }

    // Made at the first use, so that a test sets up the control first.
    CKivMapEngine& Engine()
    {
        // The user mode, the drives and extra books on the shelf are set before the first call. A
        // test that needs an engine without an area calls this alone.
        if (!m_engine)
            m_engine = std::make_unique<CKivMapEngine>(&m_module, &m_site, &m_objects);
        return *m_engine;
    }
    // SetArea answers FALSE for the area that is already open, so a test that opens the same code
    // twice must close it in between. The assertion leaves only this helper, not the calling test.
    void Open(const char* code)
    {
        ASSERT_TRUE(Engine().SetArea(code));
        Engine().InitAreaView();
    }
    // The place at the window's centre.
    Place Centre()
    {
        LONG latitude = 0;
        LONG longitude = 0;
        // An ASSERT macro cannot stand in a function that returns a value, so a failure here is
        // recorded and the zeros set above are used.
        EXPECT_TRUE(Engine().GetLatLongPoint(kWidth / 2, kHeight / 2, &latitude, &longitude));
        return {"centre", latitude / kMsecPerDegree, longitude / kMsecPerDegree};
    }
    // There is no null check, so this may be called only while a block is shown.
    std::string CurrentBlock() { return Engine().GetCurrentBlock()->m_strName.str(); }
    // With no layer the result is 0.0, so a comparison with a real scale fails instead of
    // crashing.
    double CurrentScale() { return Engine().GetCurrentLayer() ? Engine().GetCurrentLayer()->m_dScale : 0.0; }
    BOOL MoveTo(const Place& place, LONG mode, LONG scale)
    {
        return Engine().MoveTo(Msec(place.latitude), Msec(place.longitude), mode, scale);
    }
    // A rectangle of about the size (metres) round the place, corners in
    // degrees (x latitude, y longitude).
    BOOL MoveToRect(const Place& place, double metres, LONG mode, BOOL crossArea, LONG scale = 0)
    {
        // A degree of latitude is taken as 111 km. For 800 m the half side is 400 / 111000, about
        // 0.0036 degrees.
        const double latitude = metres / 2 / 111000.0;
        // A degree of longitude shrinks with the cosine of the latitude, so more degrees are
        // needed for the same metres. Without this the rectangle would be too narrow on the
        // ground.
        const double longitude = metres / 2 / (111000.0 * std::cos(place.latitude * 3.141592653589793 / 180));
        // The lower corner goes first, then the upper one. The engine takes the scale before the
        // mode, while this helper puts it last so that it can default to 0.
        return Engine().MoveToRect(CDblPoint(place.latitude - latitude, place.longitude - longitude),
                                   CDblPoint(place.latitude + latitude, place.longitude + longitude), scale, mode,
                                   crossArea);
    }

    EngineAtlas m_atlas;
    CFakeModule m_module;
    CFakeSite m_site;
    CFakeObjects m_objects;
    // Declared last so that it is destroyed first: the engine gives its objects back and leaves
    // the module while the fakes it points to still exist.
    std::unique_ptr<CKivMapEngine> m_engine;
};

// The tolerance is in degrees for both axes. 0.0001 degrees of latitude is about 11 m, or some
// four pixels at scale 25000.
void ExpectNear(const Place& actual, const Place& expected, double degrees)
{
    EXPECT_NEAR(actual.latitude, expected.latitude, degrees) << expected.name;
    EXPECT_NEAR(actual.longitude, expected.longitude, degrees) << expected.name;
}

TEST_F(MapEngineTest, AreasOpenAndCloseThroughTheModule)
{
    CString code;
    // An empty code counts as valid. A valid code is also written back in capitals through the
    // argument, which is why a variable is passed and looked at again below.
    EXPECT_TRUE(Engine().IsValidAreaCode(code));
    code = "kiv910";
    EXPECT_TRUE(Engine().IsValidAreaCode(code));
    EXPECT_EQ(code.str(), "KIV910");
    code = "KIV999";
    EXPECT_FALSE(Engine().IsValidAreaCode(code));

    EXPECT_FALSE(Engine().CloseArea()) << "no area";
    LONG major = 0;
    LONG minor = 0;
    EXPECT_FALSE(Engine().GetAreaVersion(&major, &minor));
    EXPECT_TRUE(Engine().GetSearchFilePath().IsEmpty());

    EXPECT_TRUE(Engine().SetArea("kiv910"));
    EXPECT_EQ(Engine().GetAreaCode().str(), "KIV910");
    CKivBook* const book = Engine().GetBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(m_atlas.OpenCounts()["KIV910"], 1);
    // FALSE here means that nothing changed, not that the area is unusable: the same book object
    // stays and is not opened a second time.
    EXPECT_FALSE(Engine().SetArea("KIV910")) << "already open";
    EXPECT_EQ(Engine().GetBook(), book);
    EXPECT_TRUE(Engine().GetAreaVersion(&major, &minor));
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 1);
    EXPECT_EQ(Engine().GetSearchFilePath().str(), "C:\\T91\\Search.dat");

    // The result tells whether the area changed, not whether one is open afterwards. Asking for an
    // unknown code closes KIV910 and answers TRUE; the repeat further down has nothing left to
    // close and answers FALSE.
    EXPECT_TRUE(Engine().SetArea("KIV999")) << "the open area was closed";
    EXPECT_EQ(Engine().GetBook(), nullptr);
    EXPECT_TRUE(Engine().GetAreaCode().IsEmpty());
    EXPECT_EQ(m_atlas.OpenCounts()["KIV910"], 0);
    EXPECT_FALSE(Engine().SetArea("KIV999"));

    const struct {
        const char* code;
        const char* name;
    } kNames[] = {{"KIV10", "首都圏"}, {"kiv20", "東海"}, {"KIV30", "近畿"}, {"kiv1010", "日本広域"}, {"KIV910", ""}};
    // The lookup is static and needs no engine. It ignores case, and a code without a built-in
    // name gives an empty text.
    for (const auto& test : kNames)
        EXPECT_EQ(CKivMapEngine::AreaCodeToName(test.code), Text(test.name)) << test.code;
}

TEST_F(MapEngineTest, TheSearchFileFollowsTheBooksCdRomToItsNewDrive)
{
    m_atlas.AddCdRomDrive('E');
    m_atlas.AddCdRomDrive('F');
    // The book itself is stored in the atlas as usual; only its search file is placed on the
    // CD-ROM drive.
    m_atlas.Shelf().AddBook("KIV940", m_atlas.WriteBook("T94", NagoyaBook(), nullptr, "E:\\MAP\\Search.dat").c_str());
    Open("KIV940");
    EXPECT_EQ(Engine().GetSearchFilePath().str(), "E:\\MAP\\Search.dat");
    // The drive changes on the shelf while the area stays open. The engine must therefore work out
    // the path at each call; one remembered from SetArea would still name drive E.
    ASSERT_TRUE(m_atlas.Shelf().m_pAdded->ChangeDrive("KIV940", "F"));
    EXPECT_EQ(Engine().GetSearchFilePath().str(), "F:\\MAP\\Search.dat");
}

TEST_F(MapEngineTest, TheLayerToPaintAtAPlace)
{
    Open("KIV910");
    CKivBook& book = *Engine().GetBook();
    CKivLayer* const detail = FindLayerByScale(book, 25000.0);
    // 0.03 degrees is about 3.3 km north of the page's centre. At 2.5 m a pixel, a 4000-pixel
    // window reaches 5 km from its centre and so touches the page, while the 300-pixel height
    // reaches only 375 m.
    const Place northOfPages{"1.3 km north of the west page", kTokyoWest.latitude + 0.03, kTokyoWest.longitude};
    // The scale has to be that of a layer exactly: 30000 finds nothing, although 25000 is close
    // and covers the place.
    const struct {
        const Place* place;
        double scale;
        RECT window;
        CKivLayer* expected;
    } kCases[] = {
        {&kTokyoWest, 25000.0, {0, 0, kWidth, kHeight}, detail},
        {&northOfPages, 25000.0, {0, 0, 4000, 4000}, detail},  // the window reaches the page
        {&northOfPages, 25000.0, {0, 0, kWidth, kHeight}, nullptr},
        {&kTokyoWest, 30000.0, {0, 0, kWidth, kHeight}, nullptr},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(std::string(test.place->name) + " " + std::to_string(test.window.right));
        // Taken anew for each case, so that whatever one search leaves in this copy cannot affect
        // the next.
        controlcore::CShownBlocks drawn = Engine().GetShownBlocks();
        EXPECT_EQ(
            Engine().FindLayerAt(drawn, CLatLong(test.place->latitude, test.place->longitude), test.scale, test.window),
            test.expected);
    }
}

TEST_F(MapEngineTest, TheObjectsItOwnsAreMadeInOrderAndReleased)
{
    Open("KIV910");
    // The order is part of the expectation, and "layers" is made twice, near the middle and again
    // at the end. A change in the engine's setup order shows up here.
    EXPECT_EQ(m_objects.Kinds(), (std::vector<std::string>{"areas", "user areas", "search", "menu 201", "palettes",
                                                            "layers", "icons", "script", "layers"}));
    // The engine enters itself with the module as a holder of an area. It has to leave the list
    // when destroyed, or the module would keep a pointer to a dead engine.
    ASSERT_EQ(m_module.m_holders.size(), 1u);
    m_engine.reset();
    for (const std::string& kind : m_objects.Kinds())
        EXPECT_EQ(m_objects.HeldOf(kind), 0u) << kind;
    EXPECT_TRUE(m_module.m_holders.empty());
    EXPECT_EQ(m_atlas.OpenCounts()["KIV910"], 0);
}

TEST_F(MapEngineTest, InADesignerTheViewWaitsForTheArea)
{
    // This must come before the first use of Engine(), because the engine decides while it is
    // being made whether to build the scroller and its menu.
    m_site.m_bUserMode = FALSE;
    EXPECT_EQ(Engine().GetScroller(), nullptr);
    EXPECT_EQ(m_objects.MadeOf("menu 201"), 0);
    EXPECT_FALSE(MoveTo(kTokyo, lmMostWide, 0));
    EXPECT_FALSE(Engine().Zoom());
}

TEST_F(MapEngineTest, TheViewOfAnAreaStartsAtTheBooksFirstPlace)
{
    Open("KIV910");
    EXPECT_EQ(CurrentScale(), 25000.0);
    EXPECT_EQ(CurrentBlock(), "tokyo");
    const CMapCoord& mapper = *Engine().GetMapCoord();
    EXPECT_EQ(mapper.GetScale(), 25000.0);
    EXPECT_EQ(mapper.GetResolution(), 10) << "the book's pixel";
    EXPECT_EQ(mapper.GetFactor(), 1.0);
    // One window pixel is 2.5 m here.
    ExpectNear(Centre(), kTokyoWest, 0.0001);
    ASSERT_EQ(m_site.m_pageChanges.size(), 1u);
    // The four texts are the old page's code and title, then the new page's. The old pair is empty
    // because a fresh view has no page yet.
    EXPECT_EQ(m_site.m_pageChanges[0], (std::array<std::string, 4>{"", "", "T1", "west"}));

    // Without an area: no layer, scale 10000 and resolution 10.
    ASSERT_TRUE(Engine().CloseArea());
    Engine().InitAreaView();
    EXPECT_EQ(Engine().GetCurrentLayer(), nullptr);
    EXPECT_EQ(Engine().GetMapCoord()->GetScale(), 10000.0);
    EXPECT_EQ(Engine().GetMapCoord()->GetResolution(), 10);
    EXPECT_EQ(m_site.m_pageChanges.size(), 1u) << "a new view forgets the page of the old";
}

TEST_F(MapEngineTest, TheSampleAtlasOpensAtItsFirstPlaceAndZoomsThroughItsLayers)
{
    Open("KIV900");
    const CKivBook& book = *Engine().GetBook();
    EXPECT_EQ(Engine().GetCurrentLayer(), book.m_pDefLayer);
    EXPECT_EQ(CurrentScale(), 150000.0);
    ExpectNear(Centre(), {"the first place", book.m_defPos.latitude, book.m_defPos.longitude}, 0.001);
    ASSERT_EQ(m_site.m_pageChanges.size(), 1u);
    EXPECT_FALSE(m_site.m_pageChanges[0][2].empty()) << "the first place lies on a sheet";

    const Place station{"Tokyo Station", kTokyoStation.latitude, kTokyoStation.longitude};
    // Mode lmNoChange with scale 0 keeps the current layer and only recentres, so the zoom below
    // starts from 150000.
    ASSERT_TRUE(MoveTo(station, lmNoChange, 0));
    EXPECT_TRUE(Engine().Zoom());
    EXPECT_EQ(CurrentScale(), 30000.0);
    // Wide need not undo the Zoom before it: from 30000 it lands on 3000000 here, not on the
    // 150000 the view came from.
    EXPECT_TRUE(Engine().Wide());
    EXPECT_EQ(CurrentScale(), 3000000.0);
    ExpectNear(Centre(), station, 0.01);
}

TEST_F(MapEngineTest, ABookWhoseFirstScaleMatchesNoLayerShowsTheFirstLayerWithABlock)
{
    Open("KIV930");
    ASSERT_NE(Engine().GetCurrentLayer(), nullptr);
    // A null default layer is how the book reports that its first scale matched nothing. The
    // engine then looks through the layers itself and skips the one of scale 10000, which has no
    // block to show.
    EXPECT_EQ(Engine().GetBook()->m_pDefLayer, nullptr);
    EXPECT_EQ(CurrentScale(), 25000.0) << "the first layer has no block";
    ExpectNear(Centre(), kTokyoWest, 0.0001);
}

TEST_F(MapEngineTest, PageChangedWhenTheCentreCrossesAPage)
{
    Open("KIV910");
    m_site.m_pageChanges.clear();
    // 0.003 degrees is about 330 m, which stays on the west page, so no event is due. The 0.05
    // degrees below are about 5.5 km and leave the pages.
    const Place nearWest{"near the west page's centre", kTokyoWest.latitude + 0.003, kTokyoWest.longitude};
    const Place offPages{"north of the pages", kTokyo.latitude + 0.05, kTokyo.longitude};
    // The rows depend on their order: the page a row leaves is the one the row before it entered.
    // Inserting or moving a row changes the expected old page of the next.
    const struct {
        const Place* place;
        LONG mode;
        std::vector<std::array<std::string, 4>> fired;
    } kMoves[] = {
        {&nearWest, lmNoChange, {}},
        {&kTokyoEast, lmNoChange, {{"T1", "west", "T2", "east"}}},
        {&offPages, lmNoChange, {{"T2", "east", "", ""}}},
        {&kOsaka, lmMostNarrow, {{"", "", "O1", ""}}},  // a page the page list gave no title
    };
    for (const auto& move : kMoves) {
        SCOPED_TRACE(move.place->name);
        m_site.m_pageChanges.clear();
        ASSERT_TRUE(MoveTo(*move.place, move.mode, 0));
        EXPECT_EQ(m_site.m_pageChanges, move.fired);
    }

    // Without a window there is no page.
    m_site.m_client.reset();
    m_site.m_pageChanges.clear();
    // The move succeeds even without a window. Only the page is lost, so the event names O1 as the
    // old page and nothing as the new one.
    ASSERT_TRUE(MoveTo(kTokyoWest, lmMostNarrow, 0));
    EXPECT_EQ(m_site.m_pageChanges, (std::vector<std::array<std::string, 4>>{{"O1", "", "", ""}}));
}

TEST_F(MapEngineTest, MovesInEveryLayerMode)
{
    const Place kNowhere{"nowhere", 20.0, 160.0};
    // The book has layers of 100000, 25000 and 10000, the last without blocks, and every row
    // starts at 25000. Wide-when-no-match for 50000 goes up to 100000, and for 200000 finds
    // nothing wider. Narrow-when-no-match for 50000 goes down to 25000, and for 20000 only the
    // empty 10000 layer is left, so it fails. A refused move leaves layer and block as they were.
    const struct {
        const Place* place;
        LONG mode;
        LONG scale;
        BOOL moved;
        double layer;  // the current layer's scale afterwards
        const char* block;
    } kCases[] = {
        {&kTokyo, lmMostWide, 0, TRUE, 100000, "japan"},
        {&kTokyo, lmMostNarrow, 0, TRUE, 25000, "tokyo"},
        {&kOsaka, lmMostNarrow, 0, TRUE, 25000, "osaka"},  // the other block of the layer
        {&kNagoya, lmMostNarrow, 0, TRUE, 100000, "japan"},
        {&kTokyo, lmWideWhenNomatch, 0, TRUE, 25000, "tokyo"},  // the current layer's scale
        {&kTokyo, lmWideWhenNomatch, 50000, TRUE, 100000, "japan"},
        {&kTokyo, lmWideWhenNomatch, 200000, FALSE, 25000, "tokyo"},
        {&kTokyo, lmNarrowWhenNomatch, 50000, TRUE, 25000, "tokyo"},
        {&kTokyo, lmNarrowWhenNomatch, 20000, FALSE, 25000, "tokyo"},
        {&kTokyo, lmNoChange, 0, TRUE, 25000, "tokyo"},
        {&kTokyo, lmNoChange, 100000, TRUE, 100000, "japan"},
        {&kNowhere, lmNoChange, 100000, TRUE, 100000, "japan"},  // shown though no page holds it
        {&kTokyo, lmNoChange, 10000, FALSE, 25000, "tokyo"},     // that layer has no block
        {&kTokyo, lmNoChange, 12345, FALSE, 25000, "tokyo"},
        {&kTokyo, 5, 0, FALSE, 25000, "tokyo"},
        {&kTokyo, -1, 0, FALSE, 25000, "tokyo"},
        {&kNowhere, lmMostWide, 0, FALSE, 25000, "tokyo"},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(std::string(test.place->name) + " mode " + std::to_string(test.mode) + " scale " +
                     std::to_string(test.scale));
        // Reopened for each row so that the starting layer is 25000 whatever the row before did.
        // Opening fires events of its own, hence the clear that follows.
        Open("KIV910");
        m_site.m_layerChanges.clear();
        EXPECT_EQ(MoveTo(*test.place, test.mode, test.scale), test.moved);
        EXPECT_EQ(CurrentScale(), test.layer);
        EXPECT_EQ(CurrentBlock(), test.block);
        EXPECT_EQ(Engine().GetMapCoord()->GetScale(), test.layer);
        // The layer event is due only when the scale really changes; a move that stays at 25000,
        // or fails, must fire none.
        if (test.layer != 25000.0) {
            EXPECT_EQ(m_site.m_layerChanges, (std::vector<std::array<LONG, 2>>{{25000, LONG(test.layer)}}));
        } else {
            EXPECT_TRUE(m_site.m_layerChanges.empty());
        }
        // A pixel covers more ground on a wider layer, so the tolerance grows with the scale:
        // 0.0001 degrees at 25000 and 0.0004 at 100000.
        if (test.moved && test.place != &kNowhere)
            ExpectNear(Centre(), *test.place, test.layer / 25000.0 * 0.0001);
        // Without this the next Open would fail, since SetArea refuses the area that is already
        // open.
        ASSERT_TRUE(Engine().CloseArea());
    }
}

TEST_F(MapEngineTest, MoveToWithPosShowsThePlaceAtTheWindowPoint)
{
    Open("KIV910");
    ASSERT_TRUE(Engine().MoveToWithPos(100, 50, Msec(kTokyoEast.latitude), Msec(kTokyoEast.longitude), lmMostNarrow, 0));
    LONG x = 0;
    LONG y = 0;
    ASSERT_TRUE(Engine().GetLogPoint(Msec(kTokyoEast.latitude), Msec(kTokyoEast.longitude), &x, &y));
    EXPECT_NEAR(x, 100, 1);
    EXPECT_NEAR(y, 50, 1);
    // Each point lies just past one edge. The right and bottom edges are outside the window: x =
    // 400 and y = 300 are refused, while 399 and 299 would be the last inside.
    const POINT kOutside[] = {{-1, 50}, {kWidth, 50}, {100, kHeight}, {100, -1}};
    for (const POINT& point : kOutside)
        EXPECT_FALSE(Engine().MoveToWithPos(point.x, point.y, Msec(kTokyo.latitude), Msec(kTokyo.longitude),
                                            lmMostNarrow, 0));
    m_site.m_client.reset();
    // (0, 0) is inside a window of any real size, so the refusal here comes from the missing
    // window alone. MoveTo, by contrast, works without one.
    EXPECT_FALSE(Engine().MoveToWithPos(0, 0, Msec(kTokyo.latitude), Msec(kTokyo.longitude), lmMostNarrow, 0))
        << "no window";
}

TEST_F(MapEngineTest, ZoomAndWideStepThroughTheLayersAtTheCentre)
{
    Open("KIV910");
    ASSERT_TRUE(MoveTo(kTokyoWest, lmNoChange, 0));
    m_site.m_layerChanges.clear();
    // A layer of scale 10000 exists in the book but has no blocks, so zooming passes it over and
    // 25000 is the end.
    EXPECT_FALSE(Engine().Zoom()) << "already the most detailed";
    EXPECT_TRUE(Engine().Wide());
    EXPECT_EQ(CurrentScale(), 100000.0);
    EXPECT_FALSE(Engine().Wide());
    EXPECT_TRUE(Engine().Zoom());
    EXPECT_EQ(CurrentScale(), 25000.0);
    // This differs from MoveTo and from the menu items, which report a layer change to the site
    // themselves. Firing here as well would report it twice.
    EXPECT_TRUE(m_site.m_layerChanges.empty()) << "the control fires for these";
    ExpectNear(Centre(), kTokyoWest, 0.0002);

    EXPECT_TRUE(Engine().SetLayerScale(100000.0));
    EXPECT_EQ(CurrentScale(), 100000.0);
    ExpectNear(Centre(), kTokyoWest, 0.0005);
    // The scale must belong to a layer with a block to show. Both refusals leave the view at
    // 100000.
    EXPECT_FALSE(Engine().SetLayerScale(10000.0)) << "a layer without blocks";
    EXPECT_FALSE(Engine().SetLayerScale(1234.0));
    EXPECT_EQ(CurrentScale(), 100000.0);
}

// The layer items of the context menu, numbered from the widest layer: an
// item switches to its layer, centred on the menu point when there is
// one, and tells of the change; an index outside the layers is refused.
TEST_F(MapEngineTest, TheContextMenusLayerItemsSwitchTheLayer)
{
    Open("KIV910");
    ASSERT_TRUE(MoveTo(kTokyoWest, lmNoChange, 0));
    m_site.m_layerChanges.clear();
    // The three layers have the indices 0 to 2, so these are the nearest values outside on either
    // side. Index 0 is the 100000 layer and index 1 the 25000 layer.
    for (const int index : {-1, 3})
        EXPECT_FALSE(Engine().OnMenuCommand(index, nullptr)) << index;
    EXPECT_TRUE(Engine().OnMenuCommand(0, nullptr));
    EXPECT_EQ(CurrentScale(), 100000.0);
    EXPECT_EQ(m_site.m_layerChanges, (std::vector<std::array<LONG, 2>>{{25000, 100000}}));

    LONG x = 0;
    LONG y = 0;
    // The window point depends on the current view, so it has to be worked out after the switch to
    // 100000 above and again after the next move.
    ASSERT_TRUE(Engine().GetLogPoint(Msec(kTokyoEast.latitude), Msec(kTokyoEast.longitude), &x, &y));
    const POINT at{x, y};
    m_site.m_layerChanges.clear();
    EXPECT_TRUE(Engine().OnMenuCommand(1, &at));
    EXPECT_EQ(CurrentScale(), 25000.0);
    ExpectNear(Centre(), kTokyoEast, 0.0005);
    EXPECT_EQ(m_site.m_layerChanges, (std::vector<std::array<LONG, 2>>{{100000, 25000}}));

    // The current layer's item only recentres.
    m_site.m_layerChanges.clear();
    ASSERT_TRUE(Engine().GetLogPoint(Msec(kTokyoWest.latitude), Msec(kTokyoWest.longitude), &x, &y));
    const POINT west{x, y};
    EXPECT_TRUE(Engine().OnMenuCommand(1, &west));
    ExpectNear(Centre(), kTokyoWest, 0.0005);
    EXPECT_TRUE(m_site.m_layerChanges.empty());
}

TEST_F(MapEngineTest, MoveToRectInTheOpenArea)
{
    // With the first two modes the size picks the layer: 800 m gives 25000 in spite of lmMostWide,
    // and 3000 m, larger than the 1000 m by 750 m window at 25000, gives 100000 in spite of
    // lmMostNarrow. Mode 4 does not look at the fit, so it shows the same 3000 m at 25000.
    const struct {
        const char* what;
        const Place* place;
        double metres;
        LONG mode;
        LONG scale;
        bool window;
        BOOL moved;
        double layer;
    } kCases[] = {
        {"fits the detailed layer", &kTokyoWest, 800, lmMostWide, 0, true, TRUE, 25000},
        {"needs the wide layer", &kTokyoWest, 3000, lmMostNarrow, 0, true, TRUE, 100000},
        {"covered by no layer at that scale", &kTokyoWest, 600000, lmMostWide, 0, true, FALSE, 25000},
        {"mode 4 keeps the layer", &kTokyoWest, 3000, lmNoChange, 0, true, TRUE, 25000},
        {"mode 4 takes the scale", &kTokyoWest, 800, lmNoChange, 100000, true, TRUE, 100000},
        {"no window to fit it in", &kTokyoWest, 800, lmMostWide, 0, false, FALSE, 25000},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.what);
        Open("KIV910");
        // The window is taken away only after the area was opened, so that the view starts as in
        // the other rows and only the move meets the missing window.
        if (!test.window)
            m_site.m_client.reset();
        EXPECT_EQ(MoveToRect(*test.place, test.metres, test.mode, FALSE, test.scale), test.moved);
        EXPECT_EQ(CurrentScale(), test.layer);
        if (test.moved)
            ExpectNear(Centre(), *test.place, 0.0005);
        // Put back before the next row opens the area, because opening sets up the view and its
        // page from the window.
        m_site.m_client = RECT{0, 0, kWidth, kHeight};
        ASSERT_TRUE(Engine().CloseArea());
    }
}

TEST_F(MapEngineTest, MoveToRectAcrossAreasSwitchesToTheAreaOfTheSmallestScale)
{
    // A book added to the shelf this way is a user area, while KIV910 to KIV930 are installed
    // ones.
    m_atlas.Shelf().AddBook("KIV950", m_atlas.WriteBook("T95", BangkokBook()).c_str());
    Open("KIV910");
    const std::map<std::string, LONG> before = m_atlas.OpenCounts();
    const Place kNowhere{"nowhere", 20.0, 160.0};
    // KIV930 also shows Tokyo at 25000, and on such a tie the open area is kept. Nagoya is covered
    // by the open area at 100000 too, but KIV920 has it at 20000 and wins.
    const struct {
        const char* what;
        const Place* place;
        BOOL moved;
        const char* area;
        double layer;
    } kCases[] = {
        {"the own area's layer is as small as any", &kTokyoWest, TRUE, "KIV910", 25000},
        {"another area shows it at a smaller scale", &kNagoya, TRUE, "KIV920", 20000},
        {"a user area when no installed one has it", &kBangkok, TRUE, "KIV950", 20000},
        {"no area has it", &kNowhere, FALSE, "KIV910", 25000},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.what);
        m_site.m_areaChanges.clear();
        m_site.m_layerChanges.clear();
        EXPECT_EQ(MoveToRect(*test.place, 500, lmMostWide, TRUE), test.moved);
        EXPECT_EQ(Engine().GetAreaCode().str(), test.area);
        EXPECT_EQ(CurrentScale(), test.layer);
        if (std::string(test.area) != "KIV910") {
            EXPECT_EQ(m_site.m_areaChanges, (std::vector<std::array<std::string, 2>>{{"KIV910", test.area}}));
        } else {
            EXPECT_TRUE(m_site.m_areaChanges.empty());
        }
        if (test.moved) {
            ExpectNear(Centre(), *test.place, 0.0005);
            if (test.layer != 25000) {
                EXPECT_EQ(m_site.m_layerChanges, (std::vector<std::array<LONG, 2>>{{25000, LONG(test.layer)}}));
            }
        }
        // Every book it opened is released: the engine holds its own area.
        std::map<std::string, LONG> expected = before;
        // The order of these two lines matters: when the expected area is KIV910 itself, the
        // second sets the count back to 1.
        expected["KIV910"] = 0;
        expected[test.area] = 1;
        EXPECT_EQ(m_atlas.OpenCounts(), expected);
        // SetArea answers FALSE when KIV910 never closed, so the code is compared as the second
        // way to pass. Setting up the view again returns to 25000, which the next row expects as
        // the old scale.
        ASSERT_TRUE(Engine().SetArea("KIV910") || Engine().GetAreaCode() == "KIV910");
        Engine().InitAreaView();
    }
}

TEST_F(MapEngineTest, MoveToRectAcrossAreasFailsReleasingWhatItOpened)
{
    Open("KIV910");
    const std::map<std::string, LONG> before = m_atlas.OpenCounts();
    // This window exists but has no width, so nothing can be fitted into it. That is a different
    // case from a site without a window.
    m_site.m_client = RECT{0, 0, 0, kHeight};
    EXPECT_FALSE(MoveToRect(kNagoya, 500, lmMostWide, TRUE)) << "a window of no width";
    EXPECT_EQ(m_atlas.OpenCounts(), before);

    m_site.m_client = RECT{0, 0, kWidth, kHeight};
    m_atlas.Remove("C:\\T92");
    // The move fails as a whole. It does not fall back on the 100000 layer of the open KIV910,
    // which covers Nagoya as well, and the open area stays.
    EXPECT_FALSE(MoveToRect(kNagoya, 500, lmMostWide, TRUE)) << "a book that cannot be opened";
    EXPECT_EQ(m_atlas.OpenCounts(), before);
    EXPECT_EQ(Engine().GetAreaCode().str(), "KIV910");
}

TEST_F(MapEngineTest, MoveToRectAcrossAreasOpensAnAreaFirstWhenThereIsNone)
{
    Engine();
    EXPECT_TRUE(MoveToRect(kNagoya, 500, lmMostWide, TRUE));
    EXPECT_EQ(Engine().GetAreaCode().str(), "KIV920");
    ExpectNear(Centre(), kNagoya, 0.0005);
    // The search may open other books to compare them, but only the chosen one may stay open, and
    // exactly once.
    for (const auto& [code, count] : m_atlas.OpenCounts())
        EXPECT_EQ(count, code == "KIV920" ? 1 : 0) << code;
}

TEST_F(MapEngineTest, MagnificationWithinItsRange)
{
    Open("KIV910");
    EXPECT_TRUE(Engine().IsScrollValid());
    // Both limits, 0.25 and 4, are included. The last row must leave 1.0 behind, because the end
    // of the test sets 1.0 again as a change that is none.
    const struct {
        double magnification;
        BOOL accepted;
    } kCases[] = {{4.0, TRUE}, {4.0001, FALSE}, {0.25, TRUE}, {0.2499, FALSE}, {1.0, TRUE}};
    for (const auto& test : kCases) {
        const double before = Engine().GetBitmapMagnify();
        EXPECT_EQ(Engine().ChangeBitmapMagnify(test.magnification, FALSE), test.accepted) << test.magnification;
        // A refused value must leave the old one in the engine and in the coordinate mapper alike.
        // If the two differed, points and drawing would no longer agree.
        const double now = test.accepted ? test.magnification : before;
        EXPECT_EQ(Engine().GetBitmapMagnify(), now);
        EXPECT_EQ(Engine().GetMapCoord()->GetFactor(), now);
    }
    EXPECT_FALSE(Engine().IsScrollValid()) << "cleared by a change";
    ASSERT_TRUE(MoveTo(kTokyo, lmNoChange, 0));
    EXPECT_TRUE(Engine().IsScrollValid()) << "set by a move";
    // Setting the value already in force must not clear the flag, or the scroll would be treated
    // as outdated without reason.
    EXPECT_TRUE(Engine().SetBitmapMagnify(1.0));
    EXPECT_TRUE(Engine().IsScrollValid()) << "no change";
}

TEST_F(MapEngineTest, TheEditionReloadsTheModuleOnlyWhenItsEditionDiffers)
{
    Engine();
    Engine().SetSpecUse("WGZM23");
    EXPECT_EQ(Engine().GetSpecUse().str(), "WGZM23");
    EXPECT_TRUE(Engine().IsSpecialSearch());
    EXPECT_TRUE(Engine().IsSpecialDrive());
    EXPECT_EQ(m_module.m_strEdition.str(), "WGZM23");
    EXPECT_EQ(m_module.m_nReloads, 1);
    // The reload makes the installed areas anew. The count of two made and one held shows that the
    // engine lets go of the old list instead of keeping both.
    EXPECT_EQ(m_objects.MadeOf("areas"), 2);
    EXPECT_EQ(m_objects.HeldOf("areas"), 1u) << "the first released";

    Engine().SetSpecUse("WGZM23");
    EXPECT_EQ(m_module.m_nReloads, 1) << "the same name";
    // The module is set to the empty edition behind the engine's back. The engine's own name still
    // changes, from WGZM23 to empty, but the module already agrees, so no reload may follow. A
    // null name counts as an empty one.
    m_module.m_strEdition = "";
    Engine().SetSpecUse(nullptr);
    EXPECT_TRUE(Engine().GetSpecUse().IsEmpty());
    EXPECT_FALSE(Engine().IsSpecialSearch());
    EXPECT_FALSE(Engine().IsSpecialDrive());
    EXPECT_EQ(m_module.m_nReloads, 1) << "the module's edition already";
}

TEST_F(MapEngineTest, TheModuleClosesAndReopensTheArea)
{
    Open("KIV910");
    ASSERT_EQ(m_module.m_holders.size(), 1u);
    // The call goes through the holder the engine entered with the module, the way the module
    // reaches its engines, not through the engine directly.
    m_module.m_holders[0]->CloseArea();
    EXPECT_EQ(Engine().GetBook(), nullptr);
    EXPECT_EQ(Engine().GetCurrentLayer(), nullptr);
    EXPECT_EQ(m_atlas.OpenCounts()["KIV910"], 0);
    // No code is passed, so the engine must have kept KIV910 across the close. The view is set up
    // again as well, not only the book.
    m_module.m_holders[0]->ReopenArea();
    EXPECT_EQ(Engine().GetAreaCode().str(), "KIV910");
    EXPECT_EQ(CurrentScale(), 25000.0);
}

TEST_F(MapEngineTest, TheBuiltInIconsUnderTheirIds)
{
    Engine();
    vstrnct2::CNamedIconCache* cache = Engine().GetIconCache();
    ASSERT_NE(cache, nullptr);
    // The cache is one shared object: the other objects must be handed the very cache the engine
    // returns, not a copy.
    EXPECT_EQ(m_objects.m_pIconCache, cache);
    // The rows are the ends of the runs of ids, which rise by ten: position 9 is 10010 + 9 * 10 =
    // 10100, and position 74 is 12000 + 64 * 10 = 12640. Position 76 is past the last icon and
    // gives 0.
    const struct {
        int position;
        DWORD id;
    } kIds[] = {{0, 10010}, {9, 10100}, {10, 12000}, {74, 12640}, {75, 13000}, {76, 0}};
    for (const auto& test : kIds) {
        EXPECT_EQ(cache->GetIconID(test.position), test.id) << test.position;
        // An id of 0 means no icon, so there is nothing to fetch for it.
        if (test.id) {
            EXPECT_NE(cache->GetIcon(test.id, 16, 16), nullptr) << test.id;
        }
    }
    EXPECT_NE(::CIconCache::GetDefaultIcon(), 0u);
}

} // namespace
