#pragma once
// CDialogBar: a control bar that holds the controls of a dialog template.
// The controls send their commands to the frame, and on idle the frame's
// update handlers enable and check them (push buttons without a handler
// are grayed). User-interface thread only.

#include "controlbar.h"

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar() = default;

    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    // The controls of template nIDTemplate, built in code into pContent with
    // Qt layouts; each control's objectName is its identifier. Until the
    // module's dialog resources exist, a bar class builds its own.
    virtual BOOL BuildTemplate(UINT nIDTemplate, QWidget* pContent);
};
