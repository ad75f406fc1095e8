// The program on the sample atlas steered from its menus and bars: the map
// colours, the layers from the View menu and the layer bar, Back and
// Forward through the places shown, the scale pane, the magnification and
// the latitude/longitude dialogs, what the place history records of the
// control's events, and the area's telephone-number form kept over a
// restart.

#include "sampleprogramtest.h"
#include "smallarea.h"

#include "app/latlongentry.h"
#include "app/menuuser.h"
#include "app/points/pagebookmarkdlgs.h"
#include "app/shell/mapdrivers.h"
#include "app/shell/maptexts.h"
#include "app/shell/menubuilder.h"
#include "app/shell/navigationdlgs.h"
#include "app/points/placehistory.h"
#include "app/search/phonenumberupdatedlg.h"
#include "app/shell/resourceids.h"
#include "foundation/arcmsec.h"
#include "platform/profile/profile.h"
#include "platform/text/cp932.h"
#include "platform/win/cmdtarget.h"
#include "platform/win/sysmetrics.h"
#include "support/decimalcommalocale.h"
#include "support/dialogdriver.h"
#include "support/imagecheck.h"
#include "support/probecmdui.h"
#include "support/sampleatlas.h"

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace programtest;
using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

// Chooses the command's menu row and answers the modal dialog it opens
// with the step, once the dialog is up, from the loop the dialog runs.
void AnswerMenuDialog(CMainFrame* frame, UINT nID, const std::function<void(QWidget*)>& step)
{
    bool answered = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || answered)
            return;
        answered = true;
        step(dialog);
    });
    answer.start(10);
    ASSERT_TRUE(ChooseMenuRow(frame, nID));
    ASSERT_TRUE(wintest::PumpUntil([&] { return answered; })) << "no dialog for command " << nID;
}

class NavigationTest : public SampleProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start(m_run));
        ASSERT_EQ(Map().GetAreaCode(), "KIV900");
    }

    void Command(UINT nID) const { m_frame->SendMessage(WM_COMMAND, nID); }
    ProbeCmdUI Update(UINT nID) const
    {
        ProbeCmdUI ui;
        ui.m_nID = nID;
        m_frame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui;
    }
    // The texts of the menu that holds the command, from it on while the
    // commands run on.
    std::vector<std::string> MenuFrom(UINT nFirstID) const
    {
        std::vector<std::string> texts;
        int pos = 0;
        CMenu* menu = FindSubMenuByCommand(m_frame->GetMenu(), nFirstID, pos);
        if (!menu)
            return texts;
        for (UINT id = nFirstID; pos < menu->GetMenuItemCount() && menu->GetMenuItemID(pos) == id; ++pos, ++id) {
            CString text;
            menu->GetMenuString(static_cast<UINT>(pos), text, MF_BYPOSITION);
            texts.push_back(Cp932ToUtf8(text.view()));
        }
        return texts;
    }
    POINT Centre() const
    {
        LONG latitude = 0, longitude = 0;
        EXPECT_TRUE(m_doc->GetCenterMsec(&latitude, &longitude));
        return POINT{latitude, longitude};
    }
    void MoveTo(double latitude, double longitude, LONG scale) const
    {
        ASSERT_TRUE(m_doc->MoveMapTo(CLatLong(latitude, longitude), lmNoChange, scale));
        Map().UpdateWindow();
    }

    void Visit(const SamplePlace& place) const
    {
        m_doc->MoveToRoundedPosition(place.latitude, place.longitude);
        Map().UpdateWindow();
    }

    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
    ProgramRun m_run;
};

// The sample atlas's two palettes are the map colour menu; choosing the
// second checks it and paints the map in other colours.
TEST_F(NavigationTest, AMapColourChangesThePalette)
{
    EXPECT_EQ(MenuFrom(kPaletteFirst), (std::vector<std::string>{"&1 標準", "&2 夜間"}));
    EXPECT_EQ(Update(kPaletteFirst).check, 1);
    EXPECT_EQ(Update(kPaletteFirst + 1).check, 0);
    MoveTo(kTokyoStation.latitude, kTokyoStation.longitude, 150000);
    const QImage before = Map().GetBackingImage()->copy();

    Command(kPaletteFirst + 1);
    Map().Invalidate(FALSE);
    Map().UpdateWindow();
    EXPECT_EQ(Update(kPaletteFirst).check, 0);
    EXPECT_EQ(Update(kPaletteFirst + 1).check, 1);
    EXPECT_FALSE(Map().GetBackingImage()->copy() == before) << "the map is painted in the night colours";
}

// The View menu's layers, and the layer bar's buttons, which show the
// layers' titles: each switches the layer and checks its own item, and a
// layer that does not hold the map's centre is greyed.
TEST_F(NavigationTest, LayersFromTheViewMenuAndTheLayerBar)
{
    MoveTo(kMiddleOfTokyoBay.latitude, kMiddleOfTokyoBay.longitude, 150000);
    EXPECT_EQ(MenuFrom(kMainLayerFirst),
              (std::vector<std::string>{"&1 日本全図", "&2 関東地方", "&3 東京湾", "&4 市街図"}));
    CMapHierarchyBar& bar = m_frame->m_wndHierarchyBar;
    ASSERT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(Cp932ToUtf8(bar.GetButtonText(0).view()), " 日本全図 ");
    EXPECT_EQ(Cp932ToUtf8(bar.GetButtonText(3).view()), " 市街 ");
    EXPECT_EQ(bar.GetButtonData(1), 600000u);
    EXPECT_FALSE(Update(kMainLayerFirst + 3).enabled) << "the city sheets do not hold the middle of the bay";
    EXPECT_EQ(Update(kLayerButtonFirst + 3).check, 2) << "indeterminate on the bar";

    Command(kMainLayerFirst + 1);
    Map().UpdateWindow();
    EXPECT_EQ(Map().GetLayerScale(), 600000);
    EXPECT_EQ(Update(kMainLayerFirst + 1).check, 1);
    EXPECT_EQ(Update(kMainLayerFirst + 2).check, 0);
    EXPECT_TRUE(Update(kMainLayerFirst + 2).enabled);

    // The button as the user clicks it.
    QToolButton* wide = nullptr;
    for (QToolButton* button : bar.GetWidget()->findChildren<QToolButton*>())
        if (button->text().trimmed() == QString::fromUtf8("日本全図"))
            wide = button;
    ASSERT_NE(wide, nullptr);
    wide->click();
    Map().UpdateWindow();
    EXPECT_EQ(Map().GetLayerScale(), 3000000);
    bar.OnUpdateCmdUI(m_frame, TRUE);
    EXPECT_TRUE(bar.GetButtonStyle(0) & TBBS_CHECKED);
    EXPECT_FALSE(bar.GetButtonStyle(1) & TBBS_CHECKED);
    EXPECT_EQ(Update(kMainLayerFirst).check, 1);
    EXPECT_EQ(Update(kMainLayerFirst + 1).check, 0);
}

// Back and Forward return to the places shown before and enable as far as
// there are places to go to; a move after Back starts a new branch.
TEST_F(NavigationTest, BackAndForwardReturnToTheEarlierPlaces)
{
    EXPECT_FALSE(Update(32874).enabled) << "the first place only";
    EXPECT_FALSE(Update(32875).enabled);
    // Places shown as the program shows a place it was asked for (the
    // latitude/longitude dialog, a hyperlink), at one scale.
    MoveTo(kTokyoStation.latitude, kTokyoStation.longitude, 150000);
    Visit(kTokyoStation);
    const POINT tokyo = Centre();
    Visit(kMiddleOfTokyoBay);
    const POINT bay = Centre();
    Visit(kPalaceGardens);
    const int places = m_doc->m_pHistory->GetCount();
    EXPECT_TRUE(Update(32874).enabled);
    EXPECT_FALSE(Update(32875).enabled);

    Command(32874);
    Map().UpdateWindow();
    EXPECT_EQ(Centre().x, bay.x);
    EXPECT_EQ(Centre().y, bay.y);
    EXPECT_TRUE(Update(32875).enabled);
    Command(32874);
    Map().UpdateWindow();
    EXPECT_EQ(Centre().x, tokyo.x);
    EXPECT_EQ(Centre().y, tokyo.y);
    EXPECT_EQ(m_doc->m_pHistory->GetCount(), places) << "stepping records nothing";
    Command(32875);
    Map().UpdateWindow();
    EXPECT_EQ(Centre().x, bay.x);
    EXPECT_TRUE(Update(32874).enabled);
    EXPECT_TRUE(Update(32875).enabled);

    // A move now drops the place beyond this one.
    Visit(SamplePlace{"north of Tokyo Station", kTokyoStation.latitude + 0.02, kTokyoStation.longitude});
    EXPECT_EQ(m_doc->m_pHistory->GetCount(), places);
    EXPECT_EQ(m_doc->m_pHistory->GetCurrent(), places - 1);
    EXPECT_FALSE(Update(32875).enabled);

    // Back to the start: Back greys.
    while (Update(32874).enabled)
        Command(32874);
    EXPECT_EQ(m_doc->m_pHistory->GetCurrent(), 0);
}

// The place history hears of a move only beyond 10 pixels, of a new layer
// only with the move's flag, and of a search's results up to 50.
TEST_F(NavigationTest, WhatThePlaceHistoryRecords)
{
    MoveTo(kTokyoStation.latitude, kTokyoStation.longitude, 150000);
    const int before = m_doc->m_pHistory->GetCount();
    const POINT last{m_doc->m_nLastLatitude, m_doc->m_nLastLongitude};
    const POINT pixel = PixelOf(last);
    const POINT ten = GroundAt(POINT{pixel.x + 10, pixel.y});
    m_doc->OnMapMoved(ten.x, ten.y, 0);
    EXPECT_EQ(m_doc->m_pHistory->GetCount(), before) << "10 pixels";
    const POINT eleven = GroundAt(POINT{pixel.x + 11, pixel.y});
    m_doc->OnMapMoved(eleven.x, eleven.y, 0);
    EXPECT_EQ(m_doc->m_pHistory->GetCount(), before + 1) << "11 pixels";

    // A new layer with the flag records the unmoved place; without it the
    // scale is only taken as the last one.
    m_doc->m_nLastLayerScale = 600000;
    m_doc->OnMapMoved(eleven.x, eleven.y, 0);
    EXPECT_EQ(m_doc->m_pHistory->GetCount(), before + 1) << "flag 0";
    EXPECT_EQ(m_doc->m_nLastLayerScale, 150000);
    m_doc->m_nLastLayerScale = 600000;
    m_doc->OnMapMoved(eleven.x, eleven.y, 1);
    EXPECT_EQ(m_doc->m_pHistory->GetCount(), before + 2) << "flag 1";

    struct Result : CObject {};
    CObList results;
    std::vector<Result> objects(51);
    for (CObject& object : objects)
        results.AddTail(&object);
    m_doc->RecordResultPlace(results, kTokyoStation.latitude, kTokyoStation.longitude);
    EXPECT_EQ(m_doc->m_pHistory->GetCount(), before + 2) << "51 results";
    results.RemoveTail();
    m_doc->RecordResultPlace(results, kTokyoStation.latitude, kTokyoStation.longitude);
    EXPECT_EQ(m_doc->m_pHistory->GetCount(), before + 3) << "50 results";
    EXPECT_EQ(m_doc->m_nLastLatitude, DegreesToMsec(kTokyoStation.latitude));
}

// The status bar's scale pane, once the display's size is set in its
// dialog: 10 pixels of the map measured on the screen.
TEST_F(NavigationTest, TheScalePaneShowsTheScaleOnTheScreen)
{
    MoveTo(kTokyoStation.latitude, kTokyoStation.longitude, 150000);
    auto* pane = m_frame->m_wndStatusBar.GetWidget()->findChild<QLabel*>(QString::number(IDS_SCALE_PANE));
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(wintest::PumpUntil([&] { return pane->text().trimmed().isEmpty(); })) << "no display size";
    // A screen 0.25 mm a pixel.
    const std::string width = std::to_string(GetSystemMetrics(SM_CXSCREEN) / 4);
    AnswerMenuDialog(m_frame, 32844, [&](QWidget* dialog) {
        wintest::Find<QAbstractButton>(dialog, CDisplaySettingDlg::IDC_MILLIMETRE)->click();
        wintest::Find<QLineEdit>(dialog, CDisplaySettingDlg::IDC_SIZE)->setText(QString::fromStdString(width));
        wintest::Click(dialog, IDOK);
    });
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    LONG latitude1 = 0, longitude1 = 0, latitude2 = 0, longitude2 = 0;
    CRect client;
    m_frame->GetActiveView()->GetClientRect(&client);
    ASSERT_TRUE(Map().GetLatLongPoint(client.Width() / 2, client.Height() / 2, &latitude1, &longitude1));
    ASSERT_TRUE(Map().GetLatLongPoint(client.Width() / 2 + 10, client.Height() / 2, &latitude2, &longitude2));
    const double metres = Map().GetDistance(latitude1, longitude1, latitude2, longitude2);
    const double screenMmPerPixel = std::stod(width) / GetSystemMetrics(SM_CXSCREEN);
    const std::string expected = Cp932ToUtf8(
        ScalePaneText(static_cast<LONG>(std::floor(metres + 0.5) * 1000 / (screenMmPerPixel * 10))).view());
    EXPECT_EQ(expected.rfind("ｽｹｰﾙ [約 1：", 0), 0u);
    EXPECT_TRUE(wintest::PumpUntil([&] { return pane->text().toStdString() == expected; }))
        << "the pane shows \"" << pane->text().toStdString() << "\", not \"" << expected << "\"";
    EXPECT_TRUE(pane->isVisible());
}

// On a desktop whose numbers have a decimal comma, a display size in inches
// with a tenth is taken, kept and shown again as typed.
TEST_F(NavigationTest, TheDisplaySizeKeepsItsTenthOnAGermanDesktop)
{
    const DecimalCommaLocale german;
    if (!german.IsSet())
        GTEST_SKIP() << german.Why();
    AnswerMenuDialog(m_frame, 32844, [&](QWidget* dialog) {
        wintest::Find<QAbstractButton>(dialog, CDisplaySettingDlg::IDC_INCH)->click();
        wintest::Find<QLineEdit>(dialog, CDisplaySettingDlg::IDC_SIZE)->setText("15.5");
        wintest::Click(dialog, IDOK);
    });
    std::string shown;
    AnswerMenuDialog(m_frame, 32844, [&](QWidget* dialog) {
        shown = wintest::Find<QLineEdit>(dialog, CDisplaySettingDlg::IDC_SIZE)->text().toStdString();
        wintest::Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(shown, "15.5");
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

// The magnification dialog from the View menu shows the magnification as
// it was set, and OK without a change keeps it: percents whose hundredth
// is stored a hair under them no longer come back one lower, and a
// magnification with more decimals (from a host) is not rounded away.
TEST_F(NavigationTest, TheMagnificationDialogShowsAndKeepsTheMagnificationSet)
{
    const auto openMagnification = [&](std::function<void(QWidget*)> step) {
        AnswerMenuDialog(m_frame, 32783, std::move(step));
    };
    struct Case {
        const char* typed;  // null: set by a host
        double magnify;
        const char* shown;
    };
    const Case cases[] = {
        {"29", 0.29, "29"}, {"58", 0.58, "58"}, {"116", 1.16, "116"}, {"232", 2.32, "232"},
        {"150", 1.5, "150"}, {nullptr, 1.234, "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        if (c.typed) {
            openMagnification([&](QWidget* dialog) {
                wintest::Find<QLineEdit>(dialog, CDisplayScaleDlg::IDC_PERCENT)->setText(c.typed);
                wintest::Click(dialog, IDOK);
            });
        } else {
            Map().SetBitmapMagnify(c.magnify);
        }
        EXPECT_EQ(Map().GetBitmapMagnify(), c.magnify);
        for (int again = 0; again < 2; ++again)
            openMagnification([&](QWidget* dialog) {
                EXPECT_EQ(wintest::Find<QLineEdit>(dialog, CDisplayScaleDlg::IDC_PERCENT)->text().toStdString(),
                          c.shown);
                wintest::Click(dialog, IDOK);
            });
        EXPECT_EQ(Map().GetBitmapMagnify(), c.magnify);
    }
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

// The form of the telephone numbers chosen for the area (a change of the
// area's numbers is due in the future, so no notice comes at the start)
// outlives a restart, as it outlives a change of area.
class AreaSettingsTest : public SampleProgramTest {
protected:
    // The atlas copied, so that the area's settings may be written.
    AreaSettingsTest() : SampleProgramTest(std::make_unique<SampleProgramMachine>("fixed")) {}
};

TEST_F(AreaSettingsTest, TheTelephoneNumbersFormChosenOutlivesARestart)
{
    const char* settings = "K:\\SAMPLE\\Sample.ini";
    ASSERT_TRUE(WritePrivateProfileString("environ", "phonenochangearea", "3", settings));
    ASSERT_TRUE(WritePrivateProfileString("environ", "phonenochangedate",
                                          platform::text::Utf8ToCp932("2099年01月01日02:00").c_str(), settings));
    const auto chosen = [](QWidget* dialog) {
        return wintest::Find<QAbstractButton>(dialog, CPhoneNumberUpdateDlg::IDC_UPDATE)->isChecked()
                   ? std::string("update")
                   : std::string("keep");
    };
    std::vector<std::string> shown;
    {
        // Confirmed as it was: the area's settings keep their bytes.
        const std::string before = m_machine->Read(settings);
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        AnswerMenuDialog(run.Frame(), ID_PHONE_NUMBERS, [&](QWidget* dialog) {
            shown.push_back(chosen(dialog));
            wintest::Click(dialog, IDOK);
        });
        run.Close();
        EXPECT_EQ(m_machine->Read(settings), before);
    }
    {
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        AnswerMenuDialog(run.Frame(), ID_PHONE_NUMBERS, [&](QWidget* dialog) {
            shown.push_back(chosen(dialog));
            wintest::Find<QAbstractButton>(dialog, CPhoneNumberUpdateDlg::IDC_UPDATE)->click();
            wintest::Click(dialog, IDOK);
        });
        run.Close();
    }
    EXPECT_EQ(GetPrivateProfileInt("environ", "phonenochanged", -1, settings), 1u);
    EXPECT_EQ(GetPrivateProfileInt("environ", "phonenochangearea", -1, settings), 3u);
    {
        ProgramRun again;
        ASSERT_TRUE(again.Start());
        AnswerMenuDialog(again.Frame(), ID_PHONE_NUMBERS, [&](QWidget* dialog) {
            shown.push_back(chosen(dialog));
            wintest::Click(dialog, IDCANCEL);
        });
        again.Close();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"keep", "keep", "update"}));
}

// A move the map cannot make (to a scale the atlas has no layer of) leaves
// it where it is and says so once, in a message that the next move closes.
TEST_F(NavigationTest, ARefusedMoveIsToldOnce)
{
    MoveTo(kTokyoStation.latitude, kTokyoStation.longitude, 150000);
    const POINT before = Centre();
    CDialog& message = m_run.m_app.m_outOfRangeDlg;
    EXPECT_FALSE(m_doc->MoveMapTo(CLatLong(kPalaceGardens.latitude, kPalaceGardens.longitude), lmNoChange, 12345));
    ASSERT_TRUE(message.GetSafeHwnd());
    EXPECT_EQ(message.GetWidget()->windowTitle().toStdString(), "ｴﾗｰ");
    const HWND shown = message.GetSafeHwnd();
    EXPECT_FALSE(m_doc->MoveMapTo(CLatLong(kPalaceGardens.latitude, kPalaceGardens.longitude), lmNoChange, 12345));
    EXPECT_EQ(message.GetSafeHwnd(), shown) << "the one message";
    EXPECT_EQ(Centre().x, before.x);
    MoveTo(kMiddleOfTokyoBay.latitude, kMiddleOfTokyoBay.longitude, 150000);
    EXPECT_FALSE(message.GetSafeHwnd());
}

// The location map opens on the main map's area and closes again.
TEST_F(NavigationTest, TheLocationMapOpensAndCloses)
{
    CKivSubWindow& sub = m_frame->m_wndSubWindow;
    if (sub.GetSafeHwnd() && sub.IsWindowVisible())
        Command(32799);
    EXPECT_FALSE(sub.GetSafeHwnd() && sub.IsWindowVisible());
    EXPECT_EQ(Update(32799).check, 0);
    Command(32799);
    ASSERT_TRUE(sub.GetSafeHwnd());
    EXPECT_TRUE(sub.IsWindowVisible());
    EXPECT_EQ(sub.m_map.GetAreaCode(), "KIV900");
    EXPECT_EQ(Update(32799).check, 1);
    Command(32799);
    EXPECT_FALSE(sub.IsWindowVisible());
}

// The latitude/longitude dialog opens on the map's centre, moves the map
// to the position typed and stays open; 90 degrees north is refused and
// the fields go back to the last good position.
TEST_F(NavigationTest, TheLatitudeLongitudeDialogMovesTheMap)
{
    MoveTo(kTokyoStation.latitude, kTokyoStation.longitude, 150000);
    Command(32872);
    ASSERT_NE(m_doc->m_pLatLongDlg, nullptr);
    QWidget* dialog = m_doc->m_pLatLongDlg->GetWidget();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(wintest::Find<QLineEdit>(dialog, CLatLongDlg::IDC_LAT_DEGREES)->text(), "35");
    EXPECT_EQ(wintest::Find<QComboBox>(dialog, CLatLongDlg::IDC_LON_HEMISPHERE)->currentText(), "東経");

    TypeLatLong(dialog, {"35", "30", "0", "139", "54", "0"});
    wintest::Click(dialog, IDOK);
    Map().UpdateWindow();
    const POINT centre = Centre();
    EXPECT_LE(std::abs(centre.x - Msec(35.5)), 300);
    EXPECT_LE(std::abs(centre.y - Msec(139.9)), 300);
    EXPECT_TRUE(dialog->isVisible()) << "it stays open";

    TypeLatLong(dialog, {"90", "0", "0", "139", "54", "0"});
    wintest::Click(dialog, IDOK);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"正しい値を入力してください。"});
    EXPECT_EQ(Centre().x, centre.x) << "the map stays";
    EXPECT_EQ(wintest::Find<QLineEdit>(dialog, CLatLongDlg::IDC_LAT_DEGREES)->text(), "35");
    EXPECT_EQ(wintest::Find<QLineEdit>(dialog, CLatLongDlg::IDC_LAT_MINUTES)->text(), "30");

    wintest::Click(dialog, IDCANCEL);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(m_doc->m_bLatLongDlgOpen);
}

// What the latitude/longitude dialog shows: the hemispheres and the
// degrees, minutes and seconds of each, in the order of the fields.
std::string ShownLatLong(QWidget* dialog)
{
    std::string shown;
    for (const int nID : {CLatLongDlg::IDC_LAT_HEMISPHERE, CLatLongDlg::IDC_LAT_DEGREES, CLatLongDlg::IDC_LAT_MINUTES,
                          CLatLongDlg::IDC_LAT_SECONDS, CLatLongDlg::IDC_LON_HEMISPHERE, CLatLongDlg::IDC_LON_DEGREES,
                          CLatLongDlg::IDC_LON_MINUTES, CLatLongDlg::IDC_LON_SECONDS}) {
        QWidget* field = wintest::Find<QWidget>(dialog, nID);
        const auto* combo = qobject_cast<QComboBox*>(field);
        shown += (shown.empty() ? "" : " ") +
                 (combo ? combo->currentText() : qobject_cast<QLineEdit*>(field)->text()).toStdString();
    }
    return shown;
}

// A user area of one tall sheet of 1:10,000,000 along 139 degrees 46
// minutes east, from about 25 to 51 degrees north: the map can be centred
// on every whole minute from 30 to 45 degrees there, which the sample
// atlas reaches only from 31 degrees 24 minutes.
CAtlasPlan TallAreaPlan()
{
    CAtlasPlan plan = SmallAreaPlan();
    plan.title = "南北の帯";
    plan.defaultScale = 10000000;
    plan.defaultLatitude = 38.0;
    plan.defaultLongitude = 139.77;
    plan.scrollRangeScale = 0;
    CLayerPlan& layer = plan.layers[0];
    layer.scale = 10000000;
    layer.name = plan.title;
    CBlockPlan& block = layer.blocks[0];
    block.name = plan.title;
    block.code = "BAND";
    block.centreLatitude = plan.defaultLatitude;
    block.centreLongitude = plan.defaultLongitude;
    block.pageWidth = 1024;
    block.pageHeight = 2900;
    block.pages[0].title = plan.title;
    return plan;
}

class WholeMinuteTest : public NavigationTest {
protected:
    void SetUp() override
    {
        WriteListedArea(*m_machine, TallAreaPlan());
        NavigationTest::SetUp();
        ASSERT_TRUE(ChooseMenuRow(m_frame, 40941));
        ASSERT_EQ(Map().GetAreaCode(), "KIV990");
    }
};

// Every whole minute from 30 to 45 degrees north, typed into the dialog
// reached from its menu row and shown with "地図表示", reads back as typed
// when the dialog opens again on the map's centre after "終了": the
// minute typed and "0.0" seconds, as the status bar reads the same centre,
// never a minute less and "60.0".
TEST_F(WholeMinuteTest, EveryWholeMinuteTypedReadsBackAsTyped)
{
    ASSERT_TRUE(ChooseMenuRow(m_frame, 32872));
    std::vector<std::string> misread;
    for (int degrees = 30; degrees <= 45; ++degrees) {
        for (int minutes = 0; minutes < 60; ++minutes) {
            ASSERT_NE(m_doc->m_pLatLongDlg, nullptr);
            QWidget* dialog = m_doc->m_pLatLongDlg->GetWidget();
            const std::string d = std::to_string(degrees), m = std::to_string(minutes);
            TypeLatLong(dialog, {d.c_str(), m.c_str(), "0", "139", "46", "0"});
            wintest::Click(dialog, IDOK);
            wintest::Click(dialog, IDCANCEL);
            ASSERT_TRUE(ChooseMenuRow(m_frame, 32872));
            const std::string typed = "北緯 " + d + " " + m + " 0.0 東経 139 46 0.0";
            const std::string shown = ShownLatLong(m_doc->m_pLatLongDlg->GetWidget());
            const POINT centre = Centre();
            const std::string status = Cp932ToUtf8(CKivView::FormatLatLong(centre.x, centre.y).view());
            if (shown != typed)
                misread.push_back(d + "/" + m + " reads " + shown + " at " + status);
        }
    }
    EXPECT_EQ(misread, std::vector<std::string>{});
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

// The seconds are refused unless they are a number, and one in range, with
// the framework's message, as the degrees are unless they are a whole
// number: the map stays and the fields show the last place shown again.
// Seconds of 60 and more are a number in range, and count on.
TEST_F(NavigationTest, TheLatitudeLongitudeDialogRefusesSecondsThatAreNoNumberInRange)
{
    MoveTo(kTokyoStation.latitude, kTokyoStation.longitude, 150000);
    ASSERT_TRUE(ChooseMenuRow(m_frame, 32872));
    QWidget* dialog = m_doc->m_pLatLongDlg->GetWidget();
    TypeLatLong(dialog, {"35", "41", "0", "139", "46", "0"});
    wintest::Click(dialog, IDOK);
    const POINT centre = Centre();
    ASSERT_EQ(m_boxes, std::vector<std::string>{});

    const std::string noNumber = "数値を入力してください。";
    const std::string outOfRange = "-999999 から 999999 までの数値を入力してください。";
    struct Case {
        int nID;
        const char* text;
        std::string message;
    };
    const Case cases[] = {
        {CLatLongDlg::IDC_LAT_SECONDS, "abc", noNumber},
        {CLatLongDlg::IDC_LAT_SECONDS, "12x", noNumber},
        {CLatLongDlg::IDC_LAT_SECONDS, "", noNumber},
        {CLatLongDlg::IDC_LAT_SECONDS, "1e999", noNumber},
        {CLatLongDlg::IDC_LON_SECONDS, "1e300", outOfRange},
        {CLatLongDlg::IDC_LON_SECONDS, "-1e300", outOfRange},
        {CLatLongDlg::IDC_LON_SECONDS, "inf", outOfRange},
        {CLatLongDlg::IDC_LON_SECONDS, "nan", outOfRange},
        {CLatLongDlg::IDC_LAT_DEGREES, "3x", "整数を入力してください。"},
    };
    for (const Case& c : cases) {
        m_recorder.Clear();
        TypeLatLong(dialog, {"35", "41", "0", "139", "46", "0"});
        wintest::Find<QLineEdit>(dialog, c.nID)->setText(QString::fromUtf8(c.text));
        wintest::Click(dialog, IDOK);
        EXPECT_EQ(m_boxes, (std::vector<std::string>{c.message, "正しい値を入力してください。"})) << c.text;
        EXPECT_EQ(Centre().x, centre.x) << c.text;
        EXPECT_EQ(Centre().y, centre.y) << c.text;
        EXPECT_EQ(ShownLatLong(dialog), "北緯 35 41 0 東経 139 46 0") << c.text;
    }

    m_recorder.Clear();
    TypeLatLong(dialog, {"35", "41", "60", "139", "46", "0"});
    wintest::Click(dialog, IDOK);
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    EXPECT_LE(std::abs(Centre().x - Msec(35.7)), 1);
}

// On a desktop whose numbers have a decimal comma, seconds with tenths are
// typed, taken and shown again with a decimal point, as in the status bar.
TEST_F(NavigationTest, TheLatitudeLongitudeDialogKeepsTheDecimalPointOfAGermanDesktop)
{
    const DecimalCommaLocale german;
    if (!german.IsSet())
        GTEST_SKIP() << german.Why();
    ASSERT_TRUE(ChooseMenuRow(m_frame, 32872));
    TypeLatLong(m_doc->m_pLatLongDlg->GetWidget(), {"35", "40", "30.5", "139", "46", "1.7"});
    wintest::Click(m_doc->m_pLatLongDlg->GetWidget(), IDOK);
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    const POINT centre = Centre();
    EXPECT_LE(std::abs(centre.x - Msec(35 + 40 / 60.0 + 30.5 / 3600)), 1);
    EXPECT_LE(std::abs(centre.y - Msec(139 + 46 / 60.0 + 1.7 / 3600)), 1);

    wintest::Click(m_doc->m_pLatLongDlg->GetWidget(), IDCANCEL);
    ASSERT_TRUE(ChooseMenuRow(m_frame, 32872));
    EXPECT_EQ(ShownLatLong(m_doc->m_pLatLongDlg->GetWidget()), "北緯 35 40 30.5 東経 139 46 1.7");
    EXPECT_EQ(Cp932ToUtf8(CKivView::FormatLatLong(centre.x, centre.y).view()), "北緯35度40分30.5秒 東経139度46分01.7秒");
}

// The dialog's cross-hair comes and goes with the dialog: right after each,
// the map shows what a fresh paint of it shows.
TEST_F(NavigationTest, TheLatitudeLongitudeCrossHairComesAndGoesWithItsDialog)
{
    MoveTo(kTokyoStation.latitude, kTokyoStation.longitude, 150000);
    const QImage without = Shown().copy();
    ASSERT_TRUE(ChooseMenuRow(m_frame, 32872));
    ASSERT_NE(m_doc->m_pLatLongDlg, nullptr);
    QWidget* dialog = m_doc->m_pLatLongDlg->GetWidget();
    const QImage opened = Shown().copy();
    Map().Invalidate();
    const QImage marked = Shown().copy();
    EXPECT_GT(DifferingPixels(marked, without), 100) << SavedAs(marked, "crosshair");
    EXPECT_EQ(DifferingPixels(opened, marked), 0) << SavedAs(opened, "crosshair-opened");

    wintest::Click(dialog, IDCANCEL);
    const QImage closed = Shown().copy();
    EXPECT_EQ(DifferingPixels(closed, without), 0) << SavedAs(closed, "crosshair-closed");
}

// A page bookmark is named after the three title texts of the place it
// was added at (the area, the page, then the layer in brackets); choosing
// it from the menu shows the place under that name.
TEST_F(NavigationTest, APageBookmarkShowsItsPlaceUnderItsName)
{
    MoveTo(kTokyoStation.latitude, kTokyoStation.longitude, 150000);
    const std::string name = "サンプル地図帳 関東 < 東京湾北西部 >＜東京湾＞";
    ASSERT_TRUE(ChooseMenuRow(m_frame, 41118));
    QWidget* add = m_frame->m_dlgPageBookmarkAdd.GetWidget();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(wintest::Find<QLineEdit>(add, CPageBookmarkAddDlg::IDC_NAME)->text().toStdString(), name);
    wintest::Click(add, IDOK);
    EXPECT_EQ(MenuFrom(41120), std::vector<std::string>{name});

    MoveTo(kPalaceGardens.latitude, kPalaceGardens.longitude, 3000000);
    ASSERT_TRUE(ChooseMenuRow(m_frame, 41120));
    Map().UpdateWindow();
    EXPECT_EQ(Map().GetLayerScale(), 150000);
    CString title;
    m_frame->GetWindowText(title);
    EXPECT_EQ(Cp932ToUtf8(title.view()), name + " - ｳﾞｨｽﾄﾗｰﾉ98");
}

} // namespace
