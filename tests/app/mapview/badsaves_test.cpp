// Files a person saves in the program on the sample atlas, through the
// menus and dialogs of each, where a named pipe or a socket stands, by the
// chosen name or at the end of a link: each save is refused at once and
// told once naming the file, and the pipe or socket stays as it was. A link
// to a regular file is saved through and stays a link.

#include "sampleprogramtest.h"

#include "app/menuuser.h"

#include "app/export/exifeditdlg.h"
#include "app/export/exifinfodlg.h"
#include "app/points/figlistdlg.h"
#include "app/points/figmaindlg.h"
#include "app/points/pointregisterdlg.h"
#include "app/shell/mainframe.h"
#include "app/shell/resourceids.h"
#include "platform/win/commandids.h"
#include "platform/win/filedialog.h"
#include "support/dialogdriver.h"
#include "support/filenode.h"
#include "support/photofixtures.h"
#include "support/sampleatlas.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace programtest;

class BadSavesTest : public SampleProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start(m_run));
        ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
        Map().UpdateWindow();
    }
    // The lists the tests leave open close without being saved.
    void TearDown() override
    {
        m_recorder.Answer(IDNO);
        m_run.Close();
        SetFileDialogAnswerer(nullptr);
    }
    void AnswerFileDialogs(const std::string& path)
    {
        SetFileDialogAnswerer([path](const CFileDialogRequest&, CString& chosen) {
            chosen = path.c_str();
            return IDOK;
        });
    }

    CPointRegisterDialog* Points() const { return m_frame->m_pPointRegisterDlg.get(); }
    CKivFigListDlg* Figures() const { return m_frame->m_pFigListDlg.get(); }
    CExifEditDlg* PhotoEdit() const { return m_frame->m_dlgExifInfo.GetEditDialog(); }

    // The point register dialog of a new list, open.
    void OpenPoints()
    {
        if (!Points() || !Points()->GetSafeHwnd()) {
            ASSERT_TRUE(ChooseMenuRow(m_frame, ID_POINTS_NEW));
        }
        ASSERT_TRUE(Points() && Points()->GetSafeHwnd());
    }
    // A new figure list holding a registered line, open.
    void OpenFigures()
    {
        if (Figures() && Figures()->GetSafeHwnd())
            return;
        ASSERT_TRUE(ChooseMenuRow(m_frame, ID_FIGURES_NEW));
        ASSERT_TRUE(Figures() && Figures()->GetSafeHwnd());
        wintest::Click(Figures()->GetWidget(), CKivFigListDlg::IDC_ADD);
        ClickWith(Qt::ControlModifier, POINT{100, 100});
        ClickWith(Qt::ControlModifier, POINT{250, 100});
        wintest::Click(Figures()->GetSheet()->GetWidget(), CKivFigMainDlg::IDC_REGISTER);
    }
    // A photo opened from the File menu, its edit dialog open with a new
    // title.
    void EditPhoto()
    {
        if (PhotoEdit() && PhotoEdit()->GetSafeHwnd())
            return;
        m_folder.Write("harbour.jpg", photofixtures::ExifJpeg(64, 48, photofixtures::ExifFields{}));
        AnswerFileDialogs(m_folder / "harbour.jpg");
        ASSERT_TRUE(ChooseMenuRow(m_frame, ID_FILE_OPEN));
        ASSERT_TRUE(m_frame->m_dlgExifInfo.GetSafeHwnd());
        wintest::Click(m_frame->m_dlgExifInfo.GetWidget(), CExifInfoDlg::IDC_EDIT_DATA);
        ASSERT_TRUE(PhotoEdit() && PhotoEdit()->GetSafeHwnd());
        PhotoEdit()->SetDlgItemText(CExifEditDlg::IDC_TITLE, "Harbour");
    }

    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
    ProgramRun m_run;
    TempFolder m_folder;
};

// The message with the file put in its place.
std::string Told(const std::string& format, const std::string& path)
{
    const std::size_t at = format.find("%s");
    return format.substr(0, at) + path + format.substr(at + 2);
}

TEST_F(BadSavesTest, ASaveOntoAPipeOrASocketIsRefusedNamingTheFile)
{
    struct Save {
        const char* what;
        const char* name;
        const char* told;  // %s: the file
        std::function<void()> open;  // the program brought to the save
        std::function<void()> save;  // the file dialog answers with the file
    };
    const Save saves[] = {
        {"the point file", "points.rdc", "ﾌｧｲﾙ: %s の保存に失敗しました。", [this] { OpenPoints(); },
         [this] { ASSERT_TRUE(ChooseMenuRow(Points(), CPointRegisterDialog::ID_FILE_SAVE_AS)); }},
        {"the point list as CSV", "points.csv", "ﾌｧｲﾙ: %s の保存に失敗しました。", [this] { OpenPoints(); },
         [this] { ASSERT_TRUE(ChooseMenuRow(Points(), CPointRegisterDialog::ID_FILE_SAVE_AS)); }},
        {"the figure file", "figures.rds", "ﾌｧｲﾙ: %s の保存に失敗しました。", [this] { OpenFigures(); },
         [this] {
             m_recorder.Answer(IDYES);  // 保存/終了 asks whether to save
             wintest::Click(Figures()->GetWidget(), CKivFigListDlg::IDC_CLOSE);
         }},
        {"the photo's EXIF", "photo.jpg", "画像ファイルエラー\n%s", [this] { EditPhoto(); },
         [this] { wintest::Click(PhotoEdit()->GetWidget(), CExifEditDlg::IDC_SAVE); }},
    };
    int round = 0;
    for (const Save& save : saves) {
        for (const FileStand& stand : kSaveStands) {
            SCOPED_TRACE(std::string(save.what) + " onto " + stand.what);
            const std::filesystem::path folder = m_folder.Path() / std::to_string(++round);
            std::filesystem::create_directory(folder);
            const std::string path = (folder / save.name).string();
            const MadeStand made(path, stand);
            ASSERT_TRUE(made.Made());
            const std::filesystem::path& nodePath = made.NodePath();
            save.open();
            AnswerFileDialogs(path);
            m_recorder.Clear();
            save.save();

            EXPECT_FALSE(made.WaitedOn());
            EXPECT_EQ(KindAt(path), stand.linked ? "-> node" : stand.kind);
            const std::string told = Told(save.told, path);
            const auto times = std::count(m_boxes.begin(), m_boxes.end(), told);
            if (stand.kind == std::string("file")) {
                EXPECT_EQ(times, 0) << ::testing::PrintToString(m_boxes);
                EXPECT_TRUE(KindAt(nodePath).starts_with("file:")) << KindAt(nodePath);
                EXPECT_NE(KindAt(nodePath), "file:old") << "saved through the link";
            } else {
                EXPECT_EQ(times, 1) << ::testing::PrintToString(m_boxes);
                EXPECT_EQ(KindAt(nodePath), stand.kind);
            }
        }
    }
}

} // namespace
