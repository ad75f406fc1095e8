#pragma once
// CPrintPreviewDlg: the framework's print preview, a modeless window over
// the main window that shows the pages a view printed on a preview context,
// one at a time, whole or enlarged, under the preview tool bar (拡大 and
// 縮小 change the size, 閉じる closes, 印刷 closes and prints what was
// shown with the main window's print command). Closing it ends the view's
// printing (OnEndPrinting, then OnEndPrintPreview). Made and kept by its
// view.
// User-interface thread only.

#include "dialog.h"

#include <QImage>

#include <memory>
#include <vector>

class CPrinterDC;
class CView;
class QLabel;
struct CPrintInfo;

// The preview tool bar's buttons.
enum : UINT {
    AFX_ID_PREVIEW_CLOSE = 0xE300,
    AFX_ID_PREVIEW_PRINT = 0xE304,
    AFX_ID_PREVIEW_ZOOMIN = 0xE305,
    AFX_ID_PREVIEW_ZOOMOUT = 0xE306,
};

class CPrintPreviewDlg : public CDialog {
public:
    // The run's record and the preview context its pages were printed on.
    CPrintPreviewDlg(CView* pView, UINT nIDToolBar, std::unique_ptr<CPrintInfo> pInfo,
                     std::unique_ptr<CPrinterDC> pDC);
    ~CPrintPreviewDlg() override;

    // The pages as the printer would print them.
    const std::vector<QImage>& GetPages() const;
    // Shown at this many times the page's fitting size: 1, 2 or 4.
    int GetZoom() const { return m_nZoom; }

protected:
    BOOL BuildTemplate(UINT nIDTemplate, QWidget* pDialog) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowPage();

    CView* m_pView;
    std::unique_ptr<CPrintInfo> m_pInfo;
    std::unique_ptr<CPrinterDC> m_pDC;
    QLabel* m_pPage = nullptr;
    int m_nZoom = 1;
    bool m_bEnded = false;
};
