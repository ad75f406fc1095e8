/*
 * Gives the wizard's pages their common behaviour: a hidden window, inputs reset on
 * initialisation, and button clicks turned into calls. OnCommand picks out the page's own button
 * identifiers and calls the virtual OnNext, OnBack or OnCancel, which by default call the wizard.
 */
#include "wizpage.h"

#include "mpswizard.h"
#include "wizardhost.h"

#include "platform/win/dlgtemplate.h"

CWizPage::CWizPage(const CDlgTemplate& dlgTemplate, const CWizButtons& buttons, CMPSWizard* pWizard)
    : CDialog(dlgTemplate), m_pWizard(pWizard), m_buttons(buttons)
{
}

BOOL CWizPage::Create(CWnd* pParentWnd)
{
    if (!CDialog::Create(m_pTemplate->nIDD, pParentWnd))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CWizPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Virtual, so a derived page clears its own inputs here, when its controls have been made.
    Reset();
    return TRUE;
}

BOOL CWizPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(static_cast<DWORD>(wParam));
    // An absent button has identifier 0, so a command with 0 must not match it.
    if (HIWORD(static_cast<DWORD>(wParam)) == BN_CLICKED && nID != 0) {
        if (nID == m_buttons.nNext) {
            OnNext();
            return TRUE;
        }
        if (nID == m_buttons.nBack) {
            OnBack();
            return TRUE;
        }
        // IDCANCEL is left to CDialog, which calls OnCancel for it.
        if (nID == m_buttons.nCancel && nID != IDCANCEL) {
            OnCancel();
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CWizPage::OnCancel() { m_pWizard->QueryClose(); }

void CWizPage::OnNext() { m_pWizard->Next(); }

void CWizPage::OnBack() { m_pWizard->Back(); }

void CWizPage::EnableItem(UINT nID, BOOL bEnable)
{
    if (CWnd* item = GetDlgItem(static_cast<int>(nID)))
        item->EnableWindow(bEnable);
}

CString CWizPage::ItemText(UINT nID) const
{
    CString text;
    GetDlgItemText(static_cast<int>(nID), text);
    return text;
}

CWizardPreviews& CWizPage::Previews() const { return *m_pWizard->GetHost()->GetWizardPreviews(); }

CKivMap* CWizPage::Map() const { return m_pWizard->GetHost()->GetWizardMap(); }
