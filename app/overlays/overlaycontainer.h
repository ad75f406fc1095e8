#pragma once
// COverlayContainer: the application's one container of overlay layers
// over the map control window. Layers are ordered by a signed key: lower
// keys are hit-tested first and painted last, so they lie on top; equal
// keys keep the order they were made in. The view feeds it the mouse
// (IOverlayMouse) and paints it after the map (ApplyToLayers); its hover
// watcher shows the tips of the objects the mouse rests on.
// User-interface thread only.

#include "overlayinterfaces.h"

#include <map>
#include <memory>
#include <mutex>

class CIconCache;
class CKivMap;
class COverlayHoverWatcher;
class COverlayLayer;

class COverlayContainer final : public IOverlayContainer, public IOverlayMouse {
public:
    // The adapter belongs to the caller and outlives the container.
    COverlayContainer(CKivMap* pMap, CMapCoordAdapter* adapter);
    ~COverlayContainer();
    COverlayContainer(const COverlayContainer&) = delete;
    COverlayContainer& operator=(const COverlayContainer&) = delete;

    IOverlayUnknown* Query(int id) override;
    void Delete(int flags) override;
    IOverlayLayer* CreateLayer(IOverlayEventSink* sink, bool indexed) override;
    void RemoveLayer(IOverlayLayer* layer) override;
    int GetCount() const override { return static_cast<int>(m_layers.size()); }
    void MoveFirst() override { m_cursor = m_layers.begin(); }
    IOverlayLayer* GetNext() override;
    int GetOrder(IOverlayLayer* layer) const override;
    void SetOrder(IOverlayLayer* layer, int order) override;

    int SelectAt(const POINT& point, CMapCoordAdapter* adapter) override;
    int PressAt(const POINT& point, CMapCoordAdapter* adapter) override;
    CMenu* ContextMenuAt(const POINT& point, CMapCoordAdapter* adapter) override;
    void SetCursorPoint(const POINT& point, CMapCoordAdapter* adapter) override;

    // Paints every layer, highest key first.
    void ApplyToLayers(CDrawContext* context, CMapCoordAdapter* adapter);
    // The object whose tip shows at the point: the first layer with any
    // object there decides; null when that layer has no sink or no tips.
    IOverlayObject* ObjectForTip(const POINT& point);

    CKivMap* GetMap() const { return m_pMap; }
    CMapCoordAdapter* GetAdapter() const { return m_pAdapter; }
    // The icons icon objects draw, by their icon id; none until set. Not
    // owned: it outlives the container.
    CIconCache* GetIconCache() const { return m_pIcons; }
    void SetIconCache(CIconCache* icons) { m_pIcons = icons; }
    CPoint GetCursorPoint() const { return m_cursorPoint; }
    COverlayHoverWatcher* GetHoverWatcher() const { return m_pWatcher.get(); }

private:
    using Layers = std::multimap<int, COverlayLayer*>;
    Layers::iterator Find(IOverlayLayer* layer);
    Layers::const_iterator Find(IOverlayLayer* layer) const;

    CKivMap* m_pMap;
    CMapCoordAdapter* m_pAdapter;
    Layers m_layers;
    Layers::iterator m_cursor;
    CIconCache* m_pIcons = nullptr;
    std::unique_ptr<COverlayHoverWatcher> m_pWatcher;
    CPoint m_cursorPoint;
    std::recursive_mutex m_lock;
};
