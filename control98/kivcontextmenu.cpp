#include "kivcontextmenu.h"

#include "kivmapengine.h"

#include "platform/com/comtypes.h"
#include "platform/text/cp932.h"
#include "platform/win/messages.h"
#include "resources/vstrn98ocx/controlguids.h"

namespace control98 {

namespace {

// Menu resource 201.
bool LoadMapMenu(CMenu& menu)
{
    CMenu popup;
    if (!menu.CreateMenu() || !popup.CreatePopupMenu())
        return false;
    popup.AppendMenu(MF_STRING, CKivMapEngine::kFirstLayerItem, "Dummy");
    return menu.AppendMenu(MF_POPUP, popup.Detach(), platform::text::Cp932Literal("ﾎﾟｯﾌﾟｱｯﾌﾟ").c_str()) != FALSE;
}

bool Outside(UINT id, UINT first, UINT count)
{
    return id < first || id - first >= count;
}

} // namespace

BEGIN_DISPATCH_MAP(CKivContextMenu, DIID__DKivContextMenu)
    DISP_PROPERTY_EX_ID(CKivContextMenu, "Enabled", 1, GetEnabled, SetEnabled, VT_BOOL)
    DISP_PROPERTY_EX_ID(CKivContextMenu, "NotifyWnd", 2, GetNotifyWnd, SetNotifyWnd, VT_I4)
    DISP_FUNCTION_ID(CKivContextMenu, "AddMenuTop", 3, AddMenuTop, VT_BOOL, VTS_I4 VTS_I4 VTS_BSTR)
    DISP_FUNCTION_ID(CKivContextMenu, "AddMenuTail", 4, AddMenuTail, VT_BOOL, VTS_I4 VTS_I4 VTS_BSTR)
    DISP_FUNCTION_ID(CKivContextMenu, "DeleteMenu", 5, DeleteMenu, VT_BOOL, VTS_I4)
END_DISPATCH_MAP()

CKivContextMenu::CKivContextMenu(UINT menuId)
{
    if (menuId == CKivMapEngine::kContextMenuId && !LoadMapMenu(m_menu))
        m_menu.DestroyMenu();
}

CMenu* CKivContextMenu::GetPopupMenu()
{
    return m_menu.GetSafeHmenu() ? m_menu.GetSubMenu(0) : nullptr;
}

LONG CKivContextMenu::InsertItem(UINT position, LONG flags, LONG id, LPCTSTR item)
{
    CMenu* const popup = GetPopupMenu();
    if (!popup || (static_cast<UINT>(flags) & MF_POPUP))
        return FALSE;
    return popup->InsertMenu(position, static_cast<UINT>(flags) | MF_BYPOSITION, static_cast<UINT>(id), item);
}

LONG CKivContextMenu::AddMenuTop(LONG flags, LONG id, LPCTSTR item)
{
    return InsertItem(0, flags, id, item);
}

LONG CKivContextMenu::AddMenuTail(LONG flags, LONG id, LPCTSTR item)
{
    const CMenu* popup = GetPopupMenu();
    return popup ? InsertItem(static_cast<UINT>(popup->GetMenuItemCount()), flags, id, item) : FALSE;
}

LONG CKivContextMenu::DeleteMenu(LONG id)
{
    CMenu* const popup = GetPopupMenu();
    return popup ? popup->DeleteMenu(static_cast<UINT>(id), MF_BYCOMMAND) : FALSE;
}

void CKivContextMenu::EnableUserItems(UINT first, UINT count)
{
    CMenu* const popup = GetPopupMenu();
    if (!popup)
        return;
    for (int position = 0; position < popup->GetMenuItemCount(); ++position) {
        if (!Outside(popup->GetMenuItemID(position), first, count))
            continue;
        popup->EnableMenuItem(static_cast<UINT>(position), MF_BYPOSITION | MF_ENABLED);
        popup->CheckMenuItem(static_cast<UINT>(position), MF_BYPOSITION | MF_UNCHECKED);
    }
}

BOOL CKivContextMenu::NotifyCommand(WPARAM wParam, LPARAM lParam, UINT first, UINT count)
{
    const UINT id = LOWORD(static_cast<DWORD>(wParam));
    const CMenu* popup = GetPopupMenu();
    if (!m_hNotifyWnd || !Outside(id, first, count) || !popup)
        return FALSE;
    for (int position = 0; position < popup->GetMenuItemCount(); ++position)
        if (popup->GetMenuItemID(position) == id)
            return ::PostMessage(static_cast<HWND>(m_hNotifyWnd), WM_COMMAND, wParam, lParam);
    return FALSE;
}

} // namespace control98
