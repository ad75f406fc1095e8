// The add-on scripts: the list file read, kept to the scripts that exist
// and written back in title order, and the menu it makes (the program with
// the fake control, its add-on folder C:\ADDON).

#include "mapprogram.h"

#include "app/menuholding.h"
#include "app/menuuser.h"

#include "app/shell/addonlist.h"
#include "app/shell/resourceids.h"
#include "platform/text/cp932.h"
#include "platform/win/filedialog.h"
#include "platform/win/messagebox.h"
#include "support/filedialoganswers.h"
#include "support/messageboxrecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::text::Cp932Literal;

constexpr char kEnviron[] = "addondirectory=C:\\ADDON\r\naddonlistfile=addon.lst\r\n";
constexpr char kList[] = "C:\\ADDON\\addon.lst";

std::string Sjis(const char* utf8) { return Cp932Literal(utf8); }

TEST(AddOnList, LinesAsTheListFileHoldsThem)
{
    struct Case {
        const char* what;
        std::string bytes;
        AddOnList list;
    };
    const Case cases[] = {
        {"a last line without its end counts", "b,b.mps\na,a.mps", {{"a", "a.mps"}, {"b", "b.mps"}}},
        {"lines of the old system end in CR LF", "a,a.mps\r\n", {{"a", "a.mps"}}},
        {"fewer than two fields are passed over", "alone\n\n,x.mps\n", {{"", "x.mps"}}},
        {"the first line of a title stays", "a,first.mps\na,second.mps\n", {{"a", "first.mps"}}},
        {"fields past the second are ignored", "a,a.mps,extra\n", {{"a", "a.mps"}}},
        {"a quoted field keeps its commas", "\"Tour, east\",t,1.mps\n\"a\"\"b\",\"x,y.mps\"\n",
         {{"Tour, east", "t"}, {"a\"b", "x,y.mps"}}},
        {"a quote that closes no field is text", "\"a\" b,b.mps\n\"open,o.mps\n",
         {{"\"a\" b", "b.mps"}, {"\"open", "o.mps"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseAddOnList(c.bytes), c.list) << c.what;
    // Titles in the old system's multibyte order: ASCII, then half-width
    // katakana, then double-byte characters (whose lead bytes lie both below
    // and above the katakana's); lines end in CR LF.
    EXPECT_EQ(FormatAddOnList({{Sjis("天気"), "w.mps"}, {Sjis("ｱ"), "k.mps"}, {Sjis("亜"), "j.mps"}, {"B", "b.mps"},
                               {"A", "a.mps"}}),
              "A,a.mps\r\nB,b.mps\r\n" + Sjis("ｱ") + ",k.mps\r\n" + Sjis("亜") + ",j.mps\r\n" + Sjis("天気") +
                  ",w.mps\r\n");
    // Titles and files that hold a comma, or begin with a quote, read back
    // as they were.
    const AddOnList awkward = {{"Tour, east", "t.mps"}, {"\"Q\"", "q,1.mps"}, {Sjis("表,ソ"), "x.mps"}};
    EXPECT_EQ(ParseAddOnList(FormatAddOnList(awkward)), awkward);
    // The editor shows every line, a repeated title too.
    EXPECT_EQ(ParseAddOnEntries("b,b.mps\r\na,1.mps\r\nshort\r\na,2.mps,x"),
              (std::vector<CAddOnScriptEntry>{{"b", "b.mps"}, {"a", "1.mps"}, {"a", "2.mps"}}));
}

class AddOnScriptsTest : public ::testing::Test {
protected:
    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
};

// The list as the program finds it at the start and the menu it makes.
TEST_F(AddOnScriptsTest, TheMenuHoldsTheListsScriptsThatExist)
{
    std::string seventeen;
    for (char c = 'a'; c < 'a' + 17; ++c)
        seventeen += std::string(1, c) + "," + c + ".mps\r\n";
    struct Case {
        const char* what;
        std::string list;  // none when empty
        std::vector<std::string> files;
        std::vector<std::string> menu;
        std::string written;
    };
    const std::string weather = Sjis("天気") + ",weather.mps\r\n";
    const Case cases[] = {
        {"a script that exists", weather, {"weather.mps"},
         {"42729 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの編集 ...", "32892 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの設定 ...", "-", "42713 天気"}, weather},
        {"a script that is missing goes from the list", weather + "map,map.mps\n", {"map.mps"},
         {"42729 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの編集 ...", "32892 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの設定 ...", "-", "42713 map"}, "map,map.mps\r\n"},
        {"no script", "", {}, {"42712 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの編集 ...", "32892 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの設定 ..."}, ""},
    };
    for (const Case& c : cases) {
        const MapMachine machine(kEnviron);
        if (!c.list.empty())
            machine.Write(kList, c.list);
        for (const std::string& file : c.files)
            machine.Write("C:\\ADDON\\" + file, "script");
        MapProgram program;
        ASSERT_TRUE(program.Ready()) << c.what;
        EXPECT_EQ(MenuHolding(program.m_frame, ID_ADDON_EDIT).empty() ? MenuHolding(program.m_frame, ID_ADDON_NONE)
                                                                       : MenuHolding(program.m_frame, ID_ADDON_EDIT),
                  c.menu)
            << c.what;
        EXPECT_EQ(machine.Read(kList), c.written) << c.what;
        EXPECT_TRUE(m_boxes.empty()) << c.what;
    }

    // Seventeen scripts: the list keeps them all, the menu the first 16.
    const MapMachine machine(kEnviron);
    machine.Write(kList, seventeen);
    for (char c = 'a'; c < 'a' + 17; ++c)
        machine.Write(std::string("C:\\ADDON\\") + c + ".mps", "script");
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    const std::vector<std::string> menu = MenuHolding(program.m_frame, ID_ADDON_EDIT);
    ASSERT_EQ(menu.size(), 19u);
    EXPECT_EQ(menu.back(), "42728 p");
    EXPECT_EQ(machine.Read(kList), seventeen);
}

// A script added (titled by its file when no title is given) joins the
// list and the menu; one chosen from the menu runs from the add-on folder.
TEST_F(AddOnScriptsTest, AnAddedScriptJoinsAndRunsFromTheMenu)
{
    const MapMachine machine(kEnviron);
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    EXPECT_TRUE(machine.Exists(kList)) << "made empty with its folder";
    machine.Write("C:\\ADDON\\new.mps", "script");
    machine.Write("C:\\ADDON\\route.mps", "point pos=\"35.5,139.5\" str=\"Station\"");
    program.m_doc->LoadAddOnScripts("new.mps", "");
    program.m_doc->LoadAddOnScripts("route.mps", Sjis("経路").c_str());
    EXPECT_EQ(machine.Read(kList), "new.mps,new.mps\r\n" + Sjis("経路") + ",route.mps\r\n");
    EXPECT_EQ(MenuHolding(program.m_frame, ID_ADDON_EDIT),
              (std::vector<std::string>{"42729 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの編集 ...", "32892 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの設定 ...", "-", "42713 new.mps", "42714 経路"}));

    program.m_frame->SendMessage(WM_COMMAND, 42714);
    ASSERT_NE(program.m_doc->m_pScript, nullptr);
    EXPECT_EQ(program.m_doc->m_strScriptPath, CString("C:\\ADDON\\route.mps"));
    EXPECT_FALSE(program.m_doc->RunAddOnScript(42715)) << "no script there";
}

// Scripts added as a person adds them, opened by スクリプトを開く from a
// folder of their own: each is copied under its whole name, though the
// second byte of 予 ソ 表 能 has the value of "\", and each title's row
// runs its own copy.
TEST_F(AddOnScriptsTest, ScriptsNamedInJapaneseKeepTheirOwnCopies)
{
    struct Script {
        const char* name;
        const char* title;
    };
    // In the order of their titles: ソ 0x83, 交 0x8C, 天 0x93, 能 0x94, 表 0x95.
    const Script scripts[] = {
        {"ソフト.mps", "ソフト"}, {"交通予報.mps", "交通"}, {"天気予報.mps", "天気"},
        {"能登.mps", "能登"},     {"表示.mps", "表示"},
    };
    const MapMachine machine(kEnviron);
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    const auto body = [](const Script& script) {
        return Sjis((std::string("addon url=\"http://127.0.0.1:9/a.mps\" title=\"") + script.title +
                     "\";\r\npoint pos=\"35.5,139.5\" str=\"" + script.name + "\"\r\n")
                        .c_str());
    };
    for (const Script& script : scripts) {
        const std::string stored = std::string("C:\\SCRIPTS\\") + script.name;
        machine.Write(stored, body(script));
        // The file dialog gives the native path.
        wintest::AnswerFileDialogs(platform::text::Utf8ToCp932(machine.Native(stored)));
        ASSERT_TRUE(programtest::ChooseMenuRow(program.m_frame, ID_SCRIPT_OPEN)) << script.name;
        ASSERT_NE(program.m_doc->m_pScript, nullptr) << script.name;
    }
    SetFileDialogAnswerer(nullptr);

    std::string list;
    std::vector<std::string> menu = {"42729 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの編集 ...", "32892 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの設定 ...", "-"};
    for (size_t i = 0; i < std::size(scripts); ++i) {
        list += Sjis(scripts[i].title) + "," + Sjis(scripts[i].name) + "\r\n";
        menu.push_back(std::to_string(ID_ADDON_FIRST + i) + " " + scripts[i].title);
        EXPECT_EQ(machine.Read(std::string("C:\\ADDON\\") + scripts[i].name), body(scripts[i])) << scripts[i].name;
    }
    EXPECT_EQ(machine.Read(kList), list);
    EXPECT_EQ(MenuHolding(program.m_frame, ID_ADDON_EDIT), menu);

    for (size_t i = 0; i < std::size(scripts); ++i) {
        ASSERT_TRUE(programtest::ChooseMenuRow(program.m_frame, static_cast<UINT>(ID_ADDON_FIRST + i)));
        ASSERT_NE(program.m_doc->m_pScript, nullptr) << scripts[i].name;
        EXPECT_EQ(program.m_doc->m_strScriptPath, CString(Sjis((std::string("C:\\ADDON\\") + scripts[i].name).c_str()).c_str()))
            << scripts[i].name;
    }
    EXPECT_TRUE(m_boxes.empty());
}

// A script titled with a comma stays in the menu under its whole title
// when the program starts again.
TEST_F(AddOnScriptsTest, ATitleWithACommaComesBackAfterARestart)
{
    const MapMachine machine(kEnviron);
    machine.Write("C:\\TOUR\\tour.mps", "addon url=\"http://127.0.0.1:9/tour.mps\" title=\"Tour, east\";\r\n"
                                        "point pos=\"35.5,139.5\" str=\"A\"\r\n");
    const std::vector<std::string> menu = {"42729 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの編集 ...", "32892 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの設定 ...", "-",
                                           "42713 Tour, east"};
    {
        MapProgram program;
        ASSERT_TRUE(program.Ready());
        ASSERT_TRUE(program.m_doc->RunScript(machine.Native("C:\\TOUR\\tour.mps").c_str()));
        EXPECT_EQ(MenuHolding(program.m_frame, ID_ADDON_EDIT), menu);
    }
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    EXPECT_EQ(MenuHolding(program.m_frame, ID_ADDON_EDIT), menu);
    program.m_frame->SendMessage(WM_COMMAND, 42713);
    ASSERT_NE(program.m_doc->m_pScript, nullptr);
    EXPECT_EQ(program.m_doc->m_strScriptPath, CString("C:\\ADDON\\tour.mps"));
    EXPECT_TRUE(m_boxes.empty());
}

// A list that cannot be read is told and taken as empty, and stays as it
// was; settings that name no folder give the empty menu and write nothing.
TEST_F(AddOnScriptsTest, AnUnreadableListIsToldAndKept)
{
    {
        const MapMachine machine(kEnviron);
        machine.Write(std::string(kList) + "\\inside", "a folder where the list should be");
        MapProgram program;
        ASSERT_TRUE(program.Ready());
        EXPECT_EQ(m_boxes, std::vector<std::string>{machine.Native(kList) + "がオープンできませんでした。"});
        EXPECT_EQ(MenuHolding(program.m_frame, ID_ADDON_NONE),
                  (std::vector<std::string>{"42712 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの編集 ...", "32892 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの設定 ..."}));
        EXPECT_EQ(machine.Read(std::string(kList) + "\\inside"), "a folder where the list should be");
    }
    m_recorder.Clear();
    const MapMachine machine("addonlistfile=addon.lst\r\n");
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(MenuHolding(program.m_frame, ID_ADDON_NONE), (std::vector<std::string>{"42712 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの編集 ...", "32892 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの設定 ..."}));
    EXPECT_FALSE(machine.Exists("C:\\addon.lst"));
    EXPECT_FALSE(machine.Exists("\\addon.lst"));
}

} // namespace
