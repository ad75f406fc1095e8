// The frame's menus made from the map control's collections (the fake
// control answering as each case says), and the frame's one-shot timer.

#include "mapprogram.h"

#include "app/menuholding.h"

#include "app/points/bookmarkeditdlg.h"
#include "app/points/bookmarklist.h"
#include "support/messageboxrecorder.h"
#include "support/winsupport.h"


#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string Collection(const char* prefix, int count)
{
    std::string items;
    for (int i = 0; i < count; ++i)
        items += (i ? ";" : "") + std::string(prefix) + std::to_string(i + 1) + "|C" + std::to_string(i + 1);
    return items;
}

// The area menu stops at its twenty commands: the areas first, then the
// user areas after a separator, as many as still fit.
TEST(RegionMenus, TheAreaMenuHoldsAtMostTwentyAreas)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    FakeScript(program.m_doc->m_map, ("Areas=" + Collection("A", 18) + "\nUserAreas=" + Collection("U", 4)).c_str());
    program.m_frame->UpdateAreaMenu(FALSE);
    std::vector<std::string> expected;
    for (int i = 0; i < 18; ++i)
        expected.push_back(std::to_string(40940 + i) + " &" + std::to_string(i + 1) + " A" + std::to_string(i + 1));
    expected.push_back("-");
    expected.push_back("40958 &19 U1");
    expected.push_back("40959 &20 U2");
    EXPECT_EQ(MenuHolding(program.m_frame, 40940), expected);

    // Fewer again: the menu is made anew, the user areas alone likewise.
    FakeScript(program.m_doc->m_map, "Areas=Tokyo|KIV900\nUserAreas=Cut|AREA1");
    program.m_frame->UpdateAreaMenu(FALSE);
    EXPECT_EQ(MenuHolding(program.m_frame, 40940), (std::vector<std::string>{"40940 &1 Tokyo", "-", "40941 &2 Cut"}));
    FakeScript(program.m_doc->m_map, "UserAreas=Cut|AREA1;Trip|AREA2");
    program.m_frame->UpdateAreaMenu(TRUE);
    EXPECT_EQ(MenuHolding(program.m_frame, 40940),
              (std::vector<std::string>{"40940 &1 Tokyo", "-", "40941 &2 Cut", "40942 &3 Trip"}));
}

// A pop-up area list needs two areas; with fewer its items go and no
// separator is left.
TEST(RegionMenus, APopupAreaListNeedsTwoAreas)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, 100, "before");
    popup.AppendMenu(MF_STRING, 41250, "dummy_area");
    popup.AppendMenu(MF_STRING, 101, "after");
    FakeScript(program.m_doc->m_map, "Areas=Tokyo|KIV900\nUserAreas=Cut|AREA1");
    EXPECT_EQ(program.m_frame->FillAreaMenu(&popup, 1, 41250, TRUE), 0);
    EXPECT_EQ(popup.GetMenuItemCount(), 2);
    FakeScript(program.m_doc->m_map, "Areas=Tokyo|KIV900;Chiba|KIV910\nUserAreas=Cut|AREA1");
    EXPECT_EQ(program.m_frame->FillAreaMenu(&popup, 1, 41250, TRUE), 2);
    EXPECT_EQ(popup.GetMenuItemCount(), 5) << "two areas and a separator, no user area";
    EXPECT_EQ(popup.GetMenuItemID(3), 0u);
}

// Every area change makes the map menu's area list anew: the separator
// behind the areas is made anew with it, never one more, and goes when the
// list does.
TEST(RegionMenus, APopupAreaListMadeAgainKeepsOneSeparator)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, 41250, "dummy_area");
    popup.AppendMenu(MF_STRING, 41000, "dummy_layer");
    FakeScript(program.m_doc->m_map, "Areas=Tokyo|KIV900;Chiba|KIV910");
    const auto ids = [&] {
        std::vector<UINT> held;
        for (int i = 0; i < popup.GetMenuItemCount(); ++i)
            held.push_back(popup.GetMenuItemID(i));
        return held;
    };
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(program.m_frame->FillAreaMenu(&popup, 0, 41250, TRUE), 2);
        EXPECT_EQ(ids(), (std::vector<UINT>{41250, 41251, 0, 41000})) << "round " << round;
    }
    FakeScript(program.m_doc->m_map, "Areas=Tokyo|KIV900");
    EXPECT_EQ(program.m_frame->FillAreaMenu(&popup, 0, 41250, TRUE), 0);
    EXPECT_EQ(ids(), std::vector<UINT>{41000});
}

TEST(RegionMenus, TheMapColourMenuListsThePalettesOrSaysItIsEmpty)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    FakeScript(program.m_doc->m_map, "Palettes=Day|1;Night|2");
    program.m_frame->UpdateMapColorMenu();
    EXPECT_EQ(MenuHolding(program.m_frame, 40980), (std::vector<std::string>{"40980 &1 Day", "40981 &2 Night"}));
    FakeScript(program.m_doc->m_map, "Palettes=");
    program.m_frame->UpdateMapColorMenu();
    EXPECT_EQ(MenuHolding(program.m_frame, 40980), std::vector<std::string>{"40980 (空)"});
}

// Both bookmark ranges hold 42456; the first, the jumps, takes it: with
// every bookmark number taken, 42456 names no bookmark and does nothing,
// while 42457 opens the add dialog, which tells the limit. The folders'
// "empty" placeholder is disabled.
TEST(RegionMenus, Bookmark42456Jumps)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    // This machine has no bookmark file: the list is the test's own.
    program.m_doc->m_pBookmarks = std::make_unique<CBookmarkList>(program.m_doc);
    CBookmarkList* bookmarks = program.m_doc->GetBookmarks();
    CStringArray lines;
    lines.Add("Vistrano98 Bookmark File");
    lines.Add("{");
    lines.Add("FOLDERNAME:r");
    for (int i = 1; i <= 255; ++i)
        lines.Add(("LOCATION:t" + std::to_string(i) + ",1,2").c_str());
    lines.Add("}");
    bookmarks->LoadLines(lines);
    ASSERT_EQ(bookmarks->GetItemCounter(), 255u);
    const wintest::MessageBoxRecorder messages;
    program.m_frame->SendMessage(WM_COMMAND, 42456);
    EXPECT_EQ(messages.Texts().size(), 0u) << "a jump";
    program.m_frame->SendMessage(WM_COMMAND, 42457);
    EXPECT_EQ(messages.Texts().size(), 1u) << "the add dialog";
    struct : CCmdUI {
        void Enable(BOOL bOn) override { enabled = bOn; }
        BOOL enabled = TRUE;
    } placeholder;
    placeholder.m_nID = 42712;
    program.m_frame->OnCmdMsg(42712, CN_UPDATE_COMMAND_UI, &placeholder, nullptr);
    EXPECT_FALSE(placeholder.enabled);
}

// Timer 1 is gone after its first tick, until it is set again.
TEST(RegionMenus, TheFrameTimerFiresOnce)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    for (int round = 0; round < 2; ++round) {
        program.m_frame->SetFrameTimer(1);
        ASSERT_TRUE(wintest::PumpPastATimerDueIn(50)) << "the probe's timer never ticked";
        EXPECT_FALSE(program.m_frame->KillTimer(kFrameTimerID)) << "killed at its first tick, round " << round;
    }
    program.m_frame->SetFrameTimer(60000);
    EXPECT_TRUE(program.m_frame->KillTimer(kFrameTimerID)) << "until then it is set";
}

} // namespace

namespace {

// The page bookmarks' pop-up: "(なし)" disabled and doing nothing while
// there are none; registered views after the fixed items, each shown by
// its command; the commands past the list do nothing.
TEST(RegionMenus, PageBookmarksFollowTheirFixedItemsAndUnusedCommandsDoNothing)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CMainFrame* frame = program.m_frame;
    const std::vector<std::string> fixed{"41118 この場所をﾌﾞｯｸﾏｰｸに追加", "41119 ﾌﾞｯｸﾏｰｸの編集", "-"};
    auto with = [&](std::vector<std::string> listed) {
        listed.insert(listed.begin(), fixed.begin(), fixed.end());
        return listed;
    };
    struct : CCmdUI {
        void Enable(BOOL bOn) override { enabled = bOn; }
        BOOL enabled = TRUE;
    } item;
    auto enabled = [&](UINT id) {
        item.m_nID = id;
        item.enabled = TRUE;
        frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &item, nullptr);
        return item.enabled;
    };
    EXPECT_EQ(MenuHolding(frame, 41120), with({"41120 (なし)"}));
    EXPECT_FALSE(enabled(41120));
    const CString title = program.m_doc->GetTitle();
    frame->SendMessage(WM_COMMAND, 41120);
    EXPECT_EQ(program.m_doc->GetTitle(), title) << "the empty record is not shown";

    ASSERT_TRUE(frame->m_pageBookmarks.Add("one"));
    ASSERT_TRUE(frame->m_pageBookmarks.Add("two"));
    EXPECT_EQ(MenuHolding(frame, 41120), with({"41120 one", "41121 two"}));
    EXPECT_TRUE(enabled(41121));
    EXPECT_FALSE(enabled(41122));
    frame->SendMessage(WM_COMMAND, 41121);
    EXPECT_EQ(program.m_doc->GetTitle(), CString("two"));
    frame->m_pageBookmarks.Remove(0);
    EXPECT_EQ(MenuHolding(frame, 41120), with({"41120 two"}));
}

// The bookmark menu's edit command opens the edit dialog.
TEST(RegionMenus, TheBookmarkEditCommandOpensTheEditDialog)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    program.m_doc->m_pBookmarks = std::make_unique<CBookmarkList>(program.m_doc);
    CStringArray lines;
    for (const char* line : {"Vistrano98 Bookmark File", "{", "FOLDERNAME:r", "}"})
        lines.Add(line);
    program.m_doc->GetBookmarks()->LoadLines(lines);
    program.m_frame->SendMessage(WM_COMMAND, ID_BOOKMARK_EDIT);
    const CBookmarkEditDlg* dialog = program.m_doc->GetBookmarks()->GetEditDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->GetSafeHwnd());
}

} // namespace
