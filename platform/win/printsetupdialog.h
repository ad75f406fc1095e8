#pragma once
// CPrintSetupDialog: the print setup ("プリンタの設定"): the printer, chosen
// among those there are whether or not one is the default, and its paper
// and orientation. The dialog only asks; the application makes the choice
// its printer (CWinApp::OnFilePrintSetup). User-interface thread only.

#include "combobox.h"
#include "dialog.h"

#include <QPageLayout>
#include <QStringList>

class CPrintSetupDialog : public CDialog {
public:
    // The identifiers of the old platform's print setup dialog.
    enum {
        IDD = 0x7006,
        IDC_PRINTER = 0x0473,
        IDC_PAPER = 0x0471,
        IDC_PORTRAIT = 0x0420,
        IDC_LANDSCAPE = 0x0421,
    };
    // The printers by name; the one shown first with its paper and
    // orientation (a name not among them: the first printer, at its own
    // paper and orientation).
    CPrintSetupDialog(const QStringList& printers, const QString& printer, const QPageLayout& layout,
                      CWnd* pParent = nullptr);

    // What the user chose, after IDOK.
    const QString& GetPrinterName() const { return m_strPrinter; }
    const QPageLayout& GetPageLayout() const { return m_layout; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    DECLARE_COMMAND_MAP()

private:
    void OnPrinterChange();
    // The printer the dialog shows, at its own paper and orientation.
    void ChoosePrinter(const QString& name);
    // The chosen printer's papers in the list, the current page size chosen.
    void FillPapers();

    QStringList m_printers;
    QString m_strPrinter;
    QPageLayout m_layout;
    QList<QPageSize> m_papers;
    CComboBox m_printerBox;
    CComboBox m_paperBox;
};
