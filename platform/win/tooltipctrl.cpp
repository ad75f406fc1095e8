/*
 * Hands each tip straight to the control's own Qt widget, so the class keeps no state and a second
 * AddTool replaces the first tip.
 */
#include "tooltipctrl.h"

#include "platform/text/qtext.h"

#include <QtWidgets/QWidget>

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD)
{
    return pParentWnd && pParentWnd->GetSafeHwnd();
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, const char* lpszText, UINT)
{
    QWidget* widget = pWnd ? pWnd->GetWidget() : nullptr;
    if (!widget || !lpszText)
        return FALSE;
    widget->setToolTip(platform::text::ToQString(lpszText));
    return TRUE;
}
