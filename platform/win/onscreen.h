#pragma once
// Work that needs a top-level window where the window system has put it:
// a window manager frames and moves a window it is given before it lets
// the window be painted, so until its first exposure the window's place
// (and what lies inside it, in screen coordinates) is only the one asked
// for. User-interface thread only.

#include <functional>

class CWnd;

// Runs the work at once when the window is on the screen already, else
// once, when the window is first exposed after it is shown; never when the
// window goes first.
void WhenOnScreen(CWnd* pWnd, std::function<void()> work);
