#include "windowstack.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// When the window last came up, on a count of this process's own.
constexpr const char* kCameUpProperty = "kivCameUp";

void NoteCameUp(QWidget* window)
{
    static qulonglong count = 0;
    window->setProperty(kCameUpProperty, ++count);
}

qulonglong CameUp(const QWidget* window) { return window->property(kCameUpProperty).toULongLong(); }

// What Qt's window system reads as a window is put on the screen, to tell
// the window manager not to give it the focus: Qt::WA_ShowWithoutActivating
// sets it only as the widget's window is made, and a window is made before
// the widget's show event.
constexpr const char* kWithoutActivatingProperty = "_q_showWithoutActivating";

// The windows that came up without the keyboard while a
// CComingUpWithoutKeyboard lives, each to ask for it again at its next
// showing; null while none lives.
std::vector<QPointer<QWindow>>* g_pWithoutKeyboard = nullptr;

// The windows the window owns that are on the screen, the one that came up
// last at the end.
std::vector<QWidget*> OwnedWindowsOf(const QWidget* window)
{
    std::vector<QWidget*> owned;
    for (QWidget* candidate : QApplication::topLevelWidgets())
        if (OwnerOf(candidate) == window && IsOnScreen(candidate))
            owned.push_back(candidate);
    std::sort(owned.begin(), owned.end(),
              [](const QWidget* a, const QWidget* b) { return CameUp(a) < CameUp(b); });
    return owned;
}

} // namespace

QWidget* OwnerOf(const QWidget* window) { return window->parentWidget() ? window->parentWidget()->window() : nullptr; }

const QWidget* TopLevelOwnerOf(const QWidget* window)
{
    while (const QWidget* owner = OwnerOf(window))
        window = owner;
    return window;
}

bool IsOnScreen(const QWidget* window) { return window && window->isVisible() && !window->isMinimized(); }

void RaiseWithOwnedWindows(QWidget* window)
{
    window->raise();
    NoteCameUp(window);
    for (QWidget* owned : OwnedWindowsOf(window))
        RaiseWithOwnedWindows(owned);
}

CComingUpWithoutKeyboard::CComingUpWithoutKeyboard() : m_bOutermost(g_pWithoutKeyboard == nullptr)
{
    if (m_bOutermost)
        g_pWithoutKeyboard = new std::vector<QPointer<QWindow>>;
}

// The outermost one ends it: the windows that came up meanwhile ask for
// the keyboard again at their next showing.
CComingUpWithoutKeyboard::~CComingUpWithoutKeyboard()
{
    if (!m_bOutermost)
        return;
    for (const QPointer<QWindow>& window : *g_pWithoutKeyboard)
        if (window)
            window->setProperty(kWithoutActivatingProperty, QVariant());
    delete std::exchange(g_pWithoutKeyboard, nullptr);
}

void NoteWindowComingUp(QObject* watched, const QEvent* event)
{
    if ((event->type() != QEvent::Show && event->type() != QEvent::WindowActivate) || !watched->isWidgetType())
        return;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow())
        return;
    NoteCameUp(widget);
    // The show event comes after the window system's window is made and
    // before it is put on the screen.
    QWindow* window = widget->windowHandle();
    if (event->type() == QEvent::Show && g_pWithoutKeyboard && window &&
        !window->property(kWithoutActivatingProperty).toBool()) {
        window->setProperty(kWithoutActivatingProperty, true);
        g_pWithoutKeyboard->push_back(window);
    }
}
