/*
 * Turns mouse offsets, wheel turns and arrow keys into cursors, speeds and new centre points. The
 * functions keep no state: the caller passes in the origin or the centre and does the scrolling
 * itself with what comes back.
 */
#include "mapviewinput.h"

#include "platform/win/keyboard.h"
#include "platform/win/modulepictures.h"

namespace controlcore {

namespace {

constexpr int kSpeedDivisor = 5;
constexpr int kWheelStep = 32;

} // namespace

UINT DirectionCursor(int dx, int dy)
{
    if (dx == 0)
        return dy < 0 ? IDC_UP : dy > 0 ? IDC_DOWN : IDC_CENTRE;
    if (dy == 0)
        return dx < 0 ? IDC_LEFT : IDC_RIGHT;
    // Neither part is zero here, so the division is defined; the signs pick the quadrant and the
    // ratio the sector. With dx 10, dy -40 gives -4, up; dy -20 gives -2, up right; dy -2 gives
    // -0.2, right.
    const double r = static_cast<double>(dy) / dx;
    if (dx < 0 && dy < 0)
        return r > 3 ? IDC_UP : r >= 0.333 ? IDC_UP_LEFT : IDC_LEFT;
    if (dx > 0 && dy < 0)
        return r < -3 ? IDC_UP : r <= -0.333 ? IDC_UP_RIGHT : IDC_RIGHT;
    if (dx < 0)
        return r < -3 ? IDC_DOWN : r <= -0.333 ? IDC_DOWN_LEFT : IDC_LEFT;
    return r > 3 ? IDC_DOWN : r < 0.333 ? IDC_RIGHT : IDC_DOWN_RIGHT;
}

// The division drops the remainder, so within 4 pixels of the origin the speed is 0.
int AutoScrollSpeed(int mouse, int origin) { return (mouse - origin) / kSpeedDivisor; }

POINT WheelTarget(POINT centre, short zDelta, bool sideways)
{
    const int step = kWheelStep * (zDelta > 0 ? 1 : zDelta < 0 ? -1 : 0);
    if (sideways)
        centre.x -= step;
    else
        centre.y -= step;
    return centre;
}

bool ArrowKeyTarget(UINT nChar, const RECT& client, POINT& target)
{
    const int factor = GetKeyState(VK_CONTROL) < 0 ? 4 : 1;
    // The truncation comes before the factor: a width of 640 steps 38, and 152 with Ctrl. Below 17
    // pixels the step is 0, yet the key still counts as handled.
    const int stepX = (client.right - client.left) * 6 / 100 * factor;
    const int stepY = (client.bottom - client.top) * 6 / 100 * factor;
    switch (nChar) {
    case VK_LEFT: target.x -= stepX; return true;
    case VK_UP: target.y -= stepY; return true;
    case VK_RIGHT: target.x += stepX; return true;
    case VK_DOWN: target.y += stepY; return true;
    default: return false;
    }
}

void DrawScrollOriginMark(CDC* pDC, const char* module, POINT origin)
{
    DrawModuleIcon(pDC, module, IDI_SCROLL_ORIGIN, origin.x - kScrollMarkHalf, origin.y - kScrollMarkHalf);
}

} // namespace controlcore
