/*
 * Checks the list control in its report and icon views. Most tests use a parent window that holds
 * the list, answers its notifications from a map and records them; flags on that parent decide
 * whether it refuses a state change, an edit or a finished label. Clicks and keys go to the Qt
 * widgets, and results are read both through the list's own calls and from the Qt view, so that
 * the two cannot drift apart. The icon view test uses a plain host window with a callback instead.
 */
#include "controlhost.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/imagelist.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"
#include "platform/win/listctrl.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using platform::text::Cp932Literal;

namespace {

enum : UINT { IDC_LIST = 1019 };

struct CRow {
    std::string title;  // CP932
    std::string genre;
};

// The rows, in the order they are inserted: kana, kanji and letters of
// both cases.
const std::vector<CRow>& Rows()
{
    // The list stores the address of each row as its item data, and tests compare those addresses.
    // The rows therefore live in a static that is never changed and so never moves them.
    static const std::vector<CRow> rows = {
        {Cp932Literal("東京"), "sea"},  {Cp932Literal("ｶﾅ"), "river"},  {"Banana", "mountain"},
        {Cp932Literal("大阪"), "river"}, {"apple", "sea"},
    };
    return rows;
}

// Compares two rows by their item data, which must point to CRow. The sort parameter packs the
// column in its low word and the direction in its high word: MAKELONG(1, TRUE) means by genre,
// ascending. Equal texts give 0 in both directions, so their order is left to the sort.
int CALLBACK_CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    const auto* a = reinterpret_cast<const CRow*>(lParam1);
    const auto* b = reinterpret_cast<const CRow*>(lParam2);
    const int column = LOWORD(static_cast<DWORD>(lParamSort));
    const int order = platform::text::MbsCompareNoCase(column == 0 ? a->title : a->genre, column == 0 ? b->title : b->genre);
    return HIWORD(static_cast<DWORD>(lParamSort)) ? order : -order;
}

// A window that holds the list and handles its notifications in its map.
class CListParent : public CWnd {
public:
    CListCtrl m_list;
    bool m_bLocked = false;       // every change of a state is refused
    bool m_bRefuseEdit = false;
    // The answer to the end of an edit: true lets the list take the new text, false leaves the old
    // label.
    bool m_bKeepLabel = true;
    // Counted in CP932 bytes, so 8 is room for four kana or eight half-width letters.
    int m_nLimit = 8;
    std::vector<NMLISTVIEW> m_changing;
    std::vector<NMLISTVIEW> m_changed;
    // The selected row, or -1, at the moment of each LVN_ITEMCHANGING. It shows whether the list
    // asks before it changes anything.
    std::vector<int> m_selectedWhileAsked;
    // An empty optional stands for a cancelled edit, which is different from an edit that ended
    // with an empty label.
    std::vector<std::optional<std::string>> m_endedLabels;
    // Flipped before each sort, so the first click on a column sorts it ascending.
    bool m_bAscending[2] = {false, false};

    // Builds the window, the list with two columns and the rows of Rows(). A failing ASSERT here
    // leaves only this method, and the calling test goes on.
    void Open(DWORD style)
    {
        ASSERT_TRUE(CreateEx(0, nullptr, "list", WS_POPUP | WS_VISIBLE, 40, 40, 420, 320, 0, 0));
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | style, CRect(0, 0, 400, 300), this, IDC_LIST));
        m_list.InsertColumn(0, "Title", LVCFMT_LEFT, 150);
        m_list.InsertColumn(1, "Genre", LVCFMT_RIGHT, 120);
        for (const CRow& row : Rows()) {
            // The position asked for is not always the one given. With LVS_SORTASCENDING "Banana"
            // is inserted at 2 but lands at 0, so the genre has to go to the answered index or it
            // would end up on another row.
            const int at = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, m_list.GetItemCount(), row.title.c_str(), 0, 0,
                                             0, reinterpret_cast<LPARAM>(&row));
            m_list.SetItemText(at, 1, row.genre.c_str());
        }
    }

    std::vector<std::string> Column(int nCol) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            texts.push_back(m_list.GetItemText(i, nCol).str());
        return texts;
    }

protected:
    void OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult)
    {
        // The structure is only lent for the length of the call, so a copy is kept.
        m_changing.push_back(*reinterpret_cast<NMLISTVIEW*>(pNMHDR));
        m_selectedWhileAsked.push_back(m_list.GetNextItem(-1, LVNI_SELECTED));
        *pResult = m_bLocked;
    }
    void OnItemChanged(NMHDR* pNMHDR, LRESULT*) { m_changed.push_back(*reinterpret_cast<NMLISTVIEW*>(pNMHDR)); }
    void OnColumnClick(NMHDR* pNMHDR, LRESULT*)
    {
        const int column = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
        m_bAscending[column] = !m_bAscending[column];
        // The rows must still carry their CRow addresses as item data at this point, since the
        // comparison gets nothing else to work with.
        m_list.SortItems(CALLBACK_CompareRows, MAKELONG(static_cast<WORD>(column), m_bAscending[column]));
    }
    void OnBeginLabelEdit(NMHDR*, LRESULT* pResult)
    {
        // The edit control exists by the time this notification arrives, so the limit is in force
        // before the first key.
        if (CEdit* edit = m_list.GetEditControl())
            edit->LimitText(m_nLimit);
        *pResult = m_bRefuseEdit;
    }
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
    {
        const LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(pNMHDR)->item;
        // A null text means the edit was cancelled. Otherwise the text is copied, as the pointer
        // belongs to the notification.
        m_endedLabels.push_back(item.pszText ? std::optional<std::string>(item.pszText) : std::nullopt);
        *pResult = m_bKeepLabel;
    }
    DECLARE_COMMAND_MAP()
};

BEGIN_COMMAND_MAP(CListParent, CWnd)
    ON_NOTIFY(LVN_ITEMCHANGING, IDC_LIST, OnItemChanging)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnItemChanged)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_LIST, OnColumnClick)
    ON_NOTIFY(LVN_BEGINLABELEDIT, IDC_LIST, OnBeginLabelEdit)
    ON_NOTIFY(LVN_ENDLABELEDIT, IDC_LIST, OnEndLabelEdit)
END_COMMAND_MAP()

class ListCtrlTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_parent.DestroyWindow();
        wintest::FlushDeletes();
    }

    QWidget* Viewport() const { return wintest::ViewportOf(m_parent.m_list); }

    void ClickRow(int nItem)
    {
        // The row's rectangle comes from the list and is then turned into a viewport point,
        // because the viewport is the widget that takes the mouse.
        CRect rect;
        ASSERT_TRUE(m_parent.m_list.GetItemRect(nItem, &rect, LVIR_BOUNDS));
        wintest::Click(Viewport(), wintest::InViewport(m_parent.m_list, rect));
    }

    void ClickHeader(int nCol)
    {
        auto* header = m_parent.m_list.GetWidget()->findChild<QHeaderView*>();
        ASSERT_NE(header, nullptr);
        // Aims at the middle of the section, away from the borders where a press would resize it:
        // column 0 starts at 0 and is 150 wide, so x is 75.
        const int x = header->sectionViewportPosition(nCol) + header->sectionSize(nCol) / 2;
        wintest::Click(header->viewport(), QPoint(x, header->height() / 2));
    }

    CListParent m_parent;
};

std::vector<std::string> Titles(std::initializer_list<const char*> utf8)
{
    std::vector<std::string> titles;
    for (const char* title : utf8)
        titles.push_back(Cp932Literal(title));
    return titles;
}

TEST_F(ListCtrlTest, AHeaderClickSortsTheRowsByThatColumnBothWays)
{
    m_parent.Open(LVS_SINGLESEL);
    CListCtrl& list = m_parent.m_list;
    // Selects 大阪, the row followed through every sort. Both bits change in one call, which
    // accounts for the single m_changed entry expected at the end.
    list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

    struct Case {
        int column;
        std::vector<std::string> titles;
    };
    // The clicks build on one another. The second reverses the first. The third sorts what the
    // second left: mountain (Banana), then the river rows 大阪 and ｶﾅ, then the sea rows 東京 and
    // apple, each pair in the order it had.
    const Case clicks[] = {
        // Half-width katakana before kanji, letters without regard to case.
        {0, Titles({"apple", "Banana", "ｶﾅ", "大阪", "東京"})},
        {0, Titles({"東京", "大阪", "ｶﾅ", "Banana", "apple"})},
        // Equal genres keep the order they had.
        {1, Titles({"Banana", "大阪", "ｶﾅ", "東京", "apple"})},
    };
    for (const Case& c : clicks) {
        ClickHeader(c.column);
        EXPECT_EQ(m_parent.Column(0), c.titles) << "column " << c.column;
        // Each row's data still points to the CRow it was made from, so its title must match the
        // text now shown there.
        for (int i = 0; i < list.GetItemCount(); ++i)
            EXPECT_EQ(reinterpret_cast<const CRow*>(list.GetItemData(i))->title, list.GetItemText(i, 0).str())
                << "the data goes with its row";
        const int selected = list.GetNextItem(-1, LVNI_SELECTED);
        ASSERT_GE(selected, 0);
        EXPECT_EQ(list.GetItemText(selected, 0).str(), Cp932Literal("大阪")) << "the selection goes with its row";
        EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), selected);
        const auto* tree = static_cast<QTreeWidget*>(list.GetWidget());
        EXPECT_EQ(tree->currentIndex().row(), selected) << "and shows there";
    }
    EXPECT_EQ(m_parent.m_changed.size(), 1u) << "sorting changes no state";
}

TEST_F(ListCtrlTest, ALabelLongerThanTheEditLimitIsRefused)
{
    m_parent.Open(LVS_EDITLABELS);
    CListCtrl& list = m_parent.m_list;
    struct Case {
        const char* typed;   // UTF-8, one key at a time
        const char* pasted;  // UTF-8, at once
        int key;
        std::optional<std::string> told;  // CP932; nullopt: cancelled
        std::string shown;
    };
    // All cases edit the same row in turn. The Escape case therefore shows "abcdefgh", the label
    // that the paste before it left behind.
    const Case cases[] = {
        // Four kana fill the eight bytes; the fifth and more are refused.
        {"あいうえおか", nullptr, Qt::Key_Return, Cp932Literal("あいうえ"), Cp932Literal("あいうえ")},
        // Half-width katakana take one byte each.
        {"ｱｲｳｴｵｶｷｸｹ", nullptr, Qt::Key_Return, Cp932Literal("ｱｲｳｴｵｶｷｸ"), Cp932Literal("ｱｲｳｴｵｶｷｸ")},
        // A paste keeps only what fits.
        {nullptr, "abcdefghij", Qt::Key_Enter, std::string("abcdefgh"), "abcdefgh"},
        {"abc", nullptr, Qt::Key_Escape, std::nullopt, "abcdefgh"},
    };
    for (const Case& c : cases) {
        m_parent.m_endedLabels.clear();
        // The editor has to open with the old label selected, so that the first key or the paste
        // replaces it. Otherwise "Banana" would already take six of the eight bytes.
        CEdit* edit = list.EditLabel(2);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(list.GetEditControl(), edit);
        auto* line = qobject_cast<QLineEdit*>(edit->GetWidget());
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        if (c.typed)
            wintest::Type(line, QString::fromUtf8(c.typed));
        else
            line->insert(QString::fromUtf8(c.pasted));
        // Return and Enter finish the edit and Escape cancels it; each must be told to the parent
        // exactly once. After this key, edit and line are no longer to be used.
        wintest::SendKey(line, c.key);
        ASSERT_EQ(m_parent.m_endedLabels.size(), 1u);
        EXPECT_EQ(m_parent.m_endedLabels.front(), c.told);
        EXPECT_EQ(list.GetItemText(2, 0).str(), c.shown);
        EXPECT_EQ(list.GetEditControl(), nullptr);
    }

    // With the refusal set, EditLabel must answer null and leave no edit control behind.
    m_parent.m_bRefuseEdit = true;
    EXPECT_EQ(list.EditLabel(2), nullptr) << "the parent refused";
    EXPECT_EQ(list.GetEditControl(), nullptr);
    EXPECT_EQ(list.EditLabel(99), nullptr) << "no such row";
}

TEST_F(ListCtrlTest, AnEndOfEditTheParentRejectsKeepsTheOldLabel)
{
    m_parent.Open(LVS_EDITLABELS);
    m_parent.m_bKeepLabel = false;
    CEdit* edit = m_parent.m_list.EditLabel(4);
    ASSERT_NE(edit, nullptr);
    wintest::Type(edit->GetWidget(), "pear");
    wintest::SendKey(edit->GetWidget(), Qt::Key_Return);
    ASSERT_EQ(m_parent.m_endedLabels.size(), 1u);
    // The parent is told what was typed even though it then rejects it; only the stored label
    // stays as it was.
    EXPECT_EQ(m_parent.m_endedLabels.front(), std::optional<std::string>("pear"));
    EXPECT_EQ(m_parent.m_list.GetItemText(4, 0), "apple");
}

TEST_F(ListCtrlTest, ASelectionChangeTheParentRefusesIsNotMade)
{
    m_parent.Open(LVS_SINGLESEL);
    CListCtrl& list = m_parent.m_list;
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    auto* tree = static_cast<QTreeWidget*>(list.GetWidget());
    // The selection made just above was told as well, so both records are emptied before the part
    // under test.
    m_parent.m_changing.clear();
    m_parent.m_changed.clear();

    m_parent.m_bLocked = true;
    ClickRow(2);
    EXPECT_FALSE(m_parent.m_changing.empty()) << "the parent was asked";
    EXPECT_TRUE(m_parent.m_changed.empty());
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 0);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    ASSERT_EQ(tree->selectedItems().size(), 1);
    EXPECT_EQ(tree->indexOfTopLevelItem(tree->selectedItems().front()), 0) << "the screen shows the refusal";
    EXPECT_EQ(tree->currentIndex().row(), 0);
    // The call answers TRUE in spite of the refusal, so its result does not tell whether the state
    // was changed; only reading the state back does.
    EXPECT_TRUE(list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetItemState(3, LVIS_SELECTED), 0u) << "the program is refused too";

    m_parent.m_bLocked = false;
    m_parent.m_changing.clear();
    m_parent.m_selectedWhileAsked.clear();
    ClickRow(2);
    struct Told {
        int iItem;
        UINT uOldState;
        UINT uNewState;
    };
    // One click gives two notifications, in this order: row 0 loses both bits, then row 2 gains
    // both. Selection and focus change together in each, not one by one.
    const Told expected[] = {{0, LVIS_SELECTED | LVIS_FOCUSED, 0}, {2, 0, LVIS_SELECTED | LVIS_FOCUSED}};
    ASSERT_EQ(m_parent.m_changing.size(), 2u);
    ASSERT_EQ(m_parent.m_changed.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // The question and the report of a change must carry the same content, so both are held
        // against the same expectation.
        for (const NMLISTVIEW& told : {m_parent.m_changing[i], m_parent.m_changed[i]}) {
            EXPECT_EQ(told.iItem, expected[i].iItem);
            EXPECT_EQ(told.uOldState, expected[i].uOldState);
            EXPECT_EQ(told.uNewState, expected[i].uNewState);
            EXPECT_EQ(told.uChanged, LVIF_STATE);
            EXPECT_EQ(told.lParam, reinterpret_cast<LPARAM>(&Rows()[static_cast<size_t>(expected[i].iItem)]));
            EXPECT_EQ(told.hdr.idFrom, IDC_LIST);
            EXPECT_EQ(told.hdr.hwndFrom, list.GetSafeHwnd());
        }
    }
    // At the first question row 0 is still selected. At the second it has been cleared and row 2
    // is not yet set, so nothing is selected: {0, -1}.
    EXPECT_EQ(m_parent.m_selectedWhileAsked, (std::vector<int>{0, -1})) << "asked before the change is made";
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
}

TEST_F(ListCtrlTest, GainingTheFocusChangesNoState)
{
    m_parent.Open(LVS_SINGLESEL);
    // A Qt item view without a current item picks one when it gains the focus. That must not reach
    // the list's states or its parent.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(m_parent.m_list.GetWidget(), &focus);
    // Nothing was cleared after Open, so this also says that inserting the rows asked no question.
    EXPECT_TRUE(m_parent.m_changing.empty());
    EXPECT_EQ(m_parent.m_list.GetNextItem(-1, LVNI_FOCUSED), -1);
    EXPECT_FALSE(static_cast<QTreeWidget*>(m_parent.m_list.GetWidget())->currentIndex().isValid());
}

TEST_F(ListCtrlTest, RowsKeepTheirTextDataStatesAndImages)
{
    m_parent.Open(LVS_SORTASCENDING);
    CListCtrl& list = m_parent.m_list;
    EXPECT_EQ(m_parent.Column(0), Titles({"Banana", "apple", "ｶﾅ", "大阪", "東京"})) << "sorted as inserted";
    // The index 99 is ignored in a sorted list. Capitals come before small letters here, unlike in
    // the header sort, so "Cherry" goes between "Banana" and "apple".
    EXPECT_EQ(list.InsertItem(99, "Cherry"), 1) << "a new row goes to its sorted place";
    EXPECT_EQ(list.GetItemText(1, 1), "") << "its other columns are empty";
    EXPECT_TRUE(list.SetItemText(1, 0, "zebra"));
    // The order is now Banana, apple, zebra, ｶﾅ, 大阪, 東京; the selection steps that follow count on
    // these six rows.
    EXPECT_EQ(list.GetItemText(2, 0), "zebra") << "a renamed row moves to its place";

    // Extended selection holds many rows; the focus only one.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Focus leaves row 3 for row 5, but row 3 stays selected, as its state read below confirms.
    list.SetItemState(5, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(list.GetNextItem(0, LVNI_SELECTED), 3);
    EXPECT_EQ(list.GetNextItem(3, LVNI_SELECTED), -1);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 5);
    EXPECT_EQ(list.GetItemState(3, LVIS_FOCUSED | LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
    // Removing "apple" moves the selected ｶﾅ from 3 to 2. Five rows are left, 0 to 4, so deleting
    // row 5 must fail.
    EXPECT_TRUE(list.DeleteItem(1));
    EXPECT_EQ(list.GetNextItem(0, LVNI_SELECTED), 2) << "states move up with their rows";
    EXPECT_FALSE(list.DeleteItem(5));

    LVFINDINFO find{LVFI_STRING, "BANANA", 0};
    EXPECT_EQ(list.FindItem(&find), 0) << "found without regard to case";
    find = {LVFI_PARTIAL | LVFI_STRING, "ZE", 0};
    EXPECT_EQ(list.FindItem(&find), 1);
    // "zebra" is at 1 and the search begins at 2, so nothing is found. With LVFI_WRAP added it
    // goes round and reaches row 1 again.
    EXPECT_EQ(list.FindItem(&find, 1), -1) << "the search starts after nStart";
    find.flags |= LVFI_WRAP;
    EXPECT_EQ(list.FindItem(&find, 1), 1);
    find = {LVFI_PARAM, nullptr, reinterpret_cast<LPARAM>(&Rows()[0])};
    EXPECT_EQ(list.GetItemText(list.FindItem(&find), 0).str(), Rows()[0].title);

    // Four bytes hold three characters and the terminator, so "Genre" must come back as "Gen".
    char heading[4];
    LVCOLUMN column{LVCF_TEXT | LVCF_FMT | LVCF_WIDTH, 0, 0, heading, sizeof heading, 0};
    ASSERT_TRUE(list.GetColumn(1, &column));
    EXPECT_STREQ(heading, "Gen") << "cut to the buffer";
    EXPECT_EQ(column.fmt, LVCFMT_RIGHT);
    EXPECT_EQ(column.cx, 120);
    EXPECT_TRUE(list.SetColumnWidth(0, 77));
    EXPECT_EQ(list.GetColumnWidth(0), 77);
    EXPECT_EQ(list.InsertColumn(9, "Memo"), 2) << "appended";
    EXPECT_TRUE(list.DeleteColumn(0));
    // With the titles gone, the genres are column 0, and row 0 is still Banana, whose genre is
    // "mountain".
    EXPECT_EQ(list.GetItemText(0, 0), "mountain") << "the columns moved over";
    EXPECT_GT(list.GetStringWidth("WWW"), list.GetStringWidth("i"));

    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(nullptr, 32, 16));
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_MASK, 2, 2));
    // The strip is 32 by 16, so one call adds two 16 by 16 images. The answer is the index of the
    // first of them.
    ASSERT_EQ(images.Add(&strip, RGB(255, 255, 255)), 0);
    EXPECT_EQ(list.SetImageList(&images, LVSIL_SMALL), nullptr);
    LVITEM item{LVIF_IMAGE, 1, 0, 0, 0, nullptr, 0, 1, 0};
    EXPECT_TRUE(list.SetItem(&item));
    const auto* tree = static_cast<QTreeWidget*>(list.GetWidget());
    EXPECT_FALSE(tree->topLevelItem(1)->icon(0).isNull());
    EXPECT_FALSE(tree->topLevelItem(0)->icon(0).isNull()) << "a row inserted without an image shows the first";
    // Image 7 is beyond the two in the list. The call still succeeds, and the row simply shows no
    // icon.
    item = {LVIF_IMAGE, 0, 0, 0, 0, nullptr, 0, 7, 0};
    EXPECT_TRUE(list.SetItem(&item));
    EXPECT_TRUE(tree->topLevelItem(0)->icon(0).isNull()) << "no such image";
    // Detaching matters as well as the answer: images ends with this test body, while the list
    // belongs to the fixture and lives longer.
    EXPECT_EQ(list.SetImageList(nullptr, LVSIL_SMALL), &images);
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

// Images of one colour each, so that a shown icon tells which list and
// image it came from.
void FillImages(CImageList& images, int side, std::initializer_list<QRgb> colours)
{
    ASSERT_TRUE(images.Create(side, side, ILC_MASK, 4, 4));
    for (const QRgb colour : colours) {
        QImage picture(side, side, QImage::Format_ARGB32);
        picture.fill(colour);
        const HICON icon = CreateIconFromImage(picture);
        images.Add(icon);
        // The image list holds its own copy once the icon is added, so the icon can be destroyed
        // at once.
        DestroyIcon(icon);
    }
}

QRgb ShownColour(const QListView& view, int row)
{
    const QIcon icon = view.model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
    // Samples the middle of the icon at the size the view uses. As each image has a single colour,
    // one pixel identifies it.
    return icon.pixmap(view.iconSize()).toImage().pixel(view.iconSize().width() / 2, view.iconSize().height() / 2);
}

TEST(ListCtrlIconViewTest, TheIconViewsShowTheRowsAsAGridAndTakeTheUsersClicks)
{
    wintest::CControlHost host;
    ASSERT_TRUE(host.CreateHost());
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                            CRect(0, 0, 380, 280), &host, IDC_LIST));
    CImageList large;
    CImageList small;
    // No colour occurs twice across the two lists, so a shown colour names both list and image:
    // red is image 0 of the large list, yellow image 0 of the small one.
    FillImages(large, 32, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)});
    FillImages(small, 16, {qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)});
    list.SetImageList(&large, LVSIL_NORMAL);
    list.SetImageList(&small, LVSIL_SMALL);
    for (int i = 0; i < 3; ++i) {
        list.InsertItem(i, "", i);
        list.SetItemData(i, 100 + static_cast<DWORD_PTR>(i));
    }
    std::vector<std::pair<UINT, int>> clicks;  // code, row
    // The callback holds clicks by reference, but host was declared earlier and outlives it. The
    // window is therefore destroyed by hand at the end of the test, before clicks goes away.
    host.m_answer = [&](NMHDR* header) -> LRESULT {
        if (header->code == NM_CLICK || header->code == NM_DBLCLK)
            clicks.emplace_back(header->code, reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
        return 0;
    };

    auto* view = list.GetWidget()->findChild<QListView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(list.GetView(), static_cast<DWORD>(LV_VIEW_ICON));
    EXPECT_TRUE(view->isVisible()) << "the grid lies over the report rows";
    EXPECT_EQ(view->iconSize(), QSize(32, 32));
    EXPECT_EQ(ShownColour(*view, 1), qRgb(0, 255, 0)) << "the normal list's image";
    CRect first;
    CRect second;
    ASSERT_TRUE(list.GetItemRect(0, &first, LVIR_BOUNDS));
    ASSERT_TRUE(list.GetItemRect(1, &second, LVIR_ICON));
    EXPECT_EQ(second.top, first.top) << "side by side";
    EXPECT_GT(second.left, first.left);
    EXPECT_EQ(second.Height(), 32);

    const auto pointOf = [&](int nItem) {
        CRect rect;
        EXPECT_TRUE(list.GetItemRect(nItem, &rect, LVIR_ICON));
        // The rectangle is in the list widget's coordinates, while the mouse event needs those of
        // the grid's viewport, which is a child inside it.
        return view->viewport()->mapFrom(list.GetWidget(), QPoint(rect.CenterPoint().x, rect.CenterPoint().y));
    };
    wintest::Click(view->viewport(), pointOf(2));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(list.GetItemData(list.GetNextItem(-1, LVNI_SELECTED)), 102u);
    wintest::SendMouse(view->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, pointOf(1));
    wintest::SendMouse(view->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, pointOf(1));
    // A click is told when the button is released. The double click is told at once, and the
    // release after it adds another NM_CLICK, which makes three entries in all.
    EXPECT_EQ(clicks, (std::vector<std::pair<UINT, int>>{{NM_CLICK, 2}, {NM_DBLCLK, 1}, {NM_CLICK, 1}}));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);

    struct Case {
        DWORD view;
        bool grid;
        QSize iconSize;
        QRgb colour;  // of row 0
    };
    const Case views[] = {
        {LV_VIEW_SMALLICON, true, QSize(16, 16), qRgb(255, 255, 0)},
        {LV_VIEW_DETAILS, false, {}, 0},
        {LV_VIEW_ICON, true, QSize(32, 32), qRgb(255, 0, 0)},
    };
    for (const Case& c : views) {
        EXPECT_EQ(list.SetView(c.view), 1);
        EXPECT_EQ(list.GetView(), c.view);
        // The LV_VIEW_ values for icon, details and small icon equal the matching LVS_ type bits
        // (0, 1 and 2), so the style can be compared with the view directly.
        EXPECT_EQ(list.GetStyle() & LVS_TYPEMASK, c.view) << "the style follows";
        EXPECT_EQ(view->isVisible(), c.grid) << c.view;
        if (c.grid) {
            EXPECT_EQ(view->iconSize(), c.iconSize) << c.view;
            EXPECT_EQ(ShownColour(*view, 0), c.colour) << "the view's own list, " << c.view;
        }
        EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1) << "the selection stays";
    }
    // SetView answers 1 for a view it knows and -1 for one it does not.
    EXPECT_EQ(list.SetView(7), -1);
    EXPECT_EQ(list.EditLabel(0), nullptr) << "labels are not edited in the grid";
    host.DestroyWindow();
    wintest::FlushDeletes();
}

} // namespace
