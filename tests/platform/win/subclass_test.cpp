// Controls a dialog lays out itself, taken over by identifier.

#include "controlhost.h"

#include "platform/win/combobox.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dialog.h"
#include "platform/win/listbox.h"
#include "platform/win/listctrl.h"
#include "platform/win/progressctrl.h"
#include "platform/win/sliderctrl.h"
#include "platform/win/spinbuttonctrl.h"
#include "platform/win/tabctrl.h"
#include "platform/win/treectrl.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// BuildTemplate writes these identifiers into the widgets' object names, and DoDataExchange uses
// them to find the widgets again. IDC_EDIT is the one without a control member: the edit is there
// to be the spin's buddy.
enum : int {
    IDC_REPORT = 1019,
    IDC_TREE = 1283,
    IDC_SORTED = 1012,
    IDC_PLAIN = 1046,
    IDC_GENRE = 1055,
    IDC_EDIT = 1005,
    IDC_SPIN = 1006,
    IDC_SLIDER = 1007,
    IDC_PROGRESS = 1008,
    IDC_TABS = 1009,
};

// A list that sorts itself when its header is clicked, as a list of the
// search does: its own map takes the click before its parent sees it.
class CSelfSortingList : public CListCtrl {
public:
    int m_nSorts = 0;

protected:
    void OnColumnClick(NMHDR*, LRESULT*)
    {
        ++m_nSorts;
        // Comparing b with a puts the larger item data first, so rows with data 1, 3, 2 end up as
        // 3, 2, 1.
        SortItems([](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(b - a); }, 0);
    }
    DECLARE_COMMAND_MAP()
};

// The reflected entry lets the list handle its own notification. The dialog has an entry for the
// same LVN_COLUMNCLICK, so the two counters show which map got the click.
BEGIN_COMMAND_MAP(CSelfSortingList, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_COMMAND_MAP()

class CLaidOutDlg : public CDialog {
public:
    CLaidOutDlg() : CDialog(400) {}

    // These members start without a window. Creating the dialog attaches each to a widget from
    // BuildTemplate, and destroying it detaches them, so they can be used again with the dialog's
    // next window.
    CSelfSortingList m_report;
    CTreeCtrl m_tree;
    CListBox m_sorted;
    CListBox m_plain;
    CComboBox m_genre;
    CSpinButtonCtrl m_spin;
    CSliderCtrl m_slider;
    CProgressCtrl m_progress;
    CTabCtrl m_tabs;
    // Each counter goes up once per call of its handler below; they are not reset, so a test reads
    // totals for the whole life of the dialog object.
    int m_nColumnClicks = 0;
    int m_nItemChanges = 0;
    int m_nSelChanges = 0;

protected:
    // Lays out bare widgets before any control object is involved. Most come from the control
    // classes' NewWidget, which takes the style; the two lists of plain Qt make, IDC_PLAIN and
    // IDC_GENRE, and the edit are created directly, so takeover is also tried on widgets that
    // carry no style.
    BOOL BuildTemplate(UINT, QWidget* pDialog) override
    {
        auto* layout = new QVBoxLayout(pDialog);
        auto add = [&](QWidget* control, int nID) {
            control->setObjectName(QString::number(nID));
            // Adding to the layout also gives the widget, created without a parent, to the
            // dialog's widget, which then owns it.
            layout->addWidget(control);
        };
        add(CListCtrl::NewWidget(nullptr, LVS_REPORT | LVS_SINGLESEL), IDC_REPORT);
        add(CTreeCtrl::NewWidget(nullptr, TVS_HASBUTTONS), IDC_TREE);
        add(CListBox::NewWidget(nullptr, LBS_SORT | LBS_NOTIFY), IDC_SORTED);
        add(new QListWidget, IDC_PLAIN);
        add(new QComboBox, IDC_GENRE);
        add(new QLineEdit, IDC_EDIT);
        // The spin has to follow the edit directly, because UDS_AUTOBUDDY picks the control made
        // before it.
        add(CSpinButtonCtrl::NewWidget(nullptr, UDS_AUTOBUDDY | UDS_SETBUDDYINT), IDC_SPIN);
        add(CSliderCtrl::NewWidget(nullptr, TBS_AUTOTICKS), IDC_SLIDER);
        add(CProgressCtrl::NewWidget(nullptr, 0), IDC_PROGRESS);
        add(CTabCtrl::NewWidget(nullptr, 0), IDC_TABS);
        return TRUE;
    }

    void DoDataExchange(CDataExchange* pDX) override
    {
        // Each line binds a member to the widget with that identifier, so the widgets must exist
        // by the time this runs. A control added to BuildTemplate needs its line here to be
        // reachable through a member.
        DDX_Control(pDX, IDC_REPORT, m_report);
        DDX_Control(pDX, IDC_TREE, m_tree);
        DDX_Control(pDX, IDC_SORTED, m_sorted);
        DDX_Control(pDX, IDC_PLAIN, m_plain);
        DDX_Control(pDX, IDC_GENRE, m_genre);
        DDX_Control(pDX, IDC_SPIN, m_spin);
        DDX_Control(pDX, IDC_SLIDER, m_slider);
        DDX_Control(pDX, IDC_PROGRESS, m_progress);
        DDX_Control(pDX, IDC_TABS, m_tabs);
    }

    // Stays at zero in these tests, because the list's reflected handler takes the click first.
    void OnColumnClick(NMHDR*, LRESULT*) { ++m_nColumnClicks; }
    void OnItemChanged(NMHDR*, LRESULT*) { ++m_nItemChanges; }
    void OnSelChange() { ++m_nSelChanges; }
    DECLARE_COMMAND_MAP()
};

BEGIN_COMMAND_MAP(CLaidOutDlg, CDialog)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_REPORT, OnColumnClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_REPORT, OnItemChanged)
    ON_LBN_SELCHANGE(IDC_PLAIN, OnSelChange)
END_COMMAND_MAP()

class SubclassTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The window is destroyed while the control members still exist, and the deletions Qt has
        // put off are then carried out before the next test.
        m_dialog.DestroyWindow();
        wintest::FlushDeletes();
    }

    CLaidOutDlg m_dialog;
};

TEST_F(SubclassTest, EachControlTakesOverTheDialogsWidgetByIdentifier)
{
    ASSERT_TRUE(m_dialog.Create(400));
    struct Case {
        int nID;
        CWnd* control;
        DWORD style;
    };
    // The styles repeat what BuildTemplate passed to NewWidget; widgets made directly by Qt are
    // expected to report 0.
    const Case cases[] = {
        {IDC_REPORT, &m_dialog.m_report, LVS_REPORT | LVS_SINGLESEL},
        {IDC_TREE, &m_dialog.m_tree, TVS_HASBUTTONS},
        {IDC_SORTED, &m_dialog.m_sorted, LBS_SORT | LBS_NOTIFY},
        {IDC_PLAIN, &m_dialog.m_plain, 0},
        {IDC_GENRE, &m_dialog.m_genre, 0},
        {IDC_SPIN, &m_dialog.m_spin, UDS_AUTOBUDDY | UDS_SETBUDDYINT},
        {IDC_SLIDER, &m_dialog.m_slider, TBS_AUTOTICKS},
        {IDC_PROGRESS, &m_dialog.m_progress, 0},
        {IDC_TABS, &m_dialog.m_tabs, 0},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.control->GetSafeHwnd(), 0u) << c.nID;
        EXPECT_EQ(m_dialog.GetDlgItem(c.nID), c.control) << c.nID;
        EXPECT_EQ(c.control->GetDlgCtrlID(), c.nID);
        EXPECT_EQ(c.control->GetParent(), &m_dialog) << c.nID;
        // The low 16 bits hold the styles particular to a kind of control; the general WS_ bits
        // above them are masked out.
        EXPECT_EQ(c.control->GetStyle() & 0xFFFF, c.style) << c.nID;
        // A control that already has a window must refuse a second takeover, even of the same
        // widget.
        EXPECT_FALSE(c.control->SubclassDlgItem(static_cast<UINT>(c.nID), &m_dialog)) << "taken already";
    }

    CSelfSortingList& report = m_dialog.m_report;
    report.InsertColumn(0, "Title", LVCFMT_LEFT, 100);
    for (const LPARAM data : {1, 3, 2})
        report.InsertItem(LVIF_TEXT | LVIF_PARAM, report.GetItemCount(), "row", 0, 0, 0, data);
    // The count of 1 covers the three insertions as well: only this selection may notify the
    // dialog.
    report.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(m_dialog.m_nItemChanges, 1) << "the dialog's map hears its control";
    auto* header = report.GetWidget()->findChild<QHeaderView*>();
    // Clicks the middle of the first header section, clear of its edges, where a press would
    // resize the column instead.
    wintest::Click(header->viewport(), QPoint(header->sectionSize(0) / 2, header->height() / 2));
    EXPECT_EQ(report.m_nSorts, 1) << "the list's own map took the click";
    EXPECT_EQ(m_dialog.m_nColumnClicks, 0) << "and the dialog saw none";
    // The row with data 3 was inserted second and now stands first, so the sort did reorder the
    // rows.
    EXPECT_EQ(report.GetItemData(0), 3u);

    const HTREEITEM root = m_dialog.m_tree.InsertItem("root");
    EXPECT_EQ(m_dialog.m_tree.GetItemText(root), "root");

    // AddString returns the index where the string landed: "a" goes before "b" at 0 in the sorted
    // list, but after it at 1 in the plain one.
    m_dialog.m_sorted.AddString("b");
    EXPECT_EQ(m_dialog.m_sorted.AddString("a"), 0) << "sorted by the style the dialog gave";
    EXPECT_EQ(m_dialog.m_plain.AddString("b"), 0);
    EXPECT_EQ(m_dialog.m_plain.AddString("a"), 1);
    m_dialog.m_plain.SetItemData(1, 42);
    EXPECT_EQ(m_dialog.m_plain.GetItemData(1), 42u);
    auto* plain = static_cast<QListWidget*>(m_dialog.m_plain.GetWidget());
    // The choice is made by a real click on the second row, since the dialog is to hear of what
    // the user does.
    wintest::Click(plain->viewport(), plain->visualItemRect(plain->item(1)).center());
    EXPECT_EQ(m_dialog.m_nSelChanges, 1) << "the dialog hears the user's choice";

    m_dialog.m_genre.AddString("sea");
    m_dialog.m_genre.SetItemData(0, 7);
    EXPECT_EQ(m_dialog.m_genre.GetItemData(0), 7u);

    m_dialog.m_spin.SetRange(0, 20);
    m_dialog.m_spin.SetPos(12);
    EXPECT_EQ(m_dialog.m_spin.GetBuddy(), m_dialog.GetDlgItem(IDC_EDIT));
    // The spin's position arrives in the edit as text through UDS_SETBUDDYINT, and the dialog
    // reads the 12 back from there.
    EXPECT_EQ(m_dialog.GetDlgItemInt(IDC_EDIT), 12u);

    m_dialog.m_slider.SetRange(0, 8);
    m_dialog.m_slider.SetPos(5);
    EXPECT_EQ(m_dialog.m_slider.GetPos(), 5);
    m_dialog.m_progress.SetPos(30);
    EXPECT_EQ(m_dialog.m_progress.GetPos(), 30);
    EXPECT_EQ(m_dialog.m_tabs.InsertItem(0, "page"), 0);
    EXPECT_EQ(m_dialog.m_tabs.GetCurSel(), 0);
}

TEST_F(SubclassTest, TheControlsLetGoWithTheDialogAndTakeOverItsNextWindow)
{
    // The second round uses the same dialog and control objects, so anything left attached after
    // the first would make the new takeover fail.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(m_dialog.Create(400)) << round;
        // The handle is kept because the control forgets it on destruction; the lookup below needs
        // the old value to show that it no longer leads to the control.
        const HWND list = m_dialog.m_report.GetSafeHwnd();
        ASSERT_NE(list, 0u);
        EXPECT_EQ(CWnd::FromHandle(list), &m_dialog.m_report);
        ASSERT_TRUE(m_dialog.DestroyWindow());
        EXPECT_EQ(m_dialog.m_report.GetSafeHwnd(), 0u) << "let go with the dialog";
        EXPECT_EQ(m_dialog.m_plain.GetSafeHwnd(), 0u);
        EXPECT_EQ(CWnd::FromHandle(list), nullptr);
        EXPECT_EQ(m_dialog.m_report.GetItemCount(), 0) << "a control without a window answers nothing";
        // Carries out the old widgets' pending deletion before the next round builds new ones
        // under the same identifiers.
        wintest::FlushDeletes();
    }
}

} // namespace
