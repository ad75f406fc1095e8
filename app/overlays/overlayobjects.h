#pragma once
// The six kinds of overlay object a layer's factory makes: icons and text
// labels placed at one position, polylines, polygons, circles and
// rectangles with a bounding box. Each is drawn through the map's
// coordinate adapter, hit-tested in client pixels, carries a tip text and
// may own a style of its own. Owned by their layer, freed by Delete.
// User-interface thread only.

#include "overlaystyles.h"

#include <vector>

class COverlayLayer;

// Positions a distance away due north (0), south (1), east (2) or west (3).
class COverlayPoint {
public:
    static CLatLong Convert(const CLatLong& position, int direction, double metres);
};

// What every kind shares: the object's flags, tip and paint generation.
template <class Interface>
class COverlayObjectImpl : public Interface, public IOverlayDrawable {
public:
    explicit COverlayObjectImpl(COverlayLayer* owner) : m_pOwner(owner) {}
    virtual ~COverlayObjectImpl() = default;
    COverlayObjectImpl(const COverlayObjectImpl&) = delete;
    COverlayObjectImpl& operator=(const COverlayObjectImpl&) = delete;

    void Delete(int flags) override
    {
        if (flags & kDeleteFree)
            delete this;
    }
    bool IsVisible() const override { return m_bVisible; }
    void SetVisible(bool visible) override { m_bVisible = visible; }
    DWORD GetData() const override { return m_dwData; }
    void SetData(DWORD data) override { m_dwData = data; }
    bool IsHighlighted() const override { return m_bHighlighted; }
    void SetHighlighted(bool highlighted) override { m_bHighlighted = highlighted; }
    const CString& GetTipText() const override { return m_strTip; }
    void SetTipText(const CString& text) override { m_strTip = text; }
    DWORD GetGeneration() const override { return m_dwGeneration; }
    void SetGeneration(DWORD generation) override { m_dwGeneration = generation; }

protected:
    // The main interface for ids 1, 2 and the kind's own; 50 the drawable.
    IOverlayUnknown* QueryKind(int id, std::initializer_list<int> ids)
    {
        if (id == IOverlayDrawable::kId)
            return static_cast<IOverlayDrawable*>(this);
        for (int own : ids)
            if (id == own)
                return static_cast<Interface*>(this);
        return nullptr;
    }
    int DrawMode() const;
    IOverlayStyleSet* LayerStyles() const;

    COverlayLayer* m_pOwner;
    bool m_bVisible = true;
    DWORD m_dwData = 0;
    bool m_bHighlighted = false;
    CString m_strTip;
    DWORD m_dwGeneration = 0;
};

class COverlayIcon final : public COverlayObjectImpl<IOverlayIcon> {
public:
    COverlayIcon(COverlayLayer* owner, const CLatLong& position, int iconId);
    ~COverlayIcon() override;

    IOverlayUnknown* Query(int id) override { return QueryKind(id, {1, 2, 3, 10}); }
    IOverlayAttribute* GetAttribute() const override { return m_pAttribute; }
    void SetAttribute(IOverlayAttribute* attribute) override;
    CLatLong GetPosition() const override { return m_position; }
    // An indexed layer files the icon under its new cell.
    void SetPosition(const CLatLong& position) override;
    void MeasureExtent(CRect& extent, CDrawContext* context, CTextStyle* layerStyle) override;
    void GetScreenRect(CRect& rect, const CPoint& anchor) const override;
    CRect GetExtent() const override { return m_extent; }
    int GetIconId() const override { return m_nIconId; }
    void SetIconId(int id) override { m_nIconId = id; }

    void Draw(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayStyleSet* styles) override;
    void Invalidate(CDrawContext* context, CMapCoordAdapter* adapter) override;
    bool IntersectsClip(CDrawContext* context, CMapCoordAdapter* adapter) override;
    bool HitTest(const POINT& point, CMapCoordAdapter* adapter, bool option) override;

    // The icon's rectangle about its anchor point.
    CRect IconRect(const CPoint& anchor) const;

private:
    const CTextStyle* Style() const;

    IOverlayAttribute* m_pAttribute = nullptr;
    CLatLong m_position;
    CRect m_extent;
    int m_nIconId;
};

class COverlayText final : public COverlayObjectImpl<IOverlayText> {
public:
    COverlayText(COverlayLayer* owner, const CLatLong& position, int iconId, const CString& label);
    ~COverlayText() override;

    IOverlayUnknown* Query(int id) override { return QueryKind(id, {1, 2, 3, 11}); }
    void SetHighlighted(bool highlighted) override;
    IOverlayAttribute* GetAttribute() const override { return m_pAttribute; }
    void SetAttribute(IOverlayAttribute* attribute) override;
    CLatLong GetPosition() const override { return m_position; }
    // The embedded icon moves along; an indexed layer files the text under
    // its new cell.
    void SetPosition(const CLatLong& position) override;
    void MeasureExtent(CRect& extent, CDrawContext* context, CTextStyle* layerStyle) override;
    void GetScreenRect(CRect& rect, const CPoint& anchor) const override;
    CRect GetExtent() const override { return m_extent; }
    IOverlayIcon* GetIcon() const override { return m_pIcon; }
    const CString& GetLabel() const override { return m_strLabel; }
    // These three measure the label again and, in an indexed layer, file
    // the text under where its label now stands.
    void SetLabel(const CString& label) override;
    int GetPlacement() const override { return m_nPlacement; }
    void SetPlacement(int placement) override;
    bool GetPointer(CLatLong& position) const override;
    void SetPointer(bool hasPointer, const CLatLong& position) override;

    void Draw(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayStyleSet* styles) override;
    void Invalidate(CDrawContext* context, CMapCoordAdapter* adapter) override;
    bool IntersectsClip(CDrawContext* context, CMapCoordAdapter* adapter) override;
    bool HitTest(const POINT& point, CMapCoordAdapter* adapter, bool option) override;

private:
    const CTextStyle* Style(const CTextStyle* layerStyle) const;
    CRect ScreenArea(CMapCoordAdapter* adapter) const;
    void LabelChanged(bool bCellsChanged);
    bool MarkerCounts(const CTextStyle& style) const;
    int IconHalfWidth(const CTextStyle& style) const;

    IOverlayAttribute* m_pAttribute = nullptr;
    CLatLong m_position;
    CRect m_extent;
    COverlayIcon* m_pIcon = nullptr;
    CString m_strLabel;
    int m_nPlacement = kPlaceRight;
    bool m_bPointer = false;
    CLatLong m_pointer;
};

// What the four kinds with points share: their own style and bounding box.
template <class Interface>
class COverlayPointListImpl : public COverlayObjectImpl<Interface> {
public:
    using COverlayObjectImpl<Interface>::COverlayObjectImpl;
    ~COverlayPointListImpl() override { OverlayFree(m_pAttribute); }

    IOverlayAttribute* GetAttribute() const override { return m_pAttribute; }
    void SetAttribute(IOverlayAttribute* attribute) override
    {
        if (attribute != m_pAttribute)
            OverlayFree(m_pAttribute);
        m_pAttribute = attribute;
    }
    void GetBounds(CLatLong& southWest, CLatLong& northEast) const override
    {
        southWest = m_southWest;
        northEast = m_northEast;
    }
    void Invalidate(CDrawContext* context, CMapCoordAdapter* adapter) override;
    bool IntersectsClip(CDrawContext* context, CMapCoordAdapter* adapter) override;

protected:
    const CLineStyle* Style(IOverlayStyleSet* styles) const;
    // The bounding box's normalised rectangle on the screen.
    CRect ScreenBounds(CMapCoordAdapter* adapter) const;
    // How far what is drawn reaches beyond the box: the pen, and the
    // hatched frame of a chosen object.
    virtual int Overhang(const CLineStyle* style) const;
    // The box grown by the overhang: all the object draws.
    CRect DrawnBounds(CMapCoordAdapter* adapter) const;
    // Sets the box and has the owner index the object again.
    void SetBounds(const CLatLong& southWest, const CLatLong& northEast);
    void BoundPoints(const std::vector<CLatLong>& points);
    void DrawTracker(CDC* pDC, CMapCoordAdapter* adapter) const;

    IOverlayAttribute* m_pAttribute = nullptr;
    // A box far from every position keeps an object without points out of
    // every query.
    CLatLong m_southWest{-1000.0, 0.0};
    CLatLong m_northEast{-1000.0, 0.0};
};

class COverlayPolyline final : public COverlayPointListImpl<IOverlayPolyline> {
public:
    explicit COverlayPolyline(COverlayLayer* owner) : COverlayPointListImpl(owner) {}

    IOverlayUnknown* Query(int id) override { return QueryKind(id, {1, 2, 4, 30}); }
    void AddPoints(const CLatLong* positions, int count) override;
    void RemoveAllPoints() override;
    int GetPointCount() const override { return static_cast<int>(m_points.size()); }
    int GetPoints(CLatLong* positions) const override;
    void SetArrows(int ends, int shape) override;
    void GetArrows(int& ends, int& shape) const override;
    void AddPoint(const CLatLong& position) override { AddPoints(&position, 1); }
    bool RemoveLastPoint() override;

    void Draw(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayStyleSet* styles) override;
    bool HitTest(const POINT& point, CMapCoordAdapter* adapter, bool option) override;

protected:
    // Arrowheads reach beyond the end points.
    int Overhang(const CLineStyle* style) const override;

private:
    std::vector<CLatLong> m_points;
    int m_nArrowEnds = 0;
    int m_nArrowShape = 0;
};

class COverlayPolygon final : public COverlayPointListImpl<IOverlayPolygon> {
public:
    explicit COverlayPolygon(COverlayLayer* owner) : COverlayPointListImpl(owner) {}

    IOverlayUnknown* Query(int id) override { return QueryKind(id, {1, 2, 4, 31}); }
    void AddPoints(const CLatLong* positions, int count) override;
    void RemoveAllPoints() override;
    int GetPointCount() const override { return static_cast<int>(m_points.size()); }

    void Draw(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayStyleSet* styles) override;
    bool HitTest(const POINT& point, CMapCoordAdapter* adapter, bool option) override;

private:
    std::vector<CLatLong> m_points;
};

class COverlayCircle final : public COverlayPointListImpl<IOverlayCircle> {
public:
    explicit COverlayCircle(COverlayLayer* owner) : COverlayPointListImpl(owner) {}

    IOverlayUnknown* Query(int id) override { return QueryKind(id, {1, 2, 4, 40}); }
    CLatLong GetCentre() const override { return m_centre; }
    void SetCentre(const CLatLong& centre) override;
    double GetRadius() const override { return m_dRadius; }
    void SetRadius(double metres) override;
    void SetCorners(const CLatLong& first, const CLatLong& second) override;

    void Draw(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayStyleSet* styles) override;
    bool HitTest(const POINT& point, CMapCoordAdapter* adapter, bool option) override;

private:
    void Recompute();

    CLatLong m_centre;
    double m_dRadius = 0.0;
};

class COverlayRectangle final : public COverlayPointListImpl<IOverlayRectangle> {
public:
    explicit COverlayRectangle(COverlayLayer* owner) : COverlayPointListImpl(owner) {}

    IOverlayUnknown* Query(int id) override { return QueryKind(id, {1, 2, 4, 41}); }
    void SetByAnchor(int anchor, const CLatLong& position, double width, double height) override;
    void SetCorners(const CLatLong& first, const CLatLong& second) override;
    void GetCorners(CLatLong& first, CLatLong& second) const override;

    void Draw(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayStyleSet* styles) override;
    bool HitTest(const POINT& point, CMapCoordAdapter* adapter, bool option) override;

private:
    CLatLong m_first;
    CLatLong m_second;
};
