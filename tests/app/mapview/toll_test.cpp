// The highway tolls on the sample atlas in the started program with the
// real map control: the information bar's button (or the map menu's row)
// opens the toll dialog on
// the atlas's toll database, a calculation shows its result, the marks of
// all interchanges are drawn over the map, and a mark's popup sets an end.

#include "databaseatlasmachine.h"

#include "app/mapseen.h"
#include "app/menuuser.h"
#include "app/programrun.h"

#include "app/overlays/overlaycontainer.h"
#include "app/shell/kivapp.h"
#include "app/shell/kivdoc.h"
#include "app/shell/kivview.h"
#include "app/shell/mainframe.h"
#include "app/shell/resourceids.h"
#include "app/traffic/highwaytolldlg.h"
#include "app/traffic/interchangemarks.h"
#include "app/traffic/tollresultdlg.h"
#include "foundation/arcmsec.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"
#include "support/dialogdriver.h"
#include "support/imagecheck.h"
#include "support/listchoice.h"

#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

namespace {

using wintest::ChooseLine;
using wintest::Find;

// Each test starts the whole program on a fresh sample atlas and drives the toll dialog through
// real buttons and commands, then judges it by the dialog's texts and the pixels of the map. The
// document's m_pTollHost is the one place where the tests look for the dialog, and null there
// means that none is open. Message boxes are gathered in m_boxes, so a test can demand none or one
// exact text. Layer counts and pictures taken while the dialog is open are compared with those
// after its end, to show that nothing of it stays on the map.
class TollProgramTest : public wintest::BoxAnsweringTest {
protected:
    // A failed assertion here keeps gtest from running the test's body, so the tests use m_doc
    // without checking it for null.
    void SetUp() override
    {
        BoxAnsweringTest::SetUp();
        ASSERT_TRUE(m_run.Start());
        m_doc = dynamic_cast<CKivDoc*>(m_run.Frame()->GetActiveDocument());
        ASSERT_NE(m_doc, nullptr);
        ASSERT_EQ(m_doc->m_map.GetAreaCode(), "KIV900");
    }

    // The information bar's button 41310.
    void PressTollButton()
    {
        // A failure in this helper leaves only the helper and the calling test runs on, so callers
        // check the dialog's state themselves.
        auto* bar = qobject_cast<QToolBar*>(m_run.Frame()->m_wndChannelBar.GetWidget());
        ASSERT_NE(bar, nullptr);
        for (QAction* action : bar->actions())
            if (action->text() == QString::fromUtf8("高速道路料金"))
                return action->trigger();
        FAIL() << "no toll button";
    }

    // Counts one exact shade in a newly painted map. The map's own drawing may hold that shade
    // too, so only the difference between two counts tells anything.
    int GreenPixels() { return CountOf(Repainted(), qRgb(0, 0x7F, 0)); }
    QImage Seen() const { return programtest::SeenMap(m_doc->m_map); }
    QImage Repainted() const { return programtest::RepaintedMap(m_doc->m_map); }

    // Declared before m_run, so the machine's set-up is there before the program and outlives it
    // when the members are destroyed in reverse order.
    DatabaseAtlasMachine m_machine;
    ProgramRun m_run;
    // Borrowed from the running program's frame; not to be deleted here.
    CKivDoc* m_doc = nullptr;
};

TEST_F(TollProgramTest, TheButtonOpensTheDialogThatCalculatesAndMarks)
{
    COverlayContainer* overlays = GetAppOverlayContainer();
    ASSERT_NE(overlays, nullptr);
    const int layersBefore = overlays->GetCount();
    PressTollButton();
    CHighwayTollDlg* dialog = m_doc->m_pTollHost->GetTollDialog();
    ASSERT_NE(dialog, nullptr);
    QWidget* window = dialog->GetWidget();
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("高速道路料金"));
    PressTollButton();
    EXPECT_EQ(m_doc->m_pTollHost->GetTollDialog(), dialog) << "one dialog at a time";

    ChooseLine(Find<QComboBox>(window, CHighwayTollDlg::IDC_DEPARTURE_ROAD), QString::fromUtf8("東名高速道路"));
    ChooseLine(Find<QListWidget>(window, CHighwayTollDlg::IDC_DEPARTURE_IC), QString::fromUtf8("東京"));
    ChooseLine(Find<QComboBox>(window, CHighwayTollDlg::IDC_ARRIVAL_ROAD), QString::fromUtf8("中央自動車道"));
    ChooseLine(Find<QListWidget>(window, CHighwayTollDlg::IDC_ARRIVAL_IC), QString::fromUtf8("調布"));
    std::map<int, QString> fields;
    // Set up before the click on IDOK, because that click returns only when the modal result has
    // been closed. The texts are copied out while the result window still exists. Had the handler
    // not run, the lookups below would give empty strings and fail.
    wintest::WhileModal({[&fields](QWidget* result) {
        EXPECT_EQ(result->windowTitle(), QString::fromUtf8("計算結果"));
        for (int id : {CTollResultDlg::IDC_TOLL, CTollResultDlg::IDC_DISTANCE, CTollResultDlg::IDC_TIME})
            fields[id] = Find<QLineEdit>(result, id)->text();
        fields[CTollResultDlg::IDC_ROUTE] = Find<QPlainTextEdit>(result, CTollResultDlg::IDC_ROUTE)->toPlainText();
        wintest::Click(result, IDCANCEL);
    }});
    Find<QPushButton>(window, IDOK)->click();
    EXPECT_EQ(fields[CTollResultDlg::IDC_TOLL], "1040");
    // The distance is padded on the left: "32.9" has four characters and the text six.
    EXPECT_EQ(fields[CTollResultDlg::IDC_DISTANCE], "  32.9");
    EXPECT_EQ(fields[CTollResultDlg::IDC_TIME], QString::fromUtf8("約 28 分"));
    // One line for each road used. A junction ends one line and starts the next, and every line
    // after the first opens with an arrow.
    EXPECT_EQ(fields[CTollResultDlg::IDC_ROUTE],
              QString::fromUtf8("東京→（東名高速道路）→東京JCT\n→東京JCT→（首都高速道路）→高井戸JCT\n"
                                "→高井戸JCT→（中央自動車道）→調布"));

    // The green marks of all interchanges, on a map that shows central Tokyo.
    ASSERT_TRUE(m_doc->SetLayerScale(600000) || m_doc->m_map.GetLayerScale() == 600000);
    ASSERT_TRUE(m_doc->MoveMapTo(CLatLong(35.67, 139.72), lmNoChange, 0));
    // Counted only after the scale and place are set, since moving the map would change the green
    // by itself.
    const int before = GreenPixels();
    Find<QPushButton>(window, CHighwayTollDlg::IDC_SHOW_IC_MARKS)->click();
    EXPECT_GT(GreenPixels(), before + 50);

    // A right click on 霞が関 gives the popup the view shows there, and
    // "到着(&E)".
    double latitude = 0, longitude = 0;
    // The lookup takes the name in code page 932, unlike the Qt texts, and gives degrees, which
    // GetLogPoint below needs as milliseconds of arc.
    ASSERT_TRUE(dialog->GetIcPosition(platform::text::Cp932Literal("霞が関").c_str(), latitude, longitude));
    LONG x = 0, y = 0;
    ASSERT_TRUE(m_doc->m_map.GetLogPoint(DegreesToMsec(latitude), DegreesToMsec(longitude), &x, &y));
    CMenu* menu = overlays->ContextMenuAt(CPoint(x, y), overlays->GetAdapter());
    ASSERT_NE(menu, nullptr);
    // Positions count from 0, so this is the popup's second entry.
    EXPECT_EQ(menu->GetMenuItemID(1), ID_TOLL_ARRIVAL_IC);
    // The command carries just its ID and no place, so it has to follow the ContextMenuAt call
    // that picked the interchange.
    m_run.Frame()->SendMessage(WM_COMMAND, ID_TOLL_ARRIVAL_IC);
    EXPECT_EQ(Find<QLabel>(window, CHighwayTollDlg::IDC_ARRIVAL_NAME)->text(), QString::fromUtf8("霞が関"));
    // The arrival was 調布 on 中央自動車道 until now, so the popup has to change the road as well as the
    // name.
    EXPECT_EQ(Find<QComboBox>(window, CHighwayTollDlg::IDC_ARRIVAL_ROAD)->currentText(),
              QString::fromUtf8("首都高速道路"));

    Find<QPushButton>(window, IDCANCEL)->click();
    EXPECT_EQ(m_doc->m_pTollHost->GetTollDialog(), nullptr);
    EXPECT_EQ(overlays->GetCount(), layersBefore) << "the marks' layers go with the dialog";
    // At most, not equal: the first count was taken with the dialog already open and a route
    // calculated.
    EXPECT_LE(GreenPixels(), before);
}

// The map menu's row opens the same dialog as the button, one at a time,
// and again after its 終了.
TEST_F(TollProgramTest, TheMapMenusRowOpensTheDialogAgainAfterItsEnd)
{
    CMainFrame* frame = m_run.Frame();
    ASSERT_TRUE(programtest::ChooseMenuRow(frame, ID_TOLL_DIALOG));
    CHighwayTollDlg* dialog = m_doc->m_pTollHost->GetTollDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(dialog->GetWidget()->windowTitle(), QString::fromUtf8("高速道路料金"));
    ASSERT_TRUE(programtest::ChooseMenuRow(frame, ID_TOLL_DIALOG));
    EXPECT_EQ(m_doc->m_pTollHost->GetTollDialog(), dialog) << "one dialog at a time";

    // Closing must clear the host's pointer, or the next menu choice would find the old dialog
    // instead of opening a new one.
    Find<QPushButton>(dialog->GetWidget(), IDCANCEL)->click();
    ASSERT_EQ(m_doc->m_pTollHost->GetTollDialog(), nullptr);
    ASSERT_TRUE(programtest::ChooseMenuRow(frame, ID_TOLL_DIALOG));
    ASSERT_NE(m_doc->m_pTollHost->GetTollDialog(), nullptr);
    EXPECT_TRUE(m_doc->m_pTollHost->GetTollDialog()->IsWindowVisible());
    EXPECT_TRUE(m_boxes.empty());
}

// The departure's blue and the arrival's red flags go with the dialog: right
// after "終了" the map shows what a fresh paint of it shows.
TEST_F(TollProgramTest, TheEndMarksGoWithTheDialog)
{
    ASSERT_TRUE(programtest::ChooseMenuRow(m_run.Frame(), ID_TOLL_DIALOG));
    CHighwayTollDlg* dialog = m_doc->m_pTollHost->GetTollDialog();
    ASSERT_NE(dialog, nullptr);
    QWidget* window = dialog->GetWidget();
    ChooseLine(Find<QComboBox>(window, CHighwayTollDlg::IDC_DEPARTURE_ROAD), QString::fromUtf8("東名高速道路"));
    ChooseLine(Find<QListWidget>(window, CHighwayTollDlg::IDC_DEPARTURE_IC), QString::fromUtf8("東京"));
    ChooseLine(Find<QComboBox>(window, CHighwayTollDlg::IDC_ARRIVAL_ROAD), QString::fromUtf8("東名高速道路"));
    ChooseLine(Find<QListWidget>(window, CHighwayTollDlg::IDC_ARRIVAL_IC), QString::fromUtf8("厚木"));
    wintest::WhileModal({[](QWidget* result) { wintest::Click(result, IDCANCEL); }});  // the result's "閉じる"
    Find<QPushButton>(window, IDOK)->click();
    // Taken after the result has closed but with the toll dialog still open, so the flags of both
    // ends are on it.
    const QImage marked = Seen();

    Find<QPushButton>(window, IDCANCEL)->click();
    ASSERT_EQ(m_doc->m_pTollHost->GetTollDialog(), nullptr);
    // Must come before Repainted(), whose fresh paint would wipe out any flag left behind and hide
    // the fault this test looks for.
    const QImage left = Seen();
    const QImage fresh = Repainted();
    // The fresh picture is the base, as the map may have blue of its own: with 30 such pixels
    // there, the marked one needs at least 51.
    EXPECT_GT(CountOf(marked, qRgb(0, 0, 255)), CountOf(fresh, qRgb(0, 0, 255)) + 20) << SavedAs(marked, "toll-marked");
    EXPECT_GT(CountOf(marked, qRgb(255, 0, 0)), CountOf(fresh, qRgb(255, 0, 0)) + 20) << SavedAs(marked, "toll-marked");
    EXPECT_EQ(DifferingPixels(left, fresh), 0) << SavedAs(left, "toll-ended");
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(TollProgramTest, AMissingTollDatabaseLeavesNoDialog)
{
    // The program is already running by now, so the test relies on the setting being read when the
    // dialog opens, not at the start.
    m_machine.DropSetting("highwaytolldbfile");
    PressTollButton();
    // The dialog may go only after further messages have been handled, so the test pumps them
    // instead of looking once.
    ASSERT_TRUE(wintest::PumpUntil([this] { return m_doc->m_pTollHost->GetTollDialog() == nullptr; }))
        << "the dialog never went";
    // Compares the whole list, so a second box would fail the test just as a missing one would.
    EXPECT_EQ(m_boxes, std::vector<std::string>{"高速道路料金データが見つかりません"});
    EXPECT_EQ(m_doc->m_pTollHost->GetTollDialog(), nullptr);
}

} // namespace
