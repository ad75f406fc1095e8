/*
 * Turns the lines of a bookmark file into a tree of numbered folders and places, writes that tree
 * back, and derives the menus and map marks from it. LoadLines has to run before the look-ups find
 * anything, since it makes the root. Commands travel from menu to tree: a command minus its
 * range's base gives a number, and a recursive search finds the item or folder holding it. Every
 * change to the tree ends in BuildMenu, so menus always mirror the tree. One overlay layer, one
 * selected item and the folder-mark flag record what is shown, and HideShown clears them before
 * anything else is put up.
 */
#include "bookmarklist.h"

#include "bookmarkadddlg.h"
#include "bookmarkeditdlg.h"

#include "app/overlays/overlaystyles.h"
#include "platform/text/cp932.h"
#include "platform/text/textlines.h"
#include "platform/win/menu.h"
#include "platform/win/messagebox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

using platform::text::Cp932Literal;

namespace {

constexpr int kBookmarkOrder = 30;
// Thousandths of a second of arc in one degree, 60 * 60 * 1000: 35.5 degrees is stored as
// 127800000. Even 180 degrees, 648000000, fits a 32-bit LONG.
constexpr double kMsPerDegree = 3600000.0;
constexpr LONG kWideWhenNoMatch = 1;

const char* Lit(std::string_view utf8) { return Cp932Literal(utf8).c_str(); }

// A line's part with every TAB and blank removed, upper-cased.
CString Keyword(const CString& text)
{
    // Indentation, inner blanks and case thus never matter: "\tFolder Name" compares equal to
    // "FOLDERNAME", and an indented "}" still closes its folder.
    CString keyword = text;
    keyword.Remove('\t');
    keyword.Remove(' ');
    keyword.MakeUpper();
    return keyword;
}

// Splits at "," into at most limit fields, the last keeping the rest.
std::vector<CString> SplitFields(const CString& value, int limit)
{
    // With limit 2, "a,b,c" gives "a" and "b,c". A value without a comma gives one field, so the
    // result is never empty, and callers must check how many fields came back.
    std::vector<CString> fields;
    int start = 0;
    while (static_cast<int>(fields.size()) < limit - 1) {
        const int comma = value.Find(',', start);
        if (comma < 0)
            break;
        fields.push_back(value.Mid(start, comma - start));
        start = comma + 1;
    }
    fields.push_back(value.Mid(start));
    return fields;
}

// A signed decimal number; what does not parse reads as 0, what overflows
// is held at the range's end.
LONG ParseLong(const CString& text)
{
    const long long value = std::strtoll(text.GetString(), nullptr, 10);
    return static_cast<LONG>(std::clamp<long long>(value, std::numeric_limits<LONG>::min(),
                                                   std::numeric_limits<LONG>::max()));
}

// Rounded half away from zero: adding one half and truncating, as the file
// was once written, moved a southern or western position by 1/1000 second
// on every save.
LONG ToMsec(double degrees) { return static_cast<LONG>(std::lround(degrees * kMsPerDegree)); }

// A name's line break would end its line, and what follows it would be
// read as a line of its own (a "}" closing the folder): written as a blank,
// as the one-line edit box shows it.
CString WritableName(const CString& name) { return CString(platform::text::OnOneLine(name.view(), ' ')); }

// A title's "," would split its line when read back: written full-width.
// No byte of a double-byte character is ",", so every one is a comma.
CString WritableTitle(const CString& title)
{
    CString text = WritableName(title);
    text.Replace(",", Lit("，"));
    return text;
}

bool IsSeparatorAt(CMenu* menu, UINT position)
{
    // The count is tested first because GetMenuState answers a missing position with -1, whose set
    // bits would pass for a separator.
    return menu->GetMenuItemCount() > static_cast<int>(position) &&
           (menu->GetMenuState(position, MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

}  // namespace

// With the counter at 5 and 2, then 4 given back, the next three calls return 2, 4 and 6. The
// counter is raised before use, so the first number drawn from it is 1.
UINT CBookmarkNumbers::Take()
{
    if (!m_freed.empty()) {
        const UINT number = m_freed.front();
        m_freed.pop_front();
        return number;
    }
    return ++m_nCounter;
}

// The folder owns the items filed in it as plain pointers, so an item deleted elsewhere must be
// taken out with DetachItem first. Subfolders go by themselves through their unique_ptr.
CBookmarkFolder::~CBookmarkFolder()
{
    for (auto& bucket : m_items)
        for (CPlaceItem* item : bucket)
            delete item;
}

std::vector<CPlaceItem*> CBookmarkFolder::ListedItems() const
{
    std::vector<CPlaceItem*> items;
    // The test comes before the decrement, so the unsigned index runs from 16 down to 0 without
    // wrapping. Items 1 to 20 are listed as 16 to 20, then 1 to 15, because 16 >> 4 is bucket 1
    // and numbers below 16 fall in bucket 0.
    for (size_t b = kBuckets; b-- > 0;)
        items.insert(items.end(), m_items[b].begin(), m_items[b].end());
    return items;
}

// Only the bucket the number leads to is searched, so an item's m_nId must not change while it is
// filed.
CPlaceItem* CBookmarkFolder::FindItem(UINT id) const
{
    for (CPlaceItem* item : m_items[Bucket(id)])
        if (item->m_nId == id)
            return item;
    return nullptr;
}

void CBookmarkFolder::InsertItem(CPlaceItem* item)
{
    m_items[Bucket(item->m_nId)].push_back(item);
    ++m_nItems;
}

void CBookmarkFolder::Keep(int depth, const CString& line)
{
    CString text = line;
    // The old indentation goes because WriteFolder indents the line anew from its depth; left in,
    // it would grow with each save.
    text.TrimLeft(" \t");
    m_kept.push_back({depth, text});
}

// Ownership passes back to the caller on true. The bucket is found from m_nId, so the item must
// still carry the number it was filed under.
bool CBookmarkFolder::DetachItem(CPlaceItem* item)
{
    auto& bucket = m_items[Bucket(item->m_nId)];
    const auto it = std::find(bucket.begin(), bucket.end(), item);
    if (it == bucket.end())
        return false;
    bucket.erase(it);
    --m_nItems;
    return true;
}

// Only the layer is made here. m_pRoot stays null until LoadLines, which is why the look-ups and
// BuildMenu test it.
CBookmarkList::CBookmarkList(IPlaceHost* pDoc) : m_pDoc(pDoc) { SetUpLayer(); }

CBookmarkList::~CBookmarkList()
{
    // The dialogs go first because they work on this list, and the items go before the layer
    // because points were given a pointer to it when read.
    m_pEditDlg.reset();
    m_pAddDlg.reset();
    m_pRoot.reset();
    if (IOverlayContainer* container = m_pDoc ? m_pDoc->GetOverlayContainer() : nullptr; container && m_pLayer)
        container->RemoveLayer(m_pLayer);
}

// Can be called again at any time: the old layer is removed with all that is on it and an empty
// one takes its place, which is how HideShown clears folder marks. Without a container m_pLayer
// stays as it was, null at first, so users of the layer test it.
void CBookmarkList::SetUpLayer()
{
    IOverlayContainer* container = m_pDoc ? m_pDoc->GetOverlayContainer() : nullptr;
    if (!container)
        return;
    if (m_pLayer)
        container->RemoveLayer(m_pLayer);
    // The list passes itself as the layer's event sink, which makes its CanSelect and
    // GetContextMenu answer for the marks.
    m_pLayer = container->CreateLayer(this, true);
    container->SetOrder(m_pLayer, kBookmarkOrder);
    CTextStyle* style = m_pLayer->GetStyleSet()->GetTextStyle();
    const COLORREF blue = RGB(32, 80, 224);
    style->SetFont(12, true, false, false);
    style->SetTextColor(RGB(0, 0, 0));
    style->SetFrame(2, true, blue, true, RGB(80, 80, 80));
    style->SetMarker(true, blue);
}

// Loading.

void CBookmarkList::LoadLines(const CStringArray& lines)
{
    int index = 0;
    // Whatever stands before the first "{" is skipped, the heading included. If there is no "{" at
    // all, the list starts with one empty main folder.
    while (index < lines.GetSize() && Keyword(lines[index]) != "{")
        ++index;
    // The selection points into the old tree, so it is dropped before the tree is destroyed.
    m_pSelected = nullptr;
    m_pRoot.reset();
    // Fresh counters make numbering start at 1 again. The root is the first folder made in either
    // branch, so its number is 1 and its command 42457.
    m_items = CBookmarkNumbers();
    m_folders = CBookmarkNumbers();
    m_bOverLimit = false;
    if (index < lines.GetSize()) {
        // ReadFolder expects the index just past the opening "{", as it also finds it when it
        // calls itself.
        ++index;
        m_pRoot = ReadFolder(lines, index);
    } else {
        m_pRoot = std::make_unique<CBookmarkFolder>(m_folders.Take(), Lit("ﾒｲﾝ ﾌﾞｯｸﾏｰｸ"));
    }
    // Told once after the whole file, however many lines were over the limit.
    if (m_bOverLimit)
        AfxMessageBox(Lit("ﾌﾞｯｸﾏｰｸは255個以上登録できません"));
    BuildMenu();
}

// Reads up to the matching "}" or the end of the lines. The index is shared with the caller, which
// goes on behind the subfolder's "}". A folder takes its number before its contents are read, so
// numbers follow the opening braces: root 1, its first subfolder 2, a folder inside that 3, the
// root's next subfolder 4.
std::unique_ptr<CBookmarkFolder> CBookmarkList::ReadFolder(const CStringArray& lines, int& index)
{
    auto folder = std::make_unique<CBookmarkFolder>(m_folders.Take(), CString());
    while (index < lines.GetSize()) {
        const CString& line = lines[index++];
        const int colon = line.Find(':');
        // Only a line without ":" can be a brace, so a folder named "}" does not close anything.
        // Other lines without ":" are ignored.
        if (colon < 0) {
            const CString keyword = Keyword(line);
            if (keyword == "}")
                break;
            if (keyword != "{")
                continue;
            // Peek gives the very number the nested ReadFolder would take. The root counts too, so
            // the 256th folder is the first to be kept as text.
            if (m_folders.Peek() <= kMaxBookmarkNumber)
                folder->m_subfolders.push_back(ReadFolder(lines, index));
            else
                KeepFolderBlock(*folder, lines, index);
            continue;
        }
        ReadItem(*folder, line, colon);
    }
    return folder;
}

// On return the index stands behind the block's closing "}", so ReadFolder carries on with the
// next line of the outer folder. The block takes no numbers.
void CBookmarkList::KeepFolderBlock(CBookmarkFolder& folder, const CStringArray& lines, int& index)
{
    m_bOverLimit = true;
    folder.Keep(0, "{");
    int depth = 1;
    for (; index < lines.GetSize() && depth > 0; ++index) {
        const CString& line = lines[index];
        // Only a line without ":" opens or closes a folder, as when read.
        const CString keyword = line.Find(':') < 0 ? Keyword(line) : CString();
        // The depth falls before a "}" is kept and rises only after a "{" is kept, so a pair of
        // braces shares one depth: "{", "FOLDERNAME:A", "}" are kept at 0, 1 and 0.
        if (keyword == "}")
            --depth;
        folder.Keep(depth, line);
        if (keyword == "{")
            ++depth;
    }
    // A block the file left open is closed, so that it cannot take in
    // what follows it when the file is written and read again.
    while (depth-- > 0)
        folder.Keep(depth, "}");
}

// The first ":" parts keyword and value, so later ones stay in the value. Lines with an unknown
// keyword or too few fields are dropped without a message.
void CBookmarkList::ReadItem(CBookmarkFolder& folder, const CString& line, int colon)
{
    const CString keyword = Keyword(line.Left(colon));
    const CString value = line.Mid(colon + 1);
    // Item 256 would have command 42200 + 256 = 42456, where the folder range begins. FOLDERNAME
    // takes no number and is read regardless.
    if ((keyword == "POINT" || keyword == "LOCATION" || keyword == "MPS") && m_items.Peek() > kMaxBookmarkNumber) {
        // Past the item numbers, whose commands would be the folders'.
        m_bOverLimit = true;
        folder.Keep(0, line);
        return;
    }
    if (keyword == "FOLDERNAME") {
        folder.SetName(value);
    } else if (keyword == "POINT" || keyword == "LOCATION") {
        // The fields are title, latitude, longitude, scale and area; with a limit of 5, an area
        // keeps any commas of its own. "Home,127800000,502200000,5000" gives 35.5 and 139.5
        // degrees at scale 5000 with an empty area; without the fourth field the scale is 0.
        std::vector<CString> fields = SplitFields(value, 5);
        if (fields.size() < 3)
            return;
        // Blanks inside the numbers must go, since ParseLong stops at the first character that is
        // not a digit. The title in field 0 keeps its blanks.
        for (size_t i = 1; i < fields.size() && i < 4; ++i)
            fields[i].Remove(' ');
        const double latitude = ParseLong(fields[1]) / kMsPerDegree;
        const double longitude = ParseLong(fields[2]) / kMsPerDegree;
        const LONG scale = fields.size() > 3 ? ParseLong(fields[3]) : 0;
        // A cut-out's name, and so its area code, may hold a blank: only
        // the blanks round the code go.
        CString area = fields.size() > 4 ? fields[4] : CString();
        area.TrimLeft(' ').TrimRight(' ');
        CPlaceItem* item = keyword == "POINT"
                               ? static_cast<CPlaceItem*>(
                                     new CPointPlace(m_pDoc, m_pLayer, latitude, longitude, scale, area))
                               : new CLocationPlace(m_pDoc, latitude, longitude, scale, area);
        item->SetTitle(fields[0]);
        FileItem(folder, item);
    } else if (keyword == "MPS") {
        // Split at the first comma only, so a path may contain commas.
        const std::vector<CString> fields = SplitFields(value, 2);
        if (fields.size() != 2)
            return;
        auto* item = new CScriptPlace(m_pDoc, fields[1]);
        item->SetTitle(fields[0]);
        FileItem(folder, item);
    }
}

void CBookmarkList::FileItem(CBookmarkFolder& folder, CPlaceItem* item)
{
    // The number comes first, because InsertItem picks the bucket from it. From then on the folder
    // owns the item.
    item->m_nId = m_items.Take();
    folder.InsertItem(item);
}

// Writing.

void CBookmarkList::WriteFile(CStringArray& lines) const
{
    // Neither of these lines is a "{", so LoadLines passes over them.
    lines.Add("Vistrano98 Bookmark File\n");
    lines.Add("\n");
    if (m_pRoot)
        WriteFolder(*m_pRoot, 0, lines);
}

// Writes the name, the items, the subfolders and then the kept lines, all one tab deeper than the
// folder's braces. The lines have the form ReadFolder and ReadItem expect, so a change to either
// side needs its match on the other.
void CBookmarkList::WriteFolder(const CBookmarkFolder& folder, int depth, CStringArray& lines) const
{
    const CString indent(std::string(static_cast<size_t>(depth), '\t').c_str());
    const CString inner = indent + "\t";
    lines.Add(indent + "{\n");
    lines.Add(inner + "FOLDERNAME:" + WritableName(folder.GetName()) + "\n");
    for (const CPlaceItem* item : folder.ListedItems()) {
        CString line;
        const CString title = WritableTitle(item->GetTitle());
        switch (item->GetKind()) {
        case kPlaceScript:
            line.Format("%sMPS:%s,%s\n", inner.GetString(), title.GetString(),
                        static_cast<const CScriptPlace*>(item)->m_strPath.GetString());
            break;
        case kPlaceLocation: {
            const auto* place = static_cast<const CLocationPlace*>(item);
            // The comma before the area is written even when the area is empty; it reads back as
            // an empty fifth field.
            line.Format("%sLOCATION:%s,%ld,%ld,%ld,%s\n", inner.GetString(), title.GetString(),
                        static_cast<long>(ToMsec(place->m_position.latitude)),
                        static_cast<long>(ToMsec(place->m_position.longitude)), static_cast<long>(place->m_nScale),
                        place->m_strArea.GetString());
            break;
        }
        case kPlacePoint: {
            // The cast holds only while CPointPlace derives from CLocationPlace.
            const auto* place = static_cast<const CLocationPlace*>(item);
            line.Format("%sPOINT:%s,%ld,%ld,%ld", inner.GetString(), title.GetString(),
                        static_cast<long>(ToMsec(place->m_position.latitude)),
                        static_cast<long>(ToMsec(place->m_position.longitude)), static_cast<long>(place->m_nScale));
            // Without its area a point read back is shown wherever a map
            // holds it, at the scale that map chooses, not at its own: the
            // area goes in the field the reader takes it from.
            if (!place->m_strArea.IsEmpty())
                line += "," + place->m_strArea;
            line += "\n";
            break;
        }
        // An item of any other kind gets no line; continue skips the Add below.
        default: continue;
        }
        lines.Add(line);
    }
    for (const auto& subfolder : folder.m_subfolders)
        WriteFolder(*subfolder, depth + 1, lines);
    // Kept lines are ordinary bookmark lines again in the file, so a later load takes them in as
    // soon as numbers are left for them.
    for (const CBookmarkFolder::CKeptLine& kept : folder.GetKeptLines())
        lines.Add(inner + CString(std::string(static_cast<size_t>(kept.depth), '\t').c_str()) + kept.text + "\n");
    lines.Add(indent + "}\n");
}

// Menus.

HMENU CBookmarkList::BuildAddMenu(const CBookmarkFolder& folder) const
{
    // The folder's own entry comes first, then its subfolders: one that has subfolders becomes a
    // submenu, a leaf a plain command. Detach hands the menu to the caller, as the local CMenu
    // would otherwise destroy it on return.
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, folder.GetCommand(), folder.GetName() + Lit("に追加 ..."));
    if (!folder.m_subfolders.empty())
        menu.AppendMenu(MF_SEPARATOR);
    for (const auto& sub : folder.m_subfolders) {
        if (!sub->m_subfolders.empty())
            menu.AppendMenu(MF_POPUP, BuildAddMenu(*sub), sub->GetName());
        else
            menu.AppendMenu(MF_STRING, sub->GetCommand(), sub->GetName() + Lit("に追加 ..."));
    }
    return menu.Detach();
}

// Subfolders come first as submenus, then the folder's items in the order the file has them. Each
// submenu is detached because it belongs to the menu it is appended to.
void CBookmarkList::BuildContent(CBookmarkFolder& folder, CMenu& menu)
{
    for (const auto& sub : folder.m_subfolders) {
        CMenu popup;
        popup.CreatePopupMenu();
        BuildContent(*sub, popup);
        menu.AppendMenu(MF_POPUP, popup.Detach(), sub->GetName());
    }
    for (const CPlaceItem* item : folder.ListedItems())
        menu.AppendMenu(MF_STRING, ID_BOOKMARK_FIRST_ITEM + item->m_nId, item->GetTitle());
}

void CBookmarkList::InsertAddEntry(CMenu* pContextMenu)
{
    // Both insertions are at position 0, so the separator goes in first and ends up below the
    // entry. A separator left from an earlier build is used again instead of being doubled.
    if (!IsSeparatorAt(pContextMenu, 0))
        pContextMenu->InsertMenu(0, MF_BYPOSITION | MF_SEPARATOR);
    if (m_pRoot->m_subfolders.empty())
        pContextMenu->InsertMenu(0, MF_BYPOSITION | MF_STRING, m_pRoot->GetCommand(),
                                 m_pRoot->GetName() + Lit("に追加 ..."));
    else
        pContextMenu->InsertMenu(0, MF_BYPOSITION | MF_POPUP, BuildAddMenu(*m_pRoot), Lit("ﾌﾞｯｸﾏｰｸに追加"));
}

// Rebuilds everything from the tree instead of patching single entries, so it must run after each
// change of a title, a name or the tree's shape. A context menu passed in takes the place of the
// document's own.
void CBookmarkList::BuildMenu(CMenu* pContextMenu)
{
    if (!m_pRoot || !m_pDoc)
        return;
    CMenu* popup = m_pDoc->GetBookmarkMenu();
    CMenu* context = pContextMenu ? pContextMenu : m_pDoc->GetViewContextMenu();
    if (popup)
        while (popup->GetMenuItemCount() > 0)
            popup->DeleteMenu(0, MF_BYPOSITION);
    if (context && context->GetMenuItemCount() > 0) {
        // The add entry of an earlier build is removed before a new one goes in. As a submenu it
        // has no ID and answers 0xFFFFFFFF; as a plain command it carries the root's, 42457.
        const UINT first = context->GetMenuItemID(0);
        if (first == 0xFFFFFFFF || (first > ID_BOOKMARK_FIRST_FOLDER && first < 42711))
            context->DeleteMenu(0, MF_BYPOSITION);
    }
    // The old handle is destroyed before a new one is attached. This menu is built apart from
    // those put into the context and bookmark menus, because a submenu is destroyed along with its
    // parent.
    m_rootAddMenu.DestroyMenu();
    m_rootAddMenu.Attach(BuildAddMenu(*m_pRoot));
    if (context)
        InsertAddEntry(context);
    if (!popup)
        return;
    if (m_pRoot->m_subfolders.empty())
        popup->AppendMenu(MF_STRING, m_pRoot->GetCommand(), m_pRoot->GetName() + Lit("に追加 ..."));
    else
        popup->AppendMenu(MF_POPUP, BuildAddMenu(*m_pRoot), Lit("ﾌﾞｯｸﾏｰｸに追加"));
    popup->AppendMenu(MF_STRING, ID_BOOKMARK_EDIT, Lit("ﾌﾞｯｸﾏｰｸの編集(&E) ..."));
    popup->AppendMenu(MF_STRING, ID_BOOKMARK_HIDE, Lit("表示中のﾌﾞｯｸﾏｰｸを隠す(&C)"));
    popup->AppendMenu(MF_SEPARATOR);
    BuildContent(*m_pRoot, *popup);
    // Position 3 is the separator, after the add, edit and hide entries at 0 to 2. With nothing
    // listed below, it would end the menu.
    if (m_pRoot->IsEmpty())
        popup->DeleteMenu(3, MF_BYPOSITION);
}

// Look-ups.

namespace {

// Searches the folder, then its subfolders depth first. The holder may be null and is set only
// when the item is found.
CPlaceItem* FindItemIn(const CBookmarkFolder& folder, UINT id, CBookmarkFolder** holder)
{
    if (CPlaceItem* item = folder.FindItem(id)) {
        if (holder)
            *holder = const_cast<CBookmarkFolder*>(&folder);
        return item;
    }
    for (const auto& sub : folder.m_subfolders)
        if (CPlaceItem* item = FindItemIn(*sub, id, holder))
            return item;
    return nullptr;
}

CBookmarkFolder* FindFolderIn(CBookmarkFolder& folder, UINT number)
{
    if (folder.GetNumber() == number)
        return &folder;
    for (const auto& sub : folder.m_subfolders)
        if (CBookmarkFolder* found = FindFolderIn(*sub, number))
            return found;
    return nullptr;
}

// The parent holding the subfolder of that number, and its place there.
CBookmarkFolder* FindParentIn(CBookmarkFolder& folder, UINT number, size_t& index)
{
    // Direct subfolders are tested before deeper levels. The index means something only when a
    // parent is returned. The folder the search starts from is never matched itself, so
    // DeleteFolder cannot remove the root.
    for (index = 0; index < folder.m_subfolders.size(); ++index)
        if (folder.m_subfolders[index]->GetNumber() == number)
            return &folder;
    for (const auto& sub : folder.m_subfolders)
        if (CBookmarkFolder* parent = FindParentIn(*sub, number, index))
            return parent;
    return nullptr;
}

}  // namespace

CPlaceItem* CBookmarkList::GetItemByCommand(UINT nCmd) const
{
    // The lower bound is checked because the unsigned subtraction below would wrap round for a
    // smaller command.
    if (!m_pRoot || nCmd < ID_BOOKMARK_FIRST_ITEM)
        return nullptr;
    return FindItemIn(*m_pRoot, nCmd - ID_BOOKMARK_FIRST_ITEM, nullptr);
}

bool CBookmarkList::HasTitle(const CString& title) const
{
    // A std::function, since the lambda has to call itself for the subfolders. Titles are compared
    // exactly, case included.
    const std::function<bool(const CBookmarkFolder&)> has = [&](const CBookmarkFolder& folder) {
        const std::vector<CPlaceItem*> items = folder.ListedItems();
        const auto titled = [&](const CPlaceItem* item) { return item->GetTitle() == title; };
        return std::any_of(items.begin(), items.end(), titled) ||
               std::any_of(folder.m_subfolders.begin(), folder.m_subfolders.end(),
                           [&](const auto& sub) { return has(*sub); });
    };
    return m_pRoot && has(*m_pRoot);
}

CBookmarkFolder* CBookmarkList::GetFolderByCommand(UINT nCmd) const
{
    if (!m_pRoot || nCmd < ID_BOOKMARK_FIRST_FOLDER)
        return nullptr;
    return FindFolderIn(*m_pRoot, nCmd - ID_BOOKMARK_FIRST_FOLDER);
}

// Showing.

int CBookmarkList::JumpTo(UINT nCmd)
{
    // Must come before m_pSelected is replaced: HideShown calls OnLeave on the item shown until
    // now. It may also put a new layer in place, so ShowAgain is given the current one.
    HideShown();
    m_pSelected = GetItemByCommand(nCmd);
    if (!m_pSelected)
        return 0;
    m_nShownResult = m_pSelected->ShowAgain(m_pLayer);
    return m_nShownResult;
}

int CBookmarkList::ShowFolderMarks(UINT nCmd)
{
    // Clears the old marks but leaves m_nLastFolderCmd alone, which is what a call with 0 relies
    // on.
    HideShown();
    // Shown again after a change (nCmd 0), the folder stays the one to show
    // after the next change too.
    const UINT folderCmd = nCmd ? nCmd : m_nLastFolderCmd;
    CBookmarkFolder* folder = GetFolderByCommand(folderCmd);
    int result = 0;
    if (folder && m_pLayer) {
        constexpr LONG kLeast = std::numeric_limits<LONG>::min();
        constexpr LONG kMost = std::numeric_limits<LONG>::max();
        // The limits start reversed, so the first point replaces both. Points at 35.5/139.5 and
        // 35.0/139.75 give low 126000000/502200000 and high 127800000/503100000, the corners
        // 35.0/139.5 and 35.5/139.75. Without a point they stay reversed and must not be used,
        // hence the test of result.
        LONG low[2] = {kMost, kMost};
        LONG high[2] = {kLeast, kLeast};
        for (CPlaceItem* item : folder->ListedItems()) {
            // Only points lying directly in the folder are marked; its other items and its
            // subfolders are passed over.
            if (item->GetKind() != kPlacePoint)
                continue;
            const auto* point = static_cast<CPointPlace*>(item);
            AddPlaceMark(m_pDoc, m_pLayer, point->m_position, point->GetTitle());
            const LONG at[2] = {ToMsec(point->m_position.latitude), ToMsec(point->m_position.longitude)};
            for (int i = 0; i < 2; ++i) {
                low[i] = std::min(low[i], at[i]);
                high[i] = std::max(high[i], at[i]);
            }
            result = 1;
        }
        if (result) {
            m_pLayer->SetVisible(true);
            m_pDoc->ShowPointInRegion(CLatLong(low[0] / kMsPerDegree, low[1] / kMsPerDegree),
                                      CLatLong(high[0] / kMsPerDegree, high[1] / kMsPerDegree), kWideWhenNoMatch,
                                      FALSE);
        }
    }
    m_bFolderMarks = result;
    m_nShownResult = result;
    // A folder that showed nothing is forgotten, so RedrawFolderMarks has nothing to repeat.
    m_nLastFolderCmd = result ? folderCmd : 0;
    return result;
}

// Folder marks go by replacing the whole layer, a single item by its own OnLeave. Returns nonzero
// when nothing of the list is left on the map, also when nothing was shown. After OnLeave gives 0
// or less, the shown result stays 1 although the selection is dropped.
int CBookmarkList::HideShown()
{
    if (m_bFolderMarks) {
        if (m_pLayer)
            m_pLayer->SetVisible(false);
        SetUpLayer();
        m_nShownResult = 0;
        m_bFolderMarks = 0;
        return 1;
    }
    if (m_pSelected) {
        m_nShownResult = m_pSelected->OnLeave() > 0 ? 0 : 1;
        m_pSelected = nullptr;
    }
    return m_nShownResult == 0;
}

// Changes.

bool CBookmarkList::Holds(const CBookmarkFolder& folder, const CPlaceItem* item) const
{
    // The number leads to the bucket and the pointer decides. The item is read here, so it must
    // still exist; a null item is held by no folder.
    if (item && folder.FindItem(item->m_nId) == item)
        return true;
    return std::any_of(folder.m_subfolders.begin(), folder.m_subfolders.end(),
                       [&](const auto& sub) { return Holds(*sub, item); });
}

// Gives back the numbers of the whole subtree, so it has to run while the folder and its items
// still exist.
void CBookmarkList::FreeNumbers(CBookmarkFolder& folder)
{
    for (CPlaceItem* item : folder.ListedItems())
        m_items.Free(item->m_nId);
    for (const auto& sub : folder.m_subfolders)
        FreeNumbers(*sub);
    m_folders.Free(folder.GetNumber());
}

BOOL CBookmarkList::DeleteItem(UINT nCmd)
{
    CBookmarkFolder* holder = nullptr;
    CPlaceItem* item = m_pRoot ? FindItemIn(*m_pRoot, nCmd - ID_BOOKMARK_FIRST_ITEM, &holder) : nullptr;
    // A command below the range wraps in the subtraction above, so it is refused here even if a
    // number happened to match.
    if (!item || nCmd < ID_BOOKMARK_FIRST_ITEM)
        return FALSE;
    // What the item put on the map goes with it.
    if (item == m_pSelected)
        HideShown();
    // The order matters: the selection is cleared while the item lives, the folder lets go of it
    // so that its destructor does not delete it again, and its number is read before the delete.
    holder->DetachItem(item);
    m_items.Free(item->m_nId);
    delete item;
    BuildMenu();
    return TRUE;
}

BOOL CBookmarkList::DeleteFolder(UINT nCmd)
{
    size_t index = 0;
    CBookmarkFolder* parent =
        m_pRoot && nCmd >= ID_BOOKMARK_FIRST_FOLDER ? FindParentIn(*m_pRoot, nCmd - ID_BOOKMARK_FIRST_FOLDER, index)
                                                    : nullptr;
    if (!parent)
        return FALSE;
    CBookmarkFolder& folder = *parent->m_subfolders[index];
    // The selected item may lie at any depth below the folder, and it has to leave the map before
    // it is destroyed.
    if (Holds(folder, m_pSelected))
        HideShown();
    FreeNumbers(folder);
    // Destroys the folder with its items, subfolders and kept lines; the reference above is dead
    // from here on.
    parent->m_subfolders.erase(parent->m_subfolders.begin() + static_cast<std::ptrdiff_t>(index));
    BuildMenu();
    return TRUE;
}

BOOL CBookmarkList::RenameItem(UINT nCmd, const CString& title)
{
    CPlaceItem* item = GetItemByCommand(nCmd);
    if (!item)
        return FALSE;
    item->SetTitle(title);
    BuildMenu();
    return TRUE;
}

BOOL CBookmarkList::RenameFolder(UINT nCmd, const CString& name)
{
    CBookmarkFolder* folder = GetFolderByCommand(nCmd);
    if (!folder)
        return FALSE;
    folder->SetName(name);
    BuildMenu();
    return TRUE;
}

int CBookmarkList::AddFolder(UINT nCmd, const CString& name)
{
    CBookmarkFolder* folder = GetFolderByCommand(nCmd);
    if (!folder)
        return -1;
    folder->m_subfolders.push_back(std::make_unique<CBookmarkFolder>(m_folders.Take(), name));
    BuildMenu();
    // Returns the number, not the command: add 42456 to address the new folder. -1 means that no
    // folder has the given command.
    return static_cast<int>(folder->m_subfolders.back()->GetNumber());
}

// On success the folder owns the item and its number is returned. On -1 the item was neither filed
// nor deleted and remains the caller's.
int CBookmarkList::AddItem(UINT nCmd, CPlaceItem* item)
{
    CBookmarkFolder* folder = GetFolderByCommand(nCmd);
    if (!folder || !item)
        return -1;
    FileItem(*folder, item);
    BuildMenu();
    // The dialog object outlasts its tree, so its existence alone is not enough to insert there.
    if (m_bTreeLive && m_pEditDlg)
        m_pEditDlg->InsertUnderFolder(item->GetTitle(), item->GetKind(), item->m_nId, nCmd, TVI_LAST);
    return static_cast<int>(item->m_nId);
}

void CBookmarkList::ShowAddDialog(UINT nFolderCmd)
{
    if (m_items.GetCounter() >= kMaxBookmarkNumber) {
        AfxMessageBox(Lit("ﾌﾞｯｸﾏｰｸは255個以上登録できません"));
        return;
    }
    if (!m_pAddDlg)
        m_pAddDlg = std::make_unique<CBookmarkAddDlg>(this, m_pDoc);
    // While the dialog has a window, a further request does nothing.
    if (!m_pAddDlg->GetSafeHwnd())
        m_pAddDlg->Run(nFolderCmd, nullptr);
}

void CBookmarkList::ShowEditDialog()
{
    if (!m_pEditDlg)
        m_pEditDlg = std::make_unique<CBookmarkEditDlg>(this);
    m_pEditDlg->Open(nullptr);
}

void CBookmarkList::RedrawFolderMarks()
{
    // The 0 makes ShowFolderMarks fall back on m_nLastFolderCmd, which draws the folder from its
    // present items.
    if (m_bFolderMarks && m_nLastFolderCmd)
        ShowFolderMarks(0);
}

void CBookmarkList::SetCandidateClickPoint(double latitude, double longitude)
{
    m_candidate.clickPoint = CLatLong(latitude, longitude);
    m_candidate.hasClickPoint = true;
}

void CBookmarkList::SetCandidatePosition(double latitude, double longitude)
{
    m_candidate.position = CLatLong(latitude, longitude);
}

CMenu* CBookmarkList::GetContextMenu(IOverlayObject* object)
{
    // No menu before the first BuildMenu. The menu returned stays the list's own, and the next
    // BuildMenu destroys its handle.
    if (!m_rootAddMenu.GetSafeHmenu())
        return nullptr;
    // The clicked mark's label and position become the add dialog's proposal. An object offering
    // only one of the two leaves the other as it was.
    if (auto* text = OverlayQuery<IOverlayText>(object))
        SetCandidateTitle(text->GetLabel());
    if (auto* anchored = OverlayQuery<IOverlayAnchored>(object)) {
        const CLatLong position = anchored->GetPosition();
        SetCandidatePosition(position.latitude, position.longitude);
    }
    SetCandidateKind(2);
    return &m_rootAddMenu;
}
