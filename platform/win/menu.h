#pragma once
// CMenu: a menu as the Parts build and change it at run time (insert and
// delete by position or command, check and gray, sub-menus), kept as a
// model behind a 32-bit handle so that it works and tests without a screen.
// Qt menus are made from the model each time they show (menuwidgets.h).
//
// A menu holds its sub-menus: deleting an item or destroying a menu
// destroys the sub-menus below it. A CMenu object that created or attached a
// menu destroys it with itself; FromHandle gives a wrapper that belongs to
// the menu and never destroys it. By-command lookups search sub-menus too.
// User-interface thread only.

#include "winmsg.h"

#include "platform/core/cstring.h"
#include "platform/core/object.h"

class CWnd;

enum : UINT {
    MF_BYCOMMAND = 0x0000,
    MF_BYPOSITION = 0x0400,
    MF_STRING = 0x0000,
    MF_ENABLED = 0x0000,
    MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002,
    MF_UNCHECKED = 0x0000,
    MF_CHECKED = 0x0008,
    MF_POPUP = 0x0010,
    MF_MENUBARBREAK = 0x0020,
    MF_MENUBREAK = 0x0040,
    MFT_RADIOCHECK = 0x0200,
    MF_SEPARATOR = 0x0800,
};

enum : UINT {
    TPM_LEFTALIGN = 0x0000,
    TPM_LEFTBUTTON = 0x0000,
    TPM_RIGHTBUTTON = 0x0002,
    TPM_CENTERALIGN = 0x0004,
    TPM_RIGHTALIGN = 0x0008,
    TPM_RETURNCMD = 0x0100,
};

class CMenu : public CObject {
public:
    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    BOOL Attach(HMENU hMenu);
    HMENU Detach();
    HMENU GetSafeHmenu() const { return m_hMenu; }
    // The CMenu of a handle: the object attached to it, else a wrapper that
    // lives as long as the menu. NULL for a handle that is no menu.
    static CMenu* FromHandle(HMENU hMenu);

    // With MF_POPUP, nIDNewItem is the handle of the sub-menu, which the menu
    // then owns. Inserting at a position past the end appends.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const char* lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, const char* lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, const char* lpszNewItem = nullptr);
    // DeleteMenu destroys the item's sub-menu; RemoveMenu hands it back.
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);

    // Both return the item's previous state, or 0xFFFFFFFF when it is missing.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    // The item's flags (MF_CHECKED, MF_GRAYED, MF_SEPARATOR, MF_POPUP ...); for
    // a sub-menu the high byte holds its item count. 0xFFFFFFFF when missing.
    UINT GetMenuState(UINT nID, UINT nFlags) const;

    // -1 when this is no menu.
    int GetMenuItemCount() const;
    // 0 for a separator, 0xFFFFFFFF for a sub-menu or a position past the end.
    UINT GetMenuItemID(int nPos) const;
    // The item's text; its length, 0 when the item is missing.
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    CMenu* GetSubMenu(int nPos) const;

    // Shows the menu at a screen point for pWnd. The chosen command is posted
    // to pWnd as WM_COMMAND, or with TPM_RETURNCMD returned instead. Before the
    // menu and each sub-menu show, pWnd gets WM_INITMENUPOPUP.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, const RECT* lpRect = nullptr);

    HMENU m_hMenu = 0;

private:
    friend struct CMenuData;
    BOOL m_bWrapper = FALSE;
};

// The menu or sub-menu (at any depth, pMenu itself first) that holds the
// command among its own items; NULL when none does. Finds a pop-up of the
// menu bar by what it holds rather than by where it stands.
CMenu* FindSubMenuByCommand(CMenu* pMenu, UINT nID);
