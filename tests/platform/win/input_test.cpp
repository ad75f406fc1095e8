/*
 * Checks how Qt input becomes window messages, key state, capture and cursor changes. Most tests
 * send an event straight to a widget and read what a recorder window noted; the pre-translation
 * test sends to the native QWindow instead, so that the application object sees each message
 * first. Records pile up over a test, so they are cleared before a step whose messages are
 * counted. Capture and cursor do not belong to a single window, and the cursor test therefore sets
 * both anew for each case.
 */
#include "support/winsupport.h"

#include "platform/win/cursor.h"
#include "platform/win/keyboard.h"
#include "platform/win/winapp.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

using wintest::CRecorderWnd;

namespace {

// WM_SETCURSOR is not in this list, so a mouse event counts as one message in the tests that use
// it, although the cursor test further down sees that question arrive before the mouse message.
const std::vector<UINT> kInput = {WM_LBUTTONDOWN, WM_LBUTTONUP,   WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                                  WM_RBUTTONUP,   WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONUP,
                                  WM_MOUSEMOVE,   WM_MOUSEWHEEL,  WM_KEYDOWN,       WM_KEYUP};

// Gives each test a visible popup of its own. Its corner at (100, 50) is where the screen points
// in the tests come from: a client point plus that offset.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window.CreateEx(0, nullptr, "input", WS_POPUP | WS_VISIBLE, 100, 50, 200, 150, 0, 0));
    }
    // The capture test has already destroyed the window when this runs, so destroying twice has to
    // be harmless.
    void TearDown() override { m_window.DestroyWindow(); }

    // The three overloads lead to one sendEvent call. Delivery is synchronous, so a temporary
    // event lives long enough and the messages are recorded by the time Send returns.
    void Send(QEvent&& event) { Send(m_window, std::move(event)); }
    static void Send(CWnd& window, QEvent&& event) { Send(*window.GetWidget(), std::move(event)); }
    static void Send(QWidget& widget, QEvent&& event) { QCoreApplication::sendEvent(&widget, &event); }

    CRecorderWnd m_window{kInput};
};

// One Qt mouse event and the message it must give. The button that changed picks the message,
// while the expected flags follow the buttons still down: a left release has LeftButton in button
// but nothing in buttons, so its flags hold no MK_LBUTTON.
struct MouseCase {
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;  // after the event
    Qt::KeyboardModifiers modifiers;
    QPoint point;
    UINT message;
    UINT flags;
};

TEST_F(InputTest, MouseEventsBecomeButtonMessagesWithClientPointsAndKeyFlags)
{
    const MouseCase cases[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier, {10, 20}, WM_LBUTTONDOWN,
         MK_LBUTTON | MK_SHIFT},
        {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier, {11, 21}, WM_LBUTTONUP,
         MK_SHIFT},
        {QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton, Qt::NoModifier, {5, 6}, WM_RBUTTONDBLCLK,
         MK_RBUTTON},
        {QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, Qt::ControlModifier, {0, 0},
         WM_MBUTTONDOWN, MK_MBUTTON | MK_CONTROL},
        // A move with no button down reaches the window too.
        {QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier, {7, 8}, WM_MOUSEMOVE, 0},
        // Dragged out of the window with the capture: the point is negative.
        {QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, Qt::NoModifier, {-5, -7}, WM_MOUSEMOVE, MK_MBUTTON},
        {QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, Qt::NoModifier, {300, 2}, WM_MBUTTONUP, 0},
    };
    for (const MouseCase& c : cases) {
        // Without this the exact count below would include the message of the case before.
        m_window.m_messages.clear();
        Send(QMouseEvent(c.type, QPointF(c.point), QPointF(c.point), c.button, c.buttons, c.modifiers));
        ASSERT_EQ(m_window.m_messages.size(), 1u) << c.message;
        const wintest::Message& m = m_window.m_messages.front();
        EXPECT_EQ(m.message, c.message);
        EXPECT_EQ(m.wParam, c.flags) << c.message;
        // GET_X_LPARAM reads the low word as signed, which the case dragged outside needs: x = -5
        // travels as 0xFFFB and must come back as -5, not as 65531.
        EXPECT_EQ(GET_X_LPARAM(m.lParam), c.point.x()) << c.message;
        EXPECT_EQ(GET_Y_LPARAM(m.lParam), c.point.y()) << c.message;
    }
}

TEST_F(InputTest, TheWheelGivesASignedDeltaAndTheScreenPoint)
{
    // One wheel notch is 120. The value -240 is two notches in a single event and must arrive as
    // one message with the whole delta, not as two messages.
    for (const int delta : {120, -120, -240}) {
        m_window.m_messages.clear();
        // Unlike the button messages, the wheel message carries the screen point. The two
        // positions differ so that a mix-up shows: client (15, 25) plus the window corner (100,
        // 50) is (115, 75).
        Send(QWheelEvent(QPointF(15, 25), QPointF(115, 75), QPoint(), QPoint(0, delta), Qt::NoButton,
                         Qt::ControlModifier, Qt::NoScrollPhase, false));
        ASSERT_EQ(m_window.m_messages.size(), 1u);
        const wintest::Message& m = m_window.m_messages.front();
        EXPECT_EQ(m.message, static_cast<UINT>(WM_MOUSEWHEEL));
        // wParam is shared: the signed delta sits in the high word and the key flags in the low
        // word, so a negative delta must not spill into the flags.
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(m.wParam), delta);
        EXPECT_EQ(LOWORD(static_cast<DWORD>(m.wParam)), MK_CONTROL);
        EXPECT_EQ(GET_X_LPARAM(m.lParam), 115);
        EXPECT_EQ(GET_Y_LPARAM(m.lParam), 75);
    }
}

TEST_F(InputTest, KeysBecomeKeyMessagesWithVirtualKeyCodes)
{
    Send(QKeyEvent(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier));
    Send(QKeyEvent(QEvent::KeyRelease, Qt::Key_PageUp, Qt::NoModifier));
    Send(QKeyEvent(QEvent::KeyPress, Qt::Key_MediaPlay, Qt::NoModifier));
    // Three events went in and two messages come out, because Key_MediaPlay maps to code 0 in the
    // table of the next test.
    ASSERT_EQ(m_window.m_messages.size(), 2u) << "a key without a code sends nothing";
    EXPECT_EQ(m_window.m_messages[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(m_window.m_messages[0].wParam, static_cast<WPARAM>(VK_PRIOR));
    EXPECT_EQ(LOWORD(static_cast<DWORD>(m_window.m_messages[0].lParam)), 1) << "repeat count";
    EXPECT_EQ(m_window.m_messages[1].message, static_cast<UINT>(WM_KEYUP));
    // Bit 31 of lParam is set when a key goes up. The cast to DWORD keeps the test on the low 32
    // bits, whatever the width of LPARAM.
    EXPECT_NE(static_cast<DWORD>(m_window.m_messages[1].lParam) & 0x80000000u, 0u) << "transition bit";
}

TEST(VirtualKeys, QtKeysMapToTheOriginalCodes)
{
    // The keypad flag picks between codes for the same Qt key: a 5 from the keypad is 0x65,
    // whereas a digit from the main row keeps its character code, as '0' does. A vk of 0 means the
    // key has no code.
    struct KeyCase {
        int qtKey;
        bool keypad;
        UINT vk;
    };
    const KeyCase cases[] = {
        {Qt::Key_Left, false, 37},     {Qt::Key_Up, false, 38},      {Qt::Key_Right, false, 39},
        {Qt::Key_Down, false, 40},     {Qt::Key_PageUp, false, 33},  {Qt::Key_PageDown, false, 34},
        {Qt::Key_Control, false, 17},  {Qt::Key_Shift, false, 16},   {Qt::Key_Alt, false, 18},
        {Qt::Key_A, false, 'A'},       {Qt::Key_Z, false, 'Z'},      {Qt::Key_0, false, '0'},
        {Qt::Key_5, true, 0x65},       {Qt::Key_Plus, true, VK_ADD}, {Qt::Key_F1, false, 0x70},
        {Qt::Key_F12, false, 0x7B},    {Qt::Key_Escape, false, 27},  {Qt::Key_Return, false, 13},
        {Qt::Key_Enter, true, 13},     {Qt::Key_Delete, false, 46},  {Qt::Key_MediaPlay, false, 0},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(VirtualKeyFromQtKey(c.qtKey, c.keypad), c.vk) << std::hex << c.qtKey;
}

// An application that notes what it pre-translates and swallows left clicks.
class CFilterApp : public CWinApp {
public:
    // Holds copies, since the MSG passed in need not outlive the call. Swallowed messages are
    // noted here too.
    std::vector<MSG> m_seen;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        m_seen.push_back(*pMsg);
        // TRUE ends the message's way before the window gets it; FALSE lets it go on.
        return pMsg->message == WM_LBUTTONDOWN;
    }
};

TEST_F(InputTest, InputThroughTheWindowIsPreTranslatedAndSetsTheKeyState)
{
    // The app is never run: constructing it is enough for its PreTranslateMessage to be called.
    CFilterApp app;
    // Sending to the QWindow rather than the widget is what brings in pre-translation. The handle
    // is null until the widget has a native window, hence the check.
    QWindow* window = m_window.GetWidget()->windowHandle();
    ASSERT_NE(window, nullptr);
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, QEvent::Type type) {
        QKeyEvent event(type, key, modifiers);
        QCoreApplication::sendEvent(window, &event);
    };

    press(Qt::Key_Control, Qt::ControlModifier, QEvent::KeyPress);
    // A key that is down sets the high bit of the SHORT, which makes the value negative. The low
    // bit is the separate toggle state used for Caps Lock below.
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    press(Qt::Key_Control, Qt::NoModifier, QEvent::KeyRelease);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);

    // The starting state is read rather than assumed. Only the press may flip the bit: if the
    // release flipped it too, it would be back at its old value.
    const SHORT toggle = GetKeyState(VK_CAPITAL) & 1;
    press(Qt::Key_CapsLock, Qt::NoModifier, QEvent::KeyPress);
    press(Qt::Key_CapsLock, Qt::NoModifier, QEvent::KeyRelease);
    EXPECT_NE(GetKeyState(VK_CAPITAL) & 1, toggle) << "a lock key toggles on each press";

    ASSERT_FALSE(app.m_seen.empty());
    EXPECT_EQ(app.m_seen.front().message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(app.m_seen.front().wParam, static_cast<WPARAM>(VK_CONTROL));
    EXPECT_EQ(app.m_seen.front().hwnd, m_window.GetSafeHwnd());

    // A swallowed click never reaches the window; another one does.
    m_window.m_messages.clear();
    auto click = [&](Qt::MouseButton button) {
        // The local point (30, 40) plus the window corner (100, 50) gives the global point (130,
        // 90). The two have to agree, and the client point is the one expected in lParam.
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(30, 40), QPointF(130, 90), button, button,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(window, &down);
    };
    click(Qt::LeftButton);
    EXPECT_TRUE(m_window.m_messages.empty());
    click(Qt::RightButton);
    ASSERT_EQ(m_window.m_messages.size(), 1u);
    EXPECT_EQ(m_window.m_messages.front().message, static_cast<UINT>(WM_RBUTTONDOWN));
    // The left click was noted as well before it was swallowed, so the right click is the last
    // entry and not the only one.
    EXPECT_EQ(app.m_seen.back().message, static_cast<UINT>(WM_RBUTTONDOWN));
    EXPECT_EQ(GET_X_LPARAM(app.m_seen.back().lParam), 30);
    EXPECT_EQ(GET_Y_LPARAM(app.m_seen.back().lParam), 40);
}

TEST_F(InputTest, CaptureAndCursorFollowTheWindow)
{
    // SetCapture answers the previous holder, and nothing held the capture before.
    EXPECT_EQ(m_window.SetCapture(), nullptr);
    EXPECT_EQ(CWnd::GetCapture(), &m_window);
    const HCURSOR hand = LoadStandardCursor(IDC_HAND);
    const HCURSOR cross = LoadStandardCursor(IDC_CROSS);
    EXPECT_NE(hand, 0u);
    EXPECT_EQ(LoadStandardCursor(IDC_HAND), hand) << "the same cursor each time";
    EXPECT_EQ(LoadStandardCursor(1), 0u);

    // SetCursor names no window. With the capture held by m_window, the shape must show on that
    // window's widget.
    SetCursor(hand);
    EXPECT_EQ(m_window.GetWidget()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(SetCursor(cross), hand);
    EXPECT_EQ(m_window.GetWidget()->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(GetCursor(), cross);

    ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    m_window.SetCapture();
    // The capture is taken again just before this, so that only the destruction can be what
    // releases it.
    m_window.DestroyWindow();
    EXPECT_EQ(CWnd::GetCapture(), nullptr) << "a destroyed window lets go of the capture";
}

// A window that may answer WM_SETCURSOR with a cursor of its own.
class CCursorWnd : public CRecorderWnd {
public:
    CCursorWnd() : CRecorderWnd({WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {}
    // While this is 0 the question goes to the base class, and from there the parent is asked as
    // well.
    HCURSOR m_hAnswer = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_SETCURSOR || !m_hAnswer)
            return CRecorderWnd::WindowProc(message, wParam, lParam);
        // The base class is passed over on this path, so the message has to be recorded by hand or
        // the counts in the test would miss it.
        m_messages.push_back({message, wParam, lParam});
        SetCursor(m_hAnswer);
        // TRUE marks the question as answered: a child that answers keeps its parent from being
        // asked.
        return TRUE;
    }
};

// Before each mouse message the window under the pointer is asked for its
// cursor, unless it holds the capture: a cursor set earlier (a
// selection cross) lasts only while the window is not asked, or while it
// or its parent answers with a cursor.
TEST_F(InputTest, TheWindowUnderThePointerIsAskedForItsCursor)
{
    const HCURSOR arrow = LoadStandardCursor(IDC_ARROW);
    const HCURSOR cross = LoadStandardCursor(IDC_CROSS);
    const HCURSOR hand = LoadStandardCursor(IDC_HAND);
    CCursorWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 100, 50, 200, 150, 0, 0));
    CCursorWnd child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 90), &parent, 1));
    // Each case gives the event, who answers with which cursor, and the result twice: as the
    // handle GetCursor must return and as the Qt shape on the child's widget.
    const struct {
        const char* what;
        QEvent::Type type;
        Qt::MouseButton button;
        UINT message;
        bool capture;
        HCURSOR childAnswer;
        HCURSOR parentAnswer;
        HCURSOR shown;
        Qt::CursorShape shape;
    } cases[] = {
        {"a move", QEvent::MouseMove, Qt::NoButton, WM_MOUSEMOVE, false, 0, 0, arrow, Qt::ArrowCursor},
        {"a press", QEvent::MouseButtonPress, Qt::LeftButton, WM_LBUTTONDOWN, false, 0, 0, arrow, Qt::ArrowCursor},
        {"a release", QEvent::MouseButtonRelease, Qt::LeftButton, WM_LBUTTONUP, false, 0, 0, arrow, Qt::ArrowCursor},
        {"a move with the capture held", QEvent::MouseMove, Qt::NoButton, WM_MOUSEMOVE, true, 0, 0, cross,
         Qt::CrossCursor},
        {"a window that answers", QEvent::MouseMove, Qt::NoButton, WM_MOUSEMOVE, false, hand, 0, hand,
         Qt::PointingHandCursor},
        {"a parent that answers for its child", QEvent::MouseMove, Qt::NoButton, WM_MOUSEMOVE, false, 0, hand, hand,
         Qt::PointingHandCursor},
    };
    for (const auto& c : cases) {
        child.m_hAnswer = c.childAnswer;
        parent.m_hAnswer = c.parentAnswer;
        // The cross shown over the child by an earlier message.
        Send(child, QMouseEvent(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                                Qt::NoModifier));
        // Has to follow the move above. That move makes the child the window under the pointer,
        // but it also asks for a cursor and could replace a cross set earlier.
        SetCursor(cross);
        if (c.capture)
            child.SetCapture();
        child.m_messages.clear();
        parent.m_messages.clear();
        Send(child, QMouseEvent(c.type, QPointF(20, 30), QPointF(20, 30), c.button,
                                c.type == QEvent::MouseButtonPress ? c.button : Qt::NoButton, Qt::NoModifier));
        // Released ahead of the assertions, since a failing ASSERT leaves the test at once and
        // would otherwise leave the capture held.
        ReleaseCapture();
        EXPECT_EQ(GetCursor(), c.shown) << c.what;
        EXPECT_EQ(child.GetWidget()->cursor().shape(), c.shape) << c.what;
        ASSERT_FALSE(child.m_messages.empty()) << c.what;
        EXPECT_EQ(child.m_messages.back().message, c.message) << c.what;
        if (c.capture) {
            EXPECT_EQ(child.m_messages.size(), 1u) << c.what;
            EXPECT_TRUE(parent.m_messages.empty()) << c.what;
            continue;
        }
        // Asked first, with the window under the pointer and the message
        // that follows; the parent is asked on the child's behalf.
        ASSERT_EQ(child.m_messages.size(), 2u) << c.what;
        EXPECT_EQ(child.m_messages[0].message, static_cast<UINT>(WM_SETCURSOR)) << c.what;
        EXPECT_EQ(child.m_messages[0].wParam, child.GetSafeHwnd()) << c.what;
        // The low word is the hit-test code and the high word the mouse message to come: for a
        // move, HTCLIENT (1) and WM_MOUSEMOVE (0x0200) make 0x02000001.
        EXPECT_EQ(child.m_messages[0].lParam, MAKELPARAM(HTCLIENT, static_cast<WORD>(c.message))) << c.what;
        if (c.childAnswer) {
            EXPECT_TRUE(parent.m_messages.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(parent.m_messages.size(), 1u) << c.what;
        EXPECT_EQ(parent.m_messages[0].message, static_cast<UINT>(WM_SETCURSOR)) << c.what;
        // Although the parent receives it, wParam still names the child, which tells a parent
        // whose cursor is in question.
        EXPECT_EQ(parent.m_messages[0].wParam, child.GetSafeHwnd()) << c.what;
    }

    // A plain Qt control has no messages: the window that holds it is
    // asked, and the control keeps its own shape.
    child.m_hAnswer = 0;
    parent.m_hAnswer = 0;
    // The parent's widget owns the edit and deletes it with itself, so there is no delete here and
    // edit must not be used once the parent is destroyed.
    auto* edit = new QLineEdit(parent.GetWidget());
    edit->setGeometry(120, 10, 60, 24);
    edit->show();
    SetCursor(cross);
    parent.m_messages.clear();
    Send(*edit, QMouseEvent(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                            Qt::NoModifier));
    // Nobody answers, so the current cursor falls back from the cross to the arrow, while the
    // edit's own I-beam is not overwritten.
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(edit->cursor().shape(), Qt::IBeamCursor);
    ASSERT_FALSE(parent.m_messages.empty());
    EXPECT_EQ(parent.m_messages[0].message, static_cast<UINT>(WM_SETCURSOR));
    EXPECT_EQ(parent.m_messages[0].wParam, parent.GetSafeHwnd());
    child.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
