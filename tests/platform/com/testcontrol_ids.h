#pragma once
// The identifiers of the test control modules A and B (the same control
// built twice with its own class and type library), known to the modules
// and to the tests that load them.

#include "platform/com/guid.h"

inline constexpr GUID kTestTypeLibA{0x71F3F600, 0x0E89, 0x4A6C, {0xA9, 0x4B, 0xA6, 0xB5, 0x81, 0xD4, 0x45, 0x1A}};
inline constexpr GUID kTestTypeLibB{0xFCCE266D, 0x6B18, 0x4B07, {0xAA, 0x90, 0x3E, 0xED, 0xC7, 0xDC, 0xA9, 0x6D}};
inline constexpr CLSID CLSID_TestCtrlA{0x1D49E783, 0x9ACE, 0x4C49, {0x88, 0x3B, 0x33, 0xA0, 0xDC, 0xC7, 0x4D, 0x20}};
inline constexpr CLSID CLSID_TestCtrlB{0x6A6B036A, 0x6F6E, 0x4D04, {0xAD, 0x14, 0x79, 0xF7, 0x71, 0x9B, 0xF7, 0x1D}};
inline constexpr IID IID_DTestCtrl{0x89C2B0E8, 0xC790, 0x4404, {0xAA, 0xE9, 0x80, 0x2F, 0xD5, 0xAA, 0xA8, 0x85}};
inline constexpr IID IID_DTestCtrlEvents{0x31D3B164, 0x08A2, 0x4CA7, {0xAD, 0x2C, 0x8E, 0xC8, 0xC9, 0x49, 0xEA, 0x1C}};
inline constexpr IID IID_DTestItem{0x27721404, 0xDBA6, 0x4C0A, {0xA4, 0x23, 0x74, 0x06, 0xEB, 0x16, 0x6B, 0x1C}};

// Both modules register their control under this ProgID.
inline constexpr const char* kTestProgID = "KIVTEST.TestCtrl.1";
inline constexpr const char* kTestProgIDIndependent = "KIVTEST.TestCtrl";

// The control's members and events, besides the stock Enabled and hWnd
// properties and MouseDown and MouseUp events. Caption and Level persist
// (version 1.0) and set the modified flag.
enum : DISPID {
    dispidCaption = 1,  // BSTR; a change fires CaptionChanged(old, new)
    dispidLevel = 2,    // long, bound; a negative level is refused with 0x800A0141
    dispidVisible = 3,  // BOOL
    dispidScale = 4,    // double, read-only
    dispidItem = 5,     // IDispatch of a new item object named after the caption, read-only
    dispidUserMode = 6, // BOOL, read-only: the host's ambient UserMode
    dispidGetPoint = 10, // BOOL GetPoint(long* x, long* y): level and minus level; FALSE at level 0
    dispidSum = 11,     // long Sum(VARIANT longs, short count, double* average): 0 unless an array of longs
    dispidAddText = 12, // long AddText(long position, BSTR text, [VARIANT icon]): position + text bytes + icon
    dispidMove = 13,    // void Move(long x, long y): fires Moved(x, y, TRUE)
};
enum : DISPID {
    eventidCaptionChanged = 1,
    eventidMoved = 2, // listed with two arguments, fired with three
};
