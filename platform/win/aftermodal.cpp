/*
 * Holds queued work until no modal widget is active. Add sets a zero timer for RunDue, which
 * drains the queue or, on finding a modal widget, watches it and stops. That widget's hiding or
 * destruction sets the timer again.
 */
#include "aftermodal.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

bool IsModalWindowOpen() { return QApplication::activeModalWidget() != nullptr; }

void CAfterModalWindows::Add(std::function<void()> work)
{
    m_work.push_back(std::move(work));
    Schedule();
}

bool CAfterModalWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pWatched && event->type() == QEvent::Hide)
        Schedule();
    return false;
}

void CAfterModalWindows::Schedule()
{
    if (m_bScheduled)
        return;
    m_bScheduled = true;
    QTimer::singleShot(0, this, [this] { RunDue(); });
}

void CAfterModalWindows::Watch(QWidget* modal)
{
    if (m_pWatched == modal)
        return;
    if (m_pWatched)
        m_pWatched->removeEventFilter(this);
    m_pWatched = modal;
    modal->installEventFilter(this);
    connect(modal, &QObject::destroyed, this, [this] { Schedule(); });
}

void CAfterModalWindows::RunDue()
{
    // Cleared before the loop, so that Add or a hiding box can set a new timer while work runs.
    m_bScheduled = false;
    while (!m_work.empty()) {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            Watch(modal);
            return;
        }
        // Taken off the queue before it runs, so an event loop inside the work cannot start it
        // twice.
        const std::function<void()> work = std::move(m_work.front());
        m_work.pop_front();
        // The work may open a box of its own, or end this object's owner.
        const QPointer<CAfterModalWindows> alive(this);
        work();
        if (!alive)
            return;
    }
}
