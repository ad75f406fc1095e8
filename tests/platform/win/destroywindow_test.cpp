// Destroying a tree of windows in which one window, as it is destroyed,
// destroys and deletes another of the same tree (a layer that goes takes
// its hover tip with it): the walk never reaches the deleted object, and
// every window still alive ends exactly once. A window destroyed under a
// box that waits for its answer leaves the box to be answered.

#include "support/boxwatch.h"
#include "support/winsupport.h"

#include "platform/win/messagebox.h"
#include "platform/win/wnd.h"

#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Notes, by name, each window that ends.
class CCountedWnd : public CWnd {
public:
    CCountedWnd(std::vector<const char*>& ended, const char* name) : m_ended(ended), m_name(name) {}

protected:
    void PostNcDestroy() override { m_ended.push_back(m_name); }

private:
    std::vector<const char*>& m_ended;
    const char* m_name;
};

// Takes the window it holds with it when it is destroyed.
class CHoldingWnd : public CCountedWnd {
public:
    using CCountedWnd::CCountedWnd;
    std::unique_ptr<CWnd> m_pHeld;

protected:
    void OnDestroy() override
    {
        if (m_pHeld) {
            m_pHeld->DestroyWindow();
            m_pHeld.reset();
        }
        CCountedWnd::OnDestroy();
    }
};

// The held window is a popup of the top window, as a hover tip is: it is
// reached by the walk either before the holder (already ended when it is
// deleted) or after it (still to be visited when it is deleted).
TEST(DestroyWindow, AWindowDeletedByAnotherDuringTheWalkIsNotReachedAgain)
{
    struct Case {
        const char* what;
        bool heldFirst;
        std::vector<std::string> ended;
    };
    const Case cases[] = {
        {"held window walked before its holder", true, {"holder", "top"}},
        {"held window walked after its holder", false, {"held", "holder", "top"}},
    };
    for (const Case& c : cases) {
        std::vector<const char*> ended;
        CCountedWnd top(ended, "top");
        ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, 0, 0, 200, 100, 0, 0));
        auto held = std::make_unique<CCountedWnd>(ended, "held");
        CHoldingWnd holder(ended, "holder");
        const auto createHeld = [&] {
            ASSERT_TRUE(held->CreateEx(0, nullptr, "held", WS_POPUP, 0, 0, 50, 20, top.GetSafeHwnd(), 0));
        };
        if (c.heldFirst)
            createHeld();
        ASSERT_TRUE(holder.Create(nullptr, "holder", WS_CHILD, CRect(0, 0, 100, 50), &top, 1));
        if (!c.heldFirst)
            createHeld();
        holder.m_pHeld = std::move(held);

        EXPECT_TRUE(top.DestroyWindow()) << c.what;
        EXPECT_EQ(holder.m_pHeld, nullptr) << c.what;
        EXPECT_EQ(std::vector<std::string>(ended.begin(), ended.end()), c.ended) << c.what;
    }
}

// The window a box stands over is destroyed while the box waits (work
// that ends on its own under a question): the window leaves the screen,
// the box stays for its answer, and the window is deleted after it.
TEST(DestroyWindow, AWindowDestroyedUnderABoxGoesOnceTheBoxIsAnswered)
{
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, 0, 0));
    const QPointer<QWidget> widget = window.GetWidget();
    // The real box, as the person meets it.
    SetMessageBoxAnswerer(nullptr);
    bool bWindowLeft = false;
    bool bBoxStayed = false;
    const wintest::BoxWatch watch([&](QMessageBox* box) {
        const QPointer<QMessageBox> question(box);
        window.DestroyWindow();
        // What the box's loop would delete next.
        wintest::FlushDeletes();
        bWindowLeft = widget && !widget->isVisible();
        bBoxStayed = question && question->isVisible();
        if (question)
            question->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(MessageBox(window.GetSafeHwnd(), "question", "atlas", MB_OK), IDOK);
    EXPECT_TRUE(bWindowLeft);
    EXPECT_TRUE(bBoxStayed);
    wintest::FlushDeletes();
    EXPECT_TRUE(widget.isNull()) << "the window's widget is kept";
}

} // namespace
