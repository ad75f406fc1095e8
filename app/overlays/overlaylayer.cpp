/*
 * Holds the objects of one overlay layer, paints them, finds the one under a point and makes new
 * ones as their factory. An indexed layer also files its entries under mesh-cell keys, so that
 * painting and hit-testing below world scale visit just the cells near the clip or the point.
 * Anchored objects are filed by position and not by size, so m_hitMargin widens that search by the
 * largest extents met. The container drives the mouse steps, whose return value tells it whether
 * to stop at this layer. m_lock guards the entries and the index.
 */
#include "overlaylayer.h"

#include "overlaycontainer.h"
#include "overlayobjects.h"

#include "app/map/kivmap.h"
#include "app/map/mapcoordadapter.h"
#include "foundation/meshcode.h"
#include "platform/gdi/dc.h"

#include <algorithm>
#include <set>

namespace {

DWORD Row(DWORD key) { return key >> 16; }
DWORD Column(DWORD key) { return key & 0xFFFF; }
DWORD Key(DWORD row, DWORD column) { return (row << 16) | (column & 0xFFFF); }

struct CellRange {
    DWORD first;
    DWORD last;
};

// The cell ranges a client rectangle covers: key 0 first (objects too
// large to index), then one range per row.
std::vector<CellRange> CellRanges(const CRect& rect, CMapCoordAdapter* adapter)
{
    // The middles of the sides are probed as well as the corners, because a side of the window
    // need not follow a row or column of cells and may reach its extreme between two corners.
    const LONG midX = rect.left + (rect.right - rect.left) / 2;
    const LONG midY = rect.top + (rect.bottom - rect.top) / 2;
    const CPoint probes[] = {{rect.left, rect.top},  {midX, rect.top},       {rect.right, rect.top},
                             {rect.left, midY},      {rect.right, midY},     {rect.left, rect.bottom},
                             {midX, rect.bottom},    {rect.right, rect.bottom}};
    DWORD rowLow = 0xFFFF, rowHigh = 0, columnLow = 0xFFFF, columnHigh = 0;
    for (const CPoint& probe : probes) {
        const DWORD key = MeshCodeOf(adapter->PointToLatLong(probe));
        rowLow = std::min(rowLow, Row(key));
        rowHigh = std::max(rowHigh, Row(key));
        columnLow = std::min(columnLow, Column(key));
        columnHigh = std::max(columnHigh, Column(key));
    }
    // Key 0 is searched whatever the rectangle, since Index files objects there that cover too
    // many cells.
    std::vector<CellRange> ranges{{0, 0}};
    // Each range runs one column past the highest: rows 5 to 6 with columns 10 to 12 give (5,10)
    // to (5,13) and (6,10) to (6,13). The end of a range is inclusive in WalkCells.
    for (DWORD row = rowLow; row <= rowHigh; ++row)
        ranges.push_back({Key(row, columnLow), Key(row, columnHigh + 1)});
    return ranges;
}

}  // namespace

COverlayLayer::COverlayLayer(COverlayContainer* container, IOverlayEventSink* sink, bool indexed)
    : m_pContainer(container), m_pSink(sink), m_styles(this), m_bIndexed(indexed), m_cursor(m_entries.end())
{
}

COverlayLayer::~COverlayLayer()
{
    std::lock_guard lock(m_lock);
    // The index holds addresses of entries, so it is emptied before the objects go. They are freed
    // through Delete because the destructors of the interfaces are protected.
    m_index.clear();
    for (Entry& entry : m_entries)
        OverlayFree(entry.object);
}

IOverlayUnknown* COverlayLayer::Query(int id)
{
    // Each case casts to the interface asked for before the result becomes an IOverlayUnknown.
    // OverlayQuery casts that pointer straight down to the interface, so returning it through
    // another base would give a wrong address.
    switch (id) {
    case kOverlayMainId:
    case IOverlayLayer::kId: return static_cast<IOverlayLayer*>(this);
    case IOverlayLayerView::kId: return static_cast<IOverlayLayerView*>(this);
    case IOverlayStyleListener::kId: return static_cast<IOverlayStyleListener*>(this);
    default: return nullptr;
    }
}

void COverlayLayer::Delete(int flags)
{
    if (flags & kDeleteFree)
        delete this;
}

CWnd* COverlayLayer::MapWindow() const
{
    CKivMap* map = m_pContainer ? m_pContainer->GetMap() : nullptr;
    // Null as long as the map has no window handle; callers then skip invalidating.
    return map && map->GetSafeHwnd() ? map : nullptr;
}

CMapCoordAdapter* COverlayLayer::Adapter() const { return m_pContainer ? m_pContainer->GetAdapter() : nullptr; }

CIconCache* COverlayLayer::IconCache() const { return m_pContainer ? m_pContainer->GetIconCache() : nullptr; }

void COverlayLayer::SetVisible(bool visible)
{
    m_bVisible = visible;
    if (CWnd* window = MapWindow())
        window->Invalidate(FALSE);
}

void COverlayLayer::SetSelectable(bool selectable, bool onMouseDown)
{
    m_bSelectable = selectable;
    // Selecting on mouse down counts only together with selectable: (false, true) leaves both off.
    m_bSelectOnDown = selectable && onMouseDown;
}

void COverlayLayer::SetDrawMode(int mode)
{
    m_nDrawMode = mode;
    if (CWnd* window = MapWindow())
        window->Invalidate(FALSE);
}

COverlayLayer::Entries::iterator COverlayLayer::Find(IOverlayObject* object)
{
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.object == object; });
}

void COverlayLayer::InvalidateObject(IOverlayObject* object)
{
    CWnd* window = MapWindow();
    auto* drawable = OverlayQuery<IOverlayDrawable>(object);
    if (!window || !drawable || !Adapter())
        return;
    // The context carries the window but no device context, so an object's Invalidate receives a
    // null GetDC on this path.
    CDrawContext context(nullptr, window);
    drawable->Invalidate(&context, Adapter());
}

// Takes ownership. An object may be added only once, because every entry frees its object when the
// layer ends. It should be measured or given its points beforehand, since indexing reads its
// extent or bounds.
void COverlayLayer::Add(IOverlayObject* object)
{
    {
        std::lock_guard lock(m_lock);
        m_entries.push_back({object, {}});
        if (m_bIndexed && object)
            Index(m_entries.back());
    }
    if (object && !m_bUpdating)
        InvalidateObject(object);
}

// Frees the object as well as taking it out, so the caller's pointer is dead afterwards. An object
// that is not in the layer is left alone.
void COverlayLayer::Remove(IOverlayObject* object)
{
    std::lock_guard lock(m_lock);
    const auto it = Find(object);
    if (it == m_entries.end())
        return;
    Unindex(*it);
    // The selected and pressed pointers are tried first by HitTest and drawn last by Draw, so
    // neither may outlive the object.
    if (m_pSelected == object)
        m_pSelected = nullptr;
    if (m_pPressed == object)
        m_pPressed = nullptr;
    // Has to come before the object is freed, because the object itself works out the area to
    // invalidate.
    if (!m_bUpdating)
        InvalidateObject(object);
    if (m_cursor == it)
        ++m_cursor;
    m_entries.erase(it);
    OverlayFree(object);
}

IOverlayObject* COverlayLayer::GetNext()
{
    if (m_cursor == m_entries.end())
        return nullptr;
    return (m_cursor++)->object;
}

void COverlayLayer::EndUpdate()
{
    // Objects added during the update have not widened the margin yet; StyleChanged measures them
    // all again in the layer's font and does so.
    m_bUpdating = false;
    CDC display;
    CDrawContext context(&display);
    CScaledFont font(&display, m_styles.GetTextStyle()->FontStyle());
    StyleChanged(&context);
}

// Widens m_hitMargin by the extent mirrored about the anchor, which tells where an anchor may
// stand for its object to cover a given point. An extent of (-8, -16, 40, 0) asks for a margin of
// (-40, 0, 8, 16): the anchor may be up to 40 pixels left of the point or 16 below it. Minimum and
// maximum only ever widen it; too wide costs extra cells, too narrow loses objects. Callers hold
// m_lock.
void COverlayLayer::GrowMargin(IOverlayObject* object)
{
    auto* anchored = OverlayQuery<IOverlayAnchored>(object);
    if (!anchored)
        return;
    const CRect extent = anchored->GetExtent();
    m_hitMargin.left = std::min(m_hitMargin.left, -extent.right);
    m_hitMargin.top = std::min(m_hitMargin.top, -extent.bottom);
    m_hitMargin.right = std::max(m_hitMargin.right, -extent.left);
    m_hitMargin.bottom = std::max(m_hitMargin.bottom, -extent.top);
}

void COverlayLayer::IncludeExtent(IOverlayObject* object)
{
    std::lock_guard lock(m_lock);
    GrowMargin(object);
}

// Icons as well as texts: an icon's extent follows the style's icon size,
// and icons added during an update grow the margin only here, or one
// standing across a cell's edge would be neither painted nor hit from the
// other side of it.
void COverlayLayer::StyleChanged(CDrawContext* context)
{
    std::lock_guard lock(m_lock);
    for (Entry& entry : m_entries) {
        auto* anchored = OverlayQuery<IOverlayAnchored>(entry.object);
        if (!anchored)
            continue;
        CRect extent;
        anchored->MeasureExtent(extent, context, m_styles.GetTextStyle());
        // GrowMargin reads the extent from the object and not from the local rectangle, so
        // measuring comes first.
        GrowMargin(entry.object);
    }
}

// Works out the cells of an object, records them in the entry and files the entry's address under
// each. The entry must therefore stay at its address while it is indexed. An object that is
// neither anchored nor a point list gets no key, so WalkCells does not meet it. Callers hold
// m_lock.
void COverlayLayer::Index(Entry& entry)
{
    IOverlayObject* object = entry.object;
    if (auto* anchored = OverlayQuery<IOverlayAnchored>(object)) {
        entry.keys.push_back(MeshCodeOf(anchored->GetPosition()));
        CLatLong label;
        // A label with a position of its own gets a second key, so the text is found from the
        // label's cell as well as from the anchor's.
        if (auto* text = OverlayQuery<IOverlayText>(object); text && text->GetPointer(label))
            entry.keys.push_back(MeshCodeOf(label));
        if (!m_bUpdating)
            GrowMargin(object);
    } else if (auto* list = OverlayQuery<IOverlayPointList>(object)) {
        CLatLong southWest, northEast;
        list->GetBounds(southWest, northEast);
        const DWORD a = MeshCodeOf(southWest);
        const DWORD b = MeshCodeOf(northEast);
        // Rows and columns are ordered separately, so the result does not depend on which corner
        // has the larger code.
        const DWORD rowLow = std::min(Row(a), Row(b)), rowHigh = std::max(Row(a), Row(b));
        const DWORD columnLow = std::min(Column(a), Column(b)), columnHigh = std::max(Column(a), Column(b));
        // Counted in 64 bits, since two full 16-bit spans give 65536 * 65536 = 2^32, one more than
        // a DWORD holds. Rows 3 to 5 with columns 7 to 10 give 3 * 4 = 12 keys.
        const unsigned long long cells =
            static_cast<unsigned long long>(rowHigh - rowLow + 1) * (columnHigh - columnLow + 1);
        if (cells <= kMaxCells) {
            for (DWORD row = rowLow; row <= rowHigh; ++row)
                for (DWORD column = columnLow; column <= columnHigh; ++column)
                    entry.keys.push_back(Key(row, column));
        } else {
            // Too many cells to list: key 0 is part of every search, so the object is still found
            // and the index stays small.
            entry.keys.push_back(0);
        }
    }
    for (DWORD key : entry.keys)
        m_index.emplace(key, &entry);
}

void COverlayLayer::Unindex(Entry& entry)
{
    // Goes by the recorded keys and not by the object's position, which may have changed since it
    // was filed.
    for (DWORD key : entry.keys) {
        auto [first, last] = m_index.equal_range(key);
        for (auto it = first; it != last; ++it)
            if (it->second == &entry) {
                m_index.erase(it);
                // The iterator is invalid after the erase. A text whose label stands in its
                // anchor's cell has that key twice, and each turn of the outer loop removes one of
                // the two.
                break;
            }
    }
    entry.keys.clear();
}

// Has to follow a change of an object's position or points, or searches go on using its old cells.
// Does nothing for an object that has not been added yet.
void COverlayLayer::Reindex(IOverlayObject* object)
{
    if (!m_bIndexed)
        return;
    std::lock_guard lock(m_lock);
    const auto it = Find(object);
    if (it == m_entries.end())
        return;
    Unindex(*it);
    Index(*it);
}

bool COverlayLayer::UsesIndex(CMapCoordAdapter* adapter) const
{
    // From world scale upwards the whole list is walked instead of the cells.
    return m_bIndexed && adapter->GetLayerScale() < kWorldScale;
}

// Visits each drawable filed in the cells of the rectangle once, until visit returns true, and
// returns that object, or null when none did. The order is that of the cells, not that of adding.
// Callers hold m_lock.
template <class Visit>
IOverlayObject* COverlayLayer::WalkCells(const CRect& rect, CMapCoordAdapter* adapter, Visit visit)
{
    ++m_dwGeneration;
    for (const CellRange& range : CellRanges(rect, adapter)) {
        for (auto it = m_index.lower_bound(range.first); it != m_index.end() && it->first <= range.last; ++it) {
            IOverlayObject* object = it->second->object;
            auto* drawable = OverlayQuery<IOverlayDrawable>(object);
            // An object filed in several cells, or met again where two ranges overlap, already
            // carries this walk's generation and is passed over.
            if (!drawable || drawable->GetGeneration() == m_dwGeneration)
                continue;
            drawable->SetGeneration(m_dwGeneration);
            if (visit(object, drawable))
                return object;
        }
    }
    return nullptr;
}

void COverlayLayer::Draw(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayObject* one)
{
    if (!m_bVisible || m_entries.empty() || m_bPainting || !context || !context->GetDC())
        return;
    if (one) {
        if (auto* drawable = OverlayQuery<IOverlayDrawable>(one))
            drawable->Draw(context, adapter, &m_styles);
        return;
    }
    // A nested call to Draw returns at the top while this is set.
    m_bPainting = true;
    CScaledFont font(context->GetDC(), m_styles.GetTextStyle()->FontStyle());
    const auto drawIfShown = [&](IOverlayObject*, IOverlayDrawable* drawable) {
        if (drawable->IntersectsClip(context, adapter))
            drawable->Draw(context, adapter, &m_styles);
        // Always false, so that WalkCells goes on to the end instead of stopping at the first
        // object drawn.
        return false;
    };
    {
        std::lock_guard lock(m_lock);
        if (!UsesIndex(adapter)) {
            for (Entry& entry : m_entries)
                if (auto* drawable = OverlayQuery<IOverlayDrawable>(entry.object))
                    drawIfShown(entry.object, drawable);
        } else {
            CRect clip;
            context->GetDC()->GetClipBox(&clip);
            if (!clip.IsRectEmpty()) {
                // An anchor may lie outside the clip while its icon or label reaches into it. With
                // a left margin of -40, an anchor 30 pixels left of the clip is still visited;
                // IntersectsClip then decides exactly.
                clip.left += m_hitMargin.left;
                clip.top += m_hitMargin.top;
                clip.right += m_hitMargin.right;
                clip.bottom += m_hitMargin.bottom;
                WalkCells(clip, adapter, drawIfShown);
            }
        }
    }
    // The pressed and the selected object come out on top.
    for (IOverlayObject* top : {m_pPressed != m_pSelected ? m_pPressed : nullptr, m_pSelected})
        if (auto* drawable = OverlayQuery<IOverlayDrawable>(top))
            drawIfShown(top, drawable);
    m_bPainting = false;
}

void COverlayLayer::Invalidate(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayObject* one)
{
    if (!one) {
        // Without an object the whole window is invalidated, or nothing when the context is null
        // or has no window.
        if (CWnd* window = context ? context->GetWindow() : nullptr)
            window->Invalidate(FALSE);
        return;
    }
    if (auto* drawable = OverlayQuery<IOverlayDrawable>(one))
        drawable->Invalidate(context, adapter);
}

IOverlayObject* COverlayLayer::HitTest(const POINT& point, CMapCoordAdapter* adapter, bool option)
{
    if (!m_bVisible || m_entries.empty())
        return nullptr;
    // The selected and then the pressed object are asked first, because Draw leaves them on top in
    // that order.
    for (IOverlayObject* first : {m_pSelected, m_pPressed != m_pSelected ? m_pPressed : nullptr})
        if (auto* drawable = OverlayQuery<IOverlayDrawable>(first); drawable && drawable->HitTest(point, adapter, option))
            return first;
    std::lock_guard lock(m_lock);
    if (!UsesIndex(adapter)) {
        for (Entry& entry : m_entries)
            if (auto* drawable = OverlayQuery<IOverlayDrawable>(entry.object);
                drawable && drawable->HitTest(point, adapter, option))
                return entry.object;
        return nullptr;
    }
    // The margin moved to the point is the area in which an anchor may stand and still have its
    // object under the point: (-40, 0, 8, 16) at (100, 50) searches (60, 50) to (108, 66).
    CRect search = m_hitMargin;
    search.OffsetRect(point.x, point.y);
    return WalkCells(search, adapter, [&](IOverlayObject*, IOverlayDrawable* drawable) {
        return drawable->HitTest(point, adapter, option);
    });
}

// Returns whether an object was hit, which ends the container's search; result tells whether it
// was selected. A hit on a layer without a sink, on one that is not selectable, or refused by
// CanSelect gives true with result 0.
bool COverlayLayer::SelectStep(const POINT& point, CMapCoordAdapter* adapter, int& result)
{
    result = 0;
    CWnd* window = MapWindow();
    if (!m_bVisible || !window)
        return false;
    // The old selection goes before the hit test, so it gets no precedence there, and a click
    // beside all objects deselects.
    if (m_pSelected) {
        if (m_pSelected->IsHighlighted()) {
            InvalidateObject(m_pSelected);
            m_pSelected->SetHighlighted(false);
        }
        m_pSelected = nullptr;
    }
    IOverlayObject* hit = HitTest(point, adapter, m_bHitOption);
    if (!hit)
        return false;
    if (m_pSink && m_bSelectable) {
        result = m_pSink->CanSelect(hit) ? 1 : 0;
        if (result) {
            m_pSelected = hit;
            if (!hit->IsHighlighted()) {
                // Invalidating only marks the area; the repaint comes later and finds the new
                // highlight state.
                InvalidateObject(hit);
                hit->SetHighlighted(true);
            }
        }
    }
    return true;
}

bool COverlayLayer::PressStep(const POINT& point, CMapCoordAdapter* adapter)
{
    if (!m_bVisible)
        return false;
    // Cleared before the hit test, so that the object pressed last gets no precedence over others
    // at the new point.
    m_pPressed = nullptr;
    IOverlayObject* hit = HitTest(point, adapter, m_bHitOption);
    if (hit && m_pSink)
        m_pPressed = hit;
    return hit != nullptr;
}

bool COverlayLayer::ContextStep(const POINT& point, CMapCoordAdapter* adapter, CMenu*& menu)
{
    menu = nullptr;
    if (!m_bVisible)
        return false;
    IOverlayObject* hit = HitTest(point, adapter, m_bHitOption);
    if (hit && m_pSink && m_bContextMenus)
        menu = m_pSink->GetContextMenu(hit);
    // A hit without a menu still counts, so a layer underneath does not offer its own menu through
    // this object.
    return hit != nullptr;
}

bool COverlayLayer::TipStep(const POINT& point, CMapCoordAdapter* adapter, IOverlayObject*& object)
{
    object = nullptr;
    if (!m_bVisible)
        return false;
    IOverlayObject* hit = HitTest(point, adapter, m_bHitOption);
    // Without a sink or with tips off the object stays null, yet the hit still hides the tips of
    // the layers below.
    if (hit && m_pSink && m_bTips)
        object = hit;
    return hit != nullptr;
}

// The factory.

template <class T>
T* COverlayLayer::Made(T* object, IOverlayAttribute* attribute)
{
    // From here the object owns the attribute. With null, SetAttribute is not called and the
    // object stays as constructed.
    if (attribute)
        object->SetAttribute(attribute);
    return object;
}

IOverlayIcon* COverlayLayer::CreateIcon(const CLatLong& position, int iconId, CDrawContext* context,
                                        IOverlayAttribute* attribute)
{
    auto* icon = Made(new COverlayIcon(this, position, iconId), attribute);
    CRect extent;
    // The local extent is not used, but the measuring is needed: Add widens the hit margin from
    // the object's own extent.
    icon->MeasureExtent(extent, context, m_styles.GetTextStyle());
    return icon;
}

IOverlayText* COverlayLayer::CreateText(const CLatLong& position, int iconId, const CString& label,
                                        CDrawContext* context, IOverlayAttribute* attribute)
{
    auto* text = Made(new COverlayText(this, position, iconId, label), attribute);
    if (auto* icon = static_cast<COverlayIcon*>(text->GetIcon())) {
        CRect iconExtent;
        icon->MeasureExtent(iconExtent, context, m_styles.GetTextStyle());
    }
    // Measured in the layer's font, as the layer paints it.
    CDC display;
    // Without a usable device context the text is measured on the local one, so it has an extent
    // in either case.
    CDC* pDC = context && context->GetDC() ? context->GetDC() : &display;
    CDrawContext measuring(pDC);
    CScaledFont font(pDC, m_styles.GetTextStyle()->FontStyle());
    CRect extent;
    text->MeasureExtent(extent, &measuring, m_styles.GetTextStyle());
    return text;
}

IOverlayPolyline* COverlayLayer::CreatePolyline(bool, const CLatLong* positions, int count,
                                                IOverlayAttribute* attribute)
{
    auto* line = Made(new COverlayPolyline(this), attribute);
    // The points are in place before the caller adds the line, because Add files it by its bounds.
    line->AddPoints(positions, count);
    return line;
}

IOverlayPolygon* COverlayLayer::CreatePolygon(bool, const CLatLong* positions, int count,
                                              IOverlayAttribute* attribute)
{
    auto* polygon = Made(new COverlayPolygon(this), attribute);
    polygon->AddPoints(positions, count);
    return polygon;
}

IOverlayCircle* COverlayLayer::CreateCircle(bool, const CLatLong& centre, double radius,
                                            IOverlayAttribute* attribute)
{
    auto* circle = Made(new COverlayCircle(this), attribute);
    // Centre and radius are both set before the circle can be added, since its bounds decide its
    // cells.
    circle->SetCentre(centre);
    circle->SetRadius(radius);
    return circle;
}

IOverlayRectangle* COverlayLayer::CreateRectangle(bool, const CLatLong& first, const CLatLong& second,
                                                  IOverlayAttribute* attribute)
{
    auto* rectangle = Made(new COverlayRectangle(this), attribute);
    rectangle->SetCorners(first, second);
    return rectangle;
}
