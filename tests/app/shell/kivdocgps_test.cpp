// The document following GPS positions on a recorded map control: which
// records move the map, to which layer mode, and when nothing moves.

#include "mapprogram.h"

#include "gpsrecords.h"

#include "app/menuuser.h"
#include "app/shell/inputhandler.h"
#include "app/shell/kivview.h"
#include "app/shell/navigationdlgs.h"
#include "app/shell/resourceids.h"
#include "foundation/environsettings.h"
#include "platform/win/filedialog.h"
#include "platform/win/profilestore.h"
#include "support/dialogdriver.h"
#include "support/probecmdui.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using gpstest::Position;
using gpstest::Select;

using Calls = std::vector<std::string>;

// The map's MoveTo calls among the calls ("map 23 call lat long mode scale").
Calls Moves(const Calls& calls)
{
    Calls moves;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(moves),
                 [](const std::string& call) { return call.rfind("map 23 call", 0) == 0; });
    return moves;
}

TEST(KivDocGps, RecordsMoveTheMapToTheCurrentUnit)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CKivDoc& doc = *program.m_doc;
    const char* script = "MoveTo=1";
    // 35 and 139 degrees in milliseconds of arc.
    const std::string at1 = "map 23 call I4:126000000 I4:500400000";
    const std::string at2 = "map 23 call I4:129600000 I4:504000000";

    EXPECT_EQ(Moves(program.MainCallsOf(script, [&] { doc.SetGpsOnMove(TRUE); })), Calls{})
        << "following with no position moves nothing";
    EXPECT_EQ(Moves(program.MainCallsOf(script, [&] { doc.OnGpsRecord(Position(1, 35, 139)); })),
              Calls{at1 + " I4:3 I4:0"})
        << "the current unit, to the most detailed layer";
    EXPECT_EQ(Moves(program.MainCallsOf(script, [&] { doc.OnGpsRecord(Position(2, 36, 140)); })), Calls{})
        << "another unit moves nothing";
    doc.m_bGpsDetail = FALSE;
    EXPECT_EQ(Moves(program.MainCallsOf(script, [&] { doc.OnGpsRecord(Select(2)); })), Calls{at2 + " I4:4 I4:0"})
        << "selecting a unit goes to it, keeping the layer";
    EXPECT_EQ(Moves(program.MainCallsOf(script, [&] { doc.OnGpsRecord(Select(7)); })), Calls{})
        << "an unknown unit is not selected";
    EXPECT_EQ(Moves(program.MainCallsOf(script, [&] { doc.OnGpsOnMove(); })), Calls{}) << "following off";
    EXPECT_FALSE(doc.m_bGpsOnMove);
    // The fake measures the move, which the trail takes only from 5.0 on.
    EXPECT_EQ(Moves(program.MainCallsOf("MoveTo=1\nGetDistance=1000", [&] { doc.OnGpsRecord(Position(2, 35, 139)); })),
              Calls{});
    EXPECT_EQ(Moves(program.MainCallsOf(script, [&] { doc.OnGpsOnMove(); })), Calls{at1 + " I4:4 I4:0"})
        << "following on goes to the current unit's position";
}

// The commands are offered while they can run: start with an area shown
// and no link running, stop and the driver's choice the other way round;
// the two options show their check marks.
TEST(KivDocGps, TheCommandsAreOfferedWhileTheyCanRun)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CKivDoc& doc = *program.m_doc;
    auto update = [&](UINT nID) {
        ProbeCmdUI ui;
        ui.m_nID = nID;
        program.m_frame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui;
    };
    FakeScript(doc.m_map, "AreaCode=KIV900");
    EXPECT_TRUE(update(ID_GPS_START).enabled);
    EXPECT_FALSE(update(ID_GPS_STOP).enabled);
    EXPECT_TRUE(update(ID_GPS_DRIVER).enabled);
    doc.m_pGpsStations->SetRunning(TRUE);
    EXPECT_FALSE(update(ID_GPS_START).enabled);
    EXPECT_TRUE(update(ID_GPS_STOP).enabled);
    EXPECT_FALSE(update(ID_GPS_DRIVER).enabled);
    doc.m_pGpsStations->SetRunning(FALSE);
    FakeScript(doc.m_map, "AreaCode=");
    EXPECT_FALSE(update(ID_GPS_START).enabled) << "no area shown";
    EXPECT_EQ(update(ID_GPS_ON_MOVE).check, 1);
    doc.m_bGpsDetail = FALSE;
    EXPECT_EQ(update(ID_GPS_DETAIL).check, 0);
}

// The driver chosen in an open-file dialog of programs is kept in the
// environment file; the display settings reach the document and the table.
TEST(KivDocGps, TheDriverAndTheDisplaySettingsAreChosen)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CKivDoc& doc = *program.m_doc;
    CFileDialogRequest asked{};
    SetFileDialogAnswerer([&](const CFileDialogRequest& request, CString& path) {
        asked = request;
        path = "/opt/gps/gpsdrvr";
        return IDOK;
    });
    doc.OnGpsDriver();
    SetFileDialogAnswerer(nullptr);
    EXPECT_EQ(asked.title, platform::text::Cp932Literal("ＧＰＳドライバの選択").c_str());
    EXPECT_TRUE(asked.executablesOnly);
    EXPECT_EQ(CEnvironSettings(AppIniFile()).m_strGpsCommandPath, "/opt/gps/gpsdrvr");

    wintest::WhileModal({[&](QWidget* window) {
        wintest::Find<QAbstractButton>(window, CGpsDispSettingDlg::IDC_CENTRE)->click();
        wintest::Find<QLineEdit>(window, CGpsDispSettingDlg::IDC_TRACK_POINTS)->setText("50");
        wintest::Click(window, IDOK);
    }});
    doc.OnGpsDisplay();
    EXPECT_FALSE(doc.m_bGpsOnMove);
    EXPECT_TRUE(doc.m_bGpsDetail);
    EXPECT_EQ(doc.m_pGpsStations->GetLocusNum(), 50);
}

// Following switched on in the display settings together with a change
// of the layer option goes to the current position with the option just
// chosen, in both directions.
TEST(KivDocGps, FollowingTurnedOnInTheDisplaySettingsMovesWithTheLayerOptionChosenThere)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CKivDoc& doc = *program.m_doc;
    const std::string at = "map 23 call I4:126000000 I4:500400000";
    struct Case {
        bool detailBefore;
        const char* mode;  // the layer mode the move asks for
    };
    for (const Case& c : {Case{true, " I4:4 I4:0"}, Case{false, " I4:3 I4:0"}}) {
        SCOPED_TRACE(c.detailBefore ? "most detailed turned off" : "most detailed turned on");
        doc.m_bGpsDetail = c.detailBefore;
        if (doc.m_bGpsOnMove) {
            ASSERT_TRUE(programtest::ChooseMenuRow(program.m_frame, ID_GPS_ON_MOVE));
        }
        ASSERT_FALSE(doc.m_bGpsOnMove);
        doc.OnGpsRecord(Position(1, 35, 139));
        const Calls calls = program.MainCallsOf("MoveTo=1", [&] {
            QAction* row = programtest::MenuRow(program.m_frame, ID_GPS_DISPLAY);
            ASSERT_TRUE(row && row->isEnabled());
            row->trigger();
            wintest::WhileModal({[&](QWidget* window) {
                wintest::Find<QAbstractButton>(window, CGpsDispSettingDlg::IDC_CENTRE)->click();
                wintest::Find<QAbstractButton>(window, CGpsDispSettingDlg::IDC_MOST_DETAILED)->click();
                wintest::Click(window, IDOK);
            }});
            QCoreApplication::sendPostedEvents();
        });
        EXPECT_TRUE(doc.m_bGpsOnMove);
        EXPECT_EQ(doc.m_bGpsDetail, !c.detailBefore);
        EXPECT_EQ(Moves(calls), Calls{at + c.mode});
    }
}

// The longest track the program keeps, 1000 points, set by the driver or
// saved from an earlier run, is shown in the display settings chosen from
// the menu and survives OK on the unchanged dialog and the next close;
// a longer one typed there is refused with the range message.
TEST(KivDocGps, TheLongestTrackSurvivesTheDisplaySettingsUnchanged)
{
    const MapMachine machine;
    constexpr const char* kProfile = "C:\\KIV\\Kiv.prf";
    machine.Write(kProfile, "[Profile Setting]\r\nMainWindows=10,20,610,420,0\r\nGPSLocusNum=1000\r\n");
    wintest::MessageBoxRecorder boxes;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CKivDoc& doc = *program.m_doc;
    ASSERT_EQ(doc.m_pGpsStations->GetLocusNum(), 1000);

    struct Case {
        const char* typed; // null: left as shown
        bool closes;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {nullptr, true, {}},
        {"1001", false, {"0 から 1000 までの整数を入力してください。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "unchanged");
        boxes.Clear();
        // The row chosen posts its command; the dialog's steps are queued
        // behind it, to run once the command has opened the dialog.
        QAction* row = programtest::MenuRow(program.m_frame, ID_GPS_DISPLAY);
        ASSERT_TRUE(row && row->isEnabled());
        row->trigger();
        wintest::WhileModal({[&](QWidget* window) {
            auto* points = wintest::Find<QLineEdit>(window, CGpsDispSettingDlg::IDC_TRACK_POINTS);
            EXPECT_EQ(points->text(), "1000");
            if (c.typed)
                points->setText(c.typed);
            wintest::Click(window, IDOK);
            EXPECT_EQ(window->isVisible(), !c.closes);
            if (window->isVisible())
                wintest::Click(window, IDCANCEL);
        }});
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(boxes.Texts(), c.boxes);
        EXPECT_EQ(doc.m_pGpsStations->GetLocusNum(), 1000);
    }
    program.Close();
    EXPECT_EQ(PrivateProfileStore().GetString(kProfile, "Profile Setting", "GPSLocusNum", "").str(), "1000");
}

// An input handler that writes down what it is asked.
class CRecordingHandler : public CInputHandler {
public:
    CRecordingHandler(const char* name, Calls& calls) : m_name(name), m_calls(calls) {}
    void Activate(BOOL bActive) override { m_calls.push_back(m_name + (bActive ? " on" : " off")); }
    void Attach(CKivView* pView, CKivMapEx* pMap) override
    {
        m_calls.push_back(m_name + " attach" + (pView && pMap ? "" : " to nothing"));
    }
    CLatLong GetPosition() override { return {}; }
    void Draw(CDC*, CKivMap*) override {}

private:
    std::string m_name;
    Calls& m_calls;
};

TEST(KivDocGps, TheInputModeSwitchesHandlers)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CKivDoc& doc = *program.m_doc;
    Calls calls;
    CRecordingHandler first("first", calls);
    CRecordingHandler second("second", calls);
    doc.SetInputMode(TRUE, &first);
    doc.SetInputMode(TRUE, &first);
    doc.SetInputMode(TRUE, &second);
    EXPECT_EQ(doc.GetInputHandler(), &second);
    doc.SetInputMode(FALSE, nullptr);
    doc.SetInputMode(FALSE, nullptr);
    EXPECT_EQ(doc.GetInputHandler(), nullptr);
    EXPECT_EQ(calls, (Calls{"first on", "first attach", "first off", "first attach", "second on", "second attach",
                            "second off", "second attach"}));
}

} // namespace
