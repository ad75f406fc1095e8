// The traffic information on the sample atlas in the started program: the
// region's launcher list puts "ATIS交通情報" in the menu and on the
// information channel, which open the dialog once per document; an update
// runs against the scripted centre, and closing the program hangs up. With
// the sample's blocks the update draws congestion along the sample's roads,
// a press on a line opens its pop-up, and the next start shows the stored
// data again; a damaged stored file is told and changes nothing else.

#include "databaseatlasmachine.h"
#include "samplecentre.h"

#include "app/programrun.h"
#include "app/traffic/atiscentre.h"

#include "app/shell/internetinfo.h"
#include "app/shell/kivdoc.h"
#include "app/shell/mainframe.h"
#include "app/overlays/overlaycontainer.h"
#include "app/overlays/overlayhoverwatcher.h"
#include "platform/win/tipwnd.h"
#include "app/mapmouse.h"
#include "app/points/pointregisterdlg.h"
#include "app/shell/resourceids.h"
#include "foundation/arcmsec.h"
#include "app/shell/menubuilder.h"
#include "app/traffic/atisinfodlg.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "support/dialogdriver.h"
#include "support/modempeer.h"

#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

namespace {

using wintest::Find;
using wintest::PumpUntil;

QStringList ChannelButtons(CMainFrame* frame)
{
    QStringList texts;
    for (QAction* action : qobject_cast<QToolBar*>(frame->m_wndChannelBar.GetWidget())->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

class TrafficProgramTest : public wintest::BoxAnsweringTest {
protected:
    void Install(const ModemPeer& peer)
    {
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, CentreCallSettings(peer.Path()), error),
                  ERROR_SUCCESS)
            << error;
    }

    DatabaseAtlasMachine m_machine;
};

TEST_F(TrafficProgramTest, TheItemOpensOneDialogThatCallsAndClosingTheProgramHangsUp)
{
    ModemPeer peer("expect ATE0V1\nreply OK\nexpect ATDT*\nreply CONNECT 9600\nexpect \\CONNECT ATIS\n"
                   "send USER-ID:\\r\nexpect me/pw\nsend COMMAND:\\r\nexpect RI -K6202718D\nsend OK\\r\n"
                   "expect +++\nreply OK\nexpect ATH\nreply OK\n",
                   15000);
    Install(peer);
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame* frame = run.Frame();
    auto* doc = dynamic_cast<CKivDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);

    const QString traffic = QString::fromUtf8("ATIS交通情報");
    EXPECT_EQ(ChannelButtons(frame),
              (QStringList{traffic, QString::fromUtf8("地理情報事典"), QString::fromUtf8("高速道路料金")}));
    int pos = 0;
    CMenu* holder = FindSubMenuByCommand(frame->GetMenu(), ID_TRAFFIC_INFO, pos);
    ASSERT_NE(holder, nullptr);
    CString text;
    holder->GetMenuString(static_cast<UINT>(pos), text, MF_BYPOSITION);
    EXPECT_EQ(text.str(), platform::text::Utf8ToCp932("ATIS交通情報"));

    frame->SendMessage(WM_COMMAND, ID_TRAFFIC_INFO);
    CAtisInfoDlg* dialog = doc->m_pAtisHost->GetDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetSafeHwnd(), HWND{0});
    frame->SendMessage(WM_COMMAND, ID_TRAFFIC_INFO_BUTTON);
    EXPECT_EQ(doc->m_pAtisHost->GetDialog(), dialog) << "one dialog per document";

    QWidget* window = dialog->GetWidget();
    Find<QPushButton>(window, CAtisInfoDlg::IDC_UPDATE)->click();
    ASSERT_TRUE(PumpUntil(
        [&] { return Find<QLineEdit>(window, CAtisInfoDlg::IDC_STATUS)->text() == QString::fromUtf8("交通情報受信中。"); }))
        << "the receiving never showed";
    run.Close();
    EXPECT_EQ(peer.Finish(), 0) << peer.Errors();
}

TEST_F(TrafficProgramTest, TheDialogsSettingsAreSavedWhenTheyChanged)
{
    ModemPeer peer("", 1000);  // never dialled
    Install(peer);
    const std::string before = m_machine.ReadAtlasFile("sample/Sample.ini");
    for (const int lineWidth : {2, 4}) {  // as loaded, then changed
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        auto* doc = dynamic_cast<CKivDoc*>(run.Frame()->GetActiveDocument());
        ASSERT_TRUE(doc->OpenTrafficInfo());
        doc->m_pAtisHost->GetDialog()->GetSession()->m_settings.m_nLineWidth = lineWidth;
        run.Close();
        const std::string after = m_machine.ReadAtlasFile("sample/Sample.ini");
        if (lineWidth == 2)
            EXPECT_EQ(after, before) << "nothing changed, nothing written";
        else
            EXPECT_NE(after.find("linewidth=4\r\n"), std::string::npos) << after;
    }
}

// The pixels of the map in the colour of congestion on general roads.
int CongestionPixels(CKivDoc* doc)
{
    CKivMapEx& map = doc->m_map;
    map.Invalidate();
    map.UpdateWindow();
    const QImage shown = map.GetBackingImage()->copy();
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            count += shown.pixel(x, y) == qRgb(202, 3, 252);
    return count;
}

// The pixels of the colour in the square of a large mark about the place,
// with the map moved there.
int PixelsAbout(CKivDoc* doc, const CLatLong& place, QRgb colour)
{
    CKivMapEx& map = doc->m_map;
    LONG x = 0, y = 0;
    if (!doc->MoveMapTo(place, lmNoChange, 0) ||
        !map.GetLogPoint(DegreesToMsec(place.latitude), DegreesToMsec(place.longitude), &x, &y))
        return -1;
    map.Invalidate();
    map.UpdateWindow();
    const QImage shown = map.GetBackingImage()->copy();
    int count = 0;
    for (int dy = -16; dy < 16; ++dy)
        for (int dx = -16; dx < 16; ++dx)
            count += shown.valid(x + dx, y + dy) && shown.pixel(x + dx, y + dy) == colour;
    return count;
}

// Each car park of central Tokyo and the marks of an accident and of works
// draw their pictures: the sign's blue with the band of the car park's
// state, the marks' own colours.
void ExpectTrafficPictures(CKivDoc* doc, CAtisOverlay& overlay)
{
    const QRgb signBlue = qRgb(0x1E, 0x50, 0xB4);
    const QRgb bands[] = {qRgb(0x10, 0xA0, 0x40), qRgb(0xF0, 0x8C, 0x00), qRgb(0xD8, 0x1E, 0x1E), qRgb(0x40, 0x40, 0x40)};
    CAtisMarkList& parks = overlay.GetParkingList();
    int tokyo = 0;
    for (size_t i = 0; i < parks.GetCount(); ++i) {
        const auto& park = static_cast<CAtisParking&>(parks.GetItem(i));
        if (park.GetPosition().latitude < 35.6)
            continue;  // Yokohama
        ++tokyo;
        ASSERT_LT(park.m_nStatus, 4u);
        EXPECT_GE(PixelsAbout(doc, park.GetPosition(), signBlue), 40) << park.m_nStatus;
        EXPECT_GE(PixelsAbout(doc, park.GetPosition(), bands[park.m_nStatus]), 12) << park.m_nStatus;
    }
    EXPECT_EQ(tokyo, 4);
    CAtisMarkList& regulations = overlay.GetRegulationList();
    struct Mark { DWORD icon; QRgb colour; };
    for (const Mark& mark : {Mark{93010, qRgb(0xD8, 0x1E, 0x1E)}, Mark{93000, qRgb(0xF0, 0xC8, 0x00)}}) {
        int found = 0;
        for (size_t i = 0; i < regulations.GetCount(); ++i) {
            auto& regulation = static_cast<CAtisRegulation&>(regulations.GetItem(i));
            const std::vector<CLatLong>& shape = regulation.GetShape(overlay.GetDatabase(), overlay.GetDocument());
            if (regulation.m_nIconCode != mark.icon || shape.empty())
                continue;
            ++found;
            EXPECT_GE(PixelsAbout(doc, shape.front(), mark.colour), 40) << mark.icon;
        }
        EXPECT_GT(found, 0) << mark.icon;
    }
}

// Central Tokyo at 1:30,000, within the traffic marks' scales.
void ShowCentralTokyo(CKivDoc* doc)
{
    ASSERT_TRUE(doc->SetLayerScale(30000) || doc->m_map.GetLayerScale() == 30000);
    ASSERT_TRUE(doc->MoveMapTo(CLatLong(35.678, 139.765), lmNoChange, 0));
}

// The traffic dialog opened over central Tokyo and updated from the
// centre; null when it does not open or the update never ends.
CAtisInfoDlg* OpenAndUpdate(CKivDoc* doc)
{
    ShowCentralTokyo(doc);
    if (!doc->OpenTrafficInfo())
        return nullptr;
    CAtisInfoDlg* dialog = doc->m_pAtisHost->GetDialog();
    Find<QPushButton>(dialog->GetWidget(), CAtisInfoDlg::IDC_UPDATE)->click();
    return PumpUntil([&] { return !dialog->IsBusy(); }) ? dialog : nullptr;
}

QWidget* VisibleWindow(const QString& title)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == title)
            return window;
    return nullptr;
}

// The middle of the first stretch of the congestion on link 102, where no
// regulation lies; false when there is none.
bool MiddleOfJamOfLink102(CAtisOverlay& overlay, CLatLong& middle)
{
    CAtisJam* jam = nullptr;
    CAtisMarkList& jams = overlay.GetJamList();
    for (size_t i = 0; i < jams.GetCount(); ++i)
        if (static_cast<CAtisJam&>(jams.GetItem(i)).m_nLinkNo == 102)
            jam = &static_cast<CAtisJam&>(jams.GetItem(i));
    if (!jam)
        return false;
    const std::vector<CLatLong> shape = jam->GetShape(overlay.GetDatabase(), overlay.GetDocument());
    if (shape.size() < 2)
        return false;
    middle = CLatLong((shape[0].latitude + shape[1].latitude) / 2, (shape[0].longitude + shape[1].longitude) / 2);
    return true;
}

// The pixel of the map where a place is drawn.
CPoint PixelOf(CKivDoc* doc, const CLatLong& place)
{
    LONG x = 0, y = 0;
    EXPECT_TRUE(doc->m_map.GetLogPoint(DegreesToMsec(place.latitude), DegreesToMsec(place.longitude), &x, &y));
    return CPoint(x, y);
}

TEST_F(TrafficProgramTest, AnUpdateDrawsTheSampleTrafficWhichTheNextStartShowsAgain)
{
    ModemPeer peer(atistest::ConnectSteps() +
                       atistest::CentreSteps("me/pw", "13", SampleBlock("koutuu.bin"), SampleBlock("jyuutai.bin")),
                   15000);
    Install(peer);
    int drawn = 0;
    {
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        auto* doc = dynamic_cast<CKivDoc*>(run.Frame()->GetActiveDocument());
        ShowCentralTokyo(doc);
        const int before = CongestionPixels(doc);
        ASSERT_TRUE(doc->OpenTrafficInfo());
        CAtisInfoDlg* dialog = doc->m_pAtisHost->GetDialog();
        QWidget* window = dialog->GetWidget();
        Find<QPushButton>(window, CAtisInfoDlg::IDC_UPDATE)->click();
        ASSERT_TRUE(PumpUntil([&] { return !dialog->IsBusy(); })) << "the update never ended";
        EXPECT_EQ(Find<QLineEdit>(window, CAtisInfoDlg::IDC_STATUS)->text(), QString::fromUtf8("終了しました"));
        drawn = CongestionPixels(doc);
        EXPECT_GT(drawn, before + 50) << "congestion along the sample's roads";
        ExpectTrafficPictures(doc, *dialog->GetOverlay());
        ShowCentralTokyo(doc);

        // A press on the congestion of link 102 (no regulation lies on it)
        // opens its pop-up.
        CLatLong middle;
        ASSERT_TRUE(MiddleOfJamOfLink102(*dialog->GetOverlay(), middle));
        COverlayContainer* overlays = GetAppOverlayContainer();
        EXPECT_EQ(overlays->PressAt(PixelOf(doc, middle), overlays->GetAdapter()), 1);
        QWidget* popup = VisibleWindow(QString::fromUtf8("渋滞情報 "));
        ASSERT_NE(popup, nullptr);
        QStringList texts;
        for (QLineEdit* edit : popup->findChildren<QLineEdit*>())
            texts << edit->text();
        EXPECT_TRUE(texts.contains(QString::fromUtf8("混雑"))) << texts.join("|").toStdString();
        run.Close();
    }
    EXPECT_EQ(peer.Finish(), 0) << peer.Errors();

    // The next start, with "dataload" on as the sample's settings leave it.
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    auto* doc = dynamic_cast<CKivDoc*>(run.Frame()->GetActiveDocument());
    ShowCentralTokyo(doc);
    ASSERT_TRUE(doc->OpenTrafficInfo());
    // The same lines (labels and marks may fall a few pixels otherwise).
    EXPECT_NEAR(CongestionPixels(doc), drawn, drawn / 10);
    EXPECT_EQ(Find<QLineEdit>(doc->m_pAtisHost->GetDialog()->GetWidget(), CAtisInfoDlg::IDC_STATUS)->text(), "");
    run.Close();
}

// Right after an update the mouse rests on a congested road: its tip shows
// with the traffic dialog in front, or another of the program's windows,
// and none while another program's window is in front.
TEST_F(TrafficProgramTest, ACongestedRoadsTipShowsOverTheProgramsOwnWindowsOnly)
{
    ModemPeer peer(atistest::ConnectSteps() +
                       atistest::CentreSteps("me/pw", "13", SampleBlock("koutuu.bin"), SampleBlock("jyuutai.bin")),
                   15000);
    Install(peer);
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    auto* doc = dynamic_cast<CKivDoc*>(run.Frame()->GetActiveDocument());
    CAtisInfoDlg* dialog = OpenAndUpdate(doc);
    ASSERT_NE(dialog, nullptr) << "the update never ended";
    // The road in the middle of the map.
    CLatLong middle;
    ASSERT_TRUE(MiddleOfJamOfLink102(*dialog->GetOverlay(), middle));
    ASSERT_TRUE(doc->MoveMapTo(middle, lmNoChange, 0));
    doc->m_map.UpdateWindow();
    const CPoint onJam = PixelOf(doc, middle);
    COverlayContainer* overlays = GetAppOverlayContainer();
    COverlayHoverWatcher* watcher = overlays->GetHoverWatcher();
    ASSERT_NE(watcher, nullptr);
    QWidget* map = doc->m_map.GetWidget();
    const auto restOn = [&](QPoint at) {
        programtest::PointerMouse(map, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at);
    };

    // Another program in front: the mouse rests on the road through twice
    // the rests a tip needs, and none shows.
    QApplication::setActiveWindow(nullptr);
    restOn(QPoint(onJam.x, onJam.y));
    ASSERT_EQ(overlays->GetCursorPoint(), onJam) << "the mouse is on the map";
    for (int step = 0; step < 2 * COverlayHoverWatcher::kRestsBeforeTip + 1; ++step)
        watcher->Step();
    EXPECT_FALSE(watcher->IsTipShown());

    // The point registration is the program's too.
    CMainFrame* frame = run.Frame();
    frame->SendMessage(WM_COMMAND, ID_POINTS_NEW);
    ASSERT_TRUE(frame->m_pPointRegisterDlg && frame->m_pPointRegisterDlg->GetSafeHwnd());
    struct Front {
        const char* what;
        QWidget* window;
    };
    const Front fronts[] = {
        {"the traffic dialog", dialog->GetWidget()},
        {"the point registration", frame->m_pPointRegisterDlg->GetWidget()},
    };
    for (const Front& front : fronts) {
        SCOPED_TRACE(front.what);
        QApplication::setActiveWindow(front.window);
        ASSERT_EQ(QApplication::activeWindow(), front.window);
        restOn(QPoint(onJam.x, onJam.y));
        ASSERT_TRUE(PumpUntil([&] { return watcher->IsTipShown(); })) << "no tip over the congestion";
        EXPECT_TRUE(watcher->GetTipWnd()->IsWindowVisible());
        // Off the road the tip goes.
        restOn(QPoint(onJam.x, onJam.y - 40));
        ASSERT_TRUE(PumpUntil([&] { return !watcher->IsTipShown(); }));
    }
    run.Close();
    EXPECT_EQ(peer.Finish(), 0) << peer.Errors();
}

TEST_F(TrafficProgramTest, ADamagedStoredFileIsToldAndNothingElseChanges)
{
    ModemPeer peer("", 1000);  // never dialled
    Install(peer);
    m_machine.WriteAtlasFile("sample/DATA/Atis.cmp", std::string("\x05short", 6));
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    auto* doc = dynamic_cast<CKivDoc*>(run.Frame()->GetActiveDocument());
    ShowCentralTokyo(doc);
    const int layers = GetAppOverlayContainer()->GetCount();
    const int pixels = CongestionPixels(doc);
    ASSERT_TRUE(doc->OpenTrafficInfo());
    EXPECT_EQ(Find<QLineEdit>(doc->m_pAtisHost->GetDialog()->GetWidget(), CAtisInfoDlg::IDC_STATUS)->text(),
              QString::fromUtf8("保存データを読み込めませんでした。"));
    EXPECT_EQ(GetAppOverlayContainer()->GetCount(), layers);
    EXPECT_EQ(CongestionPixels(doc), pixels);
    EXPECT_EQ(m_machine.ReadAtlasFile("sample/DATA/Atis.cmp"), std::string("\x05short", 6));
    run.Close();
}

// The settings name the map colour to show the traffic on by its command:
// a damaged value that names another command of the main window (here the
// map menu's first layer) is not run when the update shows its marks.
TEST_F(TrafficProgramTest, APaletteSettingThatNamesNoMapColourRunsNothing)
{
    ModemPeer peer(atistest::ConnectSteps() +
                       atistest::CentreSteps("me/pw", "13", SampleBlock("koutuu.bin"), SampleBlock("jyuutai.bin")),
                   15000);
    Install(peer);
    m_machine.WriteAtlasFile("sample/Sample.ini",
                             m_machine.ReadAtlasFile("sample/Sample.ini") + "palettechange=1\r\npalette=41000\r\n");
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    auto* doc = dynamic_cast<CKivDoc*>(run.Frame()->GetActiveDocument());
    CAtisInfoDlg* dialog = OpenAndUpdate(doc);
    ASSERT_NE(dialog, nullptr) << "the update never ended";
    EXPECT_GT(dialog->GetOverlay()->GetJamList().GetCount(), 0u) << "the marks shown";
    EXPECT_EQ(doc->m_map.GetLayerScale(), 30000);
    EXPECT_EQ(doc->m_map.GetPaletteID(), 0);
    run.Close();
    EXPECT_EQ(peer.Finish(), 0) << peer.Errors();
}

} // namespace
