#include "heldwindows.h"

#include "windowstack.h"
#include "wnd.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace {

bool OwnedBy(const QWidget* window, const QWidget* owner)
{
    for (const QWidget* above = window; above; above = OwnerOf(above))
        if (above == owner)
            return true;
    return false;
}

} // namespace

CHeldWindows::CHeldWindows(const CWnd& live)
{
    QWidget* const liveWindow = live.GetWidget() ? live.GetWidget()->window() : nullptr;
    const bool bLiveEnabled = liveWindow && liveWindow->isEnabled();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isEnabled() && !OwnedBy(window, liveWindow)) {
            window->setEnabled(false);
            m_held.emplace_back(window);
        }
    // Qt disables the windows a window owns with it: the live window, and
    // what it owns with it, come back from its owner's.
    if (bLiveEnabled)
        liveWindow->setEnabled(true);
}

CHeldWindows::~CHeldWindows()
{
    for (const QPointer<QWidget>& window : m_held)
        if (window)
            window->setEnabled(true);
}
