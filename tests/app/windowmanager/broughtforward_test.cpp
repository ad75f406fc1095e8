// The program on the sample atlas with no window manager and under openbox:
// what the person opens brings the frame forward (a photo by Ctrl+O or by
// its row in 最近使ったﾌｧｲﾙ, a script handed over by a second start), and
// the windows the frame owns (the location map, the photo's dialog, the
// script's message) stay above it, where the person sees and reaches them.

#include "desktopprogramtest.h"

#include "app/menuuser.h"
#include "app/programprocess.h"

#include "app/shell/resourceids.h"
#include "platform/win/commandids.h"
#include "platform/win/filedialog.h"
#include "support/messageboxrecorder.h"
#include "support/dialogdriver.h"
#include "support/photofixtures.h"
#include "support/tempfolder.h"
#include "support/windowmanager.h"
#include "support/winsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace programtest;
using wintest::PumpUntil;

constexpr UINT kShowSubWindow = 32799;

class BroughtForwardTest : public EveryDesktopProgramTest {
protected:
    void SetUp() override
    {
        EveryDesktopProgramTest::SetUp();
        if (SetUpStopped())
            return;
        ASSERT_TRUE(ChooseMenuRow(m_frame, kShowSubWindow));
        ASSERT_TRUE(PumpUntil([&] { return wmtest::Above(XWindow(m_frame->m_wndSubWindow), XWindow(*m_frame)); }))
            << "the location map opened under the frame";
        for (const char* name : {"harbour.jpg", "park.jpg"})
            m_folder.Write(name, photofixtures::ExifJpeg(64, 48, photofixtures::ExifFields{}));
    }

    // The photo chosen in the file dialog that Ctrl+O opens on the frame.
    void OpenPhotoByKey(const char* name)
    {
        SetFileDialogAnswerer([path = m_folder / name](const CFileDialogRequest&, CString& chosen) {
            chosen = path.c_str();
            return IDOK;
        });
        PressKey(m_frame, Qt::Key_O, Qt::ControlModifier);
    }
    // The script written, handed over by a second start and run.
    bool HandOverScript()
    {
        const std::string script = m_machine->Native("C:\\TOUR\\trip.mps");
        m_machine->Write("C:\\TOUR\\trip.mps", "zazodoraz script;\r\nmessage str=\"Hello\"\r\n");
        ProgramProcess second({QString::fromStdString(script)});
        EXPECT_TRUE(second.WaitForEnd());
        EXPECT_EQ(second.ExitCode(), 0);
        return PumpUntil([&] { return m_doc->m_strScriptPath == script.c_str(); });
    }
    // The photo's dialog shows the photo.
    bool PhotoShown(const char* name) const
    {
        const CExifInfoDlg& photo = m_frame->m_dlgExifInfo;
        const CString path = (m_folder / name).c_str();
        return PumpUntil([&] { return photo.IsWindowVisible() && photo.m_strPhotoPath == path; });
    }

    wintest::MessageBoxRecorder m_boxes;
    TempFolder m_folder;
};

TEST_P(BroughtForwardTest, WhatAFileOpensAndTheLocationMapStayAboveTheFrame)
{
    CExifInfoDlg& photo = m_frame->m_dlgExifInfo;
    CWnd& message = m_frame->m_wndMessageBar.GetMessageWindow();
    CWnd& sub = m_frame->m_wndSubWindow;
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<bool()> opened;
        CWnd& shown;  // the window that shows what was opened
    };
    const Case cases[] = {
        {"a photo by Ctrl+O", [&] { OpenPhotoByKey("harbour.jpg"); }, [&] { return PhotoShown("harbour.jpg"); },
         photo},
        {"a photo by its recent-file row",
         [&] {
             // Opened before another one, the photo's row is the second.
             OpenPhotoByKey("park.jpg");
             ASSERT_TRUE(PhotoShown("park.jpg"));
             ASSERT_TRUE(ChooseMenuRow(m_frame, ID_FILE_MRU_FILE1 + 1));
         },
         [&] { return PhotoShown("harbour.jpg"); }, photo},
        {"a script handed over by a second start", [&] { ASSERT_TRUE(HandOverScript()); },
         [&] {
             return PumpUntil([&] {
                 const QWindow* window = message.GetWidget()->windowHandle();
                 return window && window->isExposed();
             });
         },
         message},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_TRUE(c.opened()) << "nothing opened";
        EXPECT_TRUE(PumpUntil([&] { return wmtest::Above(XWindow(c.shown), XWindow(*m_frame)); }))
            << "what it opened lies under the frame";
        EXPECT_TRUE(PumpUntil([&] { return wmtest::Above(XWindow(sub), XWindow(*m_frame)); }))
            << "the location map went under the frame";
        // Opened after the location map, it stays above that too.
        EXPECT_TRUE(PumpUntil([&] { return wmtest::Above(XWindow(c.shown), XWindow(sub)); }))
            << "what it opened went under the location map";
    }
    EXPECT_TRUE(m_boxes.Texts().empty()) << m_boxes.Texts().front();
}

// The photo's picture window, which the photo's dialog owns, stays above
// the dialog when a script handed over brings the frame forward.
TEST_P(BroughtForwardTest, ThePhotosPictureStaysAboveItsDialog)
{
    CExifInfoDlg& photo = m_frame->m_dlgExifInfo;
    OpenPhotoByKey("harbour.jpg");
    ASSERT_TRUE(PhotoShown("harbour.jpg"));
    wintest::Click(photo.GetWidget(), CExifInfoDlg::IDC_SHOW_PICTURE);
    CWnd& picture = photo.GetPictureWindow();
    ASSERT_TRUE(PumpUntil([&] {
        const QWindow* window = picture.GetSafeHwnd() ? picture.GetWidget()->windowHandle() : nullptr;
        return window && window->isExposed();
    })) << "no picture";
    ASSERT_TRUE(HandOverScript());
    EXPECT_TRUE(PumpUntil([&] { return wmtest::Above(XWindow(picture), XWindow(photo)); }))
        << "the picture went under the photo's dialog";
    EXPECT_TRUE(PumpUntil([&] { return wmtest::Above(XWindow(photo), XWindow(*m_frame)); }))
        << "the photo's dialog went under the frame";
    EXPECT_TRUE(m_boxes.Texts().empty()) << m_boxes.Texts().front();
}

INSTANTIATE_TEST_SUITE_P(Desktops, BroughtForwardTest, ::testing::Values(WindowManager::None, WindowManager::Openbox),
                         WindowManagerName);

} // namespace
