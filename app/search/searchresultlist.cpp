/*
 * Puts search hits on the map as text marks in one overlay layer and answers clicks on them.
 * CreateSearchResultList picks the class for a kind; AttachMarks must then make the layer, or Fill
 * and ShowOne return FALSE. Fill moves the recordset to the row of each chosen hit, reads label
 * and position, and hands the box of the marks to ShowMarkBox, which moves the map. ShowOne puts
 * up a single mark and needs no recordset. Both set m_bSingleMark, by which GetMarkMenu chooses
 * its pop-up.
 */
#include "searchresultlist.h"

#include "searchresulthost.h"
#include "urlresultlists.h"
#include "markbatch.h"
#include "storedposition.h"

#include "app/overlays/overlaystyles.h"
#include "app/points/bookmarklist.h"
#include "app/points/placehost.h"
#include "foundation/arcmsec.h"
#include "platform/dao/daofields.h"
#include "platform/dao/daorecordset.h"
#include "platform/gdi/dc.h"
#include "platform/text/cp932.h"
#include "platform/win/cursor.h"
#include "platform/win/messagebox.h"

#include <algorithm>

using platform::text::Cp932Literal;

namespace {

const char* Text(const char* utf8) { return Cp932Literal(utf8).c_str(); }

// Menu 312 (with the delete command) or 311, each one pop-up.
void BuildMarkMenu(CMenu& menu, bool withClear)
{
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, ID_RESULT_COPY, Text("ｺﾋﾟｰ(&C)"));
    if (withClear) {
        popup.AppendMenu(MF_SEPARATOR);
        popup.AppendMenu(MF_STRING, ID_RESULT_CLEAR, Text("検索文字削除(&D)"));
    }
    // Detach gives the pop-up's handle to the outer menu, which destroys it along with itself;
    // otherwise the local popup would destroy it on return.
    menu.AppendMenu(MF_POPUP, popup.Detach(), Text(withClear ? "検索ﾃｷｽﾄﾎﾟｯﾌﾟｱｯﾌﾟ" : "全件検索ﾃｷｽﾄﾎﾟｯﾌﾟｱｯﾌﾟ"));
}

} // namespace

// Postal hits without a position, and rows of any kind whose stored
// position is damaged, leave a fill nothing to show.
void TellNothingToShow() { AfxMessageBox(Text("表示できる項目が１件もありません")); }

// ---------------------------------------------------------------------------
// CSearchResultList

CSearchResultList::~CSearchResultList()
{
    m_pMenuMark = nullptr;
    if (!m_pLayer)
        return;
    // The marks go first, then their layer. The host is asked for its container here, so it must
    // outlive this list.
    RemoveAllMarks();
    if (IOverlayContainer* container = m_pOwner->GetPlaceHost()->GetOverlayContainer())
        container->RemoveLayer(m_pLayer);
    m_pLayer = nullptr;
}

// Without a container m_pLayer stays null, a state the filling, counting and mode methods test
// for. The virtual SetupStyle runs last, since it works on the layer just made; a call from the
// base constructor would not reach the derived override.
void CSearchResultList::Attach(int nOrder)
{
    IOverlayContainer* container = m_pOwner->GetPlaceHost()->GetOverlayContainer();
    if (!container)
        return;
    m_pLayer = container->CreateLayer(this, true);
    container->SetOrder(m_pLayer, nOrder);
    m_pLayer->SetTipsEnabled(false);
    SetupStyle();
}

void CSearchResultList::RemoveAllMarks()
{
    if (!m_pLayer)
        return;
    m_pLayer->MoveFirst();
    while (IOverlayObject* mark = m_pLayer->GetNext())
        m_pLayer->Remove(mark);
}

int CSearchResultList::GetMarkCount() const { return m_pLayer ? m_pLayer->GetCount() : 0; }

BOOL CSearchResultList::OnMarkSelect(IOverlayObject* mark)
{
    auto* text = OverlayQuery<IOverlayText>(mark);
    auto* anchored = OverlayQuery<IOverlayAnchored>(mark);
    if (!text || !anchored)
        return FALSE;
    const CLatLong position = anchored->GetPosition();
    m_pOwner->SetTargetPlace(text->GetLabel(), position.latitude, position.longitude);
    return TRUE;
}

// Title and position are taken separately, unlike in OnMarkSelect: a mark lacking one leaves that
// part of the candidate untouched, while the kind is set either way.
void CSearchResultList::OfferAsBookmark(IOverlayObject* mark)
{
    CBookmarkList* bookmarks = m_pOwner->GetBookmarks();
    if (!bookmarks)
        return;
    if (auto* text = OverlayQuery<IOverlayText>(mark))
        bookmarks->SetCandidateTitle(text->GetLabel());
    if (auto* anchored = OverlayQuery<IOverlayAnchored>(mark)) {
        const CLatLong position = anchored->GetPosition();
        bookmarks->SetCandidatePosition(position.latitude, position.longitude);
    }
    bookmarks->SetCandidateKind(2);
}

// Callers must have a layer and a box with at least one position, as neither is tested here. The
// box is in milliseconds of arc and is turned into degrees.
void CSearchResultList::ShowMarkBox(const CMarkBox& box)
{
    IPlaceHost* place = m_pOwner->GetPlaceHost();
    place->ShowPointInRegion(MsecToLatLong(box.south, box.west), MsecToLatLong(box.north, box.east), 1, TRUE);
    m_pLayer->SetVisible(true);
    // Asked after the move, so the history gets the centre of the new view; when the map cannot
    // tell it, nothing is recorded.
    if (CLatLong centre; m_pOwner->GetMapCentre(centre))
        m_pOwner->RecordResultPlace(m_pLayer, centre.latitude, centre.longitude);
}

CMenu* CSearchResultList::FinishMenu(IOverlayObject* mark, CMenu* popup)
{
    CBookmarkList* bookmarks = m_pOwner->GetBookmarks();
    if (bookmarks && popup)
        bookmarks->RefreshMenu(popup);
    m_pMenuMark = mark;
    return popup;
}

void CSearchResultList::SetShowMode(int mode)
{
    if (!m_pLayer)
        return;
    // Without their texts on the map the marks show them as tips.
    m_pLayer->SetDrawMode(mode == 1 ? kDrawAll : kDrawDots);
    m_pLayer->SetTipsEnabled(mode == 0);
}

// ---------------------------------------------------------------------------
// The database kinds

CDatabaseResultList::CDatabaseResultList(CSearchResultHost* pOwner, COLORREF crFrame, const char* lpszTextColumn)
    : CSearchResultList(pOwner), m_crFrame(crFrame), m_strTextColumn(Text(lpszTextColumn))
{
    // Built once for the life of the list: the first serves a mark shown alone, the second the
    // marks of a fill and lacks the delete command.
    BuildMarkMenu(m_itemMenu, true);
    BuildMarkMenu(m_listMenu, false);
}

void CDatabaseResultList::AttachMarks()
{
    Attach(10);
    if (m_pLayer)
        m_pLayer->SetSelectable(true, true);
}

void CDatabaseResultList::StyleText(CTextStyle& style, bool bold) const
{
    style.BeginBatch();
    style.SetFont(10, bold, false, false);
    style.SetTextColor(0);
    style.SetFrame(1, true, m_crFrame, true, 0);
    style.SetMarker(true, 0xFF);
    style.NotifyListener();
}

void CDatabaseResultList::SetupStyle()
{
    if (m_pLayer)
        StyleText(*m_pLayer->GetStyleSet()->GetTextStyle(), false);
}

void CDatabaseResultList::FindFields(const CDaoRecordset& set)
{
    m_nLatitudeField = set.GetFieldIndex(Text("緯度"));
    m_nLongitudeField = set.GetFieldIndex(Text("経度"));
}

bool CDatabaseResultList::EntryPosition(const CDaoRecordset& set, const SearchResultItem&, CLatLong& position)
{
    return DecodeStoredPosition(set.GetFieldValue(m_nLatitudeField), set.GetFieldValue(m_nLongitudeField), position);
}

BOOL CDatabaseResultList::Fill(CDaoRecordset* pSet, const std::vector<SearchResultItem>& entries)
{
    IPlaceHost* place = m_pOwner->GetPlaceHost();
    CWnd* window = place->GetMapWindow();
    if (!m_pLayer || !pSet || !window)
        return FALSE;
    CWaitCursor wait;
    // From here the old marks are gone: the FALSE returned above leaves them alone, the one below
    // leaves the layer empty.
    RemoveAllMarks();
    CMarkBox box;
    {
        // The batch lasts to the end of this block, so it has ended before the map moves, and its
        // destructor also runs when reading a row throws.
        CBatchUpdate batch(m_pLayer);
        FindFields(*pSet);
        const int textField = pSet->GetFieldIndex(m_strTextColumn);
        CDC display;
        CDrawContext context(&display, window);
        for (const SearchResultItem& entry : entries) {
            // Move counts from the current row, so each step starts at the first: hits at 2 and 5
            // are read there, where plain moves would end at 7.
            pSet->MoveFirst();
            pSet->Move(entry.position);
            const CString label = FieldText(pSet->GetFieldValue(textField));
            CLatLong position;
            if (!EntryPosition(*pSet, entry, position))
                continue;
            IOverlayText* mark = m_pLayer->GetFactory()->CreateText(position, 0, label, &context, nullptr);
            mark->SetPlacement(kPlaceRight);
            mark->SetPointer(false, CLatLong());
            mark->SetLabel(label);
            m_pLayer->Add(mark);
            box.Include(position);
        }
    }
    if (box.empty) {
        TellNothingToShow();
        return FALSE;
    }
    ShowMarkBox(box);
    m_bSingleMark = 0;
    return TRUE;
}

BOOL CDatabaseResultList::ShowOne(const CString& name, const CLatLong& position)
{
    IPlaceHost* place = m_pOwner->GetPlaceHost();
    CWnd* window = place->GetMapWindow();
    if (!m_pLayer || !window)
        return FALSE;
    RemoveAllMarks();
    CDC display;
    CDrawContext context(&display, window);
    // A clone, because making the layer's own style bold would carry over to the marks of a later
    // fill.
    CTextStyle* style = m_pLayer->GetStyleSet()->GetTextStyle()->Clone();
    StyleText(*style, true);
    place->MoveMapTo(position, 3, 0);
    IOverlayText* mark = m_pLayer->GetFactory()->CreateText(position, 0, name, &context, style);
    mark->SetPlacement(kPlaceRight);
    mark->SetPointer(false, CLatLong());
    mark->SetLabel(name);
    m_pLayer->Add(mark);
    m_pLayer->SetVisible(true);
    m_bSingleMark = 1;
    // The hit's own position is recorded, not the map's centre as after a fill.
    m_pOwner->RecordResultPlace(m_pLayer, position.latitude, position.longitude);
    return TRUE;
}

CMenu* CDatabaseResultList::GetMarkMenu(IOverlayObject* mark)
{
    OfferAsBookmark(mark);
    return FinishMenu(mark, (m_bSingleMark ? m_itemMenu : m_listMenu).GetSubMenu(0));
}

// COLORREF keeps blue in its high byte, so 0xFF0000 frames these marks in blue; the kinds below
// get yellow (0x00FFFF), cyan (0xFFFF00) and green (0x00FF00).
CTownResultList::CTownResultList(CSearchResultHost* pOwner) : CDatabaseResultList(pOwner, 0xFF0000, "町大字名") {}

CPostalResultList::CPostalResultList(CSearchResultHost* pOwner) : CDatabaseResultList(pOwner, 0x00FFFF, "町大字名")
{
}

// The postal statement selects no latitude or longitude, so the position is taken from the hit.
// hasPosition is tested first, so the numbers of a hit without one are never decoded.
bool CPostalResultList::EntryPosition(const CDaoRecordset&, const SearchResultItem& entry, CLatLong& position)
{
    return entry.hasPosition &&
           DecodeStoredPosition(static_cast<DWORD>(entry.latitude), static_cast<DWORD>(entry.longitude), position);
}


// The facility statements select the genre's title and the facility's,
// two fields of one name: the facility's is named with its table.
CPhoneFacilityResultList::CPhoneFacilityResultList(CSearchResultHost* pOwner)
    : CDatabaseResultList(pOwner, 0xFFFF00, "施設データテーブル.タイトル")
{
}

CFacilityResultList::CFacilityResultList(CSearchResultHost* pOwner)
    : CDatabaseResultList(pOwner, 0x00FF00, "施設データテーブル.タイトル")
{
}

// The pointer is null for a kind not listed here, so the caller has to test it before AttachMarks.
std::unique_ptr<CSearchResultList> CreateSearchResultList(LONG nKind, CSearchResultHost* pOwner)
{
    switch (nKind) {
    case kSearchUrl:
        return std::make_unique<CUrlResultList>(pOwner);
    case kSearchTown:
        return std::make_unique<CTownResultList>(pOwner);
    case kSearchPostal:
        return std::make_unique<CPostalResultList>(pOwner);
    case kSearchPhoneFacility:
        return std::make_unique<CPhoneFacilityResultList>(pOwner);
    case kSearchFacility:
        return std::make_unique<CFacilityResultList>(pOwner);
    default:
        return nullptr;
    }
}
