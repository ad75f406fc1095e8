/*
 * Checks an owner-drawn report list through a real host window: its creation style, the arrow keys
 * it passes on, its display modes and its highlight. The fixture fills a list of ten rows and two
 * columns inside a host that records the edge messages sent to it. Key tests compare those
 * messages and the selected row, while drawing tests grab the widget as an image and compare
 * single pixels with system colours. Focus has to be given before keys are sent or a highlight is
 * expected.
 */
#include "app/controls/ownerdrawlistctrl.h"

#include "platform/win/controlhost.h"
#include "support/imagecheck.h"

#include "platform/win/keyboard.h"
#include "platform/win/sysmetrics.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <string>

namespace {

enum : UINT { IDC_LIST = 1019 };

// The dialog side: it hears the list's edge keys.
class CEdgeHost : public wintest::CControlHost {
public:
    // The key codes received, in order. The key test clears them before each case.
    std::vector<WPARAM> m_edgeKeys;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KIV_LISTEDGE) {
            EXPECT_EQ(lParam, 0);
            m_edgeKeys.push_back(wParam);
            return 0;
        }
        return CControlHost::WindowProc(message, wParam, lParam);
    }
};

class OwnerDrawListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateHost());
        // The style asked for is turned into the owner-drawn report list.
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_SHOWSELALWAYS, CRect(0, 0, 380, 260), &m_host, IDC_LIST));
        // With widths of 150 and 120 the columns end at 270 in a list 380 wide, which leaves free
        // space at the right for the highlight test to sample.
        m_list.InsertColumn(0, "Title", LVCFMT_LEFT, 150);
        m_list.InsertColumn(1, "Count", LVCFMT_RIGHT, 120);
        for (int i = 0; i < 10; ++i) {
            const std::string text = "row " + std::to_string(i);
            m_list.InsertItem(i, text.c_str());
            m_list.SetItemText(i, 1, std::to_string(i * 7).c_str());
        }
    }

    void TearDown() override { m_host.DestroyWindow(); }

    // The host window is made active first, since a widget in an inactive window doesn't get the
    // keyboard focus.
    void Focus()
    {
        m_host.GetWidget()->activateWindow();
        QApplication::setActiveWindow(m_host.GetWidget());
        m_list.GetWidget()->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(CWnd::GetFocus(), &m_list);
    }

    void Select(int nItem)
    {
        m_list.SetItemState(nItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    // RGB32 pixels read back fully opaque, so they can be compared directly with the opaque
    // colours built from the system colours.
    QImage Drawn() { return m_list.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    CEdgeHost m_host;
    COwnerDrawListCtrl m_list;
};

TEST_F(OwnerDrawListCtrlTest, CreationStyleIsTheOwnerDrawnReportList)
{
    const DWORD style = m_list.GetStyle();
    EXPECT_TRUE(style & LVS_REPORT);
    EXPECT_TRUE(style & LVS_EDITLABELS);
    EXPECT_TRUE(style & LVS_OWNERDRAWFIXED);
    // This style was asked for at creation, so its absence shows that the request is replaced and
    // not merely added to.
    EXPECT_FALSE(style & LVS_SHOWSELALWAYS);
}

TEST_F(OwnerDrawListCtrlTest, EdgeKeysGoToTheParent)
{
    struct KeyCase {
        int selected;
        int key;
        std::vector<WPARAM> sent;
        int selectedAfter;
    };
    const KeyCase cases[] = {
        {0, Qt::Key_Up, {VK_UP}, 0},      // the top row: the dialog moves on, the row stays
        {3, Qt::Key_Up, {}, 2},           // inside the list: the list moves
        {3, Qt::Key_Down, {}, 4},
        {9, Qt::Key_Down, {VK_DOWN}, 9},  // the last row
        {9, Qt::Key_Up, {}, 8},
    };
    Focus();
    for (const KeyCase& c : cases) {
        // Index -1 addresses all rows. Without clearing them, a row left over from the case before
        // could be the one GetNextItem finds.
        m_list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        Select(c.selected);
        m_host.m_edgeKeys.clear();
        wintest::SendKey(m_list.GetWidget(), c.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(m_host.m_edgeKeys, c.sent) << "row " << c.selected << " key " << c.key;
        EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), c.selectedAfter) << "row " << c.selected;
    }
}

// SetDisplayMode returns the mode that was in force before the call: first 0, then 2. The refused
// 3 also returns 2 and leaves 2 standing, as the last call shows.
TEST_F(OwnerDrawListCtrlTest, DisplayModeAboveTwoIsRefused)
{
    EXPECT_EQ(m_list.SetDisplayMode(2), 0);
    EXPECT_EQ(m_list.SetDisplayMode(3), 2);
    EXPECT_EQ(m_list.GetDisplayMode(), 2);
    EXPECT_EQ(m_list.SetDisplayMode(1), 2);
}

// Where the highlight of a selected, focused row reaches in each mode: the
// first column's label, the second column, the space right of the last
// column.
TEST_F(OwnerDrawListCtrlTest, HighlightCoversWhatTheModeSays)
{
    struct ModeCase {
        int mode;
        bool label;
        bool secondColumn;
        bool rightOfColumns;
    };
    const ModeCase cases[] = {
        {0, true, false, false},
        {1, true, true, false},
        {2, true, true, true},
    };
    Focus();
    Select(4);
    CRect row;
    ASSERT_TRUE(m_list.GetItemRect(4, &row, LVIR_BOUNDS));
    CRect client;
    m_list.GetClientRect(&client);
    // One pixel below the row's top edge, to keep the samples clear of the text.
    const int y = row.top + 1;
    // COLORREF and QRgb store red and blue in opposite order, so the colour is carried over
    // channel by channel.
    const QRgb highlight = QColor(GetRValue(GetSysColor(COLOR_HIGHLIGHT)), GetGValue(GetSysColor(COLOR_HIGHLIGHT)),
                                  GetBValue(GetSysColor(COLOR_HIGHLIGHT)))
                               .rgb();
    for (const ModeCase& c : cases) {
        m_list.SetDisplayMode(c.mode);
        const QImage image = Drawn();
        const auto lit = [&](int x) { return image.pixel(x, y) == highlight; };
        EXPECT_EQ(lit(row.left + 1), c.label) << "mode " << c.mode << ", " << SavedAs(image, "odlist-mode");
        // The first column is 150 wide, so this is just inside the second one.
        EXPECT_EQ(lit(row.left + 150 + 1), c.secondColumn) << "mode " << c.mode;
        EXPECT_EQ(lit(client.right - 30), c.rightOfColumns) << "mode " << c.mode;
        // The next row is not selected.
        EXPECT_NE(image.pixel(row.left + 1, row.bottom + 1), highlight) << "mode " << c.mode;
    }
}

// In mode 1 a focused row is highlighted in its second column. The same spot, 151 pixels in, must
// show the plain window colour here, where Focus() is not called.
TEST_F(OwnerDrawListCtrlTest, SelectionWithoutFocusIsNotHighlighted)
{
    m_list.SetDisplayMode(1);
    Select(2);
    CRect row;
    ASSERT_TRUE(m_list.GetItemRect(2, &row, LVIR_BOUNDS));
    const QImage image = Drawn();
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(image.pixel(row.left + 151, row.top + 1),
              QColor(GetRValue(window), GetGValue(window), GetBValue(window)).rgb())
        << SavedAs(image, "odlist-unfocused");
}

} // namespace
