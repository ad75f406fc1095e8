// The map control's context menu: shown at the point where the user asked
// for it, its layer items prepared and executed by the engine, and the
// commands of the items the host added handed to the menu object, which
// posts them to the host's window.

#include "kivmapctrl.h"

#include "control/engine/kivmapengine.h"

#include "foundation/kivbook.h"

#include "platform/win/menu.h"

namespace vstrnct2 {

void CKivMapCtrl::OnContextMenu(CWnd*, CPoint pos)
{
    CPoint point = pos;
    ScreenToClient(&point);
    CKivMenuObject* const menu = m_pEngine->GetContextMenuObject();
    CMenu* const popup = menu ? menu->GetPopupMenu() : nullptr;
    if (!popup || !menu->IsEnabled() || !m_pEngine->GetBook())
        return;
    m_pEngine->SetContextMenuPoint(point);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pos.x, pos.y, this);
}

void CKivMapCtrl::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    COleControl::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    m_pEngine->OnInitMenuPopup(pPopupMenu, kKivFirstLayerCommand, &m_pEngine->GetContextMenuPoint());
}

BOOL CKivMapCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CKivMenuObject* menu = m_pEngine->GetContextMenuObject()) {
        const CKivBook* book = m_pEngine->GetBook();
        const UINT layers = book ? static_cast<UINT>(book->m_layers.GetCount()) : 0;
        menu->NotifyCommand(wParam, lParam, kKivFirstLayerCommand, layers);
    }
    const UINT id = LOWORD(static_cast<DWORD>(wParam));
    if (id >= kKivFirstLayerCommand && id - kKivFirstLayerCommand < kKivLayerCommands) {
        m_pEngine->OnMenuCommand(static_cast<int>(id - kKivFirstLayerCommand), &m_pEngine->GetContextMenuPoint());
        return TRUE;
    }
    return COleControl::OnCommand(wParam, lParam);
}

} // namespace vstrnct2
