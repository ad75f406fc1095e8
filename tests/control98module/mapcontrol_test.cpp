// The 98-edition map control as a host that has only vstrn98.ocx's
// registration sees it, where it differs from the second edition (what
// both do alike: controlcore/module/mapcontrol_test.cpp): the events of
// pages, scroll bars and reloads, the modified flag, the objects it hands
// out, and a damaged archive of the atlas.

#include "vstrn98host.h"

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
#include <memory>
#include <string>
#include <vector>

namespace {

using controltest::GetText;
using controltest::PutText;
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

IPersistPropertyBag* Persistence(const CWnd& map)
{
    void* persist = nullptr;
    EXPECT_EQ(map.GetControlUnknown()->QueryInterface(IID_IPersistPropertyBag, &persist), S_OK);
    return static_cast<IPersistPropertyBag*>(persist);
}

using Vstrn98MapControlTest = Vstrn98HostTest;

// The first page's event ends with its title; the steps of the scroll
// bars tell where the map went; the reload the module's broadcast posts
// tells the area again (the events both editions fire alike:
// controlcore/module/mapcontrol_test.cpp).
TEST_F(Vstrn98MapControlTest, EventsOfPagesScrollBarsAndReloads)
{
    CWnd& map = NewMap();
    map.UpdateWindow();
    m_host.Clear();
    PutText(map, 1, VT_BSTR, "kiv900");
    ASSERT_EQ(m_host.m_events.size(), 2u);
    const std::string title = GetText(map, 21, VT_BSTR);
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(m_host.m_events[0].substr(m_host.m_events[0].size() - title.size()), title);
    PutText(map, 4, VT_I4, "600000");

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
// properties and DetailedArea count as changes whatever their value (the
// second edition's DetailedArea only when changed).
TEST_F(Vstrn98MapControlTest, TheModifiedFlag)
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

// The host walks what the properties hand out, as the program does.
TEST_F(Vstrn98MapControlTest, TheObjectsItHandsOut)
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
    m_controls.clear();
    EXPECT_EQ(title(*held), "");
    EXPECT_EQ(Call<LONG>(*held, 2, VT_I4), 0);
    EXPECT_EQ(Call<LONG>(*areas, 1, VT_I4), 1);
    EXPECT_FALSE(Call<LONG>(*userAreas, 2, VT_BOOL, VTS_BSTR VTS_BSTR, "usr2", kSampleIni));
    EXPECT_TRUE(IsLoaded(m_module.file));
}

// A damaged archive of the atlas costs the control only a rebuild of the
// book from its description, whether it is damaged when the control lists
// its areas or later, before the area opens: the area shows, and the
// archive is replaced by the one the book makes.
class DamagedAtlasMapControlTest : public Vstrn98HostTest {
protected:
    DamagedAtlasMapControlTest() : Vstrn98HostTest("fixed") {}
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

} // namespace
