#pragma once
// Input given to a widget as the window system gives it: mouse buttons and
// moves at a point of the widget, the pointer coming over a widget and
// leaving it, and key strokes.

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QEnterEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

namespace wintest {

inline void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

inline void PointerEnters(QWidget* widget, QPoint at = QPoint(2, 2))
{
    QEnterEvent enter(QPointF(at), widget->mapTo(widget->window(), QPointF(at)), widget->mapToGlobal(QPointF(at)));
    QCoreApplication::sendEvent(widget, &enter);
}

inline void PointerLeaves(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

// The pointer moves over an open menu onto one of its rows.
inline void PointAtRow(QMenu* menu, QAction* row)
{
    const QRect place = menu->actionGeometry(row);
    // A menu takes a move for the user's only once the pointer has gone
    // some way from where it stood when the menu opened.
    for (const QPoint at : {place.topLeft() + QPoint(1, 1), place.center()})
        SendMouse(menu, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at);
}

// A key pressed and let go.
inline void SendKey(QWidget* widget, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
}

} // namespace wintest
