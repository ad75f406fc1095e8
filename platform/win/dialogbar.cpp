/*
 * Puts a template's controls on a tool bar as one content widget, sends their notifications to the
 * bar's window, and on an update pass asks the target frame for the state of the controls that
 * carry a numeric identifier.
 */
#include "dialogbar.h"

#include "cmdui.h"
#include "controlnotify.h"
#include "dlgtemplate.h"
#include "framewnd.h"
#include "wndinternal.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    if (!CreateBar(pParentWnd, (nStyle & 0xFFFF) | WS_VISIBLE, nID))
        return FALSE;
    // The content has no parent until addWidget hands it to the tool bar, so a failed build must
    // delete it here.
    auto* content = new QWidget;
    if (!BuildTemplate(nIDTemplate, content)) {
        delete content;
        DestroyWindow();
        return FALSE;
    }
    GetToolBarWidget()->addWidget(content);
    ConnectControlNotifications(content, GetSafeHwnd());
    return TRUE;
}

BOOL CDialogBar::BuildTemplate(UINT, QWidget* pContent)
{
    return m_pTemplate ? BuildDlgTemplate(*m_pTemplate, this, pContent) : TRUE;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    QWidget* widget = GetWidget();
    if (!widget)
        return;
    CCmdUI state;
    for (QWidget* control : ControlsOf(widget)) {
        bool numeric = false;
        const UINT nID = control->objectName().toUInt(&numeric);
        // A control built for IDC_STATIC has no name, fails the conversion and is skipped.
        if (!numeric || nID == 0)
            continue;
        state.m_nID = nID;
        state.m_pOther = CWnd::FromWidget(control);
        // Only a push button grays for want of a handler.
        const bool pushButton = qobject_cast<QPushButton*>(control) || qobject_cast<QToolButton*>(control);
        state.DoUpdate(pTarget, bDisableIfNoHndler && pushButton);
    }
}
