// The program started on the sample atlas with the real map control, as
// scripts/run starts it: a user's session over the map through the window
// system, and the map's place kept from one run to the next.

#include "sampleprogramtest.h"

#include "app/shell/mapdrivers.h"
#include "support/fileopens.h"
#include "support/imagecheck.h"
#include "support/messageboxrecorder.h"
#include "support/sampleatlas.h"
#include "support/settledfile.h"
#include "support/winsupport.h"

#include <QtGui/QImage>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace programtest;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Hovering shows the position under the mouse; a drag takes the ground
// under the press along, a layer step changes the scale, and after each
// the status bar names the ground under the mouse and the document has
// followed the control.
TEST_F(SampleProgramTest, AUsersSessionAndTheStatusBarFollowing)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    ASSERT_EQ(Map().GetAreaCode(), "KIV900");
    ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
    Map().UpdateWindow();

    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(200, 150));
    EXPECT_EQ(StatusText(), StatusAt(POINT{200, 150})) << "hovering";

    const POINT pressed = GroundAt(POINT{200, 150});
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(200, 150));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(260, 190));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(300, 230));
    Map().UpdateWindow();
    const POINT now = PixelOf(pressed);
    EXPECT_LE(std::abs(now.x - 300), 1);
    EXPECT_LE(std::abs(now.y - 230), 1);
    EXPECT_EQ(StatusText(), StatusAt(POINT{300, 230})) << "after the drag, by the paint";
    CRect client;
    Map().GetClientRect(&client);
    const POINT centre = GroundAt(POINT{client.Width() / 2, client.Height() / 2});
    EXPECT_EQ(m_doc->m_nLastLatitude, centre.x) << "the document recorded the move";
    EXPECT_EQ(m_doc->m_nLastLongitude, centre.y);

    // Page Up: the next wider layer; the mouse has not moved, the ground
    // under it has.
    const CString before = StatusText();
    Key(Qt::Key_PageUp);
    Map().UpdateWindow();
    EXPECT_EQ(Map().GetLayerScale(), 600000);
    EXPECT_EQ(m_doc->m_nLastLayerScale, 600000);
    EXPECT_EQ(StatusText(), StatusAt(POINT{300, 230}));
    EXPECT_NE(StatusText(), before);
}

// A drag moves the picture on the screen and paints only what it uncovers:
// the picture it leaves is the one a full paint at the new place gives,
// also where a wider layer is drawn stretched and hatched, whose hatch
// moves with the map. Paints come between some steps and not others.
TEST_F(SampleProgramTest, ADraggedMapLooksAsIfPaintedAfresh)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    // North-east of the 1:30,000 sheets, where the 1:150,000 layer is
    // drawn stretched and hatched.
    ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude + 0.06), Msec(kTokyoStation.longitude + 0.06), lmNoChange,
                             30000));
    Map().UpdateWindow();
    QPoint at(200, 150);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
    const QPoint steps[] = {{8, 3}, {-5, 7}, {-5, 3}, {8, 7}, {-5, 3}, {-5, 7}, {13, 1}, {3, 11}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        at += steps[i];
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at);
        if (i % 3 != 1)
            QCoreApplication::processEvents();
    }
    Mouse(QEvent::MouseButtonRelease, Qt::NoButton, Qt::NoButton, at);
    Map().UpdateWindow();
    const QImage dragged = Map().GetBackingImage()->copy();

    Map().Invalidate(FALSE);
    Map().UpdateWindow();
    const QImage fresh = Map().GetBackingImage()->copy();
    EXPECT_GT(CountOf(fresh, qRgb(255, 255, 255)), 10000) << "hatched";
    EXPECT_TRUE(dragged == fresh) << SavedAs(dragged, "dragged") << ", " << SavedAs(fresh, "painted-afresh");
}

// The map takes the keyboard focus when it is clicked, whatever window had
// it before (as a click on the map of an inactive window, or in a session
// without a window manager, leaves it): Page Up and the arrows then reach
// the map. The click and the keys come as the window system brings them,
// to the frame's window.
TEST_F(SampleProgramTest, AClickOnTheMapGivesItTheKeys)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
    Map().UpdateWindow();
    QWidget* const frame = Widget()->window();
    QWindow* const window = frame->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, Widget()->mapTo(frame, QPoint(200, 150)));
    EXPECT_EQ(QApplication::focusWidget(), Widget());

    QTest::keyClick(window, Qt::Key_PageUp);
    EXPECT_EQ(Map().GetLayerScale(), 600000);
    const POINT before = GroundAt(POINT{200, 150});
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_NE(GroundAt(POINT{200, 150}).y, before.y) << "the arrow moved the map";
}

// Selecting an area for copying: the command arms the rubber band, so that
// a drag marks a rectangle instead of moving the map; the band stays drawn
// in blue, and its corners are the area, north-west first. A band without
// width selects nothing.
TEST_F(SampleProgramTest, TheRubberBandSelectsAnArea)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
    Map().UpdateWindow();
    auto* view = dynamic_cast<CKivView*>(m_frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->SendMessage(WM_COMMAND, 32791);
    EXPECT_FALSE(Map().GetMouseScroll()) << "the mouse draws the band instead";

    const POINT northWest = GroundAt(POINT{100, 80});
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(300, 240));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(200, 160));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(100, 80));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(100, 80));
    EXPECT_EQ(PixelOf(northWest).x, 100) << "the map did not move";
    CRect selected;
    view->GetSelectionRect(selected);
    EXPECT_LE(std::abs(selected.left - 100), 1);
    EXPECT_LE(std::abs(selected.top - 80), 1);
    EXPECT_LE(std::abs(selected.right - 300), 1);
    EXPECT_LE(std::abs(selected.bottom - 240), 1);
    const QImage& shown = *Map().GetBackingImage();
    EXPECT_EQ(shown.pixel(200, 80), qRgb(0, 0, 255)) << "the band's top edge";
    EXPECT_EQ(shown.pixel(300, 160), qRgb(0, 0, 255)) << "its right edge";

    // The next press drops it; a band without width selects nothing.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(50, 50));
    view->GetSelectionRect(selected);
    EXPECT_TRUE(selected.IsRectEmpty());
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(50, 50));
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(120, 100));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(120, 200));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(120, 200));
    view->GetSelectionRect(selected);
    EXPECT_TRUE(selected.IsRectEmpty());

    view->SendMessage(WM_COMMAND, 32791);
    EXPECT_TRUE(Map().GetMouseScroll()) << "off again";
}

// Where the map looked when the program closed is where it looks at the
// next start: the area, the layer and the centre.
TEST_F(SampleProgramTest, TheMapsPlaceIsKeptFromOneRunToTheNext)
{
    POINT centre{};
    {
        ProgramRun run;
        ASSERT_TRUE(Start(run));
        ASSERT_TRUE(Map().MoveTo(Msec(kPalaceGardens.latitude), Msec(kPalaceGardens.longitude), lmNoChange, 600000));
        CRect client;
        Map().GetClientRect(&client);
        centre = GroundAt(POINT{client.Width() / 2, client.Height() / 2});
        run.Close();
    }
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    EXPECT_EQ(Map().GetAreaCode(), "KIV900");
    EXPECT_EQ(Map().GetLayerScale(), 600000);
    CRect client;
    Map().GetClientRect(&client);
    const POINT shown = PixelOf(centre);
    EXPECT_LE(std::abs(shown.x - client.Width() / 2), 1);
    EXPECT_LE(std::abs(shown.y - client.Height() / 2), 1);
}

// A start reads the environment file, which every settings record of the
// program and of the map control reads key by key, once for all of them;
// the start writes the profile's path into it (a first start names none),
// and that write reads the file as it stands and replaces it. Nothing
// opens it again to show the map.
TEST_F(SampleProgramTest, AStartOpensTheEnvironmentFileOnlyToReadItOnceAndToWriteTheProfilesPath)
{
    const std::string environment = m_machine->Native("C:\\KIV\\Kiv.ini");
    // As a user's start finds it: changed before the clock's current tick.
    // Within the tick of its change a file's times cannot tell a second
    // change from the first, and it is read afresh each time.
    ASSERT_TRUE(WaitUntilChangedBeforeThisTick(environment)) << "the clock never passed the environment file's change";
    const FileOpenCount opens(environment);
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    constexpr int kReadForTheSettings = 1;
    constexpr int kReadByTheProfilesWrite = 1;
    EXPECT_EQ(opens.Opens(), kReadForTheSettings + kReadByTheProfilesWrite);
}

// A start that finds the default profile named but not yet written (the
// last run ended before its close wrote it) keeps that name: the
// environment file is read and left as it is.
TEST_F(SampleProgramTest, AStartWhoseDefaultProfileIsNotYetWrittenLeavesTheEnvironmentFileAsItIs)
{
    const std::string contents = ReadSampleFile("Kiv.ini") + "[works]\r\nprofile=C:\\KIV\\Kiv.prf\r\n";
    m_machine->Write("C:\\KIV\\Kiv.ini", contents);
    ASSERT_FALSE(m_machine->Exists("C:\\KIV\\Kiv.prf"));
    const std::string environment = m_machine->Native("C:\\KIV\\Kiv.ini");
    ASSERT_TRUE(WaitUntilChangedBeforeThisTick(environment)) << "the clock never passed the environment file's change";
    const FileOpenCount opens(environment);
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    EXPECT_EQ(opens.Opens(), 1) << "only the settings' read";
    EXPECT_EQ(m_machine->Read("C:\\KIV\\Kiv.ini"), contents);
}

// The user areas listed at start-up reach the control through the view, so
// that a machine whose only book is a user area (the sample atlas described
// in a folder of the test's own, where its archive is written; nothing
// installed) opens on it.
TEST_F(SampleProgramTest, AStartWhoseOnlyAreaIsAUserAreaShowsIt)
{
    ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\KORU\\KIV30\\KV90-Sample\\Directories"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\KORU\\KIV30\\KV90-Sample"), ERROR_SUCCESS);
    m_machine->Write("C:\\CUT\\Kiv.ini", SampleIniWithoutArchive());
    m_machine->Write("C:\\KIV\\cut.lst", "\"KIV990\" \"C:\\CUT\"\r\n");
    m_machine->Write("C:\\KIV\\Kiv.ini", ReadSampleFile("Kiv.ini") + "cutfile=C:\\KIV\\cut.lst\r\n");
    const wintest::MessageBoxRecorder told;

    ProgramRun run;
    ASSERT_TRUE(Start(run));
    EXPECT_EQ(told.Texts(), std::vector<std::string>{});
    const CUserAreaCollection userAreas(Map().GetUserAreaCollect());
    EXPECT_EQ(userAreas.GetCount(), 1);
    EXPECT_EQ(Map().GetAreaCode(), "KIV990");
    EXPECT_NE(Map().GetLayerScale(), 0);
    EXPECT_TRUE(m_machine->Exists("C:\\CUT\\Kivbook.srl"));
}

// A damaged archive of the atlas costs the start only a rebuild of the
// book from its description, which the archive was made from: the map
// shows its area and nothing is told. The archive is replaced where it can
// be; where it cannot, the book is built at each start.
TEST(SampleProgramOnADamagedAtlas, ADamagedArchiveIsRebuiltFromTheDescriptionAndTheMapShows)
{
    using std::filesystem::path;
    struct Case {
        const char* what;
        std::function<void(const path& archive)> damage;
        bool replaced;
    };
    const Case cases[] = {
        {"cut inside the book's description",
         [](const path& archive) { std::filesystem::resize_file(archive, 40); }, true},
        {"cut after it", [](const path& archive) { std::filesystem::resize_file(archive, 1000); }, true},
        {"overwritten after its first word",
         [](const path& archive) {
             std::fstream file(archive, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(4);
             file << std::string(64, '\xEE');
         },
         true},
        {"a folder in its place",
         [](const path& archive) {
             std::filesystem::remove(archive);
             std::filesystem::create_directory(archive);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SampleProgramMachine machine("fixed");
        const path archive = machine.CopyOf("Kivbook.srl");
        const std::string good = ReadFile(archive);
        c.damage(archive);
        for (int start = 0; start < 2; ++start) {
            const wintest::MessageBoxRecorder told;
            ::testing::internal::CaptureStderr();
            ProgramRun run;
            ASSERT_TRUE(run.Start());
            ::testing::internal::GetCapturedStderr();
            const auto* doc = dynamic_cast<CKivDoc*>(run.Frame()->GetActiveDocument());
            ASSERT_NE(doc, nullptr);
            EXPECT_EQ(doc->m_map.GetAreaCode(), "KIV900");
            EXPECT_NE(doc->m_map.GetLayerScale(), 0);
            EXPECT_EQ(told.Texts(), std::vector<std::string>{});
            if (c.replaced)
                EXPECT_TRUE(ReadFile(archive) == good) << "replaced by the archive the book makes";
            else
                EXPECT_TRUE(std::filesystem::is_directory(archive));
        }
    }
}

} // namespace
