#pragma once
// Qt menus made from CMenu models. Before a menu or sub-menu shows, its
// owner window gets WM_INITMENUPOPUP (whose update handlers may change the
// model) and the Qt items are made afresh from the model. Private to the
// platform library; user-interface thread only.

#include "winmsg.h"

class QMenuBar;

// Shows the menu at a screen point and waits; the chosen command, 0 for none.
UINT RunPopupMenu(HMENU hMenu, CPoint screenPoint, HWND hwndOwner);

// Puts the menu's items into a menu bar; chosen commands are posted to the
// owner as WM_COMMAND.
void FillMenuBar(QMenuBar* bar, HMENU hMenu, HWND hwndOwner);
