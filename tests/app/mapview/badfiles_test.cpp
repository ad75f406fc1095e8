// Files a person opens that the program cannot read, through the File and
// map-server menus of the program on the sample atlas: each is told once,
// in Japanese, naming the file, and nothing shows it as open. And the file
// dialog the File menu opens speaks Japanese.

#include "sampleprogramtest.h"

#include "app/menuuser.h"

#include "app/shell/mainframe.h"
#include "app/shell/resourceids.h"
#include "platform/win/commandids.h"
#include "platform/win/filedialog.h"
#include "support/dialogdriver.h"
#include "support/photofixtures.h"
#include "support/tempfolder.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <fstream>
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
    const BadFile photos[] = {
        {"notes.jpg", "the quick brown fox\n"},  // no JPEG at all
        {"cut.jpg", jfifStart},                  // a JPEG that stops after its first marker
    };
    for (const BadFile& photo : photos) {
        const std::string path = Write(photo);
        OpenThrough(ID_FILE_OPEN, path);
        ExpectToldOnce(path);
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

// Qt's own texts are the program's language: the file dialog of
// 写真を開く has its buttons in Japanese.
TEST_F(BadFilesTest, TheFileDialogSpeaksJapanese)
{
    QString cancel;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
            if (QPushButton* button = buttons->button(QDialogButtonBox::Cancel))
                cancel = button->text();
        dialog->reject();
    });
    poll.start();
    ASSERT_TRUE(programtest::ChooseMenuRow(m_frame, ID_FILE_OPEN));
    EXPECT_TRUE(wintest::PumpUntil([&] { return !cancel.isEmpty(); })) << "the file dialog never showed";
    EXPECT_EQ(cancel.toStdString(), "キャンセル");
}

} // namespace
