/*
 * Keeps a bounded list of visited places with a cursor into it, and moves the map as the cursor
 * steps. The push methods all end in Append, which adds at the end of the list even when the
 * cursor stands earlier; dropping the later entries is left to TruncateForward. GoBack and
 * GoForward move the cursor and hand the entry to Show, and two flags make a repeated step at
 * either end do nothing.
 */
#include "placehistory.h"

#include "kivdoc.h"

namespace {

constexpr size_t kMaxEntries = 101;

} // namespace

void CPlaceHistory::Append(Entry entry)
{
    if (m_entries.size() >= kMaxEntries) {
        m_entries.erase(m_entries.begin());
        --m_nCurrent;
    }
    m_entries.push_back(std::move(entry));
    m_nCurrent = GetCount() - 1;
    m_bAtStart = FALSE;
}

BOOL CPlaceHistory::PushLocation(CKivDoc* pDoc, const CLatLong& position, LONG nLayerScale, const CString& areaCode)
{
    Append({Kind::Location, pDoc, position, nLayerScale, areaCode, CString()});
    return TRUE;
}

BOOL CPlaceHistory::PushScript(CKivDoc* pDoc, const CString& script)
{
    Append({Kind::Script, pDoc, CLatLong(), 0, CString(), script});
    return TRUE;
}

BOOL CPlaceHistory::PushResultList(CKivDoc* pDoc, const CObList&, const CLatLong* pPosition, LONG nLayerScale,
                                   const CString& areaCode)
{
    Append({Kind::ResultList, pDoc, pPosition ? *pPosition : CLatLong(), nLayerScale, areaCode, CString()});
    return TRUE;
}

BOOL CPlaceHistory::TruncateForward()
{
    if (m_nCurrent >= 0)
        m_entries.resize(static_cast<size_t>(m_nCurrent) + 1);
    m_bAtEnd = TRUE;
    return TRUE;
}

BOOL CPlaceHistory::GoBack()
{
    if (m_bAtStart || m_nCurrent < 0)
        return TRUE;
    // Reached when the only entry was just pushed: Append cleared the flag although the cursor is
    // at 0, so it is set here and nothing is shown.
    if (m_nCurrent == 0) {
        m_bAtStart = TRUE;
        return TRUE;
    }
    Show(m_entries[static_cast<size_t>(--m_nCurrent)]);
    m_bAtEnd = FALSE;
    m_bAtStart = m_nCurrent == 0;
    return m_bAtStart;
}

BOOL CPlaceHistory::GoForward()
{
    if (m_bAtEnd || m_nCurrent < 0)
        return TRUE;
    if (m_nCurrent == GetCount() - 1) {
        m_bAtEnd = TRUE;
        return TRUE;
    }
    Show(m_entries[static_cast<size_t>(++m_nCurrent)]);
    m_bAtStart = FALSE;
    m_bAtEnd = m_nCurrent == GetCount() - 1;
    return m_bAtEnd;
}

void CPlaceHistory::Show(const Entry& entry)
{
    if (entry.kind == Kind::Script || !entry.pDoc)
        return;
    CKivDoc& doc = *entry.pDoc;
    const BOOL record = doc.m_bRecordHistory;
    // The flag is cleared for the replay and gets its earlier value back, so a caller that had it
    // off keeps it off.
    doc.m_bRecordHistory = FALSE;
    doc.ChangeArea(entry.areaCode);
    doc.SetLayerScale(entry.nLayerScale);
    doc.MoveMapTo(entry.position, lmNoChange, entry.nLayerScale);
    doc.m_bRecordHistory = record;
}
