/*
 * Turns the menu model into Qt menus and the chosen action back into a command. RunPopupMenu and
 * FillMenuBar start the work; MakeSubMenu and Rebuild call each other down the tree. A sub-menu is
 * filled when made and again each time it is about to show, after its owner has handled
 * WM_INITMENUPOPUP. The command travels as the action's data, which separators and sub-menu
 * entries lack.
 */
#include "menuwidgets.h"

#include "framewnd.h"
#include "menu.h"
#include "statustips.h"
#include "wndinternal.h"

#include "platform/text/cp932.h"

#include <QtGui/QActionGroup>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace {

QString ItemText(const CString& text) { return QString::fromStdString(platform::text::Cp932ToUtf8(text.view())); }

bool IsEnabled(UINT state) { return !(state & (MF_GRAYED | MF_DISABLED)); }

// The state of an item that opens a sub-menu holds the sub-menu's item
// count in its high byte, which may set the separator's bit.
bool IsSeparator(CMenu* menu, int index)
{
    // A sub-menu of 8 items has the state 0x0810, in which 0x0800 equals MF_SEPARATOR; hence the
    // test for a sub-menu first.
    return !menu->GetSubMenu(index) && (menu->GetMenuState(static_cast<UINT>(index), MF_BYPOSITION) & MF_SEPARATOR);
}

// Empties a menu or menu bar of what an earlier fill made.
void Clear(QWidget* owner)
{
    for (QAction* action : owner->actions())
        owner->removeAction(action);
    // A menu's own action (the item that opens it in its parent) stays.
    const auto* menu = qobject_cast<QMenu*>(owner);
    const QAction* own = menu ? menu->menuAction() : nullptr;
    // A copy, since each delete takes the child out of the owner's own list. Only the kinds a fill
    // creates are deleted; other children are Qt's.
    const QObjectList children = owner->children();
    for (QObject* child : children)
        if (child != own &&
            (qobject_cast<QMenu*>(child) || qobject_cast<QAction*>(child) || qobject_cast<QActionGroup*>(child)))
            delete child;
}

void Rebuild(QMenu* qmenu, HMENU hMenu, HWND hwndOwner);

// The frame whose first pane shows the prompts of the owner's menus.
const CFrameWnd* FrameOf(HWND hwndOwner)
{
    const CWnd* owner = CWnd::FromHandle(hwndOwner);
    if (const auto* frame = dynamic_cast<const CFrameWnd*>(owner))
        return frame;
    return owner ? owner->GetParentFrame() : nullptr;
}

// Before the sub-menu shows, its owner may update it.
void BindSubMenu(QMenu* qmenu, HMENU hMenu, HWND hwndOwner, int index)
{
    // Captures by value, as the signal comes long after this call. SendMessage returns once the
    // owner has handled the message, so the rebuild shows its changes; if the owner destroyed the
    // menu, the rebuild leaves it empty.
    QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [=] {
        const CDispatchGuard guard;
        ::SendMessage(hwndOwner, WM_INITMENUPOPUP, hMenu, MAKELPARAM(static_cast<WORD>(index), FALSE));
        Rebuild(qmenu, hMenu, hwndOwner);
    });
}

// The item must open a sub-menu: sub is used unchecked.
QMenu* MakeSubMenu(QWidget* parent, CMenu* menu, int index, HWND hwndOwner)
{
    CString text;
    menu->GetMenuString(static_cast<UINT>(index), text, MF_BYPOSITION);
    CMenu* sub = menu->GetSubMenu(index);
    auto* child = new QMenu(ItemText(text), parent);
    ForwardStatusTips(child, FrameOf(hwndOwner));
    Rebuild(child, sub->m_hMenu, hwndOwner);
    BindSubMenu(child, sub->m_hMenu, hwndOwner, index);
    // The enabled state belongs to the item in the parent menu, and its bits lie in the low byte
    // that the item count leaves alone.
    child->menuAction()->setEnabled(IsEnabled(menu->GetMenuState(static_cast<UINT>(index), MF_BYPOSITION)));
    return child;
}

QAction* MakeAction(QObject* parent, CMenu* menu, int index, HWND hwndOwner)
{
    const UINT state = menu->GetMenuState(static_cast<UINT>(index), MF_BYPOSITION);
    CString text;
    menu->GetMenuString(static_cast<UINT>(index), text, MF_BYPOSITION);
    auto* action = new QAction(ItemText(text), parent);
    action->setData(menu->GetMenuItemID(index));
    action->setStatusTip(PromptOf(FrameOf(hwndOwner), menu->GetMenuItemID(index)));
    action->setEnabled(IsEnabled(state));
    // Only a checked item is made checkable, so Qt does not put a mark of its own on an unchecked
    // one when it is chosen. setChecked needs setCheckable first.
    if (state & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
        // A radio mark is drawn for an action of an exclusive group.
        if (state & MFT_RADIOCHECK)
            (new QActionGroup(parent))->addAction(action);
    }
    return action;
}

void Rebuild(QMenu* qmenu, HMENU hMenu, HWND hwndOwner)
{
    Clear(qmenu);
    CMenu* menu = CMenu::FromHandle(hMenu);
    // A handle that is no menu gives an empty Qt menu.
    const int count = menu ? menu->GetMenuItemCount() : 0;
    for (int i = 0; i < count; ++i) {
        if (IsSeparator(menu, i))
            qmenu->addSeparator();
        else if (menu->GetSubMenu(i))
            qmenu->addMenu(MakeSubMenu(qmenu, menu, i, hwndOwner));
        else
            qmenu->addAction(MakeAction(qmenu, menu, i, hwndOwner));
    }
}

} // namespace

UINT RunPopupMenu(HMENU hMenu, CPoint screenPoint, HWND hwndOwner)
{
    ::SendMessage(hwndOwner, WM_INITMENUPOPUP, hMenu, MAKELPARAM(0, FALSE));
    // Made after the owner's update, so the first fill already has it. This top menu has no
    // aboutToShow handler; only its sub-menus are updated again.
    QMenu menu;
    ForwardStatusTips(&menu, FrameOf(hwndOwner));
    Rebuild(&menu, hMenu, hwndOwner);
    const QAction* chosen = menu.exec(QPoint(screenPoint.x, screenPoint.y));
    // 0 when the menu was closed without a choice. The action belongs to the local menu, so its
    // number is read before that goes.
    return chosen && chosen->data().isValid() ? chosen->data().toUInt() : 0;
}

void FillMenuBar(QMenuBar* bar, HMENU hMenu, HWND hwndOwner)
{
    Clear(bar);
    // The bar is filled more than once in its life; an earlier connection left in place would post
    // each command twice.
    QObject::disconnect(bar, &QMenuBar::triggered, nullptr, nullptr);
    // The bar's signal also reports actions chosen in its sub-menus, so one connection serves the
    // whole tree. The command is posted, not sent, so that a handler refilling the bar does not
    // delete the action while its signal is running.
    QObject::connect(bar, &QMenuBar::triggered, bar, [hwndOwner](QAction* action) {
        if (action->data().isValid())
            ::PostMessage(hwndOwner, WM_COMMAND, action->data().toUInt(), 0);
    });
    CMenu* menu = CMenu::FromHandle(hMenu);
    const int count = menu ? menu->GetMenuItemCount() : 0;
    for (int i = 0; i < count; ++i) {
        if (IsSeparator(menu, i))
            continue;
        if (menu->GetSubMenu(i))
            bar->addMenu(MakeSubMenu(bar, menu, i, hwndOwner));
        else
            bar->addAction(MakeAction(bar, menu, i, hwndOwner));
    }
}
