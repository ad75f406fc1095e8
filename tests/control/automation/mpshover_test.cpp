// The script controller's hover tips, driven tick by tick (each tick the
// control window's 83 ms timer) with the mouse and the active window put
// in by the test: a tip after six ticks of rest, checked every other tick
// while it shows, hidden one tick after the mouse left its object.

#include "control/automation/mpshover.h"

#include "control/engine/mpsobjectlist.h"

#include "platform/win/wnd.h"
#include "support/winsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace vstrnct2;

TEST(HoverTip, TextOfAnObject)
{
    struct Case {
        const char* info;
        const char* url;
        const char* tip;
    };
    const Case cases[] = {
        {"Shop", "http://a/", "Shop\r\nhttp://a/"},
        {"", "http://a/", "http://a/"},
        {"Shop", "", "Shop"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        CMPSObject object;
        object.m_strInfo = c.info;
        object.m_strURL = c.url;
        EXPECT_EQ(TipTextOf(object), c.tip);
    }
}

class HoverTest : public ::testing::Test {
protected:
    HoverTest()
    {
        EXPECT_TRUE(m_window.CreateEx(0, nullptr, "map", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0));
        m_shop.m_strInfo = "Shop";
        m_shop.m_strURL = "http://example.org/shop";
        m_hover.m_getCursorPos = [this](POINT* point) {
            *point = m_cursor;
            m_window.ClientToScreen(point);
            return TRUE;
        };
        m_hover.m_isForeground = [this](CWnd*) { return m_bForeground; };
        m_hover.Start(&m_window);
    }
    ~HoverTest() override
    {
        m_hover.Stop();
        if (m_window.GetSafeHwnd())
            m_window.DestroyWindow();
        wintest::FlushDeletes();
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            m_hover.OnTimer();
    }

    CWnd m_window;
    CMPSObject m_shop;
    CMPSObject m_plain;  // no text, no link
    POINT m_cursor{10, 10};
    BOOL m_bForeground = TRUE;
    // The shop under the left half of the window, the plain object under
    // the right half's top.
    CMPSHover m_hover{[this](POINT point) -> const CMPSObject* {
        if (point.x < 100)
            return &m_shop;
        return point.y < 50 ? &m_plain : nullptr;
    }};
};

TEST_F(HoverTest, ShowsAfterRestAndHidesAfterLeaving)
{
    Ticks(5);
    EXPECT_FALSE(m_hover.IsTipShown());
    Ticks(1);
    ASSERT_TRUE(m_hover.IsTipShown()) << "six ticks of rest";
    EXPECT_EQ(m_hover.GetTipText(), "Shop\r\nhttp://example.org/shop");

    m_hover.OnMouseMove();  // within the object: the tip stays
    Ticks(4);
    EXPECT_TRUE(m_hover.IsTipShown());

    m_cursor = POINT{150, 80};
    Ticks(1);
    EXPECT_TRUE(m_hover.IsTipShown()) << "checked every other tick";
    Ticks(1);
    EXPECT_TRUE(m_hover.IsTipShown()) << "hidden a tick later";
    Ticks(1);
    EXPECT_FALSE(m_hover.IsTipShown());
    EXPECT_EQ(m_hover.GetTipText(), "");
}

TEST_F(HoverTest, NoTipWhileMovingInTheBackgroundOrWithoutText)
{
    for (int i = 0; i < 10; ++i) {
        Ticks(5);
        m_hover.OnMouseMove();
    }
    EXPECT_FALSE(m_hover.IsTipShown()) << "the mouse never rested";

    Ticks(6);
    EXPECT_FALSE(m_hover.IsTipShown()) << "the first tick saw the last move";
    Ticks(1);
    EXPECT_TRUE(m_hover.IsTipShown());
    m_cursor = POINT{150, 10};
    Ticks(3);
    EXPECT_FALSE(m_hover.IsTipShown());
    Ticks(12);
    EXPECT_FALSE(m_hover.IsTipShown()) << "an object without text or link";

    m_cursor = POINT{10, 10};
    m_bForeground = FALSE;
    Ticks(12);
    EXPECT_FALSE(m_hover.IsTipShown()) << "another window is active";
}

// The window goes while the tip shows: nothing is left to touch it.
TEST_F(HoverTest, WindowDestroyedWhileTheTipShows)
{
    Ticks(6);
    ASSERT_TRUE(m_hover.IsTipShown());
    m_window.DestroyWindow();
    Ticks(3);
    m_hover.Stop();
    EXPECT_FALSE(m_hover.IsTipShown());
    Ticks(6);
    EXPECT_FALSE(m_hover.IsTipShown()) << "stopped";
}

} // namespace
