// The program on the sample atlas under a real window manager: the windows
// the frame owns (the location map, the picture window of a photo) stay
// above it when the person clicks the main map, are marked transient for
// their owner, open with their title bars on the screen, and the location
// map's menu row hides and shows it as the person sees it, first inside the
// map view and then where the person put it.

#include "desktopprogramtest.h"

#include "app/menuuser.h"

#include "support/dialogdriver.h"
#include "support/messageboxrecorder.h"
#include "support/photofixtures.h"
#include "support/tempfolder.h"
#include "support/widgetinput.h"
#include "support/windowmanager.h"
#include "support/winsupport.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using namespace programtest;
using namespace photofixtures;
using wintest::PumpUntil;

constexpr UINT kShowSubWindow = 32799;

class OwnedWindowsTest : public DesktopProgramTest {
protected:
    // The window's frame, title bar included, lies inside the screen.
    static bool FrameOnScreen(CWnd& window)
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        return PumpUntil([&] {
            const QRect frame = window.GetWidget()->frameGeometry();
            return frame.height() > window.GetWidget()->height() && area.contains(frame.topLeft());
        });
    }

    // A click on the main map: the window manager brings the frame up.
    void ClickMainMap()
    {
        const QPoint middle = Widget()->rect().center();
        QTest::mouseClick(Widget(), Qt::LeftButton, Qt::NoModifier, middle);
        m_frame->GetWidget()->raise();
        m_frame->GetWidget()->activateWindow();
        ASSERT_TRUE(PumpUntil([&] { return wmtest::ActiveWindow() == XWindow(*m_frame); }))
            << "the frame never became the active window";
    }

    TempFolder m_folder;
};

TEST_F(OwnedWindowsTest, TheLocationMapAndThePictureWindowStayAboveTheFrame)
{
    const wintest::MessageBoxRecorder boxes;
    ASSERT_TRUE(ChooseMenuRow(m_frame, kShowSubWindow));
    CKivSubWindow& sub = m_frame->m_wndSubWindow;
    ASSERT_TRUE(sub.IsWindowVisible());

    ExifFields fields;
    fields.title = "Yokohama";
    fields.thumbnail = SolidJpeg(40, 30, 200, 40, 40);
    m_folder.Write("yokohama.jpg", ExifJpeg(320, 240, fields));
    ASSERT_TRUE(m_doc->OnOpenDocument((m_folder / "yokohama.jpg").c_str()));
    wintest::Click(m_frame->m_dlgExifInfo.GetWidget(), CExifInfoDlg::IDC_SHOW_PICTURE);
    CWnd& picture = m_frame->m_dlgExifInfo.GetPictureWindow();
    ASSERT_NE(picture.GetSafeHwnd(), 0u);

    struct Owned {
        const char* what;
        CWnd& window;
        CWnd& owner;
    };
    const Owned owned[] = {
        {"the location map", sub, *m_frame},
        {"the photo dialog", m_frame->m_dlgExifInfo, *m_frame},
        {"the picture window", picture, m_frame->m_dlgExifInfo},
    };
    for (const Owned& o : owned) {
        SCOPED_TRACE(o.what);
        EXPECT_TRUE(PumpUntil([&] { return wmtest::TransientFor(XWindow(o.window)) == XWindow(o.owner); }))
            << "not transient for its owner";
        EXPECT_TRUE(FrameOnScreen(o.window)) << "title bar off the screen";
    }
    EXPECT_TRUE(FrameOnScreen(*m_frame)) << "the frame's title bar is off the screen";
    ClickMainMap();
    for (const Owned& o : owned)
        EXPECT_TRUE(wmtest::Above(XWindow(o.window), XWindow(*m_frame))) << o.what << " went under the frame";
    picture.SendMessage(WM_CLOSE);
    m_frame->m_dlgExifInfo.SendMessage(WM_CLOSE);
}

// 表示 > 位置図 hides the location map the person sees, above the frame
// after a click on the main map, and shows it again; a location map made
// an icon is brought back, not hidden.
TEST_F(OwnedWindowsTest, TheLocationMapRowHidesWhatIsSeenAndShowsWhatIsNot)
{
    CKivSubWindow& sub = m_frame->m_wndSubWindow;
    ASSERT_TRUE(ChooseMenuRow(m_frame, kShowSubWindow));
    ASSERT_TRUE(sub.IsWindowVisible());
    ClickMainMap();
    EXPECT_TRUE(wmtest::Above(XWindow(sub), XWindow(*m_frame))) << "the click put it under the frame";
    ASSERT_TRUE(ChooseMenuRow(m_frame, kShowSubWindow));
    EXPECT_FALSE(sub.IsWindowVisible());
    EXPECT_FALSE(MenuRow(m_frame, kShowSubWindow)->isChecked());
    ASSERT_TRUE(ChooseMenuRow(m_frame, kShowSubWindow));
    EXPECT_TRUE(sub.IsWindowVisible());
    EXPECT_TRUE(MenuRow(m_frame, kShowSubWindow)->isChecked());
    EXPECT_TRUE(PumpUntil([&] { return wmtest::Above(XWindow(sub), XWindow(*m_frame)); }));

    sub.GetWidget()->showMinimized();
    ASSERT_TRUE(PumpUntil([&] { return sub.IsIconic() != FALSE; }));
    ASSERT_TRUE(ChooseMenuRow(m_frame, kShowSubWindow));
    EXPECT_TRUE(PumpUntil([&] { return sub.IsWindowVisible() && !sub.IsIconic(); })) << "an icon was hidden";
    EXPECT_TRUE(MenuRow(m_frame, kShowSubWindow)->isChecked());
}

// On a fresh profile 表示 > 位置図 opens the location map, title bar and
// all, inside the map view, not over the frame's menus and bars; hidden and
// shown again, it comes back where the person moved it.
TEST_F(OwnedWindowsTest, TheLocationMapOpensInsideTheViewAndKeepsThePlaceItIsGiven)
{
    CKivSubWindow& sub = m_frame->m_wndSubWindow;
    ASSERT_TRUE(ChooseMenuRow(m_frame, kShowSubWindow));
    QWidget* window = sub.GetWidget();
    const QWidget* view = m_frame->GetActiveView()->GetWidget();
    const QRect viewArea(view->mapToGlobal(QPoint(0, 0)), view->size());
    ASSERT_TRUE(FrameOnScreen(sub));
    EXPECT_TRUE(PumpUntil([&] { return viewArea.contains(window->frameGeometry()); }))
        << "the location map's frame lies outside the view";

    const QPoint moved = window->frameGeometry().topLeft() + QPoint(60, 40);
    window->move(moved);
    ASSERT_TRUE(PumpUntil([&] { return window->frameGeometry().topLeft() == moved; }));
    ASSERT_TRUE(ChooseMenuRow(m_frame, kShowSubWindow));
    ASSERT_FALSE(sub.IsWindowVisible());
    ASSERT_TRUE(ChooseMenuRow(m_frame, kShowSubWindow));
    ASSERT_TRUE(FrameOnScreen(sub));
    EXPECT_TRUE(PumpUntil([&] { return window->frameGeometry().topLeft() == moved; }))
        << "shown again at " << window->frameGeometry().x() << "," << window->frameGeometry().y();
}

// Kept shown, the location map opens with the next start, made before the
// frame is laid out and framed: it too lies inside the view.
TEST_F(OwnedWindowsTest, TheLocationMapShownAtTheStartOpensInsideTheView)
{
    ASSERT_TRUE(ChooseMenuRow(m_frame, kShowSubWindow));
    m_run.Close();
    ProgramRun next;
    ASSERT_TRUE(Start(next));
    CKivSubWindow& sub = m_frame->m_wndSubWindow;
    ASSERT_TRUE(FrameOnScreen(*m_frame));
    ASSERT_TRUE(FrameOnScreen(sub));
    const QWidget* view = m_frame->GetActiveView()->GetWidget();
    EXPECT_TRUE(PumpUntil([&] {
        return QRect(view->mapToGlobal(QPoint(0, 0)), view->size()).contains(sub.GetWidget()->frameGeometry());
    })) << "the location map's frame lies outside the view";
}

} // namespace
