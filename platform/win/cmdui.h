#pragma once
// CCmdUI: one user-interface item (a menu item, a tool-bar button, a status
// pane, a dialog-bar control) while the update handler of its command says
// what it should look like. Menus are updated just before they show, bars
// on idle. The base class serves menu items (m_pMenu) and controls
// (m_pOther); bars derive their own. User-interface thread only.

#include "platform/core/wintypes.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    // nCheck: 0 clear, 1 checked, 2 indeterminate.
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(const char* lpszText);

    // Lets the routing go on to the next target after this handler.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks the target's update handler. With bDisableIfNoHndler an item
    // whose Enable nobody called is enabled exactly when a command handler
    // exists for it. TRUE when an update handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;     // the menu holding the item, by position m_nIndex
    CMenu* m_pSubMenu = nullptr;  // the sub-menu when the item opens one
    CWnd* m_pOther = nullptr;     // the control or bar, when not a menu item
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};
