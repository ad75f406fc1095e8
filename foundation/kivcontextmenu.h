#pragma once
// What the two map controls' context-menu objects share, as their
// ContextMenu property hands them to hosts: whether the menu may show, the
// window that gets the commands of the items the host adds, and adding and
// deleting those items in the menu's first popup. The engine builds the
// layer items into the same popup (commands 41000 on) and, before it
// shows, enables the host's items after its own; the control passes every
// command through NotifyCommand, which posts the host's commands to the
// notify window. Each control derives its object with its own dispatch
// map.
// Owned by the engine, which holds one reference; a host may hold it
// longer, since it needs nothing of the control. Reference counted, on the
// user-interface thread.

#include "kivmenuobject.h"

#include "platform/com/automationobject.h"
#include "platform/win/menu.h"

class CKivContextMenuBase : public CAutomationObject, public CKivMenuObject {
public:
    CMenu* GetPopupMenu() override;
    void EnableUserItems(UINT first, UINT count) override;
    IDispatch* GetIDispatch(BOOL addRef) override { return CAutomationObject::GetIDispatch(addRef); }
    BOOL IsEnabled() const override { return m_bEnabled; }

    // A command (its identifier in the low word of wParam) of an item of the
    // first popup outside the control's own [first, first + count) goes to
    // the notify window as WM_COMMAND with the same wParam and lParam: TRUE.
    // FALSE, posting nothing, without a notify window, for the control's own
    // commands, without a menu, and for a command no such item has.
    BOOL NotifyCommand(WPARAM wParam, LPARAM lParam, UINT first, UINT count) override;

protected:
    // The module's menu resource of the identifier: kKivContextMenuId, a
    // popup holding the placeholder item that the engine replaces with the
    // layers. Another identifier leaves the object without a menu.
    explicit CKivContextMenuBase(UINT menuId);

    // The members of the dispatch maps.
    LONG GetEnabled() const { return m_bEnabled; }
    void SetEnabled(LONG enabled) { m_bEnabled = enabled ? TRUE : FALSE; }
    OLE_HANDLE GetNotifyWnd() const { return m_hNotifyWnd; }
    void SetNotifyWnd(OLE_HANDLE hWnd) { m_hNotifyWnd = hWnd; }
    // An item of the host at the top or the end of the first popup, with
    // the menu flags (by position added); a sub-menu cannot come as a
    // number, so MF_POPUP is refused, and so is an identifier beyond the
    // 16 bits a command carries, whose low word would name another item
    // (one of the control's layers, say), or one of the layer commands
    // itself, whose item the next area's layer items would also take the
    // place of. FALSE without a menu.
    LONG AddMenuTop(LONG flags, LONG id, LPCTSTR item);
    LONG AddMenuTail(LONG flags, LONG id, LPCTSTR item);
    LONG DeleteMenu(LONG id);

private:
    LONG InsertItem(UINT position, LONG flags, LONG id, LPCTSTR item);

    BOOL m_bEnabled = TRUE;
    CMenu m_menu;
    OLE_HANDLE m_hNotifyWnd = 0;
};
