// The map control's context menu: shown at the point where the user asked
// for it, its layer items prepared and run by the edition's engine, and the
// commands of the items the host added handed to the menu object, which
// posts them to the host's window.

#include "mapcontrolbase.h"

#include "foundation/kivbook.h"
#include "foundation/kivmenuobject.h"

#include "platform/win/menu.h"

namespace controlcore {

void CMapControlBase::OnContextMenu(CWnd*, CPoint pos)
{
    CPoint point = pos;
    ScreenToClient(&point);
    CMapEngineBase& engine = GetMapEngine();
    CKivMenuObject* const menu = engine.GetContextMenuObject();
    CMenu* const popup = menu ? menu->GetPopupMenu() : nullptr;
    if (!popup || !menu->IsEnabled() || !engine.GetBook())
        return;
    engine.SetContextMenuPoint(point);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pos.x, pos.y, this);
}

void CMapControlBase::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    COleControl::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    CMapEngineBase& engine = GetMapEngine();
    engine.OnInitMenuPopup(pPopupMenu, kKivFirstLayerCommand, &engine.GetContextMenuPoint());
}

BOOL CMapControlBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CMapEngineBase& engine = GetMapEngine();
    if (CKivMenuObject* menu = engine.GetContextMenuObject()) {
        const CKivBook* book = engine.GetBook();
        const UINT layers = book ? static_cast<UINT>(book->m_layers.GetCount()) : 0;
        menu->NotifyCommand(wParam, lParam, kKivFirstLayerCommand, layers);
    }
    const UINT id = LOWORD(static_cast<DWORD>(wParam));
    if (id >= kKivFirstLayerCommand && id - kKivFirstLayerCommand < kKivLayerCommands) {
        engine.OnMenuCommand(static_cast<int>(id - kKivFirstLayerCommand), &engine.GetContextMenuPoint());
        return TRUE;
    }
    return COleControl::OnCommand(wParam, lParam);
}

} // namespace controlcore
