// The map-server script runner in the program on the fake map: its colour
// mode and bar texts, debug-mode steps, and what its pick, input and links
// hand to the desktop.

#include "mapprogram.h"

#include "app/points/genreobjectlist.h"
#include "app/points/mpsscript.h"

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CRecordedUrls : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> m_urls;
public slots:
    void open(const QUrl& url) { m_urls.push_back(url.toString(QUrl::FullyEncoded).toStdString()); }
};

// The desktop's handlers for the schemes a script might reach, recorded.
class DesktopRecorder {
public:
    DesktopRecorder()
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, &m_handler, "open");
    }
    ~DesktopRecorder()
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    DesktopRecorder(const DesktopRecorder&) = delete;
    DesktopRecorder& operator=(const DesktopRecorder&) = delete;
    const std::vector<std::string>& Urls() const { return m_handler.m_urls; }

private:
    static constexpr const char* kSchemes[] = {"http", "https", "ftp", "file"};
    CRecordedUrls m_handler;
};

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

class MpsControlerTest : public ::testing::Test {
protected:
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
    FakeScript(doc->m_map, kProjection);
    const std::string path =
        Write("point pos=\"35.5,139.5\" str=\"Station\";\ndisp mapcolor=\"GRAY\" area=\"current\";\n"
              "theme str=\"Trains\"; message str=\"Hello\"");
    ASSERT_TRUE(doc->RunScript(path.c_str()));
    EXPECT_EQ(doc->m_map.GetPaletteID(), 1);
    EXPECT_EQ(BarText(m_program.m_frame, 1217), "Trains");
    EXPECT_EQ(BarText(m_program.m_frame, 1014), "Hello");
    doc->CloseScript();
    EXPECT_EQ(doc->m_map.GetPaletteID(), 0);
    EXPECT_TRUE(doc->m_pGenreObjects->GetObjects().empty());
}

TEST_F(MpsControlerTest, DebugModeStepsAndRewindsToAnEmptyMap)
{
    ASSERT_TRUE(m_program.Ready());
    CKivDoc* doc = m_program.m_doc;
    doc->m_bScriptDebug = TRUE;
    ASSERT_TRUE(doc->RunScript(Write("point pos=\"35.5,139.5\"; point pos=\"35.6,139.6\"; theme str=\"T\"").c_str()));
    CMPSControler* runner = doc->m_pScript.get();
    EXPECT_TRUE(doc->m_pGenreObjects->GetObjects().empty()) << "nothing runs before the first step";
    runner->StepOne();
    EXPECT_EQ(doc->m_pGenreObjects->GetObjects().size(), 1u);
    EXPECT_EQ(runner->GetCurrentLine(), 1);
    runner->RunToEnd();
    EXPECT_EQ(doc->m_pGenreObjects->GetObjects().size(), 2u);
    EXPECT_EQ(BarText(m_program.m_frame, 1217), "T");
    runner->Restart();
    EXPECT_TRUE(doc->m_pGenreObjects->GetObjects().empty());
    EXPECT_EQ(runner->GetCurrentLine(), 0);
    EXPECT_EQ(BarText(m_program.m_frame, 1217), "");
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
    EXPECT_EQ(runner->GetInputKind(), 1);
    EXPECT_FALSE(runner->OpenObjectQuery(CPoint(400, 400), &doc->m_map)) << "no object there";
    EXPECT_TRUE(runner->IsPickMode());
    EXPECT_TRUE(runner->OpenObjectQuery(CPoint(100, 100), &doc->m_map));
    EXPECT_FALSE(runner->IsPickMode());
    const long point[] = {35 * 3'600'000 + 30 * 60'000, 139 * 3'600'000};
    EXPECT_TRUE(runner->SubmitInput(point));
    EXPECT_FALSE(runner->IsInputWaiting());
    EXPECT_EQ(desktop.Urls(), (std::vector<std::string>{"http://s.test/p?k=v&oid=77",
                                                        "http://s.test/i?num=1&lat=35.5000000&long=139.0000000"}));

    // Pages of other schemes are refused.
    for (const char* page : {"ftp://s.test/p", "file:///etc/passwd"}) {
        ASSERT_TRUE(doc->RunScript(Write(std::string("point pos=\"35.5,139.5\" str=\"S\";\npick cgi=\"") + page +
                                         "\";\ninput type=\"point\" cgi=\"" + page + "\"")
                                       .c_str()));
        EXPECT_FALSE(doc->m_pScript->OpenObjectQuery(CPoint(100, 100), &doc->m_map)) << page;
        EXPECT_FALSE(doc->m_pScript->SubmitInput(point)) << page;
    }
    EXPECT_EQ(desktop.Urls().size(), 2u);
    doc->CloseScript();
}

TEST_F(MpsControlerTest, LinksOpenWebPagesAndDocumentsUnderTheScriptsFolder)
{
    ASSERT_TRUE(m_program.Ready());
    CKivDoc* doc = m_program.m_doc;
    m_machine.Write("C:\\MPS\\tour\\a.html", "<p>");
    m_machine.Write("C:\\MPS\\info\\b.html", "<p>");
    m_machine.Write("C:\\MPS\\tour\\run.exe", "MZ");
    struct Case { const char* link; const char* opened; };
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
        DesktopRecorder desktop;
        ASSERT_TRUE(doc->RunScript(
            Write(std::string("point pos=\"35.5,139.5\" str=\"S\" url=\"") + c.link + "\"").c_str()));
        EXPECT_EQ(doc->m_pScript->OpenObjectLink(100, 100), c.opened ? TRUE : FALSE) << c.link;
        std::vector<std::string> expected;
        if (c.opened) {
            const std::string target = c.opened;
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

}  // namespace

#include "mpscontroler_test.moc"
