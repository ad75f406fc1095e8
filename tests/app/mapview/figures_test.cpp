// Figures on the sample atlas's map with the real control: the command
// opens the figure list, Ctrl + left clicks come as the window system
// brings them, the registered figure is drawn on the map's own pixels, and
// its file is saved and opened again.

#include "registrationprogramtest.h"

#include "support/dialogdriver.h"
#include "support/listchoice.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include "app/menuuser.h"
#include "app/overlays/userfigure.h"
#include "app/points/archivepointfile.h"
#include "app/points/figlistdlg.h"
#include "app/points/figmaindlg.h"
#include "app/shell/mainframe.h"
#include "app/shell/resourceids.h"
#include "platform/win/commandids.h"
#include "platform/win/filedialog.h"

#include <QtGui/QImage>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace programtest;

constexpr QRgb kPenBlue = 0xFF0000FF;

class FiguresOnMapTest : public RegistrationProgramTest {
protected:
    // Pixels of the pen's blue in the rectangle.
    int BlueIn(const QRect& rect) const
    {
        const QImage part = Shown().copy(rect);
        int count = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                count += part.pixel(x, y) == kPenBlue;
        return count;
    }
};

TEST_F(FiguresOnMapTest, ADrawnAreaIsShownSavedAndOpenedAgain)
{
    StartOnTokyo();
    const QRect inside(200, 120, 40, 40);
    const int blueBefore = BlueIn(inside);
    m_view->SendMessage(WM_COMMAND, 32832);
    ASSERT_NE(List().GetSafeHwnd(), HWND(0));

    wintest::Click(List().GetWidget(), CKivFigListDlg::IDC_ADD);
    CKivFigMainDlg* sheet = List().GetSheet();
    ASSERT_NE(sheet->GetSafeHwnd(), HWND(0));
    sheet->SetActivePage(1);
    wintest::Find<QRadioButton>(sheet->GetActivePage()->GetWidget(), CKivFigAttr::IDC_AREA)->click();
    // The last click lies 5 pixels from the first: the area closes.
    for (const POINT pixel : {POINT{100, 100}, POINT{250, 100}, POINT{250, 200}, POINT{105, 105}})
        ClickWith(Qt::ControlModifier, pixel);
    ASSERT_EQ(sheet->GetFigure()->GetPointCount(), 4);
    wintest::Click(sheet->GetWidget(), CKivFigMainDlg::IDC_REGISTER);
    auto* lines = ListLines();
    ASSERT_EQ(lines->count(), 1);
    EXPECT_EQ(lines->item(0)->text(), QStringLiteral("登録図形1"));

    // The pen on the first edge, the hatch inside with the map between.
    EXPECT_EQ(Shown().pixel(175, 100), kPenBlue);
    EXPECT_EQ(Shown().pixel(250, 150), kPenBlue);
    const int hatched = BlueIn(inside);
    EXPECT_GT(hatched, blueBefore + 100);
    EXPECT_LT(hatched, inside.width() * inside.height() / 2);

    m_recorder.Answer(IDYES);
    AnswerFileDialogs(m_folder / "plan");
    wintest::Click(List().GetWidget(), CKivFigListDlg::IDC_CLOSE);
    EXPECT_EQ(List().GetSafeHwnd(), HWND(0));
    EXPECT_EQ(m_doc->m_figures.GetCount(), 0);
    EXPECT_NE(Shown().pixel(175, 100), kPenBlue);

    AnswerFileDialogs(m_folder / "plan.rds");
    m_view->SendMessage(WM_COMMAND, 32833);
    ASSERT_NE(List().GetSafeHwnd(), HWND(0));
    lines = ListLines();
    ASSERT_EQ(lines->count(), 1);
    ASSERT_EQ(m_doc->m_figures.GetCount(), 1);
    EXPECT_EQ(m_doc->m_figures.FigureAt(0)->m_nKind, CUserFigure::kArea);
    EXPECT_EQ(Shown().pixel(175, 100), kPenBlue);

    // After Yes, a cancelled file dialog keeps the figures and the dialog.
    DrawFigure(POINT{300, 250}, POINT{350, 250});
    ASSERT_EQ(m_doc->m_figures.GetCount(), 2);
    AnswerFileDialogs("");
    m_recorder.Clear();
    wintest::Click(List().GetWidget(), CKivFigListDlg::IDC_CLOSE);
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(List().GetSafeHwnd(), HWND(0));
    EXPECT_EQ(m_doc->m_figures.GetCount(), 2);
    EXPECT_EQ(Shown().pixel(175, 100), kPenBlue);

    // The frame's close asks the list first: Cancel keeps the program.
    m_recorder.Answer(IDCANCEL);
    m_frame->SendMessage(WM_CLOSE);
    EXPECT_NE(m_frame->GetSafeHwnd(), HWND(0));
    EXPECT_NE(List().GetSafeHwnd(), HWND(0));
    m_recorder.Answer(IDNO);
    wintest::Click(List().GetWidget(), CKivFigListDlg::IDC_CLOSE);
}

// The program ended (ファイル > 終了) while a registered figure is under
// edit and the list saved: the file has the figure as registered, without
// the point the unfinished edit added.
TEST_F(FiguresOnMapTest, EndingTheProgramDuringAnEditSavesTheFigureAsRegistered)
{
    ASSERT_NO_FATAL_FAILURE(EditARegisteredFigure());
    ASSERT_EQ(List().GetSheet()->GetFigure()->GetPointCount(), 3);

    m_recorder.Answer(IDYES);
    AnswerFileDialogs(m_folder / "plan.rds");
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_APP_EXIT));
    ASSERT_TRUE(wintest::PumpUntil([&] { return m_run.m_app.m_pMainWnd == nullptr; }));
    EXPECT_EQ(m_boxes.size(), 1u) << ::testing::PrintToString(m_boxes);
    CKivArchivePointFile saved(nullptr);
    saved.SetFileName((m_folder / "plan.rds").c_str());
    ASSERT_EQ(saved.Load(), 1);
    ASSERT_EQ(saved.GetCount(), 1);
    EXPECT_EQ(saved.FigureAt(0)->GetPointCount(), 2);
}

// ツール > 図形登録 registers the figure under edit as the sheet's own
// button does; with no figure under edit the row is grayed.
TEST_F(FiguresOnMapTest, TheToolsMenusRowRegistersTheFigureUnderEdit)
{
    StartOnTokyo();
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_FIGURES_NEW));
    ASSERT_NE(List().GetSafeHwnd(), HWND(0));
    QAction* row = MenuRow(m_frame, ID_FIGURE_REGISTER);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->isEnabled());

    wintest::Click(List().GetWidget(), CKivFigListDlg::IDC_ADD);
    ClickWith(Qt::ControlModifier, POINT{100, 100});
    ClickWith(Qt::ControlModifier, POINT{250, 100});
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_FIGURE_REGISTER));
    EXPECT_EQ(List().GetSheet()->GetSafeHwnd(), HWND(0));
    auto* lines = ListLines();
    ASSERT_EQ(lines->count(), 1);
    EXPECT_EQ(lines->item(0)->text(), QStringLiteral("登録図形1"));
    ASSERT_EQ(m_doc->m_figures.GetCount(), 1);
    EXPECT_EQ(m_doc->m_figures.FigureAt(0)->GetPointCount(), 2);
    EXPECT_FALSE(MenuRow(m_frame, ID_FIGURE_REGISTER)->isEnabled());
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

// On the whole of Japan the drawn area spans a few pixels, every point
// within the closing distance of the first: drawn shut there, it keeps
// every point, back at the street scale and in its saved file.
TEST_F(FiguresOnMapTest, AnAreaZoomedOutAndInAgainKeepsEveryPoint)
{
    StartOnTokyo();
    const LONG scale = Map().GetLayerScale();
    m_view->SendMessage(WM_COMMAND, 32832);
    wintest::Click(List().GetWidget(), CKivFigListDlg::IDC_ADD);
    CKivFigMainDlg* sheet = List().GetSheet();
    sheet->SetActivePage(1);
    wintest::Find<QRadioButton>(sheet->GetActivePage()->GetWidget(), CKivFigAttr::IDC_AREA)->click();
    const POINT clicks[] = {POINT{100, 100}, POINT{250, 100}, POINT{250, 200}, POINT{150, 230}};
    for (const POINT pixel : clicks)
        ClickWith(Qt::ControlModifier, pixel);
    wintest::Click(sheet->GetWidget(), CKivFigMainDlg::IDC_REGISTER);
    ASSERT_EQ(m_doc->m_figures.GetCount(), 1);
    const std::vector<CLatLong> placed = m_doc->m_figures.FigureAt(0)->GetPoints();
    ASSERT_EQ(placed.size(), 4u);
    const auto expectPlaced = [&](const CUserFigure& figure) {
        ASSERT_EQ(figure.GetPointCount(), 4);
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_DOUBLE_EQ(figure.GetPoints()[i].latitude, placed[i].latitude) << i;
            EXPECT_DOUBLE_EQ(figure.GetPoints()[i].longitude, placed[i].longitude) << i;
        }
    };

    // The View menu's widest layer, drawn, and back.
    m_frame->SendMessage(WM_COMMAND, kMainLayerFirst);
    ASSERT_GE(Map().GetLayerScale(), 20 * scale);
    Shown();
    ASSERT_TRUE(m_doc->MoveMapTo(CLatLong(kTokyoStation.latitude, kTokyoStation.longitude), lmNoChange, scale));
    Shown();
    expectPlaced(*m_doc->m_figures.FigureAt(0));
    // The edge from the third point to the fourth is still there.
    EXPECT_EQ(Shown().pixel(200, 215), kPenBlue);

    m_recorder.Answer(IDYES);
    AnswerFileDialogs(m_folder / "small");
    wintest::Click(List().GetWidget(), CKivFigListDlg::IDC_CLOSE);
    ASSERT_EQ(m_doc->m_figures.GetCount(), 0);
    AnswerFileDialogs(m_folder / "small.rds");
    m_view->SendMessage(WM_COMMAND, 32833);
    ASSERT_EQ(m_doc->m_figures.GetCount(), 1);
    expectPlaced(*m_doc->m_figures.FigureAt(0));
    m_recorder.Answer(IDNO);
    wintest::Click(List().GetWidget(), CKivFigListDlg::IDC_CLOSE);
}

} // namespace
