/*
 * Keeps the overlay layers in a multimap sorted by order key and passes mouse events, painting and
 * tip lookups on to them. Mouse and tip calls walk the map forwards and stop at the first layer
 * that reports a hit; painting walks it backwards, so what is tested first lies on top. The
 * container owns its layers, and the hover watcher calls back into ObjectForTip, so the watcher is
 * stopped before a layer is deleted.
 */
#include "overlaycontainer.h"

#include "overlayhoverwatcher.h"
#include "overlaylayer.h"

#include "app/map/kivmap.h"

#include <algorithm>

COverlayContainer::COverlayContainer(CKivMap* pMap, CMapCoordAdapter* adapter)
    : m_pMap(pMap), m_pAdapter(adapter), m_cursor(m_layers.end()),
      m_pWatcher(std::make_unique<COverlayHoverWatcher>(this))
{
    // Started here and not in the initialiser list, because the cursor point and the lock are
    // constructed after the watcher.
    m_pWatcher->Start();
}

COverlayContainer::~COverlayContainer()
{
    m_pWatcher->Stop();
    m_pWatcher.reset();
    for (auto& [order, layer] : m_layers) {
        std::lock_guard lock(m_lock);
        delete layer;
    }
}

IOverlayUnknown* COverlayContainer::Query(int id)
{
    return id == kOverlayMainId || id == kId ? static_cast<IOverlayContainer*>(this) : nullptr;
}

void COverlayContainer::Delete(int flags)
{
    if (flags & kDeleteFree)
        delete this;
}

IOverlayLayer* COverlayContainer::CreateLayer(IOverlayEventSink* sink, bool indexed)
{
    auto* layer = new COverlayLayer(this, sink, indexed);
    // A multimap puts a new entry after those with an equal key, so the new layer is hit-tested
    // after them and painted before them.
    m_layers.emplace(1, layer);
    return layer;
}

COverlayContainer::Layers::iterator COverlayContainer::Find(IOverlayLayer* layer)
{
    return std::find_if(m_layers.begin(), m_layers.end(),
                        [&](const auto& entry) { return static_cast<IOverlayLayer*>(entry.second) == layer; });
}

COverlayContainer::Layers::const_iterator COverlayContainer::Find(IOverlayLayer* layer) const
{
    return std::find_if(m_layers.begin(), m_layers.end(),
                        [&](const auto& entry) { return static_cast<IOverlayLayer*>(entry.second) == layer; });
}

void COverlayContainer::RemoveLayer(IOverlayLayer* layer)
{
    m_pWatcher->Stop();
    if (const auto it = Find(layer); it != m_layers.end()) {
        // What the layer showed goes from the map with it.
        const bool shown = it->second->IsVisible() && it->second->GetCount() > 0;
        {
            std::lock_guard lock(m_lock);
            // Erasing invalidates the iterator, so a walk with GetNext that stands on this layer
            // is moved on first.
            if (m_cursor == it)
                ++m_cursor;
            delete it->second;
            m_layers.erase(it);
        }
        if (shown && m_pMap && m_pMap->GetSafeHwnd())
            m_pMap->Invalidate(FALSE);
    }
    m_pWatcher->Start();
}

IOverlayLayer* COverlayContainer::GetNext()
{
    if (m_cursor == m_layers.end())
        return nullptr;
    return (m_cursor++)->second;
}

int COverlayContainer::GetOrder(IOverlayLayer* layer) const
{
    const auto it = Find(layer);
    return it == m_layers.end() ? 0 : it->first;
}

void COverlayContainer::SetOrder(IOverlayLayer* layer, int order)
{
    const auto it = Find(layer);
    // An unchanged key returns early, since erasing and inserting again would move the layer
    // behind the others of that order.
    if (it == m_layers.end() || it->first == order)
        return;
    COverlayLayer* moved = it->second;
    if (m_cursor == it)
        ++m_cursor;
    m_layers.erase(it);
    m_layers.emplace(order, moved);
}

int COverlayContainer::SelectAt(const POINT& point, CMapCoordAdapter* adapter)
{
    for (auto& [order, layer] : m_layers) {
        int result = 0;
        // A hit ends the search even when the selection is refused: result is then 0 and the
        // layers below are not asked.
        if (layer->SelectStep(point, adapter, result))
            return result;
    }
    return 0;
}

int COverlayContainer::PressAt(const POINT& point, CMapCoordAdapter* adapter)
{
    for (auto& [order, layer] : m_layers) {
        // For these layers the press is a selection, so 0 can come back although an object lies
        // under the point.
        if (layer->SelectsOnMouseDown()) {
            int result = 0;
            if (layer->SelectStep(point, adapter, result))
                return result;
        } else if (layer->PressStep(point, adapter)) {
            return 1;
        }
    }
    return 0;
}

CMenu* COverlayContainer::ContextMenuAt(const POINT& point, CMapCoordAdapter* adapter)
{
    for (auto& [order, layer] : m_layers) {
        CMenu* menu = nullptr;
        if (layer->ContextStep(point, adapter, menu))
            return menu;
    }
    return nullptr;
}

void COverlayContainer::SetCursorPoint(const POINT& point, CMapCoordAdapter*) { m_cursorPoint = point; }

void COverlayContainer::ApplyToLayers(CDrawContext* context, CMapCoordAdapter* adapter)
{
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it)
        it->second->Draw(context, adapter, nullptr);
}

IOverlayObject* COverlayContainer::ObjectForTip(const POINT& point)
{
    // The hover watcher passes no adapter, so the container's own one is needed here.
    if (!m_pAdapter)
        return nullptr;
    std::lock_guard lock(m_lock);
    for (auto& [order, layer] : m_layers) {
        IOverlayObject* object = nullptr;
        if (layer->TipStep(point, m_pAdapter, object))
            return object;
    }
    return nullptr;
}
