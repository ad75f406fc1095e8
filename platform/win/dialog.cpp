#include "dialog.h"

#include "controlnotify.h"
#include "dataexchange.h"
#include "dlgtemplate.h"
#include "menu.h"
#include "menuwidgets.h"
#include "errorbarrier.h"
#include "winapp.h"
#include "wndwidget.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

// Enter and Escape press the dialog's default and Cancel buttons as the
// old dialogs did; Qt's other ways of ending a dialog (accept, reject)
// become the dialog's OK and Cancel commands.
class CDialogWidget : public CWndWidget<QDialog> {
public:
    using CWndWidget::CWndWidget;

    void accept() override { Command(IDOK); }
    void reject() override { Command(IDCANCEL); }

protected:
    // A control shown after the window opened (a busy bar while work runs)
    // asks for room its layout did not count while it was hidden: the
    // window grows to what the layout then needs, as it did when it opened.
    bool event(QEvent* event) override
    {
        // Read before the event is handled: handling may delete the window.
        const QEvent::Type type = event->type();
        const bool placed = type == QEvent::Show ||
                            ((type == QEvent::Move || type == QEvent::Resize) && !event->spontaneous());
        const bool handled = CWndWidget::event(event);
        // A dialog that paints itself takes its keys as its messages, which
        // Qt then handles no further: its Enter and Escape still press its
        // buttons.
        if (type == QEvent::KeyPress && handled && m_bPaintsItself)
            PressButtonForKey(static_cast<QKeyEvent*>(event));
        if (type == QEvent::LayoutRequest && m_pWnd && isWindow())
            if (const QLayout* grid = layout()) {
                const QSize need = grid->totalMinimumSize();
                if (need.width() > width() || need.height() > height()) {
                    setMinimumSize(minimumSize().expandedTo(need));
                    resize(size().expandedTo(need));
                }
            }
        // What the program does to the window (it opens, a button grows
        // it, it is moved to a place) leaves it inside the screen; where
        // the user drags it is the user's.
        if (placed && isWindow() && isVisible())
            KeepInsideScreen();
        return handled;
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!PressButtonForKey(event))
            QDialog::keyPressEvent(event);
    }

private:
    // Enter or Escape pressed the dialog's default or Cancel button: whether
    // the key was one of them.
    bool PressButtonForKey(const QKeyEvent* event)
    {
        const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
        if (!m_pWnd || !(enter || escape))
            return false;
        const CDispatchGuard guard;
        static_cast<CDialog*>(m_pWnd)->PressDialogKey(enter);
        return true;
    }

    // Moved up or left as far as it reaches past the screen's available
    // area; a window larger than the area keeps its top-left corner in it.
    void KeepInsideScreen()
    {
        const QScreen* display = screen();
        if (!display)
            return;
        const QRect area = display->availableGeometry();
        const QRect frame = frameGeometry();
        QPoint shift(std::min(0, area.right() - frame.right()), std::min(0, area.bottom() - frame.bottom()));
        shift.rx() = std::max(shift.x(), area.left() - frame.left());
        shift.ry() = std::max(shift.y(), area.top() - frame.top());
        if (!shift.isNull())
            move(pos() + shift);
    }

    void Command(int nID)
    {
        if (!m_pWnd)
            return;
        const CDispatchGuard guard;
        ::SendMessage(m_pWnd->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), BN_CLICKED), 0);
    }
};

BEGIN_COMMAND_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_COMMAND_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(const CDlgTemplate& dlgTemplate, CWnd* pParentWnd) : CDialog(dlgTemplate.nIDD, pParentWnd)
{
    m_pTemplate = &dlgTemplate;
}

QWidget* CDialog::CreateWidget(const CREATESTRUCT&, QWidget* pParent) { return new CDialogWidget(this, PaintsItself(), pParent); }

BOOL CDialog::BuildTemplate(UINT, QWidget* pDialog)
{
    return m_pTemplate ? BuildDlgTemplate(*m_pTemplate, this, pDialog) : TRUE;
}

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
    // The controls have their places when the dialog initialises, as a
    // template's had: OnInitDialog may measure and move them.
    if (QLayout* layout = GetWidget()->layout()) {
        GetWidget()->adjustSize();
        layout->activate();
    }
    // A declared default push button is the default; else OK, as before.
    UINT nDefID = IDOK;
    for (QWidget* control : ControlsOf(GetWidget())) {
        bool numeric = false;
        const UINT nID = control->objectName().toUInt(&numeric);
        if (auto* button = qobject_cast<QPushButton*>(control); button && button->isDefault() && numeric)
            nDefID = nID;
    }
    SetDefID(nDefID);
    const HWND hWnd = GetSafeHwnd();
    SendMessage(WM_INITDIALOG);
    if (!::IsWindow(hWnd))
        return FALSE;
    GrowToContents();
    return TRUE;
}

// What OnInitDialog filled in (texts, items, a remembered smaller size)
// may ask for more room than the window has: it grows to the least its
// layout needs, so that every control shows whole when it opens.
void CDialog::GrowToContents()
{
    QWidget* const dialog = GetWidget();
    QLayout* const layout = dialog ? dialog->layout() : nullptr;
    if (!layout)
        return;
    layout->invalidate();
    layout->activate();
    const QSize need = layout->totalMinimumSize();
    dialog->setMinimumSize(dialog->minimumSize().expandedTo(need));
    dialog->resize(dialog->size().expandedTo(need));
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
    if (!m_pTemplate || m_pTemplate->visible)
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

void CDialog::SetDefID(UINT nID)
{
    m_nDefID = nID;
    if (!GetWidget())
        return;
    const QString name = QString::number(nID);
    for (QWidget* control : ControlsOf(GetWidget()))
        if (auto* button = qobject_cast<QPushButton*>(control))
            button->setDefault(button->objectName() == name);
}

DWORD CDialog::GetDefID() const { return MAKELONG(static_cast<WORD>(m_nDefID), DC_HASDEFID); }

BOOL CDialog::SetMenu(CMenu* pMenu)
{
    QWidget* const dialog = GetWidget();
    QLayout* const layout = dialog ? dialog->layout() : nullptr;
    if (!layout)
        return FALSE;
    auto* bar = qobject_cast<QMenuBar*>(layout->menuBar());
    if (!pMenu) {
        layout->setMenuBar(nullptr);
        delete bar;
        return TRUE;
    }
    if (!bar) {
        bar = new QMenuBar(dialog);
        layout->setMenuBar(bar);
    }
    FillMenuBar(bar, pMenu->GetSafeHmenu(), GetSafeHwnd());
    return TRUE;
}

void CDialog::SetSizeGrip(BOOL bShow)
{
    if (auto* dialog = qobject_cast<QDialog*>(GetWidget()))
        dialog->setSizeGripEnabled(bShow != FALSE);
}

void CDialog::SettleSizeAsMinimum()
{
    auto* dialog = qobject_cast<QDialog*>(GetWidget());
    if (!dialog)
        return;
    dialog->setSizeGripEnabled(true);
    dialog->adjustSize();
    if (QLayout* layout = dialog->layout())
        layout->activate();
    dialog->setMinimumSize(dialog->size());
}

void CDialog::SetMinTrackSize(CSize size)
{
    QWidget* const dialog = GetWidget();
    if (!dialog)
        return;
    // The window's frame is not the widget's: the least size is the
    // client's share of the window size asked for.
    const QSize frame = dialog->frameGeometry().size() - dialog->size();
    dialog->setMinimumSize(QSize(size.cx, size.cy) - frame);
}

void CDialog::PressDialogKey(bool enter)
{
    const int nID = enter ? static_cast<int>(m_nDefID) : IDCANCEL;
    CWnd* button = GetDlgItem(nID);
    if (button && !button->IsWindowEnabled())
        return;
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), BN_CLICKED),
                static_cast<LPARAM>(button ? button->GetSafeHwnd() : 0));
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case DM_SETDEFID:
        SetDefID(static_cast<UINT>(wParam));
        return TRUE;
    case DM_GETDEFID:
        return GetDefID();
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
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
