// The program's end as a person asks for it (ファイル > 終了) while the
// registration dialogs hold changes and edits under way: every question is
// asked before anything is let go, so an end refused at any of them (a
// question cancelled, a save not made, the wizard or the document kept)
// leaves the lists, the figures on the map, the open dialogs with their
// edits and the files as they were; and the test's close then ends the
// program as a person ends it.

#include "registrationprogramtest.h"

#include "support/bytewriter.h"
#include "support/figurerecordbytes.h"

#include "app/overlays/mapmark.h"
#include "app/overlays/userfigure.h"
#include "app/points/archivepointfile.h"
#include "platform/win/commandids.h"

#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace programtest;

constexpr QRgb kPenBlue = 0xFF0000FF;

class RefusedEndTest : public RegistrationProgramTest {
protected:
    // A figure file of one figure, "road", the line from pixel (100, 100)
    // to (250, 100) of the map, opened by 線/面の登録(ﾌｧｲﾙを開く).
    void OpenFigureFileOfOneFigure()
    {
        const POINT from = GroundAt(POINT{100, 100});
        const POINT to = GroundAt(POINT{250, 100});
        FigureRecordBytes road;
        road.name = "road";
        road.south = std::min(from.x, to.x);
        road.west = std::min(from.y, to.y);
        road.north = std::max(from.x, to.x);
        road.east = std::max(from.y, to.y);
        road.points = {{from.x / double(kMsec), from.y / double(kMsec)}, {to.x / double(kMsec), to.y / double(kMsec)}};
        ByteWriter bytes;
        bytes.i32(1);
        WriteFigureRecord(bytes, road);
        m_folder.Write("plan.rds", std::string(bytes.bytes().begin(), bytes.bytes().end()));
        AnswerFileDialogs(m_folder / "plan.rds");
        ASSERT_TRUE(ChooseMenuRow(m_frame, ID_FIGURES_OPEN));
        ASSERT_EQ(ListLines()->count(), 1);
        ASSERT_TRUE(Drawn(POINT{175, 100}));
    }
    bool Drawn(POINT pixel) const { return Shown().pixel(pixel.x, pixel.y) == kPenBlue; }
    // The names and bytes of the files in the test's folder.
    std::vector<std::pair<std::string, std::string>> Files() const
    {
        std::vector<std::pair<std::string, std::string>> files;
        for (const std::string& name : m_folder.Names())
            files.emplace_back(name, m_folder.Read(name));
        return files;
    }
    // ファイル > 終了, its questions answered in turn.
    void EndAnswering(const std::vector<int>& answers)
    {
        m_recorder.Clear();
        m_recorder.AnswerInTurn(answers);
        ASSERT_TRUE(ChooseMenuRow(m_frame, ID_APP_EXIT));
        ASSERT_TRUE(wintest::PumpUntil([&] { return m_boxes.size() >= answers.size(); }))
            << ::testing::PrintToString(m_boxes);
        EXPECT_EQ(m_boxes.size(), answers.size()) << ::testing::PrintToString(m_boxes);
    }
};

// A figure file of one figure opened and a second figure added, while the
// wizard runs: いいえ to saving the list and いいえ to ending the wizard keep
// the program and the list as they were, both figures listed and drawn, so
// that the list's 閉じる with はい writes both to the file.
TEST_F(RefusedEndTest, AnEndTheWizardRefusedKeepsBothFiguresForTheListsSave)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTokyo());
    ASSERT_NO_FATAL_FAILURE(OpenFigureFileOfOneFigure());
    ASSERT_FALSE(Drawn(POINT{325, 250}));
    DrawFigure(POINT{300, 250}, POINT{350, 250});
    ASSERT_TRUE(Drawn(POINT{325, 250}));
    PressKey(m_frame, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(m_frame->m_wizard.IsRunning());

    ASSERT_NO_FATAL_FAILURE(EndAnswering({IDNO, IDNO}));
    EXPECT_EQ(m_boxes[1], "マップサーバウィザードを終了してよろしいですか？");
    ASSERT_EQ(m_run.m_app.m_pMainWnd, m_frame);
    EXPECT_TRUE(m_frame->m_wizard.IsRunning());
    EXPECT_EQ(ListLines()->count(), 2);
    EXPECT_EQ(m_doc->m_figures.GetCount(), 2);
    EXPECT_TRUE(Drawn(POINT{175, 100}));
    EXPECT_TRUE(Drawn(POINT{325, 250}));

    m_recorder.Clear();
    m_recorder.Answer(IDYES);
    AnswerFileDialogs(m_folder / "plan.rds");
    wintest::Click(List().GetWidget(), CKivFigListDlg::IDC_CLOSE);
    EXPECT_EQ(m_boxes.size(), 1u) << "the list still counts as changed";
    EXPECT_EQ(List().GetSafeHwnd(), HWND(0));
    CKivArchivePointFile saved(nullptr);
    saved.SetFileName((m_folder / "plan.rds").c_str());
    ASSERT_EQ(saved.Load(), 1);
    ASSERT_EQ(saved.GetCount(), 2);
    EXPECT_EQ(saved.FigureAt(0)->GetPointCount(), 2);
    EXPECT_EQ(saved.FigureAt(1)->GetPointCount(), 2);
}

// A figure list saved at an end that the wizard then refused is its file
// as it stands: the next end asks the wizard's question alone, and the
// list's 閉じる asks nothing.
TEST_F(RefusedEndTest, AFigureListSavedAtARefusedEndIsNotAskedForAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTokyo());
    ASSERT_NO_FATAL_FAILURE(OpenFigureFileOfOneFigure());
    DrawFigure(POINT{300, 250}, POINT{350, 250});
    PressKey(m_frame, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(m_frame->m_wizard.IsRunning());

    AnswerFileDialogs(m_folder / "plan.rds");
    ASSERT_NO_FATAL_FAILURE(EndAnswering({IDYES, IDNO}));
    ASSERT_EQ(m_run.m_app.m_pMainWnd, m_frame);
    CKivArchivePointFile saved(nullptr);
    saved.SetFileName((m_folder / "plan.rds").c_str());
    ASSERT_EQ(saved.Load(), 1);
    EXPECT_EQ(saved.GetCount(), 2);

    ASSERT_NO_FATAL_FAILURE(EndAnswering({IDNO}));
    EXPECT_EQ(m_boxes[0], "マップサーバウィザードを終了してよろしいですか？");
    ASSERT_EQ(m_run.m_app.m_pMainWnd, m_frame);
    m_recorder.Clear();
    wintest::Click(List().GetWidget(), CKivFigListDlg::IDC_CLOSE);
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    EXPECT_EQ(List().GetSafeHwnd(), HWND(0));
}

// A way the end is refused.
struct Refusal {
    const char* name;
    std::vector<int> answers;  // to the questions, in turn
    bool wizard = false;       // the wizard runs
    bool documentChanged = false;
    bool saveDialogCancelled = false;
};

const Refusal kRefusals[] = {
    {"Cancel", {IDCANCEL}},
    {"YesAndTheSaveDialogCancelled", {IDYES}, false, false, true},
    {"NoThenTheWizardsNo", {IDNO, IDNO}, true},
    {"NoThenTheDocumentsCancel", {IDNO, IDCANCEL}, false, true},
};

// What stands open with a change or an edit.
enum class Standing { DetailWithASide, SheetWithAPointAdded, ChangedList };

const char* const kStandings[] = {"DetailWithASide", "SheetWithAPointAdded", "ChangedList"};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }
void PrintTo(Standing standing, std::ostream* out) { *out << kStandings[static_cast<int>(standing)]; }

class RefusedEndTableTest : public RefusedEndTest,
                            public ::testing::WithParamInterface<std::tuple<Refusal, Standing>> {
protected:
    void Arrange(Standing standing)
    {
        switch (standing) {
        case Standing::DetailWithASide:
            ASSERT_NO_FATAL_FAILURE(StartOnTokyo());
            ASSERT_NO_FATAL_FAILURE(AddPoint());
            m_pDetail = OpenDetail(0);
            ASSERT_TRUE(m_pDetail && m_pDetail->GetSafeHwnd());
            wintest::Find<QRadioButton>(m_pDetail->GetWidget(), CPointDetailDialog::IDC_LEFT)->click();
            break;
        case Standing::SheetWithAPointAdded:
            EditARegisteredFigure();
            break;
        case Standing::ChangedList:
            ASSERT_NO_FATAL_FAILURE(StartOnTokyo());
            ASSERT_NO_FATAL_FAILURE(OpenFigureFileOfOneFigure());
            DrawFigure(POINT{300, 250}, POINT{350, 250});
            break;
        }
    }
    void ExpectStandingAsLeft(Standing standing) const
    {
        switch (standing) {
        case Standing::DetailWithASide:
            ASSERT_EQ(PointDialog().GetDetailDialog(), m_pDetail);
            ASSERT_TRUE(m_pDetail->GetSafeHwnd());
            EXPECT_TRUE(wintest::Find<QRadioButton>(m_pDetail->GetWidget(), CPointDetailDialog::IDC_LEFT)->isChecked());
            ASSERT_EQ(Points().GetCount(), 1);
            EXPECT_EQ(Points().PointAt(0)->m_nPlacement, CMapMark::kLeft);
            EXPECT_TRUE(PointDialog().IsModified());
            break;
        case Standing::SheetWithAPointAdded:
            ASSERT_TRUE(List().GetSheet() && List().GetSheet()->GetSafeHwnd());
            EXPECT_EQ(List().GetSheet()->GetFigure()->GetPointCount(), 3);
            EXPECT_EQ(ListLines()->count(), 1);
            EXPECT_EQ(m_doc->m_figures.GetCount(), 1);
            break;
        case Standing::ChangedList:
            EXPECT_EQ(ListLines()->count(), 2);
            EXPECT_EQ(m_doc->m_figures.GetCount(), 2);
            EXPECT_TRUE(Drawn(POINT{175, 100}));
            EXPECT_TRUE(Drawn(POINT{325, 250}));
            break;
        }
    }

    CPointDetailDialog* m_pDetail = nullptr;
};

// Refused, the end leaves the dialog open with its edit, the changes
// counted and the files untouched; the test's close, refused the same way
// once more, then ends the program as a person does, saving nothing.
TEST_P(RefusedEndTableTest, LeavesTheDialogWithItsEditAndTheFilesAsTheyWere)
{
    const auto& [refusal, standing] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Arrange(standing));
    if (refusal.wizard) {
        PressKey(m_frame, Qt::Key_W, Qt::ControlModifier);
        ASSERT_TRUE(m_frame->m_wizard.IsRunning());
    }
    if (refusal.documentChanged)
        m_doc->SetModifiedFlag(TRUE);
    if (refusal.saveDialogCancelled)
        AnswerFileDialogs("");
    const auto files = Files();

    ASSERT_NO_FATAL_FAILURE(EndAnswering(refusal.answers));
    ASSERT_EQ(m_run.m_app.m_pMainWnd, m_frame);
    ExpectStandingAsLeft(standing);
    EXPECT_EQ(Files(), files);
    EXPECT_EQ(m_frame->m_wizard.IsRunning() != FALSE, refusal.wizard);
    EXPECT_EQ(m_doc->IsModified() != FALSE, refusal.documentChanged);

    m_recorder.AnswerInTurn(refusal.answers);
    m_run.Close();
    EXPECT_EQ(m_run.m_app.m_pMainWnd, nullptr);
    EXPECT_EQ(Files(), files);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Refusal, Standing>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + kStandings[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Ways, RefusedEndTableTest,
                         ::testing::Combine(::testing::ValuesIn(kRefusals),
                                            ::testing::Values(Standing::DetailWithASide,
                                                              Standing::SheetWithAPointAdded, Standing::ChangedList)),
                         CaseName);

} // namespace
