/*
 * Checks list boxes, check list boxes and combo boxes against the answers and notifications a
 * Windows program expects. Each test creates its controls in a host window that records the
 * messages it gets, then drives them either through the control classes, as a program would, or
 * through mouse and key events on the Qt widgets, as a user would. The difference matters:
 * WM_COMMAND is expected for the user's changes and not for the program's.
 */
#include "controlhost.h"

#include "platform/text/cp932.h"
#include "platform/win/combobox.h"
#include "platform/win/controltext.h"
#include "platform/win/listbox.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <gtest/gtest.h>

#include <string>

using platform::text::Cp932Literal;

namespace {

enum : UINT { IDC_LIST = 1012, IDC_COMBO = 1055 };

// Lines as they are added, and where a sorted box keeps them: by character
// value, so digits and capitals before small letters, half-width katakana
// before kana and kanji.
struct SortedLine {
    const char* utf8;
    // The value meant is that of the whole CP932 character: half-width ｶ is 0xB6 and あ is 0x82A0,
    // so ｶ comes first although its byte is larger than あ's lead byte. Digits compare as text,
    // which puts "10" before "9".
    int place;
};
const SortedLine kSorted[] = {
    {"東京", 7}, {"ｶﾅ", 4}, {"apple", 3}, {"Banana", 2}, {"大阪", 6}, {"あい", 5}, {"10", 0}, {"9", 1},
};

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_host.CreateHost()); }
    void TearDown() override
    {
        m_host.DestroyWindow();
        wintest::FlushDeletes();
    }

    // Answers the notification codes sent by one control, in order of arrival. WM_COMMAND packs
    // the control's id in the low word of wParam and the code in the high word.
    std::vector<UINT> Commands(UINT nID) const
    {
        std::vector<UINT> codes;
        for (const wintest::Message& m : m_host.m_messages)
            if (m.message == WM_COMMAND && LOWORD(static_cast<DWORD>(m.wParam)) == nID)
                codes.push_back(HIWORD(static_cast<DWORD>(m.wParam)));
        return codes;
    }

    wintest::CControlHost m_host;
};

// Fills a sorted box, each line's data its number in kSorted, and checks
// the order and that the data went with the lines.
template <class Box, class TextOf>
void ExpectSortedWithData(Box& box, TextOf textOf)
{
    for (size_t i = 0; i < std::size(kSorted); ++i) {
        // The data must be set at the index AddString answers, not at i: "10" is added seventh but
        // lands at 0. Lines added later push earlier ones down, and their data has to move along.
        const int at = box.AddString(Cp932Literal(kSorted[i].utf8).c_str());
        ASSERT_GE(at, 0);
        box.SetItemData(at, i);
    }
    ASSERT_EQ(box.GetCount(), static_cast<int>(std::size(kSorted)));
    for (size_t i = 0; i < std::size(kSorted); ++i) {
        EXPECT_EQ(textOf(kSorted[i].place), Cp932Literal(kSorted[i].utf8)) << kSorted[i].utf8;
        EXPECT_EQ(box.GetItemData(kSorted[i].place), i) << kSorted[i].utf8;
    }
    EXPECT_EQ(box.FindStringExact(-1, "APPLE"), 3) << "found without regard to case";
    EXPECT_EQ(box.FindStringExact(3, "apple"), 3) << "the search goes round";
    EXPECT_EQ(box.FindStringExact(-1, "appl"), -1) << "whole text only";
    // Kept to the end, since it breaks the order and moves every line down by one.
    EXPECT_EQ(box.InsertString(0, "zzz"), 0) << "inserting keeps no order";
}

TEST_F(ListBoxTest, SortedBoxesKeepTheSystemsOrderAndTheirData)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY, CRect(0, 0, 150, 200), &m_host, IDC_LIST));
    // The two classes name their text getter differently, so the shared check takes a callable. It
    // uses EXPECT because ASSERT cannot leave a function that returns a value.
    ExpectSortedWithData(list, [&](int i) {
        CString text;
        const int length = list.GetText(i, text);
        EXPECT_EQ(length, text.GetLength());
        return text.str();
    });

    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(160, 0, 300, 200), &m_host,
                             IDC_COMBO));
    ExpectSortedWithData(combo, [&](int i) {
        CString text;
        const int length = combo.GetLBText(i, text);
        EXPECT_EQ(length, text.GetLength());
        return text.str();
    });
    EXPECT_EQ(combo.GetCurSel(), CB_ERR) << "adding selects nothing";
}

TEST_F(ListBoxTest, WrongIndexesAnswerTheErrorValue)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 200), &m_host, IDC_LIST));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(160, 0, 300, 30), &m_host, IDC_COMBO));
    EXPECT_EQ(list.AddString("b"), 0);
    EXPECT_EQ(list.AddString("a"), 1) << "an unsorted box appends";
    EXPECT_EQ(combo.AddString("b"), 0);
    EXPECT_EQ(combo.AddString("a"), 1);
    CString text = "left alone";
    struct Case {
        const char* what;
        int list;
        int combo;
    };
    // The calls run here, while the array is filled, from top to bottom. Both boxes hold two lines
    // throughout, so index 2 is the first wrong line and 3 is past the place where an insert would
    // append. Clearing the choice with -1 answers the error value as well, although it does its
    // work.
    const Case cases[] = {
        {"text of no line", list.GetText(2, text), combo.GetLBText(-1, text)},
        {"data of no line", static_cast<int>(list.GetItemData(5)), static_cast<int>(combo.GetItemData(2))},
        {"setting data of no line", list.SetItemData(2, 1), combo.SetItemData(-1, 1)},
        {"choosing no line", list.SetCurSel(2), combo.SetCurSel(7)},
        {"clearing the choice", list.SetCurSel(-1), combo.SetCurSel(-1)},
        {"deleting no line", list.DeleteString(2), combo.DeleteString(5)},
        {"inserting past the end", list.InsertString(3, "x"), combo.InsertString(3, "x")},
        {"nothing chosen", list.GetCurSel(), combo.GetCurSel()},
        {"not found", list.FindStringExact(-1, "c"), combo.FindStringExact(-1, "c")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.list, LB_ERR) << c.what;
        EXPECT_EQ(c.combo, CB_ERR) << c.what;
    }
    EXPECT_EQ(text, "left alone");
    EXPECT_EQ(list.GetSelCount(), LB_ERR) << "a single-selection box";
    EXPECT_EQ(list.SetSel(0), LB_ERR);
    // Two lines less one leaves 1: the answer is the remaining count, not the index.
    EXPECT_EQ(list.DeleteString(0), 1) << "the lines left";
}

TEST_F(ListBoxTest, UsersChoicesAreToldAndTheProgramsAreNot)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 150, 200), &m_host, IDC_LIST));
    for (const char* line : {"one", "two", "three"})
        list.AddString(line);
    EXPECT_EQ(list.SetCurSel(1), 1);
    EXPECT_TRUE(Commands(IDC_LIST).empty());

    auto* widget = static_cast<QListWidget*>(list.GetWidget());
    const QRect third = widget->visualItemRect(widget->item(2));
    wintest::Click(widget->viewport(), third.center());
    EXPECT_EQ(list.GetCurSel(), 2);
    // The line is already chosen by the click, so the double click adds only LBN_DBLCLK and no
    // second LBN_SELCHANGE.
    wintest::SendMouse(widget->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton,
                       third.center());
    EXPECT_EQ(Commands(IDC_LIST), (std::vector<UINT>{LBN_SELCHANGE, LBN_DBLCLK}));
    const wintest::Message& told = m_host.m_messages.front();
    EXPECT_EQ(static_cast<HWND>(told.lParam), list.GetSafeHwnd());

    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(160, 0, 300, 30), &m_host, IDC_COMBO));
    combo.AddString("north");
    combo.AddString("south");
    combo.SetCurSel(0);
    auto* box = static_cast<QComboBox*>(combo.GetWidget());
    wintest::SendKey(box, Qt::Key_Down);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_TRUE(combo.LimitText(4));
    box->lineEdit()->selectAll();
    // The selected "south" is replaced by the first key. With a limit of 4, "abcd" gets in and e
    // and f change nothing, which is why four CBN_EDITCHANGE codes are counted and not six.
    wintest::Type(box->lineEdit(), "abcdef");
    EXPECT_EQ(GetControlText(box), "abcd") << "the edit's limit";
    const std::vector<UINT> told2 = Commands(IDC_COMBO);
    ASSERT_FALSE(told2.empty());
    // The first code comes from the Down key: the AddString and SetCurSel calls before it left
    // nothing in the record.
    EXPECT_EQ(told2.front(), CBN_SELCHANGE);
    EXPECT_EQ(told2.back(), CBN_EDITCHANGE);
    EXPECT_EQ(std::count(told2.begin(), told2.end(), CBN_EDITCHANGE), 4) << "each key that changed the text";
}

TEST_F(ListBoxTest, ExtendedSelectionAndChecks)
{
    CCheckListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL | LBS_NOTIFY, CRect(0, 0, 150, 200), &m_host,
                            IDC_LIST));
    for (const char* line : {"road", "rail", "river", "sea"})
        list.AddString(line);
    EXPECT_EQ(list.GetCurSel(), LB_ERR) << "a box that selects many";
    EXPECT_EQ(list.SetSel(1), LB_OKAY);
    EXPECT_EQ(list.SetSel(3), LB_OKAY);
    EXPECT_EQ(list.GetSelCount(), 2);
    int selected[4] = {-1, -1, -1, -1};
    // The count is the room in the array. Two lines are selected, but only one index may be
    // written here.
    EXPECT_EQ(list.GetSelItems(1, selected), 1) << "at most as many as asked";
    EXPECT_EQ(list.GetSelItems(4, selected), 2);
    EXPECT_EQ(selected[0], 1);
    EXPECT_EQ(selected[1], 3);
    EXPECT_GT(list.GetSel(3), 0);
    EXPECT_EQ(list.GetSel(0), 0);
    // Index -1 stands for every line at once.
    EXPECT_EQ(list.SetSel(-1, FALSE), LB_OKAY);
    EXPECT_EQ(list.GetSelCount(), 0);

    list.SetCheck(0, BST_CHECKED);
    list.SetCheck(2, BST_INDETERMINATE);
    EXPECT_EQ(list.GetCheck(0), BST_CHECKED);
    EXPECT_EQ(list.GetCheck(1), BST_UNCHECKED);
    EXPECT_EQ(list.GetCheck(2), BST_INDETERMINATE);
    EXPECT_EQ(list.GetCheck(9), BST_UNCHECKED);
    EXPECT_TRUE(Commands(IDC_LIST).empty()) << "the program's changes are not told";

    auto* widget = static_cast<QListWidget*>(list.GetWidget());
    // The space key acts on the current row. Moving that row through Qt may itself be told as a
    // selection change, so the check below looks for the code among the others instead of
    // comparing the whole list.
    widget->setCurrentRow(1);
    wintest::SendKey(widget, Qt::Key_Space);
    EXPECT_EQ(list.GetCheck(1), BST_CHECKED);
    const std::vector<UINT> told = Commands(IDC_LIST);
    EXPECT_NE(std::find(told.begin(), told.end(), static_cast<UINT>(CLBN_CHKCHANGE)), told.end());
}

} // namespace
