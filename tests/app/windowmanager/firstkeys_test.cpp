// The program on the sample atlas with no window manager and under openbox,
// its map never clicked: the arrow keys scroll the map from the start, and
// still after a photo opened by Ctrl+O straight after the start or a
// script handed over by a second start, and with a photo named on the
// command line, whose dialog comes up above the frame.

#include "desktopprogramtest.h"

#include "app/menuuser.h"
#include "app/programprocess.h"

#include "app/export/exifinfodlg.h"
#include "app/shell/mainframe.h"
#include "support/filedialoganswers.h"
#include "support/messageboxrecorder.h"
#include "support/photofixtures.h"
#include "support/tempfolder.h"
#include "support/windowmanager.h"
#include "support/winsupport.h"

#include <QtGui/QWindow>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace programtest;
using wintest::PumpUntil;

class FirstKeysTest : public EveryDesktopProgramTest {
protected:
    wintest::MessageBoxRecorder m_boxes;
};

TEST_P(FirstKeysTest, AtTheStartAnArrowKeyScrollsTheMap)
{
    EXPECT_TRUE(PumpUntil([&] { return FrameHasTheKeyboard(); })) << "the frame never had the keyboard";
    EXPECT_TRUE(ArrowKeyScrollsTheMap());
}

TEST_P(FirstKeysTest, AfterAPhotoOpensStraightAfterTheStartAnArrowKeyScrollsTheMap)
{
    TempFolder folder;
    folder.Write("harbour.jpg", photofixtures::ExifJpeg(64, 48, photofixtures::ExifFields{}));
    wintest::AnswerFileDialogs(folder / "harbour.jpg");
    PressKey(m_frame, Qt::Key_O, Qt::ControlModifier);
    const CExifInfoDlg& photo = m_frame->m_dlgExifInfo;
    ASSERT_TRUE(PumpUntil([&] { return photo.GetSafeHwnd() && photo.IsWindowVisible(); })) << "no photo";
    EXPECT_TRUE(PumpUntil([&] { return FrameHasTheKeyboard(); })) << "the frame did not keep the keyboard";
    EXPECT_TRUE(ArrowKeyScrollsTheMap());
    EXPECT_TRUE(m_boxes.Texts().empty()) << m_boxes.Texts().front();
}

TEST_P(FirstKeysTest, AfterAScriptIsHandedOverAnArrowKeyScrollsTheMap)
{
    const std::string script = m_machine->Native("C:\\TOUR\\trip.mps");
    m_machine->Write("C:\\TOUR\\trip.mps", "zazodoraz script;\r\nmessage str=\"Hello\"\r\n");
    ProgramProcess second({QString::fromStdString(script)});
    ASSERT_TRUE(second.WaitForEnd());
    EXPECT_EQ(second.ExitCode(), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_doc->m_strScriptPath == script.c_str(); })) << "the script never came";
    EXPECT_TRUE(PumpUntil([&] { return FrameHasTheKeyboard(); })) << "the frame did not keep the keyboard";
    EXPECT_TRUE(ArrowKeyScrollsTheMap());
    EXPECT_TRUE(m_boxes.Texts().empty()) << m_boxes.Texts().front();
}

INSTANTIATE_TEST_SUITE_P(Desktops, FirstKeysTest, ::testing::Values(WindowManager::None, WindowManager::Openbox),
                         WindowManagerName);

// The program started with a photo on its command line.
class FirstKeysWithAPhotoTest : public FirstKeysTest {
protected:
    FirstKeysWithAPhotoTest()
    {
        m_folder.Write("harbour.jpg", photofixtures::ExifJpeg(64, 48, photofixtures::ExifFields{}));
        m_run.m_app.m_arguments = {CString((m_folder / "harbour.jpg").c_str())};
    }

    TempFolder m_folder;
};

// The photo's dialog comes up above the frame, as after Ctrl+O, and the
// frame keeps the keyboard.
TEST_P(FirstKeysWithAPhotoTest, ThePhotosDialogComesAboveTheFrameAndAnArrowKeyScrollsTheMap)
{
    CExifInfoDlg& photo = m_frame->m_dlgExifInfo;
    ASSERT_TRUE(PumpUntil([&] {
        const QWindow* window = photo.GetSafeHwnd() ? photo.GetWidget()->windowHandle() : nullptr;
        return window && window->isExposed();
    })) << "no photo";
    EXPECT_TRUE(PumpUntil([&] { return wmtest::Above(XWindow(photo), XWindow(*m_frame)); }))
        << "the photo's dialog lies under the frame";
    EXPECT_TRUE(PumpUntil([&] { return FrameHasTheKeyboard(); })) << "the frame did not keep the keyboard";
    EXPECT_TRUE(ArrowKeyScrollsTheMap());
    EXPECT_TRUE(m_boxes.Texts().empty()) << m_boxes.Texts().front();
}

INSTANTIATE_TEST_SUITE_P(Desktops, FirstKeysWithAPhotoTest,
                         ::testing::Values(WindowManager::None, WindowManager::Openbox), WindowManagerName);

} // namespace
