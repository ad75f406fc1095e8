/*
 * Drives dialogs and message boxes through their real Qt widgets and compares what the user would
 * see with the members behind them. The sample dialog builds its widgets by hand and names them by
 * identifier, so that the data exchange and the test steps can find them. DoModal blocks until the
 * dialog ends, so a modal test queues its steps with WhileModal first and they run inside the
 * dialog's own loop. Modeless tests call Create and then act directly, pumping events where a
 * layout has to settle. The fixture records the texts of message boxes, while the MessageBox tests
 * install or remove the answerer themselves.
 */
#include "support/dialogdriver.h"
#include "support/winsupport.h"

#include "platform/win/controltext.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dialog.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/messagebox.h"
#include "platform/win/winapp.h"

#include "platform/text/cp932.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using wintest::Click;
using wintest::Find;
using wintest::PumpUntil;
using wintest::WhileModal;

namespace {

// The three radio buttons take IDC_NORTH to IDC_NORTH + 2, that is 1004 to 1006, so 1005 and 1006
// must stay free of other controls.
enum : int { IDC_COUNT = 1001, IDC_NAME = 1002, IDC_DETAIL = 1003, IDC_NORTH = 1004, IDC_KIND = 1007,
             IDC_APPLY = 1010, IDC_BUSY = 1011 };

// A dialog with an edit for a count of 1 to 10, a name of at most 8 bytes,
// a check box, three radio buttons, a combo box, OK and Cancel.
class CSampleDlg : public CDialog {
public:
    CSampleDlg() : CDialog(300) {}

    // The starting values pass their own checks: 5 lies in 1 to 10 and "map" has 3 of 8 bytes.
    // Direction and kind are indexes from zero, so 1 is the second radio button and 2 the item
    // "three".
    int m_nCount = 5;
    CString m_strName = "map";
    int m_bDetail = BST_CHECKED;
    int m_nDirection = 1;
    int m_nKind = 2;
    int m_nApplied = 0;

protected:
    // Puts hand-made widgets in place of a declared table. The identifier passed in is ignored, so
    // the 300 given to the constructor and to Create selects nothing here.
    BOOL BuildTemplate(UINT, QWidget* pDialog) override
    {
        auto* layout = new QVBoxLayout(pDialog);
        // The object name, the identifier in decimal, is the one link made here between a widget
        // and its number. A control added without it could not be found by identifier.
        auto add = [&](QWidget* control, int nID) {
            control->setObjectName(QString::number(nID));
            layout->addWidget(control);
        };
        add(new QLineEdit, IDC_COUNT);
        add(new QLineEdit, IDC_NAME);
        add(new QCheckBox("detail"), IDC_DETAIL);
        for (int i = 0; i < 3; ++i)
            add(new QRadioButton(QString::number(i)), IDC_NORTH + i);
        auto* kinds = new QComboBox;
        kinds->addItems({"one", "two", "three"});
        add(kinds, IDC_KIND);
        add(new QPushButton("Apply"), IDC_APPLY);
        add(new QPushButton("OK"), IDOK);
        add(new QPushButton("Cancel"), IDCANCEL);
        return TRUE;
    }

    void DoDataExchange(CDataExchange* pDX) override
    {
        // A check concerns the control exchanged just before it, so each DDV line must stay
        // directly below its DDX line. Moved elsewhere, a refusal would put the focus on the wrong
        // control.
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        DDV_MinMaxInt(pDX, m_nCount, 1, 10);
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDV_MaxChars(pDX, m_strName, 8);
        DDX_Check(pDX, IDC_DETAIL, m_bDetail);
        // Names the first button of the group; the member holds the position within it, so 2
        // stands for IDC_NORTH + 2.
        DDX_Radio(pDX, IDC_NORTH, m_nDirection);
        DDX_CBIndex(pDX, IDC_KIND, m_nKind);
    }

    void OnApply() { ++m_nApplied; }
    DECLARE_COMMAND_MAP()
};

// A click on Apply runs OnApply; commands without an entry here go on to the map of CDialog.
BEGIN_COMMAND_MAP(CSampleDlg, CDialog)
    ON_BN_CLICKED(IDC_APPLY, OnApply)
END_COMMAND_MAP()

// A declared dialog with a busy bar hidden until work runs.
QWidget* NewBusyBar(CWnd*, QWidget* pParent)
{
    // The bar starts hidden, so its 40 pixels are not part of the height the dialog opens with.
    // The tests show it later and expect the dialog to grow by at least that much.
    auto* bar = new QProgressBar(pParent);
    bar->setMinimumHeight(40);
    bar->hide();
    return bar;
}
// After the style come row and column, then the row and column spans, the alignment, the nested
// items and the function that makes a custom control. The three items lie in column 0 of rows 0, 1
// and 2.
const CDlgItem kBusyItems[] = {
    {IDC_NAME, CDlgItem::Static, "working", 0, 0, 0},
    {IDC_BUSY, CDlgItem::Custom, "", 0, 1, 0, 1, 1, CDlgItem::Fill, {}, NewBusyBar},
    {IDCANCEL, CDlgItem::PushButton, "Cancel", 0, 2, 0},
};
// The size is a least size: 200 pixels wide, with the height left to what the controls need.
const CDlgTemplate kBusyTemplate{300, "busy", kBusyItems, {200, 0}};

class DialogTest : public ::testing::Test {
protected:
    // Widgets of a destroyed dialog are deleted later, from the event loop. Flushing here keeps
    // one test's widgets from living on into the next.
    void TearDown() override { wintest::FlushDeletes(); }

    // m_boxes refers into m_recorder, and members are initialised in the order of their
    // declaration, so the recorder has to come first. Being a reference, m_boxes also shows what
    // Clear and later boxes change.
    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
};

// The first step enters 42 and presses OK, which the range of 1 to 10 refuses. The second step
// therefore finds the same dialog still open, enters 7 and ends it. One recorded box shows that
// the second OK passed.
TEST_F(DialogTest, AModalDialogExchangesValuesAndStaysOpenWhileOneFailsValidation)
{
    CSampleDlg dialog;
    bool stillOpen = false;
    WhileModal({
        [](QWidget* d) {
            EXPECT_EQ(Find<QLineEdit>(d, IDC_COUNT)->text(), "5") << "values go into the controls";
            EXPECT_EQ(Find<QLineEdit>(d, IDC_NAME)->text(), "map");
            EXPECT_TRUE(Find<QCheckBox>(d, IDC_DETAIL)->isChecked());
            EXPECT_TRUE(Find<QRadioButton>(d, IDC_NORTH + 1)->isChecked());
            EXPECT_EQ(Find<QComboBox>(d, IDC_KIND)->currentIndex(), 2);
            Find<QLineEdit>(d, IDC_COUNT)->setText("42");
            Find<QLineEdit>(d, IDC_NAME)->setText("atlas");
            Find<QCheckBox>(d, IDC_DETAIL)->setChecked(false);
            Find<QRadioButton>(d, IDC_NORTH + 2)->setChecked(true);
            Find<QComboBox>(d, IDC_KIND)->setCurrentIndex(0);
            Click(d, IDOK);
        },
        [&](QWidget* d) {
            stillOpen = d->isVisible();
            EXPECT_EQ(d->focusWidget(), Find<QLineEdit>(d, IDC_COUNT)) << "the failing control takes the focus";
            // The refused text is selected as a whole, so that typing replaces it.
            EXPECT_EQ(Find<QLineEdit>(d, IDC_COUNT)->selectedText(), "42");
            // Blanks around a number are accepted: " 7 " comes back as 7.
            Find<QLineEdit>(d, IDC_COUNT)->setText(" 7 ");
            Click(d, IDOK);
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.front(), "1 から 10 までの整数を入力してください。");
    EXPECT_EQ(dialog.m_nCount, 7);
    EXPECT_EQ(dialog.m_strName, "atlas");
    EXPECT_EQ(dialog.m_bDetail, BST_UNCHECKED);
    EXPECT_EQ(dialog.m_nDirection, 2);
    EXPECT_EQ(dialog.m_nKind, 0);
    EXPECT_EQ(dialog.GetSafeHwnd(), 0u) << "the window is gone after DoModal";
}

TEST_F(DialogTest, TextThatIsNoNumberOrTooLongIsRefused)
{
    struct Case {
        int nID;
        const char* text;
        const char* message;  // UTF-8
    };
    // The first three texts fail as numbers, before any range is looked at: "3x" has a rest after
    // its digits, and 99999999999 is beyond a 32-bit int. "ninechars" is 9 bytes against a limit
    // of 8.
    const Case cases[] = {
        {IDC_COUNT, "abc", "整数を入力してください。"},
        {IDC_COUNT, "3x", "整数を入力してください。"},
        {IDC_COUNT, "99999999999", "整数を入力してください。"},
        {IDC_NAME, "ninechars", "8 文字以内で入力してください。"},
    };
    for (const Case& c : cases) {
        // The recorder serves every case of the loop, so it is emptied to let the count of one box
        // hold for each.
        m_recorder.Clear();
        CSampleDlg dialog;
        // The refused OK leaves the dialog open, so the same step has to cancel it; otherwise
        // DoModal would not return.
        WhileModal({[&](QWidget* d) {
            Find<QLineEdit>(d, c.nID)->setText(c.text);
            Click(d, IDOK);
            Click(d, IDCANCEL);
        }});
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.text;
        ASSERT_EQ(m_boxes.size(), 1u) << c.text;
        EXPECT_EQ(m_boxes.front(), c.message) << c.text;
        EXPECT_EQ(dialog.m_nCount, 5) << "a cancelled dialog leaves the values";
    }
}

// The sample dialog drawing pictures of its own between its controls.
class CPaintingSampleDlg : public CSampleDlg {
protected:
    bool PaintsItself() const override { return true; }
};

// Escape and the close box cancel, Enter presses OK, in a dialog that
// leaves its background to Qt and in one that paints itself alike.
TEST_F(DialogTest, EscapeAndTheCloseBoxCancelAndEnterConfirms)
{
    struct Case {
        const char* what;
        std::function<void(QWidget*)> end;
        int result;
        int count;
    };
    // Makes a step that sends the key press to the dialog itself, not to the edit that was just
    // filled.
    const auto key = [](Qt::Key pressed) {
        return [pressed](QWidget* d) {
            QKeyEvent key(QEvent::KeyPress, pressed, Qt::NoModifier);
            QCoreApplication::sendEvent(d, &key);
        };
    };
    const Case cases[] = {
        {"Escape", key(Qt::Key_Escape), IDCANCEL, 5},
        {"close box", [](QWidget* d) { d->close(); }, IDCANCEL, 5},
        {"Enter", key(Qt::Key_Return), IDOK, 8},
    };
    for (const bool paints : {false, true})
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.what) + (paints ? ", painting itself" : ""));
            // Both dialogs are constructed in each round, but just the one bound to the reference
            // is opened. The edit gets 8 either way: a cancelled dialog keeps 5, a confirmed one
            // stores 8.
            CSampleDlg plain;
            CPaintingSampleDlg painting;
            CSampleDlg& dialog = paints ? painting : plain;
            WhileModal({[&](QWidget* d) {
                Find<QLineEdit>(d, IDC_COUNT)->setText("8");
                test.end(d);
                // If the key or the close box did nothing, the failure is noted and the dialog
                // cancelled, so that the test fails instead of hanging in DoModal.
                if (d->isVisible()) {
                    ADD_FAILURE() << "the dialog stays open";
                    Click(d, IDCANCEL);
                }
            }});
            EXPECT_EQ(dialog.DoModal(), test.result);
            EXPECT_EQ(dialog.m_nCount, test.count);
        }
}

TEST_F(DialogTest, AModelessDialogHandlesItsButtonsAndEndsWithDestroyWindow)
{
    CSampleDlg dialog;
    ASSERT_TRUE(dialog.Create(300));
    QWidget* widget = dialog.GetWidget();
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(GetControlText(Find<QLineEdit>(widget, IDC_COUNT)), "5");
    EXPECT_EQ(dialog.GetDlgItem(IDC_COUNT)->GetDlgCtrlID(), IDC_COUNT);
    dialog.SetDlgItemText(IDC_NAME, "route");
    CString name;
    dialog.GetDlgItemText(IDC_NAME, name);
    EXPECT_EQ(name, "route");
    BOOL translated = FALSE;
    EXPECT_EQ(dialog.GetDlgItemInt(IDC_COUNT, &translated), 5u);
    EXPECT_TRUE(translated);
    dialog.CheckDlgButton(IDC_DETAIL, BST_UNCHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_DETAIL), static_cast<UINT>(BST_UNCHECKED));

    Click(widget, IDC_APPLY);
    Click(widget, IDC_APPLY);
    EXPECT_EQ(dialog.m_nApplied, 2);
    // OK on a modeless dialog reads the controls into the members and hides the window, but does
    // not end it. The caller still has to call DestroyWindow.
    Click(widget, IDOK);
    EXPECT_FALSE(widget->isVisible()) << "OK hides a modeless dialog";
    EXPECT_EQ(dialog.m_strName, "route");
    EXPECT_TRUE(dialog.DestroyWindow());
    wintest::FlushDeletes();
    EXPECT_EQ(dialog.GetSafeHwnd(), 0u);
}

TEST_F(DialogTest, AControlShownAfterTheDialogOpenedGetsItsRoom)
{
    CDialog dialog(kBusyTemplate);
    ASSERT_TRUE(dialog.Create(300));
    QWidget* widget = dialog.GetWidget();
    QCoreApplication::processEvents();
    const int opened = widget->height();
    dialog.GetDlgItem(IDC_BUSY)->ShowWindow(SW_SHOW);
    // Showing the bar posts requests for a new layout. They are delivered first, and the events
    // that follow from them are handled next, before the height is measured.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_GE(widget->height(), opened + 40);
    for (const QWidget* control : widget->findChildren<QWidget*>()) {
        if (control->isVisible()) {
            EXPECT_GE(control->height(), control->minimumSizeHint().height()) << control->objectName().toStdString();
        }
    }
    EXPECT_TRUE(dialog.DestroyWindow());
}

// Where the program puts a dialog, and however it grows it, the dialog
// stays inside the screen's area.
TEST_F(DialogTest, TheProgramKeepsADialogInsideTheScreen)
{
    CDialog dialog(kBusyTemplate);
    ASSERT_TRUE(dialog.Create(300));
    QWidget* widget = dialog.GetWidget();
    QCoreApplication::processEvents();
    const QRect screen = widget->screen()->availableGeometry();
    const auto inside = [&] { return screen.contains(widget->frameGeometry()); };
    EXPECT_TRUE(inside()) << "where it opened";

    CRect placed;
    dialog.GetWindowRect(&placed);
    // Asks for a place 20 pixels from the screen's bottom right corner, where a dialog at least
    // 200 wide cannot fit. It is pushed back until the corner of its frame meets the corner of the
    // screen.
    dialog.MoveWindow(screen.right() - 20, screen.bottom() - 20, placed.Width(), placed.Height());
    QCoreApplication::processEvents();
    EXPECT_TRUE(inside()) << "moved past the corner";
    EXPECT_EQ(widget->frameGeometry().bottomRight(), screen.bottomRight());

    dialog.GetDlgItem(IDC_BUSY)->ShowWindow(SW_SHOW);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The dialog already touches the bottom edge, so it can grow and stay inside only by moving
    // up.
    EXPECT_GE(widget->height(), placed.Height() + 40);
    EXPECT_TRUE(inside()) << "grown at the corner";
    EXPECT_TRUE(dialog.DestroyWindow());
}

TEST(MessageBox, TheAnswererSeesTheRequestAndTheRealBoxMapsItsButtons)
{
    CWinApp app("Atlas");
    CMessageBoxRequest seen{};
    // An answerer stands in for the box: it gets the request, and what it returns becomes the
    // result of the call. Without one, as after the null below, the real box opens.
    SetMessageBoxAnswerer([&](const CMessageBoxRequest& request) {
        seen = request;
        return IDYES;
    });
    EXPECT_EQ(AfxMessageBox("Continue?", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(seen.text, "Continue?");
    EXPECT_EQ(seen.caption, "Atlas") << "the application's name";
    EXPECT_EQ(seen.nType, UINT{MB_YESNO | MB_ICONQUESTION});

    SetMessageBoxAnswerer(nullptr);
    struct Case {
        UINT nType;
        QMessageBox::StandardButton press;
        int result;
    };
    const Case cases[] = {
        {MB_YESNO, QMessageBox::No, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, QMessageBox::Cancel, IDCANCEL},
        {MB_OKCANCEL, QMessageBox::Ok, IDOK},
        {MB_ABORTRETRYIGNORE, QMessageBox::Retry, IDRETRY},
    };
    for (const Case& c : cases) {
        // MessageBox blocks, so the click is queued beforehand and runs in the box's own loop. The
        // captures by reference hold because the call returns within the same round.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->button(c.press)->click();
        });
        EXPECT_EQ(::MessageBox(0, "text", "caption", c.nType), c.result) << c.nType;
    }
}

// A box asked for by a window under a modal dialog stands over the dialog,
// where the user sees it, not over its owner behind the dialog.
TEST(MessageBox, ABoxOpensOverTheModalDialogAboveItsOwner)
{
    // Sets the parent window directly, since the sample dialog's constructor takes none.
    struct COwnedDlg : CSampleDlg {
        explicit COwnedDlg(CWnd* pOwner) { m_pParentWnd = pOwner; }
    };
    CWinApp app("Atlas");
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0));
    COwnedDlg dialog(&owner);
    QWidget* boxParent = nullptr;
    QWidget* dialogWidget = nullptr;
    // Two loops are nested here: this step runs within DoModal and opens a box, whose loop then
    // runs the timer that notes the box's parent and presses OK. After that the step goes on and
    // cancels the dialog.
    WhileModal({[&](QWidget* shown) {
        dialogWidget = shown;
        SetMessageBoxAnswerer(nullptr);
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            boxParent = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        });
        ::MessageBox(owner.GetSafeHwnd(), "text", "caption", MB_OK);
        Click(shown, IDCANCEL);
    }});
    dialog.DoModal();
    // Without this check the next one would also pass if the step never ran, as both pointers
    // would still be null. Just the addresses are compared, since the widgets may be gone by now.
    EXPECT_NE(dialogWidget, nullptr);
    EXPECT_EQ(boxParent, dialogWidget);
    owner.DestroyWindow();
}

} // namespace
