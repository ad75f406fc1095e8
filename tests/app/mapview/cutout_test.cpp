// The map cut-out in the program on the sample atlas: a band dragged over
// Yokohama is cut out as "横浜港", which joins the area menu and the index,
// shows the same map at the same place as the atlas, and goes again -
// folder, menu entry and index line - when it is deleted.

#include "sampleprogramtest.h"

#include "app/export/cutoutdlg.h"
#include "app/menuholding.h"
#include "app/menuuser.h"
#include "foundation/arcmsec.h"
#include "foundation/contentssettings.h"
#include "foundation/kivbook.h"
#include "foundation/kivlayer.h"
#include "foundation/kivlayerblock.h"
#include "foundation/projection.h"
#include "platform/files/atomicfile.h"
#include "platform/files/nativepath.h"
#include "platform/profile/profile.h"
#include "platform/win/filedialog.h"
#include "platform/text/cp932.h"
#include "platform/win/commandids.h"
#include "support/dialogdriver.h"
#include "support/listchoice.h"
#include "support/tempfolder.h"
#include "support/widgetinput.h"
#include "support/winsupport.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace programtest;
using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

const char* const kName = "横浜港";

class CutOutProgramTest : public SampleProgramTest {
protected:
    CutOutProgramTest() = default;
    explicit CutOutProgramTest(std::unique_ptr<SampleProgramMachine> machine)
        : SampleProgramTest(std::move(machine))
    {
    }

    void SetUp() override
    {
        // Cut-outs go to the current directory; the index to the user's.
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_saveDir.Path());
        WritePrivateProfileString("environ", "cutfile", "C:\\KIV\\cut.lst", "C:\\KIV\\Kiv.ini");
        ASSERT_TRUE(Start(m_run));
    }
    void TearDown() override
    {
        m_run.Close();
        std::filesystem::current_path(m_previous);
    }

    std::vector<std::string> AreaMenu() const { return MenuHolding(m_frame, 40940); }
    bool MenuHas(const std::string& text) const
    {
        const auto menu = AreaMenu();
        return std::any_of(menu.begin(), menu.end(), [&](const std::string& item) {
            return item.size() >= text.size() && item.compare(item.size() - text.size(), text.size(), text) == 0;
        });
    }
    UINT MenuCommand(const std::string& text) const
    {
        for (const std::string& item : AreaMenu())
            if (item.ends_with(text))
                return static_cast<UINT>(std::stoul(item));
        return 0;
    }
    CCutOutDialog* Dialog() const { return m_doc->m_pCutOutHost->GetDialog(); }
    // A band dragged in selection mode 240 by 180 pixels round the window's
    // centre, then the cut-out dialog opened on it with the name typed in.
    QWidget* OpenCutOutOfABandRound(const QPoint& centre)
    {
        m_frame->SendMessage(WM_COMMAND, 32791);
        Drag(centre - QPoint(120, 90), centre + QPoint(120, 90));
        m_frame->SendMessage(WM_COMMAND, 32812);
        if (!Dialog())
            return nullptr;
        QWidget* dialog = Dialog()->GetWidget();
        wintest::Find<QLineEdit>(dialog, CCutOutDialog::IDC_NAME)->setText(QString::fromUtf8(kName));
        return dialog;
    }
    // A band round the window's centre cut out over Yokohama in the most
    // detailed layer.
    void CutOutOverYokohama()
    {
        ASSERT_TRUE(m_doc->MoveMapTo(CLatLong(35.455, 139.635), lmMostNarrow, 0));
        Shown();
        QWidget* dialog = OpenCutOutOfABandRound(QPoint(Widget()->width() / 2, Widget()->height() / 2));
        ASSERT_NE(dialog, nullptr);
        wintest::Click(dialog, CCutOutDialog::IDC_CUT);
        ASSERT_EQ(m_boxes, std::vector<std::string>{});
        ASSERT_TRUE(MenuHas(kName));
    }
    std::string Index() const { return m_machine->Read("C:\\KIV\\cut.lst"); }
    // The cut-out dialog opened from its menu row over Yokohama in the most
    // detailed layer; none when it did not open.
    QWidget* OpenDialogOverYokohama()
    {
        if (!m_doc->MoveMapTo(CLatLong(35.455, 139.635), lmMostNarrow, 0))
            return nullptr;
        Shown();
        return ChooseMenuRow(m_frame, 32812) && Dialog() ? Dialog()->GetWidget() : nullptr;
    }
    // The folder, made first, chosen as the cut-outs' through "ﾃﾞｨﾚｸﾄﾘ(&D)...".
    static void ChooseFolder(QWidget* dialog, const std::string& folder)
    {
        std::filesystem::create_directory(folder);
        SetFileDialogAnswerer([&folder](const CFileDialogRequest&, CString& path) {
            path = folder.c_str();
            return IDOK;
        });
        wintest::Click(dialog, CCutOutDialog::IDC_DIRECTORY);
        SetFileDialogAnswerer(nullptr);
    }

    wintest::MessageBoxRecorder m_recorder{IDYES};
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
    ProgramRun m_run;
    TempFolder m_saveDir;
    std::filesystem::path m_previous;
};

TEST_F(CutOutProgramTest, ABandOverYokohamaIsCutOutShownLikeTheAtlasAndDeleted)
{
    ASSERT_TRUE(m_doc->MoveMapTo(CLatLong(35.455, 139.635), lmMostNarrow, 0));
    const LONG scale = Map().GetLayerScale();
    const QImage atlas = Shown().copy();
    const QPoint centre(Widget()->width() / 2, Widget()->height() / 2);
    const POINT centreGround = GroundAt({centre.x(), centre.y()});

    QWidget* dialog = OpenCutOutOfABandRound(centre);
    ASSERT_NE(dialog, nullptr);
    wintest::Click(dialog, CCutOutDialog::IDC_CUT);
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    EXPECT_TRUE(MenuHas(kName)) << ::testing::PrintToString(AreaMenu());
    const std::filesystem::path folder = m_saveDir.Path() / kName;
    EXPECT_TRUE(std::filesystem::exists(folder / "Kivbook.srl"));

    // The cut-out shows the same map at the same place.
    const UINT command = MenuCommand(kName);
    ASSERT_NE(command, 0u);
    m_frame->SendMessage(WM_COMMAND, command);
    EXPECT_EQ(Cp932ToUtf8(Map().GetAreaCode().view()), kName);
    ASSERT_TRUE(m_doc->MoveMapTo(MsecToLatLong(centreGround.x, centreGround.y), lmNoChange, scale));
    EXPECT_EQ(Map().GetLayerScale(), scale);
    // The window may have another size now (the layer bar has fewer
    // layers): the map round the same ground is compared.
    const QImage cut = Shown();
    const POINT landed = PixelOf(centreGround);
    const QPoint cutCentre(landed.x, landed.y);
    int differing = 0;
    for (int y = -60; y < 60; ++y)
        for (int x = -80; x < 80; ++x)
            differing += cut.pixel(cutCentre + QPoint(x, y)) != atlas.pixel(centre + QPoint(x, y));
    EXPECT_EQ(differing, 0);

    // Closing the dialog writes the index with the cut-out.
    wintest::Click(dialog, IDCANCEL);
    EXPECT_NE(Index().find(Cp932Literal("\"横浜港\"")), std::string::npos) << Index();

    // Back on the atlas, the cut-out is deleted from the dialog.
    m_frame->SendMessage(WM_COMMAND, 40940);
    m_frame->SendMessage(WM_COMMAND, 32812);
    ASSERT_NE(Dialog(), nullptr);
    dialog = Dialog()->GetWidget();
    wintest::ChooseLine(wintest::Find<QListWidget>(dialog, CCutOutDialog::IDC_LIST), QString::fromUtf8(kName));
    wintest::Click(dialog, CCutOutDialog::IDC_DELETE);
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_FALSE(MenuHas(kName));
    wintest::Click(dialog, IDCANCEL);
    EXPECT_EQ(Index().find(Cp932Literal("\"横浜港\"")), std::string::npos) << Index();
}

// The atlas with the origin of its Yokohama block off whole minutes, at
// 35.6581 degrees north (35/39/29160 in its block list), and its archive
// gone, so that the program builds the book from the list.
class CutOutOfAnOriginOffWholeMinutesTest : public CutOutProgramTest {
protected:
    CutOutOfAnOriginOffWholeMinutesTest() : CutOutProgramTest(std::make_unique<SampleProgramMachine>("fixed"))
    {
        const std::filesystem::path list = m_machine->CopyOf("Layer.Lst");
        std::ifstream in(list, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        in.close();
        const std::string block = "Y0030.Lst\t0\t36/0/0\t";
        const size_t at = bytes.find(block);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            bytes.replace(at, block.size(), "Y0030.Lst\t0\t35/39/29160\t");
        std::ofstream(list, std::ios::binary | std::ios::trunc) << bytes;
        std::filesystem::remove(m_machine->CopyOf("Kivbook.srl"));
    }
};

// A band over Yokohama cut out of that atlas: the cut-out's block list
// holds the origin as the atlas's does, and the cut-out's own book reads
// it back to the millisecond of arc, so that it opens where the atlas does.
TEST_F(CutOutOfAnOriginOffWholeMinutesTest, TheCutOutsBookHasTheBlocksOriginToTheMillisecond)
{
    CutOutOverYokohama();
    const std::filesystem::path folder = m_saveDir.Path() / kName;
    std::ifstream in(folder / "Layer.Lst", std::ios::binary);
    const std::string list{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(list.find(Cp932Literal("\t横浜中心\t")), std::string::npos) << list;
    EXPECT_NE(list.find("\t0\t35/39/29160\t139/50/0\t0.9999\t"), std::string::npos) << list;

    CKivBook copy(CContentsSettings(platform::text::Utf8ToCp932((folder / "Kiv.ini").string()).c_str()), nullptr);
    const CKivLayerBlock* yokohama = nullptr;
    for (POSITION layerPos = copy.m_layers.GetHeadPosition(); layerPos;) {
        CKivLayer* layer = copy.m_layers.GetNext(layerPos);
        for (POSITION blockPos = layer->m_blocks.GetHeadPosition(); blockPos;) {
            const CKivLayerBlock* block = layer->m_blocks.GetNext(blockPos);
            if (block->m_strName == Cp932Literal("横浜中心").c_str())
                yokohama = block;
        }
    }
    ASSERT_NE(yokohama, nullptr);
    EXPECT_NEAR(yokohama->m_pProjection->origin.latitude * kMsec, 35.6581 * kMsec, 1.0);
    EXPECT_NEAR(yokohama->m_pProjection->origin.longitude * kMsec, (139.0 + 50.0 / 60) * kMsec, 1.0);
}

// A way the cut-out dialog's work ends: the dialog closed, or the program
// ended while the dialog stands.
struct EndWithTheDialogOpen {
    const char* name;
    bool bProgramEnds;
    void (*end)(CMainFrame* frame, QWidget* dialog);
};

void PrintTo(const EndWithTheDialogOpen& way, std::ostream* out) { *out << way.name; }

class CutOutEndTest : public CutOutProgramTest, public ::testing::WithParamInterface<EndWithTheDialogOpen> {
protected:
    // The way of the test, waiting until what it ends has gone.
    bool End()
    {
        GetParam().end(m_frame, Dialog()->GetWidget());
        if (GetParam().bProgramEnds)
            return wintest::PumpUntil([&] { return m_run.m_app.m_pMainWnd == nullptr; });
        return wintest::PumpUntil([&] { return Dialog() == nullptr; });
    }
};

// The index names every cut-out the person has, however the work ends: a
// cut-out left out of it would be a folder no menu reaches; one deleted but
// still in it an area whose files are gone.
TEST_P(CutOutEndTest, TheIndexListsWhatWasCutOut)
{
    CutOutOverYokohama();
    ASSERT_TRUE(End());
    EXPECT_NE(Index().find(Cp932Literal("\"横浜港\"")), std::string::npos) << Index();
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

TEST_P(CutOutEndTest, TheIndexDropsWhatWasDeleted)
{
    CutOutOverYokohama();
    wintest::Click(Dialog()->GetWidget(), IDCANCEL);
    ASSERT_NE(Index().find(Cp932Literal("\"横浜港\"")), std::string::npos) << Index();
    m_frame->SendMessage(WM_COMMAND, 32812);
    ASSERT_NE(Dialog(), nullptr);
    QWidget* dialog = Dialog()->GetWidget();
    wintest::ChooseLine(wintest::Find<QListWidget>(dialog, CCutOutDialog::IDC_LIST), QString::fromUtf8(kName));
    wintest::Click(dialog, CCutOutDialog::IDC_DELETE);
    ASSERT_FALSE(MenuHas(kName));
    ASSERT_TRUE(End());
    EXPECT_EQ(Index().find(Cp932Literal("\"横浜港\"")), std::string::npos) << Index();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CutOutEndTest,
    ::testing::Values(
        EndWithTheDialogOpen{"QuitButton", false,
                             [](CMainFrame*, QWidget* dialog) { wintest::Click(dialog, IDCANCEL); }},
        EndWithTheDialogOpen{"Escape", false,
                             [](CMainFrame*, QWidget* dialog) { wintest::SendKey(dialog, Qt::Key_Escape); }},
        EndWithTheDialogOpen{"CloseBox", false, [](CMainFrame*, QWidget* dialog) { dialog->close(); }},
        EndWithTheDialogOpen{"ProgramMenuRow", true,
                             [](CMainFrame* frame, QWidget*) { ASSERT_TRUE(ChooseMenuRow(frame, ID_APP_EXIT)); }},
        EndWithTheDialogOpen{"ProgramCloseBox", true,
                             [](CMainFrame* frame, QWidget*) { frame->GetWidget()->close(); }}),
    [](const ::testing::TestParamInfo<EndWithTheDialogOpen>& info) { return std::string(info.param.name); });

// Two cut-outs into a folder the person chose (one of this machine, under
// no drive of the system): the folder stays chosen from one to the next,
// the index and each cut-out's settings name their files in one form, and
// the next start reads both back from the index.
TEST_F(CutOutProgramTest, TwoCutOutsIntoAChosenFolderAreListedInOneFormAndReadBack)
{
    QWidget* dialog = OpenDialogOverYokohama();
    ASSERT_NE(dialog, nullptr);
    const QPoint centre(Widget()->width() / 2, Widget()->height() / 2);
    const std::string chosen = (m_saveDir.Path() / "maps").string();
    ChooseFolder(dialog, chosen);
    const auto saveFolder = [dialog] {
        return wintest::Find<QLineEdit>(dialog, CCutOutDialog::IDC_SAVEDIR)->text().toStdString();
    };
    ASSERT_EQ(saveFolder(), chosen);

    const std::string names[] = {"切り出し1", "切り出し2"};
    for (const std::string& name : names) {
        wintest::Click(dialog, CCutOutDialog::IDC_AREA);
        Drag(centre - QPoint(120, 90), centre + QPoint(120, 90));
        EXPECT_EQ(wintest::Find<QLineEdit>(dialog, CCutOutDialog::IDC_NAME)->text().toStdString(), name);
        wintest::Click(dialog, CCutOutDialog::IDC_CUT);
        EXPECT_EQ(m_boxes, std::vector<std::string>{}) << name;
        EXPECT_EQ(saveFolder(), chosen) << "after " << name;
    }
    wintest::Click(dialog, IDCANCEL);

    std::string expected;
    for (const std::string& name : names) {
        const std::string folder = chosen + "/" + name;
        expected += "\"" + Cp932Literal(name) + "\"\t\"" + platform::text::Utf8ToCp932(folder) + "\"\r\n";
        const std::string settings = platform::text::Utf8ToCp932(folder + "/Kiv.ini");
        for (const auto& [key, file] : {std::pair{"layerlist", "/Layer.Lst"}, std::pair{"layergrouplist", "/LayerGrp.Lst"}}) {
            char value[512] = {};
            GetPrivateProfileString("environ", key, "", value, sizeof value, settings.c_str());
            EXPECT_EQ(platform::text::Cp932ToUtf8(value), folder + file) << name;
        }
    }
    EXPECT_EQ(Index(), expected);

    m_run.Close();
    ProgramRun next;
    ASSERT_TRUE(Start(next));
    for (const std::string& name : names) {
        const UINT command = MenuCommand(name);
        ASSERT_NE(command, 0u) << name << " in " << ::testing::PrintToString(AreaMenu());
        m_frame->SendMessage(WM_COMMAND, command);
        EXPECT_EQ(Cp932ToUtf8(Map().GetAreaCode().view()), name);
        EXPECT_NE(Map().GetLayerScale(), 0);
    }
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

// Folders named as this system allows, with quotes or a tab, keep their
// cut-outs: the next start reads them back whole from the index, the area
// menu and the cut-out dialog list them, and the dialog's close writes them
// into the index again.
TEST_F(CutOutProgramTest, CutOutsUnderFoldersWithQuotesOrATabAreBackAfterARestart)
{
    QWidget* dialog = OpenDialogOverYokohama();
    ASSERT_NE(dialog, nullptr);
    const QPoint centre(Widget()->width() / 2, Widget()->height() / 2);
    struct Case {
        std::string folder;
        std::string name;  // the name the dialog offers
    };
    const Case cases[] = {{"Maps \"2026\"", "切り出し1"}, {"Maps\t2026", "切り出し2"}};
    for (const Case& c : cases) {
        const std::string chosen = (m_saveDir.Path() / c.folder).string();
        ChooseFolder(dialog, chosen);
        wintest::Click(dialog, CCutOutDialog::IDC_AREA);
        Drag(centre - QPoint(120, 90), centre + QPoint(120, 90));
        ASSERT_EQ(wintest::Find<QLineEdit>(dialog, CCutOutDialog::IDC_NAME)->text().toStdString(), c.name);
        wintest::Click(dialog, CCutOutDialog::IDC_CUT);
        EXPECT_EQ(m_boxes, std::vector<std::string>{}) << c.folder;
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(chosen) / c.name / "Kivbook.srl")) << c.folder;
    }
    wintest::Click(dialog, IDCANCEL);

    m_run.Close();
    ProgramRun next;
    ASSERT_TRUE(Start(next));
    for (const Case& c : cases) {
        const UINT command = MenuCommand(c.name);
        ASSERT_NE(command, 0u) << c.folder << ": " << ::testing::PrintToString(AreaMenu());
        m_frame->SendMessage(WM_COMMAND, command);
        EXPECT_EQ(Cp932ToUtf8(Map().GetAreaCode().view()), c.name);
        EXPECT_NE(Map().GetLayerScale(), 0) << c.folder;
    }
    m_frame->SendMessage(WM_COMMAND, 40940);
    ASSERT_TRUE(ChooseMenuRow(m_frame, 32812));
    ASSERT_NE(Dialog(), nullptr);
    dialog = Dialog()->GetWidget();
    EXPECT_EQ(wintest::Find<QListWidget>(dialog, CCutOutDialog::IDC_LIST)->count(), 2);
    wintest::Click(dialog, IDCANCEL);
    for (const Case& c : cases) {
        const std::string line = "\"" + Cp932Literal(c.name) + "\"\t\"" +
                                 platform::text::Utf8ToCp932((m_saveDir.Path() / c.folder / c.name).string()) + "\"\r\n";
        EXPECT_NE(Index().find(line), std::string::npos) << Index();
    }
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

// A disk that fills while the cut-out is written: the lists fit, the book's
// settings (a copy of the atlas's, still naming the atlas's own lists)
// cannot be written back. The cut-out says which file failed, leaves no
// folder and registers nothing, rather than a "cut-out" of the whole atlas.
// The map showing another area while the dialog stands (a cut-out shown
// from the dialog, then the atlas again from the area menu) leaves the save
// folder's disk as it was: the next band is cut out, not refused for want
// of space, and the dialog shows no size of the band that went with the
// other area.
TEST_F(CutOutProgramTest, AfterAnotherAreaWasShownTheNextBandIsCutOut)
{
    CutOutOverYokohama();
    QWidget* dialog = Dialog()->GetWidget();
    const auto text = [dialog](int nID) { return wintest::Find<QLabel>(dialog, nID)->text().toStdString(); };
    const QPoint centre(Widget()->width() / 2, Widget()->height() / 2);
    ASSERT_TRUE(ChooseMenuRow(m_frame, 32791));
    Drag(centre - QPoint(120, 90), centre + QPoint(120, 90));
    ASSERT_NE(text(CCutOutDialog::IDC_SIZE), "0");
    wintest::ChooseLine(wintest::Find<QListWidget>(dialog, CCutOutDialog::IDC_LIST), QString::fromUtf8(kName));
    wintest::Click(dialog, CCutOutDialog::IDC_SHOW);
    ASSERT_EQ(Cp932ToUtf8(Map().GetAreaCode().view()), kName);
    ASSERT_TRUE(ChooseMenuRow(m_frame, 40940));
    ASSERT_EQ(Map().GetAreaCode(), "KIV900");
    EXPECT_EQ(text(CCutOutDialog::IDC_SIZE), "0");

    ASSERT_TRUE(m_doc->MoveMapTo(CLatLong(35.455, 139.635), lmMostNarrow, 0));
    Shown();
    ASSERT_TRUE(ChooseMenuRow(m_frame, 32791));
    Drag(centre - QPoint(120, 90), centre + QPoint(120, 90));
    wintest::Find<QLineEdit>(dialog, CCutOutDialog::IDC_NAME)->setText(QString::fromUtf8("横浜港2"));
    wintest::Click(dialog, CCutOutDialog::IDC_CUT);
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    EXPECT_TRUE(MenuHas("横浜港2")) << ::testing::PrintToString(AreaMenu());
    EXPECT_TRUE(std::filesystem::exists(m_saveDir.Path() / "横浜港2" / "Kivbook.srl"));
}

// A layer change or a scroll moves the map under the area chosen: the
// dialog's "詳細" and "切り出し" wait until it is chosen again.
TEST_F(CutOutProgramTest, ALayerChangeOrAScrollWaitsForTheAreaToBeChosenAgain)
{
    ASSERT_TRUE(m_doc->MoveMapTo(CLatLong(35.455, 139.635), lmMostNarrow, 0));
    const QPoint centre(Widget()->width() / 2, Widget()->height() / 2);
    ASSERT_TRUE(ChooseMenuRow(m_frame, 32812));
    ASSERT_NE(Dialog(), nullptr);
    QWidget* dialog = Dialog()->GetWidget();
    const auto enabled = [dialog](int id) { return wintest::Find<QPushButton>(dialog, id)->isEnabled(); };
    struct Case {
        const char* what;
        int key;
    };
    for (const Case& c : {Case{"Page Up: a wider layer", Qt::Key_PageUp}, Case{"Right: the map scrolls", Qt::Key_Right}}) {
        SCOPED_TRACE(c.what);
        wintest::Click(dialog, CCutOutDialog::IDC_AREA);
        Drag(centre - QPoint(120, 90), centre + QPoint(120, 90));
        ASSERT_TRUE(enabled(IDOK) && enabled(CCutOutDialog::IDC_CUT));
        const LONG scale = Map().GetLayerScale();
        const POINT ground = GroundAt({centre.x(), centre.y()});
        Key(c.key);
        ASSERT_TRUE(Map().GetLayerScale() != scale || GroundAt({centre.x(), centre.y()}).y != ground.y);
        EXPECT_FALSE(enabled(IDOK));
        EXPECT_FALSE(enabled(CCutOutDialog::IDC_CUT));
    }
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

TEST_F(CutOutProgramTest, ACutOutWhoseSettingsCannotBeWrittenLeavesNothing)
{
    ASSERT_TRUE(m_doc->MoveMapTo(CLatLong(35.455, 139.635), lmMostNarrow, 0));
    Shown();
    const QPoint centre(Widget()->width() / 2, Widget()->height() / 2);
    QWidget* dialog = OpenCutOutOfABandRound(centre);
    ASSERT_NE(dialog, nullptr);

    // Room for the lists and the copy of the atlas's settings, not for the
    // settings with the cut-out's own, longer, paths.
    platform::files::testing::FailTemporaryFilesAfter(
        static_cast<long long>(std::filesystem::file_size(SampleFilePath("Sample.ini"))));
    std::string told;
    wintest::WhileModal({[&told](QWidget* notice) {
        told = notice->findChild<QWidget*>("361")->property("text").toString().toStdString();
        wintest::Click(notice, IDOK);
    }});
    wintest::Click(dialog, CCutOutDialog::IDC_CUT);
    platform::files::testing::FailTemporaryFilesAfter(-1);

    const std::filesystem::path folder = m_saveDir.Path() / kName;
    EXPECT_NE(told.find((folder / "Kiv.ini").string() + "」を書き込めませんでした。"), std::string::npos) << told;
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_FALSE(MenuHas(kName));
    wintest::Click(dialog, IDCANCEL);
    EXPECT_EQ(Index().find(Cp932Literal("\"横浜港\"")), std::string::npos) << Index();
}

} // namespace
