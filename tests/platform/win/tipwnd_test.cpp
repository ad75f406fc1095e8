// The balloon tip: its lines (at most 254 splits at "\r\n", the rest in
// the last line), its place 19 pixels below the point and pulled left to
// stay on the screen, shown and hidden without taking the activation or
// the keyboard from the window in front.

#include "controlhost.h"

#include "platform/win/sysmetrics.h"
#include "platform/win/tipwnd.h"
#include "support/winsupport.h"

#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Lines(int count)
{
    std::string text = "x";
    for (int i = 1; i < count; ++i)
        text += "\r\nx";
    return text;
}

class TipWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateHost());
        ASSERT_TRUE(m_tip.Create(&m_host, 0));
    }
    void TearDown() override
    {
        m_tip.DestroyWindow();
        m_host.DestroyWindow();
    }

    CRect Shown(const std::string& text, int x, int y)
    {
        m_tip.SetText(text.c_str(), x, y);
        CRect rect;
        m_tip.GetWindowRect(&rect);
        return rect;
    }

    wintest::CControlHost m_host;
    CTipWnd m_tip;
};

TEST_F(TipWndTest, AtMost255LinesTheRestInTheLast)
{
    const int lineHeight = Shown(Lines(1), 10, 10).Height() - 8;
    ASSERT_GT(lineHeight, 0);
    struct LineCase {
        int lines;
        int shown;
    };
    const LineCase cases[] = {{2, 2}, {254, 254}, {255, 255}, {256, 255}, {300, 255}};
    for (const LineCase& c : cases)
        EXPECT_EQ(Shown(Lines(c.lines), 10, 10).Height(), c.shown * lineHeight + 8) << c.lines << " lines";
    // The last line holds the 46 lines that were not split off.
    EXPECT_GT(Shown(Lines(300), 10, 10).Width(), Shown(Lines(255), 10, 10).Width());
}

TEST_F(TipWndTest, StaysOnTheScreenBelowThePoint)
{
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    const CRect free = Shown("a tip", 40, 100);
    EXPECT_EQ(free.left, 40);
    EXPECT_EQ(free.top, 119);
    const CRect atEdge = Shown("a tip", screen - 10, 100);
    EXPECT_EQ(atEdge.right, screen);
    EXPECT_EQ(atEdge.Width(), free.Width());
    EXPECT_TRUE(m_tip.IsWindowVisible());
    EXPECT_NE(CWnd::GetActiveWindow(), &m_tip);
    m_tip.Hide();
    EXPECT_FALSE(m_tip.IsWindowVisible());
}

// The window system tells of a window's activation before it tells that the
// window may be painted.
TEST_F(TipWndTest, TheWindowInFrontKeepsTheActivationAndTheKeyboard)
{
    QWidget* host = m_host.GetWidget();
    ASSERT_TRUE(wintest::PumpUntil([&] { return QApplication::activeWindow() == host; }));
    const auto exposed = [&] {
        const QWindow* window = m_tip.GetWidget()->windowHandle();
        return window && window->isExposed();
    };
    for (int shown = 1; shown <= 2; ++shown) {
        m_tip.SetText("a tip", 40, 100);
        ASSERT_TRUE(wintest::PumpUntil(exposed)) << "showing " << shown;
        EXPECT_EQ(QApplication::activeWindow(), host) << "showing " << shown;
        EXPECT_EQ(QGuiApplication::focusWindow(), host->windowHandle()) << "showing " << shown;
        m_tip.Hide();
        ASSERT_TRUE(wintest::PumpUntil([&] { return !exposed(); })) << "hiding " << shown;
        EXPECT_EQ(QGuiApplication::focusWindow(), host->windowHandle()) << "hiding " << shown;
    }
}

} // namespace
