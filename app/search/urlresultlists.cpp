/*
 * Puts master links on the map as text marks and answers picks and menus on them. Old marks are
 * cleared first, then the masters are loaded into m_masters, and AddMark makes one mark each,
 * giving it the place of its record in m_markRecords. RecordOf goes back from that number to the
 * record when a mark is picked or its menu is wanted. The search list marks the masters of a row
 * set or a single master; the genre list refills itself from its current genre whenever it is made
 * visible.
 */
#include "urlresultlists.h"

#include "kivsearchdb.h"
#include "markbatch.h"
#include "searchresulthost.h"

#include "app/overlays/overlaystyles.h"
#include "app/points/placehost.h"
#include "platform/dao/daofields.h"
#include "platform/dao/daorecordset.h"
#include "platform/gdi/dc.h"
#include "platform/text/cp932.h"
#include "platform/win/cursor.h"

#include <algorithm>

using platform::text::Cp932Literal;

namespace {

enum : UINT { ID_CONNECT_LINK = 32796 };

constexpr COLORREF kGroupingFrame = 0xFF00FF;
constexpr COLORREF kSingleFrame = 0x0000FF;

} // namespace

// ---------------------------------------------------------------------------
// CUrlMarkList

const MasterUrlRecord* CUrlMarkList::RecordOf(IOverlayObject* mark) const
{
    // Places count from 1, so the 0 used for no mark finds nothing. With three records, 3 gives
    // m_markRecords[2] and 4 gives nullptr.
    const DWORD place = mark ? mark->GetData() : 0;
    return place >= 1 && place <= m_markRecords.size() ? m_markRecords[place - 1] : nullptr;
}

BOOL CUrlMarkList::OnMarkSelect(IOverlayObject* mark)
{
    if (!OverlayQuery<IOverlayText>(mark))
        return FALSE;
    // Set before the record is looked up, so it changes even when the method then returns FALSE.
    m_pMenuMark = mark;
    const MasterUrlRecord* record = RecordOf(mark);
    if (!record)
        return FALSE;
    if (!record->IsSingleUrl()) {
        m_pOwner->ShowUrlList(record->slaves);
        return TRUE;
    }
    // A single link without its address has nothing to open.
    if (record->slaves.empty())
        return FALSE;
    // ConnectCurrentLink takes no argument, so the owner must be given the link's strings first.
    m_pOwner->SetSearchStrings(record->slaves);
    m_pOwner->ConnectCurrentLink();
    return TRUE;
}

CMenu* CUrlMarkList::GetMarkMenu(IOverlayObject* mark)
{
    // Runs before the record test, so a mark without a record is offered too, though it gets no
    // menu.
    OfferAsBookmark(mark);
    const MasterUrlRecord* record = OverlayQuery<IOverlayText>(mark) ? RecordOf(mark) : nullptr;
    if (!record)
        return nullptr;
    CMenu* menu = nullptr;
    if (!record->IsSingleUrl()) {
        menu = m_pOwner->GetLinksMenu(record->slaves, m_bFirstMenus);
    } else {
        menu = m_pOwner->GetSingleLinkMenu(m_bFirstMenus);
        m_pOwner->SetSearchStrings(record->slaves);
    }
    CMenu* popup = menu ? menu->GetSubMenu(0) : nullptr;
    // A single link without an address keeps its menu but has the connect command grayed. Both
    // states are set, so a graying left on a reused menu is undone.
    if (popup && record->IsSingleUrl())
        popup->EnableMenuItem(ID_CONNECT_LINK, MF_BYCOMMAND | (record->slaves.empty() ? MF_GRAYED : MF_ENABLED));
    return FinishMenu(mark, popup);
}

void CUrlMarkList::SetupStyle()
{
    if (!m_pLayer)
        return;
    // This changes the layer's own style in place, which AddMark later clones. The setters run
    // between BeginBatch and NotifyListener, so a further one belongs there too.
    CTextStyle& style = *m_pLayer->GetStyleSet()->GetTextStyle();
    style.BeginBatch();
    style.SetFont(10, false, false, false);
    style.SetTextColor(0);
    style.SetFrame(1, true, kGroupingFrame, true, 0);
    style.SetMarker(true, 0xFF);
    style.NotifyListener();
}

void CUrlMarkList::RemoveMarks()
{
    // The marks go first because their numbers refer to m_markRecords, and m_masters goes last
    // because m_markRecords holds plain pointers to its records. Clearing all three together lets
    // the numbering start at 1 again.
    RemoveAllMarks();
    m_markRecords.clear();
    m_masters.Clear();
}

IOverlayText* CUrlMarkList::AddMark(const MasterUrlItem& item, CDrawContext& context, bool bBold, bool bMarker)
{
    // A clone for each mark keeps its frame colour, font and marker from changing the layer's
    // style and with it the other marks.
    CTextStyle* style = m_pLayer->GetStyleSet()->GetTextStyle()->Clone();
    // The record is read without a null test, so a caller must pass an item whose record is set.
    const COLORREF frame = item.record->IsSingleUrl() ? kSingleFrame : kGroupingFrame;
    // The search's marks are bold; the layer's keep its font.
    if (bBold) {
        style->SetFont(10, true, false, false);
        style->SetTextColor(0);
    }
    style->SetFrame(1, true, frame, true, 0);
    style->SetMarker(bMarker, 0xFF);
    IOverlayText* mark = m_pLayer->GetFactory()->CreateText(item.position, 0, item.title, &context, style);
    // The record is stored before the number is taken, so the new size is its place: the first
    // mark carries 1, the second 2.
    m_markRecords.push_back(item.record);
    mark->SetData(static_cast<DWORD>(m_markRecords.size()));
    m_pLayer->Add(mark);
    return mark;
}

// ---------------------------------------------------------------------------
// CUrlResultList

void CUrlResultList::AttachMarks()
{
    Attach(10);
    if (m_pLayer)
        m_pLayer->SetSelectable(true, false);
}

BOOL CUrlResultList::Fill(CDaoRecordset* pSet, const std::vector<SearchResultItem>& entries)
{
    IPlaceHost* place = m_pOwner->GetPlaceHost();
    CWnd* window = place->GetMapWindow();
    CKivSearchDB* db = m_pOwner->GetSearchDB();
    if (!m_pLayer || !pSet || !window || !db)
        return FALSE;
    CWaitCursor wait;
    // The old marks go before the search for new ones, so a fill that returns FALSE here below
    // leaves the layer empty.
    RemoveMarks();
    // Many rows of one master give it one mark.
    std::vector<MasterUrlItem> items;
    const int idField = pSet->GetFieldIndex(Cp932Literal("マスタURLID").c_str());
    for (const SearchResultItem& entry : entries) {
        // Move counts from the current row while the entry holds an absolute position, so each
        // entry starts again at the first row; position 3 lands on the fourth.
        pSet->MoveFirst();
        pSet->Move(entry.position);
        const LONG id = FieldLong(pSet->GetFieldValue(idField));
        // Masters stay in the order they first appear: rows with the ids 7, 9, 7 give two items, 7
        // and 9.
        if (std::none_of(items.begin(), items.end(), [id](const MasterUrlItem& item) { return item.id == id; })) {
            items.emplace_back();
            items.back().id = id;
        }
    }
    CMarkBox box;
    {
        CBatchUpdate batch(m_pLayer);
        CDC display;
        CDrawContext context(&display, window);
        // Until this call an item holds only its id; the position, title and record that AddMark
        // reads come from here.
        m_masters.LoadByIds(*db, items);
        for (const MasterUrlItem& item : items) {
            IOverlayText* mark = AddMark(item, context, true, true);
            mark->SetPlacement(kPlaceRight);
            mark->SetPointer(false, CLatLong());
            box.Include(item.position);
        }
    }
    // Masters that are missing or whose position is damaged leave nothing.
    if (box.empty) {
        TellNothingToShow();
        return FALSE;
    }
    ShowMarkBox(box);
    return TRUE;
}

BOOL CUrlResultList::ShowMasterUrl(LONG masterId, LONG genreId)
{
    IPlaceHost* place = m_pOwner->GetPlaceHost();
    CWnd* window = place->GetMapWindow();
    CKivSearchDB* db = m_pOwner->GetSearchDB();
    if (!m_pLayer || !window || !db)
        return FALSE;
    RemoveMarks();
    MasterUrlItem item;
    long type = 0;
    // The previous marks are already gone when the master is not found.
    if (!db->GetMasterUrl(masterId, item.position, item.title, type))
        return FALSE;
    item.id = masterId;
    // AddMark needs the record to choose the frame colour and to give the mark its number.
    item.record = m_masters.Add(*db, masterId, type);
    const CInternetGenreList* genres = m_pOwner->GetInternetGenreList();
    const InternetGenreInfo* info = genres ? genres->FindGenreInfo(genreId) : nullptr;
    // A missing genre list, a genre without an entry and a least layer of 0 all take the plain
    // move below.
    if (info && info->minLayer != 0)
        place->MoveMapTo(item.position, 1, info->minLayer);
    else
        place->MoveMapTo(item.position, 3, 0);
    CDC display;
    CDrawContext context(&display, window);
    IOverlayText* mark = AddMark(item, context, true, true);
    mark->SetPlacement(kPlaceRight);
    mark->SetPointer(false, CLatLong());
    m_pLayer->SetVisible(true);
    m_pOwner->RecordResultPlace(m_pLayer, item.position.latitude, item.position.longitude);
    return TRUE;
}

// ---------------------------------------------------------------------------
// CInternetGenreList

void CInternetGenreList::AttachMarks()
{
    Attach(40);
    if (m_pLayer)
        m_pLayer->SetSelectable(true, false);
}

const InternetGenreInfo* CInternetGenreList::FindGenreInfo(LONG genreId) const
{
    if (!m_bGenreTable)
        return nullptr;
    auto it = std::find_if(m_genreTable.begin(), m_genreTable.end(),
                           [genreId](const InternetGenreInfo& info) { return info.genreId == genreId; });
    // The pointer leads into m_genreTable, so it must not be kept across a change of that vector.
    return it == m_genreTable.end() ? nullptr : &*it;
}

CString CInternetGenreList::GetGenreTitle(int nIndex) const
{
    if (nIndex == 0)
        return Cp932Literal("[ 全ジャンル ]").c_str();
    const CKivSearchDB* db = m_pOwner->GetSearchDB();
    // Index 0 is answered above without a database. With two genres, 1 and 2 name entries 0 and 1,
    // and 3 gives the empty text.
    if (!db || nIndex < 0 || static_cast<size_t>(nIndex) > db->m_condition.m_genres.size())
        return CString();
    return db->m_condition.m_genres[static_cast<size_t>(nIndex) - 1].name;
}

void CInternetGenreList::SetVisible(BOOL bShow)
{
    // Showing a list that is already visible clears and refills it, which is how a new m_nGenre
    // reaches the map. The wish is kept even while there is no layer.
    m_bShow = bShow;
    if (m_pLayer)
        RemoveMarks();
    if (bShow)
        Refill();
}

// Adds marks without clearing any, so the caller must have emptied the layer first, as SetVisible
// does.
void CInternetGenreList::Refill()
{
    CWnd* window = m_pOwner->GetPlaceHost()->GetMapWindow();
    CKivSearchDB* db = m_pOwner->GetSearchDB();
    if (!m_pLayer || !window || !db)
        return;
    CWaitCursor wait;
    // A genre number the area does not have (kept from another area)
    // shows every genre.
    const std::vector<SearchCodeItem>& genres = db->m_condition.m_genres;
    // With two genres, m_nGenre 2 takes genres[1].code, while 0 or 3 gives -1, which asks
    // LoadByGenre for every genre.
    const LONG genreId =
        m_nGenre >= 1 && static_cast<size_t>(m_nGenre) <= genres.size() ? genres[static_cast<size_t>(m_nGenre) - 1].code : -1;
    const InternetGenreInfo* info = FindGenreInfo(genreId);
    // The marker is left out only where the genre's entry has noArrow set; without an entry it is
    // drawn.
    const bool marker = info ? info->noArrow != 0 : true;
    CBatchUpdate batch(m_pLayer);
    CDC display;
    CDrawContext context(&display, window);
    std::vector<MasterUrlItem> items;
    m_masters.LoadByGenre(*db, items, genreId);
    for (const MasterUrlItem& item : items) {
        IOverlayText* mark = AddMark(item, context, false, marker);
        // Placement and pointer come from the loaded item, where the search list puts its marks to
        // the right without a pointer.
        mark->SetPlacement(item.placement);
        mark->SetPointer(item.hasPullOut, item.pullOut);
    }
}
