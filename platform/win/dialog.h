#pragma once
// CDialog: a dialog over a QDialog, modal (DoModal) or modeless (Create).
// Its controls are built in code and found by identifier (objectName); they
// tell the dialog of clicks and changes with WM_COMMAND. OK runs the data
// exchange with validation and ends the dialog only when that succeeds;
// Cancel, Escape and the close box end it with IDCANCEL. A modeless dialog
// is destroyed with DestroyWindow; the object belongs to its caller.
// User-interface thread only.

#include "wnd.h"

class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // IDOK, IDCANCEL or what EndDialog gave; -1 when the dialog could not be made.
    virtual int DoModal();
    // Makes a modeless dialog, shown when the template says so (the base shows it).
    using CWnd::Create;
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);

    // The base exchanges the data into the controls; TRUE lets the dialog
    // choose the focus.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // FALSE when a value failed validation (its control then has the focus).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The controls of template nIDTemplate, built in code into the dialog
    // with Qt layouts; each control's objectName is its identifier. Until the
    // module's dialog resources exist, a dialog class builds its own.
    virtual BOOL BuildTemplate(UINT nIDTemplate, QWidget* pDialog);
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;
    // Whether the window was made by DoModal rather than Create.
    bool IsModal() const { return m_bModal; }
    DECLARE_COMMAND_MAP()

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

private:
    BOOL CreateDialogWindow(CWnd* pParentWnd, bool modal);

    int m_nModalResult = -1;
    bool m_bModal = false;
};
