/*
 * Checks menus built through CMenu and shown through Qt, from plain item lookup up to a popup
 * tracked on screen. The MenuTest cases start from a fresh two-menu bar, and they change it
 * through the bar, through a sub-menu's wrapper or through a CCmdUI. Handles tie the wrappers
 * together: a sub-menu passes to its holder by handle, and FromHandle leads back to a wrapper. The
 * popup case queues a simulated key press before the tracking call starts, then pumps events to
 * receive the posted command. The last case puts a bar on a frame and reads the resulting Qt
 * actions.
 */
#include "support/winsupport.h"

#include "platform/win/cmdui.h"
#include "platform/win/framewnd.h"
#include "platform/win/menu.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

using wintest::CRecorderWnd;
using wintest::PumpUntil;

namespace {

// All bits set: the answer for an item that does not exist, and also for the identifier of a
// sub-menu item. A separator differs, as its identifier reads 0.
constexpr UINT kMissing = 0xFFFFFFFF;

// File: Open(100) | --- | Close(101)     Areas: Area 1(40940) Area 2(40941)
class MenuTest : public ::testing::Test {
protected:
    // Runs before each test on a new fixture, so a test may delete or rename items without
    // affecting the others.
    void SetUp() override
    {
        ASSERT_TRUE(m_bar.CreateMenu());
        CMenu file;
        file.CreatePopupMenu();
        file.AppendMenu(MF_STRING, 100, "&Open");
        file.AppendMenu(MF_SEPARATOR);
        file.AppendMenu(MF_STRING, 101, "&Close");
        // Detach leaves the local wrapper without a handle, so the sub-menu stays in the bar after
        // the wrapper goes out of scope at the end of SetUp.
        ASSERT_TRUE(m_bar.AppendMenu(MF_POPUP, file.Detach(), "&File"));
        CMenu areas;
        areas.CreatePopupMenu();
        areas.AppendMenu(MF_STRING, 40940, "&1 Area");
        areas.AppendMenu(MF_STRING, 40941, "&2 Area");
        ASSERT_TRUE(m_bar.AppendMenu(MF_POPUP, areas.Detach(), "&Areas"));
    }

    CMenu m_bar;
};

TEST_F(MenuTest, ItemsAreFoundByPositionOrByCommandInAnySubMenu)
{
    CMenu* file = m_bar.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(m_bar.GetSubMenu(0), file) << "one wrapper per menu";
    EXPECT_EQ(file->GetMenuItemCount(), 3);
    EXPECT_EQ(file->GetMenuItemID(0), 100u);
    EXPECT_EQ(file->GetMenuItemID(1), 0u) << "a separator";
    EXPECT_EQ(m_bar.GetMenuItemID(0), kMissing) << "a sub-menu";
    EXPECT_EQ(file->GetMenuItemID(3), kMissing) << "past the end";
    EXPECT_EQ(m_bar.GetMenuState(1, MF_BYPOSITION) >> 8, 2u) << "a sub-menu's item count";

    CString text;
    // The result is the text's length with the ampersand counted: "&2 Area" has 7 characters. The
    // search starts at the bar and finds the item inside the second sub-menu.
    EXPECT_EQ(m_bar.GetMenuString(40941, text, MF_BYCOMMAND), 7);
    EXPECT_EQ(text, "&2 Area");
    EXPECT_EQ(m_bar.GetMenuString(999, text, MF_BYCOMMAND), 0);

    // Check and enable calls return the state before the change, so setting the check reports
    // unchecked and clearing it reports checked.
    EXPECT_EQ(m_bar.CheckMenuItem(101, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(m_bar.CheckMenuItem(101, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(m_bar.EnableMenuItem(100, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(file->GetMenuState(0, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(m_bar.CheckMenuItem(999, MF_CHECKED), kMissing);
}

TEST_F(MenuTest, ItemsAreInsertedAndDeletedAtRunTime)
{
    CMenu* areas = m_bar.GetSubMenu(1);
    // As the area menu is rebuilt: the items from 40940 on go, new ones come.
    for (UINT id = 40940; areas->DeleteMenu(id, MF_BYCOMMAND); ++id) {
    }
    // The loop stops at the first identifier with no item: 40940 and 40941 are deleted, then 40942
    // fails.
    EXPECT_EQ(areas->GetMenuItemCount(), 0);
    for (UINT i = 0; i < 3; ++i) {
        CString text;
        text.Format("&%u Area", i + 1);
        ASSERT_TRUE(areas->InsertMenu(i, MF_BYPOSITION | MF_STRING, 40940 + i, text));
    }
    ASSERT_TRUE(areas->InsertMenu(99, MF_BYPOSITION | MF_SEPARATOR)) << "past the end appends";
    // The command is looked up from the bar, but the new item goes into the sub-menu that holds
    // 40941, just in front of it. That makes it position 1, and the count is three areas, one
    // separator and this item.
    ASSERT_TRUE(m_bar.InsertMenu(40941, MF_BYCOMMAND | MF_STRING, 40999, "before two"));
    EXPECT_EQ(areas->GetMenuItemID(1), 40999u);
    EXPECT_EQ(areas->GetMenuItemCount(), 5);
    // An unknown command gives no place to insert, whereas a position past the end still appends.
    EXPECT_FALSE(m_bar.InsertMenu(12345, MF_BYCOMMAND | MF_STRING, 1, "x"));

    // Both the identifier and the text are replaced, so the item is looked up by 40950 afterwards.
    ASSERT_TRUE(m_bar.ModifyMenu(40942, MF_BYCOMMAND | MF_STRING, 40950, "renamed"));
    CString text;
    m_bar.GetMenuString(40950, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "renamed");
}

TEST_F(MenuTest, SubMenusBelongToTheirMenuAndCannotMakeLoops)
{
    const HMENU file = m_bar.GetSubMenu(0)->GetSafeHmenu();
    const HMENU areas = m_bar.GetSubMenu(1)->GetSafeHmenu();

    EXPECT_FALSE(m_bar.AppendMenu(MF_POPUP, file, "again")) << "a sub-menu has one holder";
    // The bar already holds this sub-menu, so accepting the bar as its child would close a circle.
    EXPECT_FALSE(CMenu::FromHandle(file)->AppendMenu(MF_POPUP, m_bar.GetSafeHmenu(), "loop"));
    EXPECT_FALSE(m_bar.AppendMenu(MF_POPUP, m_bar.GetSafeHmenu(), "itself"));
    EXPECT_FALSE(m_bar.AppendMenu(MF_POPUP, 0, "none"));

    // Removing only unhooks the sub-menu, while deleting also destroys it. The second position
    // goes first, so File is still at 0 for the deletion further down.
    ASSERT_TRUE(m_bar.RemoveMenu(1, MF_BYPOSITION));
    ASSERT_NE(CMenu::FromHandle(areas), nullptr) << "a removed sub-menu lives on";
    CMenu taken;
    ASSERT_TRUE(taken.Attach(areas));
    EXPECT_EQ(CMenu::FromHandle(areas), &taken);

    ASSERT_TRUE(m_bar.DeleteMenu(0, MF_BYPOSITION));
    EXPECT_EQ(CMenu::FromHandle(file), nullptr) << "a deleted item's sub-menu is destroyed";

    // Destroying a menu another one holds takes its item out of the holder.
    CMenu holder;
    holder.CreatePopupMenu();
    // The handle is passed without Detach, so the wrapper and the holder both refer to the same
    // menu when it is destroyed.
    ASSERT_TRUE(holder.AppendMenu(MF_POPUP, taken.GetSafeHmenu(), "areas"));
    taken.DestroyMenu();
    EXPECT_EQ(holder.GetMenuItemCount(), 0);
}

TEST_F(MenuTest, AnUpdateChangesItsItemByPosition)
{
    CMenu* file = m_bar.GetSubMenu(0);
    CCmdUI state;
    state.m_pMenu = file;
    state.m_nIndex = 2;
    state.m_nID = 101;
    state.SetRadio(TRUE);
    // The comparison is exact: the check and the radio mark are the only bits set at this point.
    EXPECT_EQ(file->GetMenuState(2, MF_BYPOSITION), UINT{MF_CHECKED | MFT_RADIOCHECK});
    state.Enable(FALSE);
    state.SetText("&Quit");
    EXPECT_EQ(file->GetMenuState(2, MF_BYPOSITION), UINT{MF_CHECKED | MFT_RADIOCHECK | MF_GRAYED})
        << "a new text keeps the state";
    CString text;
    // Finding the item by 101 shows that the new text left its command identifier alone.
    file->GetMenuString(101, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&Quit");
    state.SetCheck(0);
    EXPECT_EQ(file->GetMenuState(2, MF_BYPOSITION) & MF_CHECKED, 0u);

    // The item of a sub-menu only stands for it: it is left alone.
    CCmdUI popup;
    popup.m_pMenu = &m_bar;
    popup.m_nIndex = 1;
    // Setting the sub-menu pointer is what marks this update as one for a popup item, so Enable
    // has no effect on it.
    popup.m_pSubMenu = m_bar.GetSubMenu(1);
    popup.Enable(FALSE);
    EXPECT_EQ(m_bar.GetMenuState(1, MF_BYPOSITION) & MF_GRAYED, 0u);
}

class PopupOwner : public CRecorderWnd {
public:
    PopupOwner() : CRecorderWnd({WM_COMMAND, WM_INITMENUPOPUP}) {}
};

// Chooses an item of the popup menu that shows next, as a user would.
void ChooseWhenShown(UINT nID)
{
    // Must be called before TrackPopupMenu, which does not return until the menu closes. The zero
    // delay lets the choice run from the event loop while the popup is open.
    QTimer::singleShot(0, [nID] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->data().toUInt() == nID) {
                // Return triggers whichever action is active, so the wanted one is made active
                // first.
                menu->setActiveAction(action);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(menu, &enter);
                return;
            }
        // Without a matching item the menu is closed, so that the tracking call can return instead
        // of waiting for input.
        menu->close();
    });
}

TEST_F(MenuTest, APopupMenuPostsTheChosenCommandToItsOwner)
{
    PopupOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0));
    CMenu* areas = m_bar.GetSubMenu(1);

    ChooseWhenShown(40941);
    EXPECT_TRUE(areas->TrackPopupMenu(TPM_RIGHTBUTTON, 20, 30, &owner));
    ASSERT_EQ(owner.Of(WM_INITMENUPOPUP).size(), 1u) << "the owner may update the menu first";
    EXPECT_EQ(owner.Of(WM_INITMENUPOPUP).front().wParam, areas->GetSafeHmenu());
    EXPECT_TRUE(owner.Of(WM_COMMAND).empty()) << "the command is posted, not sent";
    ASSERT_TRUE(PumpUntil([&] { return !owner.Of(WM_COMMAND).empty(); }));
    EXPECT_EQ(owner.Of(WM_COMMAND).front().wParam, 40941u);

    // Clears the first round's records, so that the last check sees only what the second choice
    // brings.
    owner.m_messages.clear();
    ChooseWhenShown(40940);
    EXPECT_EQ(areas->TrackPopupMenu(TPM_RETURNCMD, 20, 30, &owner), 40940);
    // Gives a wrongly posted command the chance to arrive before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.Of(WM_COMMAND).empty()) << "a returned command is not posted";
    owner.DestroyWindow();
}

} // namespace

namespace {

TEST(MenuBar, SubMenusOfAnyLengthShowInTheBarAndInTheirMenus)
{
    // A sub-menu's state carries its item count in the high byte: with 8 to
    // 15 items that holds the separator's bit.
    CMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    // Each popup also gets the inner menu, so the counts become 4, 9 and 14. Shifted into the high
    // byte, 9 gives 0x900 and 14 gives 0xE00, and both contain MF_SEPARATOR, 0x800. The inner
    // menu's 9 items do the same one level down.
    for (const int items : {3, 8, 13}) {
        CMenu popup;
        popup.CreatePopupMenu();
        for (int i = 0; i < items; ++i)
            popup.AppendMenu(MF_STRING, static_cast<UINT_PTR>(100 + i), "item");
        CMenu inner;
        inner.CreatePopupMenu();
        for (int i = 0; i < 9; ++i)
            inner.AppendMenu(MF_STRING, static_cast<UINT_PTR>(200 + i), "inner");
        popup.AppendMenu(MF_POPUP, inner.Detach(), "inner menu");
        bar.AppendMenu(MF_POPUP, popup.Detach(), "menu");
    }
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "menus"));
    frame->SetMenu(&bar);
    QMenuBar* menuBar = static_cast<QMainWindow*>(frame->GetWidget())->menuBar();
    ASSERT_EQ(menuBar->actions().size(), 3);
    QMenu* thirteen = menuBar->actions().at(2)->menu();
    ASSERT_NE(thirteen, nullptr);
    // Thirteen plain items and the inner menu make 14 actions, with the inner menu last at index
    // 13.
    ASSERT_EQ(thirteen->actions().size(), 14);
    EXPECT_NE(thirteen->actions().at(13)->menu(), nullptr) << "the inner menu is no separator";
    // The bar belongs to the local CMenu, so it is taken off the frame before the frame's window
    // is destroyed.
    frame->SetMenu(nullptr);
    frame->DestroyWindow();
}

} // namespace
