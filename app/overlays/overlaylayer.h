#pragma once
// COverlayLayer: one layer of the overlay container: the objects it owns
// in the order they were added, their default styles, and, for an indexed
// layer, a spatial index by cell of the regional grid so that painting and
// hit testing visit only the objects near the window. Its creator's sink
// says what may be selected and which menu a right click shows.
// User-interface thread only; the layer lock guards the list and the index
// for as long as a walk or a change takes.

#include "overlayinterfaces.h"
#include "overlaystyles.h"

#include <list>
#include <map>
#include <mutex>
#include <vector>

class CIconCache;
class COverlayContainer;

// At this scale value and coarser every object is visited: the window
// covers too many cells for the index to help.
constexpr LONG kWorldScale = 67549031;
// An object covering more cells than this is kept under key 0.
constexpr int kMaxCells = 100;

class COverlayLayer final : public IOverlayLayer,
                            public IOverlayLayerView,
                            public IOverlayStyleListener,
                            public IOverlayFactory {
public:
    COverlayLayer(COverlayContainer* container, IOverlayEventSink* sink, bool indexed);
    ~COverlayLayer();
    COverlayLayer(const COverlayLayer&) = delete;
    COverlayLayer& operator=(const COverlayLayer&) = delete;

    IOverlayUnknown* Query(int id) override;
    void Delete(int flags) override;

    IOverlayFactory* GetFactory() override { return this; }
    bool IsVisible() const override { return m_bVisible; }
    void SetVisible(bool visible) override;
    bool IsSelectable() const override { return m_bSelectable; }
    void SetSelectable(bool selectable, bool onMouseDown) override;
    bool GetHitOption() const override { return m_bHitOption; }
    void SetHitOption(bool option) override { m_bHitOption = option; }
    int GetDrawMode() const override { return m_nDrawMode; }
    void SetDrawMode(int mode) override;
    IOverlayStyleSet* GetStyleSet() override { return &m_styles; }
    bool GetContextMenusEnabled() const override { return m_bContextMenus; }
    void SetContextMenusEnabled(bool enabled) override { m_bContextMenus = enabled; }
    bool GetTipsEnabled() const override { return m_bTips; }
    void SetTipsEnabled(bool enabled) override { m_bTips = enabled; }
    void Add(IOverlayObject* object) override;
    void Remove(IOverlayObject* object) override;
    int GetCount() const override { return static_cast<int>(m_entries.size()); }
    void BeginUpdate() override { m_bUpdating = true; }
    void EndUpdate() override;
    void MoveFirst() override { m_cursor = m_entries.begin(); }
    IOverlayObject* GetNext() override;
    bool IsUpdating() const override { return m_bUpdating; }
    void IncludeExtent(IOverlayObject* object) override;

    void Draw(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayObject* one) override;
    void Invalidate(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayObject* one) override;
    IOverlayObject* HitTest(const POINT& point, CMapCoordAdapter* adapter, bool option) override;
    DWORD GetGeneration() const override { return m_dwGeneration; }
    void SetGeneration(DWORD generation) override { m_dwGeneration = generation; }

    void StyleChanged(CDrawContext* context) override;

    IOverlayIcon* CreateIcon(const CLatLong& position, int iconId, CDrawContext* context,
                             IOverlayAttribute* attribute) override;
    IOverlayText* CreateText(const CLatLong& position, int iconId, const CString& label, CDrawContext* context,
                             IOverlayAttribute* attribute) override;
    // The flag of the four kinds with points changes nothing.
    IOverlayPolyline* CreatePolyline(bool flag, const CLatLong* positions, int count,
                                     IOverlayAttribute* attribute) override;
    IOverlayPolygon* CreatePolygon(bool flag, const CLatLong* positions, int count,
                                   IOverlayAttribute* attribute) override;
    IOverlayCircle* CreateCircle(bool flag, const CLatLong& centre, double radius,
                                 IOverlayAttribute* attribute) override;
    IOverlayRectangle* CreateRectangle(bool flag, const CLatLong& first, const CLatLong& second,
                                       IOverlayAttribute* attribute) override;

    // The steps of the container's mouse handling; each reports whether an
    // object lay under the point.
    bool SelectStep(const POINT& point, CMapCoordAdapter* adapter, int& result);
    bool PressStep(const POINT& point, CMapCoordAdapter* adapter);
    bool ContextStep(const POINT& point, CMapCoordAdapter* adapter, CMenu*& menu);
    bool TipStep(const POINT& point, CMapCoordAdapter* adapter, IOverlayObject*& object);
    bool SelectsOnMouseDown() const { return m_bSelectOnDown; }

    // For the objects: where icons come from, and the index kept current
    // when an object's points change.
    CIconCache* IconCache() const;
    void Reindex(IOverlayObject* object);
    const CRect& HitMargin() const { return m_hitMargin; }

private:
    struct Entry {
        IOverlayObject* object;
        std::vector<DWORD> keys;
    };
    using Entries = std::list<Entry>;

    Entries::iterator Find(IOverlayObject* object);
    void Index(Entry& entry);
    void Unindex(Entry& entry);
    void GrowMargin(IOverlayObject* object);
    void InvalidateObject(IOverlayObject* object);
    // Calls visit for each object in the cells of the client rectangle, each
    // once, until it returns true; the object it stopped at.
    template <class Visit>
    IOverlayObject* WalkCells(const CRect& rect, CMapCoordAdapter* adapter, Visit visit);
    bool UsesIndex(CMapCoordAdapter* adapter) const;
    CWnd* MapWindow() const;
    CMapCoordAdapter* Adapter() const;
    template <class T>
    T* Made(T* object, IOverlayAttribute* attribute);

    COverlayContainer* m_pContainer;
    IOverlayEventSink* m_pSink;
    COverlayStyleSet m_styles;
    const bool m_bIndexed;
    bool m_bVisible = true;
    bool m_bSelectable = true;
    bool m_bHitOption = false;
    bool m_bSelectOnDown = false;
    int m_nDrawMode = kDrawAll;
    bool m_bContextMenus = true;
    bool m_bTips = true;
    bool m_bUpdating = false;
    Entries m_entries;
    std::multimap<DWORD, Entry*> m_index;
    CRect m_hitMargin;
    Entries::iterator m_cursor;
    DWORD m_dwGeneration = 0;
    IOverlayObject* m_pSelected = nullptr;
    IOverlayObject* m_pPressed = nullptr;
    bool m_bPainting = false;
    std::recursive_mutex m_lock;
};
