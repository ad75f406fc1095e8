#pragma once
// The style bits of a dialog's controls, with the original platform's
// values. A declared control (dlgtemplate.h) takes them together with the
// window styles WS_GROUP and WS_DISABLED, and its window object's GetStyle
// gives them back, so that code which asks a control for its style (a
// sorted list box sorting what it is given) reads it as it did. Constants
// rather than enumerators, so that they combine with the window styles
// without a warning.

#include "platform/core/wintypes.h"

// The identifier of a control nobody addresses (a label, a frame).
constexpr int IDC_STATIC = -1;

// Edits.
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_NUMBER = 0x2000;  // digits only

// Check boxes: the low four bits are a button's type.
inline constexpr DWORD BS_3STATE = 0x0005;
inline constexpr DWORD BS_AUTO3STATE = 0x0006;
inline constexpr DWORD BS_TYPEMASK = 0x000F;

// Labels and pictures: the low five bits are a label's type.
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_BLACKFRAME = 0x0007;
inline constexpr DWORD SS_ETCHEDFRAME = 0x0012;
inline constexpr DWORD SS_TYPEMASK = 0x001F;
inline constexpr DWORD SS_NOTIFY = 0x0100;  // takes the mouse; without it clicks go to the dialog
inline constexpr DWORD SS_SUNKEN = 0x1000;

// Combo boxes.
inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;      // with an edit
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;  // a choice only
inline constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;

// List boxes.
inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD LBS_HASSTRINGS = 0x0040;
inline constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
