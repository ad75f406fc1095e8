// The main frame: its status panes, the handheld export it leaves out, its
// list of cut-out areas, and the messages a second start and the script
// runner send it.

#include "mapprogram.h"
#include "startedprogram.h"

#include "app/menuuser.h"
#include "app/shell/kivapp.h"
#include "app/shell/kivdoc.h"
#include "foundation/kivbookcatalog.h"
#include "foundation/kivbookshelf.h"
#include "app/shell/searchbars.h"
#include "platform/win/view.h"
#include "platform/win/menu.h"
#include "platform/win/statusbar.h"
#include "platform/win/toolbar.h"
#include "support/winsupport.h"

#include <QtGui/QFontInfo>
#include <QtGui/QKeySequence>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using platform::text::Cp932Literal;

// The texts of a menu's items, "-" for a separator.
std::vector<std::string> Items(CMenu* menu)
{
    std::vector<std::string> items;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        CString text;
        menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        items.push_back(text.IsEmpty() ? "-" : platform::text::Cp932ToUtf8(text.str()));
    }
    return items;
}

// The sub-menu of the menu bar whose title starts with the text.
CMenu* Popup(CMainFrame* frame, const char* title)
{
    CMenu* bar = frame->GetMenu();
    for (int i = 0; i < bar->GetMenuItemCount(); ++i) {
        CString text;
        bar->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        if (text.Find(Cp932Literal(title).c_str()) == 0)
            return bar->GetSubMenu(i);
    }
    return nullptr;
}

// The rows of a menu (the menu bar's or a pop-up's, the pop-ups below
// them filled as they are when opened) that share their letter with another
// row of the same menu, each as "menu: row"; Alt or a key in the open menu
// can reach only one of them.
void CollectSharedLetters(const QString& menu, const QList<QAction*>& rows, std::vector<std::string>& shared)
{
    std::map<int, std::vector<QString>> byLetter;
    for (QAction* row : rows) {
        const QKeySequence letter = QKeySequence::mnemonic(row->text());
        if (!letter.isEmpty())
            byLetter[letter[0].toCombined()].push_back(row->text());
        if (QMenu* sub = row->menu()) {
            emit sub->aboutToShow();
            CollectSharedLetters(row->text(), sub->actions(), shared);
        }
    }
    for (const auto& [letter, texts] : byLetter)
        if (texts.size() > 1)
            for (const QString& text : texts)
                shared.push_back((menu + ": " + text).toStdString());
}

// A person opens each menu of the bar with Alt and its letter, and a letter
// in an open menu chooses one row.
TEST(MainFrame, EachMenuOpensWithAltAndALetterNoOtherRowShares)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CMainFrame* frame = program.Frame();
    QMenuBar* bar = programtest::MenuBarOf(frame);
    struct Menu { const char* title; Qt::Key letter; };
    const Menu menus[] = {
        {"ファイル(&F)", Qt::Key_F}, {"編集(&E)", Qt::Key_E},         {"表示(&V)", Qt::Key_V},
        {"地図(&M)", Qt::Key_M},     {"検索(&S)", Qt::Key_S},         {"ブックマーク(&B)", Qt::Key_B},
        {"ﾏｯﾌﾟｻｰﾊﾞ(&P)", Qt::Key_P}, {"ツール(&T)", Qt::Key_T},       {"情報(&I)", Qt::Key_I},
        {"ヘルプ(&H)", Qt::Key_H},
    };
    ASSERT_EQ(bar->actions().size(), static_cast<qsizetype>(std::size(menus)));
    for (size_t i = 0; i < std::size(menus); ++i) {
        const Menu& menu = menus[i];
        QAction* top = bar->actions().at(static_cast<qsizetype>(i));
        EXPECT_EQ(top->text().toStdString(), menu.title);
        programtest::PressKey(frame, menu.letter, Qt::AltModifier);
        QWidget* opened = QApplication::activePopupWidget();
        EXPECT_EQ(opened, top->menu()) << menu.title << " did not open";
        if (opened) {
            QTest::keyClick(opened, Qt::Key_Escape);
            ASSERT_TRUE(wintest::PumpUntil([] { return QApplication::activePopupWidget() == nullptr; }));
        }
    }

    std::vector<std::string> shared;
    CollectSharedLetters("menu bar", bar->actions(), shared);
    EXPECT_EQ(shared, std::vector<std::string>{});
}

TEST(MainFrame, AScreenOf640PixelsOrLessGetsTwoPanes)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CMainFrame* frame = program.Frame();
    auto* status = dynamic_cast<CStatusBar*>(frame->GetControlBar(AFX_IDW_STATUS_BAR));
    struct Case { int width; int panes; };
    for (const Case c : {Case{640, 2}, Case{641, 6}, Case{320, 2}, Case{1024, 6}}) {
        ASSERT_TRUE(frame->SetStatusIndicators(c.width));
        EXPECT_EQ(status->GetCount(), c.panes) << c.width;
        EXPECT_EQ(status->GetItemID(1), 700u);
    }
}

TEST(MainFrame, WithoutTheHandheldLinkItsItemSeparatorAndButtonGo)
{
    struct Case { const char* environ; bool removed; };
    for (const Case c : {Case{"zaurusconnect=1\r\n", false}, Case{"zaurusconnect=0\r\n", true}, Case{"", true}}) {
        StartedProgram program(c.environ);
        ASSERT_TRUE(program.Start());
        CMainFrame* frame = program.Frame();
        CMenu* tools = Popup(frame, "ツール");
        ASSERT_NE(tools, nullptr);
        const std::vector<std::string> kept = {"距離/面積/方位の測定(&M)...",
                                               "ﾎﾟｲﾝﾄ/ﾊｲﾊﾟｰﾘﾝｸﾃﾞｰﾀの登録(新規)",
                                               "ﾎﾟｲﾝﾄ/ﾊｲﾊﾟｰﾘﾝｸﾃﾞｰﾀの登録(ﾌｧｲﾙを開く)",
                                               "線/面の登録(新規)",
                                               "線/面の登録(ﾌｧｲﾙを開く)",
                                               "図形登録(&F)",
                                               "ｺﾋﾟｰ/印刷のための領域指定開始(&S)",
                                               "指定した領域の図面ﾃﾞｰﾀを切出す(&X)...",
                                               "-",
                                               "複数のｳｨﾝﾄﾞｳを開く(&W)",
                                               "ﾓﾃﾞﾑの設定(&O)...",
                                               "電話番号ﾃﾞｰﾀの更新(&U)...",
                                               "GPS(&G)"};
        std::vector<std::string> expect = kept;
        if (!c.removed)
            expect.insert(expect.begin() + 9, {"ｻﾞｳﾙｽへ切り出し図面を送信(&Z)...", "-"});
        EXPECT_EQ(Items(tools), expect) << c.environ;
        const auto* icons = dynamic_cast<CToolBar*>(frame->GetControlBar(171));
        const int button = icons->CommandToIndex(32850);
        EXPECT_EQ(button < 0, c.removed) << c.environ;
        // The separator behind the button went with it: the next is a button.
        const int before = icons->CommandToIndex(32812);
        EXPECT_EQ(icons->GetItemID(before + 1), c.removed ? 32872u : 32850u);
    }
}

TEST(MainFrame, AreaListAddsFindsAndRemovesByExactName)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CMainFrame* frame = program.Frame();
    frame->FreeAreaList();
    EXPECT_EQ(frame->GetAreaCount(), 0);
    EXPECT_EQ(frame->AddAreaEntry("North", "C:\\CUT\\N", "Kiv.ini"), 0);
    EXPECT_EQ(frame->AddAreaEntry("South", "C:\\CUT\\S", "Kiv.ini"), 1);
    EXPECT_EQ(frame->AddAreaEntry("North", "C:\\CUT\\N2", "Kiv.ini"), 2);
    CString name;
    CString folder;
    CString file;
    EXPECT_EQ(frame->GetAreaEntry(3, name, folder, file), -1);
    EXPECT_EQ(frame->GetAreaEntry(-1, name, folder, file), -1);
    EXPECT_TRUE(frame->FindAreaByName("North", folder));
    EXPECT_EQ(folder, CString("C:\\CUT\\N"));
    EXPECT_FALSE(frame->FindAreaByName("north", folder));
    EXPECT_TRUE(frame->RemoveAreaEntry("North"));
    EXPECT_TRUE(frame->FindAreaByName("North", folder));
    EXPECT_EQ(folder, CString("C:\\CUT\\N2"));
    EXPECT_FALSE(frame->RemoveAreaEntry("East"));
    EXPECT_EQ(frame->GetAreaCount(), 2);
    frame->FreeAreaList();
    EXPECT_EQ(frame->GetAreaCount(), 0);
}

TEST(MainFrame, InsertedAreaItemsFollowTheFourFixedItems)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    for (UINT nID = 1; nID <= 5; ++nID)
        menu.AppendMenu(MF_STRING, nID, "fixed");
    CMainFrame::InsertAreaMenuItem(&menu, "Kanto", 0);
    CMainFrame::InsertAreaMenuItem(&menu, "Tokyo", 1);
    EXPECT_EQ(menu.GetMenuItemID(4), 41120u);
    EXPECT_EQ(menu.GetMenuItemID(5), 41121u);
    EXPECT_EQ(menu.GetMenuItemID(6), 5u);
    CString text;
    menu.GetMenuString(41121, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString("Tokyo"));
}

TEST(MainFrame, AnswersWhetherAnotherInstanceMayStart)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CMainFrame* frame = program.Frame();
    EXPECT_EQ(frame->SendMessage(WM_USER + 1001), 0);
    frame->m_bAllowMultiInstance = TRUE;
    EXPECT_NE(frame->SendMessage(WM_USER + 1001), 0);
}

TEST(MainFrame, OpensTheScriptAStartHandsOverAndRefusesAnyOtherRecord)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CMainFrame* frame = program.Frame();
    CDocument* doc = frame->GetActiveDocument();
    program.m_machine.Write("C:\\TOUR\\tour.mps", "zazodoraz script;\r\n");
    const std::string path = program.m_machine.Native("C:\\TOUR\\tour.mps");
    struct Case { const char* what; DWORD dwData; std::string bytes; BOOL result; };
    const Case cases[] = {
        {"another kind of record", 34, path + '\0', FALSE},
        {"an empty path", 33, std::string(1, '\0'), FALSE},
        {"no terminating zero", 33, path, FALSE},
        {"bytes after the zero", 33, path + '\0' + "x", FALSE},
        {"no bytes", 33, "", FALSE},
        {"the path and its zero", 33, path + '\0', TRUE},
    };
    for (const Case& c : cases) {
        const COPYDATASTRUCT data{c.dwData, static_cast<DWORD>(c.bytes.size()), c.bytes.data()};
        EXPECT_EQ(frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), c.result) << c.what;
        // Opened from the event loop, once the starter has its answer.
        if (c.result)
            EXPECT_TRUE(wintest::PumpUntil([&] { return doc->GetPathName() == CString(path.c_str()); })) << c.what;
        else
            EXPECT_EQ(doc->GetPathName(), CString()) << c.what;
    }
}

TEST(MainFrame, ShowsAndHidesTheMapServerBarWithItsMessage)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CMainFrame* frame = program.Frame();
    CControlBar* bar = frame->GetControlBar(138);
    CMPSMessageDialog& window = frame->m_wndMessageBar.GetMessageWindow();
    CWnd* map = frame->GetActiveView()->GetDlgItem(1012);
    ASSERT_NE(map, nullptr);
    // Made with the bar, but put on the screen only for a message: a start
    // spends nothing on showing and hiding it.
    ASSERT_NE(window.GetSafeHwnd(), 0u);
    EXPECT_EQ(window.GetWidget()->windowHandle(), nullptr) << "the message window was put on the screen at start";
    CString message;
    EXPECT_EQ(frame->SendMessage(WM_USER + 1003, TRUE, reinterpret_cast<LPARAM>("Step 1")), 1);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_TRUE(window.IsWindowVisible());
    window.GetDlgItemText(1222, message);
    EXPECT_EQ(message, CString("Step 1"));
    // Over the map's top left corner, in its own size.
    CRect placed;
    window.GetWindowRect(&placed);
    CPoint corner(0, 0);
    map->ClientToScreen(&corner);
    EXPECT_EQ(placed.TopLeft(), corner);
    EXPECT_EQ(frame->SendMessage(WM_USER + 1003, FALSE, reinterpret_cast<LPARAM>("ignored")), 1);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_FALSE(window.IsWindowVisible());
    // Closed by the user, it comes back with the next message.
    frame->SendMessage(WM_USER + 1003, TRUE, reinterpret_cast<LPARAM>("Step 2"));
    window.SendMessage(WM_CLOSE);
    EXPECT_FALSE(window.IsWindowVisible());
    frame->SendMessage(WM_USER + 1003, TRUE, reinterpret_cast<LPARAM>("Step 3"));
    EXPECT_TRUE(window.IsWindowVisible());
    window.GetDlgItemText(1222, message);
    EXPECT_EQ(message, CString("Step 3"));
    // As the frame settings send it before they save the bars: no text.
    frame->SendMessage(WM_USER + 1003, TRUE, 0);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_FALSE(window.IsWindowVisible());
}

// A right click on a bar or a ruler offers no menu of the bars: the rulers
// and the map server's bar are shown and hidden by the program's own rules
// (the layer's scale, a running script), and their rows would show no
// title.
TEST(MainFrame, ARightClickOnABarOffersNoMenuOfTheBars)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CMainFrame* frame = program.Frame();
    QWidget* window = frame->GetWidget();
    QCoreApplication::processEvents();
    for (CControlBar* bar : {static_cast<CControlBar*>(&frame->m_wndIconBar), static_cast<CControlBar*>(&frame->m_rulerHorz)}) {
        QWidget* widget = bar->GetWidget();
        ASSERT_TRUE(widget->isVisible());
        const QPoint at = widget->mapTo(window, QPoint(widget->width() - 3, widget->height() / 2));
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup, nullptr) << widget->windowTitle().toStdString();
        if (popup)
            popup->close();
    }
}

// The tool bar's print button opens the area's book for the print; printing
// another area lets the book of the first go, so that no area printed
// stays loaded for the rest of the run.
TEST(MainFrame, PrintingAnotherAreaLetsTheBookOfTheFirstGo)
{
    MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CMainFrame* frame = program.m_frame;
    auto* bar = qobject_cast<QToolBar*>(frame->m_wndIconBar.GetWidget());
    ASSERT_NE(bar, nullptr);
    const auto print = [&] {
        const int index = frame->m_wndIconBar.CommandToIndex(ID_FILE_PRINT);
        ASSERT_GE(index, 0);
        QWidget* button = bar->widgetForAction(bar->actions().value(index));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
    };
    const CKivBookCatalog& books = *GetKivApp()->m_pBookShelf->m_pInstalled;
    FakeScript(program.m_doc->m_map, "AreaCode=KIV900");
    print();
    EXPECT_NE(books.Lookup("KIV900"), nullptr) << "the printed area's book is open";
    print();
    FakeScript(program.m_doc->m_map, "AreaCode=KIV910");
    print();
    EXPECT_NE(books.Lookup("KIV910"), nullptr);
    EXPECT_EQ(books.Lookup("KIV900"), nullptr) << "the book of the area printed before is let go";
    FakeScript(program.m_doc->m_map, "AreaCode=KIV900");
    print();
    EXPECT_NE(books.Lookup("KIV900"), nullptr) << "opened again for its next print";
    EXPECT_EQ(books.Lookup("KIV910"), nullptr);
}

TEST(MainFrame, SearchBarsWriteInTheirGothicOfTenPoints)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CMainFrame* frame = program.Frame();
    // "ＭＳ Ｐゴシック" of 10 points: 13 pixels on a screen of 96 pixels an inch.
    const QString family = platform::gdi::SubstituteFaceName(Cp932Literal("ＭＳ Ｐゴシック").c_str());
    for (CComboBox* combo : {&frame->m_wndSearchBar.m_itemCombo, &frame->m_wndSearchBar.m_keywordCombo,
                             static_cast<CComboBox*>(&frame->m_wndInfoBar.m_genreCombo)}) {
        const QFont font = combo->GetWidget()->font();
        EXPECT_EQ(font.family(), family);
        EXPECT_EQ(font.pixelSize(), 13);
        EXPECT_FALSE(font.bold());
    }
}

} // namespace
