#pragma once
// The dispatch identifiers of the second-edition map control, fixed as
// hosts call them: the properties of its dispatch interface _DVstrnMap
// (1 to 28) and the events of _DVstrnMapEvents (1 to 15). Shared by the
// control module and its hosts, so that a host includes nothing of the
// control.

#include "platform/com/comtypes.h"

namespace vstrnct2 {

enum : DISPID {
    dispidAreaCode = 1,
    dispidAreaCollect = 2,
    dispidLayerCollect = 3,
    dispidLayerScale = 4,
    dispidScrollBar = 5,
    dispidMouseScroll = 6,
    dispidContextMenu = 7,
    dispidIsScrolling = 8,
    dispidVisibleText = 9,
    dispidVisiblePolyline = 10,
    dispidVisiblePolygon = 11,
    dispidLineWidth = 12,
    dispidFillStyle = 13,
    dispidLineColor = 14,
    dispidFillColor = 15,
    dispidHatchColor = 16,
    dispidPaletteCollect = 17,
    dispidPaletteID = 18,
    dispidBitmapMagnify = 19,
    dispidUserAreaCollect = 20,
    dispidPageTitle = 21,
    dispidDetailedArea = 22,
    dispidIconCollect = 23,
    dispidVisibleFigure = 24,
    dispidSearchCollect = 25,  // also answers to the name SearchObject
    dispidMPSControler = 26,
    dispidSpecUse = 27,
    dispidLimitMagnify = 28,
};

enum : DISPID {
    eventidPaint = 1,
    eventidAreaChanged = 2,
    eventidLayerChanged = 3,
    eventidPaletteChanged = 4,
    eventidPreMouseDown = 5,
    eventidPageChanged = 6,
    eventidPickText = 7,
    eventidPickPolyline = 8,  // declared only, never fired
    eventidPickPolygon = 9,   // declared only, never fired
    eventidMapScroll = 10,
    eventidPickFigure = 11,
    eventidMPSCommandReady = 12,
    eventidMPSCommandExecuted = 13,
    eventidMPSPickReady = 14,
    eventidMPSInputReady = 15,
};

} // namespace vstrnct2
