/*
 * Keeps every menu as a CMenuData record in one handle table; a CMenu object holds little more
 * than the handle. Records link both ways by handle: an item names its sub-menu, and the
 * sub-menu's hOwner names its holder, so the editing methods must change both together. Each
 * method looks its handle up anew, then finds the item by position or command and edits the
 * record's vector. Qt comes in only when TrackPopupMenu passes the handle to RunPopupMenu.
 */
#include "menu.h"

#include "menuwidgets.h"
#include "wnd.h"

#include "platform/core/handletable.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

// The flags an item keeps; the rest of an nFlags argument says how to find it.
constexpr UINT kItemFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK |
                            MF_MENUBREAK | MFT_RADIOCHECK | MF_SEPARATOR;
// Also serves AppendMenu as a position past the end of any menu.
constexpr UINT kMissing = 0xFFFFFFFF;

struct CMenuItem {
    UINT nID = 0;
    UINT nFlags = 0;
    CString text;
    HMENU hSubMenu = 0;
};

} // namespace

struct CMenuData {
    HMENU hSelf = 0;
    std::vector<CMenuItem> items;
    HMENU hOwner = 0;  // the menu that holds this one as a sub-menu
    // The one CMenu object that owns this menu, not owned by the record; the wrapper below is.
    CMenu* pAttached = nullptr;
    std::unique_ptr<CMenu> wrapper;

    // An attached object outlives the record, so its handle is zeroed: its own destructor then
    // finds no menu to destroy a second time.
    ~CMenuData()
    {
        if (wrapper)
            wrapper->m_hMenu = 0;
        if (pAttached)
            pAttached->m_hMenu = 0;
    }

    // A member of CMenuData because CMenu befriends only this struct, and m_bWrapper is private.
    // The flag keeps ~CMenu from destroying the menu when the record deletes its wrapper.
    static CMenu* NewWrapper(HMENU hMenu)
    {
        auto* menu = new CMenu;
        menu->m_hMenu = hMenu;
        menu->m_bWrapper = TRUE;
        return menu;
    }
};

namespace {

CHandleTable<CMenuData>& MenuTable()
{
    static CHandleTable<CMenuData> table;
    return table;
}

CMenuData* Lookup(HMENU hMenu) { return hMenu ? MenuTable().Lookup(hMenu) : nullptr; }

// The handle leaves the table before the recursion, so that nothing below can still look up the
// dying record. The holder's item is not touched: a caller must erase or overwrite it.
void DestroyMenuTree(HMENU hMenu)
{
    CMenuData* data = Lookup(hMenu);
    if (!data)
        return;
    MenuTable().Remove(hMenu);
    for (const CMenuItem& item : data->items)
        DestroyMenuTree(item.hSubMenu);
    delete data;
}

// Destroying a menu that another one holds also takes its item out of the
// holder, so that no item is left with a dead sub-menu.
void DestroyMenuHandle(HMENU hMenu)
{
    CMenuData* data = Lookup(hMenu);
    if (!data)
        return;
    if (CMenuData* owner = Lookup(data->hOwner))
        std::erase_if(owner->items, [hMenu](const CMenuItem& item) { return item.hSubMenu == hMenu; });
    DestroyMenuTree(hMenu);
}

// An item's place, good until the menu's vector next changes. After a search by command, menu may
// be a sub-menu of the one searched.
struct ItemRef {
    CMenuData* menu;
    size_t index;
    CMenuItem& item() const { return menu->items[index]; }
};

// Depth first in item order: a sub-menu is searched at its place, before the items after it. With
// a pop-up holding command 5 followed by a plain item 5, the one inside the pop-up is found.
// Separators are passed over because their nID is 0 and would answer a search for 0.
std::optional<ItemRef> FindByCommand(CMenuData* data, UINT nID)
{
    for (size_t i = 0; i < data->items.size(); ++i) {
        const CMenuItem& item = data->items[i];
        if (item.hSubMenu) {
            if (CMenuData* sub = Lookup(item.hSubMenu))
                if (auto found = FindByCommand(sub, nID))
                    return found;
        } else if (!(item.nFlags & MF_SEPARATOR) && item.nID == nID) {
            return ItemRef{data, i};
        }
    }
    return std::nullopt;
}

std::optional<ItemRef> FindItem(HMENU hMenu, UINT nPosition, UINT nFlags)
{
    CMenuData* data = Lookup(hMenu);
    if (!data)
        return std::nullopt;
    // MF_BYCOMMAND is 0 and cannot be tested for; the lack of MF_BYPOSITION means a command. A
    // position counts in this menu only.
    if (nFlags & MF_BYPOSITION) {
        if (nPosition < data->items.size())
            return ItemRef{data, nPosition};
        return std::nullopt;
    }
    return FindByCommand(data, nPosition);
}

// nIDNewItem is a handle with MF_POPUP and a command without it. A separator drops the caller's
// text.
CMenuItem MakeItem(UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem)
{
    CMenuItem item;
    item.nFlags = nFlags & kItemFlags;
    if (nFlags & MF_POPUP)
        item.hSubMenu = static_cast<HMENU>(nIDNewItem);
    else if (!(nFlags & MF_SEPARATOR))
        item.nID = static_cast<UINT>(nIDNewItem);
    if (!(nFlags & MF_SEPARATOR))
        item.text = lpszNewItem;
    return item;
}

// A menu can take a sub-menu that exists, has no holder yet and is not the
// menu itself or one of the menus above it (which would make a loop).
bool CanHold(HMENU hMenu, HMENU hSubMenu)
{
    const CMenuData* sub = Lookup(hSubMenu);
    if (!sub || sub->hOwner)
        return false;
    // The hOwner test alone misses loops through the topmost menu, which has no holder. If A holds
    // B and A is to go into B, the walk goes from B to A and refuses. hMenu must be a live menu,
    // as its record is read unchecked.
    for (HMENU above = hMenu; above; above = Lookup(above)->hOwner)
        if (above == hSubMenu)
            return false;
    return true;
}

// Sets the item's flags of the mask from nFlags; the ones it had before, or
// kMissing for no such item.
UINT ReplaceItemFlags(HMENU hMenu, UINT nItem, UINT nFlags, UINT mask)
{
    // nFlags says both how to find the item and which bits to set. For an item with 0x0009
    // (checked, grayed), a mask of MF_CHECKED and nFlags 0, this returns 0x0008 and leaves 0x0001.
    const auto found = FindItem(hMenu, nItem, nFlags);
    if (!found)
        return kMissing;
    CMenuItem& item = found->item();
    const UINT previous = item.nFlags & mask;
    item.nFlags = (item.nFlags & ~mask) | (nFlags & mask);
    return previous;
}

// Does nothing for handle 0, so callers can pass the hSubMenu of a plain item.
void SetOwner(HMENU hSubMenu, HMENU hOwner)
{
    if (CMenuData* sub = Lookup(hSubMenu))
        sub->hOwner = hOwner;
}

} // namespace

CMenu::~CMenu()
{
    // A menu still attached here is also taken out of its holder. To leave a sub-menu with its
    // holder, Detach it first.
    if (!m_bWrapper)
        DestroyMenu();
}

BOOL CMenu::CreateMenu()
{
    if (m_hMenu)
        return FALSE;
    auto* data = new CMenuData;
    data->pAttached = this;
    m_hMenu = MenuTable().Add(data);
    // The handle is known only once the table has taken the record.
    data->hSelf = m_hMenu;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu() { return CreateMenu(); }

BOOL CMenu::DestroyMenu()
{
    if (!Lookup(m_hMenu))
        return FALSE;
    DestroyMenuHandle(m_hMenu);
    m_hMenu = 0;
    return TRUE;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    CMenuData* data = Lookup(hMenu);
    // One object per menu and one menu per object. A wrapper does not count as attached.
    if (m_hMenu || !data || data->pAttached)
        return FALSE;
    data->pAttached = this;
    m_hMenu = hMenu;
    return TRUE;
}

// The menu lives on without an object: unless a holder has it, the caller must attach it or insert
// it somewhere, or nothing destroys it.
HMENU CMenu::Detach()
{
    const HMENU hMenu = m_hMenu;
    if (CMenuData* data = Lookup(hMenu); data && data->pAttached == this)
        data->pAttached = nullptr;
    m_hMenu = 0;
    return hMenu;
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    CMenuData* data = Lookup(hMenu);
    if (!data)
        return nullptr;
    if (data->pAttached)
        return data->pAttached;
    // Made once and kept, so later calls give the same pointer.
    if (!data->wrapper)
        data->wrapper.reset(CMenuData::NewWrapper(hMenu));
    return data->wrapper.get();
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem)
{
    return InsertMenu(kMissing, (nFlags & ~MF_BYCOMMAND) | MF_BYPOSITION, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem)
{
    CMenuData* data = Lookup(m_hMenu);
    if (!data)
        return FALSE;
    // Clamping makes a position past the end append: with 3 items, 0xFFFFFFFF becomes 3. By
    // command, this value is replaced below.
    ItemRef at{data, std::min<size_t>(nPosition, data->items.size())};
    if (!(nFlags & MF_BYPOSITION)) {
        const auto found = FindByCommand(data, nPosition);
        if (!found)
            return FALSE;
        at = *found;
    }
    CMenuItem item = MakeItem(nFlags, nIDNewItem, lpszNewItem);
    // Checked against the menu that takes the item, which by command may be a sub-menu of this
    // one, and before anything is changed, so a refusal leaves both menus as they were.
    if ((item.nFlags & MF_POPUP) && !CanHold(at.menu->hSelf, item.hSubMenu))
        return FALSE;
    SetOwner(item.hSubMenu, at.menu->hSelf);
    at.menu->items.insert(at.menu->items.begin() + static_cast<std::ptrdiff_t>(at.index), std::move(item));
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem)
{
    const auto found = FindItem(m_hMenu, nPosition, nFlags);
    if (!found)
        return FALSE;
    CMenuItem item = MakeItem(nFlags, nIDNewItem, lpszNewItem);
    const HMENU oldSubMenu = found->item().hSubMenu;
    // The same sub-menu is kept as it is; CanHold would refuse it, since it already has a holder.
    if (item.hSubMenu != oldSubMenu) {
        if ((item.nFlags & MF_POPUP) && !CanHold(found->menu->hSelf, item.hSubMenu))
            return FALSE;
        SetOwner(item.hSubMenu, found->menu->hSelf);
        // DestroyMenuHandle would erase the very item that is overwritten next, and the index in
        // found would then be wrong.
        DestroyMenuTree(oldSubMenu);
    }
    // Replaces all flags: a check or gray mark not given in nFlags is lost.
    found->item() = std::move(item);
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    const auto found = FindItem(m_hMenu, nPosition, nFlags);
    if (!found)
        return FALSE;
    // Read before the erase, which ends the item.
    const HMENU subMenu = found->item().hSubMenu;
    found->menu->items.erase(found->menu->items.begin() + static_cast<std::ptrdiff_t>(found->index));
    DestroyMenuTree(subMenu);
    return TRUE;
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    const auto found = FindItem(m_hMenu, nPosition, nFlags);
    if (!found)
        return FALSE;
    // Without a holder the sub-menu can be inserted again, but no menu destroys it any more.
    SetOwner(found->item().hSubMenu, 0);
    found->menu->items.erase(found->menu->items.begin() + static_cast<std::ptrdiff_t>(found->index));
    return TRUE;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    return ReplaceItemFlags(m_hMenu, nIDCheckItem, nCheck, MF_CHECKED);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return ReplaceItemFlags(m_hMenu, nIDEnableItem, nEnable, MF_GRAYED | MF_DISABLED);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    const auto found = FindItem(m_hMenu, nID, nFlags);
    if (!found)
        return kMissing;
    const CMenuItem& item = found->item();
    UINT state = item.nFlags;
    // A sub-menu of 3 items gives 0x0310: MF_POPUP below, the count above, capped at 255. Flags
    // beyond the low byte, such as MFT_RADIOCHECK, give way to the count.
    if (const CMenuData* sub = Lookup(item.hSubMenu))
        state = (state & 0xFF) | (static_cast<UINT>(std::min<size_t>(sub->items.size(), 0xFF)) << 8);
    return state;
}

int CMenu::GetMenuItemCount() const
{
    const CMenuData* data = Lookup(m_hMenu);
    return data ? static_cast<int>(data->items.size()) : -1;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    const CMenuData* data = Lookup(m_hMenu);
    if (!data || nPos < 0 || static_cast<size_t>(nPos) >= data->items.size())
        return kMissing;
    const CMenuItem& item = data->items[static_cast<size_t>(nPos)];
    return item.hSubMenu ? kMissing : item.nID;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    rString.Empty();
    const auto found = FindItem(m_hMenu, nIDItem, nFlags);
    if (!found)
        return 0;
    rString = found->item().text;
    return rString.GetLength();
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    const CMenuData* data = Lookup(m_hMenu);
    if (!data || nPos < 0 || static_cast<size_t>(nPos) >= data->items.size())
        return nullptr;
    // NULL for a plain item, whose hSubMenu is 0; callers use this to tell whether an item opens a
    // sub-menu.
    return FromHandle(data->items[static_cast<size_t>(nPos)].hSubMenu);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, const RECT*)
{
    if (!Lookup(m_hMenu) || !pWnd || !pWnd->GetSafeHwnd())
        return FALSE;
    // Taken before the menu runs its own event loop, in which pWnd may be destroyed; pWnd is not
    // used after it.
    const HWND hwndOwner = pWnd->GetSafeHwnd();
    const UINT nCommand = RunPopupMenu(m_hMenu, CPoint(x, y), hwndOwner);
    if (nFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(nCommand);
    if (nCommand != 0)
        ::PostMessage(hwndOwner, WM_COMMAND, nCommand, 0);
    // TRUE also when the user chose nothing.
    return TRUE;
}

CMenu* FindSubMenuByCommand(CMenu* pMenu, UINT nID)
{
    if (!pMenu)
        return nullptr;
    const int count = pMenu->GetMenuItemCount();
    for (int i = 0; i < count; ++i)
        if (pMenu->GetMenuItemID(i) == nID)
            return pMenu;
    // Goes deeper only after all items of this level failed, unlike FindByCommand. For a plain
    // item GetSubMenu gives NULL, which ends the recursion.
    for (int i = 0; i < count; ++i)
        if (CMenu* found = FindSubMenuByCommand(pMenu->GetSubMenu(i), nID))
            return found;
    return nullptr;
}
