// The program on the sample atlas with no window manager and under openbox:
// the windows the person left open when the program ended (the point
// registration, the figure list, the location map) open again with the next
// start above the frame, where the person sees and reaches them, whichever
// of them were left open, and stay above it when the person clicks the map;
// the registrations take no keyboard from the frame as they come.

#include "desktopprogramtest.h"

#include "app/menuuser.h"

#include "app/points/figlistdlg.h"
#include "app/points/pointregisterdlg.h"
#include "app/shell/mainframe.h"
#include "app/shell/resourceids.h"
#include "support/bytewriter.h"
#include "support/dialogdriver.h"
#include "support/filedialoganswers.h"
#include "support/messageboxrecorder.h"
#include "support/tempfolder.h"
#include "support/windowmanager.h"
#include "support/winsupport.h"

#include <QtGui/QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace programtest;
using wintest::PumpUntil;

constexpr UINT kShowSubWindow = 32799;

// Which of the windows the person left open.
struct LeftOpen {
    const char* what;
    bool points;
    bool figures;
    bool locationMap;
};

class ReopenedWindowsTest : public EveryDesktopProgramTest {
protected:
    void SetUp() override
    {
        EveryDesktopProgramTest::SetUp();
        if (SetUpStopped())
            return;
        // An empty point file (no genres, no points) and an empty figure list.
        ByteWriter points;
        points.i32(-1).i32(1).i32(0).i32(0);
        m_folder.Write("mine.rdc", std::string(points.bytes().begin(), points.bytes().end()));
        m_folder.Write("plan.rds", std::string(4, '\0'));
    }

    CWnd& Points() const { return *m_frame->m_pPointRegisterDlg; }
    CWnd& Figures() const { return *m_frame->m_pFigListDlg; }
    CWnd& LocationMap() const { return m_frame->m_wndSubWindow; }
    static bool Open(CWnd& window) { return window.GetSafeHwnd() && window.IsWindowVisible(); }

    // The windows opened or closed as the person does it, from the ツール
    // and 表示 rows and the windows' own menu and button.
    void Leave(const LeftOpen& open)
    {
        if (open.points != Open(Points())) {
            if (open.points) {
                wintest::AnswerFileDialogs(m_folder / "mine.rdc");
                ASSERT_TRUE(ChooseMenuRow(m_frame, ID_POINTS_OPEN));
            } else {
                ASSERT_TRUE(ChooseMenuRow(&Points(), CPointRegisterDialog::ID_FILE_CLOSE));
            }
        }
        if (open.figures != Open(Figures())) {
            if (open.figures) {
                wintest::AnswerFileDialogs(m_folder / "plan.rds");
                ASSERT_TRUE(ChooseMenuRow(m_frame, ID_FIGURES_OPEN));
            } else {
                wintest::Click(Figures().GetWidget(), CKivFigListDlg::IDC_CLOSE);
            }
        }
        if (open.locationMap != Open(LocationMap())) {
            ASSERT_TRUE(ChooseMenuRow(m_frame, kShowSubWindow));
        }
        ASSERT_EQ(Open(Points()), open.points);
        ASSERT_EQ(Open(Figures()), open.figures);
        ASSERT_EQ(Open(LocationMap()), open.locationMap);
        SetFileDialogAnswerer(nullptr);
    }

    // The program ended as the person ends it, and started again.
    void Restart()
    {
        m_current->Close();
        m_later.push_back(std::make_unique<ProgramRun>());
        m_current = m_later.back().get();
        ASSERT_TRUE(StartOnTheScreen(*m_current)) << "the program did not start again";
    }

    wintest::MessageBoxRecorder m_boxes;
    TempFolder m_folder;
    ProgramRun* m_current = &m_run;
    std::vector<std::unique_ptr<ProgramRun>> m_later;
};

TEST_P(ReopenedWindowsTest, WhatWasLeftOpenComesBackAboveTheFrame)
{
    const LeftOpen cases[] = {
        {"both registrations and the location map", true, true, true},
        {"both registrations", true, true, false},
        {"the point registration and the location map", true, false, true},
        {"the figure list and the location map", false, true, true},
    };
    for (const LeftOpen& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Leave(c));
        ASSERT_NO_FATAL_FAILURE(Restart());
        struct Window {
            const char* name;
            CWnd& window;
            bool registration;
        };
        std::vector<Window> reopened;
        if (c.points)
            reopened.push_back({"the point registration", Points(), true});
        if (c.figures)
            reopened.push_back({"the figure list", Figures(), true});
        if (c.locationMap)
            reopened.push_back({"the location map", LocationMap(), false});
        for (const Window& w : reopened)
            ASSERT_TRUE(PumpUntil([&] {
                const QWindow* window = w.window.GetSafeHwnd() ? w.window.GetWidget()->windowHandle() : nullptr;
                return window && window->isExposed();
            })) << w.name << " did not open again";
        for (const Window& w : reopened)
            EXPECT_TRUE(PumpUntil([&] { return wmtest::Above(XWindow(w.window), XWindow(*m_frame)); }))
                << w.name << " lies under the frame";
        // Come up after the frame, the registrations leave it the keyboard.
        for (const Window& w : reopened)
            if (w.registration) {
                EXPECT_FALSE(HasTheKeyboard(w.window)) << w.name << " took the keyboard";
            }
        ClickMap();
        for (const Window& w : reopened)
            EXPECT_TRUE(wmtest::Above(XWindow(w.window), XWindow(*m_frame)))
                << w.name << " went under the frame at a click on the map";
    }
    EXPECT_TRUE(m_boxes.Texts().empty()) << m_boxes.Texts().front();
}

INSTANTIATE_TEST_SUITE_P(Desktops, ReopenedWindowsTest,
                         ::testing::Values(WindowManager::None, WindowManager::Openbox), WindowManagerName);

} // namespace
