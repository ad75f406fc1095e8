// Files named on the command line of the program on the sample atlas: the
// program comes up with its map and then takes the file as the same file
// opened by File > 開く after the start: a photo shows its dialog and goes
// into the recent files, and a file that cannot be opened (a damaged photo,
// a script without statements, a point file, a file that is not there) is
// told and left out of them.

#include "sampleprogramtest.h"

#include "app/menuuser.h"

#include "app/export/exifinfodlg.h"
#include "app/shell/mainframe.h"
#include "platform/win/commandids.h"
#include "platform/win/filedialog.h"
#include "support/filedialoganswers.h"
#include "support/messageboxrecorder.h"
#include "support/photofixtures.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include <QtGui/QAction>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace programtest;

// What the person sees of a file once the program has taken it.
struct Seen {
    std::vector<std::string> boxes;
    std::string recentRow;   // the first row of the recent files
    std::string frameTitle;
    std::string photoShown;  // the photo dialog's file name, when it shows
    std::string scriptPath;

    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << "{boxes:";
    for (const std::string& box : seen.boxes)
        *out << " [" << box << "]";
    *out << ", recent row: " << seen.recentRow << ", title: " << seen.frameTitle << ", photo: " << seen.photoShown
         << ", script: " << seen.scriptPath << "}";
}

// A file named on the command line, and the same opened by Ctrl+O.
struct GivenFile {
    const char* name;
    std::string bytes;
    bool absent;  // no such file
};

void PrintTo(const GivenFile& file, std::ostream* out) { *out << file.name; }

class StartFileTest : public SampleProgramTest, public ::testing::WithParamInterface<GivenFile> {
protected:
    std::string RecentRow() const
    {
        const QAction* row = MenuRow(m_frame, ID_FILE_MRU_FILE1);
        return row ? row->text().toStdString() : std::string();
    }
    Seen Look(const wintest::MessageBoxRecorder& boxes) const
    {
        const CExifInfoDlg& photo = m_frame->m_dlgExifInfo;
        CString shown;
        if (photo.GetSafeHwnd() && photo.IsWindowVisible())
            photo.GetDlgItemText(CExifInfoDlg::IDC_FILE_NAME, shown);
        return {boxes.Texts(), RecentRow(), m_frame->GetWidget()->windowTitle().toStdString(), shown.str(),
                m_doc->m_strScriptPath.str()};
    }
    // Once the program has taken the file (a row in the recent files, or a
    // box) and a script waiting for the map has run.
    bool WaitUntilTaken(const std::string& rowBefore, const wintest::MessageBoxRecorder& boxes) const
    {
        return wintest::PumpUntil([&] {
            return (!boxes.Texts().empty() || RecentRow() != rowBefore) && !m_doc->m_bScriptPending;
        });
    }
    // A machine of its own for each run, so that its recent files are its
    // own.
    void NewMachine()
    {
        m_machine.reset();
        m_machine = std::make_unique<SampleProgramMachine>();
    }
};

// Each file named at the start shows what the same file opened by Ctrl+O
// shows in a program started without it; the program is up in both.
TEST_P(StartFileTest, IsTakenAsWhenItIsOpenedAfterTheStart)
{
    const GivenFile& file = GetParam();
    TempFolder folder;
    if (!file.absent)
        folder.Write(file.name, file.bytes);
    const std::string path = folder / file.name;
    Seen atStart;
    {
        NewMachine();
        const wintest::MessageBoxRecorder boxes;
        ProgramRun run({CString(path.c_str())});
        ASSERT_TRUE(Start(run)) << "the program did not come up";
        EXPECT_TRUE(m_frame->IsWindowVisible());
        ASSERT_TRUE(WaitUntilTaken(RecentRow(), boxes)) << "nothing came of the file";
        atStart = Look(boxes);
        run.Close();
    }
    Seen byCtrlO;
    {
        NewMachine();
        ProgramRun run;
        ASSERT_TRUE(Start(run));
        const wintest::MessageBoxRecorder boxes;
        const std::string rowBefore = RecentRow();
        wintest::AnswerFileDialogs(path);
        PressKey(m_frame, Qt::Key_O, Qt::ControlModifier);
        SetFileDialogAnswerer(nullptr);
        ASSERT_TRUE(WaitUntilTaken(rowBefore, boxes)) << "nothing came of the file";
        byCtrlO = Look(boxes);
        run.Close();
    }
    EXPECT_EQ(atStart, byCtrlO);
    if (std::string(file.name) == "harbour.jpg") {
        EXPECT_EQ(atStart.photoShown, "harbour.jpg");
        EXPECT_EQ(atStart.recentRow, "&1 " + path);
        EXPECT_EQ(atStart.boxes, std::vector<std::string>{});
    }
}

photofixtures::ExifFields Harbour()
{
    photofixtures::ExifFields harbour;
    harbour.title = "Harbour";
    return harbour;
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartFileTest,
    ::testing::Values(GivenFile{"harbour.jpg", photofixtures::ExifJpeg(64, 48, Harbour()), false},
                      GivenFile{"empty.jpg", "", false}, GivenFile{"damaged.jpg", "\xFF\xD8\xFF\xE0", false},
                      GivenFile{"tour.mps", "zazodoraz script;\r\nmessage str=\"Hello\"\r\n", false},
                      GivenFile{"noise.mps", "\x01\x02\x03", false}, GivenFile{"mine.rdc", "x", false},
                      GivenFile{"gone.jpg", "", true}),
    [](const ::testing::TestParamInfo<GivenFile>& info) {
        std::string name = info.param.name;
        name[name.find('.')] = '_';
        return name;
    });

} // namespace
