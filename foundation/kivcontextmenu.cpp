/*
 * Keeps a menu whose first popup is shared between the engine's layer items and items a host adds.
 * Changes by the host go through that popup, and NotifyCommand looks a command up there before
 * posting it, so a deleted item's command is no longer passed on. Without a menu, GetPopupMenu
 * answers null and the other methods do nothing.
 */
#include "kivcontextmenu.h"

#include "platform/com/comtypes.h"
#include "platform/text/cp932.h"
#include "platform/win/messages.h"

namespace {

bool LoadMapMenu(CMenu& menu)
{
    CMenu popup;
    if (!menu.CreateMenu() || !popup.CreatePopupMenu())
        return false;
    popup.AppendMenu(MF_STRING, kKivFirstLayerCommand, "Dummy");
    // Detach hands the popup's handle over to the menu; otherwise the local object would destroy
    // it on return.
    return menu.AppendMenu(MF_POPUP, popup.Detach(), platform::text::Cp932Literal("ﾎﾟｯﾌﾟｱｯﾌﾟ").c_str()) != FALSE;
}

bool Outside(UINT id, UINT first, UINT count)
{
    // Subtracting avoids the overflow that first + count could have. With first 41000 and count
    // 10, 41009 is inside and 41010 outside.
    return id < first || id - first >= count;
}

} // namespace

CKivContextMenuBase::CKivContextMenuBase(UINT menuId)
{
    if (menuId == kKivContextMenuId && !LoadMapMenu(m_menu))
        m_menu.DestroyMenu();
}

CMenu* CKivContextMenuBase::GetPopupMenu()
{
    return m_menu.GetSafeHmenu() ? m_menu.GetSubMenu(0) : nullptr;
}

LONG CKivContextMenuBase::InsertItem(UINT position, LONG flags, LONG id, LPCTSTR item)
{
    CMenu* const popup = GetPopupMenu();
    // For example, 106536 is refused because its low word is 41000, a layer command.
    if (!popup || (static_cast<UINT>(flags) & MF_POPUP) || id < 0 || id > 0xFFFF ||
        !Outside(static_cast<UINT>(id), kKivFirstLayerCommand, kKivLayerCommands))
        return FALSE;
    return popup->InsertMenu(position, static_cast<UINT>(flags) | MF_BYPOSITION, static_cast<UINT>(id), item);
}

LONG CKivContextMenuBase::AddMenuTop(LONG flags, LONG id, LPCTSTR item)
{
    return InsertItem(0, flags, id, item);
}

LONG CKivContextMenuBase::AddMenuTail(LONG flags, LONG id, LPCTSTR item)
{
    const CMenu* popup = GetPopupMenu();
    return popup ? InsertItem(static_cast<UINT>(popup->GetMenuItemCount()), flags, id, item) : FALSE;
}

LONG CKivContextMenuBase::DeleteMenu(LONG id)
{
    CMenu* const popup = GetPopupMenu();
    return popup ? popup->DeleteMenu(static_cast<UINT>(id), MF_BYCOMMAND) : FALSE;
}

void CKivContextMenuBase::EnableUserItems(UINT first, UINT count)
{
    CMenu* const popup = GetPopupMenu();
    if (!popup)
        return;
    for (int position = 0; position < popup->GetMenuItemCount(); ++position) {
        // A sub-menu has no identifier and reports 0xFFFFFFFF, which counts as outside the range,
        // so it is enabled too.
        if (!Outside(popup->GetMenuItemID(position), first, count))
            continue;
        popup->EnableMenuItem(static_cast<UINT>(position), MF_BYPOSITION | MF_ENABLED);
        popup->CheckMenuItem(static_cast<UINT>(position), MF_BYPOSITION | MF_UNCHECKED);
    }
}

BOOL CKivContextMenuBase::NotifyCommand(WPARAM wParam, LPARAM lParam, UINT first, UINT count)
{
    const UINT id = LOWORD(static_cast<DWORD>(wParam));
    const CMenu* popup = GetPopupMenu();
    if (!m_hNotifyWnd || !Outside(id, first, count) || !popup)
        return FALSE;
    // The command must match an item now in the popup.
    for (int position = 0; position < popup->GetMenuItemCount(); ++position)
        if (popup->GetMenuItemID(position) == id)
            return ::PostMessage(static_cast<HWND>(m_hNotifyWnd), WM_COMMAND, wParam, lParam);
    return FALSE;
}
