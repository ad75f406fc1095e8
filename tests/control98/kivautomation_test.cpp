// The automation objects the map control hands to hosts, made as the control
// makes them for an engine over the sample atlas and called by dispatch
// identifier: the area, layer, palette and user-area collections with
// their items, and the context menu. Objects a host holds longer than their
// collection, area or control answer as empty.

#include "mapenginesupport.h"

#include "support/dispatchcalls.h"

#include "control98/bookmodel.h"
#include "control98/kivautomationobjects.h"
#include "control98/kivcontextmenu.h"
#include "control98/layerintersect.h"
#include "control98/mapscroller.h"

#include "platform/com/variant.h"
#include "support/winsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace control98;
using namespace maptest;
using dispatchtest::Call;
using dispatchtest::RefusalOf;

constexpr LONG kDegree = 3600000;

// The control as far as its objects see it: the engine's site, making the
// real objects.
class CObjectControl : public CFakeControl {
public:
    CObjectControl(CWnd* window, CKivBookSource* module) : CFakeControl(window), m_objects(this, module) {}

    IDispatch* CreateAreaCollection() override { return m_objects.CreateAreaCollection(); }
    IDispatch* CreateUserAreaCollection() override { return m_objects.CreateUserAreaCollection(); }
    IDispatch* CreateLayerCollection(CKivBook* book, CKivMapEngine* engine) override
    {
        return m_objects.CreateLayerCollection(book, engine);
    }
    IDispatch* CreatePaletteCollection(CKivMapEngine*) override { return m_objects.CreatePaletteCollection(); }
    CKivMenuObject* CreateContextMenu(UINT menuId) override { return m_objects.CreateContextMenu(menuId); }

    CKivAutomationObjects m_objects;
};

// An object of a collection or a property, held as a host holds it.
using Held = std::unique_ptr<COleDispatchDriver>;

Held Hold(IDispatch* object)
{
    return std::make_unique<COleDispatchDriver>(object);
}

class AutomationTest : public ::testing::Test {
protected:
    AutomationTest()
    {
        EXPECT_TRUE(m_window.CreateEx(0, nullptr, "map", WS_POPUP, 0, 0, 400, 300, 0, 0));
    }
    ~AutomationTest() override { m_window.DestroyWindow(); }

    void OpenSample()
    {
        ASSERT_TRUE(m_engine.SetArea(kAreaCode));
        m_engine.InitAreaView();
    }
    Held Areas() { return Hold(m_engine.GetAreaCollect()); }
    Held UserAreas() { return Hold(m_engine.GetUserAreaCollect()); }
    Held Layers() { return Hold(m_engine.GetLayerCollect()); }
    Held Palettes() { return Hold(m_engine.GetPaletteCollect()); }
    Held Menu() { return Hold(m_engine.GetContextMenuObject()->GetIDispatch(TRUE)); }
    static Held Item(const COleDispatchDriver& collection, LONG index, DISPID item = 2)
    {
        return Hold(Call<IDispatch*>(collection, item, VT_DISPATCH, VTS_I4, index));
    }
    static LONG Count(const COleDispatchDriver& collection) { return Call<LONG>(collection, 1, VT_I4); }
    static CString Title(const COleDispatchDriver& item) { return Call<CString>(item, 1, VT_BSTR); }

    SampleAtlasMachine m_machine;
    CFakeModule m_module;
    CWnd m_window;
    CObjectControl m_control{&m_window, &m_module};
    CKivMapEngine m_engine{&m_module, &m_control};
};

// Count, Item by its dispatch identifier and by the default member (0), and
// indexes outside 0 to Count - 1, which give no object.
TEST_F(AutomationTest, CollectionsCountAndIndexTheirItems)
{
    OpenSample();
    const Held areas = Areas();
    const Held layers = Layers();
    const Held palettes = Palettes();
    const Held userAreas = UserAreas();
    struct Case {
        const char* name;
        const COleDispatchDriver* collection;
        DISPID item;
        LONG count;
        const char* first;  // title of item 0
        const char* last;   // title of item Count - 1
    };
    const Case cases[] = {
        {"areas", areas.get(), 2, 1, "サンプル地図帳 関東", "サンプル地図帳 関東"},
        {"layers", layers.get(), 2, 4, "日本全図", "市街図"},
        {"palettes", palettes.get(), 2, 2, "標準", "夜間"},
        {"user areas", userAreas.get(), 4, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.collection->m_lpDispatch, nullptr);
        EXPECT_EQ(Count(*c.collection), c.count);
        if (c.first) {
            EXPECT_EQ(Title(*Item(*c.collection, 0, c.item)), Text(c.first));
            EXPECT_EQ(Title(*Item(*c.collection, 0, 0)), Text(c.first)) << "the default member";
            EXPECT_EQ(Title(*Item(*c.collection, c.count - 1, c.item)), Text(c.last));
        }
        for (const LONG outside : {LONG(-1), c.count, LONG(0x7FFFFFFF)})
            EXPECT_EQ(Item(*c.collection, outside, c.item)->m_lpDispatch, nullptr) << outside;
        // Read-only: a put is refused.
        EXPECT_EQ(RefusalOf([&] { c.collection->SetProperty(1, VT_I4, 5L); }).code, CTL_E_SETNOTSUPPORTED);
    }
}

TEST_F(AutomationTest, AnAreaAndWhereItsMapLies)
{
    const Held area = Item(*Areas(), 0);
    EXPECT_EQ(Call<CString>(*area, 2, VT_BSTR), kAreaCode);
    const auto include = [&](const Place& place) {
        const POINT at = MsecOf(place);
        return Call<LONG>(*area, 3, VT_BOOL, VTS_I4 VTS_I4, at.x, at.y);
    };
    const auto includeLayer = [&](const Place& place, SHORT mode) {
        const POINT at = MsecOf(place);
        return Call<LONG>(*area, 4, VT_I4, VTS_I4 VTS_I4 VTS_I2 VTS_I4, at.x, at.y, mode, 0L);
    };
    struct Case {
        const Place* place;
        BOOL included;
        LONG widest;    // IncludeLayer with lmMostWide
        LONG narrowest; // and with lmMostNarrow
    };
    const Case cases[] = {
        {&kTokyoStation, TRUE, 3000000, 30000},
        {&kYokohamaStation, TRUE, 3000000, 30000},
        {&kMiddleOfTokyoBay, TRUE, 3000000, 150000},
        {&kChoshi, TRUE, 3000000, 600000},
        {&kBangkok, FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place->name);
        EXPECT_EQ(include(*c.place), c.included);
        EXPECT_EQ(includeLayer(*c.place, lmMostWide), c.widest);
        EXPECT_EQ(includeLayer(*c.place, lmMostNarrow), c.narrowest);
        for (const SHORT mode : {SHORT(lmWideWhenNomatch), SHORT(lmNarrowWhenNomatch), SHORT(lmNoChange), SHORT(7)})
            EXPECT_EQ(includeLayer(*c.place, mode), 0) << "mode " << mode;
    }
    EXPECT_EQ(m_module.m_nOpen, 0) << "every test releases the book it opened";

    // The layer covering a rectangle completely, from the scale asked on.
    const POINT tokyo = MsecOf(kTokyoStation);
    const struct {
        LONG half;   // of the rectangle's side, milliseconds
        LONG scale;
        LONG layer;
    } rectangles[] = {
        {10000, 0, 30000},
        {10000, 100000, 150000},
        {10000, 30000, 30000},
        {10000, 5000000, 0},
        {0, 0, 30000},
        {kDegree / 2, 0, 600000},
    };
    for (const auto& r : rectangles)
        EXPECT_EQ(Call<LONG>(*area, 5, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, tokyo.x - r.half,
                             tokyo.y - r.half, tokyo.x + r.half, tokyo.y + r.half, r.scale),
                  r.layer)
            << "half side " << r.half << ", scale " << r.scale;
    const POINT bangkok = MsecOf(kBangkok);
    EXPECT_EQ(Call<LONG>(*area, 5, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, bangkok.x, bangkok.y, bangkok.x + 1000,
                         bangkok.y + 1000, 0L),
              0);
    EXPECT_EQ(m_module.m_nOpen, 0);

    // Without a window the point tests answer FALSE and 0.
    m_window.DestroyWindow();
    EXPECT_FALSE(include(kTokyoStation));
    EXPECT_EQ(includeLayer(kTokyoStation, lmMostWide), 0);
    EXPECT_EQ(m_module.m_nOpen, 0);
}

TEST_F(AutomationTest, TheLayersOfTheOpenArea)
{
    EXPECT_EQ(Count(*Layers()), 0) << "no area, no layers";
    OpenSample();
    const Held layers = Layers();
    const struct {
        const char* title;
        LONG scale;
    } expected[] = {{"日本全図", 3000000}, {"関東地方", 600000}, {"東京湾", 150000}, {"市街図", 30000}};
    std::vector<Held> items;
    for (LONG i = 0; i < 4; ++i) {
        items.push_back(Item(*layers, i));
        EXPECT_EQ(Title(*items.back()), Text(expected[i].title));
        EXPECT_EQ(Call<LONG>(*items.back(), 2, VT_I4), expected[i].scale);
    }

    // Enabled: whether the layer holds the centre of the window, which shows
    // Tokyo Station.
    m_engine.GetScroller()->OnSize(0, 400, 300);
    const POINT tokyo = MsecOf(kTokyoStation);
    ASSERT_TRUE(m_engine.MoveTo(tokyo.x, tokyo.y, lmNoChange, 0));
    for (const Held& item : items)
        EXPECT_TRUE(Call<LONG>(*item, 3, VT_BOOL)) << Title(*item).str();
    const POINT choshi = MsecOf(kChoshi);
    ASSERT_TRUE(m_engine.MoveTo(choshi.x, choshi.y, lmMostNarrow, 0));
    const BOOL enabledAtChoshi[] = {TRUE, TRUE, FALSE, FALSE};
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(Call<LONG>(*items[i], 3, VT_BOOL), enabledAtChoshi[i]) << i;

    const auto include = [](const COleDispatchDriver& item, const POINT& at) {
        return Call<LONG>(item, 4, VT_BOOL, VTS_I4 VTS_I4, at.x, at.y);
    };
    EXPECT_TRUE(include(*items[3], tokyo));
    EXPECT_FALSE(include(*items[3], choshi));
    EXPECT_TRUE(include(*items[0], choshi));
    EXPECT_FALSE(include(*items[0], MsecOf(kBangkok)));

    // Intersect: how much of a rectangle the layer's pages cover.
    const auto intersect = [](const COleDispatchDriver& item, const POINT& centre, LONG half) {
        VARIANT factor{};
        factor.vt = VT_R8;
        factor.dblVal = 2.0;  // not used
        return Call<LONG>(item, 5, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_VARIANT, centre.x - half, centre.y - half,
                          centre.x + half, centre.y + half, factor);
    };
    EXPECT_EQ(intersect(*items[3], tokyo, 10000), irCompletely);
    EXPECT_EQ(intersect(*items[3], tokyo, kDegree / 2), irPartially);
    EXPECT_EQ(intersect(*items[3], MsecOf(kBangkok), 10000), irNolap);

    // Without a window the point tests answer FALSE; the rectangle test
    // needs none.
    m_window.DestroyWindow();
    EXPECT_FALSE(Call<LONG>(*items[3], 3, VT_BOOL));
    EXPECT_FALSE(include(*items[3], tokyo));
    EXPECT_EQ(intersect(*items[3], tokyo, 10000), irCompletely);
}

// The layers go with their book: items a host still holds from an area
// that was closed, or from a control that ended, answer as empty.
TEST_F(AutomationTest, LayerItemsOfAnAreaThatWentAnswerAsEmpty)
{
    OpenSample();
    Held layers = Layers();
    const Held widest = Item(*layers, 0);
    ASSERT_EQ(Call<LONG>(*widest, 2, VT_I4), 3000000);

    ASSERT_TRUE(m_engine.CloseArea());
    m_engine.InitAreaView();
    EXPECT_EQ(m_module.m_nOpen, 0) << "the book is gone";
    EXPECT_EQ(Count(*layers), 4) << "the old collection lives while it is held";
    const Held second = Item(*layers, 1);
    for (const COleDispatchDriver* item : {widest.get(), second.get()}) {
        EXPECT_EQ(Title(*item), "");
        EXPECT_EQ(Call<LONG>(*item, 2, VT_I4), 0);
        EXPECT_FALSE(Call<LONG>(*item, 3, VT_BOOL));
        const POINT tokyo = MsecOf(kTokyoStation);
        EXPECT_FALSE(Call<LONG>(*item, 4, VT_BOOL, VTS_I4 VTS_I4, tokyo.x, tokyo.y));
        VARIANT missing{};
        EXPECT_EQ(Call<LONG>(*item, 5, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_VARIANT, tokyo.x, tokyo.y, tokyo.x + 1,
                             tokyo.y + 1, missing),
                  irNolap);
    }
    layers.reset();
    EXPECT_EQ(Title(*widest), "") << "and after its collection ended";
}

TEST_F(AutomationTest, ObjectsOutliveTheirControlAsEmpty)
{
    auto control = std::make_unique<CObjectControl>(&m_window, &m_module);
    auto engine = std::make_unique<CKivMapEngine>(&m_module, control.get());
    ASSERT_TRUE(engine->SetArea(kAreaCode));
    engine->InitAreaView();
    const Held areas = Hold(engine->GetAreaCollect());
    const Held area = Item(*areas, 0);
    const Held layer = Item(*Hold(engine->GetLayerCollect()), 3);
    const Held palette = Item(*Hold(engine->GetPaletteCollect()), 1);
    const Held userAreas = Hold(engine->GetUserAreaCollect());
    const Held menu = Hold(engine->GetContextMenuObject()->GetIDispatch(TRUE));

    // As the control ends: the links cut, then the engine.
    control->m_objects.CutLinks();
    engine.reset();
    control.reset();

    const POINT tokyo = MsecOf(kTokyoStation);
    EXPECT_EQ(Count(*areas), 1);
    EXPECT_EQ(Call<CString>(*area, 2, VT_BSTR), kAreaCode);
    EXPECT_FALSE(Call<LONG>(*area, 3, VT_BOOL, VTS_I4 VTS_I4, tokyo.x, tokyo.y)) << "no control, no window";
    EXPECT_EQ(Title(*layer), "");
    EXPECT_FALSE(Call<LONG>(*layer, 4, VT_BOOL, VTS_I4 VTS_I4, tokyo.x, tokyo.y));
    EXPECT_EQ(Title(*palette), "") << "its collection ended with the engine";
    EXPECT_EQ(Call<SHORT>(*palette, 2, VT_I2), -1);
    EXPECT_FALSE(Call<LONG>(*userAreas, 2, VT_BOOL, VTS_BSTR VTS_BSTR, "usr1", "K:\\SAMPLE\\Sample.ini"))
        << "nothing is added for a control that is gone";
    EXPECT_EQ(m_module.m_shelf.GetEntryData("USR1"), nullptr);
    EXPECT_TRUE(Call<LONG>(*menu, 1, VT_BOOL)) << "the menu needs no control";
}

TEST_F(AutomationTest, PalettesByTheirPlaceInTheList)
{
    const Held palettes = Palettes();
    for (LONG i = 0; i < 2; ++i)
        EXPECT_EQ(Call<SHORT>(*Item(*palettes, i), 2, VT_I2), i);
    const Held night = Item(*palettes, 1);
    EXPECT_EQ(RefusalOf([&] { night->SetProperty(2, VT_I2, SHORT(0)); }).code, CTL_E_SETNOTSUPPORTED);
}

TEST_F(AutomationTest, UserAreasLiveAsLongAsTheirCollection)
{
    Held userAreas = UserAreas();
    const auto append = [&](const char* code, const char* ini) {
        return Call<LONG>(*userAreas, 2, VT_BOOL, VTS_BSTR VTS_BSTR, code, ini);
    };
    const auto remove = [&](const char* code) { return Call<LONG>(*userAreas, 3, VT_BOOL, VTS_BSTR, code); };
    constexpr const char* kIni = "K:\\SAMPLE\\Sample.ini";

    // Codes are kept in upper case.
    EXPECT_TRUE(append("usr1", kIni));
    EXPECT_TRUE(append("Usr2", kIni));
    EXPECT_EQ(Count(*userAreas), 2);
    const Held first = Item(*userAreas, 0, 4);
    EXPECT_EQ(Call<CString>(*first, 2, VT_BSTR), "USR1");
    EXPECT_EQ(Title(*first), Text("サンプル地図帳 関東"));
    EXPECT_EQ(Call<CString>(*Item(*userAreas, 1, 0), 2, VT_BSTR), "USR2");
    EXPECT_NE(m_module.m_shelf.GetEntryData("USR1"), nullptr);
    CString code = "usr1";
    EXPECT_TRUE(m_engine.IsValidAreaCode(code)) << "the control may show it";

    // An INI file that cannot be read reaches the host as an automation
    // exception, and nothing is added.
    EXPECT_NE(RefusalOf([&] { append("usr3", "K:\\SAMPLE\\None.ini"); }).code, 0);
    EXPECT_EQ(Count(*userAreas), 2);
    EXPECT_EQ(m_module.m_shelf.GetEntryData("USR3"), nullptr);

    // Deleting: the area leaves the shelf and its item the collection; the
    // item a host still holds answers as empty.
    EXPECT_TRUE(remove("Usr1"));
    EXPECT_EQ(Count(*userAreas), 1);
    EXPECT_EQ(m_module.m_shelf.GetEntryData("USR1"), nullptr);
    EXPECT_EQ(Title(*first), "");
    EXPECT_FALSE(remove("USR1")) << "gone already";
    EXPECT_FALSE(remove("KIV900")) << "installed areas are not the collection's";
    EXPECT_NE(m_module.m_shelf.GetEntryData("KIV900"), nullptr);

    // An area the shelf holds but this collection did not add: it goes, and
    // that counts as done.
    ASSERT_TRUE(m_module.m_shelf.AddBook("OTHER", kIni));
    EXPECT_TRUE(remove("other"));
    EXPECT_EQ(m_module.m_shelf.GetEntryData("OTHER"), nullptr);
    EXPECT_EQ(Count(*userAreas), 1);

    // An area a control shows cannot be replaced or deleted.
    ASSERT_TRUE(m_engine.SetArea("USR2"));
    EXPECT_FALSE(append("usr2", kIni));
    EXPECT_FALSE(remove("USR2"));
    EXPECT_EQ(Count(*userAreas), 1);
    m_engine.CloseArea();

    // A collection's end takes its areas off the shelf, and the items a
    // host still holds answer as empty.
    {
        CObjectControl control(&m_window, &m_module);
        auto engine = std::make_unique<CKivMapEngine>(&m_module, &control);
        Held areas = Hold(engine->GetUserAreaCollect());
        EXPECT_EQ(Count(*areas), 0) << "each collection lists only its own";
        ASSERT_TRUE(Call<LONG>(*areas, 2, VT_BOOL, VTS_BSTR VTS_BSTR, "usr5", kIni));
        const Held item = Item(*areas, 0, 4);
        areas.reset();
        EXPECT_NE(m_module.m_shelf.GetEntryData("USR5"), nullptr) << "the engine still holds the collection";
        engine.reset();
        EXPECT_EQ(m_module.m_shelf.GetEntryData("USR5"), nullptr);
        EXPECT_EQ(Title(*item), "");
        EXPECT_EQ(Call<CString>(*item, 2, VT_BSTR), "USR5");
    }
    EXPECT_NE(m_module.m_shelf.GetEntryData("USR2"), nullptr) << "another collection's area stays";
}

// Two controls' user-area collections over one shelf: an area appended
// twice is listed once; one that leaves the shelf through either leaves
// both; a collection that ends leaves on the shelf what the other lists.
TEST_F(AutomationTest, AUserAreaLeavesEveryCollectionThatListsIt)
{
    CObjectControl other(&m_window, &m_module);
    auto otherEngine = std::make_unique<CKivMapEngine>(&m_module, &other);
    const Held mine = UserAreas();
    Held theirs = Hold(otherEngine->GetUserAreaCollect());
    const auto append = [](const COleDispatchDriver& areas, const char* code) {
        return Call<LONG>(areas, 2, VT_BOOL, VTS_BSTR VTS_BSTR, code, "K:\\SAMPLE\\Sample.ini");
    };

    ASSERT_TRUE(append(*mine, "usr1"));
    ASSERT_TRUE(append(*mine, "USR1"));
    EXPECT_EQ(Count(*mine), 1) << "one area, listed once";
    ASSERT_TRUE(append(*theirs, "usr1"));
    ASSERT_EQ(Count(*theirs), 1);
    EXPECT_TRUE(Call<LONG>(*theirs, 3, VT_BOOL, VTS_BSTR, "usr1"));
    EXPECT_EQ(Count(*theirs), 0);
    EXPECT_EQ(Count(*mine), 0) << "gone from the shelf, gone from every list";

    ASSERT_TRUE(append(*mine, "usr2"));
    ASSERT_TRUE(append(*theirs, "usr2"));
    theirs.reset();
    otherEngine.reset();
    EXPECT_NE(m_module.m_shelf.GetEntryData("USR2"), nullptr) << "still listed by the first";
    ASSERT_EQ(Count(*mine), 1);
    EXPECT_EQ(Title(*Item(*mine, 0, 4)), Text("サンプル地図帳 関東"));
}

TEST_F(AutomationTest, TheContextMenuAndTheHostsItems)
{
    const Held menu = Menu();
    CKivContextMenu& object = static_cast<CKivContextMenu&>(*m_engine.GetContextMenuObject());
    CMenu& popup = *object.GetPopupMenu();
    CString text;
    ASSERT_EQ(popup.GetMenuItemCount(), 1);
    EXPECT_EQ(popup.GetMenuItemID(0), CKivMapEngine::kFirstLayerItem);
    popup.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "dummy") << "the layer items of no area";

    // Enabled and NotifyWnd, read and written.
    EXPECT_TRUE(Call<LONG>(*menu, 1, VT_BOOL));
    menu->SetProperty(1, VT_BOOL, FALSE);
    EXPECT_FALSE(Call<LONG>(*menu, 1, VT_BOOL));
    menu->SetProperty(1, VT_BOOL, TRUE);
    EXPECT_TRUE(Call<LONG>(*menu, 1, VT_BOOL));
    EXPECT_EQ(Call<LONG>(*menu, 2, VT_I4), 0);
    wintest::CRecorderWnd host({WM_COMMAND});
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 50, 50, 0, 0));

    // The host's items, at the top and the end.
    const auto add = [&](DISPID where, LONG flags, LONG id, const char* item) {
        return Call<LONG>(*menu, where, VT_BOOL, VTS_I4 VTS_I4 VTS_BSTR, flags, id, item);
    };
    EXPECT_TRUE(add(3, MF_STRING, 50001, "top"));
    EXPECT_TRUE(add(4, MF_GRAYED | MF_CHECKED, 50002, "tail"));
    EXPECT_TRUE(add(4, MF_SEPARATOR, 0, ""));
    EXPECT_FALSE(add(4, MF_POPUP, 50003, "sub-menu")) << "a sub-menu cannot come as a number";
    ASSERT_EQ(popup.GetMenuItemCount(), 4);
    const UINT ids[] = {50001, CKivMapEngine::kFirstLayerItem, 50002, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(popup.GetMenuItemID(i), ids[i]) << i;

    // Before the menu shows, the host's items are enabled and unchecked.
    OpenSample();
    m_engine.OnInitMenuPopup(&popup, CKivMapEngine::kFirstLayerItem, nullptr);
    EXPECT_EQ(popup.GetMenuItemCount(), 7) << "four layer items in place of the one";
    EXPECT_EQ(popup.GetMenuState(50002, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u);

    // The host's commands go to the notify window, once it has one.
    const struct {
        UINT id;
        bool notified;
    } commands[] = {{50001, true}, {50002, true}, {CKivMapEngine::kFirstLayerItem + 1, false}, {50009, false}};
    for (bool withWindow : {false, true}) {
        if (withWindow)
            menu->SetProperty(2, VT_I4, static_cast<LONG>(host.m_hWnd));
        for (const auto& c : commands) {
            EXPECT_EQ(object.NotifyCommand(c.id, 7, CKivMapEngine::kFirstLayerItem, 4), withWindow && c.notified)
                << c.id;
        }
    }
    EXPECT_EQ(Call<LONG>(*menu, 2, VT_I4), static_cast<LONG>(host.m_hWnd));
    ASSERT_TRUE(wintest::PumpUntil([&] { return host.m_messages.size() >= 2; }));
    const std::vector<wintest::Message> posted{{WM_COMMAND, 50001, 7}, {WM_COMMAND, 50002, 7}};
    EXPECT_EQ(host.m_messages, posted);

    EXPECT_TRUE(Call<LONG>(*menu, 5, VT_BOOL, VTS_I4, 50001L));
    EXPECT_FALSE(Call<LONG>(*menu, 5, VT_BOOL, VTS_I4, 50001L)) << "deleted already";
    EXPECT_EQ(popup.GetMenuItemID(0), CKivMapEngine::kFirstLayerItem);
    host.DestroyWindow();
    EXPECT_FALSE(object.NotifyCommand(50002, 0, CKivMapEngine::kFirstLayerItem, 4)) << "the window is gone";
}

TEST_F(AutomationTest, AMenuOfAnotherResourceHasNoItems)
{
    auto* menu = new CKivContextMenu(202);
    const COleDispatchDriver driver(menu->GetIDispatch(FALSE));
    EXPECT_EQ(menu->GetPopupMenu(), nullptr);
    EXPECT_FALSE(Call<LONG>(driver, 3, VT_BOOL, VTS_I4 VTS_I4 VTS_BSTR, 0L, 50001L, "top"));
    EXPECT_FALSE(Call<LONG>(driver, 4, VT_BOOL, VTS_I4 VTS_I4 VTS_BSTR, 0L, 50001L, "tail"));
    EXPECT_FALSE(Call<LONG>(driver, 5, VT_BOOL, VTS_I4, 50001L));
    driver.SetProperty(2, VT_I4, 5L);
    EXPECT_FALSE(menu->NotifyCommand(50001, 0, 41000, 4));
}

} // namespace
