/*
 * Drives the scroll bars that belong to a window itself, as opposed to scroll bar controls, and
 * checks them from both sides. The fixture creates a 200 by 100 window with a vertical bar, keeps
 * a pointer to the Qt scroll bar inside it, and lets the window record WM_VSCROLL and WM_SIZE.
 * Tests change the bars through the window's own calls or work the Qt bar as a user would, then
 * compare client area, position and recorded messages. The corner test builds its own window,
 * since it needs both bars and mouse messages.
 */
#include "support/widgetinput.h"
#include "support/winsupport.h"

#include "platform/win/sysmetrics.h"

#include <QtGui/QImage>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

using wintest::CRecorderWnd;

namespace {

class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window.CreateEx(0, nullptr, "scroll", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 100, 0, 0));
        // The window is created with WS_VSCROLL alone, so this lookup is meant to yield the
        // vertical bar; the tests below compare it with SB_VERT.
        m_bar = m_window.GetWidget()->findChild<QScrollBar*>();
        ASSERT_NE(m_bar, nullptr);
        // Messages recorded while the window was being created are dropped, so that a test can
        // index its messages from 0.
        m_window.m_messages.clear();
    }
    void TearDown() override { m_window.DestroyWindow(); }

    CRecorderWnd m_window{{WM_VSCROLL, WM_SIZE}};
    QScrollBar* m_bar = nullptr;
};

TEST_F(ScrollBarTest, TheBarsTakeTheirWidthFromTheClientArea)
{
    const int extent = GetSystemMetrics(SM_CXVSCROLL);
    ASSERT_GT(extent, 0);
    CRect client;
    m_window.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 200 - extent, 100));
    EXPECT_TRUE(m_window.GetStyle() & WS_VSCROLL);

    m_window.ShowScrollBar(SB_BOTH, TRUE);
    m_window.GetClientRect(&client);
    // Each bar takes its thickness off one side: the vertical one narrows the client area, the
    // horizontal one lowers it.
    EXPECT_EQ(client, CRect(0, 0, 200 - extent, 100 - GetSystemMetrics(SM_CYHSCROLL)));

    m_window.EnableScrollBarCtrl(SB_BOTH, FALSE);
    m_window.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 200, 100));
    EXPECT_FALSE(m_window.GetStyle() & (WS_VSCROLL | WS_HSCROLL));
    // Several size messages may have come by now, one per change of the bars, so only the last is
    // compared; its low word is the width, back at the full 200.
    const auto sizes = m_window.Of(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(LOWORD(static_cast<DWORD>(sizes.back().lParam)), 200) << "the window hears of its new client size";
}

TEST_F(ScrollBarTest, PositionsStayInTheRangeLessThePage)
{
    m_window.SetScrollRange(SB_VERT, 0, 32767, FALSE);
    // SetScrollPos returns the position it replaces, so the clamped value shows one call later:
    // 40000 is cut to 32767, which the call with -3 then returns.
    EXPECT_EQ(m_window.SetScrollPos(SB_VERT, 40000), 0) << "the previous position";
    EXPECT_EQ(m_window.GetScrollPos(SB_VERT), 32767);
    EXPECT_EQ(m_window.SetScrollPos(SB_VERT, -3), 32767);
    EXPECT_EQ(m_window.GetScrollPos(SB_VERT), 0);

    // The range 0 to 99 holds 100 positions and a page covers 10, so the highest position is 99 -
    // 10 + 1 = 90, and the 95 asked for is cut to that. Qt's maximum is this reduced value, not
    // nMax.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 95, 0};
    m_window.SetScrollInfo(SB_VERT, &info);
    SCROLLINFO read{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(m_window.GetScrollInfo(SB_VERT, &read));
    EXPECT_EQ(read.nMin, 0);
    EXPECT_EQ(read.nMax, 99);
    EXPECT_EQ(read.nPage, 10u);
    EXPECT_EQ(read.nPos, 90) << "the page ends at the range's end";
    EXPECT_EQ(m_bar->maximum(), 90);
    EXPECT_EQ(m_bar->value(), 90);
}

TEST_F(ScrollBarTest, WorkingTheBarSendsScrollCodesAndLeavesThePositionToTheWindow)
{
    m_window.SetScrollRange(SB_VERT, 0, 100);
    m_window.SetScrollPos(SB_VERT, 40);

    // triggerAction takes the path of a user's click or key in Qt, unlike setValue, so each action
    // should reach the window as one scroll code.
    m_bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    m_bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    m_bar->triggerAction(QAbstractSlider::SliderToMinimum);
    ASSERT_EQ(m_window.m_messages.size(), 3u);
    const UINT codes[] = {SB_LINEDOWN, SB_PAGEUP, SB_TOP};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(LOWORD(static_cast<DWORD>(m_window.m_messages[i].wParam)), codes[i]);
        EXPECT_EQ(m_window.m_messages[i].lParam, 0) << "a window's own bar, not a control";
    }
    EXPECT_EQ(m_window.GetScrollPos(SB_VERT), 40);
    EXPECT_EQ(m_bar->value(), 40) << "the box waits for the window to move it";

    m_window.m_messages.clear();
    // A drag in three steps: moving while the slider is down gives SB_THUMBTRACK, and letting go
    // gives SB_THUMBPOSITION and then SB_ENDSCROLL. The first two carry the dragged position 70 in
    // the high word, yet the bar returns to 40 because the window never set a new position.
    m_bar->setSliderDown(true);
    m_bar->setSliderPosition(70);
    m_bar->setSliderDown(false);
    ASSERT_EQ(m_window.m_messages.size(), 3u);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(m_window.m_messages[0].wParam)), SB_THUMBTRACK);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(m_window.m_messages[0].wParam)), 70);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(m_window.m_messages[1].wParam)), SB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(m_window.m_messages[1].wParam)), 70);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(m_window.m_messages[2].wParam)), SB_ENDSCROLL);
    EXPECT_EQ(m_bar->value(), 40);
}

// The window paints its client area; the square where the two bars meet
// is theirs, in their face colour, and a click there reaches no window.
TEST_F(ScrollBarTest, TheSquareBetweenTheBarsHasTheirFaceAndTakesNoClick)
{
    CRecorderWnd window{{WM_LBUTTONDOWN}};
    ASSERT_TRUE(window.CreateEx(0, nullptr, "both", WS_POPUP | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, 0, 200,
                                100, 0, 0));
    window.ShowScrollBar(SB_BOTH, TRUE);
    window.UpdateWindow();
    QWidget* widget = window.GetWidget();
    // Half a bar's thickness in from the right and bottom edges is the middle of the square.
    const QPoint corner(200 - GetSystemMetrics(SM_CXVSCROLL) / 2, 100 - GetSystemMetrics(SM_CYHSCROLL) / 2);
    const QImage shown = widget->grab().toImage();
    EXPECT_EQ(shown.pixelColor(corner).name(), widget->palette().color(QPalette::Button).name()) << "not black";

    // The window system gives a click to the widget under the pointer.
    const auto press = [widget](QPoint at) {
        // childAt gives null where no child lies, and the click then goes to the window's own
        // widget; otherwise the point is translated into the child's coordinates.
        QWidget* under = widget->childAt(at);
        wintest::SendMouse(under ? under : widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
                           under ? under->mapFrom(widget, at) : at);
    };
    press(corner);
    EXPECT_TRUE(window.Of(WM_LBUTTONDOWN).empty());
    // The same helper has to reach the window here, or the empty result for the corner would prove
    // nothing.
    press(QPoint(20, 20));
    EXPECT_EQ(window.Of(WM_LBUTTONDOWN).size(), 1u) << "a click in the client area does";
    window.DestroyWindow();
}

} // namespace
