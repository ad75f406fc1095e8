// Window records of the settings store: their text, damaged records, the
// frames of a template's documents with the active one last, and how a
// frame is put back.

#include "app/shell/settingsstore.h"
#include "platform/files/atomicfile.h"
#include "platform/win/doctemplate.h"
#include "platform/win/document.h"
#include "platform/win/framewnd.h"
#include "platform/win/view.h"
#include "platform/win/winapp.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    std::string File() const { return m_folder / "frame.prf"; }
    CSettingsStore Store() const { return CSettingsStore(File().c_str(), "Profile Setting", "Child Setting"); }
    void WriteFile(const std::string& text) const { m_folder.Write("frame.prf", text); }

    ScopedRegistryFolder m_registry;
    TempFolder m_folder;
};

TEST_F(SettingsStoreTest, ARecordIsFiveNumbersWithAnySeparator)
{
    struct Case { const char* value; CRect rect; int state; };
    const CRect none(0, 0, 0, 0);
    const Case cases[] = {
        {"10,20,810,620,0", CRect(10, 20, 810, 620), 0},
        {"10;20;810;620;2", CRect(10, 20, 810, 620), 2},
        {" 10, 20, 810, 620, 1", CRect(10, 20, 810, 620), 1},
        {"-5,-6,100,200,0", CRect(-5, -6, 100, 200), 0},
        {"10,20,810,620,7", CRect(10, 20, 810, 620), 7},
        // missing, cut short, too long, damaged: no record
        {nullptr, none, 3},
        {"", none, 3},
        {"10,20,810,620", none, 3},
        {"10,20,810,620,0,", none, 3},
        {"10,20,810,620,0,9", none, 3},
        {"10,20,x,620,0", none, 3},
        {",10,20,810,620,0", none, 3},
        {"10,20,810,620,3000000000", none, 3},
        // no window has such a place: its width would not fit 32 bits
        {"-2147483648,20,2147483647,620,0", none, 3},
        {"16777216,20,16777300,620,0", none, 3},
    };
    for (const Case& c : cases) {
        WriteFile(c.value ? std::string("[Profile Setting]\r\nMainWindows=") + c.value + "\r\n" : "");
        CRect rect(1, 2, 3, 4);
        EXPECT_EQ(Store().ReadWindowRect(rect), c.state) << (c.value ? c.value : "(none)");
        EXPECT_EQ(rect, c.rect) << (c.value ? c.value : "(none)");
    }
    // A damaged record leaves the record being read as it was.
    CSettingsStore store = Store();
    store.m_rect = CRect(1, 2, 3, 4);
    EXPECT_FALSE(store.ReadInts("10,20,810"));
    EXPECT_EQ(store.m_rect, CRect(1, 2, 3, 4));
    EXPECT_TRUE(store.ReadInts("10,20,810,620,2"));
    EXPECT_EQ(store.WriteInts(nullptr, nullptr), CString("10,20,810,620,2"));
}

// A frame whose active child frame the test chooses.
class CParentFrame : public CFrameWnd {
public:
    CFrameWnd* GetActiveFrame() override { return m_pActive ? m_pActive : this; }
    CFrameWnd* m_pActive = nullptr;

protected:
    void PostNcDestroy() override {}
};

class CPlainView : public CView {
public:
    void OnDraw(CDC*) override {}
};

// The documents of a template, in the order they were added.
class CListTemplate : public CDocTemplate {
public:
    CListTemplate() : CDocTemplate(0, nullptr, nullptr, nullptr) {}
    POSITION GetFirstDocPosition() const override { return m_docs.GetHeadPosition(); }
    CDocument* GetNextDoc(POSITION& rPos) const override { return static_cast<CDocument*>(m_docs.GetNext(rPos)); }
    CDocument* OpenDocumentFile(const char*, BOOL) override { return nullptr; }
    void SetDefaultTitle(CDocument*) override {}
    CPtrList m_docs;
};

// A main frame holding child frames, each with a view of its own document.
// The platform makes every frame a window of its own; these are made
// children of the main frame's window, as a multiple-document frame has them.
class ChildFramesTest : public SettingsStoreTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_main.Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(100, 100, 900, 700)));
        m_app.m_pMainWnd = &m_main;
        for (int i = 0; i < 3; ++i) {
            auto* frame = new CFrameWnd;
            ASSERT_TRUE(frame->CreateEx(0, nullptr, "child", WS_CHILD, 0, 0, 200, 150, m_main.GetSafeHwnd(), 0));
            frame->GetWidget()->setWindowFlags(Qt::Widget);
            frame->MoveWindow(10 + 100 * i, 20 + 50 * i, 200, 150);
            frame->ShowWindow(SW_SHOW);
            auto* view = new CPlainView;
            ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), frame,
                                     AFX_IDW_PANE_FIRST));
            m_docs[i].m_bAutoDelete = FALSE;
            m_docs[i].AddView(view);
            m_template.m_docs.AddTail(&m_docs[i]);
            m_frames.push_back(frame);
        }
    }
    void TearDown() override
    {
        m_main.DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        wintest::FlushDeletes();
    }

    CWinApp m_app;
    CParentFrame m_main;
    CListTemplate m_template;
    CDocument m_docs[3];
    std::vector<CFrameWnd*> m_frames;
};

TEST_F(ChildFramesTest, TheActiveFrameIsSavedLastWithTheHighestNumber)
{
    m_main.m_pActive = m_frames[1];
    WriteFile("[Child Setting]\r\nWindows9=1,2,3,4,0\r\n[Profile Setting]\r\nCentering=1\r\n");
    CSettingsStore store = Store();
    store.SetTarget(&m_main, &m_template);
    EXPECT_FALSE(store.m_bNoTarget);
    ASSERT_TRUE(store.SaveAll());

    const std::string text = m_folder.Read("frame.prf");
    EXPECT_NE(text.find("[Child Setting]\r\nWindows1=10,20,210,170,0\r\nWindows2=210,120,410,270,0\r\n"
                        "Windows3=110,70,310,220,0\r\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Windows9"), std::string::npos) << "the child section is the store's alone";
    EXPECT_NE(text.find("Centering=1\r\nMainWindows=100,100,900,700,0\r\n"), std::string::npos) << text;

    // In template mode only the main window is saved.
    WriteFile("");
    store.SetTarget(nullptr, &m_template);
    EXPECT_TRUE(store.m_bNoTarget);
    ASSERT_TRUE(store.SaveAll());
    EXPECT_EQ(m_folder.Read("frame.prf"), "[Profile Setting]\r\nMainWindows=100,100,900,700,0\r\n");

    // A disabled store saves and loads nothing.
    store.m_bEnabled = FALSE;
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Load());
}

// The records go to the file in one write: when it fails, the save does,
// and the file keeps what it held.
TEST_F(ChildFramesTest, ASaveWhoseFileCannotBeWrittenFails)
{
    WriteFile("[Profile Setting]\r\nCentering=1\r\n");
    CSettingsStore store = Store();
    store.SetTarget(&m_main, &m_template);
    platform::files::testing::FailTemporaryFilesAfter(0);
    EXPECT_FALSE(store.SaveAll());
    platform::files::testing::FailTemporaryFilesAfter(-1);
    EXPECT_EQ(m_folder.Read("frame.prf"), "[Profile Setting]\r\nCentering=1\r\n");
}

TEST_F(ChildFramesTest, AChildFrameOutsideItsParentComesBackIntoIt)
{
    struct Case { CRect stored; CRect expect; };
    const Case cases[] = {
        {CRect(30, 40, 130, 140), CRect(30, 40, 130, 140)},
        {CRect(900, 700, 1000, 800), CRect(0, 0, 100, 100)},   // wholly outside: to the origin
        {CRect(790, 590, 890, 690), CRect(790, 590, 890, 690)}, // partly inside: as stored
        {CRect(5, 5, 5, 50), CRect(10, 20, 210, 170)},           // empty: left where it is
    };
    for (const Case& c : cases) {
        m_frames[0]->MoveWindow(10, 20, 200, 150);
        CSettingsStore store = Store();
        store.m_rect = c.stored;
        store.m_nState = 0;
        store.RestoreWindow(m_frames[0]);
        CRect placed;
        m_frames[0]->GetWindowRect(&placed);
        m_main.ScreenToClient(&placed);
        EXPECT_EQ(placed, c.expect) << c.stored.left;
    }
}

TEST_F(SettingsStoreTest, RestoringAWindowMinimisesOrMaximisesIt)
{
    CWinApp app;
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 60, 450, 360)));
    CSettingsStore store = Store();
    store.m_rect = CRect(0, 0, 10, 10);
    store.m_nState = 0;
    store.RestoreWindow(frame);  // a top-level frame keeps its place
    CRect placed;
    frame->GetWindowRect(&placed);
    EXPECT_EQ(placed, CRect(50, 60, 450, 360));
    store.m_nState = 2;
    store.RestoreWindow(frame);
    EXPECT_TRUE(frame->IsZoomed());
    store.m_nState = 1;
    store.RestoreWindow(frame);
    EXPECT_TRUE(frame->IsIconic());
    frame->DestroyWindow();
    wintest::FlushDeletes();
}

} // namespace
