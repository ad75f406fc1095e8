#pragma once
// CPropertySheet and CPropertyPage: a dialog of pages shown one at a time,
// under tabs or, in wizard mode, one after another with Back, Next and
// Finish; modal (DoModal) or modeless (Create).
//
// A page is a dialog whose controls are declared (dlgtemplate.h) or built
// in code. Every page's window is made with the sheet's, so that the sheet
// is as large as its largest page, but a page is initialised (OnInitDialog,
// which fills its controls) only when first shown; only such visited pages
// are applied or reset. What happens when:
//   - showing a page: its OnSetActive (which fills the controls again);
//   - leaving it (another tab, SetActivePage, Back, Next, Finish, OK,
//     Apply): its OnKillActive, which exchanges and checks the data; FALSE
//     keeps the page;
//   - Next and Back: then the page's OnWizardNext or OnWizardBack, which
//     answer 0 for the page after or before, -1 to stay, or the template
//     identifier of the page to go to;
//   - Finish: then OnWizardFinish (FALSE stays); DoModal gives ID_WIZFINISH;
//   - OK and Apply: then OnApply of every visited page (FALSE keeps the
//     sheet open); Apply is enabled while a page says SetModified(TRUE);
//   - Cancel, Escape or the close box: the shown page's OnQueryCancel
//     (FALSE stays), then OnReset of every visited page.
//
// The sheet's buttons are named by their identifiers: IDOK, IDCANCEL,
// ID_APPLY_NOW (hidden with PSH_NOAPPLYNOW) and IDHELP (shown with
// PSH_HASHELP); a wizard has ID_WIZBACK, ID_WIZNEXT or ID_WIZFINISH in one
// place, IDCANCEL and IDHELP. A modeless sheet that is no wizard shows none.
// A derived sheet's OnInitDialog, after the base's, may hide, rename or add
// buttons (CreateDlgItem) and widen the sheet to place a window of its own
// beside the pages: the pages and the sheet's buttons keep their places.
//
// The sheet and its pages belong to the caller; a page added to a sheet
// stays added across DoModal calls and leaves the sheet when it is
// destroyed. Captions given as text are CP932, as window texts are.
// User-interface thread only.

#include "dialog.h"

#include "platform/core/cstring.h"

#include <vector>

class QTabWidget;
class QWidget;
class CPropertySheet;

// The sheet's buttons.
enum : int { ID_APPLY_NOW = 0x3021, ID_WIZBACK = 0x3023, ID_WIZNEXT = 0x3024, ID_WIZFINISH = 0x3025 };

// A page tells its sheet (wParam: the page's window) that it holds changes
// to apply, or none any more.
enum : UINT { PSM_CHANGED = WM_USER + 104, PSM_UNCHANGED = WM_USER + 109 };

// The wizard buttons that SetWizardButtons enables (Finish takes Next's place).
enum : DWORD { PSWIZB_BACK = 0x1, PSWIZB_NEXT = 0x2, PSWIZB_FINISH = 0x4, PSWIZB_DISABLEDFINISH = 0x8 };

enum : DWORD { PSH_WIZARD = 0x0020, PSH_NOAPPLYNOW = 0x0080, PSH_HASHELP = 0x0200 };

struct PROPSHEETHEADER {
    DWORD dwFlags = 0;
};

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    // The tab shows string nIDCaption of the calling module, or else the
    // template's caption.
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0, const CModuleState& module = AfxGetModuleState());
    explicit CPropertyPage(const CDlgTemplate& dlgTemplate, UINT nIDCaption = 0,
                           const CModuleState& module = AfxGetModuleState());
    ~CPropertyPage() override;

    // The base fills the controls again, except right after OnInitDialog did.
    virtual BOOL OnSetActive();
    // The base exchanges and checks the data.
    virtual BOOL OnKillActive();
    // The base calls OnOK and agrees.
    virtual BOOL OnApply();
    // The base calls OnCancel.
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();
    // Enables the sheet's Apply while any page holds changes.
    void SetModified(BOOL bChanged = TRUE);

protected:
    // A page's OK and Cancel keep its values and do nothing else.
    void OnOK() override;
    void OnCancel() override;
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;

    CString m_strCaption;  // the tab's text

private:
    friend class CPropertySheet;
    // The page's window in the sheet, its controls built but not filled.
    BOOL CreatePage(CPropertySheet* pSheet);
    // OnInitDialog, the first time the page shows.
    void InitialiseOnce();

    CPropertySheet* m_pSheet = nullptr;
    bool m_bInitialised = false;
    bool m_bFirstSetActive = false;
    BOOL m_bModified = FALSE;
};

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0,
                            const CModuleState& module = AfxGetModuleState());
    explicit CPropertySheet(const char* pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    // Pages may be added and removed while the sheet shows; a removed page's
    // window is destroyed, the page object stays. A page whose window cannot
    // be made fails the sheet's DoModal or Create (-1, FALSE), or is not
    // added while the sheet shows.
    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(const CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Before the sheet shows: the page it starts with. FALSE when the shown
    // page refused to be left, or there is no such page.
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(const char* lpszText);

    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    void SetWizardButtons(DWORD dwFlags);
    // Finish alone, with this text, instead of Back and Next.
    void SetFinishText(const char* lpszText);

    // A modeless sheet; dwStyle and dwExStyle are not used.
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);
    // The base shows the first page.
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    PROPSHEETHEADER m_psh;

protected:
    BOOL BuildTemplate(UINT nIDTemplate, QWidget* pDialog) override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    void OnApplyNow();
    void OnWizardBack();
    void OnWizardNext();
    void OnWizardFinish();
    DECLARE_COMMAND_MAP()

private:
    // Shows page nPage without asking the page shown before.
    void ShowPage(int nPage);
    // Goes to the page a wizard page's answer names; -1 stays.
    void MoveTo(LRESULT answer, int nStep);
    BOOL LeaveActivePage();
    bool ApplyPages();
    BOOL AddPageWindow(CPropertyPage* pPage);
    // Grows the sheet to hold a page added while it shows.
    void FitToPages();
    void UpdateApplyNow();
    void ShowButton(int nID, bool bShow, bool bEnable);
    void OnTabChosen(int nPage);

    std::vector<CPropertyPage*> m_pages;
    CString m_strCaption;
    UINT m_nStartPage;
    int m_nActive = -1;
    DWORD m_dwWizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    QTabWidget* m_pTabs = nullptr;
    QWidget* m_pBody = nullptr;  // the pages and the buttons, at the sheet's corner
};
