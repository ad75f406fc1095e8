// Files a person opens that the program cannot read, through the File and
// map-server menus of the program on the sample atlas: each is told once,
// in Japanese, naming the file, and nothing shows it as open. And the file
// dialog the File menu opens speaks Japanese.

#include "sampleprogramtest.h"

#include "app/menuuser.h"

#include "app/points/custompointfile.h"
#include "app/points/genreobjectlist.h"
#include "app/points/pointregisterdlg.h"
#include "app/shell/mainframe.h"
#include "app/shell/mpscontroler.h"
#include "app/shell/resourceids.h"
#include "platform/win/commandids.h"
#include "platform/win/filedialog.h"
#include "support/dialogdriver.h"
#include "support/namedpipe.h"
#include "support/persontext.h"
#include "support/photofixtures.h"
#include "support/tempfolder.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace programtest;

struct BadFile {
    const char* name;
    std::string bytes;
};

class BadFilesTest : public SampleProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start(m_run));
    }
    void TearDown() override
    {
        m_run.Close();
        SetFileDialogAnswerer(nullptr);
    }
    std::string Write(const BadFile& file) const
    {
        const std::string path = (m_folder.Path() / file.name).string();
        std::ofstream(path, std::ios::binary) << file.bytes;
        return path;
    }
    // A script's "pos" of the rectangle between two places (milliseconds
    // of arc), in decimal degrees.
    static std::string RectPosition(POINT corner, POINT opposite)
    {
        char rect[128];
        std::snprintf(rect, sizeof rect, "%.7f,%.7f,%.7f,%.7f", corner.x / 3.6e6, corner.y / 3.6e6,
                      opposite.x / 3.6e6, opposite.y / 3.6e6);
        return rect;
    }
    // The menu row chosen and its file dialog answered with the path.
    void OpenThrough(UINT nRow, const std::string& path)
    {
        SetFileDialogAnswerer([path](const CFileDialogRequest&, CString& chosen) {
            chosen = path.c_str();
            return IDOK;
        });
        m_recorder.Clear();
        ASSERT_TRUE(programtest::ChooseMenuRow(m_frame, nRow));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // The one message told, which names the file and says it cannot be read.
    void ExpectToldOnce(const std::string& path) const
    {
        ASSERT_EQ(m_boxes.size(), 1u) << ::testing::PrintToString(m_boxes);
        EXPECT_NE(m_boxes[0].find(path), std::string::npos) << m_boxes[0];
        EXPECT_NE(m_boxes[0].find("を読み込めません"), std::string::npos) << m_boxes[0];
    }

    std::string FrameTitle() const
    {
        CString title;
        m_frame->GetWindowText(title);
        return platform::text::Cp932ToUtf8(title.view());
    }

    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
    ProgramRun m_run;
    TempFolder m_folder;
};

TEST_F(BadFilesTest, APhotoThatCannotBeDecodedIsToldOnceAndOpensNoWindow)
{
    const std::string jfifStart = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    const std::string pngStart = std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16);
    const BadFile photos[] = {
        {"notes.jpg", "the quick brown fox\n"},  // no JPEG at all
        {"cut.jpg", jfifStart},                  // a JPEG that stops after its first marker
        {"renamed.jpg", pngStart},               // a PNG picture under a JPEG's name
    };
    for (const BadFile& photo : photos) {
        const std::string path = Write(photo);
        OpenThrough(ID_FILE_OPEN, path);
        ExpectToldOnce(path);
        // The decoder's own words stay in the program's log.
        ASSERT_FALSE(m_boxes.empty());
        EXPECT_TRUE(wintest::IsPersonText(m_boxes[0], {path})) << photo.name;
        EXPECT_FALSE(m_frame->m_dlgExifInfo.GetSafeHwnd()) << photo.name;
    }
}

// The title names the last photo that could be read, or what it said
// before the first.
TEST_F(BadFilesTest, APhotoThatCannotBeDecodedLeavesTheTitleAsItWas)
{
    const BadFile notJpeg{"notes.jpg", "the quick brown fox\n"};
    const std::string bad = Write(notJpeg);
    const std::string before = FrameTitle();
    OpenThrough(ID_FILE_OPEN, bad);
    ExpectToldOnce(bad);
    EXPECT_EQ(FrameTitle(), before);

    const std::string good = Write({"harbour.jpg", photofixtures::SolidJpeg(64, 48, 40, 120, 200)});
    OpenThrough(ID_FILE_OPEN, good);
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    const std::string shown = FrameTitle();
    EXPECT_NE(shown.find("harbour.jpg"), std::string::npos) << shown;
    OpenThrough(ID_FILE_OPEN, bad);
    ExpectToldOnce(bad);
    EXPECT_EQ(FrameTitle(), shown);
    QAction* recent = programtest::MenuRow(m_frame, ID_FILE_MRU_FILE1);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->text().toStdString().find("notes.jpg"), std::string::npos) << recent->text().toStdString();
}

// A script opened from the File menu and ended with "表示終了" is not open:
// a photo that cannot be decoded afterwards does not bring its name back.
TEST_F(BadFilesTest, APhotoThatCannotBeDecodedAfterAClosedScriptLeavesItsNameOut)
{
    Shown();
    const POINT corner = GroundAt({120, 100});
    const POINT opposite = GroundAt({220, 180});
    const std::string rect = RectPosition(corner, opposite);
    const std::string script = Write({"tour2.mps", std::string("zazodoraz script;\r\n"
                                                               "group gid=\"1\" areargb=\"0,255,255\";\r\n"
                                                               "rect pos=\"") +
                                                       rect + "\" gid=\"1\";\r\n"});
    OpenThrough(ID_FILE_OPEN, script);
    ASSERT_EQ(m_boxes, std::vector<std::string>{});
    ASSERT_NE(m_doc->m_pScript, nullptr);
    wintest::Click(m_frame->m_wndMessageBar.GetWidget(), CMessageDialogBar::IDC_END);
    ASSERT_EQ(m_doc->m_pScript, nullptr);
    const std::string before = FrameTitle();
    EXPECT_EQ(before.find("tour2"), std::string::npos) << before;

    const std::string renamed = Write({"renamed.jpg", std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16)});
    OpenThrough(ID_FILE_OPEN, renamed);
    ExpectToldOnce(renamed);
    EXPECT_EQ(FrameTitle(), before);
}

// A photo that cannot be opened, empty or gone, is told in the one way
// every file that cannot be opened is, with its warning sign, and is not
// offered among the recent files.
TEST_F(BadFilesTest, APhotoThatCannotBeOpenedIsToldAsAnyFileAndNotOfferedAgain)
{
    const std::string good = Write({"harbour.jpg", photofixtures::SolidJpeg(64, 48, 40, 120, 200)});
    OpenThrough(ID_FILE_OPEN, good);
    ASSERT_EQ(m_boxes, std::vector<std::string>{});
    const std::string empty = Write({"empty.jpg", ""});
    const std::string gone = (m_folder.Path() / "gone.jpg").string();
    for (const std::string& path : {empty, gone}) {
        OpenThrough(ID_FILE_OPEN, path);
        EXPECT_EQ(m_boxes, std::vector<std::string>{path + " を開けません。"});
        EXPECT_EQ(m_recorder.Types(), std::vector<UINT>{MB_ICONEXCLAMATION}) << path;
        QAction* recent = programtest::MenuRow(m_frame, ID_FILE_MRU_FILE1);
        ASSERT_NE(recent, nullptr);
        EXPECT_NE(recent->text().toStdString().find("harbour.jpg"), std::string::npos)
            << path << " is offered: " << recent->text().toStdString();
    }
}

TEST_F(BadFilesTest, AScriptWithNothingToRunIsToldOnceAndNotShownOpen)
{
    const BadFile scripts[] = {
        {"binary.mps", std::string("\x00\x01\x02\xFF\xFE\x7F\x00\x10\x80\x81", 10)},
        {"empty.mps", ""},
        {"damaged.mps", "#@!%&\n)(\n"},
    };
    for (const BadFile& script : scripts) {
        const std::string path = Write(script);
        OpenThrough(ID_SCRIPT_OPEN, path);
        ExpectToldOnce(path);
        EXPECT_TRUE(m_doc->m_strScriptPath.IsEmpty()) << script.name;
        EXPECT_EQ(m_doc->m_pScript, nullptr) << script.name;
    }
}

// A file that cannot be read as a script, opened over the script that
// runs, by either menu, is told once and leaves that script as it was:
// running, under its name, with its objects drawn.
TEST_F(BadFilesTest, ADamagedScriptLeavesTheOpenScriptAsItWas)
{
    Shown();
    const POINT corner = GroundAt({120, 100});
    const POINT opposite = GroundAt({220, 180});
    const POINT middle = GroundAt({170, 140});
    const std::string rect = RectPosition(corner, opposite);
    const std::string good = Write({"good.mps", std::string("zazodoraz script;\r\n"
                                                            "group gid=\"1\" areargb=\"0,255,255\" "
                                                            "bodrrgb=\"0,255,255\" areastyle=\"fill\";\r\n"
                                                            "rect pos=\"") +
                                                    rect + "\" gid=\"1\";\r\n"});
    OpenThrough(ID_SCRIPT_OPEN, good);
    ASSERT_EQ(m_boxes, std::vector<std::string>{});
    ASSERT_NE(m_doc->m_pScript, nullptr);
    const CMPSControler* running = m_doc->m_pScript.get();
    const size_t objects = m_doc->m_pGenreObjects->GetObjects().size();
    ASSERT_EQ(objects, 1u);
    const auto drawn = [this, middle] {
        const POINT at = PixelOf(middle);
        return Shown().pixel(at.x, at.y) == qRgb(0, 255, 255);
    };
    ASSERT_TRUE(drawn());
    const std::string title = FrameTitle();

    const BadFile scripts[] = {
        {"binary.mps", std::string("\x00\x01\x02\xFF\xFE\x7F\x00\x10\x80\x81", 10)},
        {"empty.mps", ""},
        {"damaged.mps", "#@!%&\n)(\n"},
    };
    for (const UINT row : {UINT(ID_SCRIPT_OPEN), UINT(ID_FILE_OPEN)})
        for (const BadFile& script : scripts) {
            SCOPED_TRACE(std::string(script.name) + (row == ID_FILE_OPEN ? " by 開く" : " by the script menu"));
            const std::string path = Write(script);
            OpenThrough(row, path);
            ExpectToldOnce(path);
            EXPECT_EQ(m_doc->m_pScript.get(), running);
            EXPECT_EQ(m_doc->m_strScriptPath, CString(good.c_str()));
            EXPECT_EQ(m_doc->m_pGenreObjects->GetObjects().size(), objects);
            EXPECT_TRUE(drawn());
            EXPECT_EQ(FrameTitle(), title);
        }
}

// A named pipe where a point file or its CSV should be is no file: it is
// told at once with its name, as a folder in its place is, and the program
// goes on as it was, no list opened and the pipe untouched. (Opened to
// read, a pipe waits for a writer that never comes.)
TEST_F(BadFilesTest, APipeNamedAsAPointFileIsToldAtOnce)
{
    for (const char* name : {"points.rdc", "points.csv"}) {
        SCOPED_TRACE(name);
        const std::string path = (m_folder.Path() / name).string();
        const NamedPipe pipe(path);
        ASSERT_TRUE(pipe.Made());
        OpenThrough(ID_POINTS_OPEN, path);
        EXPECT_FALSE(pipe.HadToFree()) << "the open waited on the pipe";
        EXPECT_EQ(m_boxes, std::vector<std::string>{"ﾌｧｲﾙ: " + path + " の読み込みに失敗しました。"});
        EXPECT_FALSE(m_frame->m_pPointRegisterDlg->GetSafeHwnd());
        EXPECT_EQ(m_doc->m_pUserPoints->GetCount(), 0);
        EXPECT_TRUE(pipe.StillAPipe());
    }
}

// Qt's own texts are the program's language whatever the locale: the file
// dialog of 写真を開く has its buttons in Japanese, and its list gives the
// types, sizes and dates of the files in Japanese too.
TEST_F(BadFilesTest, TheFileDialogSpeaksJapanese)
{
    ASSERT_NE(QLocale::system().language(), QLocale::Japanese) << "the test needs a locale that is not Japanese";
    std::filesystem::create_directory(m_folder.Path() / "photos");
    const std::string photo = Write({"harbour.jpg", std::string(2048, 'x')});
    QFile stamped(QString::fromStdString(photo));
    ASSERT_TRUE(stamped.open(QIODevice::ReadWrite));
    ASSERT_TRUE(stamped.setFileTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4)), QFileDevice::FileModificationTime));
    stamped.close();
    QString cancel;
    std::map<std::string, std::vector<std::string>> rows;  // name: size, type, date
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (dialog->directory().absolutePath() != QString::fromStdString(m_folder.Path().string()))
            dialog->setDirectory(QString::fromStdString(m_folder.Path().string()));
        auto* list = dialog->findChild<QTreeView*>("treeView");
        if (!list || list->model()->rowCount(list->rootIndex()) < 2)
            return;
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
            const QModelIndex name = list->model()->index(row, 0, list->rootIndex());
            std::vector<std::string>& texts = rows[name.data().toString().toStdString()];
            for (int column = 1; column < 4; ++column)
                texts.push_back(list->model()->index(row, column, list->rootIndex()).data().toString().toStdString());
        }
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
            if (QPushButton* button = buttons->button(QDialogButtonBox::Cancel))
                cancel = button->text();
        dialog->reject();
    });
    poll.start();
    ASSERT_TRUE(programtest::ChooseMenuRow(m_frame, ID_FILE_OPEN));
    EXPECT_TRUE(wintest::PumpUntil([&] { return !cancel.isEmpty(); })) << "the file dialog never listed the folder";
    EXPECT_EQ(cancel.toStdString(), "キャンセル");
    EXPECT_EQ(rows["photos"].at(1), "フォルダー");
    const std::vector<std::string>& photoRow = rows["harbour.jpg"];
    ASSERT_EQ(photoRow.size(), 3u);
    EXPECT_EQ(photoRow[0], "2.00 KiB");
    EXPECT_TRUE(photoRow[1].starts_with("JPEG 画像")) << photoRow[1];  // as the MIME database words it
    EXPECT_EQ(photoRow[2], "2026/01/02 3:04");
    for (const auto& [name, texts] : rows)
        for (const std::string& text : texts)
            EXPECT_TRUE(wintest::IsPersonText(text)) << name;
}

} // namespace
