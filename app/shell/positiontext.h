#pragma once
// Positions as the document's automation interface carries them: three
// whole numbers "degrees/minutes/milliseconds", the milliseconds of arc
// within the minute. Pure functions.

#include "platform/core/cstring.h"

// Reads "%ld/%ld/%ld": with a negative degree field the minutes and
// milliseconds are taken off as magnitudes, otherwise each field counts
// with its own sign, so that every text FormatPositionText writes reads
// back as the same angle. FALSE, and *degrees untouched, unless all three
// numbers are there.
BOOL ParsePositionText(const char* text, double* degrees);
// "%02d/%02d/%05d" of the angle rounded to the millisecond; the sign goes
// on the first field that is not zero.
CString FormatPositionText(double degrees);
