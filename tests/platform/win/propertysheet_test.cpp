// Property sheets and wizards: which page hears what when, refusals that
// keep a page, the sheet's buttons, and pages coming and going while the
// sheet shows.

#include "support/dialogdriver.h"

#include "platform/text/cp932.h"
#include "platform/win/controltext.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/propertysheet.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace wintest;

namespace {

enum : int { IDC_VALUE = 1001, IDC_FLAG = 1002, ID_PRINT = 57607, ID_PREVIEW_WINDOW = 1100 };

const CDlgItem kValueItems[] = {
    {IDC_STATIC, CDlgItem::Static, "値:", 0, 0, 0},
    {IDC_VALUE, CDlgItem::Edit, "", 0, 0, 1},
    {IDC_FLAG, CDlgItem::CheckBox, "つける(&S)", 0, 1, 0, 1, 2},
};
// This page has no IDC_FLAG, so CLoggedPage::DoDataExchange returns at once for it and it can be
// left with its value field empty.
const CDlgItem kWideItems[] = {
    {IDC_VALUE, CDlgItem::Edit, "", ES_MULTILINE, 0, 0},
};
const CDlgTemplate kScalePage{101, "倍率の設定", kValueItems};
const CDlgTemplate kRangePage{102, "範囲の設定", kValueItems};
// The size given here is larger than the other pages need; the modal test expects the first page
// to be at least 360 wide because of it.
const CDlgTemplate kOtherPage{104, "その他の設定", kWideItems, {360, 240}};

QWidget* MakeNothing(CWnd*, QWidget*) { return nullptr; }
// The item's maker returns no widget, so a page built from this template cannot be created. The
// modeless test uses it to see how a sheet copes with that, both while it shows and before.
const CDlgItem kBrokenItems[] = {{IDC_VALUE, CDlgItem::Custom, "", 0, 0, 0, 1, 1, CDlgItem::Fill, {}, MakeNothing}};
const CDlgTemplate kBrokenPage{105, "壊れた", kBrokenItems};

// A page that notes in a shared log what it is told ("101 apply"), holds a
// value of 10 to 300 and a flag whose click marks the page changed.
class CLoggedPage : public CPropertyPage {
public:
    // The page keeps a reference to the log, so the log must outlive it. Several pages share one
    // log, which is what makes the order of calls between pages visible.
    CLoggedPage(const CDlgTemplate& dlgTemplate, std::vector<std::string>& log)
        : CPropertyPage(dlgTemplate), m_log(log), m_nIDD(dlgTemplate.nIDD)
    {
    }

    int m_nValue = 100;
    int m_bFlag = BST_UNCHECKED;
    int m_nApplied = 0;
    DWORD m_dwWizardButtons = 0;  // what the page asks of its wizard when it shows
    LRESULT m_nextAnswer = 0;     // what OnWizardNext answers, once
    // Run once from OnWizardNext, before the answer is given, so a test can change the wizard in
    // the middle of a step.
    std::function<void()> m_onNext;

protected:
    void Note(const char* what) { m_log.push_back(std::to_string(m_nIDD) + " " + what); }

    BOOL OnInitDialog() override
    {
        Note("init");
        return CPropertyPage::OnInitDialog();
    }
    // The buttons are set each time the page shows, so coming back to a page by Back restores its
    // own set. With 0, as on pages of an ordinary sheet, the parent is not touched. The cast needs
    // the page's parent to be the sheet itself.
    BOOL OnSetActive() override
    {
        Note("set");
        if (m_dwWizardButtons)
            static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(m_dwWizardButtons);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        Note("kill");
        return CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        Note("apply");
        ++m_nApplied;
        return CPropertyPage::OnApply();
    }
    void OnReset() override { Note("reset"); }
    // Both the callback and the answer are taken out as they are used, so a second Next finds
    // neither. The callback is cleared before it runs. An answer of -1 keeps the wizard on this
    // page; 0 lets it go on.
    LRESULT OnWizardNext() override
    {
        Note("next");
        if (m_onNext)
            std::exchange(m_onNext, nullptr)();
        return std::exchange(m_nextAnswer, 0);
    }
    BOOL OnWizardFinish() override
    {
        Note("finish");
        return TRUE;
    }
    // The range check comes right after the exchange of the field it checks, so a refusal concerns
    // that field. A value such as 500 brings up the message box and makes the page refuse to be
    // left; 150 passes.
    void DoDataExchange(CDataExchange* pDX) override
    {
        if (!GetDlgItem(IDC_FLAG))
            return;
        DDX_Text(pDX, IDC_VALUE, m_nValue);
        DDV_MinMaxInt(pDX, m_nValue, 10, 300);
        DDX_Check(pDX, IDC_FLAG, m_bFlag);
    }
    // Marking the page modified is what enables the sheet's Apply button, which the modal test
    // watches around the click.
    void OnFlag() { SetModified(TRUE); }
    DECLARE_COMMAND_MAP()

private:
    std::vector<std::string>& m_log;
    UINT m_nIDD;
};

BEGIN_COMMAND_MAP(CLoggedPage, CPropertyPage)
    ON_BN_CLICKED(IDC_FLAG, OnFlag)
END_COMMAND_MAP()

class PropertySheetTest : public BoxAnsweringTest {
protected:
    static QTabWidget* Tabs(QWidget* sheet) { return sheet->findChild<QTabWidget*>(); }
    static QWidget* ShownPage(QWidget* sheet) { return Tabs(sheet)->currentWidget(); }

    // Declared before the pages, so that it is built before they take their reference to it and
    // destroyed after them.
    std::vector<std::string> m_log;
    CLoggedPage m_scale{kScalePage, m_log};
    CLoggedPage m_range{kRangePage, m_log};
    CLoggedPage m_other{kOtherPage, m_log};
};

TEST_F(PropertySheetTest, AModalSheetAppliesTheVisitedPagesAndKeepsAPageThatRefusesToBeLeft)
{
    CPropertySheet sheet(platform::text::Cp932Literal("印刷設定").c_str());
    sheet.AddPage(&m_scale);
    sheet.AddPage(&m_range);
    sheet.AddPage(&m_other);
    std::vector<std::string> tabs;
    bool applyEnabledAtFirst = true;
    bool applyEnabledAfterChange = false;
    bool applyEnabledAfterApply = true;
    int shownAfterRefusal = -1;
    // The steps are handed over before DoModal is called, because DoModal returns only once the
    // sheet has ended. What they find is kept in the variables above and compared afterwards.
    WhileModal({[&](QWidget* s) {
        EXPECT_EQ(s->windowTitle(), "印刷設定");
        for (int i = 0; i < Tabs(s)->count(); ++i)
            tabs.push_back(Tabs(s)->tabText(i).toStdString());
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(Find<QLineEdit>(ShownPage(s), IDC_VALUE)->text(), "100");
        EXPECT_EQ(Find<QLineEdit>(Tabs(s)->widget(1), IDC_VALUE)->text(), "") << "not filled before it shows";
        EXPECT_GE(Tabs(s)->widget(0)->width(), 360) << "every page as large as the largest";
        applyEnabledAtFirst = Find<QPushButton>(s, ID_APPLY_NOW)->isEnabled();

        // 500 is over the limit of 300, so leaving the page fails and the tab goes back to index
        // 0. ShownPage therefore still means the first page when 150 is entered, and the second
        // attempt goes through.
        Find<QLineEdit>(ShownPage(s), IDC_VALUE)->setText("500");
        Tabs(s)->setCurrentIndex(1);
        shownAfterRefusal = Tabs(s)->currentIndex();
        Find<QLineEdit>(ShownPage(s), IDC_VALUE)->setText("150");
        Tabs(s)->setCurrentIndex(1);
        Find<QCheckBox>(ShownPage(s), IDC_FLAG)->click();
        applyEnabledAfterChange = Find<QPushButton>(s, ID_APPLY_NOW)->isEnabled();
        // The shown page is asked first whether it can be left, then the visited pages apply in
        // page order. The third page was never shown, so it has no entry in the log and its count
        // of applies stays 0.
        Click(s, ID_APPLY_NOW);
        applyEnabledAfterApply = Find<QPushButton>(s, ID_APPLY_NOW)->isEnabled();
        // OK goes through the same calls again although Apply has just run, so both visited pages
        // apply twice in all.
        Click(s, IDOK);
    }});
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(tabs, (std::vector<std::string>{"倍率の設定", "範囲の設定", "その他の設定"}));
    EXPECT_EQ(shownAfterRefusal, 0);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"10 から 300 までの整数を入力してください。"});
    EXPECT_FALSE(applyEnabledAtFirst);
    EXPECT_TRUE(applyEnabledAfterChange);
    EXPECT_FALSE(applyEnabledAfterApply);
    const std::vector<std::string> expected = {
        "101 init", "101 set",                               // the first page shows
        "101 kill",                                          // 500 is refused
        "101 kill", "102 init", "102 set",                   // the second page
        "102 kill", "101 apply", "102 apply",                // Apply: the visited pages only
        "102 kill", "101 apply", "102 apply",                // OK
    };
    EXPECT_EQ(m_log, expected);
    EXPECT_EQ(m_scale.m_nValue, 150);
    EXPECT_EQ(m_range.m_bFlag, BST_CHECKED);
    EXPECT_EQ(m_other.m_nApplied, 0);
    EXPECT_EQ(sheet.GetSafeHwnd(), 0u);

    // Run again, the pages are fresh and Cancel resets the visited one.
    m_log.clear();
    WhileModal({[&](QWidget* s) {
        // The controls are new, but the page object kept the 150 that the first run stored in
        // m_nValue, and the page fills its field from there.
        EXPECT_EQ(Find<QLineEdit>(ShownPage(s), IDC_VALUE)->text(), "150");
        Type(s, Qt::Key_Escape);
    }});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(m_log, (std::vector<std::string>{"101 init", "101 set", "101 reset"}));
}

// A sheet laid out at its initialisation as the print settings are: OK
// hidden, Cancel renamed, a button of its own along the bottom, and the
// sheet widened for a window beside the pages.
class CPrintSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;
    CRect m_before;
    CWnd m_preview;

protected:
    // The base class goes first: the code after it measures the finished sheet and reaches for its
    // buttons by id. The size from before the widening is kept, as the preview, the extra button
    // and the test's checks are all reckoned from it.
    BOOL OnInitDialog() override
    {
        CPropertySheet::OnInitDialog();
        GetWindowRect(&m_before);
        SetWindowPos(nullptr, 0, 0, m_before.Width() + 200, m_before.Height(), SWP_NOMOVE | SWP_NOZORDER);
        // The sheet grew by 200 to the right, and the preview takes 10 to 190 of that new strip,
        // leaving a margin of 10 on either side.
        m_preview.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                         CRect(m_before.Width() + 10, 25, m_before.Width() + 190, m_before.Height() - 50), this,
                         ID_PREVIEW_WINDOW);
        GetDlgItem(IDOK)->ShowWindow(SW_HIDE);
        SetDlgItemText(IDCANCEL, platform::text::Cp932Literal("閉じる").c_str());
        // Despite its name this holds the rectangle of the Cancel button. GetWindowRect gives
        // screen coordinates, so it is turned into the sheet's own before its top and bottom place
        // the new button in the same row.
        CRect ok;
        GetDlgItem(IDCANCEL)->GetWindowRect(&ok);
        ScreenToClient(&ok);
        const CDlgItem print{ID_PRINT, CDlgItem::PushButton, "印刷(&P)", WS_GROUP, 0, 0};
        CreateDlgItem(print, this, CRect(5, ok.top, 5 + m_before.Width() / 4, ok.bottom));
        return TRUE;
    }
    // The id given here becomes the result of DoModal, which lets the caller tell printing from
    // closing.
    void OnPrint() { EndDialog(ID_PRINT); }
    DECLARE_COMMAND_MAP()
};

BEGIN_COMMAND_MAP(CPrintSheet, CPropertySheet)
    ON_COMMAND(ID_PRINT, OnPrint)
END_COMMAND_MAP()

TEST_F(PropertySheetTest, ItsInitialisationHidesRenamesAndAddsButtonsAndPlacesAWindowBesideThePages)
{
    CPrintSheet sheet(platform::text::Cp932Literal("印刷設定").c_str());
    // The flag is set before the sheet is made. The Apply button still exists afterwards, as the
    // loop over the ids below shows, but it is not visible.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.AddPage(&m_scale);
    sheet.AddPage(&m_range);
    WhileModal({[&](QWidget* s) {
        EXPECT_EQ(s->width(), sheet.m_before.Width() + 200);
        // The tabs are mapped into the sheet's coordinates because the preview's geometry is
        // relative to the sheet, its parent; only then can the two edges be compared.
        const QRect pages(Tabs(s)->mapTo(s, QPoint(0, 0)), Tabs(s)->size());
        const QRect preview = sheet.m_preview.GetWidget()->geometry();
        EXPECT_TRUE(sheet.m_preview.IsWindowVisible());
        EXPECT_LT(pages.right(), preview.left()) << "beside the pages, not under them";
        EXPECT_EQ(preview.top(), 25);
        EXPECT_FALSE(Find<QPushButton>(s, IDOK)->isVisible());
        EXPECT_EQ(Find<QPushButton>(s, IDCANCEL)->text(), "閉じる");
        for (const int nID : {int{IDOK}, int{IDCANCEL}, int{ID_APPLY_NOW}, int{IDHELP}})
            EXPECT_EQ(Find<QPushButton>(s, nID)->objectName(), QString::number(nID));
        EXPECT_FALSE(Find<QPushButton>(s, IDHELP)->isVisible()) << "no help asked for";
        EXPECT_FALSE(Find<QPushButton>(s, ID_APPLY_NOW)->isVisible()) << "nor Apply";
        Click(s, ID_PRINT);
    }});
    EXPECT_EQ(sheet.DoModal(), ID_PRINT);
    EXPECT_EQ(sheet.m_preview.GetSafeHwnd(), 0u) << "the window went with the sheet";
}

TEST_F(PropertySheetTest, AWizardGoesOnWhenNextIsAllowedAndFinishesOnItsLastPage)
{
    // The last page asks for Finish; the second refuses Next once and then
    // drops the third page, which is then skipped.
    CLoggedPage optional(kOtherPage, m_log);
    CLoggedPage last(kRangePage, m_log);
    m_scale.m_dwWizardButtons = PSWIZB_NEXT;
    m_other.m_dwWizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    last.m_dwWizardButtons = PSWIZB_BACK | PSWIZB_FINISH;
    CPropertySheet wizard("Wizard");
    wizard.SetWizardMode();
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&m_scale, &m_other, &optional, &last})
        wizard.AddPage(page);
    // The second page refuses the first Next only. Its callback is not set until that refusal has
    // been seen, so the page is removed during the second Next.
    m_other.m_nextAnswer = -1;
    bool tabBarShown = true;
    int afterRefusal = -1;
    int afterRemoval = -1;
    int pagesAfterRemoval = -1;
    bool finishShown = false;
    bool nextShown = true;
    WhileModal({[&](QWidget* s) {
        tabBarShown = Tabs(s)->tabBar()->isVisible();
        EXPECT_TRUE(Find<QPushButton>(s, ID_WIZNEXT)->isDefault());
        EXPECT_FALSE(Find<QPushButton>(s, ID_WIZBACK)->isEnabled()) << "nothing before the first page";
        Type(s, Qt::Key_Return);  // Next
        EXPECT_EQ(wizard.GetActiveIndex(), 1);
        Click(s, ID_WIZNEXT);     // refused
        afterRefusal = wizard.GetActiveIndex();
        // The page at index 2 is removed while the wizard is handling Next. The last page moves
        // from index 3 to 2 and the count falls from 4 to 3, so going on from index 1 must land on
        // the last page, not beyond it.
        m_other.m_onNext = [&] { wizard.RemovePage(&optional); };
        Click(s, ID_WIZNEXT);
        afterRemoval = wizard.GetActiveIndex();
        pagesAfterRemoval = wizard.GetPageCount();
        finishShown = Find<QPushButton>(s, ID_WIZFINISH)->isVisible();
        nextShown = Find<QPushButton>(s, ID_WIZNEXT)->isVisible();
        // Going back asks the last page whether it can be left but does not call its OnWizardNext.
        // The second page already has its window, so the log shows it set again without another
        // init.
        Click(s, ID_WIZBACK);
        EXPECT_EQ(wizard.GetActivePage(), &m_other);
        Click(s, ID_WIZNEXT);
        EXPECT_EQ(wizard.GetActivePage(), &last);
        // Back could be used on the last page until now, as the click above shows. Setting the
        // finish text takes it away, and Return then presses Finish.
        wizard.SetFinishText(platform::text::Cp932Literal("閉じる").c_str());
        EXPECT_EQ(Find<QPushButton>(s, ID_WIZFINISH)->text(), "閉じる");
        EXPECT_FALSE(Find<QPushButton>(s, ID_WIZBACK)->isVisible()) << "Finish alone";
        Type(s, Qt::Key_Return);  // Finish
    }});
    EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
    EXPECT_FALSE(tabBarShown);
    EXPECT_EQ(afterRefusal, 1);
    EXPECT_EQ(afterRemoval, 2);
    EXPECT_EQ(pagesAfterRemoval, 3);
    EXPECT_TRUE(finishShown);
    EXPECT_FALSE(nextShown);
    // The removed page was never shown: it has no window, and no line of its own in the log. The
    // "104" entries below all come from the second page, which uses the same template.
    EXPECT_EQ(optional.GetSafeHwnd(), 0u);
    const std::vector<std::string> expected = {
        "101 init", "101 set", "101 kill", "101 next",  // Enter is Next
        "104 init", "104 set", "104 kill", "104 next",  // refused
        "104 kill", "104 next",                         // the third page goes
        "102 init", "102 set", "102 kill",              // Back
        "104 set", "104 kill", "104 next", "102 set",   // Next
        "102 kill", "102 finish",
    };
    EXPECT_EQ(m_log, expected);
}

TEST_F(PropertySheetTest, AModelessSheetHasNoButtonsAndTakesPagesWhileItShows)
{
    auto sheet = std::make_unique<CPropertySheet>("Figure");
    sheet->AddPage(&m_scale);
    sheet->SetActivePage(&m_scale);
    ASSERT_TRUE(sheet->Create());
    QWidget* s = sheet->GetWidget();
    for (const int nID : {int{IDOK}, int{IDCANCEL}, int{ID_APPLY_NOW}})
        EXPECT_FALSE(Find<QPushButton>(s, nID)->isVisible()) << nID;
    // The sheet is already on the screen, so the page gets its tab at once instead of waiting for
    // the next Create.
    sheet->AddPage(&m_range);
    EXPECT_EQ(Tabs(s)->count(), 2);
    EXPECT_TRUE(sheet->SetActivePage(1));
    EXPECT_EQ(ShownPage(s), m_range.GetWidget());
    {
        // The page lives only in this block and is the active one when it is destroyed. The sheet
        // must drop it and show another page, here the second, rather than keep a pointer to an
        // object that is gone.
        CLoggedPage passing(kOtherPage, m_log);
        sheet->AddPage(&passing);
        EXPECT_TRUE(sheet->SetActivePage(&passing));
    }
    EXPECT_EQ(sheet->GetPageCount(), 2) << "a page destroyed leaves its sheet";
    EXPECT_EQ(sheet->GetActivePage(), &m_range);
    CLoggedPage broken(kBrokenPage, m_log);
    // On a sheet that shows, the page is made as it is added, so the failure comes out here and
    // both the page list and the tabs stay at 2.
    sheet->AddPage(&broken);
    EXPECT_EQ(sheet->GetPageCount(), 2) << "a page that cannot be made is not added";
    EXPECT_EQ(Tabs(s)->count(), 2);

    // This ends the window, not the list of pages, so a second Create brings back both tabs
    // without another AddPage.
    sheet->DestroyWindow();
    ASSERT_TRUE(sheet->Create());
    EXPECT_EQ(Tabs(sheet->GetWidget())->count(), 2) << "made again with its pages";
    // The page objects belong to the fixture and outlive the sheet; only their windows go with it.
    // That leaves m_scale free to be added to the next sheet.
    sheet.reset();  // with its window
    EXPECT_EQ(m_scale.GetSafeHwnd(), 0u);

    // This sheet has no window yet, so the broken page makes trouble only when DoModal builds the
    // sheet. The result is then -1, and the first page, though sound, is left without a window as
    // well.
    CPropertySheet failing("Failing");
    failing.AddPage(&m_scale);
    failing.AddPage(&broken);
    EXPECT_EQ(failing.DoModal(), -1);
    EXPECT_EQ(failing.GetSafeHwnd(), 0u);
    EXPECT_EQ(m_scale.GetSafeHwnd(), 0u);
}

// A page's handler that throws while the user changes tabs is reported, and
// the page stays, as one that refused would.
TEST_F(PropertySheetTest, APageThatThrowsWhenLeftByATabIsReportedAndStays)
{
    // The override throws before anything is noted or checked, so it stands for a handler that
    // fails with an unexpected exception, not for one that refuses by returning FALSE.
    struct CBrokenPage : CLoggedPage {
        using CLoggedPage::CLoggedPage;
        BOOL OnKillActive() override { throw std::runtime_error("page broken"); }
    };
    CBrokenPage broken(kScalePage, m_log);
    CPropertySheet sheet("Broken");
    sheet.AddPage(&broken);
    sheet.AddPage(&m_range);
    ASSERT_TRUE(sheet.Create());
    // The tab change comes in through Qt, as a user's click would. The exception must end in the
    // message box and not reach this call, and the tab must be put back to index 0 to agree with
    // the sheet's active page.
    Tabs(sheet.GetWidget())->setCurrentIndex(1);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"予期しないエラーが発生しました。"}) << "a library's words go to the log";
    EXPECT_EQ(Tabs(sheet.GetWidget())->currentIndex(), 0);
    EXPECT_EQ(sheet.GetActivePage(), &broken);
    sheet.DestroyWindow();
}

} // namespace
