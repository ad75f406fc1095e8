// The map view engine over the sample atlas, without a window: areas opened
// and released through the module, the automation objects it owns, the
// layer a move chooses by layer mode, Zoom and Wide, the layer menu, the
// conversions and their point arrays, texts and figures, and palettes.

#include "mapenginesupport.h"

#include "control98/bookmodel.h"
#include "control98/mapcoord.h"
#include "control98/mapscroller.h"
#include "control98/mapshape.h"
#include "control98/userfigure.h"
#include "foundation/arcmsec.h"

#include "platform/com/safearray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace control98;
using namespace maptest;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The engine is declared last and so destroyed first, while the module, the control and the window
// it was given pointers to still exist. Moving it up would let its destructor, which closes the
// area through the module, run on dead objects.
class MapEngineTest : public ::testing::Test {
protected:
    // The control without a window; the view's size given as its input
    // side gives it once the window exists.
    void OpenSample()
    {
        // SetArea answers FALSE for the area that is already open, so it is called just when none
        // is. This lets a test call OpenSample repeatedly to get back to the starting view.
        if (m_engine.GetAreaCode().IsEmpty()) {
            ASSERT_TRUE(m_engine.SetArea(kAreaCode));
        }
        m_engine.InitAreaView();
        m_engine.GetScroller()->OnSize(0, kWidth, kHeight);
    }
    // The layer, as a move to the place with mode 4 makes it current.
    void ShowAt(const Place& place, LONG scale)
    {
        // These points hold the latitude in x and the longitude in y, both in milliseconds of arc.
        // This is the order the engine's calls take, and swapping the two would still compile.
        const POINT at = MsecOf(place);
        ASSERT_TRUE(m_engine.MoveTo(at.x, at.y, lmNoChange, scale)) << place.name;
    }
    // The menu made last belongs to the current view. There has to be one, as back() on an empty
    // list is undefined.
    CMenu& Popup() { return *m_control.m_menus.back()->GetPopupMenu(); }

    SampleAtlasMachine m_machine;
    CFakeModule m_module;
    CWnd m_window;  // never made: the control has no window
    CFakeControl m_control{&m_window};
    CKivMapEngine m_engine{&m_module, &m_control};
};

// SetArea answers whether anything changed, not whether the wanted area is now open. That is why
// the unknown KIV999 gives TRUE while it closes KIV900, and FALSE when asked for again. The
// module's count of open books shows that each opening is matched by one release.
TEST_F(MapEngineTest, AreasOpenAndCloseThroughTheModule)
{
    EXPECT_EQ(m_engine.GetBook(), nullptr);
    EXPECT_TRUE(m_engine.SetArea("kiv900"));
    EXPECT_EQ(m_engine.GetAreaCode(), kAreaCode);
    ASSERT_NE(m_engine.GetBook(), nullptr);
    EXPECT_EQ(m_module.m_nOpen, 1);

    EXPECT_FALSE(m_engine.SetArea(kAreaCode)) << "the area already open";
    EXPECT_EQ(m_module.m_nOpen, 1);

    // A code the shelf does not hold still closes the area before it.
    EXPECT_TRUE(m_engine.SetArea("KIV999"));
    EXPECT_EQ(m_engine.GetAreaCode(), "");
    EXPECT_EQ(m_engine.GetBook(), nullptr);
    EXPECT_EQ(m_module.m_nOpen, 0);
    EXPECT_FALSE(m_engine.CloseArea());
    EXPECT_FALSE(m_engine.SetArea("KIV999")) << "nothing to close, nothing opened";

    struct Case {
        const char* code;
        BOOL valid;
        const char* after;
    };
    // The check changes its argument to upper case, so the cases look at the string afterwards
    // too. An empty code is valid, and KIV90 is not, although KIV900 begins with it: the whole
    // code has to match.
    const Case cases[] = {{"", TRUE, ""}, {"kiv900", TRUE, "KIV900"}, {"KIV90", FALSE, "KIV90"}};
    for (const Case& c : cases) {
        CString code = c.code;
        EXPECT_EQ(m_engine.IsValidAreaCode(code), c.valid) << c.code;
        EXPECT_EQ(code, c.after);
    }
}

// A static function that needs no book and no installation, so it names editions this machine's
// shelf does not hold. Case does not matter, and a code without a name gives an empty string.
TEST_F(MapEngineTest, AreaNamesOfTheEditions)
{
    const std::pair<const char*, const char*> cases[] = {
        {"KIV10", "首都圏"}, {"kiv20", "東海"}, {"Kiv30", "近畿"}, {"KIV1010", "日本広域"}, {"KIV900", ""}, {"", ""}};
    for (const auto& [code, name] : cases)
        EXPECT_EQ(CKivMapEngine::AreaCodeToName(code), Text(name)) << code;
}

TEST_F(MapEngineTest, TheAutomationObjectsItOwns)
{
    EXPECT_EQ(m_control.MadeOf("areas"), 1);
    EXPECT_EQ(m_control.MadeOf("user areas"), 1);
    EXPECT_EQ(m_control.MadeOf("palettes"), 1);
    EXPECT_EQ(m_control.MadeOf("no layers"), 1) << "the view of no area has its empty layer collection";
    ASSERT_EQ(m_control.m_menus.size(), 1u);

    // The count of 2 is the engine's own reference plus the caller's. The caller has to release
    // its one, or the object outlives the engine.
    IDispatch* areas = m_engine.GetAreaCollect();
    ASSERT_NE(areas, nullptr);
    EXPECT_EQ(m_control.HeldOf("areas"), 2u) << "handed out with a reference";
    areas->Release();

    // Every set-up of an area makes the layer collection anew.
    OpenSample();
    // Setting up the view of an area must let go of the empty collection made for the view of no
    // area; keeping both would leak one at each set-up.
    EXPECT_EQ(m_control.HeldOf("no layers"), 0u);
    EXPECT_EQ(m_control.HeldOf("layers"), 1u);

    {
        // Without a shelf there is nothing to list: the collections are null and the palette is
        // -1, which differs from 0, the first palette's number.
        CFakeModule noShelf;
        noShelf.m_bShelf = FALSE;
        CFakeControl control(&m_window);
        CKivMapEngine engine(&noShelf, &control);
        EXPECT_EQ(engine.GetAreaCollect(), nullptr);
        EXPECT_EQ(engine.GetUserAreaCollect(), nullptr);
        EXPECT_EQ(engine.GetPaletteCollect(), nullptr);
        EXPECT_EQ(engine.GetPaletteID(), -1);
    }
    {
        CFakeControl designer(&m_window);
        designer.m_bUserMode = FALSE;
        CKivMapEngine engine(&m_module, &designer);
        EXPECT_EQ(engine.GetScroller(), nullptr) << "no view is set up in a designer";
        EXPECT_EQ(designer.m_menus.size(), 0u);
    }
}

// The control is a local object that outlives the engine, so its reference counts can still be
// read after reset(). The fixture's own engine shares the module but has no area open, so the
// count of 1 comes from this engine alone.
TEST_F(MapEngineTest, ItsEndReleasesTheAreaAndEveryObject)
{
    CFakeControl control(&m_window);
    auto engine = std::make_unique<CKivMapEngine>(&m_module, &control);
    ASSERT_TRUE(engine->SetArea(kAreaCode));
    engine->InitAreaView();
    EXPECT_EQ(m_module.m_nOpen, 1);
    engine.reset();
    EXPECT_EQ(m_module.m_nOpen, 0);
    for (const char* kind : {"areas", "user areas", "layers", "no layers", "palettes"})
        EXPECT_EQ(control.HeldOf(kind), 0u) << kind;
    EXPECT_EQ(control.m_menus.back()->m_nRefs, 0u);
}

TEST_F(MapEngineTest, TheViewOfAnAreaStartsAtTheBooksFirstPlace)
{
    OpenSample();
    CKivBook& book = *m_engine.GetBook();
    ASSERT_NE(m_engine.GetCurrentLayer(), nullptr);
    // The starting layer is the one the book names as its default, here 1:150,000, not the widest
    // or the finest.
    EXPECT_EQ(m_engine.GetCurrentLayer(), book.m_pDefLayer);
    EXPECT_EQ(CurrentScale(m_engine), 150000.0);
    const CMapCoord& mapper = *m_engine.GetMapCoord();
    EXPECT_EQ(mapper.GetScale(), 150000.0);
    EXPECT_EQ(mapper.GetResolution(), 10);
    EXPECT_EQ(mapper.GetMagnification(), 1.0);
    EXPECT_TRUE(m_engine.GetMouseScroll());

    // The book's first place lies at the window's centre.
    LONG latitude = 0;
    LONG longitude = 0;
    ASSERT_TRUE(m_engine.GetLatLongPoint(kWidth / 2, kHeight / 2, &latitude, &longitude));
    // At 1:150,000 a pixel is 15 m. 300 milliseconds of latitude are about 9 m, so the tolerance
    // is less than one pixel; it is needed because the place is put on a whole pixel.
    EXPECT_NEAR(latitude, DegreesToMsec(book.m_defPos.latitude), 300);
    EXPECT_NEAR(longitude, DegreesToMsec(book.m_defPos.longitude), 300);

    // Without a window there is no page to report.
    EXPECT_TRUE(m_control.m_pageChanges.empty());
    EXPECT_EQ(m_engine.GetCurrentPage(), nullptr);
}

// Each row starts from the 1:150,000 layer. The atlas has layers at 3,000,000, 600,000, 150,000
// and 30,000, and a refused move has to leave the layer, the block and the mapper as they were.
TEST_F(MapEngineTest, LayerChosenByEveryLayerMode)
{
    struct Case {
        const Place* place;
        LONG mode;
        LONG scale;
        BOOL moved;
        double layer;  // the current layer's scale afterwards
        const char* block;
    };
    // Wide-when-no-match takes 100,000 up to 150,000 and fails at 5,000,000, beyond which nothing
    // is wider; narrow-when-no-match takes 100,000 down to 30,000 and fails at 20,000. No-change
    // needs the exact scale, so 123 fails, but does not ask for a map at the place. Scale 0 stands
    // for the current layer's scale.
    const Case cases[] = {
        {&kTokyoStation, lmMostWide, 0, TRUE, 3000000, "日本"},
        {&kTokyoStation, lmMostNarrow, 0, TRUE, 30000, "東京都心"},
        {&kYokohamaStation, lmMostNarrow, 0, TRUE, 30000, "横浜中心"},
        {&kTokyoStation, lmWideWhenNomatch, 0, TRUE, 150000, "東京湾"},  // the current layer's scale
        {&kTokyoStation, lmWideWhenNomatch, 100000, TRUE, 150000, "東京湾"},
        {&kTokyoStation, lmWideWhenNomatch, 150000, TRUE, 150000, "東京湾"},
        {&kTokyoStation, lmWideWhenNomatch, 5000000, FALSE, 150000, "東京湾"},
        {&kTokyoStation, lmNarrowWhenNomatch, 100000, TRUE, 30000, "東京都心"},
        {&kTokyoStation, lmNarrowWhenNomatch, 20000, FALSE, 150000, "東京湾"},
        {&kChoshi, lmMostNarrow, 0, TRUE, 600000, "関東"},  // beyond the bay's sheets
        {&kChoshi, lmNarrowWhenNomatch, 150000, FALSE, 150000, "東京湾"},
        {&kTokyoStation, lmNoChange, 0, TRUE, 150000, "東京湾"},
        {&kTokyoStation, lmNoChange, 600000, TRUE, 600000, "関東"},
        {&kTokyoStation, lmNoChange, 123, FALSE, 150000, "東京湾"},
        {&kChoshi, lmNoChange, 30000, TRUE, 30000, "東京都心"},  // mode 4 shows it, with no map there
        {&kTokyoStation, 5, 0, FALSE, 150000, "東京湾"},
        {&kTokyoStation, -1, 0, FALSE, 150000, "東京湾"},
        {&kBangkok, lmMostWide, 0, FALSE, 150000, "東京湾"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place->name) + " mode " + std::to_string(c.mode) + " scale " +
                     std::to_string(c.scale));
        // Sets the view back to the starting layer, so the rows do not depend on their order. The
        // recorded changes are cleared after it, because the return from the previous row's layer
        // is not part of this case.
        OpenSample();
        m_control.m_layerChanges.clear();
        const POINT at = MsecOf(*c.place);
        EXPECT_EQ(m_engine.MoveTo(at.x, at.y, c.mode, c.scale), c.moved);
        EXPECT_EQ(CurrentScale(m_engine), c.layer);
        EXPECT_EQ(m_engine.GetCurrentBlock()->m_strName, Text(c.block));
        EXPECT_EQ(m_engine.GetMapCoord()->GetScale(), c.layer);
        // Any other scale means the layer was switched: one event is expected, with the old scale
        // first and the new one second. Rows that end at 150,000, refused or not, must fire none.
        if (c.layer != 150000.0) {
            ASSERT_EQ(m_control.m_layerChanges.size(), 1u);
            EXPECT_EQ(m_control.m_layerChanges[0][0], 150000);
            EXPECT_EQ(m_control.m_layerChanges[0][1], static_cast<LONG>(c.layer));
        } else {
            EXPECT_TRUE(m_control.m_layerChanges.empty());
        }
        // Choshi is left out because it lies beyond the sheets of some layers, where the range of
        // the map can keep it from reaching the centre.
        if (c.moved && c.place != &kChoshi) {
            // Centred on the place, as far as the layer's range lets it.
            LONG x = 0;
            LONG y = 0;
            ASSERT_TRUE(m_engine.GetLogPoint(at.x, at.y, &x, &y));
            EXPECT_NEAR(x, kWidth / 2, 1);
            EXPECT_NEAR(y, kHeight / 2, 1);
        }
    }
}

// Both skip the layers between: from 150,000 Zoom goes straight to 30,000, and Wide from there to
// 3,000,000. A second call finds nothing further and answers FALSE. Unlike MoveTo, they report no
// layer change to the control.
TEST_F(MapEngineTest, ZoomAndWideJumpToTheFinestAndWidestLayerAtTheCentre)
{
    OpenSample();
    ShowAt(kTokyoStation, 150000);
    m_control.m_layerChanges.clear();
    EXPECT_TRUE(m_engine.Zoom());
    EXPECT_EQ(CurrentScale(m_engine), 30000.0);
    EXPECT_FALSE(m_engine.Zoom()) << "already the finest";
    EXPECT_TRUE(m_engine.Wide());
    EXPECT_EQ(CurrentScale(m_engine), 3000000.0);
    EXPECT_FALSE(m_engine.Wide());
    EXPECT_TRUE(m_control.m_layerChanges.empty()) << "neither fires LayerChanged";

    // The place stays at the centre through the switches.
    const POINT at = MsecOf(kTokyoStation);
    LONG x = 0;
    LONG y = 0;
    ASSERT_TRUE(m_engine.GetLogPoint(at.x, at.y, &x, &y));
    EXPECT_NEAR(x, kWidth / 2, 1);
    EXPECT_NEAR(y, kHeight / 2, 1);

    // SetLayerScale takes exact scales alone: 1234 is refused rather than matched to the nearest
    // layer, and the current layer stays.
    EXPECT_TRUE(m_engine.SetLayerScale(600000));
    EXPECT_EQ(CurrentScale(m_engine), 600000.0);
    EXPECT_FALSE(m_engine.SetLayerScale(1234));
    EXPECT_EQ(CurrentScale(m_engine), 600000.0);
    EXPECT_TRUE(m_control.m_layerChanges.empty());
}

TEST_F(MapEngineTest, TheLayerMenuListsTheLayersFromTheWidest)
{
    CMenu menu;
    menu.CreatePopupMenu();
    // The item with the base command 41000 holds the place of the layers, while 777 stands for an
    // item the engine must not touch. With no book the placeholder stays as a single item, with
    // the engine's own text.
    menu.AppendMenu(MF_STRING, 41000, "Dummy");
    menu.AppendMenu(MF_STRING, 777, "other");
    EXPECT_EQ(m_engine.BuildMenu(&menu, 0, 41000), 0) << "no book";
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "dummy");

    OpenSample();
    // The second round starts from a menu that already has the four layers. BuildMenu has to take
    // them out before it inserts, or the count would be 9 instead of 5 and commands would appear
    // twice.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(m_engine.BuildMenu(&menu, 0, 41000), 4);
        ASSERT_EQ(menu.GetMenuItemCount(), 5) << "the items replaced, not added again";
        const char* titles[] = {"&1 日本全図", "&2 関東地方", "&3 東京湾", "&4 市街図"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(menu.GetMenuItemID(i), 41000u + static_cast<UINT>(i));
            menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            EXPECT_EQ(text, Text(titles[i]));
        }
        EXPECT_EQ(menu.GetMenuItemID(4), 777u);
    }
    // The context menu's own popup got the layers at its set-up.
    EXPECT_EQ(Popup().GetMenuItemCount(), 5);
    EXPECT_EQ(Popup().GetMenuItemID(3), 41003u);
}

// The menu works on the clicked place, not on the centre of the view: it greys the layers without
// a sheet there, and a command moves the view to that place.
TEST_F(MapEngineTest, TheLayerMenuBeforeItShowsAndItsCommands)
{
    OpenSample();
    ShowAt(kTokyoStation, 150000);
    // Choshi: no sheet of the city maps or of the bay.
    LONG x = 0;
    LONG y = 0;
    const POINT choshi = MsecOf(kChoshi);
    ASSERT_TRUE(m_engine.GetLogPoint(choshi.x, choshi.y, &x, &y));
    const POINT point{x, y};
    m_engine.OnInitMenuPopup(&Popup(), 41000, &point);
    // From the widest layer down: 3,000,000 and 600,000 have a map at Choshi, 150,000 and 30,000
    // do not. The third is also the current layer, so it is grey and checked at once; one mark
    // does not replace the other.
    const UINT expected[] = {MF_ENABLED, MF_ENABLED, MF_GRAYED | MF_CHECKED, MF_GRAYED};
    for (UINT i = 0; i < 4; ++i)
        EXPECT_EQ(Popup().GetMenuState(41000 + i, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), expected[i]) << i;
    ASSERT_EQ(m_control.m_menus.back()->m_userItems.size(), 1u);
    // The control is told the base command and the number of layer items, 41000 and 4, so 41000 to
    // 41003 are taken.
    EXPECT_EQ(m_control.m_menus.back()->m_userItems[0], (std::array<UINT, 2>{41000, 4}));

    // Item 1 is the second layer from the widest; the clicked place becomes
    // the centre.
    m_control.m_layerChanges.clear();
    EXPECT_TRUE(m_engine.OnMenuCommand(1, &point));
    EXPECT_EQ(CurrentScale(m_engine), 600000.0);
    ASSERT_TRUE(m_engine.GetLogPoint(choshi.x, choshi.y, &x, &y));
    EXPECT_NEAR(x, kWidth / 2, 1);
    EXPECT_NEAR(y, kHeight / 2, 1);
    ASSERT_EQ(m_control.m_layerChanges.size(), 1u);
    EXPECT_EQ(m_control.m_layerChanges[0], (std::array<LONG, 2>{150000, 600000}));

    // Valid items are 0 to 3, so 4 is the first one past the end. Both bounds have to be checked
    // before the item is used as an index into the layers.
    EXPECT_FALSE(m_engine.OnMenuCommand(4, nullptr));
    EXPECT_FALSE(m_engine.OnMenuCommand(-1, nullptr));
    EXPECT_EQ(CurrentScale(m_engine), 600000.0) << "outside the list nothing happens";
    // A null point switches the layer without a new centre. The view still stands at Choshi, where
    // this layer has no sheet, so the command is carried out even for a layer the menu showed
    // grey.
    EXPECT_TRUE(m_engine.OnMenuCommand(3, nullptr));
    EXPECT_EQ(CurrentScale(m_engine), 30000.0);
}

// Both directions round to whole numbers, so a pixel or a millisecond may come back one off, but
// not more. A larger gap on one layer points to that layer's projection or scale.
TEST_F(MapEngineTest, PixelsAndPositionsRoundTripOnEveryLayer)
{
    OpenSample();
    for (const double scale : {30000.0, 150000.0, 600000.0, 3000000.0}) {
        SCOPED_TRACE(scale);
        ShowAt(kTokyoStation, static_cast<LONG>(scale));
        // Steps of 97 and 101 pixels give 8 rows of 11 points on each layer, spread over nearly
        // the whole view without a check of every pixel.
        for (LONG y = 0; y < kHeight; y += 97) {
            for (LONG x = 0; x < kWidth; x += 101) {
                LONG latitude = 0;
                LONG longitude = 0;
                ASSERT_TRUE(m_engine.GetLatLongPoint(x, y, &latitude, &longitude));
                LONG px = 0;
                LONG py = 0;
                ASSERT_TRUE(m_engine.GetLogPoint(latitude, longitude, &px, &py));
                EXPECT_LE(std::abs(px - x), 1) << x << "," << y;
                EXPECT_LE(std::abs(py - y), 1) << x << "," << y;
                double metreX = 0.0;
                double metreY = 0.0;
                ASSERT_TRUE(m_engine.LatLongToMeter(latitude, longitude, &metreX, &metreY));
                LONG back[2] = {0, 0};
                ASSERT_TRUE(m_engine.MeterToLatLong(metreX, metreY, &back[0], &back[1]));
                EXPECT_LE(std::abs(back[0] - latitude), 1);
                EXPECT_LE(std::abs(back[1] - longitude), 1);
            }
        }
    }
    // West of -30 degrees a longitude comes back east of 180: 80,000 pixels
    // of 300 m left of Japan on the Mercator map.
    ShowAt(kTokyoStation, 3000000);
    LONG latitude = 0;
    LONG longitude = 0;
    // The x lies far outside the view on purpose, since the conversion does not clip to the
    // window. A longitude of -80 degrees would come back as 280; the upper limit of 330 is -30 +
    // 360.
    ASSERT_TRUE(m_engine.GetLatLongPoint(-80000, kHeight / 2, &latitude, &longitude));
    EXPECT_GT(longitude, 180 * kMsec);
    EXPECT_LT(longitude, 330 * kMsec);
}

// Angles are in degrees clockwise from north: 0 to the north, 90 to the east, 180 to the south.
TEST_F(MapEngineTest, DistanceAndAngleOnTheSphere)
{
    EXPECT_EQ(m_engine.GetDistance(0, 0, kMsec, 0), 0.0) << "no book";
    OpenSample();
    const LONG north = 35 * kMsec;
    const LONG east = 139 * kMsec;
    // One degree of a meridian of the sphere of 6,370,300 m.
    EXPECT_NEAR(m_engine.GetDistance(north, east, north + kMsec, east), 6370300.0 * 0.0174532925, 0.01);
    EXPECT_NEAR(m_engine.GetAngle(north, east, north + kMsec, east), 0.0, 1e-9);
    // The tolerance is wide because the shortest way to a point on the same parallel sets out a
    // little north of east: at 35 degrees, over one degree, by about 0.29 degree.
    EXPECT_NEAR(m_engine.GetAngle(north, east, north, east + kMsec), 90.0, 0.5);
    // Degrees from the radians by the stored 57.295779578552306.
    EXPECT_NEAR(m_engine.GetAngle(north, east, north - kMsec, east), 180.0, 1e-6);
    EXPECT_EQ(m_engine.GetDistance(north, east, north, east), 0.0);
    EXPECT_EQ(m_engine.GetAngle(north, east, north, east), 0.0) << "equal points have no direction";
}

// The identity of the list's head, or 0 for an empty list; 0 is never the identity of an object,
// so it cannot be mistaken for one.
LONG FirstId(const CKivOverlayList& list)
{
    POSITION pos = list.GetHeadPosition();
    return pos ? static_cast<LONG>(list.GetObjectId(list.GetNext(pos))) : 0;
}

VARIANT Long(LONG value)
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_I4;
    variant.lVal = value;
    return variant;
}

// The call converts all the points asked for or none. The four arrays are checked before the first
// value is written, so a refused call leaves the output untouched, and its result is the number of
// points converted.
TEST_F(MapEngineTest, PointArraysConvertOnlyArraysLargeEnough)
{
    OpenSample();
    ShowAt(kTokyoStation, 150000);
    const POINT a = MsecOf(kTokyoStation);
    const POINT b = MsecOf(kPalaceGardens);
    // The first index picks x or y and the second the point, so expected[1][0] is the y of the
    // station.
    LONG expected[2][2];
    ASSERT_TRUE(m_engine.GetLogPoint(a.x, a.y, &expected[0][0], &expected[1][0]));
    ASSERT_TRUE(m_engine.GetLogPoint(b.x, b.y, &expected[0][1], &expected[1][1]));

    struct Case {
        const char* what;
        int points;
        // Which argument is spoilt: 0 none, 1..4 the latitudes, longitudes, x, y.
        int spoilt;
        int how;  // 0 too short, 1 shorts, 2 two dimensions, 3 no array, 4 by reference (fine)
        LONG result;
    };
    const Case cases[] = {
        {"two points", 2, 0, 0, 2},
        {"the first of three elements", 1, 0, 0, 1},
        {"no point", 0, 0, 0, 0},
        {"negative count", -3, 0, 0, 0},
        {"more points than elements", 3, 0, 0, 0},
        {"latitudes too short", 2, 1, 0, 0},
        {"longitudes as shorts", 2, 2, 1, 0},
        {"x too short", 2, 3, 0, 0},
        {"y of two dimensions", 2, 4, 2, 0},
        {"latitudes no array", 2, 1, 3, 0},
        {"x by reference", 2, 3, 4, 2},
        {"longitudes by reference", 2, 2, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CArrays arrays;
        // -7 marks elements that were not written. With one point asked for in arrays of two, the
        // second element must still hold it.
        VARIANT args[4] = {arrays.Longs({a.x, b.x}), arrays.Longs({a.y, b.y}), arrays.Longs({-7, -7}),
                           arrays.Longs({-7, -7})};
        if (c.spoilt) {
            VARIANT& spoilt = args[c.spoilt - 1];
            switch (c.how) {
            case 0: spoilt = arrays.Longs({-7}); break;
            case 1: spoilt = arrays.Longs({1, 2}, VT_I2); break;
            case 2: spoilt = arrays.TwoDimensional(2); break;
            case 3: spoilt = Long(5); break;
            // Wraps the array already in the argument, so the values stay the same and just the
            // way to reach them changes; that form has to be accepted.
            case 4: spoilt = arrays.ByReference(spoilt); break;
            }
        }
        EXPECT_EQ(m_engine.GetLogPointArray(args[0], args[1], static_cast<SHORT>(c.points), &args[2], &args[3]),
                  c.result);
        // Checked after refused calls as well: each way out has to undo its locks, since an array
        // left locked could not be destroyed by its owner.
        for (const VARIANT& arg : args)
            EXPECT_TRUE(CArrays::Unlocked(arg));
        // The spoilt output arrays are too short, of two dimensions or reached through a
        // reference, so they cannot be read as two plain values.
        if (c.spoilt == 3 || c.spoilt == 4)
            continue;
        const std::vector<LONG> x = CArrays::Values(args[2]);
        const std::vector<LONG> y = CArrays::Values(args[3]);
        for (int i = 0; i < 2; ++i) {
            const bool converted = i < c.result;
            EXPECT_EQ(x[static_cast<size_t>(i)], converted ? expected[0][i] : -7) << i;
            EXPECT_EQ(y[static_cast<size_t>(i)], converted ? expected[1][i] : -7) << i;
        }
    }

    // And back: the pixels give the places again.
    CArrays arrays;
    VARIANT x = arrays.Longs({expected[0][0], expected[0][1]});
    VARIANT y = arrays.Longs({expected[1][0], expected[1][1]});
    VARIANT latitudes = arrays.Longs({0, 0});
    VARIANT longitudes = arrays.Longs({0, 0});
    ASSERT_EQ(m_engine.GetLatLongPointArray(x, y, 2, &latitudes, &longitudes), 2);
    // With room for one of two longitudes the whole call is refused, as in the other direction.
    VARIANT shortOut = arrays.Longs({0});
    EXPECT_EQ(m_engine.GetLatLongPointArray(x, y, 2, &latitudes, &shortOut), 0);
    for (int i = 0; i < 2; ++i) {
        LONG px = 0;
        LONG py = 0;
        ASSERT_TRUE(m_engine.GetLogPoint(CArrays::Values(latitudes)[static_cast<size_t>(i)],
                                         CArrays::Values(longitudes)[static_cast<size_t>(i)], &px, &py));
        EXPECT_LE(std::abs(px - expected[0][i]), 1);
        EXPECT_LE(std::abs(py - expected[1][i]), 1);
    }
}

TEST_F(MapEngineTest, FiguresFromArraysWithTheirIdentities)
{
    CArrays arrays;
    const POINT a = MsecOf(kTokyoStation);
    const POINT b = MsecOf(kPalaceGardens);
    VARIANT latitudes = arrays.Longs({a.x, b.x, a.x});
    VARIANT longitudes = arrays.Longs({a.y, b.y, b.y});
    VARIANT missing;
    VariantInit(&missing);
    // An automation client passes an optional argument it leaves out as an error value with this
    // code. It has to count as "do not keep the style", not as a wrong type.
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    EXPECT_EQ(m_engine.AddPolyline(latitudes, longitudes, 3, missing), 0) << "no book";

    OpenSample();
    VARIANT keep;
    VariantInit(&keep);
    keep.vt = VT_BOOL;
    keep.boolVal = VARIANT_TRUE;
    VARIANT text;
    VariantInit(&text);
    // A string is no truth value here, and the figure is refused rather than added with a guess.
    // The short 0 below is accepted and counts as false.
    text.vt = VT_BSTR;
    text.bstrVal = nullptr;
    VARIANT shortKeep;
    VariantInit(&shortKeep);
    shortKeep.vt = VT_I2;
    shortKeep.iVal = 0;

    struct Case {
        const char* what;
        const VARIANT* latitudes;
        const VARIANT* longitudes;
        int points;
        const VARIANT* keep;
        bool added;
        BOOL ownStyle;
    };
    VARIANT shortLongitudes = arrays.Longs({a.y, b.y});
    VARIANT byReference = arrays.ByReference(longitudes);
    VARIANT notArray = Long(3);
    const Case cases[] = {
        {"left out", &latitudes, &longitudes, 3, &missing, true, FALSE},
        {"keep", &latitudes, &longitudes, 3, &keep, true, TRUE},
        {"short 0", &latitudes, &byReference, 2, &shortKeep, true, FALSE},
        {"a string", &latitudes, &longitudes, 3, &text, false, FALSE},
        {"no point", &latitudes, &longitudes, 0, &missing, false, FALSE},
        {"more points than longitudes", &latitudes, &shortLongitudes, 3, &missing, false, FALSE},
        {"no array", &notArray, &longitudes, 1, &missing, false, FALSE},
    };
    // Set before the figures are added, since a kept style is taken from the engine's settings at
    // that moment. Figures without their own style follow the engine's when drawn.
    m_engine.SetLineColor(RGB(1, 2, 3));
    for (const bool polygon : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (polygon ? " polygon" : " polyline"));
            const LONG id = polygon ? m_engine.AddPolygon(*c.latitudes, *c.longitudes, static_cast<SHORT>(c.points), *c.keep)
                                    : m_engine.AddPolyline(*c.latitudes, *c.longitudes, static_cast<SHORT>(c.points), *c.keep);
            EXPECT_EQ(id != 0, c.added);
            EXPECT_TRUE(CArrays::Unlocked(*c.latitudes));
            EXPECT_TRUE(CArrays::Unlocked(*c.longitudes));
            if (!id)
                continue;
            CKivFigureList& list = polygon ? m_engine.GetPolygonList() : m_engine.GetPolylineList();
            auto* figure = dynamic_cast<CUserFigure*>(list.FromObjectId(static_cast<DWORD>(id)));
            ASSERT_NE(figure, nullptr);
            EXPECT_EQ(figure->HasOwnStyle(), c.ownStyle);
            if (c.ownStyle) {
                EXPECT_EQ(figure->GetOwnStyle()->m_crPen, RGB(1, 2, 3));
            }
        }
    }

    // An identity names one object of one list.
    CKivFigureList& polygons = m_engine.GetPolygonList();
    // Polygons and polylines are both listed at this point, so an identity shared between the
    // lists would make one of the refusals below delete a wrong object.
    const LONG polygonId = FirstId(polygons);
    const LONG polylineId = FirstId(m_engine.GetPolylineList());
    EXPECT_FALSE(m_engine.DeletePolyline(polygonId));
    EXPECT_FALSE(m_engine.DeleteText(polygonId));
    EXPECT_FALSE(m_engine.DeletePolygon(polylineId));
    // Deleting the selected polygon has to clear the selection too; otherwise the engine would
    // keep a pointer to a deleted figure.
    m_engine.SetSelectedPolygon(polygons.FromObjectId(static_cast<DWORD>(polygonId)));
    EXPECT_TRUE(m_engine.DeletePolygon(polygonId));
    EXPECT_EQ(m_engine.GetSelectedPolygon(), nullptr);
    EXPECT_FALSE(m_engine.DeletePolygon(polygonId)) << "gone";
    EXPECT_TRUE(m_engine.DeletePolyline(polylineId));
    EXPECT_FALSE(m_engine.DeletePolyline(0));
}

TEST_F(MapEngineTest, TextsOnlyWhereTheBookHasAMap)
{
    const POINT station = MsecOf(kTokyoStation);
    EXPECT_EQ(m_engine.AddText(station.x, station.y, "x", 0, FALSE, 0, 0), 0) << "no book";
    OpenSample();
    // After the place come the title, the placement, the leader flag and the leader point. The
    // leader stands 1,000 milliseconds, one second of arc, north of the station, far enough to
    // tell the two points apart.
    const LONG id = m_engine.AddText(station.x, station.y, Text("東京駅"), 1, TRUE, station.x + 1000, station.y);
    ASSERT_NE(id, 0);
    auto* text = dynamic_cast<CMapShape*>(m_engine.GetTextList().FromObjectId(static_cast<DWORD>(id)));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTitle(), Text("東京駅"));
    EXPECT_EQ(text->GetPlacement(), 1u);
    CLatLong leader;
    EXPECT_TRUE(text->GetLeader(&leader));
    EXPECT_NEAR(leader.latitude, (station.x + 1000) / double(kMsec), 1e-9);

    // A text is refused where no layer has a map, and the list must not keep a half-added one: the
    // count stays 1.
    const POINT bangkok = MsecOf(kBangkok);
    EXPECT_EQ(m_engine.AddText(bangkok.x, bangkok.y, "x", 0, FALSE, 0, 0), 0) << "outside every layer";
    EXPECT_EQ(m_engine.GetTextList().GetCount(), 1);

    m_engine.SetSelectedText(text);
    EXPECT_FALSE(m_engine.DeleteText(0));
    EXPECT_FALSE(m_engine.DeleteText(id + 1000));
    EXPECT_TRUE(m_engine.DeleteText(id));
    EXPECT_EQ(m_engine.GetSelectedText(), nullptr);
    EXPECT_FALSE(m_engine.DeleteText(id));
}

// Palettes belong to the shelf and not to a book, so no area is opened here. The sample has two,
// numbered 0 and 1; a number outside, or the current one, answers FALSE and changes nothing.
TEST_F(MapEngineTest, PalettesByTheirPlaceInTheShelfsList)
{
    EXPECT_EQ(m_engine.GetPaletteID(), 0) << "the shelf's first palette";
    EXPECT_FALSE(m_engine.SetPaletteID(0)) << "already current";
    EXPECT_TRUE(m_engine.SetPaletteID(1));
    EXPECT_EQ(m_engine.GetPaletteID(), 1);
    EXPECT_EQ(m_engine.GetCurrentPalette()->m_strName, Text("夜間"));
    EXPECT_FALSE(m_engine.SetPaletteID(2));
    EXPECT_FALSE(m_engine.SetPaletteID(-1));
    EXPECT_EQ(m_engine.GetPaletteID(), 1);
}

TEST_F(MapEngineTest, BitmapMagnificationWithinItsRange)
{
    OpenSample();
    // Both ends, 0.25 and 4.0, are accepted. NaN compares false with everything, so a test written
    // as "below the minimum or above the maximum" would let it through; the value has to be shown
    // to lie inside.
    const std::pair<double, BOOL> cases[] = {{0.25, TRUE}, {4.0, TRUE}, {0.2499, FALSE}, {4.01, FALSE},
                                             {2.0, TRUE}, {std::nan(""), FALSE}};
    for (const auto& [value, accepted] : cases) {
        const double before = m_engine.GetBitmapMagnify();
        EXPECT_EQ(m_engine.SetBitmapMagnify(value, TRUE), accepted) << value;
        EXPECT_EQ(m_engine.GetBitmapMagnify(), accepted ? value : before);
        // The mapper has to follow at once, and to keep the old value after a refusal; otherwise
        // bitmaps and positions would be drawn at different sizes.
        EXPECT_EQ(m_engine.GetMapCoord()->GetMagnification(), m_engine.GetBitmapMagnify());
    }
}

TEST_F(MapEngineTest, WithoutABookTheMapOperationsAnswerNothing)
{
    // 7 is a value none of the calls would produce by clearing their output, so the checks below
    // can tell that a refused call left the variables alone.
    LONG x = 7;
    LONG y = 7;
    double metres = 7.0;
    EXPECT_FALSE(m_engine.MoveTo(0, 0, lmMostWide, 0));
    EXPECT_FALSE(m_engine.Zoom());
    EXPECT_FALSE(m_engine.Wide());
    EXPECT_FALSE(m_engine.SetLayerScale(150000));
    EXPECT_FALSE(m_engine.GetLogPoint(0, 0, &x, &y));
    EXPECT_FALSE(m_engine.GetLatLongPoint(0, 0, &x, &y));
    EXPECT_FALSE(m_engine.LatLongToMeter(0, 0, &metres, &metres));
    EXPECT_FALSE(m_engine.MeterToLatLong(0, 0, &x, &y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(metres, 7.0);
    EXPECT_EQ(m_engine.GetAngle(0, 0, kMsec, 0), 0.0);
    // Layer items of an area that is gone are not left behind.
    OpenSample();
    // Closing the area takes the layers away while the menu made for them may still send a
    // command. The current layer has to be null by then, and the command must find no layer to
    // switch to.
    EXPECT_TRUE(m_engine.CloseArea());
    EXPECT_EQ(m_engine.GetCurrentLayer(), nullptr);
    m_engine.OnMenuCommand(0, nullptr);
    EXPECT_FALSE(m_engine.MoveTo(0, 0, lmMostWide, 0));
}

} // namespace
