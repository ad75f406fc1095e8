#pragma once
// Work that must not run under a modal window: what another program hands
// over while a box waits for its answer (a script would run behind the box
// and the window raised for it would cover the box), or a close that would
// destroy the box's owner under the box's loop. The work runs from the
// event loop once no modal window is open, in the order it was added.

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <deque>
#include <functional>

class QWidget;

// Whether a modal window (a box, a dialog run modally) is open.
bool IsModalWindowOpen();

class CAfterModalWindows : public QObject {
public:
    // Never at once: the caller (a sender waiting for its answer) goes on first.
    void Add(std::function<void()> work);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Schedule();
    void RunDue();
    void Watch(QWidget* modal);

    std::deque<std::function<void()>> m_work;
    bool m_bScheduled = false;
    QPointer<QWidget> m_pWatched;
};
