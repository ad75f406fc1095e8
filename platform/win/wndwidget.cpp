/*
 * Turns the Qt events of a window's widget into window messages and paints the widget from the
 * window's backing image. CWndWidget passes each event to TranslateEvent while a window is
 * attached; a true result ends the event there, a false one leaves it to the Qt base class. For
 * mouse, wheel and translated key events the result is whether the window paints itself. Handlers
 * run inside these calls and may end the window, so m_pWnd has to be tested again before any use
 * after a message.
 */
#include "wndwidget.h"

#include "keyboard.h"
#include "mouseflags.h"

#include "platform/text/qtext.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>

namespace {

// Counts on the down, up and double-click messages of a button being consecutive: a double click
// of the right button is WM_RBUTTONDOWN + 2, that is WM_RBUTTONDBLCLK. Other buttons give 0,
// meaning no message.
UINT ButtonMessage(QEvent::Type type, Qt::MouseButton button)
{
    int offset = 0;  // down
    if (type == QEvent::MouseButtonRelease)
        offset = 1;
    else if (type == QEvent::MouseButtonDblClick)
        offset = 2;
    switch (button) {
    case Qt::LeftButton:
        return WM_LBUTTONDOWN + offset;
    case Qt::RightButton:
        return WM_RBUTTONDOWN + offset;
    case Qt::MiddleButton:
        return WM_MBUTTONDOWN + offset;
    default:
        return 0;
    }
}

// The local files among what a drag carries (a file manager's
// text/uri-list), in the system's code page as every path here is.
std::vector<CString> DroppedFiles(const QMimeData* data)
{
    std::vector<CString> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.emplace_back(platform::text::FromQString(url.toLocalFile()).c_str());
    return files;
}

// Negative coordinates survive as 16-bit two's complement: -5 travels as 0xFFFB, and the receiver
// must read the word as signed.
LPARAM PointParam(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// Repeat count, scan code, the previous state and the transition, as the
// key messages carry them.
LPARAM KeyParam(const QKeyEvent* event, bool down)
{
    // Releasing a key with scan code 0x1E gives 0xC01E0001: count 1, the code in bits 16 to 23,
    // and bits 30 and 31 set. An auto-repeated press sets bit 30 alone.
    DWORD value = 1;
    value |= (event->nativeScanCode() & 0xFF) << 16;
    if (!down || event->isAutoRepeat())
        value |= 1u << 30;
    if (!down)
        value |= 1u << 31;
    return static_cast<LPARAM>(value);
}

} // namespace

bool CWndBridge::TranslateEvent(QWidget* widget, QEvent* event)
{
    // The window may go while its message is handled: m_pWnd is cleared
    // then, and nothing of it is touched afterwards.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const UINT message =
            event->type() == QEvent::MouseMove ? WM_MOUSEMOVE : ButtonMessage(event->type(), mouse->button());
        if (message == 0)
            return m_bPaintsItself;
        // Recorded before the cursor is asked for, so that a SetCursor in the WM_SETCURSOR handler
        // finds this window.
        SetLastMouseWindow(m_pWnd->GetSafeHwnd());
        AskForCursor(m_pWnd, message);
        if (!m_pWnd)
            return m_bPaintsItself;
        const QPoint point = mouse->position().toPoint();
        m_pWnd->SendMessage(message, MouseFlags(mouse->buttons(), mouse->modifiers()),
                            PointParam(point.x(), point.y()));
        // The member is still readable if the handler destroyed the window: the guard in
        // CWndWidget::event puts off deleting the widget.
        return m_bPaintsItself;
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        // A purely horizontal turn has no message.
        if (delta == 0)
            return m_bPaintsItself;
        const QPoint global = wheel->globalPosition().toPoint();
        const WORD flags = static_cast<WORD>(MouseFlags(wheel->buttons(), wheel->modifiers()));
        // The high word is the signed turn, so -120 travels as 0xFF88; the point is in screen
        // coordinates, unlike that of the other mouse messages.
        m_pWnd->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<WORD>(static_cast<short>(delta))),
                            PointParam(global.x(), global.y()));
        return m_bPaintsItself;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const UINT vk = VirtualKeyFromQtKey(key->key(), key->modifiers() & Qt::KeypadModifier);
        // A key without a virtual key code stays with Qt, even in a window that paints itself.
        if (vk == 0)
            return false;
        const bool down = event->type() == QEvent::KeyPress;
        const bool system = key->modifiers() & Qt::AltModifier;
        const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        m_pWnd->SendMessage(message, vk, KeyParam(key, down));
        return m_bPaintsItself;
    }
    case QEvent::ContextMenu: {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        m_pWnd->SendMessage(WM_CONTEXTMENU, m_pWnd->GetSafeHwnd(), PointParam(menu->globalX(), menu->globalY()));
        return m_bPaintsItself;
    }
    case QEvent::Resize:
    case QEvent::Move:
        m_pWnd->OnWidgetResized();
        m_pWnd->SendSizeAndMove();
        return false;
    case QEvent::WindowStateChange:
        m_pWnd->SendSizeAndMove();
        return false;
    case QEvent::Show:
    case QEvent::Hide:
        // Spontaneous events come from the window system, such as on minimizing, and are not the
        // program showing or hiding the window.
        if (!event->spontaneous())
            m_pWnd->SendMessage(WM_SHOWWINDOW, event->type() == QEvent::Show, 0);
        return false;
    case QEvent::FocusIn:
        m_pWnd->SendMessage(WM_SETFOCUS);
        return false;
    case QEvent::FocusOut:
        m_pWnd->SendMessage(WM_KILLFOCUS);
        return false;
    // Only a window that takes dropped files is offered a drag: Qt offers
    // the drag of a child that takes none to its parents.
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (!widget->acceptDrops() || DroppedFiles(drag->mimeData()).empty())
            return false;
        // Copy is set whatever the source proposed, so that it does not take the drop for a move
        // and remove its files.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::vector<CString> files = DroppedFiles(drop->mimeData());
        if (!widget->acceptDrops() || files.empty())
            return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The message carries the address of this local list, so a handler must copy what it wants
        // to keep before it returns.
        m_pWnd->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&files));
        return true;
    }
    case QEvent::Close:
        // Closing is the window's own decision (WM_CLOSE); Qt only asks.
        event->ignore();
        m_pWnd->SendMessage(WM_CLOSE);
        return true;
    default:
        return false;
    }
}

void CWndBridge::Paint(QWidget* widget, QPaintEvent* event)
{
    m_pWnd->PaintBacking();
    // Bringing the backing image up to date may run the window's paint handler, hence the second
    // look at m_pWnd.
    const QImage* image = m_pWnd ? m_pWnd->GetBackingImage() : nullptr;
    if (!image)
        return;
    QPainter painter(widget);
    // Just the area Qt asked for is copied, from the same place in the image.
    painter.drawImage(event->rect(), *image, event->rect());
}

// Runs from the body of the widget's destructor, while its Qt base still exists. After Detach
// there is no window left to end, so a widget deleted by its own window does nothing here.
void CWndBridge::WidgetGone()
{
    if (m_pWnd)
        m_pWnd->DetachTreeAndEnd();
}
