/*
 * Drives a small document application through its frame and checks what the handlers log and what
 * menus, bars and the recent file list show. A CommandTest begins with a fresh application, one
 * template and a new document, whose frame the tests use. Handled commands leave a line in the
 * shared CommandLog, in the order they were handled. Menu items are updated when a menu opens and
 * bar items on an idle pass, so a test must open the menu again or run idle before it reads their
 * state.
 */
#include "testframe.h"

#include "platform/gdi/bitmap.h"
#include "platform/win/keyboard.h"
#include "platform/win/messagebox.h"
#include "support/messageboxrecorder.h"
#include "platform/win/recentfilelist.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

using namespace wintest;

namespace {

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CommandLog().clear();
        m_app = std::make_unique<CTestApp>(&m_profile);
        m_app->AddDocTemplate(NewTestTemplate());
        // Gives the list of recent files room for four. OnFileNew, next, needs the template added
        // above to make the document and its frame.
        m_app->LoadStdProfileSettings(4);
        m_app->OnFileNew();
        m_frame = dynamic_cast<CTestFrame*>(m_app->m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
    }

    void TearDown() override
    {
        // Resetting the application here, not in the fixture's destructor, lets FlushDeletes run
        // after it. m_frame must not be used from then on.
        m_app.reset();
        FlushDeletes();
    }

    // Shows a menu of the frame's menu bar as a click on it would.
    QMenu* OpenMenu(int index)
    {
        QMenuBar* bar = static_cast<QMainWindow*>(m_frame->GetWidget())->menuBar();
        auto* menu = bar->actions().at(index)->menu();
        // Emitting the signal runs the update handlers without popping the menu up, so the test
        // needs no mouse and nothing waits for the menu to close.
        emit menu->aboutToShow();
        return menu;
    }

    // Finds the action whose data holds the command's number; nullptr when the menu has none.
    static QAction* ActionOf(QMenu* menu, UINT nID)
    {
        for (QAction* action : menu->actions())
            if (action->data().toUInt() == nID)
                return action;
        return nullptr;
    }

    // Declared before m_app, which is given a pointer to it, and so destroyed after it. Tests can
    // read from it what ExitInstance has written.
    CMemoryProfile m_profile;
    std::unique_ptr<CTestApp> m_app;
    CTestFrame* m_frame = nullptr;
};

TEST_F(CommandTest, CommandsGoToTheViewThenTheDocumentThenTheFrameThenTheApplication)
{
    // Six commands are sent and five lines logged: ID_SHARED reaches the view and stops there, and
    // ID_NOBODY finds no handler and leaves no line.
    for (const UINT nID : {UINT{ID_SHARED}, UINT{ID_DOC_ONLY}, UINT{ID_FRAME_ONLY}, UINT{ID_APP_ONLY}, UINT{2005},
                           UINT{ID_NOBODY}})
        m_frame->SendMessage(WM_COMMAND, nID);
    const std::vector<std::string> expected = {"view 1000", "document 1001", "frame 1002", "application 1003",
                                               "frame 2005"};
    EXPECT_EQ(CommandLog(), expected);
}

TEST_F(CommandTest, BarButtonsSendTheirCommandsThroughTheFrame)
{
    auto* tool = static_cast<QToolBar*>(m_frame->m_wndToolBar.GetWidget());
    ASSERT_EQ(tool->actions().size(), 6);
    // Actions are taken by position: 0 sends command 1000 and 2 sends 1002. The dialog bar's
    // button is found by its number as object name.
    tool->actions().at(0)->trigger();
    tool->actions().at(2)->trigger();
    m_frame->m_wndDialogBar.GetWidget()->findChild<QPushButton*>(QString::number(ID_APP_ONLY))->click();
    const std::vector<std::string> expected = {"view 1000", "frame 1002", "application 1003"};
    EXPECT_EQ(CommandLog(), expected);
}

TEST_F(CommandTest, UpdateHandlersRunBeforeAMenuShows)
{
    QMenu* file = OpenMenu(0);
    ASSERT_NE(ActionOf(file, ID_SHARED), nullptr);
    EXPECT_FALSE(ActionOf(file, ID_SHARED)->isEnabled()) << "disabled by the document's handler";
    EXPECT_TRUE(ActionOf(file, ID_DOC_ONLY)->isEnabled());
    EXPECT_EQ(ActionOf(file, ID_DOC_ONLY)->text(), "Document only") << "text set by the handler";
    EXPECT_TRUE(ActionOf(file, ID_FRAME_ONLY)->isChecked());
    EXPECT_FALSE(ActionOf(file, ID_NOBODY)->isEnabled()) << "no handler: grayed";
    EXPECT_FALSE(ActionOf(file, ID_FILE_MRU_FILE1)->isEnabled()) << "no recent files yet";

    // The menu model holds the same.
    CMenu* model = m_frame->GetMenu()->GetSubMenu(0);
    EXPECT_EQ(model->GetMenuState(ID_SHARED, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(model->GetMenuState(ID_FRAME_ONLY, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);

    QMenu* view = OpenMenu(1);
    EXPECT_TRUE(ActionOf(view, ID_VIEW_TOOLBAR)->isChecked()) << "the tool bar shows";
}

// A bitmap's pictures become the bar's images; a button shows the one it
// was given, light grey letting its face show, and its text without one.
TEST_F(CommandTest, BarButtonsShowTheImagesTheyAreGiven)
{
    CToolBar& bar = m_frame->m_wndToolBar;
    auto* tool = static_cast<QToolBar*>(bar.GetWidget());
    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(nullptr, 24, 8));
    // Two pictures of 12 x 8 side by side, both blue; the first gets a red top row. The grey pixel
    // at x = 13 falls in the second, at 13 - 12 = 1, where the table looks at (1, 4).
    strip.GetImage()->fill(qRgb(0, 0, 255));
    for (int x = 0; x < 12; ++x)
        strip.GetImage()->setPixel(x, 0, qRgb(255, 0, 0));
    strip.GetImage()->setPixel(13, 4, qRgb(192, 192, 192));
    // A strip of 24 pixels cannot hold 30 pictures of at least a pixel each. With 2 the answer is
    // 0, the index of the first image added.
    EXPECT_EQ(bar.AddBitmap(30, &strip), -1) << "narrower than its pictures";
    ASSERT_EQ(bar.AddBitmap(2, &strip), 0);
    EXPECT_EQ(bar.GetImageCount(), 2);
    bar.SetSizes(CSize(40, 20), CSize(12, 8));
    EXPECT_EQ(tool->iconSize(), QSize(12, 8));

    const int button = 0;
    const UINT nID = bar.GetItemID(button);
    struct Case {
        int image;
        QRgb top;     // the image's pixel at (1, 0); 0 for no image
        int alphaAt;  // the alpha at (1, 4)
    };
    // Images 0 and 1 exist. -1 asks for none and 7 is past the end; both leave the button without
    // an icon. qRgb sets the alpha to 255, so a top of 0 cannot be mistaken for black.
    const Case cases[] = {{0, qRgb(255, 0, 0), 255}, {1, qRgb(0, 0, 255), 0}, {-1, 0, 0}, {7, 0, 0}};
    for (const Case& c : cases) {
        bar.SetButtonInfo(button, nID, bar.GetButtonStyle(button), c.image);
        const QIcon icon = tool->actions().at(button)->icon();
        EXPECT_EQ(icon.isNull(), c.top == 0) << c.image;
        if (c.top == 0)
            continue;
        const QImage shown = icon.pixmap(QSize(12, 8)).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown.pixel(1, 0) | 0xFF000000u, c.top) << c.image;
        EXPECT_EQ(qAlpha(shown.pixel(1, 4)), c.alphaAt) << "light grey is the face, " << c.image;
    }
    EXPECT_EQ(bar.GetItemID(button), nID);
}

TEST_F(CommandTest, BarsAreUpdatedOnIdle)
{
    CToolBar& tool = m_frame->m_wndToolBar;
    // The button starts out enabled, so the disabling awaited below can be laid to the idle pass.
    EXPECT_FALSE(tool.GetButtonStyle(tool.CommandToIndex(ID_SHARED)) & TBBS_DISABLED);
    m_app->RestartIdle();
    ASSERT_TRUE(PumpUntil([&] { return tool.GetButtonStyle(tool.CommandToIndex(ID_SHARED)) & TBBS_DISABLED; }));
    EXPECT_EQ(tool.GetButtonStyle(tool.CommandToIndex(ID_FRAME_ONLY)), UINT{TBBS_CHECKBOX | TBBS_CHECKED});
    EXPECT_TRUE(tool.GetButtonStyle(tool.CommandToIndex(ID_NOBODY)) & TBBS_DISABLED);
    EXPECT_FALSE(tool.GetButtonStyle(tool.CommandToIndex(ID_APP_ONLY)) & TBBS_DISABLED);
    EXPECT_EQ(tool.GetButtonStyle(tool.CommandToIndex(ID_RANGE_FIRST + 3)), UINT{TBBS_CHECKBOX | TBBS_INDETERMINATE})
        << "a range handler, half checked";
    auto* actions = static_cast<QToolBar*>(tool.GetWidget());
    EXPECT_FALSE(actions->actions().at(0)->isEnabled());
    EXPECT_TRUE(actions->actions().at(2)->isChecked());

    CStatusBar& status = m_frame->m_wndStatusBar;
    EXPECT_EQ(status.GetPaneText(status.CommandToIndex(ID_PANE)), "ready");
    EXPECT_EQ(status.GetWidget()->findChild<QLabel*>(QString::number(ID_PANE))->text(), QStringLiteral("ready"))
        << "shown: a pane is no command, never grayed for want of a handler";
    // The low bit of GetKeyState is the toggle state. Reading it lets the check hold whether Caps
    // Lock is on or off where the tests run.
    const bool capsOn = GetKeyState(VK_CAPITAL) & 1;
    EXPECT_EQ((status.GetPaneStyle(status.CommandToIndex(ID_INDICATOR_CAPS)) & SBPS_DISABLED) == 0, capsOn);

    QWidget* bar = m_frame->m_wndDialogBar.GetWidget();
    EXPECT_FALSE(bar->findChild<QPushButton*>(QString::number(ID_BAR_BUTTON))->isEnabled());
    EXPECT_TRUE(bar->findChild<QPushButton*>(QString::number(ID_APP_ONLY))->isEnabled());
    EXPECT_FALSE(bar->findChild<QPushButton*>(QString::number(ID_SHARED))->isEnabled()) << "grayed by its handler";
    EXPECT_TRUE(bar->findChild<QCheckBox*>(QString::number(ID_FRAME_ONLY))->isChecked()) << "checked by its handler";
}

// A bar that lays itself out (the scale rulers): its thickness on every
// side it docks to, and its own use of the update handlers at idle time.
class CSizedBar : public CControlBar {
public:
    enum { IDW_SIZED = 4100, kThickness = 30, kWidth = 40 };
    BOOL Create(CFrameWnd* pFrame) { return CreateBar(pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, IDW_SIZED); }

    CSize CalcFixedLayout(BOOL, BOOL bHorz) override
    {
        // 32767 asks for all the length there is; only the other side is fixed, 30 high when
        // horizontal and 40 wide when vertical.
        return bHorz ? CSize(32767, kThickness) : CSize(kWidth, 32767);
    }

    // What the handlers of two commands say, asked on idle.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override
    {
        // Emptied on each pass, so it holds the answers of the latest pass alone, in the order of
        // the commands.
        m_enabled.clear();
        for (const UINT nID : {UINT{ID_SHARED}, UINT{ID_APP_ONLY}}) {
            CEnableState state;
            state.m_nID = nID;
            // A handler found through pTarget answers by calling Enable on state; without such a
            // call m_bOn stays TRUE.
            state.DoUpdate(pTarget, bDisableIfNoHndler);
            m_enabled.push_back(state.m_bOn);
        }
    }

    std::vector<BOOL> m_enabled;

private:
    struct CEnableState : CCmdUI {
        BOOL m_bOn = TRUE;
        void Enable(BOOL bOn) override
        {
            m_bOn = bOn;
            // This override replaces the base's Enable, so it sets the base's mark of a given
            // answer itself.
            m_bEnableChanged = TRUE;
        }
    };
};

TEST_F(CommandTest, ABarOfItsOwnLayoutTakesItsThicknessOnEverySideAndItsUpdatesAtIdle)
{
    CSizedBar bar;
    ASSERT_TRUE(bar.Create(m_frame));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    m_frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    QWidget* widget = bar.GetWidget();
    // The layout may settle only while events are processed, so the new size is waited for and not
    // read at once.
    EXPECT_TRUE(PumpUntil([&] { return widget->height() == CSizedBar::kThickness; })) << widget->height();
    EXPECT_GT(widget->width(), 200) << "the rest of its row";

    m_frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_TRUE(PumpUntil([&] { return widget->width() == CSizedBar::kWidth; })) << widget->width();
    EXPECT_GT(widget->height(), 100);

    m_app->RestartIdle();
    ASSERT_TRUE(PumpUntil([&] { return !bar.m_enabled.empty(); }));
    EXPECT_EQ(bar.m_enabled, (std::vector<BOOL>{FALSE, TRUE})) << "the document's handler; the application's command";
}

TEST_F(CommandTest, TheViewCommandsShowAndHideBarsAtOnceOrOnIdle)
{
    CToolBar& tool = m_frame->m_wndToolBar;
    // The command toggles the bar, which shows at the start, so it goes at once. The menu's check
    // mark is read after the menu is opened again.
    m_frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(tool.IsVisible());
    EXPECT_TRUE(tool.GetWidget()->isHidden());
    EXPECT_FALSE(ActionOf(OpenMenu(1), ID_VIEW_TOOLBAR)->isChecked());

    // The last argument asks for the delay: IsVisible already gives the wanted state while the
    // widget waits for the next idle pass.
    m_frame->ShowControlBar(&tool, TRUE, TRUE);
    EXPECT_TRUE(tool.IsVisible()) << "a delayed show counts at once";
    EXPECT_TRUE(tool.GetWidget()->isHidden()) << "but happens on idle";
    m_app->OnIdle(0);
    EXPECT_FALSE(tool.GetWidget()->isHidden());
}

TEST_F(CommandTest, OpenedFilesJoinTheRecentFileList)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("map.txt");
    {
        // The inner block closes the file, so its bytes are written out before the document reads
        // them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("content\r\n");
    }
    const std::string stored = path.toStdString();
    CDocument* doc = m_app->OpenDocumentFile(stored.c_str());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(static_cast<CTestDoc*>(doc)->m_strContent, "content");
    EXPECT_EQ(doc->GetTitle(), "map.txt");
    CString title;
    m_frame->GetWindowText(title);
    EXPECT_EQ(title, "map.txt - TestApp");
    EXPECT_EQ(m_app->m_pMainWnd, m_frame) << "the one document keeps its frame";

    QMenu* file = OpenMenu(0);
    QAction* recent = ActionOf(file, ID_FILE_MRU_FILE1);
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->isEnabled());
    EXPECT_EQ(recent->text().toStdString(), "&1 " + stored);
    OpenMenu(0);
    EXPECT_EQ(file->actions().size(), 6) << "the entries replace the item, once";

    // A file that cannot be opened is reported by name and changes nothing.
    const wintest::MessageBoxRecorder reported;
    const std::string missing = folder.filePath("missing.txt").toStdString();
    EXPECT_EQ(m_app->OpenDocumentFile(missing.c_str()), nullptr);
    ASSERT_EQ(reported.Texts().size(), 1u);
    EXPECT_NE(reported.Texts().front().find(missing), std::string::npos);
    // GetSize is the room for entries, not the number in use: 4 although only the first is filled.
    EXPECT_EQ(m_app->m_pRecentFileList->GetSize(), 4);
    EXPECT_EQ((*m_app->m_pRecentFileList)[0], stored.c_str());
    EXPECT_TRUE((*m_app->m_pRecentFileList)[1].IsEmpty());

    // The list is kept in the profile for the next run.
    m_app->ExitInstance();
    EXPECT_EQ(m_profile.GetString("test.prf", "Recent File List", "File1", ""), stored.c_str());
    // A new list with the same section and entry names reads what the first one wrote, as the next
    // run would.
    CRecentFileList next(0, "Recent File List", "File%d", 4);
    next.ReadList();
    EXPECT_EQ(next[0], stored.c_str());
}

TEST(RecentFileList, NewestFirstWithoutRepeats)
{
    CMemoryProfile profile;
    // The list is given no profile of its own and reaches it through the application, so app must
    // exist before ReadList is called.
    CTestApp app(&profile);
    CRecentFileList list(0, "Recent File List", "File%d", 3);
    // With room for three the list grows as A; B, A; a, B; C, a, B; D, C, a. The fifth name pushes
    // out B.
    for (const char* path : {"C:\\A.RDD", "C:\\B.RDD", "c:\\a.rdd", "C:\\C.RDD", "C:\\D.RDD"})
        list.Add(path);
    EXPECT_EQ(list[0], "C:\\D.RDD");
    EXPECT_EQ(list[1], "C:\\C.RDD");
    EXPECT_EQ(list[2], "c:\\a.rdd") << "the same file in other case moved up, B fell off";
    list.Remove(1);
    EXPECT_EQ(list[1], "c:\\a.rdd");
    EXPECT_TRUE(list[2].IsEmpty());

    // A gap in the profile closes up.
    profile.WriteString("test.prf", "Recent File List", "File2", "C:\\X.RDD");
    list.ReadList();
    EXPECT_EQ(list[0], "C:\\X.RDD");
}

} // namespace

namespace {

TEST_F(CommandTest, ADisabledIndicatorKeepsTheWidthOfItsText)
{
    CStatusBar& status = m_frame->m_wndStatusBar;
    const int caps = status.CommandToIndex(ID_INDICATOR_CAPS);
    ASSERT_GE(caps, 0);
    // The text is set before the pane is disabled: disabling empties the label, and the width must
    // be the one it had for "CAPS", or the pane would shrink with its text.
    status.SetPaneText(caps, "CAPS");
    auto* label = status.GetWidget()->findChild<QLabel*>(QString::number(ID_INDICATOR_CAPS));
    ASSERT_NE(label, nullptr);
    status.SetPaneStyle(caps, SBPS_DISABLED);
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_GT(label->minimumWidth(), label->fontMetrics().horizontalAdvance(QStringLiteral("CAPS")));
}

} // namespace
