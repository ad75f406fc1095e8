#pragma once
// A frame's accelerator keys. A key sends its command to the frame as
// WM_COMMAND, as the command's menu row does, and only while the command's
// update handler leaves it enabled: a command grayed on the menu is grayed
// on its key too. The keys belong to the frame's window, so a child that
// takes a key for itself while it has the focus (a text box's Ctrl+C, the
// map's arrows and page keys) keeps it. User-interface thread only.

#include "winmsg.h"

#include <QtCore/Qt>

#include <span>

class CFrameWnd;
class CWnd;

struct CAccelKey {
    QKeyCombination key;  // such as Qt::CTRL | Qt::Key_C
    UINT nID;             // the command it sends
};

// The keys on the frame's window, or on a window of its own that the frame
// owns (a frame with no keys of its own), whose keys are the owner's.
void InstallAccelerators(CFrameWnd* pFrame, std::span<const CAccelKey> keys, CWnd* pHeardOn = nullptr);

// The command's update handler, asked along the frame's routing, leaves
// it enabled (a command without one: when something carries it out).
BOOL IsCommandEnabled(CFrameWnd* pFrame, UINT nID);
