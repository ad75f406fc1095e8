// The document's files: the bookmark file made, kept and mended; files
// taken by their kind; a script run once the map is ready, at once or at
// the next idle time; the document stored as its own file's text.

#include "startedprogram.h"

#include "app/shell/kivdoc.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/win/commandids.h"
#include "platform/win/filedialog.h"
#include "support/messageboxrecorder.h"
#include "support/photofixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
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
        {"not a bookmark file", "[points]\r\n", kWrittenBookmarkFile},
    };
    for (const Case& c : cases) {
        StartedProgram program(std::string("bookmarkfile=") + kBookmarks + "\r\n");
        if (c.before)
            program.m_machine.Write(kBookmarks, c.before);
        ASSERT_TRUE(program.Start()) << c.what;
        if (!c.before || c.after == kWrittenBookmarkFile) {
            EXPECT_EQ(program.m_machine.Read(kBookmarks), kNewBookmarkFile) << c.what << ": written at the start";
        }
        program.Close();
        EXPECT_EQ(program.m_machine.Read(kBookmarks), c.after) << c.what;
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

TEST(KivDocOpen, FilesAreTakenByTheirKind)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CKivDoc* doc = DocumentOf(program);
    struct Case { const char* stored; std::string bytes; BOOL taken; int boxes; };
    const Case cases[] = {
        {"C:\\F\\tour.MPS", "[MPS]", TRUE, 0},
        {"C:\\F\\link.rdd", "x", TRUE, 0},
        {"C:\\F\\photo.jpeg", photofixtures::SolidJpeg(8, 8, 10, 20, 30), TRUE, 0},
        {"C:\\F\\empty.jpg", "", TRUE, 1},  // told it cannot be opened
        {"C:\\F\\points.rdc", "x", FALSE, 0},
        {"C:\\F\\points.csv", "x", FALSE, 0},
        {"C:\\F\\notes.txt", "x", FALSE, 0},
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
