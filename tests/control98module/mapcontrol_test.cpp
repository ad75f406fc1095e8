// The map control as a host that has only vstrn98.ocx's registration sees
// it: made by class identifier as child window 1012, over the sample atlas
// installed as its registry file installs it (area KIV900 on drive K:, the
// checkout's data folder, only read). Its properties read and written by
// dispatch identifier, saved and loaded through a property bag, the area
// codes it refuses, the events it fires and the objects it hands out.

#include "maphost.h"

#include "platform/com/iperpropertybrowsing.h"
#include "platform/com/ipersist.h"
#include "platform/com/propertybag.h"
#include "support/controlproperties.h"
#include "support/dispatchcalls.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using controltest::ExpectAreaCodesRefused;
using controltest::ExpectFreshProperties;
using controltest::ExpectWritesReadBack;
using controltest::GetText;
using controltest::Property;
using controltest::PutText;
using controltest::Refusal;
using controltest::Write;
using controltest::kAreaRefused;
using dispatchtest::Call;
using dispatchtest::RefusalOf;
using platform::text::Cp932ToUtf8;

constexpr const char* kSampleIni = "K:\\SAMPLE\\Sample.ini";
constexpr UINT kReloadArea = 0x4A4;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The properties a host reads and writes, with what the control starts with.
const Property kProperties[] = {
    {"AreaCode", 1, VT_BSTR, "", true},
    {"AreaCollect", 2, VT_DISPATCH, "object", false},
    {"LayerCollect", 3, VT_DISPATCH, "object", false},
    {"LayerScale", 4, VT_I4, "0", true},
    {"ScrollBar", 5, VT_BOOL, "1", true},
    {"MouseScroll", 6, VT_BOOL, "1", true},
    {"ContextMenu", 7, VT_DISPATCH, "object", false},
    {"IsScrolling", 8, VT_BOOL, "0", false},
    {"VisibleText", 9, VT_BOOL, "1", true},
    {"VisiblePolyline", 10, VT_BOOL, "1", true},
    {"VisiblePolygon", 11, VT_BOOL, "1", true},
    {"LineWidth", 12, VT_I2, "1", true},
    {"FillStyle", 13, VT_I2, "0", true},
    {"LineColor", 14, VT_I4, "0", true},
    {"FillColor", 15, VT_I4, "16777215", true},
    {"HatchColor", 16, VT_I4, "0", true},
    {"PaletteCollect", 17, VT_DISPATCH, "object", false},
    {"PaletteID", 18, VT_I2, "0", true},
    {"BitmapMagnify", 19, VT_R8, "1", true},
    {"UserAreaCollect", 20, VT_DISPATCH, "object", false},
    {"PageTitle", 21, VT_BSTR, "", false},
    {"DetailedArea", 22, VT_BOOL, "0", true},
    {"Appearance", -520, VT_I2, "1", true},
    {"Enabled", -514, VT_BOOL, "1", true},
    {"BorderStyle", -504, VT_I2, "0", true},
    {"hWnd", -515, VT_I4, nullptr, false},
};

IPersistPropertyBag* Persistence(const CWnd& map)
{
    void* persist = nullptr;
    EXPECT_EQ(map.GetControlUnknown()->QueryInterface(IID_IPersistPropertyBag, &persist), S_OK);
    return static_cast<IPersistPropertyBag*>(persist);
}

using MapControlTest = MapHostTest;

TEST_F(MapControlTest, MadeByItsClassAsChild1012)
{
    CWnd& map = NewMap();
    ASSERT_NE(map.GetSafeHwnd(), 0u);
    EXPECT_EQ(map.GetDlgCtrlID(), 1012);
    EXPECT_EQ(map.GetParent(), &m_host);
    ASSERT_NE(m_host.GetDlgItem(1012), nullptr);
    EXPECT_EQ(m_host.GetDlgItem(1012)->GetSafeHwnd(), map.GetSafeHwnd());
    EXPECT_EQ(GetText(map, -515, VT_I4), std::to_string(map.GetSafeHwnd()));
    CRect client;
    map.GetClientRect(&client);
    EXPECT_EQ(client.Width(), kWidth);
}

// Every property as a fresh control has it, and as a host writes it and
// reads it back; the read-only ones refuse a write.
TEST_F(MapControlTest, EveryPropertyReadAndWritten)
{
    CWnd& map = NewMap();
    ExpectFreshProperties(map, kProperties);

    const Write writes[] = {
        {"AreaCode", 1, VT_BSTR, "kiv900", "KIV900"},  // codes are upper case
        {"LayerScale", 4, VT_I4, "600000", "600000"},
        {"LayerScale", 4, VT_I4, "1234", "600000"},  // no layer of that scale
        {"ScrollBar", 5, VT_BOOL, "0", "0"},
        {"MouseScroll", 6, VT_BOOL, "0", "0"},
        {"VisibleText", 9, VT_BOOL, "0", "0"},
        {"VisiblePolyline", 10, VT_BOOL, "0", "0"},
        {"VisiblePolygon", 11, VT_BOOL, "0", "0"},
        {"LineWidth", 12, VT_I2, "3", "3"},
        {"FillStyle", 13, VT_I2, "6", "6"},
        {"LineColor", 14, VT_I4, "255", "255"},
        {"FillColor", 15, VT_I4, "65280", "65280"},
        {"HatchColor", 16, VT_I4, "16711680", "16711680"},
        {"PaletteID", 18, VT_I2, "1", "1"},
        {"PaletteID", 18, VT_I2, "7", "1"},  // no such palette
        {"BitmapMagnify", 19, VT_R8, "2", "2"},
        {"BitmapMagnify", 19, VT_R8, "8", "2"},  // beyond 4
        {"DetailedArea", 22, VT_BOOL, "1", "1"},
        {"Appearance", -520, VT_I2, "0", "0"},
        {"BorderStyle", -504, VT_I2, "1", "1"},
        {"Enabled", -514, VT_BOOL, "0", "0"},
        {"Enabled", -514, VT_BOOL, "1", "1"},
        {"ScrollBar", 5, VT_BOOL, "1", "1"},
        {"AreaCode", 1, VT_BSTR, "", ""},
        {"LayerScale", 4, VT_I4, "600000", "0"},  // no area, no layer
    };
    ExpectWritesReadBack(map, writes);

    // In user mode the window shows only while the control is enabled.
    PutText(map, -514, VT_BOOL, "0");
    EXPECT_FALSE(map.IsWindowVisible());
    PutText(map, -514, VT_BOOL, "1");
    EXPECT_TRUE(map.IsWindowVisible());
}

TEST_F(MapControlTest, AreaCodesItCannotShowAreRefused)
{
    CWnd& map = NewMap();
    PutText(map, 1, VT_BSTR, kSampleArea);
    m_host.Clear();
    const Refusal cases[] = {
        {"KIV10", "この地域をご覧になるためにはヴィストラーノ首都圏版が必要です。"},
        {"kiv20", "この地域をご覧になるためにはヴィストラーノ東海版が必要です。"},
        {"KIV30", "この地域をご覧になるためにはヴィストラーノ近畿版が必要です。"},
        {"Kiv1010", "この地域をご覧になるためにはヴィストラーノ日本広域版が必要です。"},
        {"kiv77", "この地域 [ KIV77 ] はこの環境では使用できません。"},
        {"KIV9000", "この地域 [ KIV9000 ] はこの環境では使用できません。"},
    };
    ExpectAreaCodesRefused(map, cases, kSampleArea);
    EXPECT_TRUE(m_host.m_events.empty());
}

TEST_F(MapControlTest, EventsWhenTheirCausesHappen)
{
    CWnd& map = NewMap();
    map.UpdateWindow();
    m_host.Clear();

    // An area set up: the first page of the area, then AreaChanged.
    PutText(map, 1, VT_BSTR, "kiv900");
    ASSERT_EQ(m_host.m_events.size(), 2u);
    const std::string title = GetText(map, 21, VT_BSTR);
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(m_host.m_events[0].rfind("6 BSTR: BSTR: BSTR:", 0), 0u) << m_host.m_events[0];
    EXPECT_EQ(m_host.m_events[0].substr(m_host.m_events[0].size() - title.size()), title);
    EXPECT_EQ(m_host.m_events[1], "2 BSTR: BSTR:KIV900");
    EXPECT_EQ(m_host.m_controls, (std::vector<UINT>{1012, 1012}));
    PutText(map, 1, VT_BSTR, "KIV900");
    EXPECT_EQ(m_host.m_events.size(), 2u) << "the area already open changes nothing";

    // Layer and palette.
    m_host.Clear();
    PutText(map, 4, VT_I4, "600000");
    EXPECT_EQ(m_host.Of(3), std::vector<std::string>{"3 I4:150000 I4:600000"});
    PutText(map, 4, VT_I4, "1234");
    EXPECT_EQ(m_host.Of(3).size(), 1u) << "a scale no layer has fires nothing";
    PutText(map, 18, VT_I2, "1");
    EXPECT_EQ(m_host.Of(4), std::vector<std::string>{"4 I2:0 I2:1"});
    PutText(map, 18, VT_I2, "1");
    EXPECT_EQ(m_host.Of(4).size(), 1u);

    // A paint ends with the host's Paint.
    m_host.Clear();
    map.Invalidate(FALSE);
    map.UpdateWindow();
    EXPECT_EQ(m_host.Of(1), std::vector<std::string>{"1"});

    // Scroll-bar steps: MapScroll with the window centre in world metres,
    // then MapMoved with its position and the layer-step flag. One step of
    // a line is 5 mm of the sheet, at 1:600,000 3 km.
    m_host.Clear();
    map.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    map.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    map.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    const std::vector<std::string> scrolls = m_host.Of(10);
    const std::vector<std::string> moves = m_host.Of(11);
    ASSERT_EQ(scrolls.size(), 3u);
    ASSERT_EQ(moves.size(), 3u);
    double x[3];
    double y[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(std::sscanf(scrolls[i].c_str(), "10 R8:%lf R8:%lf", &x[i], &y[i]), 2) << scrolls[i];
    EXPECT_NEAR(x[1] - x[0], 3000.0, 0.01);
    EXPECT_NEAR(y[1] - y[0], 0.0, 0.01);
    EXPECT_NEAR(y[2] - y[1], -3000.0, 0.01);
    LONG latitude[3];
    LONG longitude[3];
    LONG step = -1;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(std::sscanf(moves[i].c_str(), "11 I4:%d I4:%d BOOL:%d", &latitude[i], &longitude[i], &step), 3)
            << moves[i];
        EXPECT_EQ(step, 0);
    }
    EXPECT_GT(longitude[1], longitude[0]) << "eastwards";
    EXPECT_LT(latitude[2], latitude[1]) << "southwards";
    EXPECT_FALSE(std::stol(GetText(map, 8, VT_BOOL))) << "the steps have ended";

    // The reload the module's broadcast posts.
    m_host.Clear();
    map.PostMessage(kReloadArea);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !m_host.Of(2).empty(); }));
    EXPECT_EQ(m_host.Of(2), std::vector<std::string>{"2 BSTR: BSTR:KIV900"});

    // Closing the area.
    m_host.Clear();
    PutText(map, 1, VT_BSTR, "");
    EXPECT_EQ(m_host.m_events, std::vector<std::string>{"2 BSTR:KIV900 BSTR:"});
    map.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    EXPECT_TRUE(m_host.Of(10).empty()) << "no map, no scrolling";
}

// Changes that change nothing leave the control unmodified; the style
// properties count as changes whatever their value.
TEST_F(MapControlTest, TheModifiedFlag)
{
    CWnd& map = NewMap();
    IPersistPropertyBag* persist = Persistence(map);
    EXPECT_EQ(persist->IsDirty(), S_FALSE) << "fresh from its defaults";
    const struct {
        DISPID dispid;
        VARTYPE vt;
        const char* put;
        HRESULT dirty;
    } cases[] = {
        {5, VT_BOOL, "1", S_FALSE}, {6, VT_BOOL, "1", S_FALSE},     {9, VT_BOOL, "1", S_FALSE},
        {5, VT_BOOL, "0", S_OK},    {6, VT_BOOL, "0", S_OK},        {12, VT_I2, "1", S_OK},
        {14, VT_I4, "0", S_OK},     {19, VT_R8, "9", S_FALSE},      {19, VT_R8, "1", S_OK},
        {22, VT_BOOL, "0", S_OK},   {1, VT_BSTR, "KIV900", S_OK},   {4, VT_I4, "1", S_FALSE},
        {1, VT_BSTR, "kiv900", S_FALSE},
    };
    for (const auto& c : cases) {
        CPropertyBag bag;
        ASSERT_EQ(persist->Save(&bag, TRUE, TRUE), S_OK);
        PutText(map, c.dispid, c.vt, c.put);
        EXPECT_EQ(persist->IsDirty(), c.dirty) << c.dispid << " = " << c.put;
    }
    persist->Release();
}

TEST_F(MapControlTest, PropertiesSavedAndLoaded)
{
    CWnd& first = NewMap();
    const std::vector<std::pair<DISPID, std::string>> changes{
        {1, "KIV900"}, {4, "600000"}, {5, "0"},     {6, "0"},        {19, "2"},
        {9, "0"},      {10, "0"},     {11, "0"},    {22, "1"},       {14, "255"},
        {12, "3"},     {15, "65280"}, {13, "6"},    {16, "16711680"}, {-520, "0"},
        {-504, "1"},
    };
    std::map<DISPID, VARTYPE> types;
    for (const Property& property : kProperties)
        types[property.dispid] = property.vt;
    for (const auto& [dispid, value] : changes)
        PutText(first, dispid, types[dispid], value);
    PutText(first, 18, VT_I2, "1");  // not kept

    CPropertyBag bag;
    IPersistPropertyBag* persist = Persistence(first);
    ASSERT_EQ(persist->Save(&bag, TRUE, TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    persist->Release();

    // The bag holds the keys of version 1.0.
    const struct {
        const char* key;
        VARTYPE vt;
        const char* value;
    } saved[] = {
        {"_Version", VT_I4, "65536"},   {"AreaCode", VT_BSTR, "KIV900"}, {"LayerScale", VT_I4, "600000"},
        {"ScrollBar", VT_BOOL, "0"},    {"MouseScroll", VT_BOOL, "0"},   {"BitmapMagnify", VT_R8, "2"},
        {"VisibleText", VT_BOOL, "0"},  {"VisiblePolyline", VT_BOOL, "0"}, {"VisiblePolygon", VT_BOOL, "0"},
        {"DetailedArea", VT_BOOL, "-1"}, {"LineColor", VT_I4, "255"},    {"LineWidth", VT_I2, "3"},
        {"FillColor", VT_I4, "65280"},  {"FillStyle", VT_I2, "6"},       {"HatchColor", VT_I4, "16711680"},
        {"Appearance", VT_I2, "0"},     {"BorderStyle", VT_I2, "1"},     {"Enabled", VT_BOOL, "-1"},
    };
    for (const auto& s : saved) {
        const VARIANT* value = bag.Find(s.key);
        ASSERT_NE(value, nullptr) << s.key;
        EXPECT_EQ(value->vt, s.vt) << s.key;
        char text[64] = {};
        switch (value->vt) {
        case VT_BSTR: std::snprintf(text, sizeof text, "%s", platform::com::CStringFromBstr(value->bstrVal).GetString()); break;
        case VT_I2: std::snprintf(text, sizeof text, "%d", value->iVal); break;
        case VT_BOOL: std::snprintf(text, sizeof text, "%d", value->boolVal); break;
        case VT_R8: std::snprintf(text, sizeof text, "%g", value->dblVal); break;
        default: std::snprintf(text, sizeof text, "%d", value->lVal); break;
        }
        EXPECT_STREQ(text, s.value) << s.key;
    }
    EXPECT_EQ(bag.Find("PaletteID"), nullptr);

    // Another control loads them all.
    CWnd& second = NewMap();
    m_host.Clear();
    persist = Persistence(second);
    ASSERT_EQ(persist->Load(&bag), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    for (const auto& [dispid, value] : changes)
        EXPECT_EQ(GetText(second, dispid, types[dispid]), value) << dispid;
    EXPECT_EQ(GetText(second, 18, VT_I2), "0");
    EXPECT_EQ(m_host.Of(2), std::vector<std::string>{"2 BSTR: BSTR:KIV900"}) << "the area set through its property";
    EXPECT_EQ(m_host.Of(3), std::vector<std::string>{"3 I4:150000 I4:600000"});

    // Loading the area already shown does not open it again.
    m_host.Clear();
    ASSERT_EQ(persist->Load(&bag), S_OK);
    EXPECT_TRUE(m_host.Of(2).empty());
    EXPECT_TRUE(m_host.Of(3).empty());

    // A reset takes the defaults, the area closed.
    ASSERT_EQ(persist->InitNew(), S_OK);
    for (const Property& property : kProperties) {
        if (property.initial) {
            EXPECT_EQ(GetText(second, property.dispid, property.vt), property.initial) << property.name;
        }
    }
    persist->Release();
}

// A saved area the machine has not got: the load is refused with the area
// check's error, the area stays as it was, and the other properties are
// taken all the same.
TEST_F(MapControlTest, ALoadedAreaItCannotShow)
{
    CWnd& map = NewMap();
    PutText(map, 1, VT_BSTR, kSampleArea);
    CPropertyBag bag;
    VARIANT value{};
    value.vt = VT_BSTR;
    value.bstrVal = platform::com::BstrFromCString("KIV20");
    ASSERT_EQ(bag.Write(u"AreaCode", &value), S_OK);
    VariantClear(&value);
    value.vt = VT_I2;
    value.iVal = 5;
    ASSERT_EQ(bag.Write(u"LineWidth", &value), S_OK);

    IPersistPropertyBag* persist = Persistence(map);
    EXPECT_EQ(persist->Load(&bag), kAreaRefused);
    persist->Release();
    EXPECT_EQ(GetText(map, 1, VT_BSTR), kSampleArea);
    EXPECT_EQ(GetText(map, 12, VT_I2), "5");
    EXPECT_EQ(GetText(map, 5, VT_BOOL), "1") << "missing keys take their defaults";
}

// The host walks what the properties hand out, as the program does.
TEST_F(MapControlTest, TheObjectsItHandsOut)
{
    CWnd& map = NewMap();
    PutText(map, 1, VT_BSTR, kSampleArea);
    const auto object = [&](DISPID dispid) {
        IDispatch* value = nullptr;
        map.GetProperty(dispid, VT_DISPATCH, &value);
        return std::make_unique<COleDispatchDriver>(value);
    };
    const auto item = [](const COleDispatchDriver& collection, LONG index, DISPID dispid = 2) {
        return std::make_unique<COleDispatchDriver>(Call<IDispatch*>(collection, dispid, VT_DISPATCH, VTS_I4, index));
    };
    const auto title = [](const COleDispatchDriver& thing) { return Cp932ToUtf8(Call<CString>(thing, 1, VT_BSTR).str()); };

    const auto areas = object(2);
    ASSERT_EQ(Call<LONG>(*areas, 1, VT_I4), 1);
    EXPECT_EQ(title(*item(*areas, 0)), "サンプル地図帳 関東");
    EXPECT_EQ(Call<CString>(*item(*areas, 0), 2, VT_BSTR), kSampleArea);
    EXPECT_EQ(item(*areas, 1)->m_lpDispatch, nullptr);

    const auto layers = object(3);
    ASSERT_EQ(Call<LONG>(*layers, 1, VT_I4), 4);
    const char* const layerTitles[] = {"日本全図", "関東地方", "東京湾", "市街図"};
    const LONG layerScales[] = {3000000, 600000, 150000, 30000};
    for (LONG i = 0; i < 4; ++i) {
        const auto layer = item(*layers, i);
        EXPECT_EQ(title(*layer), layerTitles[i]);
        EXPECT_EQ(Call<LONG>(*layer, 2, VT_I4), layerScales[i]);
    }
    EXPECT_TRUE(Call<LONG>(*item(*layers, 2), 3, VT_BOOL)) << "the bay's layer holds the first place";

    const auto palettes = object(17);
    ASSERT_EQ(Call<LONG>(*palettes, 1, VT_I4), 2);
    EXPECT_EQ(title(*item(*palettes, 1)), "夜間");
    EXPECT_EQ(Call<SHORT>(*item(*palettes, 1), 2, VT_I2), 1);

    // A user area, shown by its code.
    const auto userAreas = object(20);
    EXPECT_TRUE(Call<LONG>(*userAreas, 2, VT_BOOL, VTS_BSTR VTS_BSTR, "usr1", kSampleIni));
    ASSERT_EQ(Call<LONG>(*userAreas, 1, VT_I4), 1);
    EXPECT_EQ(Call<CString>(*item(*userAreas, 0, 4), 2, VT_BSTR), "USR1");
    PutText(map, 1, VT_BSTR, "usr1");
    EXPECT_EQ(GetText(map, 1, VT_BSTR), "USR1");
    EXPECT_FALSE(Call<LONG>(*userAreas, 3, VT_BOOL, VTS_BSTR, "usr1")) << "not while it is shown";
    PutText(map, 1, VT_BSTR, kSampleArea);
    EXPECT_TRUE(Call<LONG>(*userAreas, 3, VT_BOOL, VTS_BSTR, "usr1"));
    EXPECT_EQ(RefusalOf([&] { PutText(map, 1, VT_BSTR, "usr1"); }).code, kAreaRefused);

    const auto menu = object(7);
    EXPECT_TRUE(Call<LONG>(*menu, 1, VT_BOOL));
    menu->SetProperty(1, VT_BOOL, FALSE);
    EXPECT_FALSE(Call<LONG>(*object(7), 1, VT_BOOL)) << "the one menu of the control";
    EXPECT_TRUE(Call<LONG>(*menu, 4, VT_BOOL, VTS_I4 VTS_I4 VTS_BSTR, 0L, 50001L, "host item"));

    // The control goes before the host lets go of its objects: they answer
    // as empty, and the module stays until they are released.
    const auto held = item(*layers, 0);
    m_maps.clear();
    EXPECT_EQ(title(*held), "");
    EXPECT_EQ(Call<LONG>(*held, 2, VT_I4), 0);
    EXPECT_EQ(Call<LONG>(*areas, 1, VT_I4), 1);
    EXPECT_FALSE(Call<LONG>(*userAreas, 2, VT_BOOL, VTS_BSTR VTS_BSTR, "usr2", kSampleIni));
    EXPECT_TRUE(IsLoaded(kVstrn98Module));
}

// What a host shows: the sample atlas at its first place, in the control's
// window of 640 x 480 pixels with its scroll bars. The picture goes next to
// the test program.
TEST_F(MapControlTest, ShowsTheSampleAtlas)
{
    CWnd& map = NewMap();
    map.UpdateWindow();
    const QImage noArea = map.GetBackingImage()->copy();
    PutText(map, 1, VT_BSTR, kSampleArea);
    map.UpdateWindow();
    const QImage shown = map.GetBackingImage()->copy();
    CRect client;
    map.GetClientRect(&client);
    ASSERT_EQ(shown.size(), QSize(client.Width(), client.Height())) << "the scroll bars take their part";
    EXPECT_TRUE(shown.save(KIV_SCREENSHOT_DIR "/mapcontrol_sampleatlas.png"));

    // Sea and land, each at least a twentieth of the map; the picture of no
    // area is white but for its mark.
    std::map<QRgb, int> colours;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ++colours[shown.pixel(x, y)];
    int large = 0;
    for (const auto& [colour, count] : colours)
        large += count > shown.width() * shown.height() / 20;
    EXPECT_GE(large, 2);
    EXPECT_NE(shown, noArea);
    EXPECT_EQ(noArea.pixel(5, 5), qRgb(255, 255, 255));
}

// A damaged archive of the atlas costs the control only a rebuild of the
// book from its description, whether it is damaged when the control lists
// its areas or later, before the area opens: the area shows, and the
// archive is replaced by the one the book makes.
class DamagedAtlasMapControlTest : public MapHostTest {
protected:
    DamagedAtlasMapControlTest() : MapHostTest("fixed") {}
};

TEST_F(DamagedAtlasMapControlTest, ADamagedArchiveGivesWayToTheBooksDescription)
{
    const std::filesystem::path archive = m_machine.CopyOf("Kivbook.srl");
    const std::string good = ReadFile(archive);
    std::filesystem::resize_file(archive, 40);  // inside the book's description, which the listing reads
    ::testing::internal::CaptureStderr();
    CWnd& map = NewMap();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Kivbook.srl"), std::string::npos);
    EXPECT_TRUE(ReadFile(archive) == good) << "replaced when the areas were listed";

    std::filesystem::resize_file(archive, 1000);  // after the description, inside the book
    ::testing::internal::CaptureStderr();
    PutText(map, 1, VT_BSTR, kSampleArea);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Kivbook.srl"), std::string::npos);
    EXPECT_EQ(GetText(map, 1, VT_BSTR), kSampleArea);
    EXPECT_EQ(GetText(map, 4, VT_I4), "150000");
    EXPECT_TRUE(ReadFile(archive) == good) << "replaced when the area opened";
}

// What a property browser shows: Appearance and FillStyle offer their
// values by name, each value its cookie and each cookie its value as a
// short, and show the name at the current value; the other properties
// have no names of the control's own.
TEST_F(MapControlTest, ThePropertyBrowserNamesTheValuesOfAppearanceAndFillStyle)
{
    CWnd& map = NewMap();
    void* found = nullptr;
    ASSERT_EQ(map.GetControlUnknown()->QueryInterface(IID_IPerPropertyBrowsing, &found), S_OK);
    const std::unique_ptr<IPerPropertyBrowsing, void (*)(IPerPropertyBrowsing*)> browsing(
        static_cast<IPerPropertyBrowsing*>(found), [](IPerPropertyBrowsing* p) { p->Release(); });
    const auto text = [](BSTR bstr) {
        const std::string utf8 = Cp932ToUtf8(platform::com::CStringFromBstr(bstr).str());
        SysFreeString(bstr);
        return utf8;
    };
    // The texts offered, each checked to have its value as its cookie.
    const auto offered = [&](DISPID dispid) {
        SAFEARRAY* strings = nullptr;
        SAFEARRAY* cookies = nullptr;
        std::vector<std::string> texts;
        if (browsing->GetPredefinedStrings(dispid, &strings, &cookies) != S_OK)
            return texts;
        LONG last = -1;
        SafeArrayGetUBound(strings, 1, &last);
        for (LONG i = 0; i <= last; ++i) {
            BSTR bstr = nullptr;
            LONG cookie = -1;
            SafeArrayGetElement(strings, &i, &bstr);
            SafeArrayGetElement(cookies, &i, &cookie);
            EXPECT_EQ(cookie, i);
            texts.push_back(text(bstr));
        }
        SafeArrayDestroy(strings);
        SafeArrayDestroy(cookies);
        return texts;
    };
    EXPECT_EQ(offered(-520), (std::vector<std::string>{"0 - ﾌﾗｯﾄ", "1 - 3D"}));
    EXPECT_EQ(offered(13), (std::vector<std::string>{
                               "0 - 塗りつぶし", "1 - 透明", "2 - 横線", "3 - 縦線", "4 - 斜線(左上 - 右下)",
                               "5 - 斜線(左下 - 右上)", "6 - ｸﾛｽ", "7 - 網掛け", "8 - 横線(背景透明)",
                               "9 - 縦線(背景透明)", "10 - 斜線(左上 - 右下)(背景透明)",
                               "11 - 斜線(左下 - 右上)(背景透明)", "12 - ｸﾛｽ(背景透明)", "13 - 網掛け(背景透明)"}));
    SAFEARRAY* none[2] = {nullptr, nullptr};
    EXPECT_EQ(browsing->GetPredefinedStrings(1, &none[0], &none[1]), S_FALSE);
    EXPECT_EQ(none[0], nullptr);

    struct ValueCase { DISPID dispid; DWORD cookie; HRESULT expect; };
    const ValueCase values[] = {{13, 13, S_OK}, {-520, 0, S_OK}, {13, 14, E_INVALIDARG}, {-520, 2, E_INVALIDARG},
                                {1, 0, E_INVALIDARG}};
    for (const ValueCase& c : values) {
        VARIANT value;
        VariantInit(&value);
        EXPECT_EQ(browsing->GetPredefinedValue(c.dispid, c.cookie, &value), c.expect) << c.dispid << " " << c.cookie;
        if (c.expect == S_OK) {
            EXPECT_EQ(value.vt, VT_I2);
            EXPECT_EQ(value.iVal, static_cast<SHORT>(c.cookie));
        }
    }

    struct ShownCase { DISPID dispid; VARTYPE vt; const char* value; const char* shown; };
    const ShownCase shown[] = {
        {-520, VT_I2, "0", "0 - ﾌﾗｯﾄ"}, {-520, VT_I2, "1", "1 - 3D"},
        {13, VT_I2, "7", "7 - 網掛け"},  {13, VT_I2, "13", "13 - 網掛け(背景透明)"},
        {13, VT_I2, "14", nullptr},    {12, VT_I2, "3", nullptr},
    };
    for (const ShownCase& c : shown) {
        SCOPED_TRACE(std::to_string(c.dispid) + " = " + c.value);
        PutText(map, c.dispid, c.vt, c.value);
        BSTR bstr = nullptr;
        EXPECT_EQ(browsing->GetDisplayString(c.dispid, &bstr), c.shown ? S_OK : S_FALSE);
        EXPECT_EQ(text(bstr), c.shown ? c.shown : "");
    }
}

} // namespace
