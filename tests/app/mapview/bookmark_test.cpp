// Bookmarks and the place history in the program on the sample atlas with
// the real map control: the bookmark menu lists the file's folders, a
// location moves the map, a point shows its label on the map's pixels and
// its tip, the hide command takes it down, Back and Forward return, and
// the file written on close reads back as it was.

#include "sampleprogramtest.h"

#include "support/dialogdriver.h"
#include "support/filedialoganswers.h"
#include "support/menuchooser.h"
#include "support/persontext.h"
#include "support/winsupport.h"

#include "app/overlays/overlaycontainer.h"
#include "app/overlays/overlayhoverwatcher.h"
#include "app/menuuser.h"
#include "app/points/bookmarkadddlg.h"
#include "app/points/bookmarkeditdlg.h"
#include "app/points/bookmarklist.h"
#include "platform/core/stdiofile.h"
#include "platform/text/cp932.h"
#include "platform/win/commandids.h"
#include "platform/win/filedialog.h"
#include "platform/win/menu.h"
#include "platform/win/messagebox.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>

namespace {

using namespace programtest;
using platform::text::Cp932Literal;

constexpr const char* kBookmarks = "C:\\KIV\\Bookmark.txt";
constexpr QRgb kLabelBorder = 0xFF2050E0;  // RGB(32, 80, 224)

// Written as the list writes it, so that the file reads back equal.
std::string BookmarkFile()
{
    return "Vistrano98 Bookmark File\n\n{\n\tFOLDERNAME:" + Cp932Literal("ﾒｲﾝ ﾌﾞｯｸﾏｰｸ") + "\n" +
           "\tLOCATION:" + Cp932Literal("皇居") + "," + std::to_string(Msec(kPalaceGardens.latitude)) + "," +
           std::to_string(Msec(kPalaceGardens.longitude)) + ",0,\n" +
           "\tPOINT:" + Cp932Literal("東京駅") + "," + std::to_string(Msec(kTokyoStation.latitude)) + "," +
           std::to_string(Msec(kTokyoStation.longitude)) + ",0\n" +
           "\t{\n\t\tFOLDERNAME:Trips\n\t\tMPS:walk,C:\\KIV\\walk.mps\n\t}\n}\n";
}

// The menu items' texts, from the menu's first item on.
std::vector<std::string> MenuTexts(CMenu* menu)
{
    std::vector<std::string> items;
    for (int i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
        CString text;
        menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        items.push_back(text.GetString());
    }
    return items;
}

// In the popup menu that shows next, the user opens the sub-menu of that
// text with the keyboard and chooses its command.
void ChooseInSubMenuWhenShown(const std::string& subMenu, UINT nID)
{
    const auto press = [](QMenu* menu, QAction* action, int key) {
        menu->setActiveAction(action);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &down);
    };
    QTimer::singleShot(0, [=] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->menu() && action->text().toStdString() == platform::text::Cp932ToUtf8(subMenu)) {
                press(menu, action, Qt::Key_Right);
                QMenu* sub = action->menu();
                for (QAction* item : sub->actions())
                    if (item->data().toUInt() == nID)
                        return press(sub, item, Qt::Key_Return);
            }
        ADD_FAILURE() << "no such item";
        menu->close();
    });
}

// The environment file names the bookmark file, which holds the bytes, or
// is absent without them.
void InstallBookmarks(const SampleProgramMachine& machine, const std::optional<std::string>& bytes)
{
    std::string ini = ReadSampleFile("Kiv.ini");
    ini.insert(ini.find("[environ]") + 9, std::string("\r\nbookmarkfile=") + kBookmarks);
    machine.Write("C:\\KIV\\Kiv.ini", ini);
    if (bytes)
        machine.Write(kBookmarks, *bytes);
}

class BookmarkProgramTest : public SampleProgramTest {
protected:
    void SetUp() override
    {
        InstallBookmarks(*m_machine, BookmarkFile());
        ASSERT_TRUE(Start(m_run));
        ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
        Map().UpdateWindow();
    }
    void Command(UINT id) const
    {
        m_frame->SendMessage(WM_COMMAND, id);
        QCoreApplication::sendPostedEvents();
        Map().UpdateWindow();
    }
    POINT Centre() const
    {
        CRect client;
        Map().GetClientRect(&client);
        return GroundAt(POINT{client.Width() / 2, client.Height() / 2});
    }
    // The user drags the map by (100, 80) pixels.
    POINT Drag() const
    {
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(200, 150));
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(260, 190));
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(300, 230));
        Map().UpdateWindow();
        return Centre();
    }
    // How many pixels of the label's border lie right of the pixel.
    int BorderPixelsRightOf(POINT pixel) const
    {
        const QImage& image = *Map().GetBackingImage();
        int count = 0;
        for (int y = pixel.y - 20; y <= pixel.y + 20; ++y)
            for (int x = pixel.x; x <= pixel.x + 150; ++x)
                count += image.valid(x, y) && image.pixel(x, y) == kLabelBorder;
        return count;
    }

    ProgramRun m_run;
};

TEST_F(BookmarkProgramTest, BookmarksShowOnTheMapAndTheHistoryReturns)
{
    CMenu* popup = FindSubMenuByCommand(m_frame->GetMenu(), ID_BOOKMARK_EDIT);
    ASSERT_NE(popup, nullptr);
    const std::vector<std::string> items = MenuTexts(popup);
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[4], "Trips");
    EXPECT_EQ(items[5], Cp932Literal("皇居"));

    // The location moves the map.
    Command(42201);
    EXPECT_NEAR(Centre().x, Msec(kPalaceGardens.latitude), 2000);
    EXPECT_NEAR(Centre().y, Msec(kPalaceGardens.longitude), 2000);

    // The point shows its label right of it, and its tip.
    const POINT station{Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude)};
    EXPECT_EQ(BorderPixelsRightOf(PixelOf(station)), 0);
    Command(42202);
    const POINT anchor = PixelOf(station);
    EXPECT_GT(BorderPixelsRightOf(anchor), 50);
    IOverlayLayer* layer = m_doc->GetBookmarks()->GetLayer();
    ASSERT_EQ(layer->GetCount(), 1);
    layer->MoveFirst();
    layer->GetNext()->SetTipText("Tokyo");
    COverlayContainer* overlays = GetAppOverlayContainer();
    QApplication::setActiveWindow(m_frame->GetWidget());
    overlays->SetCursorPoint(CPoint(anchor.x + 40, anchor.y), overlays->GetAdapter());
    COverlayHoverWatcher* watcher = overlays->GetHoverWatcher();
    for (int i = 0; i < 6 && !watcher->IsTipShown(); ++i)
        watcher->Step();
    EXPECT_TRUE(watcher->IsTipShown());

    // The hide command takes the label down.
    Command(ID_BOOKMARK_HIDE);
    EXPECT_EQ(layer->GetCount(), 0);
    EXPECT_EQ(BorderPixelsRightOf(anchor), 0);

    // Every move is a place of the history: the area's first place, the
    // bookmarks shown above, and the user's drags after them.
    const int shown = m_doc->GetHistory()->GetCount();
    ASSERT_GE(shown, 2);
    const POINT first = Drag();
    const POINT second = Drag();
    ASSERT_EQ(m_doc->GetHistory()->GetCount(), shown + 2);
    Command(32874);
    EXPECT_NEAR(Centre().x, first.x, 100);
    EXPECT_NEAR(Centre().y, first.y, 100);
    Command(32875);
    EXPECT_NEAR(Centre().x, second.x, 100);
    EXPECT_NEAR(Centre().y, second.y, 100);
    EXPECT_EQ(m_doc->GetHistory()->GetCount(), shown + 2);

    m_run.Close();
    EXPECT_EQ(m_machine->Read(kBookmarks), BookmarkFile());
}

// The edit dialog (314) opened from its row of the bookmark menu, as a
// person uses its menu bar "ｱｲﾃﾑの編集(&E)": 表示 shows the chosen point on
// the map, and the row that hides it is grayed while nothing is shown;
// 名前の変更 and 新しいﾌｫﾙﾀﾞ start naming, 削除 takes the chosen entry out,
// and 終了 closes the dialog, which its row opens again.
TEST_F(BookmarkProgramTest, TheEditDialogsMenuBarDoesWhatItsRowsSay)
{
    using Dlg = CBookmarkEditDlg;
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_BOOKMARK_EDIT));
    CBookmarkList* list = m_doc->GetBookmarks();
    Dlg* dialog = list->GetEditDialog();
    ASSERT_TRUE(dialog && dialog->GetSafeHwnd() && dialog->IsWindowVisible());
    QMenuBar* bar = MenuBarOf(dialog);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text(), QString::fromUtf8("ｱｲﾃﾑの編集(&E)"));
    QMenu* items = bar->actions()[0]->menu();
    ASSERT_NE(items, nullptr);
    emit items->aboutToShow();
    QStringList rows;
    for (const QAction* row : items->actions())
        rows << row->text();
    EXPECT_EQ(rows, QString::fromUtf8("表示(&S)|表示中のﾌﾞｯｸﾏｰｸを隠す(&C)|名前の変更(&R)|削除(&D)|新しいﾌｫﾙﾀﾞ(&N)||終了(&X)")
                        .split('|'));

    CTreeCtrl& tree = dialog->GetTree();
    const auto node = [&tree](DWORD_PTR data) {
        std::function<HTREEITEM(HTREEITEM)> find = [&](HTREEITEM from) -> HTREEITEM {
            for (HTREEITEM child = from; child; child = tree.GetNextSiblingItem(child)) {
                if (tree.GetItemData(child) == data)
                    return child;
                if (const HTREEITEM inside = find(tree.GetChildItem(child)))
                    return inside;
            }
            return nullptr;
        };
        return find(tree.GetRootItem());
    };
    const auto nameTyped = [&tree](const char* name) {
        CEdit* edit = tree.GetEditControl();
        ASSERT_NE(edit, nullptr) << "naming began";
        auto* line = qobject_cast<QLineEdit*>(edit->GetWidget());
        line->setText(QString::fromUtf8(name));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(line, &press);
        QCoreApplication::sendPostedEvents();
    };

    ASSERT_TRUE(tree.SelectItem(node(42202)));
    ASSERT_NE(MenuRow(dialog, ID_BOOKMARK_HIDE), nullptr);
    EXPECT_FALSE(MenuRow(dialog, ID_BOOKMARK_HIDE)->isEnabled()) << "nothing shown yet";
    ASSERT_TRUE(ChooseMenuRow(dialog, Dlg::ID_SHOW));
    Map().UpdateWindow();
    EXPECT_EQ(list->GetLayer()->GetCount(), 1);
    EXPECT_GT(BorderPixelsRightOf(PixelOf(POINT{Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude)})), 50);
    ASSERT_TRUE(ChooseMenuRow(dialog, ID_BOOKMARK_HIDE));
    EXPECT_EQ(list->GetLayer()->GetCount(), 0);
    EXPECT_FALSE(MenuRow(dialog, ID_BOOKMARK_HIDE)->isEnabled());

    ASSERT_TRUE(ChooseMenuRow(dialog, Dlg::ID_RENAME));
    nameTyped("駅");
    EXPECT_EQ(list->GetItemByCommand(42202)->GetTitle(), CString(Cp932Literal("駅").c_str()));

    ASSERT_TRUE(tree.SelectItem(node(42457)));
    ASSERT_TRUE(ChooseMenuRow(dialog, Dlg::ID_NEW_FOLDER));
    nameTyped("旅行");
    const HTREEITEM made = tree.GetChildItem(node(42457));
    ASSERT_NE(made, nullptr);
    const auto folderCmd = static_cast<UINT>(tree.GetItemData(made));
    ASSERT_NE(list->GetFolderByCommand(folderCmd), nullptr);
    EXPECT_EQ(list->GetFolderByCommand(folderCmd)->GetName(), CString(Cp932Literal("旅行").c_str()));

    ASSERT_TRUE(tree.SelectItem(node(42201)));
    ASSERT_TRUE(ChooseMenuRow(dialog, Dlg::ID_DELETE));
    EXPECT_EQ(list->GetItemByCommand(42201), nullptr);
    EXPECT_EQ(node(42201), nullptr);

    ASSERT_TRUE(ChooseMenuRow(dialog, Dlg::ID_EXIT));
    EXPECT_EQ(dialog->GetSafeHwnd(), 0u) << "終了 closes it";
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_BOOKMARK_EDIT));
    EXPECT_TRUE(dialog->GetSafeHwnd() && dialog->IsWindowVisible()) << "and the row opens it again";
    EXPECT_NE(node(folderCmd), nullptr);
}

// The bookmark menu of the main menu offers the map view, not the point of
// an earlier right click that the user left unused.
TEST_F(BookmarkProgramTest, TheMainMenusBookmarkMenuDropsARightClicksOffer)
{
    CBookmarkList* bookmarks = m_doc->GetBookmarks();
    bookmarks->SetCandidateClickPoint(kTokyoStation.latitude, kTokyoStation.longitude);
    bookmarks->SetCandidateKind(1);
    CCmdUI item;
    item.m_nID = ID_BOOKMARK_EDIT;
    m_frame->OnCmdMsg(ID_BOOKMARK_EDIT, CN_UPDATE_COMMAND_UI, &item, nullptr);
    EXPECT_EQ(bookmarks->GetCandidate().offer, 4);
}

}  // namespace

// The user right-clicks the map, adds the clicked place into the folder
// "Trips" under the proposed title, and finds it in that folder's menu,
// in the file written on close and in the menu of the next start.
TEST_F(BookmarkProgramTest, ARightClickedPlaceAddedIntoASubfolderStaysThere)
{
    const QPoint at(200, 150);
    const POINT ground = GroundAt(POINT{at.x(), at.y()});
    const std::string title = Cp932Literal("地点 #") + std::to_string(m_doc->GetBookmarks()->GetItemCounter());
    constexpr UINT kTrips = 42458;

    ChooseInSubMenuWhenShown(Cp932Literal("ﾌﾞｯｸﾏｰｸに追加"), kTrips);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, at);
    std::string proposed;
    wintest::WhileModal({[&](QWidget* dialog) {
        proposed = platform::text::Utf8ToCp932(
            wintest::Find<QLineEdit>(dialog, CBookmarkAddDlg::IDC_TITLE)->text().toStdString());
        wintest::Click(dialog, IDOK);
    }});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(proposed, title);

    const auto tripsMenu = [this] {
        CMenu* bookmarks = FindSubMenuByCommand(m_frame->GetMenu(), ID_BOOKMARK_EDIT);
        for (int i = 0; bookmarks && i < bookmarks->GetMenuItemCount(); ++i) {
            CString text;
            bookmarks->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            if (text == "Trips")
                return MenuTexts(bookmarks->GetSubMenu(i));
        }
        return std::vector<std::string>{};
    };
    EXPECT_EQ(tripsMenu(), (std::vector<std::string>{"walk", title}));

    m_run.Close();
    const std::string file = m_machine->Read(kBookmarks);
    const size_t trips = file.find("FOLDERNAME:Trips\n");
    ASSERT_NE(trips, std::string::npos);
    const std::string record = "\t\tPOINT:" + title + ",";
    const size_t line = file.find(record, trips);
    ASSERT_LT(line, file.find("\t}", trips)) << file;
    std::istringstream fields(file.substr(line + record.size()));
    LONG latitude = 0, longitude = 0;
    char comma = 0;
    fields >> latitude >> comma >> longitude;
    EXPECT_NEAR(latitude, ground.x, 500);
    EXPECT_NEAR(longitude, ground.y, 500);

    ProgramRun next;
    ASSERT_TRUE(Start(next));
    EXPECT_EQ(tripsMenu(), (std::vector<std::string>{"walk", title}));
}

// A script opened by ファイルを開く, whose dialog gives a native path,
// proposes its file's name as the title of its bookmark (地点登録 into the
// main folder), whole when the name holds a character whose second byte
// has the value of "\\".
TEST_F(BookmarkProgramTest, AnOpenedScriptProposesItsFilesNameAsItsTitle)
{
    constexpr UINT kMainFolder = 42457;
    for (const char* name : {"tour.mps", "天気予報.mps", "ソ表能.mps"}) {
        const std::string stored = std::string("C:\\SCRIPTS\\") + name;
        m_machine->Write(stored, "theme str=\"tour\"\r\n");
        wintest::AnswerFileDialogs(platform::text::Utf8ToCp932(m_machine->Native(stored)));
        ASSERT_TRUE(ChooseMenuRow(m_frame, ID_FILE_OPEN)) << name;
        SetFileDialogAnswerer(nullptr);
        ASSERT_TRUE(wintest::PumpUntil([this] { return m_doc->m_pScript != nullptr; })) << name;
        std::string proposed;
        bool scriptChosen = false;
        const wintest::WhenModalHasTheKeyboard answer([&](QWidget* dialog) {
            proposed = wintest::Find<QLineEdit>(dialog, CBookmarkAddDlg::IDC_TITLE)->text().toStdString();
            scriptChosen = wintest::Find<QRadioButton>(dialog, CBookmarkAddDlg::IDC_TARGET_SCRIPT)->isChecked();
            wintest::Click(dialog, IDCANCEL);
        });
        ASSERT_TRUE(ChooseMenuRow(m_frame, kMainFolder)) << name;
        ASSERT_TRUE(answer.Came()) << name;
        EXPECT_TRUE(scriptChosen) << name;
        EXPECT_EQ(proposed, name);
        m_doc->CloseScriptFile();
    }
}

namespace {

// The program started on a bookmark file, with every message it shows
// noted and answered.
class BookmarkFileProgramTest : public SampleProgramTest {
protected:
    void TearDown() override { platform::files::testing::FailReadsOf("", -1); }

    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
};

// Only an absent file gives way to the default; one that could not be read
// to its end (a damaged disk, a share that went away) or is not a bookmark
// file is told and stays as it was, also when the program closes.
TEST_F(BookmarkFileProgramTest, OnlyAnAbsentFileIsReplacedByTheDefault)
{
    // The default as the document writes it, and as the list writes it back.
    const std::string defaultFile =
        "Vistrano98 Bookmark File\n\n{\n" + Cp932Literal("FOLDERNAME:ﾒｲﾝ ﾌﾞｯｸﾏｰｸ") + "\n}\n";
    const std::string defaultWrittenBack =
        "Vistrano98 Bookmark File\n\n{\n\t" + Cp932Literal("FOLDERNAME:ﾒｲﾝ ﾌﾞｯｸﾏｰｸ") + "\n}\n";
    const std::string unopened = m_machine->Native(kBookmarks) + "がオープンできませんでした。";
    struct Case {
        const char* name;
        std::optional<std::string> file;
        long long failReadsAt;  // -1: the file reads
        std::string afterStart;
        std::string afterClose;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"read error", BookmarkFile(), 40, BookmarkFile(), BookmarkFile(), {unopened}},
        {"absent", std::nullopt, -1, defaultFile, defaultWrittenBack, {}},
        {"another file", std::string("[hello]\nworld=1\n"), -1, "[hello]\nworld=1\n", "[hello]\nworld=1\n",
         {m_machine->Native(kBookmarks) + "はﾌﾞｯｸﾏｰｸﾌｧｲﾙではありません。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A run's close takes the answerer away: each run has its own.
        const wintest::MessageBoxRecorder recorder;
        m_machine->Remove(kBookmarks);
        InstallBookmarks(*m_machine, c.file);
        platform::files::testing::FailReadsOf(m_machine->Native(kBookmarks), c.failReadsAt);
        {
            ProgramRun run;
            ASSERT_TRUE(Start(run));
            EXPECT_EQ(m_machine->Read(kBookmarks), c.afterStart);
            run.Close();
        }
        platform::files::testing::FailReadsOf("", -1);
        EXPECT_EQ(m_machine->Read(kBookmarks), c.afterClose) << "after the close";
        EXPECT_EQ(recorder.Texts(), c.boxes);
    }
}

// After a bookmark file that could not be read, the rows of the bookmark
// menu and of the map's menu that would add or edit a bookmark say so,
// naming the file where the person finds it, and the file stays as it was.
TEST_F(BookmarkFileProgramTest, AnUnreadableFileIsToldByEveryBookmarkRow)
{
    constexpr UINT kAddRow = ID_BOOKMARK_FIRST_FOLDER + 1;
    InstallBookmarks(*m_machine, BookmarkFile());
    platform::files::testing::FailReadsOf(m_machine->Native(kBookmarks), 40);
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    const std::string path = m_machine->Native(kBookmarks);
    const std::string unread = path + "がオープンできませんでした。\nﾌﾞｯｸﾏｰｸの追加と編集はできません。";
    ASSERT_EQ(m_boxes, std::vector<std::string>{path + "がオープンできませんでした。"});
    EXPECT_TRUE(wintest::IsPersonText(m_boxes[0], {path}));

    const std::pair<const char*, std::function<void()>> rows[] = {
        {"ﾌﾞｯｸﾏｰｸの編集", [this] { EXPECT_TRUE(ChooseMenuRow(m_frame, ID_BOOKMARK_EDIT)); }},
        {"the bookmark menu's row to add", [this] { EXPECT_TRUE(ChooseMenuRow(m_frame, kAddRow)); }},
        {"the map menu's row to add",
         [this] {
             std::vector<wintest::MenuItem> shown;
             wintest::ChooseWhenShown(kAddRow, shown);
             Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(200, 150));
             Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(200, 150));
             QCoreApplication::sendPostedEvents();
         }},
    };
    for (const auto& [what, choose] : rows) {
        m_recorder.Clear();
        choose();
        EXPECT_EQ(m_boxes, std::vector<std::string>{unread}) << what;
        EXPECT_EQ(m_doc->GetBookmarks(), nullptr) << what;
    }
    run.Close();
    platform::files::testing::FailReadsOf("", -1);
    EXPECT_EQ(m_machine->Read(kBookmarks), BookmarkFile());
}

// A file of more items and folders than the list numbers (255 of each) is
// shown as far as the numbers go, and the close writes back every line it
// held, those the list could not take too.
TEST_F(BookmarkFileProgramTest, TheItemsAndFoldersPastTheLimitStayInTheFile)
{
    std::string file = "Vistrano98 Bookmark File\n\n{\n\tFOLDERNAME:root\n";
    const auto location = [](const std::string& indent, int n) {
        return indent + "LOCATION:place " + std::to_string(n) + "," + std::to_string(128000000 + n) + "," +
               std::to_string(-500000000 - n) + ",25000,\n";
    };
    for (int n = 1; n <= 300; ++n)
        file += location("\t", n);
    // 259 folders below the root, one item each; one of the last holds a
    // folder of its own.
    for (int f = 1; f <= 259; ++f) {
        file += "\t{\n\t\tFOLDERNAME:folder " + std::to_string(f) + "\n" + location("\t\t", 1000 + f);
        if (f == 258)
            file += "\t\t{\n\t\t\tFOLDERNAME:inner\n" + location("\t\t\t", 2000) + "\t\t}\n";
        file += "\t}\n";
    }
    file += "}\n";
    InstallBookmarks(*m_machine, file);
    {
        ProgramRun run;
        ASSERT_TRUE(Start(run));
        EXPECT_EQ(m_boxes, std::vector<std::string>{"ﾌﾞｯｸﾏｰｸは255個以上登録できません"});
        CBookmarkList* bookmarks = m_doc->GetBookmarks();
        ASSERT_NE(bookmarks, nullptr);
        EXPECT_EQ(bookmarks->GetItemCounter(), 255u);
        EXPECT_EQ(bookmarks->GetFolderCounter(), 255u);
        run.Close();
    }
    // The lines come back, listed in the list's own order.
    const auto sortedLines = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    const std::string written = m_machine->Read(kBookmarks);
    EXPECT_EQ(written.size(), file.size());
    EXPECT_EQ(sortedLines(written), sortedLines(file));
}

}  // namespace
