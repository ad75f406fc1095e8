#pragma once
// The prompts of commands as Qt's status tips. A menu row or a tool button
// carries the prompt its frame gives for its command; Qt sends it as a
// status tip while the row or button is under the pointer, and an empty one
// when the pointer leaves or the menu closes. The frame's window shows them
// in its first pane. Private to the platform library; user-interface
// thread only.

#include "platform/core/wintypes.h"

#include <QtCore/QString>

class CFrameWnd;
class QWidget;

// The prompt of command nID in the frame; empty without a frame or an id.
QString PromptOf(const CFrameWnd* pFrame, UINT nID);

// A status tip stops at the window it arose in (a pop-up menu, a floating
// bar): from that widget on, the tips go to the frame's window instead.
void ForwardStatusTips(QWidget* from, const CFrameWnd* pFrame);
