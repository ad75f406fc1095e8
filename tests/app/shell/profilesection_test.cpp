// The profile sections: where the main map and the location map were
// looking, saved from and restored into the fake map control, and the
// search dialogs' records; each value a row of numbers after commas.

#include "mapprogram.h"

#include "app/shell/profilesection.h"
#include "foundation/latlong.h"
#include "platform/files/atomicfile.h"
#include "platform/profile/profile.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

constexpr const char* kProfile = "C:\\KIV\\Map.prf";
constexpr const char* kSection = "Profile Setting";

// A profile whose section holds the keys given (each "key=value").
std::string Profile(const std::vector<std::string>& keys)
{
    std::string text = "[Profile Setting]\r\n";
    for (const std::string& key : keys)
        text += key + "\r\n";
    return text;
}

std::string CentreCall(const CKivMapEx& map)
{
    CRect client;
    map.GetClientRect(&client);
    return "map 31 call I4:" + std::to_string((client.left + client.right) / 2) +
           " I4:" + std::to_string((client.top + client.bottom) / 2) + " I4& I4&";
}

TEST(ProfileSection, SavingWritesBothMapsAndReplacesOnlyItsOwnKeys)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CMainFrame* frame = program.m_frame;
    frame->m_nSubWindowScale = 1000000;
    frame->m_subWindowCenter = CLatLong(36.0, 140.0);
    CProfileSection section(kProfile, kSection);

    // The frame settings' keys and a bar layout share the file; the search
    // settings go with the map positions.
    machine.Write(kProfile, Profile({"MainWindows=1,2,3,4,0", "MapInfo=,KIV900", "Centering=1",
                                     "SearchSettingInfo-0=,1", "SearchSettingInfo-1=,2"}) +
                                "[CntrlBar-Summary]\r\nBars=0\r\n");
    const char* const kScript = "LayerScale=25000\nGetLatLongPoint=1 126000000 502200000";
    EXPECT_EQ(program.MainCallsOf(kScript, [&] { EXPECT_TRUE(section.SaveMapInfo()); }),
              (Calls{"map 4 get", CentreCall(program.m_doc->m_map)}));
    const std::string saved = Profile({"MainWindows=1,2,3,4,0", "Centering=1", "MapInfo=,25000,126000000,502200000",
                                       "SubWindowMapInfo=,1000000,129600000,504000000"}) +
                              "[CntrlBar-Summary]\r\nBars=0\r\n";
    EXPECT_EQ(machine.Read(kProfile), saved);
    // Saving again leaves the same keys, not two of each.
    program.MainCallsOf(kScript, [&] { section.SaveMapInfo(); });
    EXPECT_EQ(machine.Read(kProfile), saved);

    // A control that cannot tell its centre leaves "MapInfo" out; a
    // location map never seen leaves its key out.
    frame->m_nSubWindowScale = 0;
    frame->m_subWindowCenter = CLatLong();
    program.MainCallsOf("LayerScale=25000\nGetLatLongPoint=0 1 2", [&] { section.SaveMapInfo(); });
    EXPECT_EQ(machine.Read(kProfile), Profile({"MainWindows=1,2,3,4,0", "Centering=1"}) +
                                          "[CntrlBar-Summary]\r\nBars=0\r\n");
}

TEST(ProfileSection, RestoringMovesTheMainMapOnlyForAStoredPosition)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CProfileSection section(kProfile, kSection);
    const std::string kMoveExample = "map 23 call I4:126000000 I4:502200000 I4:4 I4:100000";
    // After a move the view brings the location map, once there is one, to
    // the new centre.
    CRect client;
    program.m_doc->m_map.GetClientRect(&client);
    const std::string kCentre = "map 31 call I4:" + std::to_string((client.left + client.right) / 2) + " I4:" +
                                std::to_string((client.top + client.bottom) / 2) + " I4& I4&";
    struct Case { std::optional<std::string> mapInfo; Calls expect; };
    const Case cases[] = {
        // scale 100,000 at 35 N 139.5 E
        // (the first restore makes the location map, which later moves
        // follow)
        {",100000,126000000,502200000", {"map 4 get", "map 4 put I4:100000", kMoveExample, "map 1 get"}},
        {";100000;126000000;502200000",
         {"map 4 get", "map 4 put I4:100000", kMoveExample, "map 1 get", kCentre, "map 1 get"}},
        // already at that scale: no scale is set
        {",50000,126000000,502200000",
         {"map 4 get", "map 23 call I4:126000000 I4:502200000 I4:4 I4:50000", "map 1 get", kCentre, "map 1 get"}},
        // 190 E comes back as 170 W
        {",100000,126000000,684000000",
         {"map 4 get", "map 4 put I4:100000", "map 23 call I4:126000000 I4:-611999999 I4:4 I4:100000", "map 1 get",
          kCentre, "map 1 get"}},
        // missing, the frame settings' area code, and damaged values: the map stays
        {std::nullopt, {"map 1 get"}},
        {"", {"map 1 get"}},
        {",KIV900", {"map 1 get"}},
        {",100000,126000000", {"map 1 get"}},
        {",100000,126000000,502200000,7", {"map 1 get"}},
        {",100000,126000000,502200000,", {"map 1 get"}},
        {",100000,126000000,5022x", {"map 1 get"}},
        {",100000,3000000000,502200000", {"map 1 get"}},
    };
    for (const Case& c : cases) {
        machine.Write(kProfile, Profile(c.mapInfo ? std::vector<std::string>{"MapInfo=" + *c.mapInfo}
                                                                     : std::vector<std::string>{}));
        EXPECT_EQ(program.MainCallsOf("AreaCode=KIV900\nLayerScale=50000\nMoveTo=1",
                                      [&] { EXPECT_TRUE(section.LoadMapInfo()); }),
                  c.expect)
            << c.mapInfo.value_or("(none)");
        EXPECT_TRUE(program.m_frame->m_rulerHorz.IsVisible());
    }

    // A layer too coarse for rulers hides them, and the user's choice stays.
    machine.Write(kProfile, Profile({"MapInfo=,67550055,126000000,502200000"}));
    EXPECT_EQ(program.MainCallsOf("AreaCode=KIV900\nLayerScale=50000\nMoveTo=1", [&] { section.LoadMapInfo(); }),
              (Calls{"map 4 get", "map 4 put I4:67550055", "map 23 call I4:126000000 I4:502200000 I4:4 I4:67550055",
                     "map 1 get", kCentre, "map 4 get", "map 1 get"}));
    EXPECT_FALSE(program.m_frame->m_rulerHorz.IsVisible());
    EXPECT_FALSE(program.m_frame->m_rulerVert.IsVisible());
    EXPECT_TRUE(program.m_frame->m_bScaleRulers);
}

TEST(ProfileSection, RestoringMakesTheLocationMapAndPutsItBack)
{
    struct Case {
        const char* what;
        int linked;
        std::vector<std::string> keys;
        int shown;
        Calls expect;
    };
    // The control made and shown the area: its colours, the widest layer
    // (the fake has none), its centre, the layer menu and title.
    const Calls made = {"map 5 put BOOL:-1", "map 6 put BOOL:-1", "map 1 put BSTR:KIV900", "map 18 put I2:0",
                        "map 3 get", "layers 1 get", "map 4 get", "map 31 call centre",
                        "map 3 get", "layers 1 get", "map 3 get", "layers 1 get"};
    const auto with = [&](Calls more) {
        Calls calls = made;
        calls.insert(calls.end(), more.begin(), more.end());
        return calls;
    };
    const Case cases[] = {
        {"own position", 0, {"MapInfo=,100000,126000000,502200000", "SubWindowMapInfo=,1000000,129600000,504000000"}, 1,
         with({"map 4 put I4:1000000", "map 23 call I4:129600000 I4:504000000 I4:4 I4:1000000"})},
        {"follows the main map", 1,
         {"MapInfo=,100000,126000000,502200000", "SubWindowMapInfo=,1000000,129600000,504000000"}, 1,
         with({"map 4 put I4:1000000", "map 23 call I4:126000000 I4:502200000 I4:4 I4:1000000"})},
        {"follows a main map that stayed", 1, {"SubWindowMapInfo=,1000000,129600000,504000000"}, 1,
         with({"map 4 put I4:1000000"})},
        {"nothing stored, hidden", 0, {}, 0, made},
        {"damaged", 0, {"SubWindowMapInfo=,1000000,1296"}, 1, made},
    };
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CMainFrame* frame = program.m_frame;
    for (const Case& c : cases) {
        // Each case makes the window anew.
        frame->m_wndSubWindow.DestroyWindow();
        frame->m_bSubWindowLinked = c.linked;
        frame->m_bSubWindow = c.shown;
        FakeScript(program.m_doc->m_map, "AreaCode=KIV900\nLayerScale=50000\nMoveTo=1");
        machine.Write(kProfile, Profile(c.keys));
        EXPECT_TRUE(CProfileSection(kProfile, kSection).LoadMapInfo());

        CKivSubWindow& sub = frame->m_wndSubWindow;
        ASSERT_NE(sub.GetSafeHwnd(), 0u) << c.what;
        // The centre asked for is the middle of the control, whose size
        // follows the window's menu bar as Qt lays it out.
        Calls calls = FakeCalls(sub.m_map);
        for (std::string& call : calls)
            if (call.starts_with("map 31 call I4:") && call.ends_with(" I4& I4&"))
                call = "map 31 call centre";
        EXPECT_EQ(calls, c.expect) << c.what;
        EXPECT_EQ(sub.m_bLinked, c.linked) << c.what;
        EXPECT_EQ(sub.IsWindowVisible(), c.shown != 0) << c.what;
        CString title;
        sub.GetWindowText(title);
        EXPECT_EQ(title, CString(platform::text::Cp932Literal(c.linked ? "位置図 [連動ﾓｰﾄﾞ] <>" : "位置図<>")));
        // At the top-left corner of the view, a square of half its height.
        CRect client;
        frame->GetActiveView()->GetClientRect(&client);
        CPoint corner(0, 0);
        frame->GetActiveView()->ClientToScreen(&corner);
        CRect placed;
        sub.GetWindowRect(&placed);
        EXPECT_EQ(placed.TopLeft(), corner) << c.what;
        EXPECT_EQ(placed.Width(), client.Height() / 2) << c.what;
        EXPECT_EQ(placed.Height(), client.Height() / 2) << c.what;
    }
}

// The search settings need no program: a profile file of the test's own.
class SearchSettingsTest : public ::testing::Test {
protected:
    std::string File() const { return m_folder / "search.prf"; }
    void WriteKeys(const std::vector<std::string>& keys) const { m_folder.Write("search.prf", Profile(keys)); }
    CString Key(const char* key) const { return CProfileSection(File().c_str(), kSection).GetString(kSection, key); }

    ScopedRegistryFolder m_registry;
    TempFolder m_folder;
};

CSearchSetting Sample()
{
    CSearchSetting setting;
    setting.nFirst = 1;
    setting.nSecond = -2;
    setting.nThird = 3;
    setting.nFourth = 4;
    setting.nFifth = 5;
    setting.lists[0] = {10, 11};
    setting.lists[1] = {20};
    setting.lists[2] = {30, 31, 4294967295u};
    setting.latitude = 35.5;
    setting.longitude = 190.0;
    return setting;
}

TEST_F(SearchSettingsTest, RecordsAreWrittenInTheirOrderAndReadBack)
{
    const CProfileSection section(File().c_str(), kSection);
    section.SaveSearchSettings({});
    EXPECT_FALSE(std::filesystem::exists(File()));

    // Integers, the centre (longitude folded), then lists one, two, four and three.
    EXPECT_TRUE(section.SaveSearchSettings({Sample(), CSearchSetting()}));
    EXPECT_EQ(Key("SearchSettingInfo-0"), CString(",1,-2,3,4,5,127800000,-611999999,2,10,11,1,20,0,3,30,31,4294967295"));
    EXPECT_EQ(Key("SearchSettingInfo-1"), CString(",0,0,0,0,0,0,0,0,0,0,0"));

    // Reading replaces what a record held, lists too; records beyond the
    // stored ones stay as they were.
    CSearchSetting held;
    held.lists[0] = {99};
    std::vector<CSearchSetting> records = {held, held, held};
    section.LoadSearchSettings(records);
    const CSearchSetting& first = records[0];
    EXPECT_EQ(first.nFirst, 1);
    EXPECT_EQ(first.nSecond, -2);
    EXPECT_EQ(first.nThird, 3);
    EXPECT_EQ(first.nFourth, 4);
    EXPECT_EQ(first.nFifth, 5);
    for (int list = 0; list < 4; ++list)
        EXPECT_EQ(first.lists[list], Sample().lists[list]) << list;
    EXPECT_DOUBLE_EQ(first.latitude, 35.5);
    EXPECT_NEAR(first.longitude, -170.0, 1e-6);
    EXPECT_TRUE(records[1].lists[0].empty());
    EXPECT_EQ(records[2].lists[0], std::vector<DWORD>{99});

    // A record of any length goes whole, however long its lists.
    CSearchSetting longer = Sample();
    for (DWORD i = 0; i < 200; ++i)
        longer.lists[3].push_back(1000000 + i);
    section.SaveSearchSettings({longer});
    ASSERT_GT(Key("SearchSettingInfo-0").GetLength(), 255);
    std::vector<CSearchSetting> back(1);
    section.LoadSearchSettings(back);
    EXPECT_EQ(back[0].lists[3], longer.lists[3]);
}

TEST_F(SearchSettingsTest, DamagedOrTruncatedRecordsAreDropped)
{
    const char* const cases[] = {
        "",
        "garbage",
        ",1,2,3,4,5,6",                      // no centre longitude
        ",1,2,3,4,5,6,7",                    // no lists
        ",1,2,3,4,5,6,7,0,0,0",              // three lists of four
        ",1,2,3,4,5,6,7,0,0,0,5,1,2",        // a count beyond the values left
        ",1,2,3,4,5,6,7,-1,0,0,0",           // a negative count
        ",1,2,3,4,5,6,7,1,-5,0,0,0",         // a negative element
        ",1,2,3,4,5,6,7,1,4294967296,0,0,0", // an element beyond 32 bits
        ",1,2,3,4,5,6,7,0,0,0,0,9",          // a number left over
        ",1,2,3,4,5,6,7,0,0,0,0x",           // text left over
        ",1,2,3,4,5,3000000000,7,0,0,0,0",   // a latitude beyond 32 bits
        ",1,2,3,4,5,6,7,0,,0,0",             // an empty field
    };
    for (const char* value : cases) {
        WriteKeys({std::string("SearchSettingInfo-0=") + value});
        CSearchSetting held;
        held.nFirst = 77;
        held.lists[1] = {7};
        std::vector<CSearchSetting> records = {held};
        CProfileSection(File().c_str(), kSection).LoadSearchSettings(records);
        EXPECT_EQ(records[0].nFirst, 77) << value;
        EXPECT_EQ(records[0].lists[1], std::vector<DWORD>{7}) << value;
    }
    // Any one character separates the numbers.
    WriteKeys({"SearchSettingInfo-0=;8;2;3;4;5;6;7;0;1;9;0;0"});
    std::vector<CSearchSetting> records(1);
    CProfileSection(File().c_str(), kSection).LoadSearchSettings(records);
    EXPECT_EQ(records[0].nFirst, 8);
    EXPECT_EQ(records[0].lists[1], std::vector<DWORD>{9});
}

TEST_F(SearchSettingsTest, ClearingStopsAtTheFirstMissingKey)
{
    WriteKeys({"MapInfo=,1,2,3", "SearchSettingInfo-0=,1", "SearchSettingInfo-1=,2", "SearchSettingInfo-3=,4"});
    const std::string before = m_folder.Read("search.prf");
    const CProfileSection section(File().c_str(), kSection);
    // A file that cannot be written is told, and keeps its keys.
    platform::files::testing::FailTemporaryFilesAfter(0);
    EXPECT_FALSE(section.ClearSearchSettings());
    EXPECT_FALSE(section.SaveSearchSettings({Sample()}));
    platform::files::testing::FailTemporaryFilesAfter(-1);
    EXPECT_EQ(m_folder.Read("search.prf"), before);
    EXPECT_TRUE(section.ClearSearchSettings());
    EXPECT_EQ(m_folder.Read("search.prf"), Profile({"MapInfo=,1,2,3", "SearchSettingInfo-3=,4"}));
}

} // namespace
