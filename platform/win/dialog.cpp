#include "dialog.h"

#include "controlnotify.h"
#include "dataexchange.h"
#include "errorbarrier.h"
#include "winapp.h"
#include "wndwidget.h"

#include <QtWidgets/QDialog>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

// Qt's own ways of ending a dialog (Escape, the default button's accept)
// become the dialog's OK and Cancel commands.
class CDialogWidget : public CWndWidget<QDialog> {
public:
    using CWndWidget::CWndWidget;

    void accept() override { Command(IDOK); }
    void reject() override { Command(IDCANCEL); }

private:
    void Command(int nID)
    {
        if (!m_pWnd)
            return;
        const CDispatchGuard guard;
        ::SendMessage(m_pWnd->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), BN_CLICKED), 0);
    }
};

} // namespace

BEGIN_COMMAND_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_COMMAND_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

QWidget* CDialog::CreateWidget(const CREATESTRUCT&, QWidget* pParent) { return new CDialogWidget(this, false, pParent); }

BOOL CDialog::BuildTemplate(UINT, QWidget*) { return TRUE; }

BOOL CDialog::CreateDialogWindow(CWnd* pParentWnd, bool modal)
{
    m_bModal = modal;
    m_nModalResult = -1;
    CWnd* owner = pParentWnd ? pParentWnd : AfxGetMainWnd();
    if (!CreateEx(0, nullptr, nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, owner ? owner->GetSafeHwnd() : 0, 0))
        return FALSE;
    if (!BuildTemplate(m_nIDTemplate, GetWidget())) {
        DestroyWindow();
        return FALSE;
    }
    ConnectControlNotifications(GetWidget(), GetSafeHwnd());
    const HWND hWnd = GetSafeHwnd();
    SendMessage(WM_INITDIALOG);
    return ::IsWindow(hWnd);
}

int CDialog::DoModal()
{
    if (!CreateDialogWindow(m_pParentWnd, true))
        return -1;
    const HWND hWnd = GetSafeHwnd();
    // A dialog ended already by its OnInitDialog does not show.
    if (m_nModalResult == -1)
        static_cast<QDialog*>(GetWidget())->exec();
    if (::IsWindow(hWnd))
        DestroyWindow();
    return m_nModalResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    if (m_nIDHelp == 0)
        m_nIDHelp = nIDTemplate;
    if (!CreateDialogWindow(pParentWnd, false))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    if (auto* dialog = static_cast<QDialog*>(GetWidget())) {
        if (m_bModal)
            dialog->done(nResult);
        else
            dialog->hide();
    }
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange exchange(this, bSaveAndValidate);
    // A value that failed validation was reported by the exchange itself
    // (CUserException); anything else the exchange threw, by the barrier.
    return AfxCallHandler([&] { DoDataExchange(&exchange); });
}

void CDialog::DoDataExchange(CDataExchange*) {}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A dialog's close box is its Cancel button.
    if (message == WM_CLOSE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
