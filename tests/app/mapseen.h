#pragma once
// The map as the person sees it, for the tests that hold what a window
// shows to what a fresh paint of it shows: its window's picture once what
// is pending has been painted, and the picture of the whole map painted
// afresh, as a scroll or a resize would paint it.

#include "platform/win/wnd.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

namespace programtest {

inline QImage SeenMap(CWnd& map)
{
    QCoreApplication::sendPostedEvents();
    map.UpdateWindow();
    return map.GetBackingImage()->copy();
}

inline QImage RepaintedMap(CWnd& map)
{
    map.Invalidate();
    return SeenMap(map);
}

} // namespace programtest
