#pragma once
// The mouse on a window of the running program as its user works it: the
// pointer goes where the mouse acts (the view asks the system where the
// pointer stands), a click with keys held comes through the top-level
// window (the program reads the keys held from what the window system
// brings, never from an event sent to a widget), and a band is dragged
// from one corner to the other.

#include "support/widgetinput.h"

#include <QtGui/QCursor>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

namespace programtest {

inline void PointerMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
{
    QCursor::setPos(widget->mapToGlobal(at));
    wintest::SendMouse(widget, type, button, held, at);
}

inline void ClickWith(QWidget* widget, Qt::KeyboardModifiers held, QPoint at)
{
    QWidget* const window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, held, widget->mapTo(window, at));
}

inline void DoubleClick(QWidget* widget, QPoint at)
{
    PointerMouse(widget, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at);
    PointerMouse(widget, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at);
}

inline void Drag(QWidget* widget, QPoint from, QPoint to)
{
    PointerMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    PointerMouse(widget, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    PointerMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
}

} // namespace programtest
