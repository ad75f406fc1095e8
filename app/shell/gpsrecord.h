#pragma once
// The typed records of the GPS driver's text and the parser that makes
// them: each block of received text is split into CR LF lines, blanks are
// removed and text outside double quotes upper-cased, and each KEY=VALUE
// line is applied to one record, which is handed on whenever a line
// finishes it. Pure functions; texts are CP932.

#include "platform/core/cstring.h"

#include <functional>
#include <vector>

struct GpsRecord {
    // What the record says, when finished.
    enum : int { kNone = 0, kVersion = 1, kPosition = 2, kText = 4, kMark = 8, kTrack = 16, kSelectUnit = 32 };

    int kind = kNone;
    CString version;
    LONG unitId = 0;
    LONG receiverId = 0;
    LONG status = 0;
    CString latitudeText;   // "35/41/22.5", "-" in front for south
    CString longitudeText;  // the same, "-" for west
    double latitude = 0;    // degrees
    double longitude = 0;   // degrees, folded into -180..180
    CString text;
    LONG markCommand = 0;
    BOOL hasColor1 = FALSE;
    COLORREF color1 = 0;
    BOOL hasColor2 = FALSE;
    COLORREF color2 = 0;
    CString markText;
    LONG markNumber = 0;
    LONG trackCommand = 0;
    BOOL hasTrackColor = FALSE;
    COLORREF trackColor = 0;
    BOOL hasPointColor = FALSE;
    COLORREF pointColor = 0;
    LONG trackLength = 0;

    // The fields of a sent kind, then the kind itself, back to their
    // starting values; the others stay for the records that follow.
    void ResetSent();
};

// The lines of a block: text followed by CR LF, from at most the first
// 1023 bytes of the buffer (up to its first zero); what follows the last
// CR LF is dropped.
std::vector<CString> GpsBlockLines(const char* buffer, size_t size);
// Every blank removed; single-byte letters outside double quotes upper-cased.
CString NormalizeGpsLine(const CString& line);
// Applies one normalised line; TRUE when that finished the record.
BOOL ApplyGpsLine(const CString& line, GpsRecord& record);
// Parses a block from a reset record, handing each finished record on.
void ParseGpsBlock(const char* buffer, size_t size, const std::function<void(const GpsRecord&)>& deliver);
