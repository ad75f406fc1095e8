// The document's files: the bookmark file made, kept and mended; files
// taken by their kind, and told when they cannot be; a script run once the
// map is ready, at once or at the next idle time; the document stored as
// its own file's text.

#include "startedprogram.h"

#include "app/menuuser.h"

#include "app/points/bookmarkeditdlg.h"
#include "app/points/bookmarklist.h"
#include "app/shell/kivdoc.h"
#include "app/shell/resourceids.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/win/commandids.h"
#include "platform/win/filedialog.h"
#include "platform/files/atomicfile.h"
#include "platform/text/cp932.h"
#include "support/filenode.h"
#include "support/messageboxrecorder.h"
#include "support/ordinaryuser.h"
#include "support/photofixtures.h"
#include "support/widgetinput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr const char* kBookmarks = "C:\\KIV\\Bookmark.txt";
const std::string kNewBookmarkFile = "Vistrano98 Bookmark File\n\n{\nFOLDERNAME:\xD2\xB2\xDD \xCC\xDE\xAF\xB8\xCF\xB0\xB8\n}\n";
// The same folder as the list writes it back on close.
const std::string kWrittenBookmarkFile =
    "Vistrano98 Bookmark File\n\n{\n\tFOLDERNAME:\xD2\xB2\xDD \xCC\xDE\xAF\xB8\xCF\xB0\xB8\n}\n";

CKivDoc* DocumentOf(StartedProgram& program)
{
    return dynamic_cast<CKivDoc*>(program.Frame()->GetActiveDocument());
}

TEST(KivDocBookmarks, TheFileIsMadeKeptOrMendedAndWrittenOnClose)
{
    struct Case { const char* what; const char* before; std::string after; };
    const Case cases[] = {
        {"none yet", nullptr, kWrittenBookmarkFile},
        {"the user's folders, written back from what was read: a line too short is left out",
         "VISTRANO98 BOOKMARK FILE\r\n\r\n{\r\nFOLDERNAME:Trips\r\nLOCATION:x\r\n"
         "\tLOCATION:a,1,2,3,x\r\n}\r\n",
         "Vistrano98 Bookmark File\n\n{\n\tFOLDERNAME:Trips\n\tLOCATION:a,1,2,3,x\n}\n"},
        {"empty", "", kWrittenBookmarkFile},
        {"not a bookmark file: kept", "[points]\r\n", "[points]\r\n"},
    };
    for (const Case& c : cases) {
        StartedProgram program(std::string("bookmarkfile=") + kBookmarks + "\r\n");
        if (c.before)
            program.m_machine.Write(kBookmarks, c.before);
        const wintest::MessageBoxRecorder told;
        ASSERT_TRUE(program.Start()) << c.what;
        EXPECT_EQ(told.Texts().size(), c.before && c.after == c.before ? 1u : 0u) << c.what << ": told only of a file kept";
        if (c.after == kWrittenBookmarkFile) {
            EXPECT_EQ(program.m_machine.Read(kBookmarks), kNewBookmarkFile) << c.what << ": written at the start";
        }
        program.Close();
        EXPECT_EQ(program.m_machine.Read(kBookmarks), c.after) << c.what;
    }
}

// A file the setting names that is not a bookmark file (its header lost, or
// another file named by mistake) is the user's: it is told once at the
// start, the row to add says why nothing is added, and the file stays byte
// for byte.
TEST(KivDocBookmarks, AFileThatIsNotABookmarkFileIsToldAndKept)
{
    const std::string withoutHeader = "Bookmarks of mine\r\n\r\n{\r\n\tFOLDERNAME:main\r\n"
                                      "\tLOCATION:Tokyo,128000000,503000000,25000,\r\n"
                                      "\tLOCATION:Osaka,124000000,487000000,25000,\r\n}\r\n";
    const std::string photo = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00";
    for (const std::string& bytes : {withoutHeader, photo}) {
        StartedProgram program(std::string("bookmarkfile=") + kBookmarks + "\r\n");
        program.m_machine.Write(kBookmarks, bytes);
        const std::string path = program.m_machine.Native(kBookmarks);
        const wintest::MessageBoxRecorder told;
        ASSERT_TRUE(program.Start());
        EXPECT_EQ(told.Texts(), std::vector<std::string>{path + "はﾌﾞｯｸﾏｰｸﾌｧｲﾙではありません。"});
        EXPECT_EQ(program.m_machine.Read(kBookmarks), bytes) << "after the start";

        ASSERT_TRUE(programtest::ChooseMenuRow(program.Frame(), ID_BOOKMARK_FIRST_FOLDER + 1));
        EXPECT_EQ(told.Texts().back(), path + "はﾌﾞｯｸﾏｰｸﾌｧｲﾙではありません。\nﾌﾞｯｸﾏｰｸの追加と編集はできません。");
        program.Close();
        EXPECT_EQ(told.Texts().size(), 2u) << "the close says nothing more";
        EXPECT_EQ(program.m_machine.Read(kBookmarks), bytes);
    }
}

// The settings go bad while the program runs, the person adds a folder to
// the bookmarks, and the program closes: the folder reaches the file read
// at the start, or one message names that file; the file is never
// damaged. Run as a person who may not read every file. A full disk is
// made where every file is written: at its temporary file.
TEST(KivDocBookmarks, AFolderAddedWhileTheSettingsGoBadIsWrittenOrTold)
{
    const std::string before = "Vistrano98 Bookmark File\n\n{\n\tFOLDERNAME:main\n}\n";
    const std::string withFolder = "Vistrano98 Bookmark File\n\n{\n\tFOLDERNAME:main\n\t{\n\t\tFOLDERNAME:" +
                                   platform::text::Cp932Literal("新規ﾌｫﾙﾀﾞ") + "\n\t}\n}\n";
    // The machine's registry, while a program's machine lives.
    const auto hive = [] { return std::string(std::getenv("KIV_REGISTRY")) + "/HKEY_LOCAL_MACHINE.reg"; };
    struct Fault {
        const char* what;
        std::function<void(ProgramMachine&)> make;
        bool written;  // else told
    };
    const auto chmod = [](const std::string& path, mode_t mode) { ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path; };
    const Fault faults[] = {
        {"the environment file made unreadable",
         [&](ProgramMachine& machine) { chmod(machine.Native("C:\\KIV\\Kiv.ini"), 0); }, true},
        {"the environment file removed", [](ProgramMachine& machine) { machine.Remove("C:\\KIV\\Kiv.ini"); }, true},
        {"the environment file rewritten without [environ]",
         [](ProgramMachine& machine) { machine.Write("C:\\KIV\\Kiv.ini", "[works]\r\nprofile=\r\n"); }, true},
        {"the registry hive made unreadable", [&](ProgramMachine&) { chmod(hive(), 0); }, true},
        {"the registry hive damaged",
         [](ProgramMachine& machine) { machine.SetRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\r\n"); }, true},
        {"the settings folder made read-only", [&](ProgramMachine& machine) { chmod(machine.Native("C:\\KIV"), 0555); },
         false},
        {"the settings folder full",
         [](ProgramMachine&) { platform::files::testing::FailTemporaryFilesAfter(0); }, false},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        StartedProgram program(std::string("bookmarkfile=") + kBookmarks + "\r\n");
        program.m_machine.Write(kBookmarks, before);
        const std::string path = program.m_machine.Native(kBookmarks);
        {
            const OrdinaryFileUser person(program.m_machine.Folders());
            ASSERT_TRUE(program.Start());
            CBookmarkList* bookmarks = DocumentOf(program)->GetBookmarks();
            ASSERT_NE(bookmarks, nullptr);
            ASSERT_TRUE(programtest::ChooseMenuRow(program.Frame(), ID_BOOKMARK_EDIT));
            CTreeCtrl& tree = bookmarks->GetEditDialog()->GetTree();
            ASSERT_TRUE(tree.SelectItem(tree.GetRootItem()));
            ASSERT_TRUE(programtest::ChooseMenuRow(bookmarks->GetEditDialog(), CBookmarkEditDlg::ID_NEW_FOLDER));
            ASSERT_NE(tree.GetEditControl(), nullptr);
            wintest::SendKey(tree.GetEditControl()->GetWidget(), Qt::Key_Escape);

            fault.make(program.m_machine);
            const wintest::MessageBoxRecorder told;
            program.Close();
            platform::files::testing::FailTemporaryFilesAfter(-1);
            ::chmod(program.m_machine.Native("C:\\KIV").c_str(), 0755);
            const auto naming = std::count_if(told.Texts().begin(), told.Texts().end(), [&](const std::string& text) {
                return text == path + "に書き込めませんでした。";
            });
            EXPECT_EQ(naming, fault.written ? 0 : 1);
        }
        EXPECT_EQ(program.m_machine.Read(kBookmarks), fault.written ? withFolder : before);
    }
}

TEST(KivDocBookmarks, AFileThatCannotBeWrittenIsToldAndTheCloseGoesOn)
{
    StartedProgram program(std::string("bookmarkfile=") + kBookmarks + "\r\n");
    ASSERT_TRUE(program.Start());
    // The folder goes: the file can be written neither in place nor beside.
    program.m_machine.Remove("C:\\KIV\\Bookmark.txt");
    program.m_machine.Write("C:\\KIV\\Bookmark.txt\\inside", "a folder now");
    const wintest::MessageBoxRecorder told;
    program.Close();
    EXPECT_EQ(told.Texts().size(), 1u);
    EXPECT_EQ(program.Frame(), nullptr) << "closed";
}

// What stands at the bookmark file's place when the program closes: a pipe
// or a socket, there or at the end of a link, is no file to write the list
// into. One message names the file, the close goes on, and the pipe or
// socket stays as it was; a link to a regular file is written through and
// stays a link.
TEST(KivDocBookmarks, APipeOrASocketInTheFilesPlaceIsToldAndKept)
{
    for (const FileStand& stand : kSaveStands) {
        SCOPED_TRACE(stand.what);
        StartedProgram program(std::string("bookmarkfile=") + kBookmarks + "\r\n");
        ASSERT_TRUE(program.Start());
        const std::string path = program.m_machine.Native(kBookmarks);
        program.m_machine.Remove(kBookmarks);
        const MadeStand made(path, stand);
        ASSERT_TRUE(made.Made());
        const wintest::MessageBoxRecorder told;
        program.Close();
        EXPECT_EQ(program.Frame(), nullptr) << "closed";
        EXPECT_FALSE(made.WaitedOn());
        if (stand.kind == std::string("file")) {
            EXPECT_EQ(told.Texts(), std::vector<std::string>{});
            EXPECT_EQ(KindAt(made.NodePath()), "file:" + kWrittenBookmarkFile);
        } else {
            EXPECT_EQ(told.Texts(), std::vector<std::string>{path + "に書き込めませんでした。"});
            EXPECT_EQ(KindAt(made.NodePath()), stand.kind);
        }
        EXPECT_EQ(KindAt(path), stand.linked ? "-> node" : stand.kind);
    }
}

TEST(KivDocOpen, FilesAreTakenByTheirKind)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CKivDoc* doc = DocumentOf(program);
    struct Case { const char* stored; std::string bytes; BOOL taken; int boxes; };
    const Case cases[] = {
        {"C:\\F\\tour.MPS", "zazodoraz script;", TRUE, 0},
        {"C:\\F\\link.rdd", "x", TRUE, 0},
        {"C:\\F\\photo.jpeg", photofixtures::SolidJpeg(8, 8, 10, 20, 30), TRUE, 0},
        {"C:\\F\\empty.jpg", "", TRUE, 1},  // told it cannot be opened
        // Kinds the document does not open: told so.
        {"C:\\F\\points.rdc", "x", FALSE, 1},
        {"C:\\F\\points.csv", "x", FALSE, 1},
        {"C:\\F\\notes.txt", "x", FALSE, 1},
    };
    for (const Case& c : cases) {
        program.m_machine.Write(c.stored, c.bytes);
        const wintest::MessageBoxRecorder boxes;
        EXPECT_EQ(doc->OnOpenDocument(program.m_machine.Native(c.stored).c_str()), c.taken) << c.stored;
        EXPECT_EQ(boxes.Texts().size(), static_cast<size_t>(c.boxes)) << c.stored;
    }
    EXPECT_EQ(doc->m_strScriptPath, CString(program.m_machine.Native("C:\\F\\tour.MPS").c_str()));
    EXPECT_EQ(doc->m_strPhotoPath, CString(program.m_machine.Native("C:\\F\\photo.jpeg").c_str()));
}

TEST(KivDocOpen, AScriptOpenedBeforeTheMapIsReadyRunsOnceAtTheNextIdleTime)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CKivDoc* doc = DocumentOf(program);
    program.m_machine.Write("C:\\F\\tour.mps", "zazodoraz script;\r\n");
    const std::string path = program.m_machine.Native("C:\\F\\tour.mps");

    doc->m_bScriptsReady = FALSE;
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    EXPECT_EQ(doc->m_pScript, nullptr) << "not before the map is ready";
    EXPECT_TRUE(doc->OnIdle()) << "still waiting";
    doc->m_bScriptsReady = TRUE;
    EXPECT_FALSE(doc->OnIdle());
    ASSERT_NE(doc->m_pScript, nullptr);
    EXPECT_EQ(doc->m_pScript->GetPath(), CString(path.c_str()));
    const CMPSControler* running = doc->m_pScript.get();
    EXPECT_FALSE(doc->OnIdle());
    EXPECT_EQ(doc->m_pScript.get(), running) << "run once";

    // Once the map is ready a script runs at once, and idle time does not
    // run it again.
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    running = doc->m_pScript.get();
    ASSERT_NE(running, nullptr);
    EXPECT_FALSE(doc->OnIdle());
    EXPECT_EQ(doc->m_pScript.get(), running);
}

// Opens the file as a person does: Ctrl+O, the file chosen in the dialog.
void OpenByTheFileDialog(StartedProgram& program, const std::string& path)
{
    SetFileDialogAnswerer([&path](const CFileDialogRequest&, CString& chosen) {
        chosen = path.c_str();
        return IDOK;
    });
    programtest::PressKey(program.Frame(), Qt::Key_O, Qt::ControlModifier);
    SetFileDialogAnswerer(nullptr);
}

// A script that cannot be read, opened by File > 開く before the map is
// ready for scripts (as a file handed to a program that has just started)
// or once it is: told at once, kept out of the recent files, and the frame
// keeps its title; nothing runs once the map is ready.
TEST(KivDocOpen, AScriptThatCannotBeReadIsToldAtOnceWhetherTheMapIsReadyOrNot)
{
    for (const BOOL ready : {FALSE, TRUE}) {
        SCOPED_TRACE(ready ? "ready" : "not ready");
        StartedProgram program;
        ASSERT_TRUE(program.Start());
        CKivDoc* doc = DocumentOf(program);
        program.m_machine.Write("C:\\F\\noise.mps", "\x01\x02\x03");
        const std::string path = program.m_machine.Native("C:\\F\\noise.mps");
        const QString rowBefore = programtest::MenuRow(program.Frame(), ID_FILE_MRU_FILE1)->text();
        const CString titleBefore = doc->GetTitle();
        doc->m_bScriptsReady = ready;
        const wintest::MessageBoxRecorder boxes;
        OpenByTheFileDialog(program, path);
        EXPECT_EQ(boxes.Texts(),
                  std::vector<std::string>{path + "を読み込めません。\nﾏｯﾌﾟｻｰﾊﾞｽｸﾘﾌﾟﾄの文がありません。"});
        EXPECT_EQ(programtest::MenuRow(program.Frame(), ID_FILE_MRU_FILE1)->text(), rowBefore);
        EXPECT_EQ(doc->GetTitle(), titleBefore);
        EXPECT_EQ(doc->m_strScriptPath, CString());
        doc->m_bScriptsReady = TRUE;
        EXPECT_FALSE(doc->OnIdle());
        EXPECT_EQ(doc->m_pScript, nullptr);
        EXPECT_EQ(boxes.Texts().size(), 1u);
    }
}

// A script opened before the map is ready for scripts and closed by its
// menu row before it is never starts once the map is ready.
TEST(KivDocOpen, AScriptClosedBeforeTheMapIsReadyNeverStarts)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CKivDoc* doc = DocumentOf(program);
    program.m_machine.Write("C:\\F\\tour.mps", "point pos=\"35.5,139.5\" str=\"Station\"");
    const std::string path = program.m_machine.Native("C:\\F\\tour.mps");
    doc->m_bScriptsReady = FALSE;
    OpenByTheFileDialog(program, path);
    ASSERT_EQ(doc->m_strScriptPath, CString(path.c_str()));
    ASSERT_TRUE(programtest::ChooseMenuRow(program.Frame(), ID_SCRIPT_CLOSE));
    doc->m_bScriptsReady = TRUE;
    doc->OnIdle();
    EXPECT_EQ(doc->m_pScript, nullptr);
    EXPECT_EQ(doc->m_strScriptPath, CString());
}

TEST(KivDocOpen, AStyleFileThatCannotBeReadIsToldOnceWhenTheFirstScriptRuns)
{
    StartedProgram program;
    program.m_machine.Remove("C:\\KIV\\stock.mps");
    ASSERT_TRUE(program.Start());
    CKivDoc* doc = DocumentOf(program);
    EXPECT_EQ(doc->m_pGenreTable->GetName(0), "Default");
    program.m_machine.Write("C:\\F\\tour.mps", "point pos=\"35.5,139.5\" str=\"Station\"");
    const std::string path = program.m_machine.Native("C:\\F\\tour.mps");
    const wintest::MessageBoxRecorder boxes;
    ASSERT_TRUE(doc->RunScript(path.c_str()));
    EXPECT_EQ(doc->m_pGenreObjects->GetObjects().size(), 1u);
    ASSERT_TRUE(doc->RunScript(path.c_str()));
    EXPECT_EQ(doc->m_pGenreObjects->GetObjects().size(), 1u) << "the run before is cleared";
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find("stock.mps"), std::string::npos) << boxes.Texts()[0];
    doc->CloseScript();
    EXPECT_TRUE(doc->m_pGenreObjects->GetObjects().empty());
}

TEST(KivDocSerialize, StoringCopiesTheDocumentsOwnFileAndLoadingReadsNothing)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CKivDoc* doc = DocumentOf(program);
    program.m_machine.Write("C:\\F\\link.rdd", "first\r\nsecond\r\n");
    doc->SetPathName(program.m_machine.Native("C:\\F\\link.rdd").c_str(), FALSE);
    CMemFile stored;
    {
        CArchive archive(&stored, CArchive::store);
        doc->Serialize(archive);
        archive.Close();
    }
    const auto length = static_cast<size_t>(stored.GetLength());
    std::string bytes(length, '\0');
    stored.SeekToBegin();
    stored.Read(bytes.data(), static_cast<UINT>(length));
    EXPECT_EQ(bytes, "first\r\nsecond\r\n");
}

// Saving copies the document's own file: when that cannot be read (gone, or
// a folder in its place) the save fails, tells the user, and writes nothing.
TEST(KivDocSerialize, ASaveWhoseOwnFileCannotBeReadFailsAndWritesNothing)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CKivDoc* doc = DocumentOf(program);
    const std::string own = program.m_machine.Native("C:\\F\\link.rdd");
    const std::string copy = program.m_machine.Native("C:\\F\\copy.rdd");
    doc->SetPathName(own.c_str(), FALSE);
    const wintest::MessageBoxRecorder told;
    for (const bool folder : {false, true}) {
        if (folder)
            program.m_machine.Write("C:\\F\\link.rdd\\inside", "a folder now");
        EXPECT_FALSE(doc->OnSaveDocument(copy.c_str()));
        EXPECT_FALSE(std::filesystem::exists(copy));
        ASSERT_EQ(told.Texts().size(), folder ? 2u : 1u);
        EXPECT_NE(told.Texts().back().find(copy), std::string::npos);
    }
    program.m_machine.Remove("C:\\F\\link.rdd");
    program.m_machine.Write("C:\\F\\link.rdd", "whole\r\n");
    EXPECT_TRUE(doc->OnSaveDocument(copy.c_str()));
    EXPECT_EQ(program.m_machine.Read("C:\\F\\copy.rdd"), "whole\r\n");
}

// "Save as" (57604) of the working file: the name the user gives, a copy of
// the file's text written there, and the document moved to it; a cancel or
// the file's own name changes nothing.
TEST(KivDocSerialize, SaveAsWritesTheWorkingFileUnderTheNameGivenAndMovesTheDocumentThere)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CKivDoc* doc = DocumentOf(program);
    const std::string own = program.m_machine.Native("C:\\F\\route.rdd");
    const std::string copy = program.m_machine.Native("C:\\F\\copy.rdd");
    program.m_machine.Write("C:\\F\\route.rdd", "first\r\nsecond\r\n");
    doc->SetPathName(own.c_str(), FALSE);
    struct Case {
        const char* what;
        int answer;
        std::string chosen;
        std::string pathAfter;
    };
    const Case cases[] = {
        {"cancelled", IDCANCEL, copy, own},
        {"its own name", IDOK, own, own},
        {"another name", IDOK, copy, copy},
    };
    for (const Case& c : cases) {
        CFileDialogRequest seen{};
        CString offered;
        SetFileDialogAnswerer([&](const CFileDialogRequest& request, CString& path) {
            seen = request;
            offered = path;
            path = c.chosen.c_str();
            return c.answer;
        });
        const std::string before = doc->GetPathName().str();
        program.Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
        SetFileDialogAnswerer(nullptr);
        EXPECT_FALSE(seen.bOpenFileDialog) << c.what;
        EXPECT_TRUE(seen.dwFlags & OFN_OVERWRITEPROMPT) << c.what;
        EXPECT_EQ(offered.str(), before) << "the current path is offered, " << c.what;
        EXPECT_EQ(doc->GetPathName().str(), c.pathAfter) << c.what;
        EXPECT_EQ(program.m_machine.Read("C:\\F\\route.rdd"), "first\r\nsecond\r\n") << c.what;
        EXPECT_EQ(std::filesystem::exists(copy), c.pathAfter == copy) << c.what;
    }
    EXPECT_EQ(program.m_machine.Read("C:\\F\\copy.rdd"), "first\r\nsecond\r\n");
}

} // namespace
