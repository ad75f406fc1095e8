#pragma once
// The dispatch identifiers of the second-edition map control, fixed as
// hosts call them: the properties of its dispatch interface _DVstrnMap
// (1 to 28), its methods (101 to 146, and the stock AboutBox) and the
// events of _DVstrnMapEvents (1 to 15). Shared by the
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
    dispidMoveTo = 101,
    dispidAddText = 102,
    dispidDeleteText = 103,
    dispidGetMouseLatLong = 104,
    dispidZoom = 105,
    dispidWide = 106,
    dispidGetMousePoint = 107,
    dispidGetLogPoint = 108,
    dispidGetLatLongPoint = 109,
    dispidGetLogPointArray = 110,
    dispidGetLatLongPointArray = 111,
    dispidIsValidAreaCode = 112,
    dispidAddPolyline = 113,
    dispidAddPolygon = 114,
    dispidDeletePolyline = 115,
    dispidDeletePolygon = 116,
    dispidLatLongToMeter = 117,
    dispidMeterToLatLong = 118,
    dispidGetDistance = 119,
    dispidGetAngle = 120,
    dispidGetMapImage = 121,
    dispidAddTextEx = 122,
    dispidMeterToLog = 123,
    dispidLogToMeter = 124,
    dispidGetMouseMeter = 125,
    dispidIncludeMeterPoint = 126,
    dispidGetLayerBlockScale = 127,
    dispidGetMapImageWithLatLong = 128,
    dispidCopyToClipboard = 129,
    dispidCopyRectToClipboard = 130,
    dispidAddCircle = 131,
    dispidAddRect = 132,
    dispidDeleteFigure = 133,
    dispidSetTextData = 134,
    dispidGetTextData = 135,
    dispidSetFigureData = 136,
    dispidGetFigureData = 137,
    dispidSetTextEnable = 138,
    dispidGetTextEnable = 139,
    dispidSetFigureEnable = 140,
    dispidGetFigureEnable = 141,
    dispidGetArea = 142,
    dispidPointsDistance = 143,
    dispidMoveToWithPos = 144,
    dispidChangeBitmapMagnify = 145,
    dispidGetCDInfo = 146,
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
