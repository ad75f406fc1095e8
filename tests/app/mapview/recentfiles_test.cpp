// The files a person opened (photos by 写真を開く, scripts by their own
// row) offered in 最近使ったﾌｧｲﾙ after the program was closed and started
// again on a fresh machine: the newest first, four at most, each opening
// its file when chosen.

#include "sampleprogramtest.h"

#include "app/menuuser.h"

#include "app/export/exifinfodlg.h"
#include "app/shell/mainframe.h"
#include "app/shell/resourceids.h"
#include "platform/text/cp932.h"
#include "platform/win/commandids.h"
#include "platform/win/filedialog.h"
#include "support/messageboxrecorder.h"
#include "support/photofixtures.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace programtest;

class RecentFilesTest : public SampleProgramTest {
protected:
    void TearDown() override { SetFileDialogAnswerer(nullptr); }

    // The file chosen in the file dialog of the command's row.
    bool OpenBy(UINT nID, const std::string& path)
    {
        SetFileDialogAnswerer([path](const CFileDialogRequest&, CString& chosen) {
            chosen = path.c_str();
            return IDOK;
        });
        return ChooseMenuRow(m_frame, nID);
    }

    // The recent-file rows of the file menu, opened as a click opens it:
    // their commands and texts in order.
    std::vector<std::pair<UINT, std::string>> RecentRows() const
    {
        std::vector<std::pair<UINT, std::string>> rows;
        QMenu* file = MenuBarOf(m_frame)->actions().value(0)->menu();
        emit file->aboutToShow();
        for (const QAction* action : file->actions()) {
            const UINT nID = action->data().toUInt();
            if (nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_FILE16)
                rows.emplace_back(nID, action->isEnabled() ? action->text().toStdString() : "(grayed)");
        }
        return rows;
    }

    const TempFolder m_folder;
    wintest::MessageBoxRecorder m_recorder;
};

TEST_F(RecentFilesTest, OpenedPhotosAndScriptsAreOfferedNewestFirstAfterARestart)
{
    const auto file = [this](const char* name) { return (m_folder.Path() / name).string(); };
    for (const char* photo : {"harbour.jpg", "station.jpg", "park.jpg"})
        std::ofstream(file(photo), std::ios::binary) << photofixtures::ExifJpeg(64, 48, photofixtures::ExifFields{});
    for (const char* script : {"first.mps", "second.mps"})
        std::ofstream(file(script), std::ios::binary) << "theme str=\"" << script << "\"\r\n";
    {
        ProgramRun run;
        ASSERT_TRUE(Start(run));
        EXPECT_EQ(RecentRows(), (std::vector<std::pair<UINT, std::string>>{{ID_FILE_MRU_FILE1, "(grayed)"}}))
            << "a fresh machine has none";
        ASSERT_TRUE(OpenBy(ID_FILE_OPEN, file("harbour.jpg")));
        ASSERT_TRUE(OpenBy(ID_SCRIPT_OPEN, file("first.mps")));
        ASSERT_TRUE(OpenBy(ID_FILE_OPEN, file("station.jpg")));
        ASSERT_TRUE(OpenBy(ID_SCRIPT_OPEN, file("second.mps")));
        ASSERT_TRUE(OpenBy(ID_FILE_OPEN, file("park.jpg")));
        // The photo opened again moves up instead of coming twice.
        ASSERT_TRUE(OpenBy(ID_FILE_OPEN, file("station.jpg")));
        run.Close();
    }
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    const std::vector<std::pair<UINT, std::string>> expected = {
        {ID_FILE_MRU_FILE1, "&1 " + file("station.jpg")},
        {ID_FILE_MRU_FILE1 + 1, "&2 " + file("park.jpg")},
        {ID_FILE_MRU_FILE1 + 2, "&3 " + file("second.mps")},
        {ID_FILE_MRU_FILE1 + 3, "&4 " + file("first.mps")},
    };
    EXPECT_EQ(RecentRows(), expected);

    // Chosen, a script runs and a photo opens in its dialog.
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_FILE_MRU_FILE1 + 2));
    const CString second = file("second.mps").c_str();
    wintest::PumpUntil([this, second] { return m_doc->m_strScriptPath == second && m_doc->m_pScript; }, 30000);
    EXPECT_EQ(m_doc->m_strScriptPath, file("second.mps").c_str()) << "the script never ran";
    // The script went to the top: the photo is third now.
    ASSERT_EQ(RecentRows().at(2).second, "&3 " + file("park.jpg"));
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_FILE_MRU_FILE1 + 2));
    EXPECT_NE(m_frame->m_dlgExifInfo.GetSafeHwnd(), 0u);
    EXPECT_EQ(m_frame->m_dlgExifInfo.m_strPhotoPath, file("park.jpg").c_str());
    EXPECT_EQ(RecentRows().front().second, "&1 " + file("park.jpg"));
}

} // namespace
