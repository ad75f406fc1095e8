#pragma once
// Real message boxes answered as a person answers them: the step is
// called back from the box's own event loop once the box shows, and may
// run the event loop further before it clicks a button. User-interface
// thread only.

#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <functional>

namespace wintest {

class BoxWatch : public QObject {
public:
    explicit BoxWatch(std::function<void(QMessageBox*)> shown) : m_shown(std::move(shown))
    {
        qApp->installEventFilter(this);
    }
    ~BoxWatch() override { qApp->removeEventFilter(this); }
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(watched); box && event->type() == QEvent::Show)
            QTimer::singleShot(0, box, [this, box] { m_shown(box); });
        return false;
    }

private:
    std::function<void(QMessageBox*)> m_shown;
};

} // namespace wintest
