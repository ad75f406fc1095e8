#pragma once
// What the traffic-information dialog, its overlay and its records ask of
// the document that opens them, as a small interface the application shell
// implements: the modem, the map control (palettes, scale, plane metres),
// the overlay container, the main window's palette commands and the
// dialog's status line. Latitudes and longitudes are milliseconds of arc.
// User-interface thread only.

#include "platform/core/cstring.h"

#include <vector>

class CWnd;
class IOverlayContainer;

class CAtisDocument {
public:
    virtual ~CAtisDocument() = default;

    // Above 0 when a modem is installed (the count of voice-capable lines).
    virtual int RunDialer() = 0;
    // The titles of the map control's palettes, in the control's order;
    // FALSE when there is no map control to ask.
    virtual BOOL GetPaletteTitles(std::vector<CString>& titles) = 0;

    // Where the traffic marks put their layers; null while there is none.
    virtual IOverlayContainer* GetOverlayContainer() = 0;
    // The map's plane metres of a position, and back; FALSE without a map.
    virtual BOOL LatLongToMeter(LONG latitude, LONG longitude, double* x, double* y) = 0;
    virtual BOOL MeterToLatLong(double x, double y, LONG* latitude, LONG* longitude) = 0;
    // The scale denominator the map shows; 0 without a map.
    virtual LONG GetLayerScale() = 0;
    // The map's palette index; negative without a map.
    virtual int GetPaletteID() = 0;
    // Sends a map colour's menu command to the main window; a number that
    // is none of those commands (a damaged setting) is not sent.
    virtual void SendMainCommand(UINT nID) = 0;
    // Repaints the map window.
    virtual void RedrawMap() = 0;
    // The window the record pop-ups belong to; may be null.
    virtual CWnd* GetPopupParent() = 0;
    // Hands a text to the traffic dialog's status line (UM_ATIS_STATUSTEXT).
    virtual void SetAtisStatusText(const char* text) = 0;
};
