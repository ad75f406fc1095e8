// Files named on the command line of the program on the sample atlas, or
// dropped on its map from a file manager: the program takes each as the
// same file opened by File > 開く: a photo shows its dialog and goes into
// the recent files, and a file that cannot be opened (a damaged photo, a
// script without statements, a point file, a file that is not there) is
// told and left out of them.

#include "sampleprogramtest.h"

#include "app/menuuser.h"

#include "app/export/exifinfodlg.h"
#include "app/shell/mainframe.h"
#include "platform/win/commandids.h"
#include "platform/text/cp932.h"
#include "platform/win/filedialog.h"
#include "support/filedialoganswers.h"
#include "support/messageboxrecorder.h"
#include "support/photofixtures.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>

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

class FileTakingTest : public SampleProgramTest {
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
    // The files dragged from a file manager over the middle of the map and
    // let go there, as the window system brings the drop: the desktop's
    // file URLs (text/uri-list) to the widget under the point. Whether the
    // drop was taken.
    bool DropOnTheMap(const std::vector<std::string>& paths) const
    {
        QWidget* window = m_frame->GetWidget();
        const QPoint at = Widget()->mapTo(window, QPoint(Widget()->width() / 2, Widget()->height() / 2));
        QWidget* under = window->childAt(at);
        if (!under)
            return false;
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
        data.setUrls(urls);
        const QPoint local = under->mapFrom(window, at);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(local, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(under, &enter);
        QDragMoveEvent move(local, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(under, &move);
        if (!enter.isAccepted() || !move.isAccepted())
            return false;
        QDropEvent drop(QPointF(local), offered, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(under, &drop);
        return drop.isAccepted();
    }
};

class StartFileTest : public FileTakingTest, public ::testing::WithParamInterface<GivenFile> {};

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

// Each file dropped on the map from a file manager shows what the same
// file opened by Ctrl+O shows.
TEST_P(StartFileTest, DroppedOnTheMapIsTakenAsWhenItIsOpenedByCtrlO)
{
    const GivenFile& file = GetParam();
    TempFolder folder;
    if (!file.absent)
        folder.Write(file.name, file.bytes);
    const std::string path = folder / file.name;
    Seen dropped;
    {
        NewMachine();
        ProgramRun run;
        ASSERT_TRUE(Start(run));
        const wintest::MessageBoxRecorder boxes;
        const std::string rowBefore = RecentRow();
        ASSERT_TRUE(DropOnTheMap({path})) << "no drop";
        ASSERT_TRUE(WaitUntilTaken(rowBefore, boxes)) << "nothing came of the file";
        dropped = Look(boxes);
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
    EXPECT_EQ(dropped, byCtrlO);
    if (std::string(file.name) == "harbour.jpg") {
        EXPECT_EQ(dropped.photoShown, "harbour.jpg");
        EXPECT_EQ(dropped.recentRow, "&1 " + path);
    }
}

// Several files dropped at once, named with kanji and blanks, are each
// taken in turn: a point file told as one that cannot be opened, and the
// photo shown, its name whole.
TEST_F(FileTakingTest, SeveralFilesDroppedAtOnceAreEachTaken)
{
    TempFolder folder;
    const std::string points = "地点 一覧.rdc";
    const std::string photo = "港の 写真.jpg";
    folder.Write(points, "x");
    folder.Write(photo, photofixtures::ExifJpeg(64, 48, photofixtures::ExifFields{}));
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    const wintest::MessageBoxRecorder boxes;
    const std::string rowBefore = RecentRow();
    ASSERT_TRUE(DropOnTheMap({folder / points, folder / photo}));
    ASSERT_TRUE(wintest::PumpUntil([&] { return !boxes.Texts().empty() && RecentRow() != rowBefore; }))
        << "not both taken";
    const Seen seen = Look(boxes);
    ASSERT_EQ(seen.boxes.size(), 1u);
    EXPECT_NE(seen.boxes[0].find(folder / points), std::string::npos) << seen.boxes[0];
    EXPECT_EQ(seen.photoShown, platform::text::Utf8ToCp932(photo));
    EXPECT_EQ(seen.recentRow, "&1 " + folder / photo);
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
