#pragma once
// CDialog: a dialog over a QDialog, modal (DoModal) or modeless (Create).
// Its controls come from its declared template (dlgtemplate.h) or are built
// in code (BuildTemplate), and are found by identifier (objectName); they
// tell the dialog of clicks and changes with WM_COMMAND. Enter presses the
// default push button (IDOK unless the template or DM_SETDEFID chose
// another; a push button with the focus is pressed instead), Escape and
// the close box send IDCANCEL; a disabled default or Cancel button makes
// the key do nothing. OK runs the data exchange with validation and ends
// the dialog only when that succeeds; Cancel ends it with IDCANCEL.
// A modeless dialog ends with DestroyWindow; the object stays, and Create
// makes its window again. A dialog with a parent (owner) stays above it
// and goes when the owner's window goes. The object belongs to its caller.
// User-interface thread only.

#include "wnd.h"

class CDataExchange;
class CMenu;
struct CDlgTemplate;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // A declared dialog; the template outlives the object (a constant table).
    explicit CDialog(const CDlgTemplate& dlgTemplate, CWnd* pParentWnd = nullptr);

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
    // The default push button (DM_SETDEFID, DM_GETDEFID); GetDefID answers
    // MAKELONG(identifier, DC_HASDEFID).
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    // A menu bar above the controls, whose commands come to the dialog as
    // WM_COMMAND; the menu stays the caller's. NULL takes the bar away.
    BOOL SetMenu(CMenu* pMenu);
    // The grip in the lower right corner by which the user sizes the window.
    void SetSizeGrip(BOOL bShow);
    // The least size (of the whole window) the user may give it.
    void SetMinTrackSize(CSize size);
    // Lays the window out now at the size its contents ask for and keeps
    // that as its least size, with a size grip: for windows whose layout
    // must be settled before they are filled.
    void SettleSizeAsMinimum();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The controls of template nIDTemplate, built into the dialog with Qt
    // layouts; each control's objectName is its identifier. The base builds
    // the declared template; a dialog class without one builds its own.
    virtual BOOL BuildTemplate(UINT nIDTemplate, QWidget* pDialog);
    // Makes the window, its controls and their notifications, and sends
    // WM_INITDIALOG; FALSE when any of it failed or the dialog ended itself.
    BOOL CreateDialogWindow(CWnd* pParentWnd, bool modal);
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;
    // A dialog that draws pictures of its own between its controls paints
    // itself like any window that does (a backing image, OnPaint); the
    // others leave their background to Qt.
    virtual bool PaintsItself() const { return false; }
    // Whether the window was made by DoModal rather than Create.
    bool IsModal() const { return m_bModal; }
    DECLARE_COMMAND_MAP()

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;
    const CDlgTemplate* m_pTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;

private:
    friend class CDialogWidget;
    // Enter or Escape: the command of the default or the Cancel button.
    void PressDialogKey(bool enter);
    // The window no smaller than its controls need after they were filled.
    void GrowToContents();

    int m_nModalResult = -1;
    bool m_bModal = false;
    UINT m_nDefID = IDOK;
};
