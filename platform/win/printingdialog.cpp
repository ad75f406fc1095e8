/*
 * Lays out a small window of fixed labels and three texts, which the constructor copies and
 * OnInitDialog puts into their controls.
 */
#include "printingdialog.h"

#include "dlgtemplate.h"

namespace {

// The items with an empty text are the three filled in by OnInitDialog; the labels share
// IDC_STATIC, as no code needs to find them.
const CDlgItem kPrintingItems[] = {
    {CPrintingDialog::IDC_DOCUMENT, CDlgItem::Static, "", 0, 0, 0, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "プリンタ:", 0, 1, 0},
    {CPrintingDialog::IDC_PRINTER, CDlgItem::Static, "", 0, 1, 1},
    {IDC_STATIC, CDlgItem::Static, "ポート:", 0, 2, 0},
    {CPrintingDialog::IDC_PORT, CDlgItem::Static, "", 0, 2, 1},
};
const CDlgTemplate kPrintingTemplate{CPrintingDialog::IDD, "印刷中", kPrintingItems, {240, 0}};

} // namespace

CPrintingDialog::CPrintingDialog(const CString& document, const CString& printer, const CString& port, CWnd* pParent)
    : CDialog(kPrintingTemplate, pParent), m_strDocument(document), m_strPrinter(printer), m_strPort(port)
{
}

BOOL CPrintingDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_DOCUMENT, m_strDocument.GetString());
    SetDlgItemText(IDC_PRINTER, m_strPrinter.GetString());
    SetDlgItemText(IDC_PORT, m_strPort.GetString());
    return TRUE;
}
