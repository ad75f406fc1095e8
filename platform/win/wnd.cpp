/*
 * Gives Qt widgets the life of the old platform's windows: handles, messages, styles, painting on
 * a backing image, capture, timers and scroll bars. A handle kept as a property of the widget
 * leads through the handle table to its CWnd, which CreateWindowFrom sets up or FromWidget wraps
 * on demand. DispatchToWindow hands a message to WindowProc, which decodes it for a handler; what
 * the handler leaves goes through Default to DefWindowProc. Invalid areas gather in CWndPaint
 * until PaintBacking sends WM_PAINT. A handler may destroy its own window, so code that goes on
 * after a send looks at m_pWidget or the handle again.
 */
#include "wnd.h"

#include "controltext.h"
#include "errorbarrier.h"
#include "framewnd.h"
#include "menu.h"
#include "messagebox.h"
#include "winapp.h"
#include "windowdc.h"
#include "windowstack.h"
#include "wndscrollbars.h"
#include "wndtimers.h"
#include "wndwidget.h"

#include "platform/com/controlsite.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/rgn.h"

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QRegion>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

// The link from a widget to its CWnd. It holds the handle and not a pointer, so a widget whose
// window has left the table finds nothing. DetachWidget clears it.
constexpr const char* kHandleProperty = "kivHwnd";
constexpr const char* kPlacedBeforeShownProperty = "kivPlacedBeforeShown";
constexpr const char* kStyleProperty = "kivStyle";

// How many CDispatchGuard objects live now. Above zero, DeleteWidget puts off deleting a widget.
int g_dispatchDepth = 0;
// The message being handled, from which Default() takes its parameters. DispatchToWindow saves and
// restores it around a nested message.
MSG g_currentMsg{};
HWND g_hwndCapture = 0;
HWND g_hwndLastMouse = 0;

QRect ToQRect(const RECT& rect) { return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); }
// QRect's right() and bottom() are the last pixel inside, while a RECT's are one past it. A RECT
// from 10 to 30 becomes left 10 and width 20, right() is 29, and the 1 added here gives 30 again.
CRect FromQRect(const QRect& rect) { return CRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1); }

CWnd* OwnWindow(const QWidget* widget)
{
    const QVariant handle = widget->property(kHandleProperty);
    return handle.isValid() ? CWnd::FromHandle(handle.toUInt()) : nullptr;
}

// The modal windows open over the widget: a box or a dialog in its loop
// whose owner is the widget or a window the widget owns.
std::vector<QWidget*> ModalWindowsOver(const QWidget* widget)
{
    std::vector<QWidget*> open;
    // findChildren searches the whole tree below the widget, so a dialog owned by a control deep
    // inside, or by another owned window, is found too.
    for (QWidget* window : widget->findChildren<QWidget*>())
        if (window->isWindow() && window->isModal() && window->isVisible())
            open.push_back(window);
    return open;
}

// A window destroyed while a modal window over it waits for its answer
// (work that ends on its own under a question put over its window) leaves
// the screen at once and is deleted once that modal window has gone:
// deleted now, it would take the modal window with it from under the
// modal window's loop.
void DeleteWidget(QWidget* widget)
{
    if (const std::vector<QWidget*> open = ModalWindowsOver(widget); !open.empty()) {
        widget->hide();
        // The count is shared by the connections made below: with two modal windows open, the
        // first to go leaves 1 and the second brings it to 0 and deletes the widget. The widget is
        // the context of each connection, so if it goes earlier by another way, nothing is called
        // on it.
        const auto left = std::make_shared<size_t>(open.size());
        for (QWidget* modal : open)
            QObject::connect(modal, &QObject::destroyed, widget, [widget, left] {
                if (--*left == 0)
                    widget->deleteLater();
            });
        return;
    }
    // Under a guard an event handler of this very widget may still be on the stack. Deleting it at
    // once would return into freed memory, so the deletion waits for the event loop.
    if (CDispatchGuard::Active()) {
        widget->hide();
        widget->deleteLater();
    } else {
        delete widget;
    }
}

bool IsTopLevel(const CREATESTRUCT& cs) { return !(cs.style & WS_CHILD); }

// A window is placed by its frame, as the old platform placed it: under a
// window manager its title bar lands where the window was asked to be, and
// a window with a title bar inside the screen's available area, not above
// or beside it; its size stays its client area's. A child is placed by its
// own rectangle.
void PlaceWidget(QWidget* widget, const QRect& rect)
{
    if (!widget->isWindow()) {
        widget->setGeometry(rect);
        return;
    }
    QPoint topLeft = rect.topLeft();
    // The screen is chosen by the middle of the wanted rectangle. A place off all screens finds
    // none, and the primary screen stands in, so the clamping below brings the window back into
    // view.
    const QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen && !(widget->windowFlags() & Qt::FramelessWindowHint)) {
        // Enough of the title bar to take hold of; the rest may reach past
        // the screen's right or bottom edge.
        constexpr int kGrip = 64;
        const QRect area = screen->availableGeometry();
        // On an area from 0 to 1919, a window asked for at x = 3000 lands at 1919 - 64 = 1855, and
        // one at -50 lands at 0. The inner max keeps the upper bound from falling below the lower
        // one on a tiny area, which std::clamp does not allow.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - kGrip)));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - kGrip)));
    }
    widget->resize(rect.size());
    widget->move(topLeft);
    // Qt takes a window's place before it is first shown as its frame's
    // and keeps it so as the normal place of a window shown maximised.
    widget->setProperty(kPlacedBeforeShownProperty,
                        widget->testAttribute(Qt::WA_WState_Created) ? QVariant() : QVariant(QRect(topLeft, rect.size())));
}

// Shows a window as the commands that show without activating did: the
// window manager is told not to give it the focus (the window's user time
// of 0 that Qt's attribute sets). The attribute is this showing's alone: a
// later plain showing asks for the activation again.
void ShowWithoutActivating(QWidget* widget, void (QWidget::*show)())
{
    // The earlier value is put back and not simply cleared, so a widget that had the attribute set
    // for good keeps it.
    const bool was = widget->testAttribute(Qt::WA_ShowWithoutActivating);
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
    (widget->*show)();
    widget->setAttribute(Qt::WA_ShowWithoutActivating, was);
}

// Where a window stands as GetWindowRect tells it: its frame's top-left
// corner with its client area's size.
QRect PlacedRect(const QWidget* widget)
{
    if (widget->isWindow())
        return QRect(widget->pos(), widget->size());
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The control a scroll message came from (its handle in lParam), or NULL.
CScrollBar* ScrollingControl(LPARAM lParam)
{
    return reinterpret_cast<CScrollBar*>(CWnd::FromHandle(static_cast<HWND>(lParam)));
}

} // namespace

// Windows a destruction in progress will still visit or end. A window
// object deleted meanwhile (one that another window destroys and deletes
// from its WM_DESTROY, as a layer going takes its hover tip with it) is
// struck from every such list, so the walk never reaches freed memory.
class CPendingWindows {
public:
    // The list registers its own address for as long as it lives, which is why it can't be copied.
    CPendingWindows() { Lists().push_back(this); }
    ~CPendingWindows() { std::erase(Lists(), this); }
    CPendingWindows(const CPendingWindows&) = delete;
    CPendingWindows& operator=(const CPendingWindows&) = delete;

    void Add(CWnd* window) { m_windows.push_back(window); }
    // The next window still alive, taken off the list; NULL at the end.
    CWnd* TakeNext()
    {
        // Walks by index, not by iterator, so windows may be added while the walk goes on. Taking
        // an entry leaves null in its place, and entries that Forget has struck out are skipped
        // the same way.
        while (m_next < m_windows.size())
            if (CWnd* window = std::exchange(m_windows[m_next++], nullptr))
                return window;
        return nullptr;
    }
    // Puts null in place of the window and does not erase the entry: erasing would shift the later
    // windows under m_next, and a walk in progress would miss one.
    static void Forget(CWnd* window)
    {
        for (CPendingWindows* list : Lists())
            std::replace(list->m_windows.begin(), list->m_windows.end(), window, static_cast<CWnd*>(nullptr));
    }

private:
    static std::vector<CPendingWindows*>& Lists()
    {
        static std::vector<CPendingWindows*> lists;
        return lists;
    }
    std::vector<CWnd*> m_windows;
    size_t m_next = 0;
};

// The backing image of a window that paints itself and what of it is invalid.
class CWndPaint {
public:
    // The image at the window's latest client size. A layout settles through
    // several sizes before anything is drawn (a frame's bars placed one by
    // one): the image is made at the size it has when it is first drawn on
    // or shown, not anew at each size on the way.
    const std::shared_ptr<QImage>& Image()
    {
        // A pending size is carried out here, at first use. The old picture is kept at the
        // top-left corner and what the new size adds is white, so a context that draws before the
        // next paint finds the earlier contents.
        if (pendingSize) {
            QImage resized(*pendingSize, QImage::Format_RGB32);
            resized.fill(Qt::white);
            if (!image->isNull()) {
                QPainter painter(&resized);
                painter.drawImage(0, 0, *image);
            }
            *image = std::move(resized);
            pendingSize.reset();
        }
        return image;
    }
    // Gives the image this size when it is next used; false when it has it
    // already.
    bool Resize(QSize size)
    {
        // Compares with the size the image is going to have, not the one it has now. With an image
        // of 100 x 50 and 200 x 50 pending, going back to 100 x 50 drops the pending size but
        // still answers true, so the caller invalidates the window as for any other change.
        if ((pendingSize ? *pendingSize : image->size()) == size)
            return false;
        if (image->size() == size)
            pendingSize.reset();
        else
            pendingSize = size;
        return true;
    }

    // What must be painted, in client coordinates. Invalidation adds to it, and validation or the
    // end of a paint takes away.
    QRegion invalid;
    // Whether the next BeginPaint fills its region with white first. One request to erase is
    // enough, and later invalidations without it do not take it back.
    bool erase = false;
    QRegion painting;          // the region of the paint in progress
    bool showsItself = false;  // the caller shows the painted part

private:
    // Shared with client contexts, which may outlive the window. Image() moves a resized picture
    // into this same QImage object, so the pointers they hold stay the window's current image
    // after a resize.
    std::shared_ptr<QImage> image = std::make_shared<QImage>();
    std::optional<QSize> pendingSize;
};

CHandleTable<CWnd>& WindowTable()
{
    static CHandleTable<CWnd> table;
    return table;
}

namespace {

// The windows whose messages are being handled, with what is to run once
// they are over.
struct CRunningMessages {
    // Messages to one window can nest, as when a handler sends its own window another message. The
    // window counts as done when this falls back to 0.
    int depth = 0;
    std::function<void()> after;
};

std::unordered_map<const CWnd*, CRunningMessages>& RunningMessages()
{
    static std::unordered_map<const CWnd*, CRunningMessages> running;
    return running;
}

} // namespace

// Runs one message through the window's WindowProc with the current message set for Default(), and
// lets nothing thrown there pass to the caller. The window may be deleted by its own handler, so
// after the call pWnd serves only as a key and is not dereferenced.
LRESULT DispatchToWindow(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const MSG saved = g_currentMsg;
    g_currentMsg = MSG{pWnd->GetSafeHwnd(), message, wParam, lParam, 0, {0, 0}};
    ++RunningMessages()[pWnd].depth;
    LRESULT result = 0;
    // A window whose creation threw is not made.
    if (!AfxCallHandler([&] { result = pWnd->WindowProc(message, wParam, lParam); }))
        result = message == WM_CREATE ? -1 : 0;
    g_currentMsg = saved;
    // Looked up afresh, not kept from before the call: messages handled meanwhile add entries to
    // the map, and a rehash would make an older iterator invalid.
    const auto running = RunningMessages().find(pWnd);
    if (--running->second.depth == 0) {
        // The work is moved out and the entry erased before it runs. It may then send messages to
        // the same window, or to a new one at the same address, and these start from a clean
        // entry.
        const std::function<void()> after = std::move(running->second.after);
        RunningMessages().erase(running);
        if (after)
            after();
    }
    return result;
}

// Runs done at once when no message of the window is being handled, otherwise as soon as the
// outermost one is over. That lets a handler ask for work, such as deleting the object, which must
// not happen while its own code is still on the stack.
void AfterWindowMessages(const CWnd* pWnd, std::function<void()> done)
{
    const auto running = RunningMessages().find(pWnd);
    if (running == RunningMessages().end()) {
        done();
        return;
    }
    std::function<void()>& after = running->second.after;
    // Chains the new work behind what was already waiting, so several requests run in the order
    // they were made: after A and then B, the stored function calls A and then B.
    after = [first = std::move(after), done = std::move(done)] {
        if (first)
            first();
        done();
    };
}

CDispatchGuard::CDispatchGuard() { ++g_dispatchDepth; }
CDispatchGuard::~CDispatchGuard() { --g_dispatchDepth; }
bool CDispatchGuard::Active() { return g_dispatchDepth > 0; }

// The nearest window at or above the widget, so a plain Qt child inside a window leads to that
// window. Unlike FromWidget it makes no wrapper, and it answers null when nothing up the chain has
// a handle.
CWnd* WindowOfWidget(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (CWnd* window = OwnWindow(widget))
            return window;
    return nullptr;
}

QWidget* OwnerWidget(const CWnd* pOwner)
{
    // Without a usable owner the application's active window is taken. That can be null too, when
    // no window of the application is active.
    return pOwner && pOwner->GetWidget() ? pOwner->GetWidget() : QApplication::activeWindow();
}

// Collects the controls level by level, looking through plain Qt containers such as group boxes. A
// child that is a CWndBridge is listed but not entered, because what lies inside belongs to that
// window. The root is always entered, bridge or not.
std::vector<QWidget*> ControlsOf(const QWidget* root)
{
    std::vector<QWidget*> controls;
    std::vector<const QWidget*> containers{root};
    for (size_t next = 0; next < containers.size(); ++next) {
        for (QObject* object : containers[next]->children()) {
            if (!object->isWidgetType())
                continue;
            auto* child = static_cast<QWidget*>(object);
            controls.push_back(child);
            if (!dynamic_cast<CWndBridge*>(child))
                containers.push_back(child);
        }
    }
    return controls;
}

// Kept on the widget, so a control can be given its style before any CWnd exists for it.
// FromWidget and SubclassWindow read it when they attach one.
void SetDeclaredStyle(QWidget* control, DWORD dwStyle) { control->setProperty(kStyleProperty, dwStyle); }

HWND LastMouseWindow() { return g_hwndLastMouse; }
void SetLastMouseWindow(HWND hWnd) { g_hwndLastMouse = hWnd; }

// ---------------------------------------------------------------------------
// Creation and destruction

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (m_pWidget || m_pCtrlSite)
        DestroyWindow();
    // An outer destruction may still hold this object in its lists. Striking it out here keeps
    // TakeNext from handing out a dead pointer.
    CPendingWindows::Forget(this);
}

// For an object that stands for a control site, m_hWnd is the handle of the window the control
// made, and this gives that window. Many methods below ask here first and pass the call on, so a
// caller need not know which kind of window it holds. For an ordinary window the answer is null.
CWnd* CWnd::HostedWindow() const { return m_pCtrlSite && m_hWnd ? FromHandle(m_hWnd) : nullptr; }

CWnd* CWnd::FromHandle(HWND hWnd) { return hWnd ? WindowTable().Lookup(hWnd) : nullptr; }

CWnd* CWnd::FromWidget(QWidget* widget)
{
    if (!widget)
        return nullptr;
    if (CWnd* window = OwnWindow(widget))
        return window;
    // A widget nobody has made a CWnd for gets one on first asking. Its handle is written to the
    // widget, so the next call finds the same wrapper, which deletes itself in PostNcDestroy when
    // the widget goes.
    auto* wrapper = new CWnd;
    wrapper->m_bAttachedWrapper = true;
    wrapper->m_pWidget = widget;
    wrapper->m_dwStyle = WS_CHILD | widget->property(kStyleProperty).toUInt();
    wrapper->m_hWnd = WindowTable().Add(wrapper);
    widget->setProperty(kHandleProperty, static_cast<uint>(wrapper->m_hWnd));
    wrapper->FollowWidgetLifetime();
    return wrapper;
}

// Arranges that the CWnd hears of its widget's end. Calls for it need m_pWidget and m_hWnd set, as
// both are used to make the link.
void CWnd::FollowWidgetLifetime()
{
    // A window's own widget (a bridge) ends its window itself.
    if (auto* bridge = dynamic_cast<CWndBridge*>(m_pWidget)) {
        bridge->Attach(this);
        return;
    }
    // This object is there to be the context of the connection below. Resetting it cuts the
    // connection, which is how SubclassWindow and DetachWidget stop following the widget.
    m_pWrapperLink = std::make_unique<QObject>();
    // Captures the handle and looks the window up again, so nothing happens when the CWnd has left
    // the table before the widget ends.
    QObject::connect(m_pWidget, &QObject::destroyed, m_pWrapperLink.get(), [hWnd = m_hWnd] {
        if (CWnd* window = FromHandle(hWnd)) {
            // The widget is already in its destructor here. The pointer is cleared first, so
            // nothing called from PostNcDestroy, such as the destructor, tries to destroy it
            // again.
            window->m_pWidget = nullptr;
            window->m_hWnd = 0;
            WindowTable().Remove(hWnd);
            window->m_pWrapperLink.reset();
            window->PostNcDestroy();
        }
    });
}

// Takes over a widget that so far has only a wrapper from FromWidget. It refuses when this object
// already has a window or a control site, or when the handle belongs to a window that is not such
// a wrapper, so one real CWnd can't push out another.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    CWnd* wrapper = FromHandle(hWnd);
    if (m_pWidget || m_pCtrlSite || !wrapper || !wrapper->m_bAttachedWrapper || !wrapper->m_pWidget)
        return FALSE;
    // The stand-in goes; this object keeps its handle, which others may hold.
    QWidget* widget = wrapper->m_pWidget;
    wrapper->m_pWrapperLink.reset();
    if (auto* bridge = dynamic_cast<CWndBridge*>(widget))
        bridge->Detach();
    // With its widget and handle cleared, deleting the wrapper leaves the widget standing.
    // Otherwise its destructor would call DestroyWindow on the very widget being taken over.
    wrapper->m_pWidget = nullptr;
    wrapper->m_hWnd = 0;
    delete wrapper;
    m_pWidget = widget;
    m_hWnd = hWnd;
    m_dwStyle = WS_CHILD | widget->property(kStyleProperty).toUInt();
    WindowTable().Replace(hWnd, this);
    FollowWidgetLifetime();
    // Called once the handle, widget and table entry are all in place, so an override can use the
    // window like any other.
    PreSubclassWindow();
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    CWnd* item = pParent ? pParent->GetDlgItem(static_cast<int>(nID)) : nullptr;
    return item && SubclassWindow(item->m_hWnd);
}

BOOL CWnd::Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // A child of the parent, unless the style asks for a window of its own
    // (WS_POPUP, or a caption as WS_OVERLAPPEDWINDOW has): that one is a
    // top-level window the parent owns, never drawn inside it.
    const bool ownWindow = (dwStyle & WS_POPUP) || (dwStyle & WS_CAPTION) == WS_CAPTION;
    // The fields run from the last creation parameter to the first, so height comes before width
    // and y before x. A rect of (10, 20, 110, 70) gives 50, 100, 20, 10.
    CREATESTRUCT cs{pContext, nID,       pParentWnd ? pParentWnd->GetSafeHwnd() : 0,
                    rect.bottom - rect.top, rect.right - rect.left, rect.top, rect.left,
                    dwStyle | (pParentWnd && !ownWindow ? static_cast<DWORD>(WS_CHILD) : 0u),
                    lpszWindowName, lpszClassName, 0};
    return CreateWindowFrom(cs);
}

// Takes the style as given. Unlike Create it does not add WS_CHILD for a parent, so without that
// bit the parent becomes the owner of a top-level window.
BOOL CWnd::CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, UINT nIDorHMenu, void* lpParam)
{
    CREATESTRUCT cs{lpParam, nIDorHMenu, hWndParent, nHeight, nWidth, y, x, dwStyle, lpszWindowName, lpszClassName,
                    dwExStyle};
    return CreateWindowFrom(cs);
}

BOOL CWnd::CreateWindowFrom(CREATESTRUCT& cs)
{
    if (m_pWidget)
        return FALSE;
    // A window that will not be made ends as one that was destroyed.
    // A child needs a parent that is a window.
    CWnd* pParent = FromHandle(cs.hwndParent);
    // PreCreateWindow comes last, so it sees only requests whose parent is sound, and the code
    // after this uses cs as it left it. On failure PostNcDestroy may delete the object, so nothing
    // but the return follows it.
    if ((cs.hwndParent && !pParent) || ((cs.style & WS_CHILD) && !pParent) || !PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    EnsureApplicationHooks();
    QWidget* parentWidget = pParent ? pParent->m_pWidget : nullptr;

    m_dwStyle = cs.style;
    m_pWidget = CreateWidget(cs, parentWidget);
    m_hWnd = WindowTable().Add(this);
    m_pWidget->setProperty(kHandleProperty, static_cast<uint>(m_hWnd));
    // The backing image is for widgets that paint through WM_PAINT. For other windows m_pPaint
    // stays null, and the painting methods take that as nothing to do. As the image covers the
    // client area, Qt is told not to clear it before a paint.
    if (auto* bridge = dynamic_cast<CWndBridge*>(m_pWidget); bridge && bridge->PaintsItself()) {
        m_pPaint = std::make_unique<CWndPaint>();
        m_pWidget->setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // A child's identifier is kept as its object name in decimal, where GetDlgItem and
    // GetDlgCtrlID look for it.
    if (!IsTopLevel(cs))
        m_pWidget->setObjectName(QString::number(cs.hMenu));
    else if (parentWidget)
        // An owned window stays above its owner, as the old platform kept
        // it: a window manager does so for a window transient for another,
        // which Qt marks only for a dialog's type of window.
        m_pWidget->setWindowFlag(Qt::Dialog);
    // Set before the window is placed, because PlaceWidget keeps the title bar on the screen only
    // for windows that are not frameless.
    if ((cs.style & WS_POPUP) && !(cs.style & WS_CAPTION))
        m_pWidget->setWindowFlag(Qt::FramelessWindowHint);
    if (cs.lpszName)
        SetControlText(m_pWidget, cs.lpszName);

    const bool defaultPlace = cs.x == CW_USEDEFAULT || cs.cx == CW_USEDEFAULT;
    if (!defaultPlace) {
        PlaceWidget(m_pWidget, QRect(cs.x, cs.y, std::max(cs.cx, 0), std::max(cs.cy, 0)));
    } else if (IsTopLevel(cs) && (cs.style & WS_THICKFRAME) && !(cs.style & WS_POPUP)) {
        // A resizable window of the default size gets what the window
        // system gave one: three quarters of the screen, not its contents' size.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // On an available area of 1920 x 1040 the window gets 1440 x 780.
            const QRect area = screen->availableGeometry();
            m_pWidget->resize(area.width() * 3 / 4, area.height() * 3 / 4);
        }
    }
    // Turns the two style bits into one bar argument: both bits give SB_BOTH, WS_HSCROLL alone
    // SB_HORZ, and WS_VSCROLL alone SB_VERT.
    if (cs.style & (WS_HSCROLL | WS_VSCROLL))
        ScrollBars().Show(cs.style & WS_HSCROLL ? (cs.style & WS_VSCROLL ? SB_BOTH : SB_HORZ) : SB_VERT, true);
    if (cs.style & WS_DISABLED)
        m_pWidget->setEnabled(false);
    // Sizes the backing image and lays out the scroll bars before WM_CREATE, so the handler
    // already finds the right client area and can draw on it.
    OnWidgetResized();
    if (pParent && !IsTopLevel(cs))
        pParent->AddChildWidget(this, cs.hMenu);

    // The handler gets the creation data by pointer, which is good only during this call. An
    // answer of -1, also given when the handler threw, undoes the creation.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The handler may have destroyed the window and still answered 0.
    if (!m_pWidget)
        return FALSE;
    // The first size and place are told after WM_CREATE, so OnSize can count on children the
    // create handler made, and before the window is shown.
    SendSizeAndMove();
    if (cs.style & WS_VISIBLE)
        ShowWindow(cs.style & WS_MAXIMIZE ? SW_SHOWMAXIMIZED : SW_SHOW);
    else if (!IsTopLevel(cs))
        m_pWidget->hide();  // stays hidden when the parent shows
    return TRUE;
}

// The old platform told a window of every move of the mouse over it, not
// only of those with a button down (automatic scrolling follows a mouse
// whose buttons are up).
QWidget* CWnd::CreateWidget(const CREATESTRUCT&, QWidget* pParent)
{
    auto* widget = new CWndWidget<QWidget>(this, true, pParent);
    widget->setMouseTracking(true);
    return widget;
}

void CWnd::AddChildWidget(CWnd*, UINT) {}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

// The last call a window gets, when it has neither widget nor handle. It deletes wrappers, which
// FromWidget made with no other owner. An override may delete its object too, so callers must not
// touch the window afterwards.
void CWnd::PostNcDestroy()
{
    if (m_bAttachedWrapper)
        delete this;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::DestroyWindow()
{
    // For a hosted control, dropping the site is the whole destruction. Whether there was a window
    // is noted before, as the site's going may change it.
    if (m_pCtrlSite) {
        const BOOL hadWindow = m_pWidget != nullptr;
        m_pCtrlSite.reset();
        return hadWindow;
    }
    if (!m_pWidget)
        return FALSE;
    // Kept in a local because DetachTreeAndEnd clears m_pWidget, and PostNcDestroy may delete this
    // object before the widget is deleted.
    QWidget* widget = m_pWidget;
    DetachTreeAndEnd();
    DeleteWidget(widget);
    return TRUE;
}

// PostNcDestroy is called only once the whole tree is detached. Objects that delete themselves
// there can't disappear while a parent's walk still needs them.
void CWnd::DetachTreeAndEnd()
{
    CPendingWindows destroyed;
    DetachTree(destroyed);
    while (CWnd* window = destroyed.TakeNext())
        window->PostNcDestroy();
}

// WM_DESTROY goes to a window before its children, while all of them still have handles. Then the
// children are detached, and the window itself last. Since a window joins the destroyed list after
// its children, they also get PostNcDestroy before it.
void CWnd::DetachTree(CPendingWindows& destroyed)
{
    if (!m_pWidget)
        return;
    SendMessage(WM_DESTROY);
    // The handler may have destroyed the window by itself, in which case an inner call has done
    // the rest.
    if (!m_pWidget)
        return;
    CPendingWindows children;
    // ControlsOf stops at the next window down, so this gathers the nearest windows and the
    // recursion reaches the deeper ones. They are listed before any is detached, because a child's
    // WM_DESTROY handler may change the widget tree.
    for (const QWidget* control : ControlsOf(m_pWidget))
        if (CWnd* child = OwnWindow(control))
            children.Add(child);
    while (CWnd* child = children.TakeNext())
        child->DetachTree(destroyed);
    DetachWidget();
    destroyed.Add(this);
}

void CWnd::DetachWidget()
{
    if (!m_pWidget)
        return;
    if (m_pTimers)
        m_pTimers->KillAll();
    m_pTimers = nullptr;
    m_pScrollBars.reset();
    m_pPaint.reset();
    // Must come before the handle leaves the table: ReleaseCapture finds the window by its handle
    // and would otherwise leave Qt's mouse grab in place.
    if (g_hwndCapture == m_hWnd)
        ReleaseCapture();
    if (g_hwndLastMouse == m_hWnd)
        g_hwndLastMouse = 0;
    if (auto* bridge = dynamic_cast<CWndBridge*>(m_pWidget))
        bridge->Detach();
    m_pWrapperLink.reset();
    m_pWidget->setProperty(kHandleProperty, QVariant());
    WindowTable().Remove(m_hWnd);
    m_hWnd = 0;
    m_pWidget = nullptr;
    // Forgets the last size and place told, so if this object is created again, SendSizeAndMove
    // takes the first ones as new.
    m_lastSize = CSize(-1, -1);
    m_lastPos = CPoint(CW_USEDEFAULT, CW_USEDEFAULT);
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->OnMainWindowDestroyed();
}

// ---------------------------------------------------------------------------
// Messages

const MSG* CWnd::GetCurrentMessage() { return &g_currentMsg; }

// Answers 0 without a window, so code may send to an object that is not created yet or is already
// destroyed.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_hWnd ? ::SendMessage(m_hWnd, message, wParam, lParam) : 0;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_hWnd ? ::PostMessage(m_hWnd, message, wParam, lParam) : FALSE;
}

// Unpacks the parameters and calls the matching handler. WM_COMMAND and WM_NOTIFY go on to
// DefWindowProc when no handler took them, as do messages without a case of their own. The others
// end here, and their handlers reach the default handling through Default().
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const auto flags = static_cast<UINT>(wParam);
    switch (message) {
    case WM_CREATE:
        return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_SIZE:
        // A size is read as unsigned halves, while the point above is read as signed ones, because
        // a place can be negative and a size can't.
        OnSize(flags, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
        return 0;
    case WM_MOVE:
        OnMove(point.x, point.y);
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_SHOWWINDOW:
        OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(FromHandle(static_cast<HWND>(wParam)));
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(FromHandle(static_cast<HWND>(wParam)));
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(flags, point);
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(flags, point);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(flags, point);
        return 0;
    case WM_RBUTTONDOWN:
        OnRButtonDown(flags, point);
        return 0;
    case WM_RBUTTONUP:
        OnRButtonUp(flags, point);
        return 0;
    case WM_RBUTTONDBLCLK:
        OnRButtonDblClk(flags, point);
        return 0;
    case WM_MBUTTONDOWN:
        OnMButtonDown(flags, point);
        return 0;
    case WM_MBUTTONUP:
        OnMButtonUp(flags, point);
        return 0;
    case WM_MBUTTONDBLCLK:
        OnMButtonDblClk(flags, point);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(flags, point);
        return 0;
    case WM_MOUSEWHEEL:
        return OnMouseWheel(LOWORD(static_cast<DWORD>(wParam)), GET_WHEEL_DELTA_WPARAM(wParam), point);
    case WM_KEYDOWN:
        OnKeyDown(flags, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
        return 0;
    case WM_KEYUP:
        OnKeyUp(flags, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
        return 0;
    case WM_HSCROLL:
        // The position is widened with its sign before it becomes a UINT. For -5 the high word is
        // 0xFFFB, the short is -5 and the UINT 0xFFFFFFFB, so a handler that casts it to int gets
        // -5 back.
        OnHScroll(LOWORD(static_cast<DWORD>(wParam)),
                  static_cast<UINT>(static_cast<short>(HIWORD(static_cast<DWORD>(wParam)))), ScrollingControl(lParam));
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(static_cast<DWORD>(wParam)),
                  static_cast<UINT>(static_cast<short>(HIWORD(static_cast<DWORD>(wParam)))), ScrollingControl(lParam));
        return 0;
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result))
            return result;
        break;
    }
    case WM_CONTEXTMENU:
        OnContextMenu(FromHandle(static_cast<HWND>(wParam)), point);
        return 0;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(CMenu::FromHandle(static_cast<HMENU>(wParam)), LOWORD(static_cast<DWORD>(lParam)),
                        HIWORD(static_cast<DWORD>(lParam)));
        return 0;
    case WM_SYSCOMMAND:
        OnSysCommand(flags, lParam);
        return 0;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_COMMAND:
        if (OnCommand(wParam, lParam))
            return 0;
        break;
    default:
        break;
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Without a paint handler the invalid region is still begun and ended, with its erasing if
        // asked for. Otherwise it would stay invalid and be asked for again.
        BeginPaint(&ps);
        EndPaint(&ps);
        return 0;
    }
    case WM_SYSCOMMAND:
        // The low four bits are no part of the command: 0xF032 counts as 0xF030, SC_MAXIMIZE.
        switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
            ShowWindow(SW_MAXIMIZE);
            break;
        case SC_MINIMIZE:
            ShowWindow(SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(SW_RESTORE);
            break;
        case SC_CLOSE:
            // Goes by way of WM_CLOSE and not straight to DestroyWindow, so that OnClose can ask
            // the user or refuse.
            SendMessage(WM_CLOSE);
            break;
        default:
            break;
        }
        return 0;
    // A parent has the first say over the cursor of a child under the
    // pointer (wParam); the window under it shows its own when none speaks.
    case WM_SETCURSOR:
        if (CWnd* parent = (m_dwStyle & WS_CHILD) ? GetParent() : nullptr)
            if (parent->SendMessage(message, wParam, lParam))
                return TRUE;
        // A parent asked on behalf of a child gets here with the child's handle in wParam. It
        // answers FALSE, and the child then shows its own cursor.
        if (static_cast<HWND>(wParam) != m_hWnd)
            return FALSE;
        ShowOwnCursor(m_pWidget);
        return TRUE;
    // A child leaves these to its parent.
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        // The parent's default handling does the same, so an unhandled message climbs until a
        // window handles it or one that is not a child is reached.
        if (CWnd* parent = (m_dwStyle & WS_CHILD) ? GetParent() : nullptr)
            return parent->SendMessage(message, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}

// Gives the message being handled to DefWindowProc with its original parameters. Arguments a
// handler changed before calling its base class have no effect here. It is meant to be called from
// inside a handler, as the parameters come from g_currentMsg.
LRESULT CWnd::Default()
{
    return DefWindowProc(g_currentMsg.message, g_currentMsg.wParam, g_currentMsg.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(static_cast<DWORD>(wParam));
    // Menus and accelerators send no control; their code is a command.
    const int nCode = lParam ? static_cast<int>(HIWORD(static_cast<DWORD>(wParam))) : static_cast<int>(CN_COMMAND);
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// The control that sent the notification is offered it first, under its reflected code, so a
// control class can handle its own. Only when it does not does this window look for a handler by
// the control's identifier. The result travels back through pResult.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    AFX_NOTIFY notify{pResult, header};
    CWnd* control = FromHandle(header->hwndFrom);
    if (control && control != this && control->OnCmdMsg(0, ReflectedNotifyCode(header->code), &notify, nullptr))
        return TRUE;
    return OnCmdMsg(static_cast<UINT>(header->idFrom), NotifyCode(header->code), &notify, nullptr);
}

// From here on the base handlers all just call Default(). An override that calls its base class
// gets the default handling, and one that does not suppresses it.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }

void CWnd::OnDropFiles(HDROP) { Default(); }

// ---------------------------------------------------------------------------
// Identity and relations

int CWnd::GetDlgCtrlID() const { return m_pWidget ? m_pWidget->objectName().toInt() : 0; }

int CWnd::SetDlgCtrlID(int nID)
{
    const int previous = GetDlgCtrlID();
    if (m_pWidget)
        m_pWidget->setObjectName(QString::number(nID));
    return previous;
}

// Finds the first control whose object name is the number in decimal. Qt controls without a CWnd
// count too, and get a wrapper from FromWidget, so the answer can be a new object. Controls inside
// a child window are not searched.
CWnd* CWnd::GetDlgItem(int nID) const
{
    if (!m_pWidget)
        return nullptr;
    const QString name = QString::number(nID);
    for (QWidget* control : ControlsOf(m_pWidget))
        if (control->objectName() == name)
            return FromWidget(control);
    return nullptr;
}

CWnd* CWnd::GetParent() const
{
    // Plain Qt containers (group boxes, layout panels) are no windows: a
    // control's parent is the dialog or bar it sits in.
    for (QWidget* widget = m_pWidget ? m_pWidget->parentWidget() : nullptr; widget;
         widget = widget->parentWidget()) {
        if (!dynamic_cast<CWndBridge*>(widget))
            continue;
        // Starting from the bridge, this also passes over one that no longer has a window and
        // finds the next window above it.
        if (CWnd* window = WindowOfWidget(widget))
            return window;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetParentFrame() const
{
    for (CWnd* window = GetParent(); window; window = window->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(window))
            return frame;
    return nullptr;
}

// Climbs GetParent until there is none. A window without a parent is its own answer, so the result
// is never null.
CWnd* CWnd::GetTopLevelParent() const
{
    const CWnd* window = this;
    while (CWnd* parent = window->GetParent())
        window = parent;
    return const_cast<CWnd*>(window);
}

BOOL CWnd::IsOwnWindowActive() const
{
    if (CWnd* hosted = HostedWindow())
        return hosted->IsOwnWindowActive();
    const QWidget* active = QApplication::activeWindow();
    // Both sides are taken up to the top of their owners, so the answer is also TRUE while a
    // dialog owned by this window, or by its frame, is the active one.
    return m_pWidget && active && TopLevelOwnerOf(active) == TopLevelOwnerOf(m_pWidget->window()) ? TRUE : FALSE;
}

// Looks at any depth of descent, not just direct children. A window is not its own child, and null
// gives FALSE.
BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    for (const CWnd* window = pWnd ? pWnd->GetParent() : nullptr; window; window = window->GetParent())
        if (window == this)
            return TRUE;
    return FALSE;
}

DWORD CWnd::GetStyle() const
{
    if (CWnd* hosted = HostedWindow())
        return hosted->GetStyle();
    if (!m_pWidget)
        return 0;
    // These bits change while the window lives, so they are taken out of the stored style and set
    // again from the widget's present state.
    DWORD style = m_dwStyle & ~(WS_VISIBLE | WS_DISABLED | WS_HSCROLL | WS_VSCROLL | WS_MAXIMIZE | WS_MINIMIZE);
    // isHidden tells whether this widget itself was hidden. A shown child in a hidden parent
    // therefore still has WS_VISIBLE, although IsWindowVisible says no.
    if (!m_pWidget->isHidden())
        style |= WS_VISIBLE;
    if (!m_pWidget->isEnabled())
        style |= WS_DISABLED;
    if (m_pScrollBars && m_pScrollBars->IsShown(SB_HORZ))
        style |= WS_HSCROLL;
    if (m_pScrollBars && m_pScrollBars->IsShown(SB_VERT))
        style |= WS_VSCROLL;
    if (m_pWidget->isMaximized())
        style |= WS_MAXIMIZE;
    if (m_pWidget->isMinimized())
        style |= WS_MINIMIZE;
    return style;
}

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    if (m_pWidget)
        m_pWidget->setAcceptDrops(bAccept);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    if (CWnd* hosted = HostedWindow())
        return hosted->ModifyStyle(dwRemove, dwAdd, nFlags);
    if (!m_pWidget)
        return FALSE;
    const DWORD before = GetStyle();
    // Removing comes before adding, so a bit named in both ends up set.
    const DWORD after = (before & ~dwRemove) | dwAdd;
    m_dwStyle = after;
    // The exclusive or leaves just the bits that changed. Adding WS_VSCROLL to a window that
    // already has it touches no scroll bar and, if nothing else changed, the answer is FALSE.
    if ((before ^ after) & WS_HSCROLL)
        ShowScrollBar(SB_HORZ, (after & WS_HSCROLL) != 0);
    if ((before ^ after) & WS_VSCROLL)
        ShowScrollBar(SB_VERT, (after & WS_VSCROLL) != 0);
    if ((before ^ after) & WS_DISABLED)
        m_pWidget->setEnabled(!(after & WS_DISABLED));
    if ((before ^ after) & WS_VISIBLE)
        ShowWindow(after & WS_VISIBLE ? SW_SHOW : SW_HIDE);
    return before != after;
}

// ---------------------------------------------------------------------------
// Text

void CWnd::SetIcon(DWORD hIcon, BOOL)
{
    // Qt keeps one icon of several sizes: the big and small ones are one.
    if (const QImage* image = platform::gdi::GetIconImage(hIcon); image && m_pWidget)
        m_pWidget->setWindowIcon(QIcon(QPixmap::fromImage(*image)));
}

void CWnd::SetWindowText(const char* lpszString) { SetControlText(m_pWidget, lpszString); }

void CWnd::GetWindowText(CString& rString) const { rString = GetControlText(m_pWidget); }

int CWnd::GetWindowTextLength() const { return GetControlText(m_pWidget).GetLength(); }

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    if (CWnd* hosted = HostedWindow())
        return hosted->SetFont(pFont, bRedraw);
    if (!m_pWidget)
        return;
    // The pointer itself is kept and handed back by GetFont, so the font object must outlive its
    // use here. Null or a font not yet created sets Qt's default font.
    m_pFont = pFont && pFont->IsCreated() ? pFont : nullptr;
    m_pWidget->setFont(m_pFont ? m_pFont->GetQFont() : QFont());
    if (bRedraw)
        m_pWidget->update();
}

CFont* CWnd::GetFont() const
{
    if (CWnd* hosted = HostedWindow())
        return hosted->GetFont();
    return m_pFont;
}

void CWnd::SetDlgItemText(int nID, const char* lpszString)
{
    if (CWnd* item = GetDlgItem(nID))
        item->SetWindowText(lpszString);
}

// The string is emptied first, so a missing control gives an empty text and length 0, not what the
// caller had in it.
int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    if (CWnd* item = GetDlgItem(nID))
        item->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    CString text;
    if (bSigned)
        text.Format("%d", static_cast<int>(nValue));
    else
        text.Format("%u", nValue);
    SetDlgItemText(nID, text);
}

// Reads the control's text as a decimal number. Text such as "12abc", an empty text or a number
// out of range gives 0, and lpTrans is the way to tell that from a real 0.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    CString text;
    GetDlgItemText(nID, text);
    text.Trim();
    const char* begin = text.GetString();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an earlier error would
    // otherwise count against this number.
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    bool ok = end != begin && *end == '\0' && errno == 0;
    // The text is read in 64 bits and then held to the 32-bit range asked for: "4000000000" passes
    // as unsigned but not as signed, and "-1" the other way round, returned as 0xFFFFFFFF.
    if (ok)
        ok = bSigned ? (value >= INT32_MIN && value <= INT32_MAX) : (value >= 0 && value <= UINT32_MAX);
    if (lpTrans)
        *lpTrans = ok;
    return ok ? static_cast<UINT>(value) : 0;
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    if (CWnd* item = GetDlgItem(nIDButton))
        SetControlCheck(item->m_pWidget, static_cast<int>(nCheck));
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    // The two identifiers bound a range of identifiers, not an order of
    // buttons: a group whose first button has the higher identifier (as
    // dialogs edited over the years have) is named either way round.
    const auto [low, high] = std::minmax(nIDFirstButton, nIDLastButton);
    // Goes through all identifiers of the range, and those without a control are passed over by
    // CheckDlgButton. With 10, 12 and 11, button 11 is checked and 10 and 12 are unchecked.
    for (int nID = low; nID <= high; ++nID)
        CheckDlgButton(nID, nID == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    CWnd* item = GetDlgItem(nIDButton);
    return item ? static_cast<UINT>(GetControlCheck(item->m_pWidget)) : 0;
}

// ---------------------------------------------------------------------------
// Showing, placing and state

BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (!m_pWidget)
        return FALSE;
    // The answer is the state before the command, as told by the widget's own hidden flag and not
    // by whether its parents show.
    const BOOL wasVisible = !m_pWidget->isHidden();
    // Minimising, maximising and showing without activation apply to top-level windows. A child
    // given such a command is simply shown.
    const bool topLevel = m_pWidget->isWindow();
    switch (nCmdShow) {
    case SW_HIDE:
        m_pWidget->hide();
        break;
    case SW_SHOWMAXIMIZED:
        topLevel ? m_pWidget->showMaximized() : m_pWidget->show();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        topLevel ? m_pWidget->showMinimized() : m_pWidget->show();
        break;
    case SW_SHOWMINNOACTIVE:
        topLevel ? ShowWithoutActivating(m_pWidget, &QWidget::showMinimized) : m_pWidget->show();
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        topLevel ? ShowWithoutActivating(m_pWidget, &QWidget::show) : m_pWidget->show();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        topLevel ? m_pWidget->showNormal() : m_pWidget->show();
        break;
    default:
        m_pWidget->show();
        break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return m_pWidget && m_pWidget->isVisible(); }

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    if (!m_pWidget)
        return FALSE;
    // The answer is whether the window was disabled before, not whether the call worked.
    const BOOL wasDisabled = !m_pWidget->isEnabled();
    m_pWidget->setEnabled(bEnable != FALSE);
    // The windows this one owns keep their own state, as they did on the
    // old platform (a picture window stays usable while the dialog that
    // opened it waits); Qt would disable them with their parent.
    if (!bEnable)
        for (QWidget* owned : m_pWidget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (owned->isWindow() && !owned->testAttribute(Qt::WA_ForceDisabled))
                owned->setEnabled(true);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_pWidget && m_pWidget->isEnabled(); }
BOOL CWnd::IsIconic() const { return m_pWidget && m_pWidget->isMinimized(); }
BOOL CWnd::IsZoomed() const { return m_pWidget && m_pWidget->isMaximized(); }

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL)
{
    if (m_pWidget)
        PlaceWidget(m_pWidget, QRect(x, y, std::max(nWidth, 0), std::max(nHeight, 0)));
}

void CWnd::MoveWindow(const RECT* lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

// The window to insert after is not used, so the stacking order stays as it is. Starting from the
// present rectangle, SWP_NOMOVE and SWP_NOSIZE keep their half of it. With both set the window is
// not placed at all, which spares it PlaceWidget's clamping to the screen.
BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT nFlags)
{
    if (!m_pWidget)
        return FALSE;
    // A top-level window's place is its frame's corner, as GetWindowRect
    // and MoveWindow have it.
    QRect geometry = m_pWidget->isWindow() ? PlacedRect(m_pWidget) : m_pWidget->geometry();
    if (!(nFlags & SWP_NOMOVE))
        geometry.moveTopLeft(QPoint(x, y));
    if (!(nFlags & SWP_NOSIZE))
        geometry.setSize(QSize(std::max(cx, 0), std::max(cy, 0)));
    if ((nFlags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
        PlaceWidget(m_pWidget, geometry);
    if (nFlags & SWP_SHOWWINDOW)
        m_pWidget->show();
    if (nFlags & SWP_HIDEWINDOW)
        m_pWidget->hide();
    return TRUE;
}

void CWnd::GetClientRect(RECT* lpRect) const
{
    if (CWnd* hosted = HostedWindow())
        return hosted->GetClientRect(lpRect);
    if (!m_pWidget) {
        *lpRect = CRect();
        return;
    }
    // What the scroll bars take is not client area, so the size goes through them once they exist.
    CSize size(m_pWidget->width(), m_pWidget->height());
    if (m_pScrollBars)
        size = m_pScrollBars->ClientSize(size);
    *lpRect = CRect(0, 0, size.cx, size.cy);
}

void CWnd::GetWindowRect(RECT* lpRect) const
{
    if (!m_pWidget) {
        *lpRect = CRect();
        return;
    }
    *lpRect = FromQRect(PlacedRect(m_pWidget));
}

void CWnd::ClientToScreen(POINT* lpPoint) const
{
    if (!m_pWidget)
        return;
    const QPoint global = m_pWidget->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = CPoint(global.x(), global.y());
}

void CWnd::ClientToScreen(RECT* lpRect) const
{
    // Treats the rectangle as two points, left-top and right-bottom, and so relies on RECT holding
    // its four fields in that order with nothing between them.
    auto* corners = reinterpret_cast<POINT*>(lpRect);
    ClientToScreen(&corners[0]);
    ClientToScreen(&corners[1]);
}

void CWnd::ScreenToClient(POINT* lpPoint) const
{
    if (!m_pWidget)
        return;
    const QPoint local = m_pWidget->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = CPoint(local.x(), local.y());
}

void CWnd::ScreenToClient(RECT* lpRect) const
{
    auto* corners = reinterpret_cast<POINT*>(lpRect);
    ScreenToClient(&corners[0]);
    ScreenToClient(&corners[1]);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const
{
    if (!m_pWidget)
        return FALSE;
    lpwndpl->flags = 0;
    lpwndpl->showCmd = m_pWidget->isMinimized()   ? SW_SHOWMINIMIZED
                       : m_pWidget->isMaximized() ? SW_SHOWMAXIMIZED
                                                  : SW_SHOWNORMAL;
    // No place is kept for the minimised or maximised window, and -1 stands for that.
    lpwndpl->ptMinPosition = CPoint(-1, -1);
    lpwndpl->ptMaxPosition = CPoint(-1, -1);
    // The normal rectangle is the one a minimised or maximised window goes back to.
    QRect normal = m_pWidget->isWindow() ? m_pWidget->normalGeometry() : m_pWidget->geometry();
    if (!normal.isValid())
        normal = m_pWidget->geometry();
    // Placed by its frame's corner, as GetWindowRect tells it.
    const QRect placedBeforeShown = m_pWidget->property(kPlacedBeforeShownProperty).toRect();
    // normalGeometry gives the client area's corner, so it is moved by the frame's offset: with
    // pos() at (100, 100) and the client area at (104, 130), the rectangle moves by (-4, -30). A
    // place still standing as PlaceWidget set it before the first showing is the frame's already
    // and must not be moved again.
    if (m_pWidget->isWindow() &&
        !(placedBeforeShown.isValid() && normal.topLeft() == placedBeforeShown.topLeft()))
        normal.translate(m_pWidget->pos() - m_pWidget->geometry().topLeft());
    lpwndpl->rcNormalPosition = FromQRect(normal);
    return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl)
{
    if (!m_pWidget)
        return FALSE;
    // Made normal first, so the rectangle is applied to the normal window. The saved state, such
    // as maximised, comes after it and leaves this rectangle as the one to return to.
    if (m_pWidget->isMaximized() || m_pWidget->isMinimized())
        m_pWidget->showNormal();
    PlaceWidget(m_pWidget, ToQRect(lpwndpl->rcNormalPosition));
    ShowWindow(static_cast<int>(lpwndpl->showCmd));
    return TRUE;
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    if (!m_pWidget)
        return;
    QRect area;
    // Centred over the owner's client area in screen coordinates, or on the primary screen's
    // available area without an owner. A window of 200 x 100 over an owner of 400 x 300 at (100,
    // 100) goes to (200, 200).
    if (CWnd* owner = pAlternateOwner ? pAlternateOwner : GetParent(); owner && owner->m_pWidget)
        area = QRect(owner->m_pWidget->mapToGlobal(QPoint(0, 0)), owner->m_pWidget->size());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    QRect frame(QPoint(0, 0), m_pWidget->size());
    frame.moveCenter(area.center());
    // A child moves in its parent's coordinates, so the screen position found above has to be
    // turned into them.
    const QPoint topLeft = m_pWidget->isWindow() || !m_pWidget->parentWidget()
                               ? frame.topLeft()
                               : m_pWidget->parentWidget()->mapFromGlobal(frame.topLeft());
    m_pWidget->move(topLeft);
}

void CWnd::BringWindowToTop()
{
    if (!m_pWidget)
        return;
    if (m_pWidget->isWindow())
        RaiseWithOwnedWindows(m_pWidget);
    else
        m_pWidget->raise();
}

BOOL CWnd::SetForegroundWindow()
{
    if (!m_pWidget)
        return FALSE;
    BringWindowToTop();
    m_pWidget->activateWindow();
    return TRUE;
}

CWnd* CWnd::SetFocus()
{
    // Read before the focus moves. The previous holder may be a plain Qt control, which then gets
    // a wrapper.
    CWnd* previous = GetFocus();
    if (m_pWidget)
        m_pWidget->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus() { return FromWidget(QApplication::focusWidget()); }

CWnd* CWnd::GetActiveWindow() { return FromWidget(QApplication::activeWindow()); }

// ---------------------------------------------------------------------------
// Painting

void CWnd::Invalidate(BOOL bErase) { InvalidateRect(nullptr, bErase); }

void CWnd::InvalidateRect(const RECT* lpRect, BOOL bErase)
{
    if (CWnd* hosted = HostedWindow())
        return hosted->InvalidateRect(lpRect, bErase);
    if (!m_pWidget)
        return;
    CRect client;
    GetClientRect(&client);
    // Clipped to the client area, so nothing outside the image or under the scroll bars is ever
    // noted as invalid by this call.
    const QRect area = lpRect ? ToQRect(*lpRect).intersected(ToQRect(client)) : ToQRect(client);
    if (m_pPaint) {
        m_pPaint->invalid += area;
        m_pPaint->erase = m_pPaint->erase || bErase;
    }
    // Asks Qt for a paint later, so several invalidations in a row can be painted together.
    m_pWidget->update(area);
}

void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase)
{
    if (!pRgn)
        return InvalidateRect(nullptr, bErase);
    if (CWnd* hosted = HostedWindow())
        return hosted->InvalidateRgn(pRgn, bErase);
    if (!m_pWidget || !pRgn->IsCreated())
        return;
    CRect client;
    GetClientRect(&client);
    const QRegion area = pRgn->GetRegion().intersected(ToQRect(client));
    if (m_pPaint) {
        m_pPaint->invalid += area;
        m_pPaint->erase = m_pPaint->erase || bErase;
    }
    m_pWidget->update(area);
}

void CWnd::ValidateRect(const RECT* lpRect)
{
    if (CWnd* hosted = HostedWindow())
        return hosted->ValidateRect(lpRect);
    if (!m_pPaint)
        return;
    // Only this window's own record of the region changes. An update already asked of Qt is not
    // taken back.
    if (lpRect)
        m_pPaint->invalid -= ToQRect(*lpRect);
    else
        m_pPaint->invalid = QRegion();
}

void CWnd::UpdateWindow()
{
    if (CWnd* hosted = HostedWindow())
        return hosted->UpdateWindow();
    // The image is painted now; the screen takes its copy when Qt shows it.
    if (!m_pWidget || !m_pWidget->isVisible() || !m_pPaint || m_pPaint->invalid.isEmpty())
        return;
    // Copied before the paint, because painting empties the invalid region and the same area must
    // then be sent to the screen.
    const QRegion painted = m_pPaint->invalid;
    // The paint handler may destroy the window and its object. The handle in this local is checked
    // first, and a member is read only when it is still a window.
    const HWND hWnd = m_hWnd;
    PaintBacking();
    if (::IsWindow(hWnd) && m_pWidget)
        m_pWidget->update(painted);
}

BOOL CWnd::GetUpdateRect(RECT* lpRect, BOOL)
{
    if (CWnd* hosted = HostedWindow())
        return hosted->GetUpdateRect(lpRect);
    const QRect bounds = m_pPaint ? m_pPaint->invalid.boundingRect() : QRect();
    if (lpRect)
        *lpRect = bounds.isEmpty() ? CRect() : FromQRect(bounds);
    return !bounds.isEmpty();
}

void CWnd::ScrollWindow(int xAmount, int yAmount, const RECT* lpRect, const RECT* lpClipRect)
{
    if (CWnd* hosted = HostedWindow())
        return hosted->ScrollWindow(xAmount, yAmount, lpRect, lpClipRect);
    if (!m_pWidget || !m_pPaint || (xAmount == 0 && yAmount == 0))
        return;
    CRect client;
    GetClientRect(&client);
    QRect area = lpRect ? ToQRect(*lpRect).intersected(ToQRect(client)) : ToQRect(client);
    if (lpClipRect)
        area = area.intersected(ToQRect(*lpClipRect));
    if (area.isEmpty())
        return;
    const QPoint offset(xAmount, yAmount);
    QImage& image = *m_pPaint->Image();
    // The moving part is copied out first, as source and target overlap in the same image.
    const QImage moved = image.copy(area);
    {
        QPainter painter(&image);
        // The clip keeps what moves past the edge of the area from being drawn over its
        // surroundings.
        painter.setClipRect(area);
        painter.drawImage(area.topLeft() + offset, moved);
    }
    // What was invalid moves with the picture; what the move uncovers is new.
    QRegion& invalid = m_pPaint->invalid;
    // Invalid parts inside the area shift with the pixels, and those outside stay. For a valid
    // area of 100 x 100 scrolled by (0, -10), the moved area covers rows -10 to 89, so rows 90 to
    // 99 become invalid.
    const QRegion inside = invalid.intersected(area);
    invalid = invalid.subtracted(area).united(inside.translated(offset).intersected(area));
    invalid += QRegion(area).subtracted(QRegion(area.translated(offset)));
    m_pWidget->update(area);
}

// Settles the region to be painted, erases it if asked and reports its bounding box. fErase stays
// FALSE because the white fill is done here. The box can cover valid parts as well; GetPaintRegion
// has the exact shape.
void CWnd::BeginPaint(PAINTSTRUCT* lpPaint)
{
    lpPaint->fErase = FALSE;
    lpPaint->rcPaint = CRect();
    if (!m_pPaint)
        return;
    // A paint outside WM_PAINT (UpdateWindow of nothing) paints what is invalid.
    QRegion& painting = m_pPaint->painting;
    // PaintBacking has already set the region when the call comes from its WM_PAINT, and that one
    // is kept.
    if (painting.isEmpty())
        painting = m_pPaint->invalid;
    if (m_pPaint->erase && !painting.isEmpty()) {
        QPainter painter(m_pPaint->Image().get());
        painter.setClipRegion(painting);
        painter.fillRect(painting.boundingRect(), Qt::white);
        m_pPaint->erase = false;
    }
    if (!painting.isEmpty())
        lpPaint->rcPaint = FromQRect(painting.boundingRect());
}

void CWnd::EndPaint(const PAINTSTRUCT*)
{
    if (!m_pPaint)
        return;
    // What was painted is valid now. Areas invalidated outside it during the paint stay for the
    // next one.
    m_pPaint->invalid -= m_pPaint->painting;
    if (m_pWidget && !m_pPaint->showsItself && !m_pPaint->painting.isEmpty())
        m_pWidget->update(m_pPaint->painting);
    m_pPaint->painting = QRegion();
}

// Empty outside a paint, and for a window without a backing image. CPaintDC reads it after
// BeginPaint, which is what fills it.
const QRegion& CWnd::GetPaintRegion() const
{
    static const QRegion none;
    return m_pPaint ? m_pPaint->painting : none;
}

// Asking for the image also carries out a pending resize, so the caller draws at the latest client
// size.
QImage* CWnd::GetBackingImage()
{
    if (CWnd* hosted = HostedWindow())
        return hosted->GetBackingImage();
    return m_pPaint ? m_pPaint->Image().get() : nullptr;
}

std::shared_ptr<QImage> CWnd::ShareBackingImage() const
{
    if (CWnd* hosted = HostedWindow())
        return hosted->ShareBackingImage();
    return m_pPaint ? m_pPaint->Image() : nullptr;
}

// Has Qt show the area again from what is drawn already. The invalid region is left alone, so this
// does not call for new painting by the handler.
void CWnd::FlushBackingImage(const RECT* lpRect)
{
    if (!m_pWidget)
        return;
    if (lpRect)
        m_pWidget->update(ToQRect(*lpRect));
    else
        m_pWidget->update();
}

CDC* CWnd::GetDC()
{
    if (!m_hWnd)
        return nullptr;
    // The window owns the context until ReleaseDC. Holding it by unique_ptr keeps its address the
    // same when the vector grows.
    return m_clientDCs.emplace_back(std::make_unique<CClientDC>(this)).get();
}

int CWnd::ReleaseDC(CDC* pDC)
{
    const auto found = std::find_if(m_clientDCs.begin(), m_clientDCs.end(),
                                    [pDC](const std::unique_ptr<CClientDC>& dc) { return dc.get() == pDC; });
    if (found == m_clientDCs.end())
        return 0;
    // Destroying the context is what shows its drawing, through the CClientDC destructor. A
    // pointer that is not in the list gives 0 and nothing is released.
    m_clientDCs.erase(found);
    return 1;
}

void CWnd::PaintBacking()
{
    if (!m_pPaint || m_pPaint->invalid.isEmpty())
        return;
    // The region is fixed before the message, so BeginPaint and a CPaintDC work on just this part.
    // The flag beside it keeps EndPaint from asking for an update, which the caller sees to.
    m_pPaint->painting = m_pPaint->invalid;
    m_pPaint->showsItself = true;
    SendMessage(WM_PAINT);
    // A paint handler that did not paint (no BeginPaint) would be asked again
    // at once; what it left is taken as painted.
    if (m_pPaint) {
        m_pPaint->invalid -= m_pPaint->painting;
        m_pPaint->painting = QRegion();
        m_pPaint->showsItself = false;
    }
}

void CWnd::OnWidgetResized()
{
    if (!m_pWidget)
        return;
    // The scroll bars are laid out first, because the client size measured below depends on them.
    if (m_pScrollBars)
        m_pScrollBars->Layout();
    if (!m_pPaint)
        return;
    CRect client;
    GetClientRect(&client);
    // At least 1 x 1: a QImage with no width or height is null and can't be painted on.
    const QSize size(std::max<LONG>(client.Width(), 1), std::max<LONG>(client.Height(), 1));
    if (!m_pPaint->Resize(size))
        return;
    // A resized window is painted again whole, as a window class that
    // redraws on resizing is.
    m_pPaint->invalid = QRegion(0, 0, size.width(), size.height());
    // Image() keeps the old picture on a resize, so without erasing, stale parts of it could show
    // where the handler draws nothing.
    m_pPaint->erase = true;
}

// Tells the window its size and place when they differ from the last ones told, so it can be
// called after any change without sending the same message twice.
void CWnd::SendSizeAndMove()
{
    if (!m_pWidget)
        return;
    CRect client;
    GetClientRect(&client);
    if (client.Size() != m_lastSize) {
        // Stored before the message goes out: an OnSize that shows a scroll bar comes back here,
        // and would otherwise be told the same size again without end.
        m_lastSize = client.Size();
        const UINT type = m_pWidget->isMinimized() ? SIZE_MINIMIZED
                          : m_pWidget->isMaximized() ? SIZE_MAXIMIZED
                                                     : SIZE_RESTORED;
        SendMessage(WM_SIZE, type, MAKELPARAM(static_cast<WORD>(client.Width()), static_cast<WORD>(client.Height())));
    }
    if (!m_pWidget)
        return;
    // A top-level window is told its client area's corner on the screen, not its frame's, and a
    // child its place in its parent. Negative places survive the packing into words, as WindowProc
    // reads the halves with their sign.
    const QPoint origin = m_pWidget->isWindow() ? m_pWidget->mapToGlobal(QPoint(0, 0)) : m_pWidget->pos();
    const CPoint position(origin.x(), origin.y());
    if (!(position == m_lastPos)) {
        m_lastPos = position;
        SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(position.x), static_cast<WORD>(position.y)));
    }
}

// ---------------------------------------------------------------------------
// Capture, timers, scroll bars

CWnd* CWnd::SetCapture()
{
    CWnd* previous = GetCapture();
    // Another window gives up its grab first, as Qt's releaseMouse is called on the widget that
    // holds it.
    if (previous && previous != this)
        ReleaseCapture();
    if (!m_pWidget)
        return previous;
    // Noted even when the window is hidden and no grab is made, so GetCapture names it all the
    // same.
    g_hwndCapture = m_hWnd;
    if (m_pWidget->isVisible())
        m_pWidget->grabMouse();
    return previous;
}

CWnd* CWnd::GetCapture() { return FromHandle(g_hwndCapture); }

void ReleaseCapture()
{
    CWnd* window = CWnd::GetCapture();
    // Cleared before Qt is told, so anything that runs during releaseMouse already finds no
    // capture. The grab is released only if this window's widget holds it, and a grab by some
    // other widget is left alone.
    g_hwndCapture = 0;
    if (window && window->GetWidget() && QWidget::mouseGrabber() == window->GetWidget())
        window->GetWidget()->releaseMouse();
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    if (CWnd* hosted = HostedWindow())
        return hosted->SetTimer(nIDEvent, nElapse, lpfnTimer);
    if (!m_pWidget)
        return 0;
    // Made with the first timer and bound to the present handle. DetachWidget stops the timers and
    // forgets them, so a window created again starts with none.
    if (!m_pTimers)
        m_pTimers = new CWndTimers(m_pWidget, m_hWnd);
    return m_pTimers->Set(nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    if (CWnd* hosted = HostedWindow())
        return hosted->KillTimer(nIDEvent);
    return m_pTimers ? m_pTimers->Kill(nIDEvent) : FALSE;
}

CWndScrollBars& CWnd::ScrollBars()
{
    if (!m_pScrollBars)
        m_pScrollBars = std::make_unique<CWndScrollBars>(*this);
    return *m_pScrollBars;
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    if (CWnd* hosted = HostedWindow())
        return hosted->SetScrollInfo(nBar, lpScrollInfo, bRedraw);
    // Takes one bar at a time: SB_BOTH and SB_CTL are refused, as the values could not be told
    // apart.
    if (!m_pWidget || (nBar != SB_HORZ && nBar != SB_VERT))
        return FALSE;
    ScrollBars().SetInfo(nBar, *lpScrollInfo, bRedraw);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
    if (CWnd* hosted = HostedWindow())
        return hosted->GetScrollInfo(nBar, lpScrollInfo, nMask);
    if (!m_pWidget || (nBar != SB_HORZ && nBar != SB_VERT))
        return FALSE;
    // Reading may have to create the scroll bar object, hence the cast in a const method.
    return const_cast<CWnd*>(this)->ScrollBars().GetInfo(nBar, *lpScrollInfo, nMask);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    // Read before the new position is set. Without a bar to read it is 0, the same as a real
    // position 0.
    const int previous = GetScrollPos(nBar);
    info.nPos = nPos;
    SetScrollInfo(nBar, &info, bRedraw);
    return previous;
}

int CWnd::GetScrollPos(int nBar) const
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(nBar, &info, SIF_POS) ? info.nPos : 0;
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    SetScrollInfo(nBar, &info, bRedraw);
}

void CWnd::GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    // When the read fails, info keeps the zeros it was made with, so the caller gets a range of 0
    // to 0.
    GetScrollInfo(nBar, &info, SIF_RANGE);
    *lpMinPos = info.nMin;
    *lpMaxPos = info.nMax;
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    if (CWnd* hosted = HostedWindow())
        return hosted->ShowScrollBar(nBar, bShow);
    // As nBar is unsigned, a negative bar number arrives as a huge value and is refused by the
    // same comparison.
    if (!m_pWidget || nBar > SB_BOTH || nBar == SB_CTL)
        return;
    ScrollBars().Show(static_cast<int>(nBar), bShow != FALSE);
    // A bar that comes or goes changes the client area, so the image is fitted to it and the
    // window gets WM_SIZE if the size did change.
    OnWidgetResized();
    SendSizeAndMove();
}

void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable) { ShowScrollBar(static_cast<UINT>(nBar), bEnable); }

CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }

int CWnd::MessageBox(const char* lpszText, const char* lpszCaption, UINT nType)
{
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}
