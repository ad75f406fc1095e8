#pragma once
// Window messages as the system sends and handles them: numbers, parameter
// types and the packing of points and codes into the parameters. Message
// numbers are those of the original platform, because private messages
// (WM_USER + n) and the single-instance protocol keep them as opcodes.
//
// WPARAM and LPARAM are pointer-sized: within the process, messages carry
// pointers in them. Handles (HWND, HMENU, HCURSOR) are 32-bit numbers from
// the platform's handle tables, never pointers.

#include "platform/core/rect.h"
#include "platform/core/wintypes.h"

#include <cstdint>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;
// Item data of lists, trees and combo boxes: wide enough for a pointer.
using DWORD_PTR = std::uintptr_t;
using HWND = DWORD;
using HMENU = DWORD;
using HCURSOR = DWORD;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return MAKELONG(low, high); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return static_cast<LPARAM>(MAKELONG(low, high)); }
// Client coordinates travel as signed 16-bit halves: a point left of or above
// a window that holds the capture is negative.
constexpr int GET_X_LPARAM(LPARAM lParam) { return static_cast<short>(LOWORD(static_cast<DWORD>(lParam))); }
constexpr int GET_Y_LPARAM(LPARAM lParam) { return static_cast<short>(HIWORD(static_cast<DWORD>(lParam))); }
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM wParam) { return static_cast<short>(HIWORD(static_cast<DWORD>(wParam))); }

enum : UINT {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_ENABLE = 0x000A,
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_ERASEBKGND = 0x0014,
    WM_SHOWWINDOW = 0x0018,
    WM_SETCURSOR = 0x0020,
    WM_COPYDATA = 0x004A,
    WM_NOTIFY = 0x004E,
    WM_CONTEXTMENU = 0x007B,
    WM_DISPLAYCHANGE = 0x007E,
    WM_NCDESTROY = 0x0082,
    WM_NCLBUTTONDOWN = 0x00A1,
    WM_NCRBUTTONDOWN = 0x00A4,
    WM_NCMBUTTONDOWN = 0x00A7,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_HSCROLL = 0x0114,
    WM_VSCROLL = 0x0115,
    WM_INITMENUPOPUP = 0x0117,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A,
    WM_CAPTURECHANGED = 0x0215,
    WM_DROPFILES = 0x0233,
    WM_QUERYNEWPALETTE = 0x030F,
    WM_PALETTECHANGED = 0x0311,
    // The framework's own: tool bars and panes refresh on idle; a window
    // asks its parent for the client area it reserves.
    WM_IDLEUPDATECMDUI = 0x0363,
    WM_RECALCPARENT = 0x0368,
    WM_USER = 0x0400,
    WM_APP = 0x8000,
};

// Mouse-message key and button flags (wParam of the mouse messages).
enum : UINT {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
};
constexpr int WHEEL_DELTA = 120;

// Where the pointer is, in the low word of WM_SETCURSOR's lParam (the high
// word is the mouse message that follows).
enum : UINT { HTCLIENT = 1 };

// WM_SIZE types.
enum : UINT { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

// WM_SYSCOMMAND commands.
enum : UINT { SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030, SC_CLOSE = 0xF060, SC_RESTORE = 0xF120 };

// Notification codes in the high word of WM_COMMAND's wParam.
enum : UINT {
    BN_CLICKED = 0,
    LBN_SELCHANGE = 1,
    LBN_DBLCLK = 2,
    CBN_SELCHANGE = 1,
    CBN_EDITCHANGE = 5,
    CBN_CLOSEUP = 8,
    CLBN_CHKCHANGE = 40,
    EN_SETFOCUS = 0x0100,
    EN_KILLFOCUS = 0x0200,
    EN_CHANGE = 0x0300,
};

// A dialog's default push button, the one Enter presses (DM_GETDEFID
// answers MAKELONG(identifier, DC_HASDEFID)).
enum : UINT { DM_GETDEFID = 0x0400, DM_SETDEFID = 0x0401 };
constexpr WORD DC_HASDEFID = 0x534B;

// What WM_NOTIFY's lParam points to: this header, or a control's larger
// record that begins with it. The handler's result is the message's.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

// Notification codes every common control sends; each control's own are
// in its header. They count down from 0 as the platform numbered them.
enum : UINT {
    NM_CLICK = 0u - 2u,
    NM_DBLCLK = 0u - 3u,
    NM_RCLICK = 0u - 5u,
};

// Results of dialogs and message boxes; IDOK and IDCANCEL are also the
// identifiers of a dialog's OK and Cancel buttons.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7, IDHELP = 9 };
