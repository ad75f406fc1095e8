/*
 * Keeps the places shown in a list, with an iterator on the current one and a flag for each end. A
 * push builds an entry and gives it to Append, which takes down what the last entry put on the map
 * but does not show the new one. Going back or forward moves the iterator and lets Transition
 * leave one place and show the other. Pushing does not drop the entries after the current one;
 * TruncateForward does that and has to be called first.
 */
#include "placehistory.h"

#include "platform/core/lists.h"

#include <iterator>

namespace {

constexpr int kHistoryOrder = 31;

}  // namespace

CPlaceHistoryItem::CPlaceHistoryItem(IPlaceHost* pDoc) : m_pDoc(pDoc)
{
    if (IOverlayContainer* container = pDoc ? pDoc->GetOverlayContainer() : nullptr) {
        m_pLayer = container->CreateLayer(this, true);
        container->SetOrder(m_pLayer, kHistoryOrder);
    }
}

CPlaceHistory::~CPlaceHistory()
{
    m_pLayerHolder.reset();
    m_entries.clear();
}

BOOL CPlaceHistory::Clear()
{
    m_entries.clear();
    m_current = m_entries.end();
    m_bAtStart = m_bAtEnd = TRUE;
    return TRUE;
}

int CPlaceHistory::GetCurrent() const
{
    if (m_current == m_entries.end())
        return -1;
    return static_cast<int>(std::distance(m_entries.begin(), Entries::const_iterator(m_current)));
}

const CPlaceItem* CPlaceHistory::GetEntry(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return std::next(m_entries.begin(), index)->get();
}

void CPlaceHistory::Append(std::unique_ptr<CPlaceItem> item, bool leaveScript)
{
    if (!m_entries.empty()) {
        if (GetCount() >= kMaxEntries) {
            // The iterator must not point at the entry about to be destroyed; it is set to the new
            // entry below.
            if (m_current == m_entries.begin())
                m_current = m_entries.end();
            m_entries.pop_front();
        }
        if (!m_entries.empty()) {
            CPlaceItem& last = *m_entries.back();
            // Found points come down whenever something is appended. A script is closed only when
            // a result set follows it, so pushing a location leaves it running.
            if (last.GetKind() == kPlaceResultSet || (leaveScript && last.GetKind() == kPlaceScript))
                last.OnLeave();
        }
    }
    m_entries.push_back(std::move(item));
    m_current = std::prev(m_entries.end());
    // This is cleared even for the first entry. GoBack then finds the iterator already at the
    // beginning, sets the flag and shows nothing.
    m_bAtStart = FALSE;
}

BOOL CPlaceHistory::PushLocation(IPlaceHost* pDoc, const CLatLong& position, LONG nLayerScale,
                                 const CString& areaCode)
{
    Append(std::make_unique<CLocationPlace>(pDoc, position.latitude, position.longitude, nLayerScale, areaCode),
           false);
    return TRUE;
}

BOOL CPlaceHistory::PushScript(IPlaceHost* pDoc, const CString& script)
{
    Append(std::make_unique<CScriptPlace>(pDoc, script), false);
    return TRUE;
}

BOOL CPlaceHistory::PushResultSet(IPlaceHost* pDoc, const CObList& results, const CLatLong* pPosition,
                                  LONG nLayerScale, const CString& areaCode)
{
    std::vector<IOverlayText*> marks;
    for (POSITION at = results.GetHeadPosition(); at && marks.size() < static_cast<size_t>(kMaxResults);)
        if (auto* text = OverlayQuery<IOverlayText>(dynamic_cast<IOverlayUnknown*>(results.GetNext(at))))
            marks.push_back(text);
    return PushResultMarks(pDoc, marks, pPosition, nLayerScale, areaCode);
}

BOOL CPlaceHistory::PushResultLayer(IPlaceHost* pDoc, IOverlayLayer* pLayer, const CLatLong* pPosition,
                                    LONG nLayerScale, const CString& areaCode)
{
    std::vector<IOverlayText*> marks;
    if (pLayer) {
        pLayer->MoveFirst();
        // Objects that are not text are passed over and do not count towards the limit.
        while (IOverlayObject* object = pLayer->GetNext())
            if (auto* text = OverlayQuery<IOverlayText>(object); text && marks.size() < static_cast<size_t>(kMaxResults))
                marks.push_back(text);
    }
    return PushResultMarks(pDoc, marks, pPosition, nLayerScale, areaCode);
}

BOOL CPlaceHistory::PushResultMarks(IPlaceHost* pDoc, const std::vector<IOverlayText*>& marks,
                                    const CLatLong* pPosition, LONG nLayerScale, const CString& areaCode)
{
    // One layer serves all result sets of this history and is made when the first is pushed.
    if (!m_pLayerHolder)
        m_pLayerHolder = std::make_unique<CPlaceHistoryItem>(pDoc);
    const CLatLong position = pPosition ? *pPosition : CLatLong();
    auto set = std::make_unique<CPlaceResultSet>(pDoc, m_pLayerHolder->m_pLayer, position.latitude,
                                                 position.longitude, nLayerScale, areaCode);
    // The set takes copies of positions and labels, not the marks themselves. Each point added
    // also becomes the set's position, so pPosition lasts only when there are no marks.
    for (IOverlayText* text : marks) {
        const CLatLong point = text->GetPosition();
        set->AddPoint(point.latitude, point.longitude, text->GetLabel());
    }
    Append(std::move(set), true);
    return TRUE;
}

BOOL CPlaceHistory::TruncateForward()
{
    if (m_bAtEnd || m_current == m_entries.end())
        return TRUE;
    m_entries.erase(std::next(m_current), m_entries.end());
    return TRUE;
}

void CPlaceHistory::Transition(CPlaceItem& from, CPlaceItem& to)
{
    // Leaving comes first: two result sets share a layer, and a late OnLeave would hide the labels
    // just shown. A place of kind kPlacePoint is neither left nor shown here.
    if (from.GetKind() == kPlaceResultSet || from.GetKind() == kPlaceScript)
        from.OnLeave();
    if (to.GetKind() != kPlacePoint)
        to.Show();
}

BOOL CPlaceHistory::GoBack()
{
    if (m_bAtStart)
        return TRUE;
    if (m_current == m_entries.end() || m_current == m_entries.begin()) {
        m_current = m_entries.begin();
        m_bAtStart = TRUE;
        return TRUE;
    }
    // List iterators stay valid, so the old entry can still be reached after the step. From the
    // last of three entries, the first call moves to index 1 and returns FALSE, the second moves
    // to index 0 and returns TRUE.
    const auto from = m_current--;
    Transition(**from, **m_current);
    m_bAtEnd = FALSE;
    m_bAtStart = m_current == m_entries.begin();
    return m_bAtStart;
}

BOOL CPlaceHistory::GoForward()
{
    if (m_bAtEnd)
        return TRUE;
    // The end flag can lag behind, for instance after TruncateForward, so the position is tested
    // as well and the flag corrected without a move.
    if (m_current == m_entries.end() || std::next(m_current) == m_entries.end()) {
        m_bAtEnd = TRUE;
        return TRUE;
    }
    const auto from = m_current++;
    Transition(**from, **m_current);
    m_bAtStart = FALSE;
    m_bAtEnd = std::next(m_current) == m_entries.end();
    return m_bAtEnd;
}
