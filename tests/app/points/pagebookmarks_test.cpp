// Page bookmarks: registering the view, the menu items, renaming,
// deleting and showing them through their two dialogs.

#include "fakeplacehost.h"

#include "app/points/pagebookmarkdlgs.h"
#include "app/points/pagebookmarks.h"
#include "platform/text/cp932.h"
#include "support/dialogdriver.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

// A main window whose menu bar has the page bookmark pop-up with four
// fixed items before the list and one after it, as the program's has.
class FakePageBookmarkHost : public IPageBookmarkHost {
public:
    // Builds the pop-up at positions 0 to 6, the list's first item at 4, and puts it second in the
    // bar, which is why the rest of the class reaches it through GetSubMenu(1). Detach() gives the
    // menu handle up to the bar; the local CMenu would otherwise destroy the menu at the closing
    // brace.
    FakePageBookmarkHost()
    {
        bar.CreateMenu();
        CMenu popup;
        popup.CreatePopupMenu();
        popup.AppendMenu(MF_STRING, ID_PAGE_BOOKMARK_ADD, "add");
        popup.AppendMenu(MF_STRING, ID_PAGE_BOOKMARK_EDIT, "edit");
        popup.AppendMenu(MF_SEPARATOR);
        popup.AppendMenu(MF_STRING, 41000, "fixed");
        popup.AppendMenu(MF_STRING, ID_PAGE_BOOKMARK_FIRST, "(none)");
        popup.AppendMenu(MF_SEPARATOR);
        popup.AppendMenu(MF_STRING, 41001, "after");
        bar.AppendMenu(MF_STRING, 100, "file");
        bar.AppendMenu(MF_POPUP, static_cast<UINT_PTR>(popup.Detach()), "bookmarks");
    }
    CMenu* GetMenuBar() override { return &bar; }
    // Puts record n before whatever stands at position n + 4, so records 0, 1 and 2 land at 4, 5
    // and 6 and push the separator and "after" down. This works for records inserted in ascending
    // order.
    void InsertPageBookmarkItem(CMenu* menu, const char* text, int n) override
    {
        menu->InsertMenu(static_cast<UINT>(n + 4), MF_BYPOSITION | MF_STRING, ID_PAGE_BOOKMARK_FIRST + n, text);
    }
    CPlaceView GetCurrentView() override { return view; }
    void ShowPageBookmark(const CPageBookmark& record) override { shown.push_back(record); }

    // The pop-up's items from the list on, as "id text" ("~" before a
    // disabled one), the fixed ones left out.
    std::vector<std::string> Listed()
    {
        // The prefix 411 keeps the list's IDs, from 41120 up, and drops 41000 and 41001; 41118 and
        // 41119 share the prefix and are excluded by number.
        std::vector<std::string> items;
        for (const std::string& item : MenuItems(*bar.GetSubMenu(1)))
            if (item.rfind("411", 0) == 0 && item.rfind("41118", 0) != 0 && item.rfind("41119", 0) != 0)
                items.push_back(Cp932ToUtf8(item));
        // Only the first ID is asked for its state, since the disabled (なし) stands where record 0
        // would. front() needs an element, so an item with that ID must be in the menu.
        if (bar.GetSubMenu(1)->GetMenuState(ID_PAGE_BOOKMARK_FIRST, MF_BYCOMMAND) & MF_GRAYED)
            items.front() = "~" + items.front();
        return items;
    }

    CMenu bar;
    CPlaceView view;
    std::vector<CPageBookmark> shown;
};

class PageBookmarkTest : public wintest::BoxAnsweringTest {
protected:
    void SetUp() override
    {
        BoxAnsweringTest::SetUp();
        // Replaces the enabled "(none)" of the pop-up with the disabled (なし) that the first test
        // finds before a view is registered.
        m_list.ListInMenu();
    }
    void TearDown() override
    {
        // A refused registration leaves its dialog open, so both windows are destroyed here,
        // before the base class tears down.
        m_add.DestroyWindow();
        m_edit.DestroyWindow();
        BoxAnsweringTest::TearDown();
    }

    // Sets what the host returns as the current view. The add dialog proposes the first title,
    // then the third, then the second in ＜＞: "A", "B", "C" give AC＜B＞.
    void View(const char* a, const char* b, const char* c, double latitude, const char* area)
    {
        m_host.view.titles[0] = Cp932Literal(a).c_str();
        m_host.view.titles[1] = Cp932Literal(b).c_str();
        m_host.view.titles[2] = Cp932Literal(c).c_str();
        m_host.view.centre = CLatLong(latitude, 139.5);
        m_host.view.areaCode = area;
        m_host.view.layerScale = 25000;
    }
    // Opens the add dialog, checks the proposed name and registers it.
    void Add(const std::string& proposed)
    {
        m_add.Open(nullptr);
        auto* name = wintest::Find<QLineEdit>(m_add.GetWidget(), CPageBookmarkAddDlg::IDC_NAME);
        EXPECT_EQ(name->text().toStdString(), proposed);
        EXPECT_EQ(name->selectedText(), name->text()) << "all of it selected";
        wintest::Click(m_add.GetWidget(), IDOK);
    }
    QComboBox* Names() { return wintest::Find<QComboBox>(m_edit.GetWidget(), CPageBookmarkEditDlg::IDC_NAME); }
    void Choose(int index)
    {
        // Qt emits activated for a choice made by the user, not for setCurrentIndex(), so it is
        // emitted by hand afterwards.
        Names()->setCurrentIndex(index);
        Names()->activated(index);
    }

    FakePageBookmarkHost m_host;
    // Declared after the host and before the dialogs: the list holds the host's address and the
    // dialogs the list's, and destruction runs the other way round.
    CPageBookmarkList m_list{&m_host};
    CPageBookmarkAddDlg m_add{&m_list, &m_host};
    CPageBookmarkEditDlg m_edit{&m_list};
};

TEST_F(PageBookmarkTest, RegisteredViewsAreListedInOrderAndNoneIsDisabledAndDoesNothing)
{
    EXPECT_EQ(m_host.Listed(), (std::vector<std::string>{"~41120 (なし)"}));
    EXPECT_FALSE(m_list.Show(0)) << "the empty record is never shown";
    EXPECT_TRUE(m_host.shown.empty());

    View("東京都", "千代田区", "丸の内", 35.5, "kanto");
    Add("東京都丸の内＜千代田区＞");
    EXPECT_FALSE(m_add.GetSafeHwnd()) << "registered and closed";
    View("A", "B", "C", 34.5, "kansai");
    Add("AC＜B＞");
    View("x", "y", "z", 33.0, "kyushu");
    Add("xz＜y＞");
    EXPECT_EQ(m_host.Listed(),
              (std::vector<std::string>{"41120 東京都丸の内＜千代田区＞", "41121 AC＜B＞", "41122 xz＜y＞"}));
    EXPECT_EQ(MenuItems(*m_host.bar.GetSubMenu(1)).at(3), "41000 fixed");
    EXPECT_EQ(MenuItems(*m_host.bar.GetSubMenu(1)).back(), "41001 after");
    const CPageBookmark& second = m_list.GetRecord(1);
    // Positions are stored in thousandths of a second of arc: 34.5 * 3600000 = 124200000, and
    // 139.5 * 3600000 = 502200000.
    EXPECT_EQ(second.latitude, 124200000);
    EXPECT_EQ(second.longitude, 502200000);
    EXPECT_EQ(second.area, "kansai");
    EXPECT_EQ(second.scale, 25000.0);
    // Three records have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_FALSE(m_list.Show(3));
    EXPECT_TRUE(m_list.Show(1));
    ASSERT_EQ(m_host.shown.size(), 1u);
    EXPECT_EQ(Cp932ToUtf8(m_host.shown[0].name.view()), "AC＜B＞");
}

TEST_F(PageBookmarkTest, AnEmptyNameAndThe21stAreRefusedAndTheDialogStays)
{
    m_add.Open(nullptr);
    wintest::Find<QLineEdit>(m_add.GetWidget(), CPageBookmarkAddDlg::IDC_NAME)->clear();
    wintest::Click(m_add.GetWidget(), IDOK);
    EXPECT_TRUE(m_add.GetSafeHwnd());
    EXPECT_EQ(m_list.GetCount(), 0);
    for (int i = 0; i < kMaxPageBookmarks; ++i)
        ASSERT_TRUE(m_list.Add(("v" + std::to_string(i)).c_str()));
    View("a", "b", "c", 35.0, "kanto");
    // The refusal left the dialog open with its name cleared; closing it lets Add() open it
    // afresh, with a name proposed from the view just set.
    m_add.DestroyWindow();
    Add("ac＜b＞");
    EXPECT_TRUE(m_add.GetSafeHwnd());
    EXPECT_EQ(m_list.GetCount(), kMaxPageBookmarks);
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"名前を入力してください", "ブックマークには 20 件以上登録できません!"}));
}

TEST_F(PageBookmarkTest, TheEditDialogRenamesDeletesAndShows)
{
    for (const char* name : {"one", "two", "three"})
        m_list.Add(name);
    m_edit.Open(nullptr);
    auto* update = wintest::Find<QPushButton>(m_edit.GetWidget(), IDOK);
    EXPECT_EQ(Names()->count(), 3);
    EXPECT_FALSE(update->isEnabled());
    wintest::Click(m_edit.GetWidget(), CPageBookmarkEditDlg::IDC_SHOW);
    EXPECT_TRUE(m_host.shown.empty()) << "nothing chosen";

    Choose(2);
    Names()->setEditText("drei");
    // setEditText() does not emit textEdited, which Qt keeps for typing, so the signal is sent by
    // hand before the button is checked.
    Names()->lineEdit()->textEdited("drei");
    EXPECT_TRUE(update->isEnabled());
    wintest::Click(m_edit.GetWidget(), IDOK);
    EXPECT_EQ(m_host.Listed(), (std::vector<std::string>{"41120 one", "41121 two", "41122 drei"}));
    Names()->setEditText("");
    wintest::Click(m_edit.GetWidget(), IDOK);
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"名前を入力してください"}));

    Choose(1);
    wintest::Click(m_edit.GetWidget(), CPageBookmarkEditDlg::IDC_DELETE);
    // Deleting index 1 moves "drei" up, and its menu ID follows its place, from 41122 to 41121.
    EXPECT_EQ(m_host.Listed(), (std::vector<std::string>{"41120 one", "41121 drei"}));
    EXPECT_EQ(Names()->count(), 2);
    Choose(1);
    wintest::Click(m_edit.GetWidget(), CPageBookmarkEditDlg::IDC_SHOW);
    ASSERT_EQ(m_host.shown.size(), 1u);
    EXPECT_EQ(m_host.shown[0].name, CString("drei"));

    // Index 0 both times, because the second record moves up once the first is gone.
    for (int i = 0; i < 2; ++i) {
        Choose(0);
        wintest::Click(m_edit.GetWidget(), CPageBookmarkEditDlg::IDC_DELETE);
    }
    EXPECT_EQ(m_host.Listed(), (std::vector<std::string>{"~41120 (なし)"}));
    m_list.Add("again");
    EXPECT_EQ(m_host.Listed(), (std::vector<std::string>{"41120 again"}));
}

// The edit dialog left open lists a view registered meanwhile, which its
// buttons then act on.
TEST_F(PageBookmarkTest, TheOpenEditDialogListsAViewRegisteredMeanwhile)
{
    m_list.Add("one");
    m_edit.Open(nullptr);
    View("a", "b", "c", 35.0, "kanto");
    Add("ac＜b＞");
    ASSERT_EQ(Names()->count(), 2);
    EXPECT_EQ(Names()->itemText(1).toStdString(), "ac＜b＞");
    Choose(1);
    wintest::Click(m_edit.GetWidget(), CPageBookmarkEditDlg::IDC_SHOW);
    ASSERT_EQ(m_host.shown.size(), 1u);
    EXPECT_EQ(m_host.shown[0].area, CString("kanto"));

    // Closed, it is told nothing more; opened again, it lists them all.
    wintest::Click(m_edit.GetWidget(), IDCANCEL);
    m_list.Add("three");
    m_edit.Open(nullptr);
    // Three and not more: opening fills the box anew instead of adding to the lines it had before.
    EXPECT_EQ(Names()->count(), 3);
}

} // namespace
