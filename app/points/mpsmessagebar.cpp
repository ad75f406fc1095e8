/*
 * Builds the map-server bar and its message window from two dialog templates held in memory.
 * Creating the bar also creates the message window, so later calls just fill fields and show or
 * hide what exists. ShowMessage looks up the map afresh through the parent frame's active view,
 * and closing the message window hides it instead of destroying it.
 */
#include "mpsmessagebar.h"

#include "app/map/kivmap.h"
#include "platform/gdi/gdiqt.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/framewnd.h"
#include "platform/win/sysmetrics.h"
#include "platform/win/view.h"

#include <QtGui/QPalette>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QWidget>

namespace {

// The last two numbers of an entry are its row and column; the title stands in column 1, the one
// Create stretches.
const CDlgItem kBarItems[] = {
    {CMessageDialogBar::IDC_MODE, CDlgItem::PushButton, "", 0, 0, 0},
    {CMessageDialogBar::IDC_TITLE, CDlgItem::Edit, "", ES_READONLY, 0, 1},
    {IDC_STATIC, CDlgItem::Static, "ﾃｰﾏ：", 0, 0, 2},
    {CMessageDialogBar::IDC_THEME, CDlgItem::Edit, "", ES_READONLY, 0, 3},
    {CMessageDialogBar::IDC_END, CDlgItem::PushButton, "表示終了", 0, 0, 4},
    {CMessageDialogBar::IDC_SPARE, CDlgItem::Edit, "", ES_READONLY, 0, 5},
};
const CDlgTemplate kBarTemplate{CMessageDialogBar::IDD, "", kBarItems};

const CDlgItem kMessageItems[] = {
    {CMPSMessageDialog::IDC_MESSAGE, CDlgItem::Edit, "", ES_MULTILINE | ES_READONLY, 0, 0},
};
// Made with the bar, hidden until a script has a message.
const CDlgTemplate kMessageTemplate{CMPSMessageDialog::IDD, "マップサーバ メッセージ", kMessageItems, {200, 60}, false};

// Drawn on the tooltip colour, as the bar's theme and the message were.
void PaintOnInfoColour(CWnd* pControl)
{
    QWidget* widget = pControl ? pControl->GetWidget() : nullptr;
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, QColor::fromRgb(platform::gdi::ToPixel(GetSysColor(COLOR_INFOBK))));
    palette.setColor(QPalette::Text, QColor::fromRgb(platform::gdi::ToPixel(GetSysColor(COLOR_INFOTEXT))));
    widget->setPalette(palette);
}

} // namespace

CMPSMessageDialog::CMPSMessageDialog() : CDialog(kMessageTemplate) {}

void CMPSMessageDialog::SetText(const char* lpszText) { SetDlgItemText(IDC_MESSAGE, lpszText); }

BOOL CMPSMessageDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    PaintOnInfoColour(GetDlgItem(IDC_MESSAGE));
    // Applies when the window is made again after a close; the first time the template's placing
    // stands.
    if (m_bRemembered)
        MoveWindow(&m_rcWindow);
    return TRUE;
}

void CMPSMessageDialog::OnCancel()
{
    // The base class is not called: the window stays alive, so ShowMessage can show it again
    // without creating it.
    GetWindowRect(&m_rcWindow);
    m_bRemembered = TRUE;
    ShowWindow(SW_HIDE);
}

CMessageDialogBar::CMessageDialogBar() : CDialogBar(kBarTemplate) {}

CMessageDialogBar::~CMessageDialogBar()
{
    // A bar whose window was never made has no message window to destroy.
    if (m_message.GetSafeHwnd())
        m_message.DestroyWindow();
}

BOOL CMessageDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    if (!CDialogBar::Create(pParentWnd, nIDTemplate, nStyle, nID))
        return FALSE;
    if (CWnd* mode = GetDlgItem(IDC_MODE))
        mode->ShowWindow(SW_HIDE);
    PaintOnInfoColour(GetDlgItem(IDC_THEME));
    // The bar has a row of its own, whose room beyond what each field asks
    // goes to the script's path: a theme is a few words, the last field
    // stays empty.
    if (auto* grid = qobject_cast<QGridLayout*>(GetDlgItem(IDC_TITLE)->GetWidget()->parentWidget()->layout()))
        grid->setColumnStretch(1, 1);
    // Made last, as a child of a bar that already exists; its result becomes the result of Create.
    return m_message.Create(CMPSMessageDialog::IDD, this);
}

void CMessageDialogBar::SetModeButton(BOOL bShow, const char* lpszCaption)
{
    if (CWnd* button = GetDlgItem(IDC_MODE)) {
        button->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        button->SetWindowText(lpszCaption);
    }
}

BOOL CMessageDialogBar::IsModeButtonShown() const
{
    const CWnd* button = GetDlgItem(IDC_MODE);
    // The style bit is the button's own. IsWindowVisible would ask the parents too and answer
    // FALSE while the bar is hidden.
    return button && (button->GetStyle() & WS_VISIBLE);
}

void CMessageDialogBar::SetTitle(const char* lpszText) { SetDlgItemText(IDC_TITLE, lpszText); }

void CMessageDialogBar::SetTheme(const char* lpszText) { SetDlgItemText(IDC_THEME, lpszText); }

void CMessageDialogBar::ShowMessage(const char* lpszText)
{
    if (!m_message.GetSafeHwnd())
        return;
    if (!lpszText || !*lpszText) {
        m_message.ShowWindow(SW_HIDE);
        return;
    }
    const CFrameWnd* frame = GetParentFrame();
    const CView* view = frame ? frame->GetActiveView() : nullptr;
    // With no active view or no map control the window appears where it last stood.
    if (const CWnd* map = view ? view->GetDlgItem(kMapControlID) : nullptr) {
        CPoint corner(0, 0);
        map->ClientToScreen(&corner);
        CRect placed;
        m_message.GetWindowRect(&placed);
        // Moves by the difference, which keeps the size: a corner at 300,200 and a window at
        // 120,90 give a shift of 180,110.
        placed.OffsetRect(corner.x - placed.left, corner.y - placed.top);
        m_message.MoveWindow(&placed);
    }
    // Shown without being activated, so a script's message does not take the keyboard from the
    // window in use.
    m_message.ShowWindow(SW_SHOWNOACTIVATE);
    m_message.SetText(lpszText);
}
