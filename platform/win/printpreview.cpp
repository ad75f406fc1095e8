/*
 * Shows page images held by a preview printer context, scaled to the zoom, and turns the tool
 * bar's commands into zooming, closing or printing. BuildTemplate makes the buttons and the page
 * label, ShowPage fills the label, and WindowProc changes the zoom and calls ShowPage again. All
 * ways of closing handled here go through OnCancel, which ends the view's printing while the
 * context and the record are still owned by the dialog.
 */
#include "printpreview.h"

#include "commandids.h"
#include "printinfo.h"
#include "view.h"
#include "winapp.h"

#include "platform/gdi/printerdc.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The page's size in the window at zoom 1.
constexpr QSize kFittingSize(480, 640);

QPushButton* ToolButton(const char* text, UINT nID)
{
    auto* button = new QPushButton(QString::fromUtf8(text));
    button->setObjectName(QString::number(nID));
    // Otherwise Enter in the dialog would press whichever tool button has the focus or comes
    // first.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CPrintPreviewDlg::CPrintPreviewDlg(CView* pView, UINT nIDToolBar, std::unique_ptr<CPrintInfo> pInfo,
                                   std::unique_ptr<CPrinterDC> pDC)
    : m_pView(pView), m_pInfo(std::move(pInfo)), m_pDC(std::move(pDC))
{
    m_nIDTemplate = nIDToolBar;
}

CPrintPreviewDlg::~CPrintPreviewDlg() = default;

const std::vector<QImage>& CPrintPreviewDlg::GetPages() const { return m_pDC->GetPreviewPages(); }

BOOL CPrintPreviewDlg::BuildTemplate(UINT, QWidget* pDialog)
{
    pDialog->setWindowTitle(QStringLiteral("印刷プレビュー"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(ToolButton("拡大(&I)", AFX_ID_PREVIEW_ZOOMIN));
    bar->addWidget(ToolButton("縮小(&O)", AFX_ID_PREVIEW_ZOOMOUT));
    bar->addWidget(ToolButton("閉じる(&C)", AFX_ID_PREVIEW_CLOSE));
    bar->addWidget(ToolButton("印刷(&P)...", AFX_ID_PREVIEW_PRINT));
    bar->addStretch(1);
    m_pPage = new QLabel;
    m_pPage->setAlignment(Qt::AlignCenter);
    auto* scroll = new QScrollArea;
    scroll->setWidget(m_pPage);
    // The label grows to fill the scroll area, so a page smaller than the area is centred; a
    // larger one gets scroll bars.
    scroll->setWidgetResizable(true);
    scroll->setMinimumSize(kFittingSize + QSize(24, 24));
    auto* layout = new QVBoxLayout(pDialog);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);
    return TRUE;
}

BOOL CPrintPreviewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ShowPage();
    return TRUE;
}

// Shows the first page. Without pages the label is emptied.
void CPrintPreviewDlg::ShowPage()
{
    if (!m_pPage || GetPages().empty()) {
        if (m_pPage)
            m_pPage->clear();
        return;
    }
    // Scaled each time from the full image, not from the last pixmap, so zooming in after zooming
    // out loses nothing. The size is a bound and the page keeps its shape: at zoom 2 the bound is
    // 960 x 1280, and a page twice as wide as high becomes 960 x 480.
    const QImage& page = GetPages().front();
    m_pPage->setPixmap(QPixmap::fromImage(
        page.scaled(kFittingSize * m_nZoom, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

LRESULT CPrintPreviewDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        switch (LOWORD(wParam)) {
        case AFX_ID_PREVIEW_ZOOMIN:
            // Doubling and halving keep the zoom at 1, 2 or 4: at 4 the product 8 is cut to 4, and
            // at 1 the half, 0, is raised to 1.
            m_nZoom = std::min(m_nZoom * 2, 4);
            ShowPage();
            return 0;
        case AFX_ID_PREVIEW_ZOOMOUT:
            m_nZoom = std::max(m_nZoom / 2, 1);
            ShowPage();
            return 0;
        case AFX_ID_PREVIEW_CLOSE: OnCancel(); return 0;
        case AFX_ID_PREVIEW_PRINT:
            // The preview ends first, as its close button ends it; the
            // print command then prints the pages it showed.
            OnCancel();
            if (CWnd* main = AfxGetMainWnd())
                main->SendMessage(WM_COMMAND, ID_FILE_PRINT);
            return 0;
        default: break;
        }
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CPrintPreviewDlg::OnCancel()
{
    // The view must hear of the end once only, however often closing is asked for.
    if (m_bEnded)
        return;
    m_bEnded = true;
    // The view is given plain pointers; the dialog keeps ownership, so the view must not delete
    // them.
    m_pView->OnEndPrinting(m_pDC.get(), m_pInfo.get());
    m_pView->OnEndPrintPreview(m_pDC.get(), m_pInfo.get());
    DestroyWindow();
}
