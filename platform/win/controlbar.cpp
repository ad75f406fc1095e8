#include "controlbar.h"

#include "errorbarrier.h"
#include "framewnd.h"
#include "statustips.h"
#include "wndwidget.h"

#include <QtWidgets/QToolBar>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

namespace {

// A bar's Qt tool bar, sized by the bar's CalcFixedLayout.
class CControlBarWidget : public CWndWidget<QToolBar> {
public:
    using CWndWidget::CWndWidget;

    // A bar's layout that throws gets what its contents ask for.
    QSize sizeHint() const override
    {
        if (!m_pWnd)
            return QToolBar::sizeHint();
        CSize size;
        if (!AfxCallHandler([&] {
                size = static_cast<CControlBar*>(m_pWnd)->CalcFixedLayout(TRUE, orientation() == Qt::Horizontal);
            }))
            return QToolBar::sizeHint();
        return QSize(size.cx, size.cy);
    }
    QSize ContentsSizeHint() const { return QToolBar::sizeHint(); }
};

} // namespace

CControlBar::~CControlBar()
{
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
}

BOOL CControlBar::CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd);
    if (!frame)
        return FALSE;
    // The low word holds the bar's own style, the high word the window's.
    m_dwBarStyle = dwStyle & 0xFFFF;
    if (!Create(nullptr, nullptr, (dwStyle & 0xFFFF0000) | WS_CHILD, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    m_pDockSite = frame;
    frame->AddControlBar(this);
    // A floating bar is a window of its own.
    ForwardStatusTips(GetWidget(), frame);
    return TRUE;
}

QWidget* CControlBar::CreateWidget(const CREATESTRUCT&, QWidget* pParent)
{
    auto* bar = new CControlBarWidget(this, false, pParent);
    bar->setMovable(false);
    bar->setFloatable(false);
    return bar;
}

QToolBar* CControlBar::GetToolBarWidget() const { return qobject_cast<QToolBar*>(GetWidget()); }

CSize CControlBar::CalcFixedLayout(BOOL, BOOL)
{
    const auto* bar = dynamic_cast<const CControlBarWidget*>(GetWidget());
    const QSize size = bar ? bar->ContentsSizeHint() : QSize();
    return CSize(size.width(), size.height());
}

void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
    if (QToolBar* tool = GetToolBarWidget()) {
        tool->setMovable(m_dwDockStyle != 0);
        tool->setFloatable(m_dwDockStyle != 0);
    }
}

BOOL CControlBar::IsVisible() const
{
    if (m_nDelayedShow >= 0)
        return m_nDelayedShow;
    return GetWidget() && !GetWidget()->isHidden();
}

BOOL CControlBar::IsFloating() const
{
    const QToolBar* tool = GetToolBarWidget();
    return tool && tool->isFloating();
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // What the bar's buttons and controls say is meant for its frame,
    // unless the bar's own map answers it (a box of the bar's own).
    if (message == WM_COMMAND && m_pDockSite)
        return OnCommand(wParam, lParam) ? 0 : m_pDockSite->SendMessage(message, wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
}

void CControlBar::OnDestroy()
{
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
    CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}
