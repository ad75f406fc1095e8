#pragma once
// The program's windows held from the person while one window finishes
// its work before the program ends, once nothing more may be done in the
// others: every top-level window but that one and the windows it owns
// stops taking input and shows it (disabled), as the windows under a
// modal window do on the old platform, while the event loop goes on with
// no modal loop of its own. A window made while they are held (a box, a
// dialog) takes input as any new window does; a held window still takes
// the window manager's close. When the object goes, the windows it
// disabled take input again; a window disabled before stays disabled.
// User-interface thread only.

#include <QtCore/QPointer>

#include <vector>

class CWnd;
class QWidget;

class CHeldWindows {
public:
    explicit CHeldWindows(const CWnd& live);
    ~CHeldWindows();
    CHeldWindows(const CHeldWindows&) = delete;
    CHeldWindows& operator=(const CHeldWindows&) = delete;

private:
    std::vector<QPointer<QWidget>> m_held;
};
