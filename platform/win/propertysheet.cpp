/*
 * Shows a set of pages in one dialog, as tabs or, for a wizard, one after another under Back and
 * Next. The sheet keeps plain pointers to its pages and each page points back; both destructors
 * undo the link, so either may go first. While the window exists m_pTabs is set, and the tabs and
 * m_pages stay in the same order. A change of page asks the old one through OnKillActive, then
 * ShowPage places the new one, initialises it on its first showing and activates it. OK, Apply and
 * Cancel reach only pages that were initialised.
 */
#include "propertysheet.h"

#include "controlnotify.h"
#include "dlgtemplate.h"
#include "errorbarrier.h"
#include "wndwidget.h"

#include "platform/text/cp932.h"
#include "platform/text/qtext.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <span>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

namespace {

// A button of the sheet's row; the text is UTF-8.
struct CSheetButton {
    int nID;
    const char* text;
};

constexpr CSheetButton kSheetButtons[] = {
    {IDOK, "OK"}, {IDCANCEL, "キャンセル"}, {ID_APPLY_NOW, "適用(&A)"}, {IDHELP, "ヘルプ"}};
constexpr CSheetButton kWizardButtons[] = {
    {ID_WIZBACK, "< 戻る(&B)"}, {ID_WIZNEXT, "次へ(&N) >"}, {ID_WIZFINISH, "完了"}, {IDCANCEL, "キャンセル"},
    {IDHELP, "ヘルプ"}};

// Identifier 0 means no caption resource and gives an empty text.
CString CaptionOf(const CModuleState& module, UINT nIDCaption)
{
    CString caption;
    if (nIDCaption != 0)
        caption.LoadString(module, nIDCaption);
    return caption;
}

} // namespace

// ---------------------------------------------------------------------------
// CPropertyPage

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, const CModuleState& module)
    : CDialog(nIDTemplate), m_strCaption(CaptionOf(module, nIDCaption))
{
}

CPropertyPage::CPropertyPage(const CDlgTemplate& dlgTemplate, UINT nIDCaption, const CModuleState& module)
    : CDialog(dlgTemplate), m_strCaption(CaptionOf(module, nIDCaption))
{
    // Without a caption resource the template's own caption names the tab, turned from UTF-8 into
    // CP932 like the other captions here.
    if (nIDCaption == 0)
        m_strCaption = platform::text::Utf8ToCp932(dlgTemplate.caption ? dlgTemplate.caption : "").c_str();
}

CPropertyPage::~CPropertyPage()
{
    // A page may be destroyed while it is in a sheet; the sheet must not keep a pointer to it.
    if (m_pSheet)
        m_pSheet->RemovePage(this);
}

// A page is a plain child of the sheet: its keys (Enter, Escape) go on to
// the sheet's dialog.
QWidget* CPropertyPage::CreateWidget(const CREATESTRUCT&, QWidget* pParent)
{
    return new CWndWidget<QWidget>(this, false, pParent);
}

BOOL CPropertyPage::CreatePage(CPropertySheet* pSheet)
{
    // The flags belong to the window, not the object: a page shown again in a new window
    // initialises again.
    m_bInitialised = false;
    m_bFirstSetActive = true;
    m_bModified = FALSE;
    // Made without a size; ShowPage gives it the page area.
    if (!CreateEx(0, nullptr, nullptr, WS_CHILD, 0, 0, 0, 0, pSheet->GetSafeHwnd(), 0))
        return FALSE;
    if (!BuildTemplate(m_nIDTemplate, GetWidget())) {
        DestroyWindow();
        return FALSE;
    }
    ConnectControlNotifications(GetWidget(), GetSafeHwnd());
    return TRUE;
}

// Pages are initialised when first shown, not when made. The flag is set before the message, so
// that a page whose initialising leads back here is not initialised twice.
void CPropertyPage::InitialiseOnce()
{
    if (m_bInitialised || !GetSafeHwnd())
        return;
    m_bInitialised = true;
    SendMessage(WM_INITDIALOG);
}

// The first activation follows right after WM_INITDIALOG, so only later ones load the controls
// from the members again.
BOOL CPropertyPage::OnSetActive()
{
    if (m_bFirstSetActive)
        m_bFirstSetActive = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

// Stores the controls into the members; input that fails its check keeps the page shown.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

// The answer steers the wizard: 0 goes to the neighbouring page, -1 stays, and another value is
// the template identifier of the page to show.
LRESULT CPropertyPage::OnWizardBack() { return 0; }

LRESULT CPropertyPage::OnWizardNext() { return 0; }

BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(BOOL bChanged)
{
    // Kept here as well as sent, so that a page not yet in a sheet remembers its change.
    m_bModified = bChanged;
    if (m_pSheet)
        m_pSheet->SendMessage(bChanged ? PSM_CHANGED : PSM_UNCHANGED, GetSafeHwnd());
}

// ---------------------------------------------------------------------------
// CPropertySheet

BEGIN_COMMAND_MAP(CPropertySheet, CDialog)
    ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
    ON_COMMAND(ID_WIZBACK, OnWizardBack)
    ON_COMMAND(ID_WIZNEXT, OnWizardNext)
    ON_COMMAND(ID_WIZFINISH, OnWizardFinish)
END_COMMAND_MAP()

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage, const CModuleState& module)
    : CDialog(0u, pParentWnd), m_strCaption(CaptionOf(module, nIDCaption)), m_nStartPage(iSelectPage)
{
}

CPropertySheet::CPropertySheet(const char* pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(0u, pParentWnd), m_strCaption(pszCaption), m_nStartPage(iSelectPage)
{
}

// The window goes while this is still a sheet, so that its pages are let
// go of as a sheet's.
CPropertySheet::~CPropertySheet()
{
    DestroyWindow();
    // The pages are not the sheet's to delete; only their way back to it is cut.
    for (CPropertyPage* page : m_pages)
        page->m_pSheet = nullptr;
}

// Shows the sheet modeless; both style arguments are ignored.
BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD, DWORD)
{
    m_pParentWnd = pParentWnd;
    if (!CreateDialogWindow(pParentWnd, false))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    // A page already here is left where it is.
    if (!pPage || GetPageIndex(pPage) >= 0)
        return;
    // A page belongs to one sheet at a time, so it leaves its old one, and its window there,
    // first.
    if (pPage->m_pSheet)
        pPage->m_pSheet->RemovePage(pPage);
    pPage->m_pSheet = this;
    m_pages.push_back(pPage);
    // Before the window exists the page is only listed; BuildTemplate makes the windows of all
    // listed pages.
    if (!m_pTabs)
        return;
    // A page whose window cannot be made while the sheet shows is not added.
    if (!AddPageWindow(pPage)) {
        m_pages.pop_back();
        pPage->m_pSheet = nullptr;
        return;
    }
    FitToPages();
}

// A page that is not in the sheet has index -1, which the other overload ignores.
void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[static_cast<size_t>(nPage)];
    const bool wasActive = nPage == m_nActive;
    if (m_pTabs) {
        // Removing a tab can make Qt choose another and signal it, which would reach OnTabChosen
        // while the list and m_nActive still count the old page.
        const QSignalBlocker quiet(m_pTabs);
        m_pTabs->removeTab(nPage);
    }
    // Out of the list and unlinked before its window goes, so nothing run by the destroying finds
    // it in the sheet.
    m_pages.erase(m_pages.begin() + nPage);
    page->m_pSheet = nullptr;
    page->DestroyWindow();
    // The active page moved one place down: with page 3 active, removing page 1 makes it page 2.
    if (nPage < m_nActive)
        --m_nActive;
    // The shown page went: the one after it shows, or the last.
    if (wasActive) {
        m_nActive = -1;
        if (m_pTabs && !m_pages.empty())
            ShowPage(std::min(nPage, GetPageCount() - 1));
    }
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const
{
    const auto found = std::find(m_pages.begin(), m_pages.end(), pPage);
    return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

// Before the window exists, the page it will start with counts as the active one; null when that
// number is out of range.
CPropertyPage* CPropertySheet::GetActivePage() const
{
    return m_pTabs ? GetPage(m_nActive) : GetPage(static_cast<int>(m_nStartPage));
}

int CPropertySheet::GetActiveIndex() const { return m_pTabs ? m_nActive : static_cast<int>(m_nStartPage); }

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    // Without a window this only chooses the page to start with, and no page is asked.
    if (!m_pTabs) {
        m_nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    // The page shown already is neither left nor activated again.
    if (nPage == m_nActive)
        return TRUE;
    if (!LeaveActivePage())
        return FALSE;
    ShowPage(nPage);
    return TRUE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

void CPropertySheet::SetTitle(const char* lpszText)
{
    m_strCaption = lpszText;
    if (GetWidget())
        SetWindowText(lpszText);
}

// Shows the page without asking the one before; callers that must ask call LeaveActivePage first.
// The window must exist and the number be in range, as neither is checked here.
void CPropertySheet::ShowPage(int nPage)
{
    // Set first, so that the page's own handlers below already find it as the active page.
    m_nActive = nPage;
    CPropertyPage* page = m_pages[static_cast<size_t>(nPage)];
    {
        // The change is the sheet's own and must not come back as a user's choice of tab.
        const QSignalBlocker quiet(m_pTabs);
        m_pTabs->setCurrentIndex(nPage);
    }
    // The page fills the page area before it initialises, as its controls'
    // places may be measured there.
    QWidget* widget = page->GetWidget();
    widget->setGeometry(widget->parentWidget()->rect());
    if (QLayout* layout = widget->layout())
        layout->activate();
    page->InitialiseOnce();
    page->OnSetActive();
}

// With no active page there is nobody to refuse.
BOOL CPropertySheet::LeaveActivePage()
{
    CPropertyPage* page = GetActivePage();
    return !page || page->OnKillActive();
}

// ---------------------------------------------------------------------------
// The window

BOOL CPropertySheet::BuildTemplate(UINT, QWidget* pDialog)
{
    pDialog->setWindowTitle(platform::text::ToQString(m_strCaption.view()));
    m_pBody = new QWidget(pDialog);
    auto* column = new QVBoxLayout(m_pBody);
    m_pTabs = new QTabWidget(m_pBody);
    // In a wizard the buttons lead from page to page, so the user gets no tabs to jump with.
    if (IsWizard())
        m_pTabs->tabBar()->hide();
    column->addWidget(m_pTabs);
    auto* row = new QHBoxLayout;
    row->addStretch();
    column->addLayout(row);
    const std::span<const CSheetButton> buttons =
        IsWizard() ? std::span<const CSheetButton>(kWizardButtons) : std::span<const CSheetButton>(kSheetButtons);
    for (const CSheetButton& button : buttons) {
        auto* push = new QPushButton(QString::fromUtf8(button.text), m_pBody);
        push->setObjectName(QString::number(button.nID));
        row->addWidget(push);
        // The row keeps its height when a derived sheet hides the buttons
        // and puts its own in their place.
        row->addStrut(push->sizeHint().height());
    }
    // No page is shown yet; OnTabChosen ignores changes until ShowPage sets a number.
    m_nActive = -1;
    // One page that cannot be made fails the whole sheet.
    for (CPropertyPage* page : m_pages)
        if (!AddPageWindow(page))
            return FALSE;
    // Bound to the tab widget, so the connection ends with it at the latest.
    QObject::connect(m_pTabs, &QTabWidget::currentChanged, m_pTabs, [this](int nPage) { OnTabChosen(nPage); });
    return TRUE;
}

BOOL CPropertySheet::AddPageWindow(CPropertyPage* pPage)
{
    if (!pPage->CreatePage(this))
        return FALSE;
    // Qt makes the first tab added the current one and signals that; showing a page is left to
    // ShowPage.
    const QSignalBlocker quiet(m_pTabs);
    m_pTabs->addTab(pPage->GetWidget(), platform::text::ToQString(pPage->m_strCaption.view()));
    return TRUE;
}

// Makes room for a page added while the sheet shows. The window only grows: at 400 x 300 with a
// body of 380 x 340 it becomes 400 x 340.
void CPropertySheet::FitToPages()
{
    m_pBody->adjustSize();
    m_pBody->layout()->setGeometry(m_pBody->rect());
    GetWidget()->resize(GetWidget()->size().expandedTo(m_pBody->size()));
}

BOOL CPropertySheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    const DWORD flags = m_psh.dwFlags;
    if (IsWizard()) {
        // The flags may have been set before there were buttons; they are applied now.
        SetWizardButtons(m_dwWizardButtons);
    } else {
        // A modeless sheet applies as it goes and has no buttons of its own.
        const bool buttons = IsModal();
        ShowButton(IDOK, buttons, true);
        ShowButton(IDCANCEL, buttons, true);
        // Disabled at first; UpdateApplyNow enables it once a page reports a change.
        ShowButton(ID_APPLY_NOW, buttons && !(flags & PSH_NOAPPLYNOW), false);
        SetDefID(IDOK);
    }
    ShowButton(IDHELP, (flags & PSH_HASHELP) != 0, true);
    // As large as the largest page and the buttons shown, which have their
    // places now for a derived sheet to measure. The body is no layout of
    // the window's, and a hidden window passes on no resize: its layout is
    // set at the body's size here, or the buttons keep the places of the
    // body's first, default size.
    m_pBody->adjustSize();
    m_pBody->layout()->activate();
    m_pBody->layout()->setGeometry(m_pBody->rect());
    GetWidget()->resize(m_pBody->size());
    // A start page past the end becomes the last: 5 among three pages shows page 2.
    if (!m_pages.empty())
        ShowPage(std::min(static_cast<int>(m_nStartPage), GetPageCount() - 1));
    return TRUE;
}

void CPropertySheet::OnDestroy()
{
    // Cut before the window comes down, as tabs going one by one would signal changes of page.
    if (m_pTabs)
        QObject::disconnect(m_pTabs, &QTabWidget::currentChanged, nullptr, nullptr);
    // A null m_pTabs tells the other methods that there is no window; without this they would use
    // a deleted widget.
    m_pTabs = nullptr;
    m_pBody = nullptr;
    m_nActive = -1;
    CDialog::OnDestroy();
}

// SetModified sends these with the page's window handle in wParam, by which the page is found. A
// handle of no page here changes no flag.
LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == PSM_CHANGED || message == PSM_UNCHANGED) {
        for (CPropertyPage* page : m_pages)
            if (page->GetSafeHwnd() == static_cast<HWND>(wParam))
                page->m_bModified = message == PSM_CHANGED;
        UpdateApplyNow();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// The user chose a tab, and Qt shows its page already: the page shown
// before may refuse to be left (or throw), and its tab comes back.
void CPropertySheet::OnTabChosen(int nPage)
{
    // Nothing to do for the page already active, or while no page has been shown.
    if (nPage == m_nActive || m_nActive < 0)
        return;
    const CDispatchGuard guard;
    const int previous = m_nActive;
    // Stays FALSE when the page throws, so that an error counts as a refusal.
    BOOL left = FALSE;
    AfxCallHandler([&] { left = LeaveActivePage(); });
    if (!left) {
        // Looked at again, as the page's own code has run in between and may have ended the
        // window.
        if (m_pTabs) {
            const QSignalBlocker quiet(m_pTabs);
            m_pTabs->setCurrentIndex(previous);
        }
        return;
    }
    AfxCallHandler([&] { ShowPage(nPage); });
}

// Does nothing when the sheet lacks the button: a wizard has no OK, a plain sheet no Next.
void CPropertySheet::ShowButton(int nID, bool bShow, bool bEnable)
{
    if (CWnd* button = GetDlgItem(nID)) {
        button->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        button->EnableWindow(bEnable);
    }
}

// One changed page is enough to enable Apply; a wizard has no such button and is left alone.
void CPropertySheet::UpdateApplyNow()
{
    const bool modified = std::any_of(m_pages.begin(), m_pages.end(), [](const CPropertyPage* p) { return p->m_bModified; });
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
        apply->EnableWindow(modified);
}

// ---------------------------------------------------------------------------
// The buttons

bool CPropertySheet::ApplyPages()
{
    // A copy, as a page's OnApply may add or remove pages, which would upset a loop over the list
    // itself.
    const std::vector<CPropertyPage*> pages = m_pages;
    for (CPropertyPage* page : pages)
        if (page->m_bInitialised && !page->OnApply())
            return false;
    for (CPropertyPage* page : m_pages)
        page->m_bModified = FALSE;
    UpdateApplyNow();
    return true;
}

// Only the active page needs its controls stored here, as the others did so when they were left. A
// refusal by any page keeps the sheet open.
void CPropertySheet::OnOK()
{
    if (LeaveActivePage() && ApplyPages())
        EndDialog(IDOK);
}

void CPropertySheet::OnApplyNow()
{
    if (LeaveActivePage())
        ApplyPages();
}

void CPropertySheet::OnCancel()
{
    // Only the active page can stop the cancelling; after that each initialised page is told to
    // reset.
    if (CPropertyPage* page = GetActivePage(); page && !page->OnQueryCancel())
        return;
    const std::vector<CPropertyPage*> pages = m_pages;
    for (CPropertyPage* page : pages)
        if (page->m_bInitialised)
            page->OnReset();
    EndDialog(IDCANCEL);
}

// Next and Finish share one place: either finish flag shows Finish and hides Next. PSWIZB_BACK
// with PSWIZB_NEXT enables both; PSWIZB_BACK with PSWIZB_DISABLEDFINISH shows Finish greyed in
// place of Next.
void CPropertySheet::SetWizardButtons(DWORD dwFlags)
{
    // Kept even without a window, for OnInitDialog to apply.
    m_dwWizardButtons = dwFlags;
    if (!GetWidget())
        return;
    const bool finish = dwFlags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH);
    ShowButton(ID_WIZBACK, true, dwFlags & PSWIZB_BACK);
    ShowButton(ID_WIZNEXT, !finish, dwFlags & PSWIZB_NEXT);
    ShowButton(ID_WIZFINISH, finish, dwFlags & PSWIZB_FINISH);
    SetDefID(finish ? ID_WIZFINISH : ID_WIZNEXT);
}

// Leaves Finish as the only way on, under the given text. Unlike the wizard flags the text is not
// kept, so a call before the window exists has no effect.
void CPropertySheet::SetFinishText(const char* lpszText)
{
    if (!GetWidget())
        return;
    SetDlgItemText(ID_WIZFINISH, lpszText);
    ShowButton(ID_WIZBACK, false, false);
    ShowButton(ID_WIZNEXT, false, false);
    ShowButton(ID_WIZFINISH, true, true);
    SetDefID(ID_WIZFINISH);
}

// Goes where a page's answer points. From page 1, Next with answer 0 shows page 2; an answer of
// 130 shows the page whose template is 130, wherever it stands. A step past either end, or an
// identifier no page has, stays on the page.
void CPropertySheet::MoveTo(LRESULT answer, int nStep)
{
    if (answer == -1)
        return;
    int target = m_nActive + nStep;
    if (answer != 0) {
        const auto found = std::find_if(m_pages.begin(), m_pages.end(), [answer](const CPropertyPage* page) {
            return static_cast<LRESULT>(page->m_nIDTemplate) == answer;
        });
        target = found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
    }
    if (target >= 0 && target < GetPageCount() && target != m_nActive)
        ShowPage(target);
}

void CPropertySheet::OnWizardBack()
{
    CPropertyPage* page = GetActivePage();
    // The page's values are stored before its handler runs, so the handler can decide by them; a
    // page that refuses to be left is not asked.
    if (page && LeaveActivePage())
        MoveTo(page->OnWizardBack(), -1);
}

void CPropertySheet::OnWizardNext()
{
    CPropertyPage* page = GetActivePage();
    if (page && LeaveActivePage())
        MoveTo(page->OnWizardNext(), 1);
}

void CPropertySheet::OnWizardFinish()
{
    // The pages' OnApply is not called on this way; a wizard's result is what its pages stored as
    // they were left. The caller tells finishing from cancelling by ID_WIZFINISH.
    CPropertyPage* page = GetActivePage();
    if (page && LeaveActivePage() && page->OnWizardFinish())
        EndDialog(ID_WIZFINISH);
}
