#pragma once
// CPrintSetupDialog: the print setup ("プリンタの設定"): the printer, chosen
// among those there are whether or not one is the default, its paper,
// paper source and orientation. The dialog only asks; the application
// makes the choice its printer (CWinApp::OnFilePrintSetup).
// User-interface thread only.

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
        IDC_SOURCE = 0x0472,
        IDC_PORTRAIT = 0x0420,
        IDC_LANDSCAPE = 0x0421,
    };
    // The printers by name; the one shown first with its paper, orientation
    // and paper source (a name not among them: the first printer, at its
    // own paper, orientation and source). An empty source keyword is the
    // printer's own default.
    CPrintSetupDialog(const QStringList& printers, const QString& printer, const QPageLayout& layout,
                      const QString& source, CWnd* pParent = nullptr);

    // What the user chose, after IDOK.
    const QString& GetPrinterName() const { return m_strPrinter; }
    const QPageLayout& GetPageLayout() const { return m_layout; }
    const QString& GetPaperSource() const { return m_strSource; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    DECLARE_COMMAND_MAP()

private:
    void OnPrinterChange();
    // The printer the dialog shows, at its own paper, orientation and source.
    void ChoosePrinter(const QString& name);
    // The chosen printer's papers in the list, the current page size chosen.
    void FillPapers();
    // The chosen printer's sources after its own default, the current one
    // chosen.
    void FillSources();

    QStringList m_printers;
    QString m_strPrinter;
    QPageLayout m_layout;
    QString m_strSource;
    QList<QPageSize> m_papers;
    QStringList m_sources;  // keywords of the source list's lines
    CComboBox m_printerBox;
    CComboBox m_paperBox;
    CComboBox m_sourceBox;
};
