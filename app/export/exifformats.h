#pragma once
// The rules the photo dialogs share: the names of the 16 directions, the library's statuses as
// messages, a picture fitted into a frame and the direction arrow.
// User-interface thread only (the messages and the drawing).

#include "platform/core/cstring.h"
#include "platform/core/rect.h"

#include <array>

class CDC;

// The name of the sector of 22.5 degrees the bearing falls in ("北東" ...);
// empty for a negative bearing, one above 360 or not a number. CP932.
CString DirectionName(float bearing);

// Beeps and tells the photo library's status in a message box; with a
// stored path, the file it concerns is named under the status's text.
void ShowImageError(int status, const char* lpszPath = nullptr);

// The picture of width x height fitted into the rectangle, keeping its
// proportions and centred on the axis it does not fill: left, top, width,
// height. The rectangle itself for a picture without size.
struct CFitRect {
    int x;
    int y;
    int width;
    int height;
};
CFitRect FitRect(const RECT& rect, int width, int height);

// The arrow's tail, right, tip and left corners for a bearing, centred in
// the frame, halfLength along and halfWidth across.
std::array<CPoint, 4> ArrowPoints(const RECT& frame, float bearing, int halfLength, int halfWidth);
// Draws the arrow in red: its outline with the current brush, then the
// tip's triangle filled.
void DrawArrowShape(CDC* pDC, const RECT& frame, float bearing, int halfLength, int halfWidth);

// The compass bitmap resource nID stretched over the frame; HasCompass
// tells whether the program has it.
void DrawCompass(CDC& dc, const CRect& frame, int nID);
bool HasCompass(int nID);

// An axis of a position as the photo dialogs show it: whole degrees, whole
// minutes and the seconds.
struct CAxisParts {
    DWORD degrees = 0;
    DWORD minutes = 0;
    double seconds = 0;
};
// An axis in milliseconds of arc (not negative) split as it reads to the
// tenth of a second: seconds that would read "60.0" are carried into the
// minutes, and 60 minutes into the degrees. A position so written back
// holds seconds below 60, as a place must.
CAxisParts SplitAxis(LONG milliseconds);
// The degree, minute and second texts of an axis: "%ld", "%ld", "%3.1f".
void FormatAxis(const CAxisParts& parts, CString& degrees, CString& minutes, CString& seconds);

// Whether a photo's GPSMapDatum names the world datum: "WGS84", or
// "WGS-84" as the EXIF standard spells it and cameras write it, in any
// case and with blanks around.
bool IsWgs84Datum(const CString& datum);

// The photo-file names the JPEG loader takes (".jpg", ".jpe", ".jpeg" in
// lower or upper case).
bool IsJpegFileName(const CString& path);
