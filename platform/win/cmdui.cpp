#include "cmdui.h"

#include "cmdtarget.h"
#include "controltext.h"
#include "errorbarrier.h"
#include "menu.h"
#include "wnd.h"

void CCmdUI::Enable(BOOL bOn)
{
    // A sub-menu's item is left alone: its first command only stands for it.
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    } else if (m_pOther) {
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther) {
        SetControlCheck(m_pOther->GetWidget(), nCheck);
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    if (m_pMenu && !m_pSubMenu) {
        CString text;
        m_pMenu->GetMenuString(m_nIndex, text, MF_BYPOSITION);
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        const UINT keep = state & (MF_GRAYED | MF_DISABLED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | keep | (bOn ? MF_CHECKED | MFT_RADIOCHECK : 0),
                            m_nID, text);
        return;
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(const char* lpszText)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        const UINT keep = state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MFT_RADIOCHECK);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | keep, m_nID, lpszText);
    } else if (m_pOther) {
        m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE;
    m_bEnableChanged = FALSE;
    // Each item on its own: one handler that throws leaves the others updated.
    BOOL handled = TRUE;  // a handler that threw was there
    AfxCallHandler([&] { handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr); });
    // An item whose handler said nothing about enabling (or that has no
    // handler) is usable exactly when something would carry out its command.
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
