#pragma once
// The interfaces of the layered overlay family: the container of layers
// that the view paints over the map, its layers, the objects they hold and
// their styles. Every interface starts with Query, which answers another
// interface of the same object by its number (or null), and Delete, whose
// bit 0 frees the object; the numbers are kept as the family always had
// them, since callers ask by number. OverlayQuery<I> asks for I by its own
// number.
//
// Positions are degrees, longitude folded into -180..180; points are
// client pixels of the map window. User-interface thread only.

#include "foundation/latlong.h"
#include "platform/core/cstring.h"
#include "platform/core/rect.h"

class CDC;
class CMenu;
class CWnd;
class CMapCoordAdapter;
class CTextStyle;
class CLineStyle;

class IOverlayUnknown {
public:
    virtual IOverlayUnknown* Query(int id) = 0;
    virtual void Delete(int flags) = 0;

protected:
    ~IOverlayUnknown() = default;
};

constexpr int kOverlayMainId = 1;
constexpr int kDeleteFree = 1;

template <class I>
I* OverlayQuery(IOverlayUnknown* object)
{
    return object ? static_cast<I*>(object->Query(I::kId)) : nullptr;
}

// Frees an object of the family through its own Delete.
inline void OverlayFree(IOverlayUnknown* object)
{
    if (object)
        object->Delete(kDeleteFree);
}

// What everything of the family draws and invalidates with: the device
// context of the drawing target and, for invalidating, the window that
// context draws on (none for a printer or an image).
class CDrawContext {
public:
    explicit CDrawContext(CDC* pDC, CWnd* pWnd = nullptr) : m_pDC(pDC), m_pWnd(pWnd) {}
    virtual ~CDrawContext() = default;
    virtual CDC* GetDC() const { return m_pDC; }
    CWnd* GetWindow() const { return m_pWnd; }

private:
    CDC* m_pDC;
    CWnd* m_pWnd;
};

class IOverlayStyleSet;

class IOverlayObject : public IOverlayUnknown {
public:
    static constexpr int kId = 2;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual DWORD GetData() const = 0;
    virtual void SetData(DWORD data) = 0;
    virtual bool IsHighlighted() const = 0;
    virtual void SetHighlighted(bool highlighted) = 0;
    virtual const CString& GetTipText() const = 0;
    virtual void SetTipText(const CString& text) = 0;

protected:
    ~IOverlayObject() = default;
};

class IOverlayDrawable : public IOverlayUnknown {
public:
    static constexpr int kId = 50;
    virtual void Draw(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayStyleSet* styles) = 0;
    // Invalidates the object's screen area in the window of the context's
    // device, without erasing.
    virtual void Invalidate(CDrawContext* context, CMapCoordAdapter* adapter) = 0;
    virtual bool IntersectsClip(CDrawContext* context, CMapCoordAdapter* adapter) = 0;
    virtual bool HitTest(const POINT& point, CMapCoordAdapter* adapter, bool option) = 0;
    virtual DWORD GetGeneration() const = 0;
    virtual void SetGeneration(DWORD generation) = 0;

protected:
    ~IOverlayDrawable() = default;
};

// An object of the family's own style: a CTextStyle or a CLineStyle.
using IOverlayAttribute = IOverlayUnknown;

class IOverlayAnchored : public IOverlayObject {
public:
    static constexpr int kId = 3;
    virtual IOverlayAttribute* GetAttribute() const = 0;
    // Deletes the attribute it replaces.
    virtual void SetAttribute(IOverlayAttribute* attribute) = 0;
    virtual CLatLong GetPosition() const = 0;
    virtual void SetPosition(const CLatLong& position) = 0;
    virtual void MeasureExtent(CRect& extent, CDrawContext* context, CTextStyle* layerStyle) = 0;
    virtual void GetScreenRect(CRect& rect, const CPoint& anchor) const = 0;
    // The extent relative to the anchor.
    virtual CRect GetExtent() const = 0;

protected:
    ~IOverlayAnchored() = default;
};

class IOverlayPointList : public IOverlayObject {
public:
    static constexpr int kId = 4;
    virtual IOverlayAttribute* GetAttribute() const = 0;
    virtual void SetAttribute(IOverlayAttribute* attribute) = 0;
    // South-west and north-east corners.
    virtual void GetBounds(CLatLong& southWest, CLatLong& northEast) const = 0;

protected:
    ~IOverlayPointList() = default;
};

class IOverlayIcon : public IOverlayAnchored {
public:
    static constexpr int kId = 10;
    virtual int GetIconId() const = 0;
    virtual void SetIconId(int id) = 0;

protected:
    ~IOverlayIcon() = default;
};

// Where a label stands beside its anchor.
enum OverlayPlacement : int { kPlaceLeft = 0, kPlaceRight = 1, kPlaceCentred = 2 };

class IOverlayText : public IOverlayAnchored {
public:
    static constexpr int kId = 11;
    virtual IOverlayIcon* GetIcon() const = 0;
    virtual const CString& GetLabel() const = 0;
    virtual void SetLabel(const CString& label) = 0;
    virtual int GetPlacement() const = 0;
    virtual void SetPlacement(int placement) = 0;
    // Whether the label stands at a position of its own, and that position.
    virtual bool GetPointer(CLatLong& position) const = 0;
    virtual void SetPointer(bool hasPointer, const CLatLong& position) = 0;

protected:
    ~IOverlayText() = default;
};

class IOverlayPolyline : public IOverlayPointList {
public:
    static constexpr int kId = 30;
    virtual void AddPoints(const CLatLong* positions, int count) = 0;
    virtual void RemoveAllPoints() = 0;
    virtual int GetPointCount() const = 0;
    // Writes GetPointCount positions; returns their number.
    virtual int GetPoints(CLatLong* positions) const = 0;
    // Ends: 1 the last point, 2 the first, 3 both; shapes 0 to 2.
    virtual void SetArrows(int ends, int shape) = 0;
    virtual void GetArrows(int& ends, int& shape) const = 0;
    virtual void AddPoint(const CLatLong& position) = 0;
    virtual bool RemoveLastPoint() = 0;

protected:
    ~IOverlayPolyline() = default;
};

class IOverlayPolygon : public IOverlayPointList {
public:
    static constexpr int kId = 31;
    virtual void AddPoints(const CLatLong* positions, int count) = 0;
    virtual void RemoveAllPoints() = 0;
    virtual int GetPointCount() const = 0;

protected:
    ~IOverlayPolygon() = default;
};

class IOverlayCircle : public IOverlayPointList {
public:
    static constexpr int kId = 40;
    virtual CLatLong GetCentre() const = 0;
    virtual void SetCentre(const CLatLong& centre) = 0;
    virtual double GetRadius() const = 0;
    virtual void SetRadius(double metres) = 0;
    virtual void SetCorners(const CLatLong& first, const CLatLong& second) = 0;

protected:
    ~IOverlayCircle() = default;
};

class IOverlayRectangle : public IOverlayPointList {
public:
    static constexpr int kId = 41;
    // Anchor kinds 0 to 8 tell which of the rectangle's nine points the
    // position is: rows north (0 to 2), middle, south (6 to 8), each row
    // east, centre, west; width and height in metres.
    virtual void SetByAnchor(int anchor, const CLatLong& position, double width, double height) = 0;
    virtual void SetCorners(const CLatLong& first, const CLatLong& second) = 0;
    virtual void GetCorners(CLatLong& first, CLatLong& second) const = 0;

protected:
    ~IOverlayRectangle() = default;
};

class IOverlayStyleSet : public IOverlayUnknown {
public:
    static constexpr int kId = 70;
    virtual CTextStyle* GetTextStyle() = 0;
    virtual CLineStyle* GetLineStyle() = 0;

protected:
    ~IOverlayStyleSet() = default;
};

class IOverlayStyleListener : public IOverlayUnknown {
public:
    static constexpr int kId = 131;
    // Re-measures the texts with the listener's text style.
    virtual void StyleChanged(CDrawContext* context) = 0;

protected:
    ~IOverlayStyleListener() = default;
};

// Makes the objects of one layer, with the layer as their owner; the caller
// adds them with IOverlayLayer::Add. The attribute (may be null) becomes the
// object's own.
class IOverlayFactory {
public:
    virtual IOverlayIcon* CreateIcon(const CLatLong& position, int iconId, CDrawContext* context,
                                     IOverlayAttribute* attribute) = 0;
    virtual IOverlayText* CreateText(const CLatLong& position, int iconId, const CString& label,
                                     CDrawContext* context, IOverlayAttribute* attribute) = 0;
    virtual IOverlayPolyline* CreatePolyline(bool flag, const CLatLong* positions, int count,
                                             IOverlayAttribute* attribute) = 0;
    virtual IOverlayPolygon* CreatePolygon(bool flag, const CLatLong* positions, int count,
                                           IOverlayAttribute* attribute) = 0;
    virtual IOverlayCircle* CreateCircle(bool flag, const CLatLong& centre, double radius,
                                         IOverlayAttribute* attribute) = 0;
    virtual IOverlayRectangle* CreateRectangle(bool flag, const CLatLong& first, const CLatLong& second,
                                               IOverlayAttribute* attribute) = 0;

protected:
    ~IOverlayFactory() = default;
};

// Implemented by a layer's creator.
class IOverlayEventSink {
public:
    virtual bool CanSelect(IOverlayObject* object) = 0;
    // The menu for a right click on the object; null for none.
    virtual CMenu* GetContextMenu(IOverlayObject* object) = 0;

protected:
    ~IOverlayEventSink() = default;
};

// Draw modes of a layer.
enum OverlayDrawMode : int { kDrawAll = 0, kDrawIconsOnly = 1, kDrawDots = 2 };

class IOverlayLayer : public IOverlayUnknown {
public:
    static constexpr int kId = 101;
    virtual IOverlayFactory* GetFactory() = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsSelectable() const = 0;
    virtual void SetSelectable(bool selectable, bool onMouseDown) = 0;
    virtual bool GetHitOption() const = 0;
    virtual void SetHitOption(bool option) = 0;
    virtual int GetDrawMode() const = 0;
    virtual void SetDrawMode(int mode) = 0;
    virtual IOverlayStyleSet* GetStyleSet() = 0;
    virtual bool GetContextMenusEnabled() const = 0;
    virtual void SetContextMenusEnabled(bool enabled) = 0;
    virtual bool GetTipsEnabled() const = 0;
    virtual void SetTipsEnabled(bool enabled) = 0;
    // The layer owns what it is given until Remove or its end.
    virtual void Add(IOverlayObject* object) = 0;
    virtual void Remove(IOverlayObject* object) = 0;
    virtual int GetCount() const = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void MoveFirst() = 0;
    virtual IOverlayObject* GetNext() = 0;
    virtual bool IsUpdating() const = 0;
    virtual void IncludeExtent(IOverlayObject* object) = 0;

protected:
    ~IOverlayLayer() = default;
};

class IOverlayLayerView : public IOverlayUnknown {
public:
    static constexpr int kId = 110;
    // With an object, draws that one only.
    virtual void Draw(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayObject* one) = 0;
    virtual void Invalidate(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayObject* one) = 0;
    virtual IOverlayObject* HitTest(const POINT& point, CMapCoordAdapter* adapter, bool option) = 0;
    virtual DWORD GetGeneration() const = 0;
    virtual void SetGeneration(DWORD generation) = 0;

protected:
    ~IOverlayLayerView() = default;
};

class IOverlayContainer : public IOverlayUnknown {
public:
    static constexpr int kId = 100;
    // A new layer with order 1, behind the layers of that order.
    virtual IOverlayLayer* CreateLayer(IOverlayEventSink* sink, bool indexed) = 0;
    virtual void RemoveLayer(IOverlayLayer* layer) = 0;
    virtual int GetCount() const = 0;
    virtual void MoveFirst() = 0;
    virtual IOverlayLayer* GetNext() = 0;
    // 0 for a layer that is not in the container.
    virtual int GetOrder(IOverlayLayer* layer) const = 0;
    virtual void SetOrder(IOverlayLayer* layer, int order) = 0;

protected:
    ~IOverlayContainer() = default;
};

// What the view tells the container of the mouse over the map.
class IOverlayMouse {
public:
    // A double click: selects the object under the point.
    virtual int SelectAt(const POINT& point, CMapCoordAdapter* adapter) = 0;
    // A button press: 1 when an object is under the point.
    virtual int PressAt(const POINT& point, CMapCoordAdapter* adapter) = 0;
    // A right click: the menu of the object under the point, or null.
    virtual CMenu* ContextMenuAt(const POINT& point, CMapCoordAdapter* adapter) = 0;
    virtual void SetCursorPoint(const POINT& point, CMapCoordAdapter* adapter) = 0;

protected:
    ~IOverlayMouse() = default;
};
