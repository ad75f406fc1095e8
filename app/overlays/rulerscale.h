#pragma once
// The arithmetic of the scale rulers: the scale chosen for the ground
// distance of 10 screen pixels, where its units lie, and the distance text
// between the markers. Pure functions.

#include "platform/core/cstring.h"

struct CRulerScale {
    // Metres per 10 pixels, whole and at least 1 (a map so detailed that
    // 10 pixels measure under half a metre would otherwise divide by 0).
    double dMetresPer10 = 1.0;
    // The scale unit in metres, its length in pixels and the minor-tick step
    // in units.
    double dUnit = 10.0;
    int nPixelsPerUnit = 0;
    int nMinorStep = 1;
    // " m" or " km".
    CString strUnitLabel;
};

// The scale for the ground distance (metres, either sign) of 10 pixels.
CRulerScale RulerScaleFor(double dDistance);
// How far unit i lies from the scale's origin, in pixels.
int RulerUnitOffset(int i, const CRulerScale& scale);
// The number a major mark at unit i shows: metres, or kilometres when the
// first mark (unit 10) reads 1000 or more.
long RulerLabelValue(int i, const CRulerScale& scale);
// " %.1lf km " from 1000 whole metres on, else " %ld m ".
CString RulerDistanceText(double dMetres);
