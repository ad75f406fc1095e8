#pragma once
// The texts the program makes from the map control's names and values for
// its bars, title and status pane, and the few values it reads from texts
// of its settings. Texts are CP932. Pure functions.

#include "platform/core/cstring.h"

#include <ctime>

// A layer's title as its button shows it: the words that only make the
// button wide go, wide digits of the two common scales become narrow, with
// a blank on either side.
CString LayerButtonLabel(const CString& layerTitle);

// The part of the frame's title that names the page shown: " < name( page ) >",
// " < name >" without a page, empty without a name. Left and right halves
// of a page are named in the title's words ("（左）", "（右）"); the index
// and works pages are no pages to name.
CString PageTitleSuffix(const char* lpszPage, const char* lpszName);

// A scale denominator rounded to two significant digits (1234 -> 1200,
// 125000 -> 130000, 95 -> 100).
LONG RoundScaleDenominator(LONG nDenominator);
// Digits in groups of three: 1234567 -> "1,234,567".
CString GroupThousands(LONG nValue);
// "ｽｹｰﾙ [約 1：1,200]" for 1234.
CString ScalePaneText(LONG nDenominator);

// The screen's width in millimetres from the "displayhorz" setting ("%d
// %lf": 1 and the diagonal in inches, else the width in millimetres);
// FALSE when the mode or the size is 0, the width comes to no millimetre,
// or the text says neither.
BOOL DisplayWidthFromSetting(const char* lpszDisplayHorz, double* pWidthMm);
// The scale denominator of the map where 10 pixels span the distance
// (metres) on a screen of that many millimetres per pixel; FALSE when it
// is no LONG.
BOOL ScaleDenominatorOf(double distance10Pixels, double mmPerPixel, LONG* pDenominator);

// Whether the telephone numbers' change date ("%d年%02d月%02d日%02d:%02d")
// lies before the time (local, to the minute). A date that does not read
// is never due.
BOOL IsChangeDatePassed(const char* lpszDate, const std::tm& now);
