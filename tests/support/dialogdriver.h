#pragma once
// Driving a dialog as its user would: steps run inside a modal dialog's own
// event loop, controls found by identifier, buttons clicked, keys typed,
// message boxes answered.

#include "support/messageboxrecorder.h"
#include "support/winsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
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
