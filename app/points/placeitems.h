#pragma once
// Places the user can return to: a map position (CLocationPlace), a point
// shown with its label on the map (CPointPlace), a map-server script
// (CScriptPlace) and a set of found points (CPlaceResultSet). The same
// objects are bookmarks and entries of the place history. Show puts the
// place on the map, OnLeave takes down what Show put up; the marks belong
// to their layer, so an item is left before it is deleted while its marks
// are up, never in its destructor (the layer may be gone by then).
// User-interface thread only.

#include "placehost.h"

#include "platform/core/object.h"

#include <vector>

class IOverlayLayer;
class IOverlayText;

enum PlaceKind : int { kPlaceLocation = 1, kPlaceResultSet = 2, kPlaceScript = 3, kPlacePoint = 4 };

class CPlaceItem : public CObject {
public:
    CPlaceItem(IPlaceHost* pDoc, int nKind) : m_pDoc(pDoc), m_nKind(nKind) {}
    CPlaceItem(const CPlaceItem&) = default;

    // 1 when nothing stays to take down.
    virtual int OnLeave() { return 1; }
    virtual int ShowAgain(IOverlayLayer*) { return Show(); }
    virtual int Show() = 0;

    void SetTitle(const CString& title) { m_strTitle = title; }
    const CString& GetTitle() const { return m_strTitle; }
    int GetKind() const { return m_nKind; }

    IPlaceHost* m_pDoc;
    CString m_strTitle;
    // The bookmark number, given when the item enters a folder.
    UINT m_nId = 0;

private:
    int m_nKind;
};

class CLocationPlace : public CPlaceItem {
public:
    CLocationPlace(IPlaceHost* pDoc, double latitude, double longitude, LONG nScale, const CString& area,
                   int nKind = kPlaceLocation);

    int Show() override;
    virtual int ShowWithHint(int, int) { return Show(); }
    void SetPosition(double latitude, double longitude);

    CString m_strArea;
    LONG m_nScale;
    CLatLong m_position;
    int m_bValid = 0;
};

class CPointPlace : public CLocationPlace {
public:
    CPointPlace(IPlaceHost* pDoc, IOverlayLayer* pLayer, double latitude, double longitude, LONG nScale,
                const CString& area);

    int Show() override;
    int OnLeave() override;
    int ShowAgain(IOverlayLayer* pLayer) override;

    IOverlayLayer* m_pLayer;
    IOverlayText* m_pMark = nullptr;
};

class CPlaceResultSet : public CLocationPlace {
public:
    static constexpr int kMaxPoints = 50;

    CPlaceResultSet(IPlaceHost* pDoc, IOverlayLayer* pLayer, double latitude, double longitude, LONG nScale,
                    const CString& area);

    int Show() override;
    int OnLeave() override;
    int ShowAgain(IOverlayLayer* pLayer) override;
    // Makes the point the item's own position; the number of marks held.
    int AddPoint(double latitude, double longitude, const CString& label);

    std::vector<CString> m_labels;
    std::vector<CLatLong> m_positions;
    std::vector<IOverlayText*> m_marks;
    IOverlayLayer* m_pLayer;
};

class CScriptPlace : public CPlaceItem {
public:
    CScriptPlace(IPlaceHost* pDoc, const CString& path) : CPlaceItem(pDoc, kPlaceScript), m_strPath(path) {}

    int Show() override;
    int OnLeave() override;

    CString m_strPath;
};

// A labelled text mark at the position on the layer, as bookmarks and
// found places put them up: the label right of the anchor, no label
// position. Null when the map window does not exist yet.
IOverlayText* AddPlaceMark(IPlaceHost* pDoc, IOverlayLayer* pLayer, const CLatLong& position, const CString& label);
