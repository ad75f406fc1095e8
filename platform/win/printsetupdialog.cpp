/*
 * Asks for a printer, its paper, its source and the orientation, and keeps the answers in members
 * for the caller to read. The lists run parallel to m_printers, m_papers and m_sources: a line's
 * number in a combo box is the index into its list, so a box and its list must be filled together
 * and in the same order. Choosing another printer replaces the layout and source first, then
 * refills both lists from them. The paper, source and orientation controls are read back only in
 * OnOK.
 */
#include "printsetupdialog.h"

#include "dlgtemplate.h"

#include "platform/gdi/printerdefaults.h"
#include "platform/text/cp932.h"
#include "platform/text/qtext.h"

#include <QPrinter>

#include <algorithm>

namespace {

const CDlgItem kPrinterItems[] = {
    {IDC_STATIC, CDlgItem::Static, "プリンタ名(&N):", 0, 0, 0},
    {CPrintSetupDialog::IDC_PRINTER, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 0, 1},
};
const CDlgItem kPaperItems[] = {
    {IDC_STATIC, CDlgItem::Static, "サイズ(&Z):", 0, 0, 0},
    {CPrintSetupDialog::IDC_PAPER, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 0, 1},
    {IDC_STATIC, CDlgItem::Static, "給紙方法(&S):", 0, 1, 0},
    {CPrintSetupDialog::IDC_SOURCE, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 1, 1},
};
const CDlgItem kOrientationItems[] = {
    {CPrintSetupDialog::IDC_PORTRAIT, CDlgItem::RadioButton, "縦(&O)", WS_GROUP, 0, 0},
    {CPrintSetupDialog::IDC_LANDSCAPE, CDlgItem::RadioButton, "横(&A)", 0, 1, 0},
};
const CDlgItem kSetupItems[] = {
    {IDC_STATIC, CDlgItem::GroupBox, "プリンタ", 0, 0, 0, 1, 2, CDlgItem::Fill, kPrinterItems},
    {IDC_STATIC, CDlgItem::GroupBox, "用紙", 0, 1, 0, 1, 1, CDlgItem::Fill, kPaperItems},
    {IDC_STATIC, CDlgItem::GroupBox, "印刷の向き", 0, 1, 1, 1, 1, CDlgItem::Fill, kOrientationItems},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 2, 0, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "キャンセル", 0, 2, 1, 1, 1, CDlgItem::Left},
};
const CDlgTemplate kSetupTemplate{CPrintSetupDialog::IDD, "プリンタの設定", kSetupItems, {360, 0}};

// Qt's text in the code page the controls' functions take.
CString Cp932(const QString& text) { return CString(platform::text::FromQString(text).c_str()); }

} // namespace

BEGIN_COMMAND_MAP(CPrintSetupDialog, CDialog)
    ON_CBN_SELCHANGE(IDC_PRINTER, OnPrinterChange)
END_COMMAND_MAP()

CPrintSetupDialog::CPrintSetupDialog(const QStringList& printers, const QString& printer, const QPageLayout& layout,
                                     const QString& source, CWnd* pParent)
    : CDialog(kSetupTemplate, pParent), m_printers(printers),
      m_strPrinter(printers.contains(printer) ? printer : QString()), m_layout(layout), m_strSource(source)
{
}

BOOL CPrintSetupDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_printerBox.SubclassDlgItem(IDC_PRINTER, this);
    m_paperBox.SubclassDlgItem(IDC_PAPER, this);
    m_sourceBox.SubclassDlgItem(IDC_SOURCE, this);
    for (const QString& name : m_printers)
        m_printerBox.AddString(Cp932(name).GetString());
    // The constructor empties a name that is not in the list; the first printer then stands in.
    // This comes before the fills, which read the printer and the layout it sets.
    if (m_strPrinter.isEmpty() && !m_printers.isEmpty())
        ChoosePrinter(m_printers.front());
    m_printerBox.SetCurSel(static_cast<int>(m_printers.indexOf(m_strPrinter)));
    FillPapers();
    FillSources();
    CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE,
                     m_layout.orientation() == QPageLayout::Landscape ? IDC_LANDSCAPE : IDC_PORTRAIT);
    // With no printer there is nothing to accept, so only cancelling is left.
    GetDlgItem(IDOK)->EnableWindow(!m_printers.isEmpty());
    return TRUE;
}

void CPrintSetupDialog::FillPapers()
{
    m_papers = PrinterPaperSizes(m_strPrinter);
    m_paperBox.ResetContent();
    // A page size the printer does not list falls to the first paper, which OnOK then takes.
    int chosen = 0;
    for (int i = 0; i < m_papers.size(); ++i) {
        m_paperBox.AddString(Cp932(m_papers[i].name()).GetString());
        // Compares the sizes and not the names, so a paper named differently by another printer is
        // still found.
        if (m_papers[i].isEquivalentTo(m_layout.pageSize()))
            chosen = i;
    }
    m_paperBox.SetCurSel(m_papers.isEmpty() ? -1 : chosen);
}

void CPrintSetupDialog::FillSources()
{
    m_sources = QStringList{QString()};
    m_sourceBox.ResetContent();
    m_sourceBox.AddString(platform::text::Cp932Literal("プリンタの既定").c_str());
    for (const CPaperSource& source : PrinterPaperSources(m_strPrinter)) {
        m_sources << source.keyword;
        m_sourceBox.AddString(Cp932(source.name).GetString());
    }
    // A keyword this printer lacks gives -1, raised to 0, the default.
    m_sourceBox.SetCurSel(std::max(0, static_cast<int>(m_sources.indexOf(m_strSource))));
}

void CPrintSetupDialog::OnPrinterChange()
{
    const int chosen = m_printerBox.GetCurSel();
    // Choosing the same printer again must not throw away the layout and source in use.
    if (chosen < 0 || chosen >= m_printers.size() || m_printers[chosen] == m_strPrinter)
        return;
    ChoosePrinter(m_printers[chosen]);
    FillPapers();
    FillSources();
}

void CPrintSetupDialog::ChoosePrinter(const QString& name)
{
    m_strPrinter = name;
    // Another printer starts at its own paper, orientation and source.
    m_strSource.clear();
    // If no printer object can be made, the layout before stays.
    if (const std::unique_ptr<QPrinter> printer = CreatePrinter(name))
        m_layout = printer->pageLayout();
}

void CPrintSetupDialog::OnOK()
{
    // No paper chosen (-1, an empty list) leaves the layout's page size as it was.
    const int paper = m_paperBox.GetCurSel();
    if (paper >= 0 && paper < m_papers.size())
        m_layout.setPageSize(m_papers[paper]);
    const int source = m_sourceBox.GetCurSel();
    m_strSource = source > 0 && source < m_sources.size() ? m_sources[source] : QString();
    m_layout.setOrientation(IsDlgButtonChecked(IDC_LANDSCAPE) ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Last, as the members must hold the answers when the dialog ends.
    CDialog::OnOK();
}
