// Dialogs declared as tables: what each kind of control becomes, the data
// exchange both ways, the keys, and modeless dialogs made again.

#include "support/dialogdriver.h"
#include "support/widgetinput.h"

#include "platform/gdi/font.h"
#include "platform/text/cp932.h"
#include "platform/win/controltext.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dialog.h"
#include "platform/win/dlgtemplate.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wintest;

namespace {

// The program's strings are CP932 while this source and the texts compared with Qt are UTF-8.
// Japanese text that goes into a CString or is compared with one passes through here.
const char* Cp932(const char* utf8) { return platform::text::Cp932Literal(utf8).c_str(); }

// The buttons of a radio group have consecutive numbers, 1010 to 1011 and 1012 to 1014, because
// CheckRadioButton takes a group as a range of identifiers.
enum : int {
    IDD_KINDS = 400,
    IDC_NAME = 1001,
    IDC_COUNT = 1002,
    IDC_NOTE = 1003,
    IDC_CODE = 1004,
    IDC_PASSWORD = 1005,
    IDC_DETAIL = 1006,
    IDC_LINE = 1010,
    IDC_AREA = 1011,
    IDC_LEFT = 1012,
    IDC_RIGHT = 1013,
    IDC_CENTRE = 1014,
    IDC_WIDTH = 1020,
    IDC_FONT = 1021,
    IDC_GENRES = 1022,
    IDC_PAGES = 1023,
    IDC_PREVIEW = 1024,
    IDC_SCALE = 1025,
    IDC_APPLY = 1030,
};

// The two makers for custom controls: one returns a slider owned by the given parent, the other
// returns null to play a control that cannot be made.
QWidget* MakeScale(CWnd*, QWidget* pParent) { return new QSlider(Qt::Horizontal, pParent); }
QWidget* MakeNothing(CWnd*, QWidget*) { return nullptr; }

// Rows and columns count within the group box, so they start again at 0 whatever cell the box
// itself has in the dialog.
const CDlgItem kKindItems[] = {
    {IDC_LINE, CDlgItem::RadioButton, "線(&L)", WS_GROUP, 0, 0},
    {IDC_AREA, CDlgItem::RadioButton, "面(&A)", 0, 1, 0},
};

// One control of every kind; the group box holds the first radio group, the
// second begins with WS_GROUP after it.
const CDlgItem kEveryKind[] = {
    {IDC_STATIC, CDlgItem::Static, "名前(&N):", 0, 0, 0},
    {IDC_NAME, CDlgItem::Edit, "", 0, 0, 1},
    {IDC_STATIC, CDlgItem::Static, "件数:", SS_RIGHT, 1, 0},
    {IDC_COUNT, CDlgItem::Edit, "", ES_NUMBER, 1, 1},
    {IDC_NOTE, CDlgItem::Edit, "", ES_MULTILINE, 2, 0, 1, 2},
    {IDC_CODE, CDlgItem::Edit, "K-1", ES_READONLY, 3, 0},
    {IDC_PASSWORD, CDlgItem::Edit, "", ES_PASSWORD, 3, 1},
    {IDC_DETAIL, CDlgItem::CheckBox, "詳細(&D)", BS_AUTO3STATE, 4, 0},
    {IDC_STATIC, CDlgItem::GroupBox, "種別", 0, 5, 0, 1, 2, CDlgItem::Fill, kKindItems},
    {IDC_LEFT, CDlgItem::RadioButton, "左", WS_GROUP, 6, 0},
    {IDC_RIGHT, CDlgItem::RadioButton, "右", 0, 6, 1},
    {IDC_CENTRE, CDlgItem::RadioButton, "中央", 0, 7, 0},
    {IDC_WIDTH, CDlgItem::ComboBox, "極太\n太\n中\n細", CBS_DROPDOWNLIST | WS_GROUP, 8, 0},
    {IDC_FONT, CDlgItem::ComboBox, "ゴシック\n明朝", CBS_DROPDOWN, 8, 1},
    {IDC_GENRES, CDlgItem::ListBox, "駅\n公園\n寺院", LBS_SORT | LBS_EXTENDEDSEL, 9, 0},
    {IDC_PAGES, CDlgItem::ListBox, "1\n2\n3", 0, 9, 1},
    {IDC_PREVIEW, CDlgItem::Picture, "", SS_ETCHEDFRAME, 10, 0},
    {IDC_SCALE, CDlgItem::Custom, "", 0, 10, 1, 1, 1, CDlgItem::Fill, {}, MakeScale},
    {IDC_APPLY, CDlgItem::PushButton, "適用", WS_GROUP, 11, 0},
    {IDOK, CDlgItem::DefPushButton, "OK", 0, 12, 0, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 12, 1},
};
// At least 420 pixels wide; the 0 leaves the height to the controls.
const CDlgTemplate kEveryKindTemplate{IDD_KINDS, "種類", kEveryKind, {420, 0}};

// The dialog of every kind with its members, noting the commands it gets.
class CEveryKindDlg : public CDialog {
public:
    // The table can be replaced, so that a test can run the same members and exchange against a
    // template that fails.
    explicit CEveryKindDlg(const CDlgTemplate& dlgTemplate = kEveryKindTemplate) : CDialog(dlgTemplate) {}

    // The starting values reach special cases of the exchange: a note with CR LF, the third state
    // of a check box, the beginning of a font name in place of the whole name, and -1 for a list
    // without a selection. The name takes 4 of its 6 bytes, two for each character.
    CString m_strName = Cp932("地図");
    int m_nCount = 5;
    CString m_strNote = Cp932("一行目\r\n二行目");
    int m_nDetail = BST_INDETERMINATE;
    int m_nKind = 1;
    int m_nAlign = 2;
    int m_nWidth = 2;
    CString m_strFont = Cp932("明");
    int m_nGenre = 1;
    int m_nPage = -1;
    int m_nScale = 30;
    // Filled in the order the commands arrive, so tests can compare the whole list or look at the
    // last entry.
    std::vector<std::pair<int, UINT>> m_commands;  // identifier and code

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, m_strName);
        // The limit counts bytes of CP932 text, so 6 allows three Japanese characters. It also
        // holds while the user types, not just when OK is pressed.
        DDV_MaxChars(pDX, m_strName, 6);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        DDV_MinMaxInt(pDX, m_nCount, 1, 99);
        DDX_Text(pDX, IDC_NOTE, m_strNote);
        DDX_Check(pDX, IDC_DETAIL, m_nDetail);
        // A radio group is named by its first button, the one with WS_GROUP. The member holds the
        // position in the group, so 1 is IDC_AREA here and 2 is IDC_CENTRE in the group below.
        DDX_Radio(pDX, IDC_LINE, m_nKind);
        DDX_Radio(pDX, IDC_LEFT, m_nAlign);
        DDX_CBIndex(pDX, IDC_WIDTH, m_nWidth);
        DDX_CBString(pDX, IDC_FONT, m_strFont);
        DDX_LBIndex(pDX, IDC_GENRES, m_nGenre);
        DDX_LBIndex(pDX, IDC_PAGES, m_nPage);
        DDX_Slider(pDX, IDC_SCALE, m_nScale);
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word of wParam is the control's identifier and the high word the notification
        // code. The pair is noted before the base class acts on it, so a command that closes the
        // dialog is recorded too.
        m_commands.emplace_back(LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)));
        return CDialog::OnCommand(wParam, lParam);
    }
};

using DlgTemplateTest = BoxAnsweringTest;

// Checks what the table turns into without any user at work: the widget classes, the styles, the
// radio groups, the cells, the label's mnemonic, the tab order and the default button.
TEST_F(DlgTemplateTest, EveryKindBecomesItsControlNamedByItsIdentifier)
{
    CEveryKindDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_KINDS));
    QWidget* d = dialog.GetWidget();
    EXPECT_EQ(d->windowTitle(), "種類");
    struct Case {
        int nID;
        const char* qtClass;
    };
    const Case cases[] = {
        {IDC_NAME, "QLineEdit"},       {IDC_NOTE, "QPlainTextEdit"}, {IDC_DETAIL, "QCheckBox"},
        {IDC_LINE, "QRadioButton"},    {IDC_WIDTH, "QComboBox"},     {IDC_GENRES, "QListWidget"},
        {IDC_PREVIEW, "QLabel"},       {IDC_SCALE, "QSlider"},       {IDC_APPLY, "QPushButton"},
    };
    for (const Case& c : cases) {
        CWnd* item = dialog.GetDlgItem(c.nID);
        ASSERT_NE(item, nullptr) << c.nID;
        EXPECT_TRUE(item->GetWidget()->inherits(c.qtClass)) << c.nID;
        EXPECT_EQ(item->GetDlgCtrlID(), c.nID);
    }

    EXPECT_TRUE(Find<QLineEdit>(d, IDC_CODE)->isReadOnly());
    EXPECT_EQ(Find<QLineEdit>(d, IDC_PASSWORD)->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(Find<QCheckBox>(d, IDC_DETAIL)->isTristate());
    EXPECT_FALSE(Find<QComboBox>(d, IDC_WIDTH)->isEditable());
    EXPECT_EQ(Find<QComboBox>(d, IDC_WIDTH)->count(), 4);
    EXPECT_TRUE(Find<QComboBox>(d, IDC_FONT)->isEditable());
    EXPECT_EQ(Find<QListWidget>(d, IDC_GENRES)->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(Find<QListWidget>(d, IDC_PAGES)->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(dialog.GetDlgItem(IDC_GENRES)->GetStyle() & LBS_SORT) << "for the list box that sorts what it gets";
    EXPECT_EQ(Find<QLabel>(d, IDC_PREVIEW)->frameShape(), QFrame::Box);
    // The picture lets mouse events through, so a click on it reaches the dialog beneath.
    EXPECT_TRUE(Find<QLabel>(d, IDC_PREVIEW)->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(Find<QLabel>(d, IDC_PREVIEW)->parentWidget(), d);

    // The first radio group lives in its box; the two groups exclude apart.
    auto* line = Find<QRadioButton>(d, IDC_LINE);
    ASSERT_NE(qobject_cast<QGroupBox*>(line->parentWidget()), nullptr);
    EXPECT_EQ(qobject_cast<QGroupBox*>(line->parentWidget())->title(), "種別");
    EXPECT_EQ(line->group(), Find<QRadioButton>(d, IDC_AREA)->group());
    EXPECT_NE(line->group(), Find<QRadioButton>(d, IDC_LEFT)->group());
    EXPECT_EQ(Find<QRadioButton>(d, IDC_LEFT)->group(), Find<QRadioButton>(d, IDC_CENTRE)->group());
    // The centre button was chosen at the start. Choosing the right one clears it, while the line
    // button in the other group keeps its check, which shows that the groups do not touch each
    // other.
    line->click();
    Find<QRadioButton>(d, IDC_RIGHT)->click();
    EXPECT_TRUE(line->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(d, IDC_CENTRE)->isChecked());

    // Cells: the label and its edit side by side, the note across both columns.
    const QRect name = Find<QLineEdit>(d, IDC_NAME)->geometry();
    const QRect count = Find<QLineEdit>(d, IDC_COUNT)->geometry();
    const QRect note = Find<QPlainTextEdit>(d, IDC_NOTE)->geometry();
    // Both edits are in column 1, in rows 0 and 1, so they share a left edge. The note starts in
    // column 0 and spans two columns, so it begins further left and ends where they end.
    EXPECT_EQ(name.left(), count.left());
    EXPECT_LT(name.bottom(), count.top());
    EXPECT_LT(note.left(), name.left());
    EXPECT_EQ(note.right(), name.right());
    EXPECT_GE(d->minimumWidth(), 420) << "the template's least width";
    EXPECT_GT(d->minimumHeight(), 0) << "and what the controls need";

    // "&N" of the label goes to the edit after it.
    const auto labels = d->findChildren<QLabel*>();
    // The labels share IDC_STATIC, so this one is found by its text, in which QLabel keeps the
    // ampersand.
    const auto nameLabel = std::find_if(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == "名前(&N):"; });
    ASSERT_NE(nameLabel, labels.end());
    EXPECT_EQ((*nameLabel)->buddy(), Find<QLineEdit>(d, IDC_NAME));

    // Tab visits the controls in the table's order.
    std::vector<int> visited;
    QWidget* first = Find<QLineEdit>(d, IDC_NAME);
    QWidget* control = first;
    // The focus chain is a ring, so the walk ends when it is back at the edit it began with. The
    // body must run once before that test, or it would stop at the start.
    do {
        bool numeric = false;
        const int nID = control->objectName().toInt(&numeric);
        // Keeps the controls of the table that Tab can reach. A numeric name and a parent that is
        // the dialog, or a group box directly in it, leave out the inner widgets Qt makes for
        // lists and combo boxes; the focus policy leaves out labels and the picture.
        if (numeric && (control->focusPolicy() & Qt::TabFocus) && control->parentWidget() &&
            (control->parentWidget() == d || control->parentWidget()->parentWidget() == d))
            visited.push_back(nID);
        control = control->nextInFocusChain();
    } while (control && control != first);
    const std::vector<int> tableOrder = {IDC_NAME,  IDC_COUNT, IDC_NOTE,    IDC_CODE,   IDC_PASSWORD, IDC_DETAIL,
                                         IDC_LINE,  IDC_AREA,  IDC_LEFT,    IDC_RIGHT,  IDC_CENTRE,   IDC_WIDTH,
                                         IDC_FONT,  IDC_GENRES, IDC_PAGES,  IDC_SCALE,  IDC_APPLY,    IDOK,
                                         IDCANCEL};
    EXPECT_EQ(visited, tableOrder);

    EXPECT_TRUE(Find<QPushButton>(d, IDOK)->isDefault());
    // The answer carries the button's identifier in the low word and DC_HASDEFID in the high word.
    EXPECT_EQ(dialog.GetDefID(), MAKELONG(IDOK, DC_HASDEFID));
    dialog.DestroyWindow();
}

// The first step checks the values that went in, changes every field and leaves a count of 100,
// which the range of 1 to 99 refuses. The second step corrects it to 12 and confirms with Enter.
// The members are then compared with what the controls last held.
TEST_F(DlgTemplateTest, ValuesGoInAndComeOutAndAFailedCheckKeepsTheDialogOpen)
{
    CEveryKindDlg dialog;
    bool openAfterRefusal = false;
    WhileModal({
        [](QWidget* d) {
            EXPECT_EQ(Find<QLineEdit>(d, IDC_NAME)->text(), "地図");
            EXPECT_EQ(Find<QLineEdit>(d, IDC_COUNT)->text(), "5");
            // The member's CR LF becomes a single line feed in the Qt widget, and reading the
            // control turns it back.
            EXPECT_EQ(Find<QPlainTextEdit>(d, IDC_NOTE)->toPlainText(), "一行目\n二行目");
            EXPECT_EQ(Find<QCheckBox>(d, IDC_DETAIL)->checkState(), Qt::PartiallyChecked);
            EXPECT_TRUE(Find<QRadioButton>(d, IDC_AREA)->isChecked());
            EXPECT_TRUE(Find<QRadioButton>(d, IDC_CENTRE)->isChecked());
            EXPECT_EQ(Find<QComboBox>(d, IDC_WIDTH)->currentText(), "中");
            EXPECT_EQ(Find<QComboBox>(d, IDC_FONT)->currentText(), "明朝") << "the first item that begins so";
            EXPECT_EQ(Find<QListWidget>(d, IDC_GENRES)->currentRow(), 1);
            EXPECT_TRUE(Find<QListWidget>(d, IDC_PAGES)->selectedItems().isEmpty());
            EXPECT_EQ(Find<QSlider>(d, IDC_SCALE)->value(), 30);

            // The name takes 6 bytes: three more characters fit one.
            auto* name = Find<QLineEdit>(d, IDC_NAME);
            name->setFocus();
            name->setText("");
            // The keys are given to the dialog, so the edit needs the focus first. The three
            // characters fill the 6 bytes, and the x would be a seventh.
            for (const char* typed : {"横", "浜", "港", "x"})
                Type(d, 0, QString::fromUtf8(typed));
            EXPECT_EQ(name->text(), "横浜港");
            auto* count = Find<QLineEdit>(d, IDC_COUNT);
            count->setFocus();
            count->setText("");
            // ES_NUMBER drops the "a", which leaves 100. That is a proper number but above 99, so
            // it gets past the typing and is refused at OK.
            for (const char* typed : {"1", "a", "0", "0"})
                Type(d, 0, QString::fromUtf8(typed));
            EXPECT_EQ(count->text(), "100") << "digits only";

            Find<QPlainTextEdit>(d, IDC_NOTE)->setPlainText("a\nb");
            Find<QCheckBox>(d, IDC_DETAIL)->setCheckState(Qt::Checked);
            Find<QRadioButton>(d, IDC_LINE)->click();
            Find<QRadioButton>(d, IDC_LEFT)->click();
            Find<QComboBox>(d, IDC_WIDTH)->setCurrentIndex(0);
            // This text is not among the items; an editable combo box hands it over as it was
            // typed.
            Find<QComboBox>(d, IDC_FONT)->setEditText("丸ゴシック");
            Find<QListWidget>(d, IDC_GENRES)->setCurrentRow(2);
            Find<QListWidget>(d, IDC_PAGES)->setCurrentRow(0);
            Find<QSlider>(d, IDC_SCALE)->setValue(70);
            Click(d, IDOK);
        },
        [&](QWidget* d) {
            openAfterRefusal = d->isVisible();
            EXPECT_EQ(d->focusWidget(), Find<QLineEdit>(d, IDC_COUNT)) << "the failing control takes the focus";
            Find<QLineEdit>(d, IDC_COUNT)->setText("12");
            // Enter presses the default button, so this confirms just as the click on OK did in
            // the first step.
            Type(d, Qt::Key_Return);
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"1 から 99 までの整数を入力してください。"});
    EXPECT_EQ(dialog.m_strName, Cp932("横浜港"));
    EXPECT_EQ(dialog.m_nCount, 12);
    EXPECT_EQ(dialog.m_strNote, "a\r\nb") << "a multi-line edit's lines end in CR LF";
    EXPECT_EQ(dialog.m_nDetail, BST_CHECKED);
    EXPECT_EQ(dialog.m_nKind, 0);
    EXPECT_EQ(dialog.m_nAlign, 0);
    EXPECT_EQ(dialog.m_nWidth, 0);
    EXPECT_EQ(dialog.m_strFont, Cp932("丸ゴシック"));
    EXPECT_EQ(dialog.m_nGenre, 2);
    EXPECT_EQ(dialog.m_nPage, 0);
    EXPECT_EQ(dialog.m_nScale, 70);
}

TEST_F(DlgTemplateTest, ARadioValueOfNoneClearsTheGroupAndANewDropListChoosesNothing)
{
    CEveryKindDlg dialog;
    dialog.m_nKind = -1;
    // The list has four items, 0 to 3. An index outside them selects nothing, and reading the
    // control back gives -1, not the 9 that was put in.
    dialog.m_nWidth = 9;  // no such item
    ASSERT_TRUE(dialog.Create(IDD_KINDS));
    QWidget* d = dialog.GetWidget();
    EXPECT_FALSE(Find<QRadioButton>(d, IDC_LINE)->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(d, IDC_AREA)->isChecked());
    EXPECT_EQ(Find<QComboBox>(d, IDC_WIDTH)->currentIndex(), -1);
    // Succeeds because the remaining fields still hold starting values that pass their checks; no
    // selection in a group or list is not an error.
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_nKind, -1);
    EXPECT_EQ(dialog.m_nWidth, -1);
    dialog.DestroyWindow();
}

// Only what the user does is told: filling the controls tells nobody.
TEST_F(DlgTemplateTest, ListsAndComboBoxesTellOfTheUsersChoice)
{
    CEveryKindDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_KINDS));
    QWidget* d = dialog.GetWidget();
    // Counts the recorded commands with this identifier and code, so a check for 1 also fails if
    // one action is told twice.
    const auto notified = [&](int nID, UINT nCode) {
        return std::count(dialog.m_commands.begin(), dialog.m_commands.end(), std::make_pair(nID, nCode));
    };
    // A selection the program makes is not told; one the user clicks is.
    auto* genres = Find<QListWidget>(d, IDC_GENRES);
    genres->setCurrentRow(1);
    EXPECT_EQ(notified(IDC_GENRES, LBN_SELCHANGE), 0);
    // The item's rectangle is in the coordinates of the viewport, so the mouse events must go
    // there and not to the list itself. Row 1 is current, so a click on the first item does change
    // the selection.
    const QPoint first = genres->visualItemRect(genres->item(0)).center();
    wintest::SendMouse(genres->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, first);
    wintest::SendMouse(genres->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, first);
    EXPECT_EQ(notified(IDC_GENRES, LBN_SELCHANGE), 1);
    // Emits the signal directly, which spares the test the timing of two clicks.
    emit Find<QListWidget>(d, IDC_PAGES)->itemDoubleClicked(Find<QListWidget>(d, IDC_PAGES)->item(1));
    EXPECT_EQ(notified(IDC_PAGES, LBN_DBLCLK), 1);

    auto* font = Find<QComboBox>(d, IDC_FONT);
    // Choosing an item changes the text in the edit field too, yet no CBN_EDITCHANGE follows,
    // because the program did it. The typed x below is the user's and is told once.
    font->setCurrentIndex(0);
    EXPECT_EQ(notified(IDC_FONT, CBN_EDITCHANGE), 0);
    font->setFocus();
    Type(d, 0, "x");
    EXPECT_EQ(notified(IDC_FONT, CBN_EDITCHANGE), 1);
    dialog.DestroyWindow();
}

// Enter presses the default push button, which DM_SETDEFID moves; a
// disabled default or Cancel button leaves its key without effect.
TEST_F(DlgTemplateTest, EnterAndEscapePressTheDefaultAndCancelButtons)
{
    struct Case {
        const char* name;
        UINT defID;        // 0: as declared
        int disabled;      // a button made disabled first, 0 for none
        int key;
        int expected;      // the command given, 0 for none
    };
    const Case cases[] = {
        {"declared default", 0, 0, Qt::Key_Return, IDOK},
        {"keypad enter", 0, 0, Qt::Key_Enter, IDOK},
        {"moved default", IDC_APPLY, 0, Qt::Key_Return, IDC_APPLY},
        {"disabled default", 0, IDOK, Qt::Key_Return, 0},
        {"escape", 0, 0, Qt::Key_Escape, IDCANCEL},
        {"disabled cancel", 0, IDCANCEL, Qt::Key_Escape, 0},
    };
    for (const Case& c : cases) {
        CEveryKindDlg dialog;
        ASSERT_TRUE(dialog.Create(IDD_KINDS));
        // DM_SETDEFID takes the new default button's identifier in wParam; 0 in the table means
        // the message is not sent and OK stays the default.
        if (c.defID)
            dialog.SendMessage(DM_SETDEFID, c.defID);
        if (c.disabled)
            dialog.GetDlgItem(c.disabled)->EnableWindow(FALSE);
        // The key is pressed with the focus in an edit, as when a user confirms from a text field,
        // so no button gets it directly.
        dialog.GetDlgItem(IDC_NAME)->SetFocus();
        // Emptied after the set-up, so that what creating the dialog or moving the focus may have
        // caused does not count as the key's doing.
        dialog.m_commands.clear();
        Type(dialog.GetWidget(), c.key);
        const std::vector<std::pair<int, UINT>> expected =
            c.expected ? std::vector<std::pair<int, UINT>>{{c.expected, BN_CLICKED}} : std::vector<std::pair<int, UINT>>{};
        // The whole list is compared: a working key gives exactly one click, and a key whose
        // button is disabled gives no command at all. For the moved default that is the single
        // pair of IDC_APPLY and BN_CLICKED.
        EXPECT_EQ(dialog.m_commands, expected) << c.name;
        if (c.defID) {
            EXPECT_EQ(LOWORD(static_cast<DWORD>(dialog.SendMessage(DM_GETDEFID))), c.defID) << c.name;
            EXPECT_TRUE(Find<QPushButton>(dialog.GetWidget(), static_cast<int>(c.defID))->isDefault()) << c.name;
            // Moving the default also takes the mark from OK, so a single button looks like the
            // one Enter will press.
            EXPECT_FALSE(Find<QPushButton>(dialog.GetWidget(), IDOK)->isDefault()) << c.name;
        }
        dialog.DestroyWindow();
    }
}

TEST_F(DlgTemplateTest, TheWindowFunctionsReachTheControlsByIdentifier)
{
    CEveryKindDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_KINDS));
    QWidget* d = dialog.GetWidget();
    // The digit is a full-width one, outside ASCII, so the test would notice if the text were not
    // converted from CP932 on its way to the widget.
    dialog.SetDlgItemText(IDC_CODE, Cp932("K-２"));
    EXPECT_EQ(Find<QLineEdit>(d, IDC_CODE)->text(), "K-２");
    dialog.GetDlgItem(IDC_APPLY)->EnableWindow(FALSE);
    EXPECT_FALSE(Find<QPushButton>(d, IDC_APPLY)->isEnabled());
    // No control has this number, and the answer is then null, which callers must expect.
    EXPECT_EQ(dialog.GetDlgItem(4711), nullptr);

    // The group's identifiers are a range, named in either order.
    struct RadioCase {
        int first, last, check;
    };
    // The second and third cases name the range backwards, 1014 to 1012, and must act like the
    // forward ones. In each case the chosen button ends up checked and the other two cleared.
    for (const RadioCase c : {RadioCase{IDC_LEFT, IDC_CENTRE, IDC_RIGHT}, RadioCase{IDC_CENTRE, IDC_LEFT, IDC_LEFT},
                              RadioCase{IDC_CENTRE, IDC_LEFT, IDC_RIGHT}, RadioCase{IDC_LEFT, IDC_CENTRE, IDC_CENTRE}}) {
        dialog.CheckRadioButton(c.first, c.last, c.check);
        for (const int nID : {IDC_LEFT, IDC_RIGHT, IDC_CENTRE})
            EXPECT_EQ(dialog.IsDlgButtonChecked(nID), UINT(nID == c.check ? BST_CHECKED : BST_UNCHECKED))
                << c.first << ".." << c.last << " checking " << c.check << ": " << nID;
    }
    // 0 is not in the range, so the call clears the group and checks nothing.
    dialog.CheckRadioButton(IDC_CENTRE, IDC_LEFT, 0);
    for (const int nID : {IDC_LEFT, IDC_RIGHT, IDC_CENTRE})
        EXPECT_EQ(dialog.IsDlgButtonChecked(nID), UINT{BST_UNCHECKED}) << "none is checked: " << nID;

    // A button added at initialisation time tells the dialog of its clicks.
    const CDlgItem more{1040, CDlgItem::PushButton, "もっと", 0, 0, 0};
    // The rectangle gives left, top, right and bottom, so 4, 4, 80, 28 becomes a widget 76 wide
    // and 24 high. It decides the place here, not the item's row and column.
    CWnd* button = CreateDlgItem(more, &dialog, CRect(4, 4, 80, 28));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetDlgCtrlID(), 1040);
    EXPECT_EQ(Find<QPushButton>(d, 1040)->geometry(), QRect(4, 4, 76, 24));
    Click(d, 1040);
    // The click arrives through the same OnCommand as those of the declared buttons, as the last
    // entry of the list.
    EXPECT_EQ(dialog.m_commands.back(), std::make_pair(1040, UINT{BN_CLICKED}));
    dialog.DestroyWindow();
}

TEST_F(DlgTemplateTest, AFontSetOnAControlShowsItsTextInThatFont)
{
    CEveryKindDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_KINDS));
    QWidget* d = dialog.GetWidget();
    const QFont inherited = Find<QPushButton>(d, IDC_APPLY)->font();
    CFont font;
    LOGFONT logFont{};
    // A negative height asks for the height of the characters themselves, in pixels, which is why
    // the widget's font is expected to have a pixel size of 27.
    logFont.lfHeight = -27;
    logFont.lfWeight = FW_BOLD;
    ASSERT_TRUE(font.CreateFontIndirect(&logFont));

    CWnd* apply = dialog.GetDlgItem(IDC_APPLY);
    EXPECT_EQ(apply->GetFont(), nullptr) << "the font it has from the dialog";
    apply->SetFont(&font);
    // The control remembers the very CFont object, not a copy, so the font has to live as long as
    // the control may hand it out.
    EXPECT_EQ(apply->GetFont(), &font);
    EXPECT_EQ(dialog.GetDlgItem(IDC_APPLY)->GetFont(), &font) << "the same window object each time";
    EXPECT_EQ(Find<QPushButton>(d, IDC_APPLY)->font().pixelSize(), 27);
    EXPECT_TRUE(Find<QPushButton>(d, IDC_APPLY)->font().bold());
    EXPECT_EQ(Find<QLineEdit>(d, IDC_CODE)->font(), inherited) << "the other controls keep theirs";

    // Null takes the control's own font away, and the one inherited from the dialog shows again.
    apply->SetFont(nullptr);
    EXPECT_EQ(apply->GetFont(), nullptr);
    EXPECT_EQ(Find<QPushButton>(d, IDC_APPLY)->font(), inherited);
    CFont never;
    apply->SetFont(&never);
    EXPECT_EQ(apply->GetFont(), nullptr) << "a font never made is none";
    dialog.DestroyWindow();
}

TEST_F(DlgTemplateTest, ACustomControlThatCannotBeMadeFailsTheDialog)
{
    const CDlgItem items[] = {{IDC_SCALE, CDlgItem::Custom, "", 0, 0, 0, 1, 1, CDlgItem::Fill, {}, MakeNothing}};
    const CDlgTemplate broken{IDD_KINDS, "", items};
    CEveryKindDlg dialog(broken);
    // DoModal gives up before its loop starts, so no step is queued to close the dialog. The -1
    // differs from the identifiers of the buttons that can end a dialog, and no window is left
    // behind.
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.GetSafeHwnd(), 0u);
}

// A message longer than a dialog is wide breaks into lines, as the old
// static text did within its box; a short text, of one line or several,
// keeps its lines as written.
TEST_F(DlgTemplateTest, ALongStaticTextWrapsAndKeepsItsDialogNarrow)
{
    // The two literals join into one text without a line break, so any break on the screen comes
    // from wrapping.
    const char* const longMessage = "測地系データがありません。左のいずれかの測地系を選択して、OKボタンを押してください。"
                                    "測地系を選択しないときはTOKYO測地系として処理されます。";
    const CDlgItem items[] = {
        {IDC_NAME, CDlgItem::Static, longMessage, 0, 0, 0},
        {IDC_NOTE, CDlgItem::Static, "上記に接続してよろしいですか？\n接続後の内容は接続先のものです。", 0, 1, 0},
        {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 2, 0},
    };
    const CDlgTemplate wrapping{IDD_KINDS, "", items};
    CDialog dialog(wrapping);
    ASSERT_TRUE(dialog.Create(IDD_KINDS));
    QWidget* d = dialog.GetWidget();
    auto* message = Find<QLabel>(d, IDC_NAME);
    EXPECT_TRUE(message->wordWrap());
    // The text on a single line would be more than twice as wide as the dialog, so it must have
    // been broken. The next check makes sure that the label is also tall enough for the lines this
    // gives.
    EXPECT_LT(d->width(), message->fontMetrics().horizontalAdvance(message->text()) / 2);
    EXPECT_GE(message->height(), message->heightForWidth(message->width())) << "every line shows";
    // This text brings its own line break and is short enough to be left unwrapped.
    EXPECT_FALSE(Find<QLabel>(d, IDC_NOTE)->wordWrap());
    dialog.DestroyWindow();
}

// A tool window made and ended by its user: Escape destroys its window, the
// object stays and makes it again with what it last held.
class CToolDlg : public CEveryKindDlg {
public:
    // Counts ended windows, not objects: one CToolDlg can go through several windows in its life.
    int m_nDestroyed = 0;

protected:
    void OnCancel() override { DestroyWindow(); }
    void OnOK() override
    {
        // If a value is refused, UpdateData returns false and the window stays open for a
        // correction.
        if (UpdateData(TRUE))
            DestroyWindow();
    }
    void OnDestroy() override
    {
        ++m_nDestroyed;
        CEveryKindDlg::OnDestroy();
    }
};

// Takes one object through three windows: the first ends by Enter and keeps its values, the second
// by Escape and drops them, the third together with its owner. The count of destroyed windows is
// checked after the second and again at the end.
TEST_F(DlgTemplateTest, AModelessDialogClosedByEscapeIsMadeAgain)
{
    CToolDlg tool;
    ASSERT_TRUE(tool.Create(IDD_KINDS));
    Find<QLineEdit>(tool.GetWidget(), IDC_NAME)->setText("駅");
    tool.GetDlgItem(IDC_NAME)->SetFocus();
    Type(tool.GetWidget(), Qt::Key_Return);
    EXPECT_EQ(tool.GetSafeHwnd(), 0u) << "OK took the values and ended the window";
    EXPECT_EQ(tool.m_strName, Cp932("駅"));

    // Create works again on the same object once its handle is 0, and it fills the new controls
    // from the members.
    ASSERT_TRUE(tool.Create(IDD_KINDS));
    EXPECT_TRUE(tool.IsWindowVisible());
    EXPECT_EQ(Find<QLineEdit>(tool.GetWidget(), IDC_NAME)->text(), "駅") << "made again with the values it kept";
    Find<QLineEdit>(tool.GetWidget(), IDC_NAME)->setText("港");
    // Escape leads to OnCancel, which destroys the window without reading the controls, so the
    // text typed above is lost and the member still holds the earlier one.
    Type(tool.GetWidget(), Qt::Key_Escape);
    EXPECT_EQ(tool.GetSafeHwnd(), 0u);
    EXPECT_EQ(tool.m_strName, Cp932("駅")) << "Escape keeps nothing";
    EXPECT_EQ(tool.m_nDestroyed, 2);
    FlushDeletes();

    // Shown and hidden by its owner, it goes with the owner's window.
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_CAPTION, 0, 0, 200, 100, 0, 0));
    ASSERT_TRUE(tool.Create(IDD_KINDS, &owner));
    EXPECT_EQ(tool.GetParent(), &owner);
    // The dialog has a parent but remains a top-level window: it is owned by the parent, not drawn
    // inside it.
    EXPECT_TRUE(tool.GetWidget()->isWindow());
    tool.ShowWindow(SW_HIDE);
    EXPECT_FALSE(tool.IsWindowVisible());
    tool.ShowWindow(SW_SHOW);
    EXPECT_TRUE(tool.IsWindowVisible());
    // Nothing calls DestroyWindow on the dialog itself. The owner's end takes it along, OnDestroy
    // still runs, and the object is left without a handle, just as if it had been closed directly.
    owner.DestroyWindow();
    EXPECT_EQ(tool.GetSafeHwnd(), 0u);
    EXPECT_EQ(tool.m_nDestroyed, 3);
}

} // namespace
