// The location map ("位置図") of the program on the sample atlas: its own
// map control at a wider layer with the main map's outline drawn on it,
// the drag of that outline, linked mode both ways, its first place inside
// the main view, and what the next start brings back.

#include "sampleprogramtest.h"

#include "app/menuuser.h"

#include "app/points/placehistory.h"
#include "foundation/arcmsec.h"
#include "platform/text/cp932.h"
#include "platform/win/cmdtarget.h"
#include "platform/win/filedialog.h"
#include "support/imagecheck.h"
#include "support/sampleatlas.h"
#include "support/winsupport.h"

#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <string>

namespace {

using namespace programtest;
using platform::text::Cp932Literal;

constexpr UINT kShowSubWindow = 32799;
constexpr UINT kLinked = 32784;
constexpr QRgb kOutlineRed = 0xFFFF0000;

struct CheckProbe : CCmdUI {
    void Enable(BOOL) override {}
    void SetCheck(int nCheck) override { check = nCheck; }
    int check = -1;
};

class SubWindowTest : public SampleProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start(m_run));
        ASSERT_EQ(Map().GetAreaCode(), "KIV900");
    }

    CKivSubWindow& Sub() const { return m_frame->m_wndSubWindow; }
    CKivMapEx& SubMap() const { return Sub().m_map; }
    QWidget* SubWidget() const { return SubMap().GetWidget(); }
    void Command(UINT nID) const { m_frame->SendMessage(WM_COMMAND, nID); }
    int Checked(UINT nID) const
    {
        CheckProbe probe;
        probe.m_nID = nID;
        m_frame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        return probe.check;
    }

    // Shown anew by its command, in linked mode or not.
    void Open(BOOL bLinked)
    {
        if (m_frame->m_bSubWindowLinked != bLinked)
            Command(kLinked);
        if (Sub().GetSafeHwnd() && Sub().IsWindowVisible())
            Command(kShowSubWindow);
        Command(kShowSubWindow);
        ASSERT_TRUE(Sub().IsWindowVisible());
        SubMap().Invalidate(FALSE);
        SubMap().UpdateWindow();
        Map().UpdateWindow();
    }

    // The location map's frame, title bar and all, lies inside the main
    // view, not over the frame's menus and bars.
    bool InsideView() const
    {
        const QWidget* view = m_frame->GetActiveView()->GetWidget();
        const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
        return wintest::PumpUntil([&] { return area.contains(Sub().GetWidget()->frameGeometry()); });
    }

    QImage SubDrawn() const { return SubWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    CLatLong Centre(const CKivMap& map) const
    {
        CRect client;
        map.GetClientRect(&client);
        LONG latitude = 0, longitude = 0;
        EXPECT_TRUE(map.GetLatLongPoint(client.CenterPoint().x, client.CenterPoint().y, &latitude, &longitude));
        return MsecToLatLong(latitude, longitude);
    }
    POINT SubPixelOf(const CLatLong& position) const
    {
        POINT pixel{0, 0};
        EXPECT_TRUE(SubMap().GetLogPoint(DegreesToMsec(position.latitude), DegreesToMsec(position.longitude),
                                         &pixel.x, &pixel.y));
        return pixel;
    }
    void SubMouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) const
    {
        PointerMouse(SubWidget(), type, button, held, at);
    }
    // A left-button drag on the location map in steps.
    void SubDrag(QPoint from, QPoint to) const
    {
        SubMouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, from);
        SubMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        for (int step = 1; step <= 4; ++step) {
            SubMouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + (to - from) * step / 4);
            // The map paints as it follows the mouse.
            QCoreApplication::processEvents();
        }
        SubMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
        QCoreApplication::processEvents();
    }

    ProgramRun m_run;
};

// Whether the outline's frame is drawn round its centre: red on the left
// and right edges, half its size from the centre.
bool OutlineDrawnAt(const QImage& image, POINT centre, CSize size)
{
    const auto redNear = [&](int x, int y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) == kOutlineRed)
                    return true;
        return false;
    };
    const int left = centre.x - size.cx / 2;
    const int right = left + size.cx;
    const int top = centre.y - size.cy / 2;
    const int bottom = top + size.cy;
    return redNear(left, centre.y) && redNear(right - 1, centre.y) && redNear(centre.x, top) &&
           redNear(centre.x, bottom - 1) && !redNear(centre.x, centre.y);
}

TEST_F(SubWindowTest, OpensWithItsOwnMapAtAWiderLayerAndTheOutline)
{
    Open(FALSE);
    CWnd* control = Sub().GetDlgItem(kMapControlID);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetSafeHwnd(), SubMap().GetSafeHwnd());
    EXPECT_NE(SubMap().GetSafeHwnd(), Map().GetSafeHwnd());
    EXPECT_EQ(Checked(kShowSubWindow), 1);

    // The widest layer of the sample atlas, whose title is in the window's.
    EXPECT_EQ(SubMap().GetLayerScale(), 3000000);
    EXPECT_GT(SubMap().GetLayerScale(), Map().GetLayerScale());
    ASSERT_FALSE(Sub().GetLayerTitle().IsEmpty());
    CString title;
    Sub().GetWindowText(title);
    EXPECT_EQ(title, CString(Cp932Literal("位置図<").c_str()) + Sub().GetLayerTitle() + ">");

    // The outline stands round the main map's centre, as large as the main
    // map's window is on the location map.
    const CLocatorFrame& outline = Sub().GetOutline();
    const CLatLong main = Centre(Map());
    EXPECT_NEAR(outline.GetCenter().latitude, main.latitude, 0.01);
    EXPECT_NEAR(outline.GetCenter().longitude, main.longitude, 0.01);
    ASSERT_GT(outline.GetSize().cx, 4);
    ASSERT_GT(outline.GetSize().cy, 4);
    const QImage drawn = SubDrawn();
    EXPECT_TRUE(OutlineDrawnAt(drawn, SubPixelOf(outline.GetCenter()), outline.GetSize()))
        << SavedAs(drawn, "subwindow-outline");
    EXPECT_TRUE(Widget()->window()->grab().save(KIV_SCREENSHOT_DIR "/subwindow_main.png"));
    EXPECT_TRUE(Sub().GetWidget()->grab().save(KIV_SCREENSHOT_DIR "/subwindow_location.png"));

    // Linked mode shows in the title; the outline goes with its command.
    Command(kLinked);
    Sub().GetWindowText(title);
    EXPECT_EQ(title, CString(Cp932Literal("位置図 [連動ﾓｰﾄﾞ] <").c_str()) + Sub().GetLayerTitle() + ">");
    Command(32782);
    EXPECT_FALSE(OutlineDrawnAt(SubDrawn(), SubPixelOf(outline.GetCenter()), outline.GetSize()));
    Command(32782);
}

// The location map is a second control of the module, which opens the
// area's book once for both maps: at the street map and moved to
// Yokohama, in that layer's other block, it leaves the picture of the main
// map at Tokyo Station as it was.
TEST_F(SubWindowTest, TheLocationMapAtYokohamaLeavesTheMainMapsPictureAsItWas)
{
    ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 30000));
    const QImage main = Shown().copy();
    if (m_frame->m_bSubWindowLinked) {
        ASSERT_TRUE(ChooseMenuRow(m_frame, kLinked));
    }
    if (!Sub().GetSafeHwnd() || !Sub().IsWindowVisible()) {
        ASSERT_TRUE(ChooseMenuRow(m_frame, kShowSubWindow));
    }
    ASSERT_TRUE(Sub().IsWindowVisible());
    // The street map, the fourth of the location map's layer rows, in a
    // window the user made larger.
    ASSERT_TRUE(ChooseMenuRow(&Sub(), kSubWindowLayerFirst + 3));
    ASSERT_EQ(SubMap().GetLayerScale(), 30000);
    Sub().MoveWindow(0, 0, 500, 400);
    CRect client;
    SubMap().GetClientRect(&client);
    ASSERT_GT(client.Width(), 200);

    // Dragged, a piece at a time, until Yokohama Station is at its centre.
    const CLatLong yokohama(kYokohamaStation.latitude, kYokohamaStation.longitude);
    const QPoint centre(client.CenterPoint().x, client.CenterPoint().y);
    const int reach = std::min(client.Width(), client.Height()) / 2 - 20;
    for (int drags = 0;; ++drags) {
        ASSERT_LT(drags, 200) << "the location map never came to Yokohama";
        const POINT at = SubPixelOf(yokohama);
        const QPoint away(std::clamp<int>(at.x - centre.x(), -reach, reach),
                          std::clamp<int>(at.y - centre.y(), -reach, reach));
        if (std::abs(away.x()) <= 10 && std::abs(away.y()) <= 10)
            break;
        SubDrag(centre + away, centre);
    }
    SubMap().UpdateWindow();
    EXPECT_EQ(SubMap().GetLayerScale(), 30000);

    Map().Invalidate(FALSE);
    const QImage now = Shown().copy();
    const int differing = DifferingPixels(now, main);
    EXPECT_EQ(differing, 0) << SavedAs(now, "subwindow-yokohama-main");
}

TEST_F(SubWindowTest, DragOfTheOutlineMovesTheMainMapAndRecordsOnePlace)
{
    Open(FALSE);
    const CLatLong before = Centre(Map());
    const int places = m_doc->m_pHistory->GetCount();
    const POINT centre = SubPixelOf(Sub().GetOutline().GetCenter());
    const QPoint from(centre.x, centre.y);
    const QPoint to = from + QPoint(30, 20);
    SubDrag(from, to);
    Map().UpdateWindow();

    // The main map stands where the outline was let go.
    LONG latitude = 0, longitude = 0;
    ASSERT_TRUE(SubMap().GetLatLongPoint(to.x(), to.y(), &latitude, &longitude));
    const CLatLong after = Centre(Map());
    EXPECT_NEAR(after.latitude, MsecToDegrees(latitude), 0.02);
    EXPECT_NEAR(after.longitude, MsecToDegrees(longitude), 0.02);
    EXPECT_GT(std::abs(after.longitude - before.longitude), 0.05);
    EXPECT_EQ(m_doc->m_pHistory->GetCount(), places + 1);
    // The location map itself did not scroll under the drag, and scrolls
    // by the mouse again.
    EXPECT_FALSE(Sub().IsDraggingOutline());
    EXPECT_TRUE(SubMap().GetMouseScroll());
}

TEST_F(SubWindowTest, DragBeyondTheMapsDataLeavesTheMainMapWhereItWas)
{
    Open(FALSE);
    const POINT centre = SubPixelOf(Sub().GetOutline().GetCenter());
    const QPoint from(centre.x, centre.y);
    const QPoint inside = from + QPoint(20, 10);
    SubMouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, from);
    SubMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    SubMouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, inside);
    QCoreApplication::processEvents();
    const CLatLong followed = Centre(Map());
    // Thousands of pixels away at the widest layer: far out of the atlas.
    SubMouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(-20000, -20000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Sub().IsDraggingOutline());
    EXPECT_EQ(DegreesToMsec(Centre(Map()).latitude), DegreesToMsec(followed.latitude));
    EXPECT_EQ(DegreesToMsec(Centre(Map()).longitude), DegreesToMsec(followed.longitude));
    SubMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(-20000, -20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(DegreesToMsec(Centre(Map()).latitude), DegreesToMsec(followed.latitude));
    EXPECT_FALSE(Sub().IsDraggingOutline());
}

TEST_F(SubWindowTest, DragOutsideTheOutlineScrollsOnlyTheLocationMap)
{
    Open(FALSE);
    const CLatLong main = Centre(Map());
    const CLatLong sub = Centre(SubMap());
    SubDrag(QPoint(20, 20), QPoint(60, 50));
    EXPECT_NE(DegreesToMsec(Centre(SubMap()).longitude), DegreesToMsec(sub.longitude));
    EXPECT_EQ(DegreesToMsec(Centre(Map()).latitude), DegreesToMsec(main.latitude));
    EXPECT_EQ(DegreesToMsec(Centre(Map()).longitude), DegreesToMsec(main.longitude));
}

TEST_F(SubWindowTest, LinkedLocationMapMovesTheMainMapButNotAfterAGpsMove)
{
    Open(TRUE);
    QApplication::setActiveWindow(Sub().GetWidget());
    ASSERT_EQ(CWnd::GetActiveWindow(), &Sub());

    // A scroll of the location map by the mouse: no drag of the outline in
    // linked mode, the main map follows.
    const CLatLong start = Centre(SubMap());
    SubDrag(QPoint(60, 50), QPoint(20, 20));
    SubMap().UpdateWindow();
    const CLatLong sub = Centre(SubMap());
    ASSERT_GT(std::abs(sub.longitude - start.longitude), 0.05);
    CLatLong main = Centre(Map());
    EXPECT_NEAR(main.latitude, sub.latitude, 0.001);
    EXPECT_NEAR(main.longitude, sub.longitude, 0.001);

    // The main view moves the location map as GPS tracking does (no
    // window): the main map is not sent back.
    const CLatLong target(main.latitude + 0.3, main.longitude + 0.3);
    Sub().SendMessage(WM_KIV_SUBMAP_MOVE, reinterpret_cast<WPARAM>(&target), 0);
    SubMap().UpdateWindow();
    EXPECT_NEAR(Centre(SubMap()).latitude, target.latitude, 0.05);
    const CLatLong still = Centre(Map());
    EXPECT_EQ(DegreesToMsec(still.latitude), DegreesToMsec(main.latitude));
    EXPECT_EQ(DegreesToMsec(still.longitude), DegreesToMsec(main.longitude));
}

// A band held on the main map selects the area it was drawn over: a move
// of the main map from the linked location map leaves it behind, and it
// is dropped.
TEST_F(SubWindowTest, AMoveFromTheLinkedLocationMapDropsTheBandHeldOnTheMainMap)
{
    Open(TRUE);
    ASSERT_TRUE(ChooseMenuRow(m_frame, 32791));
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(150, 100));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(300, 220));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(300, 220));
    auto* view = dynamic_cast<CKivView*>(m_frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    CRect band;
    view->GetSelectionRect(band);
    ASSERT_FALSE(band.IsRectEmpty());

    const CLatLong main = Centre(Map());
    QApplication::setActiveWindow(Sub().GetWidget());
    SubDrag(QPoint(60, 50), QPoint(20, 20));
    ASSERT_GT(std::abs(Centre(Map()).longitude - main.longitude), 0.05) << "the main map followed";
    view->GetSelectionRect(band);
    EXPECT_TRUE(band.IsRectEmpty());
}

TEST_F(SubWindowTest, TheSameAreaTwiceChangesNothing)
{
    Open(FALSE);
    // The location map at a place and layer of the user's own.
    Sub().SendMessage(WM_COMMAND, kSubWindowLayerFirst + 1);
    SubDrag(QPoint(20, 20), QPoint(60, 50));
    const LONG scale = SubMap().GetLayerScale();
    const CLatLong centre = Centre(SubMap());
    ASSERT_EQ(scale, 600000);
    Sub().SendMessage(WM_KIV_SUBWINDOW_AREA, reinterpret_cast<WPARAM>("KIV900"));
    EXPECT_EQ(SubMap().GetLayerScale(), scale);
    EXPECT_EQ(DegreesToMsec(Centre(SubMap()).latitude), DegreesToMsec(centre.latitude));
    EXPECT_EQ(DegreesToMsec(Centre(SubMap()).longitude), DegreesToMsec(centre.longitude));
    // An empty code is no area.
    Sub().SendMessage(WM_KIV_SUBWINDOW_AREA, reinterpret_cast<WPARAM>(""));
    EXPECT_EQ(SubMap().GetAreaCode(), "KIV900");
}

TEST_F(SubWindowTest, ClosingTheWindowUnchecksItsCommand)
{
    Open(FALSE);
    Sub().SendMessage(WM_CLOSE);
    EXPECT_EQ(Sub().GetSafeHwnd(), 0u);
    EXPECT_EQ(Checked(kShowSubWindow), 0);
    EXPECT_EQ(m_frame->m_bSubWindow, 0);
    // And opens again.
    Command(kShowSubWindow);
    EXPECT_TRUE(Sub().IsWindowVisible());
    EXPECT_EQ(Checked(kShowSubWindow), 1);
}

// The location map made an icon and then closed, from its window menu or
// by the window manager: it is closed, as when it is closed shown. Its
// command's row is unchecked and the next start leaves it closed; only the
// command itself brings an icon back.
TEST_F(SubWindowTest, ClosedWhileAnIconItStaysClosedAfterARestart)
{
    const struct {
        const char* way;
        std::function<void(CKivSubWindow&)> close;
    } ways[] = {
        {"its window menu", [](CKivSubWindow& sub) { sub.SendMessage(WM_SYSCOMMAND, SC_CLOSE); }},
        {"the window manager", [](CKivSubWindow& sub) { sub.GetWidget()->close(); }},
    };
    m_run.Close();
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        ProgramRun run;
        ASSERT_TRUE(Start(run));
        ASSERT_TRUE(ChooseMenuRow(m_frame, kShowSubWindow));
        ASSERT_TRUE(Sub().IsWindowVisible());
        Sub().GetWidget()->showMinimized();
        ASSERT_TRUE(wintest::PumpUntil([&] { return Sub().IsIconic() != FALSE; }));
        w.close(Sub());
        EXPECT_FALSE(Sub().GetSafeHwnd() && Sub().IsWindowVisible()) << "still on the screen";
        EXPECT_FALSE(MenuRow(m_frame, kShowSubWindow)->isChecked());
        run.Close();

        ProgramRun next;
        ASSERT_TRUE(Start(next));
        EXPECT_FALSE(MenuRow(m_frame, kShowSubWindow)->isChecked());
        // A location map kept open shows once the frame is on the screen.
        ASSERT_TRUE(wintest::PumpUntil([&] {
            const QWindow* window = m_frame->GetWidget()->windowHandle();
            return window && window->isExposed();
        }));
        EXPECT_FALSE(Sub().GetSafeHwnd() && Sub().IsWindowVisible()) << "it came back with the start";
        next.Close();
    }
}

// The location map has no keys of its own: the main window's keys, pressed
// while the location map is the active window, work as on the main window.
TEST_F(SubWindowTest, TheMainWindowsKeysWorkOnTheLocationMap)
{
    ASSERT_TRUE(ChooseMenuRow(m_frame, kShowSubWindow));
    ASSERT_TRUE(Sub().IsWindowVisible());
    QWidget* window = Sub().GetWidget();
    window->activateWindow();
    ASSERT_TRUE(wintest::PumpUntil([&] { return QApplication::activeWindow() == window; }));
    int asked = 0;
    SetFileDialogAnswerer([&](const CFileDialogRequest& request, CString&) {
        asked += request.bOpenFileDialog ? 1 : 0;
        return IDCANCEL;
    });
    QTest::keyClick(window->windowHandle(), Qt::Key_O, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents();
    SetFileDialogAnswerer(nullptr);
    EXPECT_EQ(asked, 1) << "Ctrl+O on the location map opens no file";
}

TEST_F(SubWindowTest, FirstOpensInsideTheView)
{
    ASSERT_TRUE(ChooseMenuRow(m_frame, kShowSubWindow));
    ASSERT_TRUE(Sub().IsWindowVisible());
    EXPECT_TRUE(InsideView());
}

TEST_F(SubWindowTest, StateAndPlaceComeBackAtTheNextStart)
{
    Open(FALSE);
    Sub().SendMessage(WM_COMMAND, kSubWindowLayerFirst + 1);
    SubDrag(QPoint(20, 20), QPoint(70, 60));
    SubMap().UpdateWindow();
    const LONG scale = SubMap().GetLayerScale();
    const CLatLong centre = Centre(SubMap());
    m_run.Close();

    ProgramRun second;
    ASSERT_TRUE(Start(second));
    ASSERT_NE(Sub().GetSafeHwnd(), 0u);
    // Made while the program starts, before the view is laid out, it shows
    // with the frame, inside the view.
    EXPECT_TRUE(wintest::PumpUntil([&] { return Sub().IsWindowVisible() != FALSE; }));
    EXPECT_TRUE(InsideView());
    EXPECT_EQ(SubMap().GetLayerScale(), scale);
    const CLatLong back = Centre(SubMap());
    EXPECT_NEAR(back.latitude, centre.latitude, 0.001);
    EXPECT_NEAR(back.longitude, centre.longitude, 0.001);
    second.Close();

    // Hidden when it was closed.
    ProgramRun third;
    ASSERT_TRUE(Start(third));
    ASSERT_TRUE(wintest::PumpUntil([&] { return Sub().IsWindowVisible() != FALSE; }));
    Command(kShowSubWindow);
    ASSERT_FALSE(Sub().IsWindowVisible());
    third.Close();
    ProgramRun fourth;
    ASSERT_TRUE(Start(fourth));
    EXPECT_FALSE(Sub().GetSafeHwnd() && Sub().IsWindowVisible());
}

} // namespace
