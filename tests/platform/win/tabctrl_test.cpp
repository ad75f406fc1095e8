/*
 * Clicks and keys are sent to the QTabBar inside a CTabCtrl, and the tests check which
 * notifications reach the parent, in what order, and which tab is chosen at each. The fixture puts
 * three tabs into a host window, which collects the codes in m_codes and lets a test answer them
 * through m_answer. A nonzero answer to TCN_SELCHANGING keeps the old tab. The control's own
 * selection is compared with the index of the Qt bar, since the two must agree after a refusal.
 * Text, item data and the display area are tested without input.
 */
#include "controlhost.h"

#include "platform/text/cp932.h"
#include "platform/win/tabctrl.h"

#include <QtWidgets/QTabBar>

#include <gtest/gtest.h>

using platform::text::Cp932Literal;

namespace {

enum : UINT { IDC_TABS = 1200 };

class TabCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can rely on the
        // host and its three tabs.
        ASSERT_TRUE(m_host.CreateHost());
        ASSERT_TRUE(m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 210), &m_host, IDC_TABS));
        int next = 0;
        for (const char* page : {"一般", "詳細", "印刷"}) {
            TCITEM item{TCIF_TEXT | TCIF_PARAM, 0, 0, const_cast<char*>(Cp932Literal(page).c_str()), 0, -1, next + 100};
            // Position 99 lies past the end, so the tab is appended and the index it really got
            // comes back: 0, 1, 2. The data are 100, 101 and 102, which lets a test recognise a
            // tab after its index has changed.
            ASSERT_EQ(m_tabs.InsertItem(99, &item), next) << "appended";
            ++next;
        }
    }
    void TearDown() override
    {
        m_host.DestroyWindow();
        wintest::FlushDeletes();
    }

    // The tab's rectangle is in the control's client coordinates, while the click needs those of
    // the bar inside it, hence the mapping. A failed ASSERT leaves only this helper; the calling
    // test goes on.
    void ClickTab(int nItem)
    {
        CRect tab;
        ASSERT_TRUE(m_tabs.GetItemRect(nItem, &tab));
        auto* bar = m_tabs.GetWidget()->findChild<QTabBar*>();
        wintest::Click(bar, bar->mapFrom(m_tabs.GetWidget(), QPoint(tab.CenterPoint().x, tab.CenterPoint().y)));
    }

    wintest::CControlHost m_host;
    CTabCtrl m_tabs;
};

TEST_F(TabCtrlTest, AChangeOfTabTheParentRefusesIsNotMade)
{
    EXPECT_EQ(m_tabs.GetCurSel(), 0);
    std::vector<int> leaving;
    bool refuse = true;
    // The lambda holds refuse by reference, so the test can change the answer between two clicks
    // without installing a new handler. Codes other than TCN_SELCHANGING get 0.
    m_host.m_answer = [&](NMHDR* header) -> LRESULT {
        if (header->code != TCN_SELCHANGING)
            return 0;
        leaving.push_back(m_tabs.GetCurSel());
        return refuse;
    };
    ClickTab(2);
    // A refused change sends no TCN_SELCHANGE, but the click itself is still told.
    EXPECT_EQ(m_host.m_codes, (std::vector<UINT>{TCN_SELCHANGING, NM_CLICK}));
    EXPECT_EQ(m_tabs.GetCurSel(), 0);
    EXPECT_EQ(m_tabs.GetWidget()->findChild<QTabBar*>()->currentIndex(), 0) << "the screen shows the refusal";

    refuse = false;
    ClickTab(2);
    // m_codes is not cleared between the clicks, so the two codes of the refused one come first.
    EXPECT_EQ(m_host.m_codes,
              (std::vector<UINT>{TCN_SELCHANGING, NM_CLICK, TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
    EXPECT_EQ(leaving, (std::vector<int>{0, 0})) << "asked while the old tab is still chosen";
    EXPECT_EQ(m_tabs.GetCurSel(), 2);

    // SetCurSel returns the tab chosen before, here 2. An index past the last tab gives -1 and
    // leaves the selection at 1.
    EXPECT_EQ(m_tabs.SetCurSel(1), 2);
    EXPECT_EQ(m_tabs.SetCurSel(7), -1);
    EXPECT_EQ(m_tabs.GetCurSel(), 1);
    EXPECT_EQ(m_host.m_codes.size(), 5u) << "the program's choice is not told";
}

TEST_F(TabCtrlTest, TabsKeepTheirTextAndDataAndTheDisplayAreaLiesBelow)
{
    // Room for exactly two double-byte characters and the terminator: 2 + 2 + 1 bytes.
    char text[5];
    TCITEM item{TCIF_TEXT | TCIF_PARAM, 0, 0, text, sizeof text, 0, 0};
    ASSERT_TRUE(m_tabs.GetItem(1, &item));
    EXPECT_EQ(std::string(text), Cp932Literal("詳細"));
    EXPECT_EQ(item.lParam, 101);
    // Four bytes leave three for text. The second character would need bytes three and four, so it
    // is dropped whole and not cut in half.
    item.cchTextMax = 4;
    ASSERT_TRUE(m_tabs.GetItem(1, &item));
    EXPECT_EQ(std::string(text), Cp932Literal("詳")) << "cut where a character ends";
    EXPECT_FALSE(m_tabs.GetItem(3, &item));

    CRect window;
    m_tabs.GetClientRect(&window);
    CRect display = window;
    // FALSE turns the window's rectangle into the display area and TRUE does the reverse; the two
    // must cancel out exactly.
    m_tabs.AdjustRect(FALSE, &display);
    CRect tab;
    ASSERT_TRUE(m_tabs.GetItemRect(0, &tab));
    EXPECT_GE(display.top, tab.bottom) << "below the tabs";
    EXPECT_GT(display.left, window.left);
    EXPECT_LT(display.right, window.right);
    EXPECT_LT(display.bottom, window.bottom);
    m_tabs.AdjustRect(TRUE, &display);
    EXPECT_EQ(display, window) << "and back";

    EXPECT_TRUE(m_tabs.DeleteItem(0));
    EXPECT_EQ(m_tabs.GetItemCount(), 2);
    // Index 0 now gives 101, the data of the tab that was at index 1.
    ASSERT_TRUE(m_tabs.GetItem(0, &item));
    EXPECT_EQ(item.lParam, 101) << "the others moved up";
    EXPECT_TRUE(m_tabs.DeleteAllItems());
    EXPECT_EQ(m_tabs.GetCurSel(), -1);
}

TEST_F(TabCtrlTest, AClickIsToldAfterTheChangeButKeysChangeTheTabWithoutOne)
{
    std::vector<std::pair<UINT, int>> told;  // code, chosen tab then
    m_host.m_answer = [&](NMHDR* header) -> LRESULT {
        // The selection is read inside the handler, which shows that it changes between
        // TCN_SELCHANGING and TCN_SELCHANGE.
        told.emplace_back(header->code, m_tabs.GetCurSel());
        return 0;
    };
    ClickTab(1);
    EXPECT_EQ(told, (std::vector<std::pair<UINT, int>>{{TCN_SELCHANGING, 0}, {TCN_SELCHANGE, 1}, {NM_CLICK, 1}}));
    told.clear();
    ClickTab(1);
    EXPECT_EQ(told, (std::vector<std::pair<UINT, int>>{{NM_CLICK, 1}})) << "a click on the chosen tab";
    told.clear();
    auto* bar = m_tabs.GetWidget()->findChild<QTabBar*>();
    // Right moves from tab 1 to tab 2 with the same pair of notifications as a click, but no
    // NM_CLICK follows.
    wintest::SendKey(bar, Qt::Key_Right);
    EXPECT_EQ(m_tabs.GetCurSel(), 2);
    EXPECT_EQ(told, (std::vector<std::pair<UINT, int>>{{TCN_SELCHANGING, 1}, {TCN_SELCHANGE, 2}}));
}

} // namespace
