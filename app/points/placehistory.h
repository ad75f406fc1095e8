#pragma once
// CPlaceHistory: the places the map has shown, oldest first, at most 101,
// with the one shown now. Going back or forward takes down what the
// current place put on the map (the labels of found points, a running
// script) and shows the target again. Found points are labelled on a layer
// of their own (order 31). Owned by the document; user-interface thread
// only.

#include "placeitems.h"

#include "app/overlays/overlayinterfaces.h"

#include <list>
#include <memory>
#include <vector>

class CObList;

// The history's layer and its event sink: every object may be selected,
// none has a menu. The layer stays in the container when the holder goes.
class CPlaceHistoryItem : public IOverlayEventSink {
public:
    explicit CPlaceHistoryItem(IPlaceHost* pDoc);
    virtual ~CPlaceHistoryItem() = default;
    bool CanSelect(IOverlayObject*) override { return true; }
    CMenu* GetContextMenu(IOverlayObject*) override { return nullptr; }

    IOverlayLayer* m_pLayer = nullptr;
    IPlaceHost* m_pDoc;
};

class CPlaceHistory {
public:
    static constexpr int kMaxEntries = 101;
    static constexpr int kMaxResults = CPlaceResultSet::kMaxPoints;

    CPlaceHistory() = default;
    ~CPlaceHistory();
    CPlaceHistory(const CPlaceHistory&) = delete;
    CPlaceHistory& operator=(const CPlaceHistory&) = delete;

    BOOL Clear();
    // Each appends an entry and makes it current. TRUE.
    BOOL PushLocation(IPlaceHost* pDoc, const CLatLong& position, LONG nLayerScale, const CString& areaCode);
    BOOL PushScript(IPlaceHost* pDoc, const CString& script);
    // The labels and positions of the first 50 text objects of the list.
    BOOL PushResultSet(IPlaceHost* pDoc, const CObList& results, const CLatLong* pPosition, LONG nLayerScale,
                       const CString& areaCode);
    BOOL PushResultList(IPlaceHost* pDoc, const CObList& results, const CLatLong* pPosition, LONG nLayerScale,
                        const CString& areaCode)
    {
        return PushResultSet(pDoc, results, pPosition, nLayerScale, areaCode);
    }
    // The labels and positions of the first 50 text marks of a layer.
    BOOL PushResultLayer(IPlaceHost* pDoc, IOverlayLayer* pLayer, const CLatLong* pPosition, LONG nLayerScale,
                         const CString& areaCode);
    // Drops the entries after the current one. TRUE.
    BOOL TruncateForward();
    // TRUE when the history then stands at its first (last) entry.
    BOOL GoBack();
    BOOL GoForward();

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The current entry's index; -1 while empty.
    int GetCurrent() const;
    const CPlaceItem* GetEntry(int index) const;

private:
    using Entries = std::list<std::unique_ptr<CPlaceItem>>;
    void Append(std::unique_ptr<CPlaceItem> item, bool leaveScript);
    BOOL PushResultMarks(IPlaceHost* pDoc, const std::vector<IOverlayText*>& marks, const CLatLong* pPosition,
                         LONG nLayerScale, const CString& areaCode);
    static void Transition(CPlaceItem& from, CPlaceItem& to);

    Entries m_entries;
    Entries::iterator m_current = m_entries.end();
    BOOL m_bAtStart = TRUE;
    BOOL m_bAtEnd = TRUE;
    std::unique_ptr<CPlaceHistoryItem> m_pLayerHolder;
};
