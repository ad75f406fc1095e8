// The start-up splash: its picture, and what closes it.

#include "app/shell/splashwnd.h"
#include "platform/text/cp932.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

// The splash lives behind static calls and so outlasts a test's own objects. The end of each test
// hides it, turns splashes off and delivers the deferred deletes itself, since no event loop runs
// here to do so; the next test then starts with no splash.
class SplashTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        CSplashWnd::HideSplashScreen();
        CSplashWnd::EnableSplashScreen(FALSE);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static CSplashWnd* Show()
    {
        CSplashWnd::EnableSplashScreen(TRUE);
        CSplashWnd::ShowSplashScreen(nullptr);
        return CSplashWnd::GetSplashWnd();
    }
};

TEST_F(SplashTest, ShowsThePictureInAWindowOfItsSize)
{
    CSplashWnd* splash = Show();
    ASSERT_NE(splash, nullptr);
    CRect client;
    splash->GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 400, 240));
    CString title;
    splash->GetWindowText(title);
    EXPECT_EQ(title, CString(platform::text::Cp932Literal("ｳﾞｨｽﾄﾗｰﾉ起動")));
    // Painted at once: the sea at the left, the land at the right.
    const QImage* image = splash->GetBackingImage();
    ASSERT_NE(image, nullptr);
    // QImage::pixel returns alpha in the top byte, so the mask leaves only red, green and blue to
    // compare.
    EXPECT_EQ(image->pixel(5, 5) & 0xFFFFFF, 0x2A6FB5u);
    EXPECT_EQ(image->pixel(395, 120) & 0xFFFFFF, 0xE8DFB8u);
    // Only one at a time.
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), splash);
}

TEST_F(SplashTest, NoneShowsWhileSplashesAreOff)
{
    CSplashWnd::EnableSplashScreen(FALSE);
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
}

// The return value and the state of the window must agree: WM_KEYDOWN gives true and no splash,
// WM_KEYUP gives false and the splash stays.
TEST_F(SplashTest, AKeyOrAPressClosesItButAMoveDoesNot)
{
    struct Case { UINT message; bool closes; };
    const Case cases[] = {
        {WM_MOUSEMOVE, false}, {WM_KEYUP, false},         {WM_KEYDOWN, true},       {WM_SYSKEYDOWN, true},
        {WM_LBUTTONDOWN, true}, {WM_RBUTTONDOWN, true},   {WM_MBUTTONDOWN, true},   {WM_NCLBUTTONDOWN, true},
        {WM_NCRBUTTONDOWN, true}, {WM_NCMBUTTONDOWN, true},
    };
    for (const Case& c : cases) {
        ASSERT_NE(Show(), nullptr);
        MSG msg{0, c.message, 0, 0, 0, {0, 0}};
        EXPECT_EQ(CSplashWnd::PreTranslateAppMessage(&msg), c.closes) << c.message;
        EXPECT_EQ(CSplashWnd::GetSplashWnd() == nullptr, c.closes) << c.message;
        // After a message that closes nothing the splash is still up, and the next Show would hand
        // back the old one instead of a new one.
        CSplashWnd::HideSplashScreen();
    }
}

// The ticks are sent straight to the window, so their number decides and not the clock, and the
// test need not wait two seconds.
TEST_F(SplashTest, ClosesItselfAfterTwoSecondsOfTicks)
{
    CSplashWnd* splash = Show();
    ASSERT_NE(splash, nullptr);
    // Ticks of 20 ms count up to 2020 ms; the next one closes it.
    for (int tick = 0; tick < 101; ++tick)
        splash->SendMessage(WM_TIMER, 1);
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), splash);
    splash->SendMessage(WM_TIMER, 1);
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
}

} // namespace
