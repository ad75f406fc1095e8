// The map-server script runner in the program on the fake map: its colour
// mode and bar texts, debug-mode steps, and what its pick, input and links
// hand to the desktop.

#include "mapprogram.h"

#include "app/points/genreobjectlist.h"
#include "app/points/mpsscript.h"
#include "app/points/steprundialog.h"
#include "platform/text/cp932.h"
#include "platform/win/listctrl.h"
#include "support/dialogdriver.h"

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// Qt calls a URL handler by the name of its slot through the meta-object system, so this class
// needs Q_OBJECT and, being declared in a source file, the .moc file included at the very end.
class CRecordedUrls : public QObject {
    Q_OBJECT
public:
    // In the order the URLs were opened; the tests compare that order too.
    std::vector<std::string> m_urls;
public slots:
    // DesktopRecorder registers this slot as the string "open", which the compiler cannot check,
    // so both names have to change together. FullyEncoded percent-encodes blanks and Japanese
    // characters, the form in which the expected file URLs are built as well.
    void open(const QUrl& url) { m_urls.push_back(url.toString(QUrl::FullyEncoded).toStdString()); }
};

// The desktop's handlers for the schemes a script might reach, recorded.
class DesktopRecorder {
public:
    // Registration holds for the whole process. From here on an openUrl with one of these schemes
    // calls m_handler instead of starting a browser or a viewer. A second recorder alive at the
    // same time would take the schemes over, so the tests keep one at a time.
    DesktopRecorder()
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, &m_handler, "open");
    }
    // This body runs before m_handler is destroyed, so the schemes are given up while the handler
    // still exists and go back to the desktop.
    ~DesktopRecorder()
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    // A copy's destructor would unregister the schemes while the original is still recording.
    DesktopRecorder(const DesktopRecorder&) = delete;
    DesktopRecorder& operator=(const DesktopRecorder&) = delete;
    // A live view rather than a snapshot: URLs opened later appear through the same reference.
    const std::vector<std::string>& Urls() const { return m_handler.m_urls; }

private:
    // The file scheme stands beside the web ones so that a link which should be refused but opens
    // shows up as a recorded URL.
    static constexpr const char* kSchemes[] = {"http", "https", "ftp", "file"};
    CRecordedUrls m_handler;
};

// Gives "" while the message window is hidden, whatever text its control still holds, so "" after
// a close means that no message is on show.
std::string MessageText(CMainFrame* frame)
{
    CMPSMessageDialog& window = frame->m_wndMessageBar.GetMessageWindow();
    CString text;
    if (window.IsWindowVisible())
        window.GetDlgItemText(CMPSMessageDialog::IDC_MESSAGE, text);
    return std::string(text.view());
}

// An item that does not exist gives "" just as an empty one does. The debug test therefore reads
// "T" from item 1217 before it expects "" there.
std::string BarText(CMainFrame* frame, int id)
{
    const CWnd* item = frame->m_wndMessageBar.GetDlgItem(id);
    if (!item)
        return {};
    CString text;
    item->GetWindowText(text);
    return std::string(text.view());
}

// A window point (0, 0) at 35.51 N 139.49 E, 0.1 second of arc a pixel:
// the script's point at 35.5 N 139.5 E is at (100, 100).
constexpr const char* kProjection = "Projection=127836000 502164000 360\nPalettes=Normal|0;Gray|1;Half|2\nPaletteID=0";

// Members are built in declaration order and destroyed in reverse: the machine is there before the
// program starts and stays until the program is gone. Swapping the two would break that.
class MpsControlerTest : public ::testing::Test {
protected:
    // The path is fixed, so a second call replaces the script of the first. Tests name files by
    // their Windows path, while RunScript takes the path that Native makes of it.
    std::string Write(const std::string& text)
    {
        m_machine.Write("C:\\MPS\\tour\\s.mps", text);
        return m_machine.Native("C:\\MPS\\tour\\s.mps");
    }

    MapMachine m_machine;
    MapProgram m_program;
};

TEST_F(MpsControlerTest, ARunShowsItsColourThemeAndMessageAndClosingRestoresTheColour)
{
    ASSERT_TRUE(m_program.Ready());
    CKivDoc* doc = m_program.m_doc;
    // Has to come before the run: the projection lists the palettes in which the script's mapcolor
    // is looked up.
    FakeScript(doc->m_map, kProjection);
    const std::string path =
        Write("point pos=\"35.5,139.5\" str=\"Station\";\ndisp mapcolor=\"GRAY\" area=\"current\";\n"
              "theme str=\"Trains\"; message str=\"Hello\"");
    ASSERT_TRUE(doc->RunScript(path.c_str()));
    // "GRAY" in the script finds the entry Gray|1 of kProjection, so the name matches whatever its
    // case, and the map goes from palette 0 to 1.
    EXPECT_EQ(doc->m_map.GetPaletteID(), 1);
    EXPECT_EQ(BarText(m_program.m_frame, 1217), "Trains");
    EXPECT_EQ(MessageText(m_program.m_frame), "Hello");
    // Closing undoes the run. The palette goes back to 0, the one kProjection had set before the
    // script changed it, and the script's point leaves the object list.
    doc->CloseScript();
    EXPECT_EQ(MessageText(m_program.m_frame), "");
    EXPECT_EQ(doc->m_map.GetPaletteID(), 0);
    EXPECT_TRUE(doc->m_pGenreObjects->GetObjects().empty());
}

TEST_F(MpsControlerTest, DebugModeStepsAndRewindsToAnEmptyMap)
{
    ASSERT_TRUE(m_program.Ready());
    CKivDoc* doc = m_program.m_doc;
    // Set before RunScript: with the flag on, the run loads the statements and then waits for the
    // step dialog instead of carrying them out.
    doc->m_bScriptDebug = TRUE;
    ASSERT_TRUE(
        doc->RunScript(Write("point pos=\"35.5,139.5\";\n  point pos=\"35.6,139.6\"; theme str=\"T\"").c_str()));
    // Borrowed from the document, which owns the runner. Neither this pointer nor the dialog
    // reference is used after CloseScript.
    CMPSControler* runner = doc->m_pScript.get();
    EXPECT_TRUE(doc->m_pGenreObjects->GetObjects().empty()) << "nothing runs before the first step";
    CStepRunDialog& dialog = runner->GetStepDialog();
    ASSERT_TRUE(dialog.GetSafeHwnd());
    auto* list = dynamic_cast<CListCtrl*>(dialog.GetDlgItem(CStepRunDialog::IDC_LINES));
    ASSERT_NE(list, nullptr);
    // Rows stand for statements, not for lines of text: the script's two lines hold three
    // statements.
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(std::string(list->GetItemText(0, 0).view()), "   1| point pos=\"35.5,139.5\" ;");
    // The statement is written out anew rather than copied: the two blanks before it in the script
    // are gone and " ;" closes it.
    EXPECT_EQ(std::string(list->GetItemText(1, 0).view()), "   2| point pos=\"35.6,139.6\" ;");
    EXPECT_EQ(dialog.GetDlgItemInt(CStepRunDialog::IDC_COUNT), 3u);
    // The selection shows the next statement; another row cannot take it.
    list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // A search from -1 starts at row 0 and returns the first selected row.
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 0);

    // One step runs statement 0 and moves on to the next. GetCurrentLine counts from 0 and
    // IDC_CURRENT from 1, hence 1 and 2 below for the same statement.
    wintest::Click(dialog.GetWidget(), CStepRunDialog::IDC_STEP);
    EXPECT_EQ(doc->m_pGenreObjects->GetObjects().size(), 1u);
    EXPECT_EQ(runner->GetCurrentLine(), 1);
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(dialog.GetDlgItemInt(CStepRunDialog::IDC_CURRENT), 2u);

    // Goes on from the current statement, not from the start: one point joins the one already
    // there, which makes 2 and not 3.
    wintest::Click(dialog.GetWidget(), CStepRunDialog::IDC_RUN_ALL);
    EXPECT_EQ(doc->m_pGenreObjects->GetObjects().size(), 2u);
    EXPECT_EQ(BarText(m_program.m_frame, 1217), "T");
    // With no statement left there is nothing to step to, so both buttons are disabled until the
    // rewind.
    EXPECT_FALSE(dialog.GetDlgItem(CStepRunDialog::IDC_STEP)->IsWindowEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(CStepRunDialog::IDC_RUN_ALL)->IsWindowEnabled());

    // A rewind takes back what the statements did as well as the position, so a second pass would
    // not add its points to those of the first.
    wintest::Click(dialog.GetWidget(), CStepRunDialog::IDC_REWIND);
    EXPECT_TRUE(doc->m_pGenreObjects->GetObjects().empty());
    EXPECT_EQ(runner->GetCurrentLine(), 0);
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(BarText(m_program.m_frame, 1217), "");
    EXPECT_TRUE(dialog.GetDlgItem(CStepRunDialog::IDC_STEP)->IsWindowEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(CStepRunDialog::IDC_RUN_ALL)->IsWindowEnabled());

    // Switching the debug mode off closes the dialog at once, and on again
    // brings it back.
    m_program.m_frame->SendMessage(WM_COMMAND, 32772);
    // The command toggles the document's flag. The dialog object outlives its window, so the
    // reference can still be asked for a handle, and the second command gives the same object a
    // window again.
    EXPECT_FALSE(doc->m_bScriptDebug);
    EXPECT_FALSE(dialog.GetSafeHwnd());
    m_program.m_frame->SendMessage(WM_COMMAND, 32772);
    EXPECT_TRUE(dialog.GetSafeHwnd());
    doc->CloseScript();
    doc->m_bScriptDebug = FALSE;
}

TEST_F(MpsControlerTest, PickAndInputQueriesGoToWebPagesOnly)
{
    ASSERT_TRUE(m_program.Ready());
    CKivDoc* doc = m_program.m_doc;
    FakeScript(doc->m_map, kProjection);
    DesktopRecorder desktop;
    ASSERT_TRUE(doc->RunScript(Write("point pos=\"35.5,139.5\" str=\"Station\" oid=\"77\";\n"
                                     "pick str=\"Choose\" cgi=\"http://s.test/p\" param=\"k=v\";\n"
                                     "input type=\"point\" str=\"Where\" cgi=\"http://s.test/i\" format=\"1\"")
                                   .c_str()));
    CMPSControler* runner = doc->m_pScript.get();
    EXPECT_TRUE(runner->IsPickMode());
    ASSERT_TRUE(runner->IsInputWaiting());
    // Kind 1 is what type="point" in the input statement gives.
    EXPECT_EQ(runner->GetInputKind(), 1);
    // The bar's button before any click on the map: the input stays armed.
    m_program.m_frame->SendMessage(WM_COMMAND, CMessageDialogBar::IDC_MODE);
    EXPECT_TRUE(runner->IsInputWaiting());
    EXPECT_TRUE(m_program.m_frame->m_wndMessageBar.GetDlgItem(CMessageDialogBar::IDC_MODE)->IsWindowVisible());
    // Running the script and pressing the button open no page; that takes an object picked or a
    // point submitted.
    EXPECT_TRUE(desktop.Urls().empty());
    // A click that misses returns false and leaves the pick mode on for another try.
    EXPECT_FALSE(runner->OpenObjectQuery(CPoint(400, 400), &doc->m_map)) << "no object there";
    EXPECT_TRUE(runner->IsPickMode());
    // The point lies 0.01 degree south and east of the window's corner, or 36,000 thousandths of a
    // second of arc; at 360 a pixel in kProjection that makes 100 pixels each way. The hit ends
    // the pick mode.
    EXPECT_TRUE(runner->OpenObjectQuery(CPoint(100, 100), &doc->m_map));
    EXPECT_FALSE(runner->IsPickMode());
    // Latitude, then longitude, in thousandths of a second of arc: 3,600,000 to a degree and
    // 60,000 to a minute. 35 degrees 30 minutes is 126,000,000 + 1,800,000 = 127,800,000.
    const long point[] = {35 * 3'600'000 + 30 * 60'000, 139 * 3'600'000};
    EXPECT_TRUE(runner->SubmitInput(point));
    EXPECT_FALSE(runner->IsInputWaiting());
    // The script's param comes before the object's oid. format="1" gives the position as separate
    // lat and long fields; the pages below, without it, get a single pnt field.
    EXPECT_EQ(desktop.Urls(), (std::vector<std::string>{"http://s.test/p?k=v&oid=77",
                                                        "http://s.test/i?num=1&lat=35.5000000&long=139.0000000"}));

    // An ftp server's page is queried as a web page is; a file, or a
    // scheme without its server, is refused.
    struct Page { const char* page; std::vector<std::string> opened; };
    const Page pages[] = {
        {"ftp://s.test/p", {"ftp://s.test/p?oid=5", "ftp://s.test/p?num=1&pnt=35.5000000,139.0000000"}},
        {"FTP://s.test/p", {"ftp://s.test/p?oid=5", "ftp://s.test/p?num=1&pnt=35.5000000,139.0000000"}},
        {"ftp://", {}},
        {"file:///etc/passwd", {}},
    };
    for (const Page& c : pages) {
        // The scripts follow one another without a CloseScript, so a new run has to replace the
        // pick and input of the one before.
        ASSERT_TRUE(doc->RunScript(Write(std::string("point pos=\"35.5,139.5\" str=\"S\" oid=\"5\";\npick cgi=\"") +
                                         c.page + "\";\ninput type=\"point\" cgi=\"" + c.page + "\"")
                                       .c_str()));
        const size_t before = desktop.Urls().size();
        EXPECT_EQ(doc->m_pScript->OpenObjectQuery(CPoint(100, 100), &doc->m_map), !c.opened.empty()) << c.page;
        EXPECT_EQ(doc->m_pScript->SubmitInput(point), !c.opened.empty()) << c.page;
        // The recorder serves the whole test, so the URLs from before this page are skipped.
        // Iterator offsets are signed, hence the cast.
        EXPECT_EQ(std::vector<std::string>(desktop.Urls().begin() + static_cast<std::ptrdiff_t>(before), desktop.Urls().end()),
                  c.opened)
            << c.page;
    }
    doc->CloseScript();
}

TEST_F(MpsControlerTest, LinksOpenWebPagesAndDocumentsUnderTheScriptsFolder)
{
    ASSERT_TRUE(m_program.Ready());
    CKivDoc* doc = m_program.m_doc;
    m_machine.Write("C:\\MPS\\tour\\a.html", "<p>");
    m_machine.Write("C:\\MPS\\info\\b.html", "<p>");
    // The file exists, so its refusal below comes from what it is and not from its absence.
    m_machine.Write("C:\\MPS\\tour\\run.exe", "MZ");
    struct Case { const char* link; const char* opened; };
    // Relative links start in the script's folder C:\MPS\tour, so "../info/b.html" is
    // C:\MPS\info\b.html. "(jp1000)" falls back to that folder here, where the map has no contents
    // book. An ftp link is refused, although pick and input queries accept such a server.
    const Case cases[] = {
        {"http://s.test/x.html", "http://s.test/x.html"},
        {"a.html", "C:\\MPS\\tour\\a.html"},
        {"./a.html", "C:\\MPS\\tour\\a.html"},
        {"../info/b.html", "C:\\MPS\\info\\b.html"},
        {"(jp1000)a.html", "C:\\MPS\\tour\\a.html"},
        {"../../../../../../../../../../../../../../../../b.html", nullptr},
        {"run.exe", nullptr},
        {"ftp://s.test/x", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        FakeScript(doc->m_map, kProjection);
        // A recorder for each case starts empty, so the comparison below covers this link alone.
        DesktopRecorder desktop;
        ASSERT_TRUE(doc->RunScript(
            Write(std::string("point pos=\"35.5,139.5\" str=\"S\" url=\"") + c.link + "\"").c_str()));
        EXPECT_EQ(doc->m_pScript->OpenObjectLink(100, 100), c.opened ? TRUE : FALSE) << c.link;
        std::vector<std::string> expected;
        if (c.opened) {
            const std::string target = c.opened;
            // rfind from position 0 tests for a prefix. A web link is expected as written; a path
            // becomes a file URL with the encoding CRecordedUrls uses, or equal files would
            // compare as different strings.
            expected.push_back(target.rfind("http", 0) == 0
                                   ? target
                                   : QUrl::fromLocalFile(QString::fromStdString(m_machine.Native(c.opened)))
                                         .toString(QUrl::FullyEncoded)
                                         .toStdString());
        }
        EXPECT_EQ(desktop.Urls(), expected) << c.link;
        doc->CloseScript();
    }
}

// Beside the two map books, the contents book "KIV1010" with its contents
// folder, and an add-on folder for the scripts that come from the web.
class ContentsMachine : public MapMachine {
public:
    ContentsMachine() : MapMachine("addondirectory=C:\\ADDON\r\naddonlistfile=addon.lst\r\n")
    {
        WriteTestBook(*this, "C:\\BOOK101", "Kanto", "Kiv.ini");
        // Follows WriteTestBook, whose Kiv.ini it reads back and extends. The setting goes last,
        // and the test with the Japanese folders relies on that when it cuts the text from there
        // to its end.
        Write("C:\\BOOK101\\Kiv.ini", Read("C:\\BOOK101\\Kiv.ini") + "jp1000path=C:\\JP1000\r\n");
        SetRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30]\r\n" + RegValue("inifile", "C:\\KIV\\Kiv.ini") +
                    "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30\\KV90-Tokyo\\Directories]\r\n" +
                    RegValue("inifile", "C:\\BOOK90\\Kiv.ini") +
                    "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30\\KV101-Kanto\\Directories]\r\n" +
                    RegValue("inifile", "C:\\BOOK101\\Kiv.ini"));
    }
};

// "(jp1000)" links start in the contents folder of the map's contents
// book; a script from the add-on folder reaches only web pages and, once
// the user agrees, documents in its own folder.
TEST(MpsControlerLinks, ContentsLinksAndLinksOfScriptsFromTheWeb)
{
    ContentsMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CKivDoc* doc = program.m_doc;
    // c.html exists both in C:\JP1000 and in C:\, so the URL opened tells from which folder a link
    // was resolved.
    for (const char* document : {"C:\\JP1000\\sub\\c.html", "C:\\JP1000\\c.html", "C:\\c.html", "C:\\ADDON\\temp\\a.html"})
        machine.Write(document, "<p>");
    wintest::MessageBoxRecorder boxes;
    struct Case {
        const char* script;
        const char* link;
        int answer;  // to the question before a document opens; 0: none asked
        const char* opened;
    };
    // The marker counts in the middle of a link too: "../c.html" from C:\JP1000 is C:\c.html. For
    // scripts under C:\ADDON a web page opens unasked, while a document needs a Yes, one in the
    // contents folder included. "../KIV/Kiv.ini" is refused without a question.
    const Case cases[] = {
        {"C:\\MPS\\tour\\s.mps", "(jp1000)sub/c.html", 0, "C:\\JP1000\\sub\\c.html"},
        {"C:\\MPS\\tour\\s.mps", "../(jp1000)c.html", 0, "C:\\c.html"},
        {"C:\\ADDON\\temp\\t.mps", "http://s.test/x.html", 0, "http://s.test/x.html"},
        {"C:\\ADDON\\temp\\t.mps", "a.html", IDYES, "C:\\ADDON\\temp\\a.html"},
        {"C:\\ADDON\\temp\\t.mps", "a.html", IDNO, nullptr},
        {"C:\\ADDON\\t.mps", "../KIV/Kiv.ini", 0, nullptr},
        {"C:\\ADDON\\t.mps", "(jp1000)c.html", IDYES, "C:\\JP1000\\c.html"},
    };
    for (const Case& c : cases) {
        // The entry Kanto|KIV1010 ties the map to the contents book whose settings hold
        // jp1000path.
        FakeScript(doc->m_map, (std::string(kProjection) + "\nAreas=Tokyo|KIV900;Kanto|KIV1010").c_str());
        machine.Write(c.script, std::string("point pos=\"35.5,139.5\" str=\"S\" url=\"") + c.link + "\"");
        DesktopRecorder desktop;
        // Drops the texts of the case before, which would otherwise count in the size check below.
        boxes.Clear();
        boxes.Answer(c.answer);
        ASSERT_TRUE(doc->RunScript(machine.Native(c.script).c_str()));
        EXPECT_EQ(doc->m_pScript->OpenObjectLink(100, 100), c.opened ? TRUE : FALSE) << c.script << " " << c.link;
        // A No still counts as one question, so this tells a link the user declined from one
        // refused outright.
        EXPECT_EQ(boxes.Texts().size(), c.answer ? 1u : 0u) << c.script << " " << c.link;
        std::vector<std::string> expected;
        if (c.opened) {
            const std::string target = c.opened;
            expected.push_back(target.rfind("http", 0) == 0
                                   ? target
                                   : QUrl::fromLocalFile(QString::fromStdString(machine.Native(c.opened)))
                                         .toString(QUrl::FullyEncoded)
                                         .toStdString());
        }
        EXPECT_EQ(desktop.Urls(), expected) << c.script << " " << c.link;
        doc->CloseScript();
    }
}

// A contents folder whose name ends in a character whose second byte has
// the value of "\\" is still a folder of its own: "(jp1000)" links open
// inside it.
TEST(MpsControlerLinks, ContentsLinksIntoAFolderNamedInJapanese)
{
    ContentsMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CKivDoc* doc = program.m_doc;
    std::string settings = machine.Read("C:\\BOOK101\\Kiv.ini");
    // Leaves the settings without jp1000path, as a base to which each pass adds its own folder.
    settings.erase(settings.rfind("jp1000path="));
    // Of lengths of their own, so that each setting is read anew.
    for (const char* folder : {"C:\\A\\表", "C:\\AB\\予", "C:\\ABC\\ソ", "C:\\ABCD\\能"}) {
        // The setting's value is written in CP932, where 表 is the bytes 95 5C and so ends like a
        // path separator. The path given to Write for the document stays in UTF-8.
        machine.Write("C:\\BOOK101\\Kiv.ini", settings + "jp1000path=" + platform::text::Cp932Literal(folder) + "\r\n");
        const std::string document = std::string(folder) + "\\c.html";
        machine.Write(document, "<p>");
        FakeScript(doc->m_map, (std::string(kProjection) + "\nAreas=Tokyo|KIV900;Kanto|KIV1010").c_str());
        // No c.html lies beside this script, so a fall back to the script's folder could not pass
        // for the right one.
        machine.Write("C:\\MPS\\s.mps", "point pos=\"35.5,139.5\" str=\"S\" url=\"(jp1000)c.html\"");
        DesktopRecorder desktop;
        ASSERT_TRUE(doc->RunScript(machine.Native("C:\\MPS\\s.mps").c_str()));
        EXPECT_TRUE(doc->m_pScript->OpenObjectLink(100, 100)) << folder;
        EXPECT_EQ(desktop.Urls(), std::vector<std::string>{QUrl::fromLocalFile(QString::fromStdString(machine.Native(document)))
                                                               .toString(QUrl::FullyEncoded)
                                                               .toStdString()})
            << folder;
        doc->CloseScript();
    }
}

}  // namespace

#include "mpscontroler_test.moc"
