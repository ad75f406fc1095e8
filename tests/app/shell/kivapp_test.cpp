// Start-up of the program: the hand-over decision, the book shelf, the
// registration of its file types, the profile, the frame; and what makes
// it end early.

#include "startedprogram.h"

#include "app/shell/kivdoc.h"
#include "app/shell/kivdoctemplate.h"
#include "app/shell/kivview.h"
#include "foundation/kivbookcatalog.h"
#include "platform/core/exceptions.h"
#include "platform/win/cursor.h"
#include "platform/files/atomicfile.h"
#include "platform/win/statusbar.h"
#include "support/controlmodule.h"
#include "support/filereplacements.h"
#include "support/messageboxrecorder.h"
#include "support/ordinaryuser.h"
#include "support/testbook.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Gives a window's text as the bytes the program holds, which is why titles are compared with
// CP932 literals and not with the UTF-8 source text.
std::string Text(const CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text.str();
}

// The view hosts the document's map control, shown and filling it.
TEST(KivApp, TheViewHostsTheMapControlFillingIt)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CView* view = program.Frame()->GetActiveView();
    ASSERT_NE(view, nullptr);
    CWnd* map = view->GetDlgItem(kMapControlID);
    ASSERT_NE(map, nullptr);
    // Comparing the handles shows that the child found by its number is the document's own
    // control, not a second one made for the view.
    EXPECT_EQ(map->GetSafeHwnd(), static_cast<CKivDoc*>(view->GetDocument())->m_map.GetSafeHwnd());
    EXPECT_TRUE(map->IsWindowVisible());
    CRect viewClient;
    view->GetClientRect(&viewClient);
    CRect mapWindow;
    map->GetWindowRect(&mapWindow);
    // Only the sizes are compared: the client rectangle starts at the view's own corner and the
    // window rectangle is in screen coordinates, so their positions differ even when the map fills
    // the view.
    EXPECT_EQ(mapWindow.Size(), viewClient.Size());
}

// Takes stock of a started program: the frame with its document and view, the bars, the status
// panes, the menus, and the icon and cursors loaded for the view. Pointers and counts that later
// lines rely on are checked with ASSERT, so that a missing part ends the test instead of crashing
// it.
TEST(KivApp, StartsWithTheFrameItsBarsAndTheStatusBar)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CMainFrame* frame = program.Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    ASSERT_NE(frame->GetActiveDocument(), nullptr);
    EXPECT_NE(dynamic_cast<CKivDoc*>(frame->GetActiveDocument()), nullptr);
    EXPECT_NE(dynamic_cast<CKivView*>(frame->GetActiveView()), nullptr);

    struct Bar { UINT nID; const char* title; bool visible; };
    // Bars are looked up by number, so their order here does not matter. Bar 138 must exist
    // although it starts hidden, and the last two carry no title.
    const Bar bars[] = {
        {171, "ｱｲｺﾝ", true},
        {59395, "情報ｱｲｺﾝ", true},
        {59397, "地図階層切替", true},
        {138, "マップサーバ コントロール バー", false},
        {59394, "検索ｱｲｺﾝ", true},
        {59396, "情報ﾁｬﾝﾈﾙ", true},
        {102, "", true},
        {101, "", true},
    };
    for (const Bar& bar : bars) {
        CControlBar* found = frame->GetControlBar(bar.nID);
        ASSERT_NE(found, nullptr) << bar.nID;
        EXPECT_EQ(Text(*found), platform::text::Cp932Literal(bar.title)) << bar.nID;
        EXPECT_EQ(found->IsVisible(), bar.visible) << bar.nID;
    }
    // The offscreen screen is wider than 640 pixels: all six panes.
    auto* status = dynamic_cast<CStatusBar*>(frame->GetControlBar(AFX_IDW_STATUS_BAR));
    ASSERT_NE(status, nullptr);
    const std::vector<UINT> panes = {ID_SEPARATOR, 700, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                     ID_INDICATOR_SCRL};
    ASSERT_EQ(status->GetCount(), static_cast<int>(panes.size()));
    for (int i = 0; i < status->GetCount(); ++i)
        EXPECT_EQ(status->GetItemID(i), panes[static_cast<size_t>(i)]);
    // The second pane starts as 32 blanks, not as an empty text.
    EXPECT_EQ(status->GetPaneText(1), CString(' ', 32));
    EXPECT_EQ(status->GetPaneText(2), CString(platform::text::Cp932Literal("ｶﾅ")));

    // The icon bar's buttons show their commands' texts.
    const auto* icons = dynamic_cast<CToolBar*>(frame->GetControlBar(171));
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->GetButtonText(icons->CommandToIndex(32799)), CString(platform::text::Cp932Literal("位置図")));

    // The menu bar shows every menu.
    const QMenuBar* menuBar = static_cast<QMainWindow*>(frame->GetWidget())->menuBar();
    // The count is asserted because the lines below index into the actions.
    ASSERT_EQ(menuBar->actions().size(), 10);
    EXPECT_EQ(menuBar->actions().at(1)->text(), QString::fromUtf8("編集(&E)"));
    EXPECT_EQ(menuBar->actions().at(2)->text(), QString::fromUtf8("表示(&V)"));
    EXPECT_EQ(menuBar->actions().at(4)->text(), QString::fromUtf8("検索(&S)"));
    EXPECT_EQ(menuBar->actions().at(6)->text(), QString::fromUtf8("ﾏｯﾌﾟｻｰﾊﾞ(&P)"));

    // The name a later start finds the frame by.
    EXPECT_TRUE(std::filesystem::exists(program.m_machine.Socket("Vistrano98Frame")));
    EXPECT_EQ(program.m_app.m_pszAppName, CString(platform::text::Cp932Literal("ｳﾞｨｽﾄﾗｰﾉ98")));

    // What the view will draw and point with.
    const QImage* mapIcon = platform::gdi::GetIconImage(program.m_app.m_hMapIcon);
    ASSERT_NE(mapIcon, nullptr);
    EXPECT_EQ(mapIcon->size(), QSize(32, 32));
    EXPECT_NE(program.m_app.m_hMoveCursor, 0u);
    EXPECT_EQ(program.m_app.m_hCrossCursor, LoadStandardCursor(IDC_CROSS));
}

TEST(KivApp, TheProfileDefaultsToKivPrfBesideTheEnvironmentFile)
{
    struct Case { const char* works; const char* expect; };
    // The first case names no profile and the second one that does not exist; both end at Kiv.prf.
    // Only the third, whose file is on the disk, keeps the name it was given.
    const Case cases[] = {
        {"", "C:\\KIV\\Kiv.prf"},
        {"[works]\r\nprofile=C:\\KIV\\gone.prf\r\n", "C:\\KIV\\Kiv.prf"},  // a missing file is replaced
        {"[works]\r\nprofile=C:\\KIV\\mine.prf\r\n", "C:\\KIV\\mine.prf"},
    };
    for (const Case& c : cases) {
        StartedProgram program(c.works);
        // Written before the start because the choice depends on whether the named file exists. It
        // is there in every case, so the first two also show that a profile nobody named is not
        // picked up.
        program.m_machine.Write("C:\\KIV\\mine.prf", "");
        ASSERT_TRUE(program.Start());
        ASSERT_NE(program.m_app.m_pFrameSettings, nullptr);
        EXPECT_EQ(program.m_app.m_pFrameSettings->m_strFile, CString(c.expect)) << c.works;
        EXPECT_EQ(program.m_app.m_pFrameSettings->m_strSection, CString("Profile Setting"));
        EXPECT_EQ(program.m_app.m_pFrameSettings->m_strChildSection, CString("Child Setting"));
        EXPECT_TRUE(program.m_app.m_pFrameSettings->m_bNoTarget) << "attached to the template";
        EXPECT_FALSE(program.m_app.m_pFrameSettings->m_bRestoreArea);
        // The choice is stored in the environment file as well: in the second case the line naming
        // gone.prf has to give way to one naming Kiv.prf.
        EXPECT_NE(program.m_machine.Read("C:\\KIV\\Kiv.ini").find(std::string("profile=") + c.expect),
                  std::string::npos);
    }
}

// The profile the frame keeps its settings in is read and written at every
// start and close: a folder in its place gives the defaults and loses only
// what would have been stored there, which the close tells.
TEST(KivApp, AFolderInPlaceOfTheProfileGivesTheDefaults)
{
    StartedProgram program;
    // Writing a file below Kiv.prf makes Kiv.prf itself a folder, so it can be neither read nor
    // replaced as a file.
    program.m_machine.Write("C:\\KIV\\Kiv.prf\\inside", "");
    // The recorder is made before the start and lives past the close, so a message from either
    // would be in the list; the one expected comes from the close.
    const wintest::MessageBoxRecorder shown;
    ASSERT_TRUE(program.Start());
    ASSERT_NE(program.Frame(), nullptr);
    EXPECT_EQ(program.m_app.m_pFrameSettings->m_strFile, CString("C:\\KIV\\Kiv.prf"));
    program.Close();
    EXPECT_EQ(shown.Texts(),
              std::vector<std::string>{program.m_machine.Native("C:\\KIV\\Kiv.prf") + "に設定を保存できませんでした。"});
    EXPECT_TRUE(std::filesystem::is_directory(program.m_machine.Native("C:\\KIV\\Kiv.prf")));
}

TEST(KivApp, StartEndsWithAMessageWhenNothingIsInstalled)
{
    StartedProgram program;
    // With an empty registry the program cannot learn where its environment file is, so the start
    // returns false, leaves no main window and shows a single message.
    program.m_machine.SetRegistry("");  // no environment file named
    const wintest::MessageBoxRecorder shown;
    EXPECT_FALSE(program.Start());
    EXPECT_EQ(program.m_app.m_pMainWnd, nullptr);
    ASSERT_EQ(shown.Texts().size(), 1u);
    EXPECT_NE(shown.Texts()[0].find("起動できません"), std::string::npos);
}

// Settings that cannot be read end the start with a message saying which
// file is at fault and why (an unreadable file is not one missing a
// value), never with an escaping error.
TEST(KivApp, StartEndsWithAMessageNamingTheUnreadableSettings)
{
    struct Case {
        const char* what;
        // Plain function pointers are enough for both steps, since none of the lambdas in the
        // table captures anything.
        void (*damage)(ProgramMachine& machine, const std::string& hive);
        // The file by its path on this machine and why, in the program's words.
        std::string (*told)(const ProgramMachine& machine, const std::string& hive);
    };
    const auto hiveUnreadable = [](const ProgramMachine&, const std::string& hive) {
        return "レジストリのファイル " + hive + " が読めません";
    };
    const Case cases[] = {
        {"a folder in place of the environment file",
         [](ProgramMachine& machine, const std::string&) {
             // The file has to go first, as a folder cannot be made under the name of an existing
             // file.
             machine.Remove("C:\\KIV\\Kiv.ini");
             machine.Write("C:\\KIV\\Kiv.ini\\inside", "");
         },
         [](const ProgramMachine& machine, const std::string&) {
             return machine.Native("C:\\KIV\\Kiv.ini") + ": ファイルが見つかりません";
         }},
        {"an environment file that may not be read",
         [](ProgramMachine& machine, const std::string&) {
             ASSERT_EQ(::chmod(machine.Native("C:\\KIV\\Kiv.ini").c_str(), 0), 0);
         },
         [](const ProgramMachine& machine, const std::string&) {
             return machine.Native("C:\\KIV\\Kiv.ini") + ": ファイルを読み込めません";
         }},
        {"a damaged registry hive",
         [](ProgramMachine& machine, const std::string&) {
             // The key's bracket is never closed, so the hive file can be opened but not
             // understood. The message is the same as for a hive that is a folder.
             machine.SetRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30\r\n");
         },
         hiveUnreadable},
        {"a folder in place of the registry hive",
         [](ProgramMachine&, const std::string& path) {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         },
         hiveUnreadable},
    };
    for (const Case& c : cases) {
        StartedProgram program;
        const std::string path = std::string(std::getenv("KIV_REGISTRY")) + "/HKEY_LOCAL_MACHINE.reg";
        // As a person who may not read every file.
        const OrdinaryFileUser person(program.m_machine.Folders());
        // The damage is done after the machine's files have been laid out and before the start,
        // which is when the settings are read.
        c.damage(program.m_machine, path);
        const wintest::MessageBoxRecorder shown;
        EXPECT_FALSE(program.Start()) << c.what;
        EXPECT_EQ(program.m_app.m_pMainWnd, nullptr);
        ASSERT_EQ(shown.Texts().size(), 1u) << c.what;
        EXPECT_NE(shown.Texts()[0].find("起動できません"), std::string::npos);
        const std::string told = c.told(program.m_machine, path);
        EXPECT_NE(shown.Texts()[0].find(told), std::string::npos) << c.what << ": " << shown.Texts()[0];
    }
}

// What the program keeps for the person (the profile beside the
// environment file, the recent files in the configuration folder, the
// registration of its file types in the registry) cannot be written: each
// file is told once in the session, however many writes fail on it. Run
// as a person who may not write every folder; a full disk is made where
// every file is written: at its temporary file.
TEST(KivApp, SettingsThatCannotBeSavedAreToldOnceForEachFile)
{
    // These steps are std::function because they capture the helpers below; a plain function
    // pointer could not hold them.
    struct Case {
        const char* what;
        std::function<void(ProgramMachine&)> beforeStart;
        std::function<void(ProgramMachine&)> afterStart;
        std::function<std::vector<std::string>(const ProgramMachine&)> files;
    };
    const auto none = [](ProgramMachine&) {};
    // Mode 0555 lets a folder be listed and entered but no file be created in it, which stops the
    // temporary file every write begins with.
    const auto readOnly = [](const std::string& folder) { ASSERT_EQ(::chmod(folder.c_str(), 0555), 0) << folder; };
    const auto profile = [](const ProgramMachine& machine) { return machine.Native("C:\\KIV\\Kiv.prf"); };
    // The environment is read at each call, not when the table is built, so each case gets the
    // folder in force while its own program exists.
    const auto recentFiles = [] { return std::string(std::getenv("XDG_CONFIG_HOME")) + "/kiv/VSTRN98.INI"; };
    // The registry folder is locked before the start, because that is when the file types are
    // registered. The other cases strike after it, so the program comes up normally and the
    // failures arise at the close. The full disk therefore names the profile and the recent files
    // but not the registry, which is already written by then.
    const Case cases[] = {
        {"the settings folder read-only", none,
         [&](ProgramMachine& machine) { readOnly(machine.Native("C:\\KIV")); },
         [&](const ProgramMachine& machine) { return std::vector<std::string>{profile(machine)}; }},
        {"the configuration folder read-only", none,
         [&](ProgramMachine&) { readOnly(std::string(std::getenv("XDG_CONFIG_HOME")) + "/kiv"); },
         [&](const ProgramMachine&) { return std::vector<std::string>{recentFiles()}; }},
        {"the registry folder read-only", [&](ProgramMachine&) { readOnly(std::getenv("KIV_REGISTRY")); }, none,
         [](const ProgramMachine&) {
             return std::vector<std::string>{std::string(std::getenv("KIV_REGISTRY")) + "/HKEY_CLASSES_ROOT.reg"};
         }},
        {"every folder full", none, [](ProgramMachine&) { platform::files::testing::FailTemporaryFilesAfter(0); },
         [&](const ProgramMachine& machine) { return std::vector<std::string>{profile(machine), recentFiles()}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartedProgram program;
        // Two recent files: the list is written key by key.
        const std::filesystem::path recent = recentFiles();
        // An output stream does not create folders, so the configuration folder is made before the
        // list is written into it.
        std::filesystem::create_directories(recent.parent_path());
        std::ofstream(recent) << "[Recent File List]\r\nFile1=C:\\F\\a.mps\r\nFile2=C:\\F\\b.mps\r\n";
        // Declared outside the block because the recorder and the restricted user both end with
        // it, while the comparison comes after.
        std::vector<std::string> told;
        {
            const OrdinaryFileUser person(program.m_machine.Folders());
            c.beforeStart(program.m_machine);
            const wintest::MessageBoxRecorder shown;
            ASSERT_TRUE(program.Start());
            c.afterStart(program.m_machine);
            program.Close();
            // The failure switch is not tied to the program object, so it is turned off here or it
            // would carry over into the next case.
            platform::files::testing::FailTemporaryFilesAfter(-1);
            // All three folders get their permissions back, whichever one the case locked, so that
            // their contents can be changed and removed again.
            for (const std::string& folder : {program.m_machine.Native("C:\\KIV"), recent.parent_path().string(),
                                              std::string(std::getenv("KIV_REGISTRY"))})
                ::chmod(folder.c_str(), 0755);
            told = shown.Texts();
        }
        std::vector<std::string> expected;
        for (const std::string& file : c.files(program.m_machine))
            expected.push_back(file + "に設定を保存できませんでした。");
        // The order in which files are reported is not part of the rule, so both lists are sorted.
        // A file told twice would still show, because sorting keeps duplicates.
        std::sort(told.begin(), told.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(told, expected);
    }
}

// No program here embeds the document.
TEST(KivApp, StartForEmbeddingShowsNothingAndEnds)
{
    // Started with this argument the program returns false before it has a main window, and not
    // even the splash window is left.
    StartedProgram program("", {"/Embedding"});
    EXPECT_FALSE(program.Start());
    EXPECT_EQ(program.m_app.m_pMainWnd, nullptr);
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
}

TEST(KivApp, ScriptTypeIsRegisteredUnlessAnotherProgramHasTheExtension)
{
    // No value means the extension has no entry at all, which differs from an entry that is empty.
    // Both count as free and are taken; only another program's name is left alone.
    struct Case { std::optional<std::string> mps; std::string expect; };
    const Case cases[] = {
        {std::nullopt, "Vstrn.Zazodoraz"},
        {"", "Vstrn.Zazodoraz"},
        {"Vstrn.Zazodoraz", "Vstrn.Zazodoraz"},
        {"Other.Script", "Other.Script"},
    };
    for (const Case& c : cases) {
        // Each case gets a registry folder of its own, so what one case registers cannot be found
        // by the next.
        ScopedRegistryFolder registry;
        if (c.mps) {
            WriteClassesValue(".mps", *c.mps);
        }
        CKivApp app;
        app.RegisterZazOdorazType();
        EXPECT_EQ(ClassesValue(".mps"), c.expect);
        // The content type is written even when the extension belongs to Other.Script, and so is
        // the program's own class below. Only the extension's default value is left to its owner.
        EXPECT_EQ(ClassesValue(".mps", "Content Type"), "application/x-zazodoraz");
        EXPECT_EQ(ClassesValue("Vstrn.Zazodoraz"), "Vistrano Zazodoraz");
        // Only the end of the command is checked, as the program's path before it depends on the
        // machine. The quotes around %1 keep a path with blanks together as one argument.
        const std::string command = ClassesValue("Vstrn.Zazodoraz\\shell\\open\\command");
        EXPECT_TRUE(command.ends_with(" \"%1\"")) << command;
    }
}

TEST(KivApp, TheDocumentTypeOpensWithTheProgramAndItsClassNamesItsServer)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(ClassesValue(".rdd"), "Vstrn.Map.1");
    EXPECT_EQ(ClassesValue("Vstrn.Map.1"), "Vstrn Map");
    EXPECT_TRUE(ClassesValue("Vstrn.Map.1\\shell\\open\\command").ends_with(" \"%1\""));
    // The entries form a ring: .rdd names Vstrn.Map.1, that names the class, and the class names
    // Vstrn.Map.1 back. Following it from the value read here shows that each link leads to the
    // next.
    const std::string clsid = ClassesValue("Vstrn.Map.1\\CLSID");
    EXPECT_EQ(clsid, "{8DFA716B-A349-4A59-800F-8DE8A3E37DA3}");
    EXPECT_EQ(ClassesValue("CLSID\\" + clsid + "\\ProgID"), "Vstrn.Map.1");
    EXPECT_EQ(ClassesValue("CLSID\\" + clsid), "Vstrn Map");
    // The server entry is the bare path of the running executable, without quotes or arguments,
    // unlike the open command above.
    EXPECT_EQ(ClassesValue("CLSID\\" + clsid + "\\LocalServer32"),
              QCoreApplication::applicationFilePath().toStdString());
}

// The registry keeps each hive in one file, rewritten whole at each change:
// a first start puts every file type and class in with one write of that
// file, and a second start, finding them there, writes none.
TEST(KivApp, AFirstStartWritesTheRegistryFileOnceAndASecondNone)
{
    StartedProgram program;
    const std::filesystem::path registry = std::getenv("KIV_REGISTRY");
    // Other names seen in the registry folder are left out, so only replacements of the hive files
    // themselves are counted.
    const auto hiveWrites = [](FileReplacements& writes) {
        std::map<std::string, int> hives;
        for (const auto& [name, count] : writes.Counts())
            if (name.starts_with("HKEY_") && name.ends_with(".reg"))
                hives[name] = count;
        return hives;
    };
    {
        // Counting begins just before the start and stops with this block, so writes made by the
        // close are not included. Comparing the whole map also shows that no other hive was
        // written.
        FileReplacements writes(registry);
        ASSERT_TRUE(program.Start());
        EXPECT_EQ(hiveWrites(writes), (std::map<std::string, int>{{"HKEY_CLASSES_ROOT.reg", 1}}));
    }
    // The first run ends before the second begins, since a later start looks for a frame that is
    // already running.
    program.Close();
    // The types must still be registered after the close; otherwise a count of zero below would
    // not show that the second start found them.
    EXPECT_EQ(ClassesValue(".mps"), "Vstrn.Zazodoraz");
    EXPECT_EQ(ClassesValue(".rdd"), "Vstrn.Map.1");

    // Only the run is new. It works on the registry the first one left, which is what lets it find
    // every entry in place.
    ProgramRun second;
    FileReplacements writes(registry);
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(hiveWrites(writes), (std::map<std::string, int>{}));
}

TEST(KivApp, CutOutBooksAreTheListsQuotedNamesAndFolders)
{
    StartedProgram program("cutfile=C:\\KIV\\cut.lst\r\n");
    WriteTestBook(program.m_machine, "C:\\CUT\\Area1", "Area one", "Kiv.ini");
    WriteTestBook(program.m_machine, "C:\\CUT\\Area2", "Area two", "Kiv.ini");
    // Of these seven lines two give a book. The others fail on the comment sign, a leading blank,
    // an empty name, a quote that is never closed and a folder that does not exist. The last line
    // shows that a tab may part the two texts and that anything after the second is ignored.
    program.m_machine.Write("C:\\KIV\\cut.lst", "# name and folder\r\n"
                                                "\"Area1\" \"C:\\CUT\\Area1\"\r\n"
                                                " \"Indented\" \"C:\\CUT\\Area2\"\r\n"
                                                "\"\" \"C:\\CUT\\Area2\"\r\n"
                                                "\"Broken\" \"C:\\CUT\\Area2\r\n"
                                                "\"Missing\" \"C:\\CUT\\None\"\r\n"
                                                "\"Area2\"\t\"C:\\CUT\\Area2\" trailing\r\n");
    ASSERT_TRUE(program.Start());
    CStringArray names;
    program.m_app.m_pBookShelf->m_pAdded->CopyNames(names);
    ASSERT_EQ(names.GetSize(), 2);
    // Names are kept in capitals, so "Area1" in the list becomes AREA1, while the folder checked
    // further down keeps its spelling.
    EXPECT_EQ(names[0], CString("AREA1"));
    EXPECT_EQ(names[1], CString("AREA2"));

    // The frame lists them behind its area menu: name, folder, file.
    CMainFrame* frame = program.Frame();
    ASSERT_EQ(frame->GetAreaCount(), 2);
    CString name;
    CString folder;
    CString file;
    // Entries count from 0, so 1 is the second area, and a result of 0 means that the three texts
    // were filled in.
    EXPECT_EQ(frame->GetAreaEntry(1, name, folder, file), 0);
    EXPECT_EQ(name, CString("AREA2"));
    EXPECT_EQ(folder, CString("C:\\CUT\\Area2"));
    EXPECT_EQ(file, CString("Kiv.ini"));
}

TEST(KivApp, AnUnreadableCutOutListRaisesItsFileException)
{
    StartedProgram program("cutfile=C:\\KIV\\cut.lst\r\n");
    // Writing below cut.lst makes it a folder: the path exists but cannot be read as a list.
    program.m_machine.Write("C:\\KIV\\cut.lst\\inside", "a folder where the list should be");
    CKivApp& app = program.m_app;
    // The program is not started here, so the shelf the books would go to is made by hand before
    // the list is loaded.
    app.m_pBookShelf = std::make_unique<CKivBookShelf>("SOFTWARE\\KORU\\KIV30", "Directories", "inifile");
    EXPECT_THROW(app.LoadCutOutBooks("C:\\KIV\\cut.lst"), CFileException);
    // A list that is not there is no error and simply adds no books; only one that exists and
    // cannot be read throws.
    EXPECT_NO_THROW(app.LoadCutOutBooks("C:\\KIV\\none.lst"));
}

TEST(KivDocTemplate, EveryFileGoesToTheOneDocument)
{
    CKivDocTemplate docTemplate(128, RUNTIME_CLASS(CKivDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CKivView));
    struct Case { const char* path; CDocTemplate::Confidence expect; };
    // Only .rdd, in either case of letters, is the program's own type. Every other name, even one
    // without an extension, is still accepted as foreign and not refused.
    const Case cases[] = {
        {"C:\\Links\\place.rdd", CDocTemplate::yesAttemptNative},
        {"/home/u/PLACE.RDD", CDocTemplate::yesAttemptNative},
        {"points.csv", CDocTemplate::yesAttemptForeign},
        {"tour.mps", CDocTemplate::yesAttemptForeign},
        {"noextension", CDocTemplate::yesAttemptForeign},
    };
    for (const Case& c : cases) {
        // A pointer that is not null and is never followed. It shows that the call itself sets the
        // match to null, which a variable starting as null could not prove.
        CDocument* match = reinterpret_cast<CDocument*>(&docTemplate);
        EXPECT_EQ(docTemplate.MatchDocType(c.path, match), c.expect) << c.path;
        EXPECT_EQ(match, nullptr);
    }
    CString extension;
    ASSERT_TRUE(docTemplate.GetDocString(extension, CDocTemplate::filterExt));
    // The extension is given with its dot.
    EXPECT_EQ(extension, CString(".rdd"));
}

} // namespace
