// The frame settings in the program: closing saves the main window, its
// bars and the frame's keys into the profile, and the next start puts them
// back; the dialogs reopen on their files; the first frame gets its area;
// and the profile sections may share the file and the section.

#include "mapprogram.h"

#include "app/refusedend.h"
#include "app/shell/framesettings.h"
#include "app/shell/kivdoc.h"
#include "app/shell/profilesection.h"
#include "platform/profile/profile.h"
#include "platform/win/profilestore.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include <QtGui/QWindow>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

constexpr const char* kFrameProfile = "C:\\KIV\\Kiv.prf";
// A point file without genres or points: the marker -1, version 1, no
// genre, no point.
const std::string kEmptyPointFile("\xFF\xFF\xFF\xFF\x01\0\0\0\0\0\0\0\0\0\0\0", 16);
constexpr const char* kSection = "Profile Setting";

CKivDoc* DocOf(CMainFrame* frame) { return dynamic_cast<CKivDoc*>(frame->GetActiveDocument()); }

std::string Key(const char* file, const char* key)
{
    return PrivateProfileStore().GetString(file, kSection, key, "<none>").str();
}

Qt::ToolBarArea AreaOf(CMainFrame* frame, CControlBar& bar)
{
    return static_cast<QMainWindow*>(frame->GetWidget())->toolBarArea(static_cast<QToolBar*>(bar.GetWidget()));
}

// The options the frame keys keep, as the frame and its document hold them.
struct Options {
    int linked;
    int mapFrame;
    BOOL rulers;
    bool rulersShown;
    int subWindow;
    BOOL centering;
    BOOL areaChange;
    BOOL gpsOnMove;
    BOOL gpsDetail;
    BOOL dispLocus;
    int locusNum;

    bool operator==(const Options&) const = default;
};

// What a profile without those keys gives.
constexpr Options kDefaultOptions{0, 1, TRUE, true, 1, FALSE, TRUE, TRUE, TRUE, TRUE, 100};
// None of them the default.
constexpr Options kOtherOptions{1, 0, FALSE, false, 0, TRUE, FALSE, FALSE, FALSE, FALSE, 250};

Options OptionsOf(CMainFrame* frame)
{
    const CKivDoc* doc = DocOf(frame);
    return {frame->m_bSubWindowLinked,       frame->m_bSubWindowFrame,
            frame->m_bScaleRulers,           frame->m_rulerHorz.IsVisible() != 0,
            frame->m_bSubWindow,             frame->m_bCentering,
            doc->m_bAskAreaChange,           doc->m_bGpsOnMove,
            doc->m_bGpsDetail,               doc->m_pGpsStations->GetDispLocus(),
            doc->m_pGpsStations->GetLocusNum()};
}

void SetOptions(CMainFrame* frame, const Options& options)
{
    CKivDoc* doc = DocOf(frame);
    frame->m_bSubWindowLinked = options.linked;
    frame->m_bSubWindowFrame = options.mapFrame;
    frame->ShowScaleRulers(options.rulers);
    frame->m_bSubWindow = options.subWindow;
    frame->m_bCentering = options.centering;
    doc->m_bAskAreaChange = options.areaChange;
    doc->m_bGpsOnMove = options.gpsOnMove;
    doc->m_bGpsDetail = options.gpsDetail;
    doc->m_pGpsStations->SetDispLocus(options.dispLocus);
    doc->m_pGpsStations->SetLocusNum(options.locusNum);
}

void PrintTo(const Options& o, std::ostream* out)
{
    *out << "linked " << o.linked << ", frame " << o.mapFrame << ", rulers " << o.rulers << "/" << o.rulersShown
         << ", sub " << o.subWindow << ", centering " << o.centering << ", area change " << o.areaChange
         << ", GPS " << o.gpsOnMove << "/" << o.gpsDetail << "/" << o.dispLocus << "/" << o.locusNum;
}

TEST(FrameSettings, ClosingSavesWhatTheNextStartRestores)
{
    const ProgramMachine machine;
    const CRect placed(30, 40, 730, 540);
    // Paths with commas, and longer than any fixed buffer would hold.
    const std::string folder = "C:\\KIV\\" + std::string(200, 'p') + "\\" + std::string(200, 'q') + "\\" +
                               std::string(200, 'r');
    const std::string points = folder + "\\my,points.rdc";
    const std::string figures = "C:\\KIV\\fig,1.rds";
    machine.Write(points, kEmptyPointFile);
    machine.Write(figures, std::string(4, '\0'));  // an empty figure list
    {
        ProgramRun first;
        ASSERT_TRUE(first.Start());
        CMainFrame* frame = first.Frame();
        CKivDoc* doc = DocOf(frame);
        frame->MoveWindow(&placed);
        frame->ShowControlBar(&frame->m_wndIconBar, FALSE, FALSE);
        frame->DockControlBar(&frame->m_wndSearchBar, AFX_IDW_DOCKBAR_LEFT);
        // The map-server bar is hidden before the bars are saved.
        frame->ShowControlBar(&frame->m_wndMessageBar, TRUE, FALSE);
        SetOptions(frame, kOtherOptions);
        doc->OpenPointRegistration(points.c_str());
        doc->OpenFigureFile(figures.c_str());
    }

    struct Saved { const char* key; std::string value; };
    const Saved saved[] = {
        {"MainWindows", "30,40,730,540,0"}, {"MapInfo", ","},        {"ScrollRelative", "1"},
        {"DispMapFrame", "0"},              {"RulerOnNewMap", "0"}, {"SubWindowState", "0"},
        {"UsersDlgInfo", ",1," + points},   {"FigDlgInfo", ",1," + figures}, {"AreaChange", "0"},
        {"Centering", "1"},                 {"GPSOnMove", "0"},     {"GPSMostNarrow", "0"},
        {"GPSDispLocus", "0"},              {"GPSLocusNum", "250"},
    };
    for (const Saved& s : saved)
        EXPECT_EQ(Key(kFrameProfile, s.key), s.value) << s.key;
    EXPECT_NE(machine.Read(kFrameProfile).find("[CntrlBar-Summary]"), std::string::npos);

    ProgramRun second;
    ASSERT_TRUE(second.Start());
    CMainFrame* frame = second.Frame();
    CRect now;
    frame->GetWindowRect(&now);
    EXPECT_EQ(now, placed);
    EXPECT_FALSE(frame->IsZoomed());
    EXPECT_FALSE(frame->m_wndIconBar.IsVisible());
    EXPECT_TRUE(frame->m_wndSearchBar.IsVisible());
    EXPECT_EQ(AreaOf(frame, frame->m_wndSearchBar), Qt::LeftToolBarArea);
    EXPECT_EQ(AreaOf(frame, frame->m_wndInfoBar), Qt::BottomToolBarArea);
    EXPECT_FALSE(frame->m_wndMessageBar.IsVisible());
    EXPECT_EQ(OptionsOf(frame), kOtherOptions);
    // The dialogs open once the frame is on the screen.
    ASSERT_TRUE(wintest::PumpUntil(
        [&] { return frame->m_pPointRegisterDlg->GetSafeHwnd() && frame->m_pFigListDlg->GetSafeHwnd(); }));
    EXPECT_EQ(frame->m_pPointRegisterDlg->GetFilePath(), CString(points));
    // The point dialog comes back where it was closed ("UserDlgSize": left,
    // top, width, height).
    CRect dialog;
    frame->m_pPointRegisterDlg->GetWindowRect(&dialog);
    EXPECT_EQ(Key(kFrameProfile, "UserDlgSize"), "," + std::to_string(dialog.left) + "," + std::to_string(dialog.top) +
                                                     "," + std::to_string(dialog.Width()) + "," +
                                                     std::to_string(dialog.Height()));
    ASSERT_NE(frame->m_pFigListDlg->GetSafeHwnd(), 0u);
    EXPECT_EQ(frame->m_pFigListDlg->GetFileName(), CString(figures));
}

TEST(FrameSettings, AWindowClosedMaximisedComesBackMaximisedOverItsNormalPlace)
{
    const ProgramMachine machine;
    const CRect placed(30, 40, 730, 540);
    {
        ProgramRun first;
        ASSERT_TRUE(first.Start());
        first.Frame()->MoveWindow(&placed);
        first.Frame()->ShowWindow(SW_MAXIMIZE);
        ASSERT_TRUE(first.Frame()->IsZoomed());
    }
    EXPECT_EQ(Key(kFrameProfile, "MainWindows"), "30,40,730,540,2");

    ProgramRun second;
    ASSERT_TRUE(second.Start());
    EXPECT_TRUE(second.Frame()->IsZoomed());
    WINDOWPLACEMENT placement{};
    ASSERT_TRUE(second.Frame()->GetWindowPlacement(&placement));
    EXPECT_EQ(CRect(placement.rcNormalPosition), placed);
}

TEST(FrameSettings, WithoutTheMainWindowRecordNothingIsRestored)
{
    StartedProgram program;
    program.m_machine.Write(kFrameProfile, "[Profile Setting]\r\nCentering=1\r\nGPSLocusNum=7\r\nRulerOnNewMap=0\r\n");
    ASSERT_TRUE(program.Start());
    // What the frame and document start with, not what the keys say.
    EXPECT_EQ(OptionsOf(program.Frame()), (Options{1, 1, TRUE, true, 0, FALSE, TRUE, TRUE, TRUE, TRUE, 100}));
    CFrameSettings& settings = *program.m_app.m_pFrameSettings;
    EXPECT_FALSE(settings.Load());
    CRect rect(1, 2, 3, 4);
    EXPECT_EQ(settings.ReadWindowRect(rect), 3);
    EXPECT_EQ(rect, CRect(0, 0, 0, 0));
}

TEST(FrameSettings, LoadingGivesDefaultsAndReopensDialogsOnFilesThatStillExist)
{
    StartedProgram program;
    const ProgramMachine& machine = program.m_machine;
    machine.Write("C:\\KIV\\a,b.rdc", kEmptyPointFile);
    machine.Write("C:\\KIV\\dir.rdc\\inside", "");
    ASSERT_TRUE(program.Start());
    CMainFrame* frame = program.Frame();
    // The dialogs open once the frame is on the screen: from then on, as
    // the settings are loaded.
    ASSERT_TRUE(wintest::PumpUntil([&] {
        const QWindow* window = frame->GetWidget()->windowHandle();
        return window && window->isExposed();
    }));
    CFrameSettings& settings = *program.m_app.m_pFrameSettings;
    struct Case { const char* value; const char* opened; };
    const Case cases[] = {
        {",1,C:\\KIV\\a,b.rdc", "C:\\KIV\\a,b.rdc"},
        {";1;C:\\KIV\\a,b.rdc", "C:\\KIV\\a,b.rdc"},
        {",1,C:\\KIV\\gone.rdc", nullptr},
        {",1,C:\\KIV\\dir.rdc", nullptr},
        {",0,C:\\KIV\\a,b.rdc", nullptr},
        {",2,C:\\KIV\\a,b.rdc", nullptr},
        {",x,C:\\KIV\\a,b.rdc", nullptr},
        {",1,", nullptr},
        {",1", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        machine.Write(kFrameProfile, std::string("[Profile Setting]\r\nMainWindows=10,20,610,420,0\r\n") +
                                         "UsersDlgInfo=" + c.value + "\r\nFigDlgInfo=" + c.value + "\r\n");
        frame->m_pPointRegisterDlg->DestroyWindow();
        frame->m_pFigListDlg->DestroyWindow();
        ASSERT_TRUE(settings.Load());
        EXPECT_EQ(frame->m_pPointRegisterDlg->GetSafeHwnd() != 0, c.opened != nullptr) << c.value;
        EXPECT_EQ(frame->m_pFigListDlg->GetSafeHwnd() != 0, c.opened != nullptr) << c.value;
        if (c.opened) {
            EXPECT_EQ(frame->m_pPointRegisterDlg->GetFilePath(), CString(c.opened));
            EXPECT_EQ(frame->m_pFigListDlg->GetFileName(), CString(c.opened));
        }
    }

    // Keys missing take their defaults, a track length of 100 among them.
    SetOptions(frame, kOtherOptions);
    machine.Write(kFrameProfile, "[Profile Setting]\r\nMainWindows=10,20,610,420,0\r\n");
    ASSERT_TRUE(settings.Load());
    EXPECT_EQ(OptionsOf(frame), kDefaultOptions);
    // A track longer than 1000 points is refused: the length stays.
    SetOptions(frame, kOtherOptions);
    machine.Write(kFrameProfile, "[Profile Setting]\r\nMainWindows=10,20,610,420,0\r\nGPSLocusNum=5000\r\n");
    ASSERT_TRUE(settings.Load());
    EXPECT_EQ(OptionsOf(frame).locusNum, kOtherOptions.locusNum);
}

TEST(FrameSettings, TheFirstFrameGetsTheStoredAreaOrTheShelfsFirst)
{
    const MapMachine machine("cutfile=C:\\KIV\\cut.lst\r\n");
    WriteTestBook(machine, "C:\\CUT\\Area1", "Area one", "Kiv.ini");
    WriteTestBook(machine, "C:\\CUT\\Dated", "Dated", "Kiv.ini");
    machine.Write("C:\\KIV\\cut.lst", "\"Area1\" \"C:\\CUT\\Area1\"\r\n\"2026,3,1\"\t\"C:\\CUT\\Dated\"\r\n");
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CFrameSettings& settings = *program.m_run.m_app.m_pFrameSettings;
    struct Case { std::optional<std::string> mapInfo; const char* area; BOOL added; const char* stored; };
    const Case cases[] = {
        {",KIV910", "KIV910", FALSE, "KIV910"},
        {",AREA1", "AREA1", TRUE, "AREA1"},
        {std::nullopt, "KIV900", FALSE, ""},
        {",", "KIV900", FALSE, ""},
        {",KIV990", "KIV900", FALSE, "KIV990"},                // its book is gone
        {",100000,126000000,502200000", "KIV900", FALSE, ""}, // the profile sections' form
        {",2026,3,1", "2026,3,1", TRUE, "2026,3,1"},          // unless a book has that code
    };
    for (const Case& c : cases) {
        machine.Write(kFrameProfile, c.mapInfo ? "[Profile Setting]\r\nMapInfo=" + *c.mapInfo + "\r\n" : "");
        settings.m_strAreaCode.Empty();
        settings.m_bRestoreArea = TRUE;
        program.m_doc->m_bAreaSet = FALSE;
        const Calls calls = program.MainCallsOf("", [&] { settings.RestoreWindow(program.m_frame); });
        const std::string label = c.mapInfo.value_or("(none)");
        EXPECT_EQ(calls, (Calls{"map 1 get", std::string("map 1 put BSTR:") + c.area})) << label;
        EXPECT_TRUE(program.m_doc->m_bAreaSet) << label;
        EXPECT_EQ(program.m_doc->m_bAddedBook, c.added) << label;
        EXPECT_EQ(settings.m_strAreaCode, CString(c.stored)) << label;
    }
    // After the start-up nothing is switched.
    machine.Write(kFrameProfile, "[Profile Setting]\r\nMapInfo=,KIV910\r\n");
    settings.m_bRestoreArea = FALSE;
    EXPECT_EQ(program.MainCallsOf("", [&] { settings.RestoreWindow(program.m_frame); }), Calls{});
}

TEST(FrameSettings, ThePointDialogsSizeIsFourNumbers)
{
    const ScopedRegistryFolder registry;
    const TempFolder folder;
    const std::string file = folder / "frame.prf";
    const CFrameSettings settings(file.c_str(), kSection, "Child Setting");
    settings.WriteUserDlgSize(10, 20, 310, 220);
    EXPECT_EQ(Key(file.c_str(), "UserDlgSize"), ",10,20,300,200");
    struct Case { const char* value; CRect expect; };
    const Case cases[] = {
        {",10,20,300,200", CRect(10, 20, 310, 220)},
        {";-10;20;300;200", CRect(-10, 20, 290, 220)},
        {"", CRect()},
        {",10,20,300", CRect()},
        {",10,20,300,200,1", CRect()},
        {",a,20,300,200", CRect()},
        // no dialog has such a place: its right edge would not fit 32 bits
        {",2147483647,20,300,200", CRect()},
        {",10,20,16777216,200", CRect()},
    };
    for (const Case& c : cases) {
        WritePrivateProfileString(kSection, "UserDlgSize", c.value, file.c_str());
        CRect rect(1, 2, 3, 4);
        settings.ReadUserDlgSize(rect);
        EXPECT_EQ(rect, c.expect) << c.value;
    }
}

TEST(FrameSettings, ClosingClearsTheSearchSettingsOfEveryAreaTheControlShows)
{
    const MapMachine machine("cutfile=C:\\KIV\\cut.lst\r\n");
    WriteTestBook(machine, "C:\\CUT\\Area1", "Area one", "Kiv.ini");
    WriteTestBook(machine, "C:\\CUT\\Dated", "Dated", "Kiv.ini");
    machine.Write("C:\\KIV\\cut.lst", "\"Area1\" \"C:\\CUT\\Area1\"\r\n\"2026,3,1\"\t\"C:\\CUT\\Dated\"\r\n");
    WritePrivateProfileString("environ", "Profile", "C:\\KIV\\Chiba.prf", "C:\\BOOK91\\Kiv.ini");
    WritePrivateProfileString("environ", "Profile", "C:\\KIV\\Cut.prf", "C:\\CUT\\Area1\\Kiv.ini");
    const std::string kept = "[Profile Setting]\r\nMapInfo=,1,2,3\r\n";
    for (const char* file : {"C:\\KIV\\Chiba.prf", "C:\\KIV\\Cut.prf", "C:\\KIV\\KivMap.prf"})
        machine.Write(file, kept + "SearchSettingInfo-0=,1\r\nSearchSettingInfo-1=,2\r\n");
    {
        MapProgram program;
        ASSERT_TRUE(program.Ready());
        // An area the shelf does not know is passed over.
        FakeScript(program.m_doc->m_map, "AreaCode=KIV900\nAreas=Tokyo|KIV900;Gone|KIV990;Chiba|KIV910\n"
                                         "UserAreas=Cut|AREA1");
    }
    EXPECT_EQ(machine.Read("C:\\KIV\\Chiba.prf"), kept);
    EXPECT_EQ(machine.Read("C:\\KIV\\Cut.prf"), kept);
    // The current area's profile lost them with its map position saved.
    EXPECT_EQ(Key("C:\\KIV\\KivMap.prf", "SearchSettingInfo-0"), "<none>");
}

// ファイル > 終了 refused by the last question, the document's own: the
// program goes on with every profile as it was, the map positions unsaved
// and the search settings of every area still there. The end agreed to
// afterwards writes them.
TEST(FrameSettings, AnEndThatIsRefusedWritesNoProfile)
{
    const MapMachine machine;
    WritePrivateProfileString("environ", "Profile", "C:\\KIV\\Chiba.prf", "C:\\BOOK91\\Kiv.ini");
    const std::string kept = "[Profile Setting]\r\nMapInfo=,1,2,3\r\nSearchSettingInfo-0=,1\r\n";
    const std::vector<std::string> files = {"C:\\KIV\\Chiba.prf", "C:\\KIV\\KivMap.prf", kFrameProfile};
    for (const std::string& file : files)
        machine.Write(file, kept);
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    FakeScript(program.m_doc->m_map, "AreaCode=KIV900\nLayerScale=25000\nGetLatLongPoint=1 126000000 502200000\n"
                                     "Areas=Tokyo|KIV900;Chiba|KIV910");
    {
        DocumentAskedAtTheEnd end(program.m_run);
        EXPECT_TRUE(end.End(IDCANCEL));
        EXPECT_TRUE(end.AskedTheDocumentAlone()) << ::testing::PrintToString(end.Asked());
        EXPECT_EQ(program.m_run.m_app.m_pMainWnd, program.m_frame);
        for (const std::string& file : files)
            EXPECT_EQ(machine.Read(file), kept) << file;
    }
    EXPECT_EQ(Key("C:\\KIV\\Chiba.prf", "SearchSettingInfo-0"), "<none>");
    EXPECT_EQ(Key("C:\\KIV\\KivMap.prf", "MapInfo"), ",25000,126000000,502200000");
}

// The frame settings take "works"/"profile", the map positions the area's
// "environ"/"Profile": two files unless the user names one for both.
TEST(FrameSettings, TheMapPositionsHaveAFileOfTheirOwnUnlessTheUserNamesOne)
{
    struct Case { const char* environ; const char* frameFile; const char* mapFile; };
    const Case cases[] = {
        {"", kFrameProfile, "C:\\KIV\\KivMap.prf"},
        {"[works]\r\nprofile=C:\\KIV\\Shared.prf\r\n", "C:\\KIV\\Shared.prf", "C:\\KIV\\Shared.prf"},
    };
    for (const Case& c : cases) {
        const MapMachine machine(c.environ);
        if (std::string(c.mapFile) == c.frameFile) {
            machine.Write(c.frameFile, "");
            WritePrivateProfileString("environ", "Profile", c.mapFile, "C:\\BOOK90\\Kiv.ini");
        }
        {
            MapProgram first;
            ASSERT_TRUE(first.Ready());
            first.m_frame->m_nSubWindowScale = 1000000;
            first.m_frame->m_subWindowCenter = CLatLong(36.0, 140.0);
            first.m_frame->m_bCentering = TRUE;
            FakeScript(first.m_doc->m_map, "AreaCode=KIV900\nLayerScale=25000\nGetLatLongPoint=1 126000000 502200000\n"
                                           "Areas=Tokyo|KIV900");
            WritePrivateProfileString(kSection, "SearchSettingInfo-0", ",1", c.mapFile);
        }
        // An area without a profile of its own takes the default, which is
        // not written into the book's settings.
        if (std::string(c.mapFile) != c.frameFile) {
            EXPECT_EQ(PrivateProfileStore().GetString("C:\\BOOK90\\Kiv.ini", "environ", "Profile", "<none>"),
                      CString("<none>"));
            EXPECT_EQ(Key(c.mapFile, "MapInfo"), ",25000,126000000,502200000");
        }
        // The frame settings are saved last: in one file, their "MapInfo"
        // is the one that stays; nothing else of either is lost.
        EXPECT_EQ(Key(c.frameFile, "MapInfo"), ",KIV900") << c.environ;
        EXPECT_EQ(Key(c.frameFile, "Centering"), "1") << c.environ;
        EXPECT_NE(Key(c.frameFile, "MainWindows"), "<none>") << c.environ;
        EXPECT_EQ(Key(c.mapFile, "SubWindowMapInfo"), ",1000000,129600000,504000000") << c.environ;
        EXPECT_EQ(Key(c.mapFile, "SearchSettingInfo-0"), "<none>") << c.environ;

        // The next start: the area comes back; a "MapInfo" of the frame's
        // form moves no map, the location map still comes back.
        MapProgram second;
        ASSERT_TRUE(second.Ready());
        EXPECT_EQ(second.m_run.m_app.m_pFrameSettings->m_strAreaCode, CString("KIV900"));
        EXPECT_TRUE(second.m_frame->m_bCentering);
        second.m_frame->m_bSubWindowLinked = 0;
        const Calls main = second.MainCallsOf("AreaCode=KIV900\nLayerScale=50000\nMoveTo=1",
                                              [&] { CProfileSection(c.mapFile, kSection).LoadMapInfo(); });
        const Calls moved = {"map 4 get", "map 4 put I4:25000", "map 23 call I4:126000000 I4:502200000 I4:4 I4:25000",
                             "map 1 get"};
        const bool shared = std::string(c.mapFile) == c.frameFile;
        EXPECT_EQ(main, shared ? Calls{"map 1 get"} : moved) << c.environ;
        const Calls sub = FakeCalls(second.m_frame->m_wndSubWindow.m_map);
        ASSERT_FALSE(sub.empty());
        EXPECT_EQ(sub.back(), "map 23 call I4:129600000 I4:504000000 I4:4 I4:1000000") << c.environ;
    }
}

} // namespace
