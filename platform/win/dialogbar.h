#pragma once
// CDialogBar: a control bar that holds the controls of a dialog template,
// declared (dlgtemplate.h) or built in code. The controls send their
// commands to the frame, and on idle the frame's update handlers enable
// and check them (push buttons without a handler are grayed).
// User-interface thread only.

#include "controlbar.h"

struct CDlgTemplate;

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar() = default;
    // A bar of declared controls; the template outlives the object.
    explicit CDialogBar(const CDlgTemplate& dlgTemplate) : m_pTemplate(&dlgTemplate) {}

    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    // The controls of template nIDTemplate, built into pContent with Qt
    // layouts; each control's objectName is its identifier. The base builds
    // the declared template; a bar class without one builds its own.
    virtual BOOL BuildTemplate(UINT nIDTemplate, QWidget* pContent);

private:
    const CDlgTemplate* m_pTemplate = nullptr;
};
