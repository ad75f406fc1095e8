#pragma once
// Driving a dialog as its user would: steps run inside a modal dialog's own
// event loop, controls found by identifier, buttons clicked, keys typed,
// message boxes answered.

#include "support/messageboxrecorder.h"
#include "support/winsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wintest {

// Runs the steps one after another inside the modal dialog that the next
// DoModal shows (each step gets its window). The last step must end it.
inline void WhileModal(std::vector<std::function<void(QWidget*)>> steps)
{
    QTimer::singleShot(0, [steps = std::move(steps)] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        for (const auto& step : steps)
            step(dialog);
    });
}

// Runs the step inside the modal dialog once one is up, for a command that
// lets other events run before its dialog shows (a timer's tick, a look at
// the line devices). The wait is bounded only to end a broken test.
inline void WhenModal(std::function<void(QWidget*)> step)
{
    auto* waiting = new QTimer;
    const QDeadlineTimer bound(kWaitBoundMs);
    QObject::connect(waiting, &QTimer::timeout, [waiting, bound, step = std::move(step)] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog && !bound.hasExpired())
            return;
        waiting->stop();
        waiting->deleteLater();
        ASSERT_NE(dialog, nullptr) << "no dialog came";
        step(dialog);
    });
    waiting->start(0);
}

inline bool HasTheKeyboard(const QWidget* window)
{
    return QGuiApplication::focusWindow() == window->windowHandle();
}

// The next modal window, handed to the step (which must end it) as a person
// answers it: once it has the keyboard, or, when it never gets it, at the
// end of the bound of the wait, so that the test goes on and tells.
class WhenModalHasTheKeyboard {
public:
    explicit WhenModalHasTheKeyboard(std::function<void(QWidget*)> step) : m_step(std::move(step))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || (!HasTheKeyboard(modal) && !m_bound.hasExpired()))
                return;
            m_poll.stop();
            m_came = true;
            m_hadTheKeyboard = HasTheKeyboard(modal);
            m_step(modal);
        });
        m_poll.start(10);
    }
    bool Came() const { return m_came; }
    bool HadTheKeyboard() const { return m_hadTheKeyboard; }

private:
    std::function<void(QWidget*)> m_step;
    QTimer m_poll;
    QDeadlineTimer m_bound{kWaitBoundMs};
    bool m_came = false;
    bool m_hadTheKeyboard = false;
};

template <class Control>
Control* Find(QWidget* dialog, int nID)
{
    return dialog->findChild<Control*>(QString::number(nID));
}

inline void Click(QWidget* dialog, int nID) { Find<QPushButton>(dialog, nID)->click(); }

// A key pressed on the widget with the focus in window, with the text it types.
inline void Type(QWidget* window, int key, const QString& text = QString())
{
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &up);
}

// A test whose message boxes are answered OK and noted (as UTF-8), and
// whose windows' widgets are all deleted when it ends.
class BoxAnsweringTest : public ::testing::Test {
protected:
    void TearDown() override { FlushDeletes(); }

    MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
};

} // namespace wintest
