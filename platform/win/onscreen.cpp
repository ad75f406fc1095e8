/*
 * Runs a piece of work once a window has been exposed. WhenOnScreen runs it directly if the window
 * is exposed already; otherwise a small event filter waits, first for the widget's Show if it has
 * no QWindow yet, then for the window's Expose. The filter is owned by what it watches and deletes
 * itself after its one run.
 */
#include "onscreen.h"

#include "wnd.h"

#include <QtCore/QEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

namespace {

// Watches a widget until it is shown, then its window until it is exposed;
// it goes with the widget or the window, its work undone.
class CExposureWatch : public QObject {
public:
    CExposureWatch(QWidget* widget, std::function<void()> work) : QObject(widget), m_work(std::move(work))
    {
        // A widget has no QWindow before its native window is made, so then its Show event is
        // awaited.
        if (QWindow* window = widget->windowHandle())
            Watch(window);
        else
            widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->isWidgetType()) {
            if (event->type() == QEvent::Show) {
                auto* widget = static_cast<QWidget*>(watched);
                widget->removeEventFilter(this);
                if (QWindow* window = widget->windowHandle())
                    Watch(window);
            }
        } else if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // Taken into a local, as the work may destroy the window and with it this watch, whose
            // member would go while it runs.
            const std::function<void()> work = std::move(m_work);
            deleteLater();
            work();
        }
        return false;
    }

private:
    void Watch(QWindow* window)
    {
        // From here the watch lives as long as the window, no longer as the widget.
        setParent(window);
        window->installEventFilter(this);
    }

    std::function<void()> m_work;
};

} // namespace

void WhenOnScreen(CWnd* pWnd, std::function<void()> work)
{
    QWidget* widget = pWnd ? pWnd->GetWidget() : nullptr;
    if (!widget)
        return;
    const QWindow* window = widget->windowHandle();
    if (widget->isVisible() && window && window->isExposed()) {
        work();
        return;
    }
    new CExposureWatch(widget->window(), std::move(work));
}
