#include "windowstack.h"

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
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

bool IsOnScreen(const QWidget* window) { return window && window->isVisible() && !window->isMinimized(); }

void RaiseWithOwnedWindows(QWidget* window)
{
    window->raise();
    NoteCameUp(window);
    for (QWidget* owned : OwnedWindowsOf(window))
        RaiseWithOwnedWindows(owned);
}

void NoteWindowComingUp(QObject* watched, const QEvent* event)
{
    if ((event->type() != QEvent::Show && event->type() != QEvent::WindowActivate) || !watched->isWidgetType())
        return;
    if (auto* widget = static_cast<QWidget*>(watched); widget->isWindow())
        NoteCameUp(widget);
}
