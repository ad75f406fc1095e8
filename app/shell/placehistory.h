#pragma once
// CPlaceHistory stands in for the place history of the points subsystem:
// the places the map has shown, oldest first, at most 101, with the one
// shown now. Stepping back or forward to a place (a location or a search
// result's position) shows it again: its area, layer and position. A
// script's entry is kept for its place in the list; running it again, and
// the marks of a result list, come with that subsystem. Owned by the
// document; user-interface thread only.

#include "foundation/latlong.h"
#include "platform/core/cstring.h"
#include "platform/core/lists.h"

#include <vector>

class CKivDoc;

class CPlaceHistory {
public:
    // Each appends an entry after the current one and makes it current,
    // dropping the oldest first when 101 or more are held. TRUE.
    BOOL PushLocation(CKivDoc* pDoc, const CLatLong& position, LONG nLayerScale, const CString& areaCode);
    BOOL PushScript(CKivDoc* pDoc, const CString& script);
    BOOL PushResultList(CKivDoc* pDoc, const CObList& list, const CLatLong* pPosition, LONG nLayerScale,
                        const CString& areaCode);
    // Drops the entries after the current one. TRUE.
    BOOL TruncateForward();
    // Shows the previous (next) entry; TRUE when the history then stands at
    // its first (last) entry, and nothing but TRUE when it already did.
    BOOL GoBack();
    BOOL GoForward();

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // -1 while empty.
    int GetCurrent() const { return m_nCurrent; }

private:
    enum class Kind { Location, Script, ResultList };
    struct Entry {
        Kind kind;
        CKivDoc* pDoc;
        CLatLong position;
        LONG nLayerScale;
        CString areaCode;
        CString script;
    };

    void Append(Entry entry);
    static void Show(const Entry& entry);

    std::vector<Entry> m_entries;
    int m_nCurrent = -1;
    BOOL m_bAtStart = TRUE;
    BOOL m_bAtEnd = TRUE;
};
