// A window made with a parent: a child drawn inside it, unless its style
// asks for a window of its own (a pop-up, or a caption as an overlapped
// window has), which is a top-level window the parent owns and which stays
// usable while its owner is disabled.

#include "platform/win/wnd.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace {

TEST(CreateWindow, AWindowWithAWindowsStyleIsATopLevelWindowOwnedByItsParent)
{
    struct Case {
        const char* what;
        DWORD style;
        bool ownWindow;
    };
    const Case cases[] = {
        {"a child", WS_CHILD | WS_VISIBLE, false},
        {"no style of its own", WS_VISIBLE, false},
        {"a bordered child", WS_VISIBLE | WS_BORDER, false},
        {"an overlapped window", WS_VISIBLE | WS_OVERLAPPEDWINDOW, true},
        {"a captioned window", WS_VISIBLE | WS_CAPTION | WS_SYSMENU, true},
        {"a pop-up", WS_VISIBLE | WS_POPUP, true},
    };
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, 0, 0));
    for (const Case& c : cases) {
        CWnd window;
        ASSERT_TRUE(window.Create(nullptr, "picture", c.style, CRect(0, 0, 120, 80), &owner, 7)) << c.what;
        const QWidget* widget = window.GetWidget();
        EXPECT_EQ(widget->isWindow(), c.ownWindow) << c.what;
        EXPECT_EQ((window.GetStyle() & WS_CHILD) == 0, c.ownWindow) << c.what;
        EXPECT_EQ(widget->parentWidget(), owner.GetWidget()) << c.what << ": owned by, or inside, its parent";
        EXPECT_EQ(widget->size(), QSize(120, 80)) << c.what;
        if (c.ownWindow) {
            EXPECT_EQ(widget->windowTitle(), QStringLiteral("picture")) << c.what;
        }
        // An owner that waits leaves the windows it owns usable.
        owner.EnableWindow(FALSE);
        EXPECT_EQ(window.IsWindowEnabled(), c.ownWindow) << c.what;
        owner.EnableWindow(TRUE);
        EXPECT_TRUE(window.IsWindowEnabled()) << c.what;
        EXPECT_TRUE(window.DestroyWindow()) << c.what;
    }
    EXPECT_TRUE(owner.DestroyWindow());
}

} // namespace
