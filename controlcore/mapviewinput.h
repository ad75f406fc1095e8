#pragma once
// The rules both map views move the map by from the mouse and the keys, in
// client pixels: the cursor that shows where automatic scrolling goes and
// its speed, the mark of its origin, and where the window centre goes for a
// notch of the wheel or an arrow key. The cursors and the origin mark are
// each module's own resources under the same identifiers. User-interface
// thread only (the arrow keys read the keyboard state).

#include "platform/core/rect.h"
#include "platform/core/wintypes.h"

class CDC;

namespace controlcore {

enum : UINT {
    IDC_DRAG = 210,
    IDC_CENTRE = 215,
    IDI_SCROLL_ORIGIN = 216,  // 32 x 32, centred on the origin
    IDC_LEFT = 217,
    IDC_UP_RIGHT = 218,
    IDC_UP = 219,
    IDC_UP_LEFT = 220,
    IDC_DOWN_RIGHT = 221,
    IDC_DOWN = 222,
    IDC_DOWN_LEFT = 223,
    IDC_RIGHT = 224,
};

// Automatic scrolling steps on the window's timer of this identifier and
// period (milliseconds).
constexpr UINT kAutoScrollTimer = 1;
constexpr UINT kAutoScrollPeriod = 150;
// Half the origin mark's side.
constexpr int kScrollMarkHalf = 16;

// The module's origin mark, centred on the origin (client pixels). Each
// view draws it in its paint, so that any repaint while automatic scrolling
// is on keeps it.
void DrawScrollOriginMark(CDC* pDC, const char* module, POINT origin);

// The cursor of a direction (screen y downward): steep directions show as
// straight up or down, flat ones as left or right, the rest diagonally;
// no direction shows the centre.
UINT DirectionCursor(int dx, int dy);
// One axis of automatic scrolling's step: the mouse's distance from the
// origin, a fifth of it toward zero.
int AutoScrollSpeed(int mouse, int origin);

// The centre moved 32 pixels against the wheel's turn: up (or left,
// sideways) for a turn away from the user; kept for no turn.
POINT WheelTarget(POINT centre, short zDelta, bool sideways);
// The centre moved by an arrow key, 6 per cent of the client area's width
// or height, four times that while Ctrl is held; false, target untouched,
// for any other key.
bool ArrowKeyTarget(UINT nChar, const RECT& client, POINT& target);

} // namespace controlcore
