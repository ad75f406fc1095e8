/*
 * Draws icons, texts, polylines, polygons, circles and rectangles on the map and tells the layer
 * which pixels they take up. Objects keep latitude and longitude, and painting, hit testing and
 * invalidation turn these into window pixels through the adapter on each call, so a pan or zoom
 * needs no update here. A style is looked up in the object's own attribute first and in the
 * layer's set after it. Setters store the new geometry first and then call the layer's Reindex.
 * Drawing code and the rectangles used for clipping must be changed together, or parts of an
 * object stay behind on the map or are cut off.
 */
#include "overlayobjects.h"

#include "overlaylayer.h"

#include "app/map/mapcoordadapter.h"
#include "foundation/dblgeom.h"
#include "foundation/geodesic.h"
#include "foundation/iconcache.h"
#include "foundation/planegeometry.h"
#include "platform/gdi/clippedfigures.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/gdi/imagelist.h"
#include "platform/gdi/windowreach.h"
#include "platform/win/recttracker.h"
#include "platform/win/wnd.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Radians in one degree: multiply on the way into the geodesic routines, divide on the way out.
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr int kDotRadius = 5;
// The limit itself is outside: hits need a distance below 10 pixels.
constexpr int kLineTolerance = 10;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kYellow = 0x00FFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kHighlightedText = 0xBFBFBF;
constexpr COLORREF kWashGrey = 0x7F7F7F;
// The width of the hatched frame round a chosen line or area.
constexpr int kTrackerBand = 4;

// The right and bottom edges are exclusive, so radius 5 about (100, 100) gives 95 to 105, ten
// pixels each way.
CRect Dot(const CPoint& centre, int radius)
{
    return CRect(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
}

// Does nothing without a context or a window. FALSE leaves the background unerased before the
// repaint.
void InvalidateIn(CDrawContext* context, const CRect& rect)
{
    if (CWnd* window = context ? context->GetWindow() : nullptr)
        window->InvalidateRect(&rect, FALSE);
}

// IntersectRect reports FALSE for an empty overlap, so an empty rectangle never meets the clip and
// neither does one that only touches its edge. Without a device context the answer is also no.
bool MeetsClip(CDrawContext* context, const CRect& rect)
{
    CDC* pDC = context ? context->GetDC() : nullptr;
    if (!pDC)
        return false;
    CRect clip;
    pDC->GetClipBox(&clip);
    CRect common;
    return common.IntersectRect(clip, rect);
}

std::vector<POINT> ScreenPoints(const std::vector<CLatLong>& points, CMapCoordAdapter* adapter)
{
    // One screen point comes out for each map point, in the same order, so callers can take
    // neighbours by position, as the polyline's arrow heads do.
    std::vector<POINT> out;
    out.reserve(points.size());
    for (const CLatLong& point : points)
        out.push_back(HeldInReach(adapter->LatLongToPoint(point)));
    return out;
}

// Whether the point lies within the tolerance of the line through the
// screen points, in whole pixels.
bool NearLine(const std::vector<POINT>& points, const POINT& point)
{
    std::vector<CDblPoint> line;
    line.reserve(points.size());
    for (const POINT& p : points)
        line.emplace_back(p.x, p.y);
    int segment = 0;
    const double distance =
        PointToPolylineDistance(line.data(), static_cast<int>(line.size()), point.x, point.y, segment);
    // The cast drops the fraction: 9.9 becomes 9 and is near, 10.0 is not.
    return static_cast<int>(distance) < kLineTolerance;
}

// Without a pen the dot has no outline. The pen stays the caller's, and the old brush and pen go
// back before the local brush is destroyed, since GDI must not delete an object still selected.
void FilledDot(CDC* pDC, const CPoint& centre, int radius, COLORREF fill, CPen* pen)
{
    CBrush brush(fill);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CGdiObject* oldPen = pen ? pDC->SelectObject(static_cast<CGdiObject*>(pen)) : pDC->SelectStockObject(NULL_PEN);
    const CRect dot = Dot(centre, radius);
    pDC->Ellipse(&dot);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

}  // namespace

// Gives the point at a distance from the position along one of four azimuths: 0 is north, 1 south,
// 2 east and 3 west. Other directions are clamped to the nearest of these, so 7 counts as west.
CLatLong COverlayPoint::Convert(const CLatLong& position, int direction, double metres)
{
    static constexpr double kAzimuths[] = {0.0, std::numbers::pi, std::numbers::pi / 2, 3 * std::numbers::pi / 2};
    double longitude = position.longitude;
    // Longitudes west of 30 degrees west are counted on past 180 before the call: -75 becomes 285,
    // while -30 itself stays.
    if (longitude < -30.0)
        longitude += 360.0;
    double latitude = 0.0;
    double reached = 0.0;
    SphereDestinationPoint(position.latitude * kDegree, longitude * kDegree, metres,
                           kAzimuths[std::clamp(direction, 0, 3)], &latitude, &reached);
    return CLatLong(latitude / kDegree, reached / kDegree);
}

// An object without an owner draws in full.
template <class Interface>
int COverlayObjectImpl<Interface>::DrawMode() const
{
    return m_pOwner ? m_pOwner->GetDrawMode() : kDrawAll;
}

// Null for an object without an owner, so callers have to test the result.
template <class Interface>
IOverlayStyleSet* COverlayObjectImpl<Interface>::LayerStyles() const
{
    return m_pOwner ? m_pOwner->GetStyleSet() : nullptr;
}

// Icons.

COverlayIcon::COverlayIcon(COverlayLayer* owner, const CLatLong& position, int iconId)
    : COverlayObjectImpl(owner), m_position(position), m_nIconId(iconId)
{
}

// The icon owns its attribute, and SetAttribute takes over whatever it is given.
COverlayIcon::~COverlayIcon() { OverlayFree(m_pAttribute); }

// The position is stored before Reindex, so that the layer files the icon under its new place.
void COverlayIcon::SetPosition(const CLatLong& position)
{
    m_position = position;
    if (m_pOwner)
        m_pOwner->Reindex(this);
}

void COverlayIcon::SetAttribute(IOverlayAttribute* attribute)
{
    // Setting the attribute the icon already holds must not free it, or the field would be left
    // pointing at freed memory. Null simply drops the old one.
    if (attribute != m_pAttribute)
        OverlayFree(m_pAttribute);
    m_pAttribute = attribute;
}

// The icon's own style wins over the layer's; null when neither exists. The pointer is borrowed
// and must not outlive the attribute or the layer's set.
const CTextStyle* COverlayIcon::Style() const
{
    if (auto* own = OverlayQuery<CTextStyle>(m_pAttribute))
        return own;
    IOverlayStyleSet* styles = LayerStyles();
    return styles ? styles->GetTextStyle() : nullptr;
}

CRect COverlayIcon::IconRect(const CPoint& anchor) const
{
    const CTextStyle* style = Style();
    const CSize size = style ? style->GetIconSize() : CSize(32, 32);
    // The odd pixel goes to the right and bottom, so the full size is kept: a width of 33 gives 16
    // left of the anchor and 17 right of it.
    return CRect(anchor.x - size.cx / 2, anchor.y - size.cy / 2, anchor.x + size.cx - size.cx / 2,
                 anchor.y + size.cy - size.cy / 2);
}

void COverlayIcon::MeasureExtent(CRect& extent, CDrawContext*, CTextStyle*)
{
    // The extent is relative to the anchor, which stands at (0, 0). GetScreenRect only shifts this
    // stored extent, so it follows a style change only after a new measurement.
    extent = IconRect(CPoint(0, 0));
    m_extent = extent;
}

void COverlayIcon::GetScreenRect(CRect& rect, const CPoint& anchor) const
{
    rect = m_extent;
    rect.OffsetRect(anchor.x, anchor.y);
}

void COverlayIcon::Draw(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayStyleSet*)
{
    CDC* pDC = context ? context->GetDC() : nullptr;
    if (!m_bVisible || !pDC)
        return;
    const CPoint anchor = adapter->LatLongToPoint(m_position);
    // Dots mode ends here: the green dot looks the same whether the icon is highlighted or not,
    // and no icon is looked up.
    if (DrawMode() == kDrawDots) {
        FilledDot(pDC, anchor, kDotRadius, kGreen, nullptr);
        return;
    }
    const CRect rect = IconRect(anchor);
    CIconCache* icons = m_pOwner ? m_pOwner->IconCache() : nullptr;
    // The lookup uses the size the style asks for. If owner, cache, record or handle is missing,
    // nothing is drawn, though the icon can still be hit in its rectangle.
    const CIconRecord* record = icons ? icons->GetBestIcon(m_nIconId, rect.Width(), rect.Height()) : nullptr;
    const HICON icon = record ? record->m_hIcon : 0;
    if (!icon)
        return;
    if (!m_bHighlighted) {
        pDC->DrawIconEx(rect.left, rect.top, icon, rect.Width(), rect.Height(), DI_NORMAL);
        return;
    }
    // ILD_SELECTED blends the icon with the system highlight colour, which DrawIconEx cannot do,
    // so a one-image list is made for this one drawing.
    CImageList list;
    list.Create(rect.Width(), rect.Height(), ILC_COLOR32 | ILC_MASK, 1, 1);
    list.Add(icon);
    list.Draw(pDC, 0, rect.TopLeft(), ILD_SELECTED);
    list.DeleteImageList();
}

// The square of 12 pixels about the anchor is smaller than an icon of the
// usual 32: the whole icon's rectangle goes with it, or an icon taken away,
// moved or highlighted would leave its edge standing on the map.
void COverlayIcon::Invalidate(CDrawContext* context, CMapCoordAdapter* adapter)
{
    const CPoint anchor = adapter->LatLongToPoint(m_position);
    if (DrawMode() == kDrawDots)
        return InvalidateIn(context, Dot(anchor, kDotRadius));
    CRect area = Dot(anchor, 10 + 2);
    // The copy of the area keeps the source apart from the rectangle that UnionRect is writing.
    area.UnionRect(CRect(area), IconRect(anchor));
    InvalidateIn(context, area);
}

bool COverlayIcon::IntersectsClip(CDrawContext* context, CMapCoordAdapter* adapter)
{
    // The full icon rectangle is tested in dots mode too. At the usual 32 pixels it holds the
    // ten-pixel dot, so the cost is at most a needless draw.
    return MeetsClip(context, IconRect(adapter->LatLongToPoint(m_position)));
}

// Hits follow what is drawn, the small dot or the icon's rectangle; transparent parts of the icon
// count as well. The option has no effect.
bool COverlayIcon::HitTest(const POINT& point, CMapCoordAdapter* adapter, bool)
{
    const CPoint anchor = adapter->LatLongToPoint(m_position);
    const CRect rect = DrawMode() == kDrawDots ? Dot(anchor, kDotRadius) : IconRect(anchor);
    return rect.PtInRect(point) != FALSE;
}

// Texts.

COverlayText::COverlayText(COverlayLayer* owner, const CLatLong& position, int iconId, const CString& label)
    : COverlayObjectImpl(owner), m_position(position), m_strLabel(label)
{
    // Id 0 means a text without an icon. The icon gets the same owner, through which it finds its
    // draw mode, styles and icon cache, but the text owns it and deletes it.
    if (iconId != 0)
        m_pIcon = new COverlayIcon(owner, position, iconId);
}

COverlayText::~COverlayText()
{
    OverlayFree(m_pAttribute);
    if (m_pIcon)
        m_pIcon->Delete(kDeleteFree);
}

void COverlayText::SetPosition(const CLatLong& position)
{
    m_position = position;
    // The icon keeps its own copy of the position and draws from that, so both have to move
    // together.
    if (m_pIcon)
        m_pIcon->SetPosition(position);
    if (m_pOwner)
        m_pOwner->Reindex(this);
}

void COverlayText::SetHighlighted(bool highlighted)
{
    m_bHighlighted = highlighted;
    // The icon draws by its own flag, so it has to be passed on.
    if (m_pIcon)
        m_pIcon->SetHighlighted(highlighted);
}

void COverlayText::SetAttribute(IOverlayAttribute* attribute)
{
    if (attribute != m_pAttribute)
        OverlayFree(m_pAttribute);
    m_pAttribute = attribute;
}

// Without a pointer the caller's position is left untouched.
bool COverlayText::GetPointer(CLatLong& position) const
{
    if (m_bPointer)
        position = m_pointer;
    return m_bPointer;
}

void COverlayText::SetPointer(bool hasPointer, const CLatLong& position)
{
    // Only a label that stands or stood apart changes the text's cells.
    const bool moved = hasPointer || m_bPointer;
    // The old flag has already gone into moved. If it were overwritten first, a label put back at
    // its anchor would go unnoticed and stay filed under the cells where it stood apart.
    m_bPointer = hasPointer;
    m_pointer = position;
    LabelChanged(moved);
}

void COverlayText::SetLabel(const CString& label)
{
    // A new label changes the size of the text but not the places it is attached to, so the extent
    // is measured again and the cells are kept.
    m_strLabel = label;
    LabelChanged(false);
}

void COverlayText::SetPlacement(int placement)
{
    m_nPlacement = placement;
    LabelChanged(false);
}

// Hosts place the label after adding the text (a pulled-out label of the
// internet genres stands cells away from its anchor): painting and hit
// testing find it only under the cell where it now stands and by the
// margin of its new extent. During an update the layer's EndUpdate
// measures every text anyway.
void COverlayText::LabelChanged(bool bCellsChanged)
{
    if (!m_pOwner)
        return;
    if (!m_pOwner->IsUpdating()) {
        CTextStyle* layerStyle = m_pOwner->GetStyleSet()->GetTextStyle();
        CDC display;
        CDrawContext context(&display);
        // Measuring relies on the layer's font being in the device context, so the font must live
        // until MeasureExtent returns. Being declared last, it is destroyed first, while the
        // context still exists.
        CScaledFont font(&display, layerStyle->FontStyle());
        CRect extent;
        MeasureExtent(extent, &context, layerStyle);
        // Must follow MeasureExtent, which stores the extent that the layer's margin has to hold.
        m_pOwner->IncludeExtent(this);
    }
    // Done during an update too: only the measuring is put off until EndUpdate.
    if (bCellsChanged)
        m_pOwner->Reindex(this);
}

const CTextStyle* COverlayText::Style(const CTextStyle* layerStyle) const
{
    // The text's own style comes first, then the one the caller passed, then the owner's. Passing
    // the style lets the layer measure and draw with the set it is working with.
    if (auto* own = OverlayQuery<CTextStyle>(m_pAttribute))
        return own;
    if (layerStyle)
        return layerStyle;
    IOverlayStyleSet* styles = LayerStyles();
    return styles ? styles->GetTextStyle() : nullptr;
}

// The marker gives way to an icon or a label standing apart. Placement is not tested here:
// MeasureExtent makes no room for the marker of a centred label, and Draw leaves that marker out
// itself.
bool COverlayText::MarkerCounts(const CTextStyle& style) const
{
    return style.GetMarker(nullptr) && !m_pIcon && !m_bPointer;
}

int COverlayText::IconHalfWidth(const CTextStyle& style) const { return style.GetIconSize().cx / 2; }

void COverlayText::MeasureExtent(CRect& extent, CDrawContext* context, CTextStyle* layerStyle)
{
    const CTextStyle* style = Style(layerStyle);
    CDC* pDC = context ? context->GetDC() : nullptr;
    // Without a style or device context both the caller's rectangle and the stored extent keep
    // their old values.
    if (!style || !pDC)
        return;
    CSize size;
    {
        // A font is made only for the text's own style; otherwise the caller must already have
        // selected the layer's. The inner block drops it as soon as the label is measured.
        std::unique_ptr<CScaledFont> font;
        if (OverlayQuery<CTextStyle>(m_pAttribute))
            font = std::make_unique<CScaledFont>(pDC, style->FontStyle());
        size = pDC->GetTextExtent(m_strLabel);
    }
    const LONG w = size.cx;
    const LONG h = size.cy;
    // The marker's length follows the text height but stops at 14 pixels. Draw uses the same
    // formula.
    const LONG g = std::min<LONG>(h, 14);
    const bool marker = MarkerCounts(*style);
    LONG m = 0;
    // The label's middle is moved off the anchor by half its width, a gap of 5 and half the icon.
    // A label 60 wide beside an icon of 32 gets 30 + 5 + 16 = 51, so it spans 21 to 81 on the
    // right or -81 to -21 on the left. Draw repeats this sum, and both must change together.
    if (m_nPlacement != kPlaceCentred) {
        m = w / 2 + 5;
        if (m_pIcon && !m_bPointer)
            m += IconHalfWidth(*style);
        else if (marker)
            m += g;
        if (m_nPlacement == kPlaceLeft)
            m = -m;
    }
    CRect box(m - w / 2, -h / 2, m + w / 2, h / 2);
    if (marker) {
        if (m_nPlacement == kPlaceRight)
            box.left -= g;
        else if (m_nPlacement == kPlaceLeft)
            box.right += g;
    }
    // Draw grows the frame by 5 and 3 pixels; the two more on each side leave room for its border.
    if (style->GetFrame(nullptr, nullptr, nullptr, nullptr) != 0)
        box.InflateRect(7, 5);
    extent = box;
    m_extent = box;
}

void COverlayText::GetScreenRect(CRect& rect, const CPoint& anchor) const
{
    rect = m_extent;
    rect.OffsetRect(anchor.x, anchor.y);
}

CRect COverlayText::ScreenArea(CMapCoordAdapter* adapter) const
{
    const CPoint anchor = adapter->LatLongToPoint(m_position);
    // In the reduced modes only the dot or the icon counts. A text without an icon has an empty
    // area when only icons are shown, so clipping and hit testing both pass it over.
    switch (DrawMode()) {
    case kDrawDots: return Dot(anchor, kDotRadius);
    case kDrawIconsOnly: return m_pIcon ? m_pIcon->IconRect(anchor) : CRect();
    default: break;
    }
    CRect area = m_extent;
    // The extent is relative to the place of the label, which is the pointer when there is one.
    // The icon or dot stays at the anchor and is joined in below.
    const CPoint at = m_bPointer ? adapter->LatLongToPoint(m_pointer) : anchor;
    area.OffsetRect(at.x, at.y);
    // With these 2 pixels a framed text reaches 9 across and 7 down beyond its label box, just
    // what the shadow needs: the frame's 5 and 3 plus an offset of 4.
    area.InflateRect(2, 2);
    if (m_pIcon)
        area.UnionRect(CRect(area), m_pIcon->IconRect(anchor));
    else if (m_bPointer)
        area.UnionRect(CRect(area), Dot(anchor, kDotRadius));
    // The leader's dot at the label position stands 5 pixels off the label's
    // box, outside it when the label stands on the far side of the anchor;
    // with it the area also holds the whole leader between the two dots.
    if (m_bPointer)
        area.UnionRect(CRect(area), Dot(at, kDotRadius));
    return area;
}

void COverlayText::Invalidate(CDrawContext* context, CMapCoordAdapter* adapter)
{
    InvalidateIn(context, ScreenArea(adapter));
}

bool COverlayText::IntersectsClip(CDrawContext* context, CMapCoordAdapter* adapter)
{
    return MeetsClip(context, ScreenArea(adapter));
}

bool COverlayText::HitTest(const POINT& point, CMapCoordAdapter* adapter, bool)
{
    // The whole joined rectangle counts, so with a label standing apart the empty map between
    // anchor and label is hit as well.
    return ScreenArea(adapter).PtInRect(point) != FALSE;
}

void COverlayText::Draw(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayStyleSet* styles)
{
    CDC* pDC = context ? context->GetDC() : nullptr;
    const CTextStyle* style = Style(styles ? styles->GetTextStyle() : nullptr);
    if (!m_bVisible || !pDC || !style)
        return;
    // Stays null when the layer's style applies, whose font the caller has already selected. It
    // has to last to the end of the function, as the label is measured and drawn with it.
    std::unique_ptr<CScaledFont> font;
    if (OverlayQuery<CTextStyle>(m_pAttribute))
        font = std::make_unique<CScaledFont>(pDC, style->FontStyle());
    const CPoint anchor = adapter->LatLongToPoint(m_position);
    bool border = false;
    COLORREF borderColor = 0;
    bool shadow = false;
    COLORREF shadowColor = 0;
    int frame = style->GetFrame(&border, &borderColor, &shadow, &shadowColor);
    const int mode = DrawMode();
    // A dot has no room for a frame, so the border colour becomes its fill, or yellow without a
    // border. Highlighting shows in the red outline.
    if (mode == kDrawDots) {
        CPen pen(PS_SOLID, 2, m_bHighlighted ? kOverlayRed : kBlack);
        FilledDot(pDC, anchor, kDotRadius, border ? borderColor : kYellow, &pen);
        return;
    }
    const CSize size = pDC->GetTextExtent(m_strLabel);
    const LONG w = size.cx;
    const LONG h = size.cy;
    const LONG g = std::min<LONG>(h, 14);
    const int side = m_nPlacement == kPlaceLeft ? -1 : 1;
    COLORREF markerColor = 0;
    const bool marker = style->GetMarker(&markerColor) && !m_pIcon && !m_bPointer && m_nPlacement != kPlaceCentred;
    if (marker) {
        CBrush brush(markerColor);
        CBrush* oldBrush = pDC->SelectObject(&brush);
        CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
        // The tip is at the anchor and the base faces the label. With a text height of 16, g is 14
        // and the base runs from 11 above to 11 below; side mirrors it for a label on the left.
        const POINT triangle[] = {{anchor.x, anchor.y},
                                  {anchor.x + side * g, anchor.y - (g / 2 + 4)},
                                  {anchor.x + side * g, anchor.y + (g / 2 + 4)}};
        pDC->Polygon(triangle, 3);
        pDC->SelectObject(oldPen);
        pDC->SelectObject(oldBrush);
    }
    // The same shift as in MeasureExtent: if the two differ, the label is painted outside the area
    // that is invalidated and tested.
    CPoint centre = m_bPointer ? adapter->LatLongToPoint(m_pointer) : anchor;
    if (m_nPlacement != kPlaceCentred) {
        LONG shift = w / 2 + 5;
        if (!m_bPointer) {
            if (m_pIcon)
                shift += IconHalfWidth(*style);
            else if (marker)
                shift += g;
        }
        centre.x += side * shift;
    }
    const CRect box(centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2);
    if (frame != 0 && mode != kDrawIconsOnly) {
        CRect framed = box;
        framed.InflateRect(5, 3);
        // Only the solid frame has a highlighted fill, so the other kinds turn solid while the
        // text is highlighted.
        if (frame != 1 && m_bHighlighted)
            frame = 1;
        if (frame == 1) {
            // The shadow is painted first, and the frame then covers all but its right and bottom
            // edges.
            if (shadow) {
                CRect shade = framed;
                shade.OffsetRect(4, 4);
                CBrush shadowBrush(shadowColor);
                CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
                CBrush* oldBrush = pDC->SelectObject(&shadowBrush);
                pDC->Rectangle(&shade);
                pDC->SelectObject(oldBrush);
                pDC->SelectObject(oldPen);
            }
            CPen borderPen(PS_SOLID, 2, borderColor);
            // Stays null without a border. The frame is then outlined with the pen already in the
            // device context, and there is nothing to put back.
            CPen* oldPen = border ? pDC->SelectObject(&borderPen) : nullptr;
            CGdiObject* oldBrush = pDC->SelectStockObject(m_bHighlighted ? DKGRAY_BRUSH : LTGRAY_BRUSH);
            pDC->Rectangle(&framed);
            pDC->SelectObject(oldBrush);
            if (oldPen)
                pDC->SelectObject(oldPen);
        } else {
            CBrush halftone;
            halftone.CreateHalftoneBrush();
            CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
            CBrush* oldBrush = pDC->SelectObject(&halftone);
            const COLORREF oldText = pDC->SetTextColor(kWashGrey);
            // R2_MERGEPEN combines brush and map with a bitwise OR, which can only add light, so
            // the map still shows through the frame as a paler ground.
            const int oldMix = pDC->SetROP2(R2_MERGEPEN);
            const CPoint oldOrigin = pDC->SetBrushOrg(framed.left, framed.top);
            pDC->Rectangle(&framed);
            pDC->SetBrushOrg(oldOrigin.x, oldOrigin.y);
            pDC->SetROP2(oldMix);
            pDC->SetTextColor(oldText);
            pDC->SelectObject(oldBrush);
            pDC->SelectObject(oldPen);
            // The border comes after the wash and after the mix mode is restored, so it has its
            // true colour. The hollow brush keeps the rectangle from covering the wash.
            if (border) {
                CPen borderPen(PS_SOLID, 2, borderColor);
                CPen* oldBorder = pDC->SelectObject(&borderPen);
                CGdiObject* oldHollow = pDC->SelectStockObject(NULL_BRUSH);
                pDC->Rectangle(&framed);
                pDC->SelectObject(oldHollow);
                pDC->SelectObject(oldBorder);
            }
        }
    }
    // The leader goes over the frame but under the icon and the label. A centred label sits right
    // on the pointer and would hide the end of the line, so it gets none.
    if (m_bPointer && m_nPlacement != kPlaceCentred && mode != kDrawIconsOnly) {
        const CPoint label = adapter->LatLongToPoint(m_pointer);
        CPen red(PS_SOLID, 2, kOverlayRed);
        CPen* oldPen = pDC->SelectObject(&red);
        pDC->MoveTo(anchor.x, anchor.y);
        pDC->LineTo(label.x, label.y);
        pDC->SelectObject(oldPen);
        FilledDot(pDC, anchor, 3, kOverlayRed, nullptr);
        FilledDot(pDC, label, 3, kOverlayRed, nullptr);
    }
    // Drawn in the icons-only mode as well; the icon tests its own visibility and highlighting.
    if (m_pIcon)
        m_pIcon->Draw(context, adapter, styles);
    if (mode != kDrawIconsOnly) {
        CRect textBox = box;
        textBox.OffsetRect(0, -1);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF oldColor = pDC->SetTextColor(m_bHighlighted ? kHighlightedText : style->GetTextColor());
        pDC->DrawText(m_strLabel, &textBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SetTextColor(oldColor);
        pDC->SetBkMode(oldMode);
    }
}

// Objects with points.

template <class Interface>
const CLineStyle* COverlayPointListImpl<Interface>::Style(IOverlayStyleSet* styles) const
{
    // The same order as for texts: own style, the set passed in, then the owner's. The call to
    // LayerStyles needs this-> because the base class depends on the template parameter.
    if (auto* own = OverlayQuery<CLineStyle>(m_pAttribute))
        return own;
    if (!styles)
        styles = this->LayerStyles();
    return styles ? styles->GetLineStyle() : nullptr;
}

template <class Interface>
CRect COverlayPointListImpl<Interface>::ScreenBounds(CMapCoordAdapter* adapter) const
{
    const CPoint a = adapter->LatLongToPoint(m_southWest);
    const CPoint b = adapter->LatLongToPoint(m_northEast);
    // Window y grows downwards, so the south-west corner has the larger y. Corners at (100, 300)
    // and (200, 100) become 100, 100, 200, 300; left unsorted, PtInRect would never succeed.
    CRect rect(a.x, a.y, b.x, b.y);
    rect.NormalizeRect();
    return rect;
}

// The object's own style may draw a wider pen than the layer's, and the
// chosen object's frame stands outside its box: growing the box by the
// layer's width alone left them on the map when the object was taken away
// or no longer chosen, and a repaint just beside the box cut them off.
template <class Interface>
int COverlayPointListImpl<Interface>::Overhang(const CLineStyle* style) const
{
    // The larger of the two is enough, as pen and frame both start at the box. Without a style a
    // pen of one pixel is assumed.
    return std::max(style ? style->GetWidth() : 1, kTrackerBand);
}

template <class Interface>
CRect COverlayPointListImpl<Interface>::DrawnBounds(CMapCoordAdapter* adapter) const
{
    CRect rect = ScreenBounds(adapter);
    const int overhang = Overhang(Style(nullptr));
    rect.InflateRect(overhang, overhang);
    return rect;
}

template <class Interface>
void COverlayPointListImpl<Interface>::Invalidate(CDrawContext* context, CMapCoordAdapter* adapter)
{
    InvalidateIn(context, DrawnBounds(adapter));
}

template <class Interface>
bool COverlayPointListImpl<Interface>::IntersectsClip(CDrawContext* context, CMapCoordAdapter* adapter)
{
    return MeetsClip(context, DrawnBounds(adapter));
}

template <class Interface>
void COverlayPointListImpl<Interface>::SetBounds(const CLatLong& southWest, const CLatLong& northEast)
{
    // Every kind with points ends up here when its geometry changes, so the index follows the box.
    // The corners must come in order, south-west first, and be stored before Reindex.
    m_southWest = southWest;
    m_northEast = northEast;
    if (this->m_pOwner)
        this->m_pOwner->Reindex(this);
}

template <class Interface>
void COverlayPointListImpl<Interface>::BoundPoints(const std::vector<CLatLong>& points)
{
    if (points.empty()) {
        // An object without points gets a box of no size at a latitude that does not exist, so it
        // does not keep the place it had before its points were removed.
        SetBounds(CLatLong(-1000.0, 0.0), CLatLong(-1000.0, 0.0));
        return;
    }
    CLatLong low = points.front();
    CLatLong high = points.front();
    for (const CLatLong& point : points) {
        // Each coordinate is bounded by itself: points (10, 20) and (12, 18) give the corners (10,
        // 18) and (12, 20), neither of which need be a point of the object.
        low.latitude = std::min(low.latitude, point.latitude);
        low.longitude = std::min(low.longitude, point.longitude);
        high.latitude = std::max(high.latitude, point.latitude);
        high.longitude = std::max(high.longitude, point.longitude);
    }
    SetBounds(low, high);
}

template <class Interface>
void COverlayPointListImpl<Interface>::DrawTracker(CDC* pDC, CMapCoordAdapter* adapter) const
{
    const CRect bounds = ScreenBounds(adapter);
    CRectTracker tracker(&bounds, CRectTracker::solidLine | CRectTracker::hatchedBorder);
    // The hatched band takes its width from the handle size. Overhang counts on the same constant,
    // so that the frame is cleared together with the object.
    tracker.m_nHandleSize = kTrackerBand;
    tracker.Draw(pDC);
}

// Polylines.

void COverlayPolyline::AddPoints(const CLatLong* positions, int count)
{
    // New points are appended to those already there. A null array or a count of zero or less adds
    // none, but the box is still worked out again.
    for (int i = 0; positions && i < count; ++i)
        m_points.push_back(positions[i]);
    BoundPoints(m_points);
}

void COverlayPolyline::RemoveAllPoints()
{
    m_points.clear();
    BoundPoints(m_points);
}

int COverlayPolyline::GetPoints(CLatLong* positions) const
{
    // The caller's array must have room for GetPointCount() positions; nothing here checks it.
    std::copy(m_points.begin(), m_points.end(), positions);
    return GetPointCount();
}

void COverlayPolyline::SetArrows(int ends, int shape)
{
    // Bit 1 of the ends puts a head on the last point and bit 2 on the first. Shapes 1 and 2 are
    // half heads on opposite sides of the line, and other values give the full head.
    m_nArrowEnds = ends;
    m_nArrowShape = shape;
}

void COverlayPolyline::GetArrows(int& ends, int& shape) const
{
    ends = m_nArrowEnds;
    shape = m_nArrowShape;
}

bool COverlayPolyline::RemoveLastPoint()
{
    // pop_back on an empty vector is undefined, so the caller is told there was nothing to remove.
    if (m_points.empty())
        return false;
    m_points.pop_back();
    BoundPoints(m_points);
    return true;
}

namespace {

// The arrow head at p for a segment coming from q.
void DrawArrow(CDC* pDC, const POINT& p, const POINT& q, int width, int shape, COLORREF color)
{
    const double dx = p.x - q.x;
    const double dy = p.y - q.y;
    const double length = std::hypot(dx, dy);
    // Two points on the same pixel give no direction, and the division below would fail.
    if (length == 0.0)
        return;
    const double ex = dx / length;
    const double ey = dy / length;
    const double nx = ey;  // the left normal in window coordinates
    const double ny = -ex;
    // The head grows with the line but never below the size for width 2. A line of width 1 running
    // right to (100, 100) gets the full head (102, 100), (90, 95), (90, 105).
    const double s = std::max(width, 2);
    const auto at = [&](double along, double across) {
        return POINT{static_cast<LONG>(p.x + along * s * ex + across * s * nx),
                     static_cast<LONG>(p.y + along * s * ey + across * s * ny)};
    };
    POINT triangle[3];
    switch (shape) {
    case 1: triangle[0] = at(2, 1), triangle[1] = at(-5, 2.5), triangle[2] = at(-5, 1); break;
    case 2: triangle[0] = at(2, -1), triangle[1] = at(-5, -2.5), triangle[2] = at(-5, -1); break;
    default: triangle[0] = at(1, 0), triangle[1] = at(-5, 2.5), triangle[2] = at(-5, -2.5); break;
    }
    CPen pen(PS_SOLID, 1, color);
    CBrush brush(color);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    clippedfigures::Polygon(*pDC, triangle, 3);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

}  // namespace

void COverlayPolyline::Draw(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayStyleSet* styles)
{
    CDC* pDC = context ? context->GetDC() : nullptr;
    const CLineStyle* style = Style(styles);
    if (!m_bVisible || !pDC || !style || m_points.empty())
        return;
    const std::vector<POINT> points = ScreenPoints(m_points, adapter);
    COLORREF color = style->GetLineColor();
    // The frame goes down first so that the line, turned red, stays visible on top of it.
    if (m_bHighlighted) {
        DrawTracker(pDC, adapter);
        color = kOverlayRed;
    }
    CPen pen(style->GetPenStyle(), style->GetWidth(), color);
    CPen* oldPen = pDC->SelectObject(&pen);
    clippedfigures::Polyline(*pDC, points.data(), static_cast<int>(points.size()));
    pDC->SelectObject(oldPen);
    // A single point has no neighbour to give a head its direction, and the lookups below would
    // read outside the vector.
    if (points.size() < 2)
        return;
    // Both heads lean to the same side: the shapes swap at the last point.
    const int swapped = m_nArrowShape == 1 ? 2 : m_nArrowShape == 2 ? 1 : m_nArrowShape;
    // The two heads point opposite ways, which also turns their left normals around; hence the
    // swapped shape here and the plain one at the first point.
    if (m_nArrowEnds & 1)
        DrawArrow(pDC, points.back(), points[points.size() - 2], style->GetWidth(), swapped, color);
    if (m_nArrowEnds & 2)
        DrawArrow(pDC, points.front(), points[1], style->GetWidth(), m_nArrowShape, color);
}

int COverlayPolyline::Overhang(const CLineStyle* style) const
{
    // The base class is named because a plain call would land in this function again.
    const int overhang = COverlayPointListImpl::Overhang(style);
    if (!(m_nArrowEnds & 3) || m_points.size() < 2)
        return overhang;
    // A head reaches 2s beyond its point and 2.5s across the line.
    const int s = std::max(style ? style->GetWidth() : 1, 2);
    // Three times s covers both reaches with a little to spare: a line of width 1 has s = 2 and
    // gets 6 pixels instead of the frame's 4.
    return std::max(overhang, 3 * s);
}

bool COverlayPolyline::HitTest(const POINT& point, CMapCoordAdapter* adapter, bool option)
{
    // The cheap box test comes first. Without the option it decides alone; with it the point must
    // also be near the line.
    if (!ScreenBounds(adapter).PtInRect(point))
        return false;
    return !option || NearLine(ScreenPoints(m_points, adapter), point);
}

// Polygons.

void COverlayPolygon::AddPoints(const CLatLong* positions, int count)
{
    for (int i = 0; positions && i < count; ++i)
        m_points.push_back(positions[i]);
    BoundPoints(m_points);
}

void COverlayPolygon::RemoveAllPoints()
{
    m_points.clear();
    BoundPoints(m_points);
}

void COverlayPolygon::Draw(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayStyleSet* styles)
{
    CDC* pDC = context ? context->GetDC() : nullptr;
    const CLineStyle* style = Style(styles);
    if (!m_bVisible || !pDC || !style || m_points.empty())
        return;
    // The frame follows the area here, unlike for a polyline, as a filled area drawn later could
    // cover it.
    style->DrawArea(pDC, CLineStyle::polygon, ScreenPoints(m_points, adapter), m_bHighlighted);
    if (m_bHighlighted)
        DrawTracker(pDC, adapter);
}

bool COverlayPolygon::HitTest(const POINT& point, CMapCoordAdapter* adapter, bool option)
{
    if (!ScreenBounds(adapter).PtInRect(point))
        return false;
    // With the option only the outline counts, so a click in the middle of a large polygon misses.
    return !option || NearLine(ScreenPoints(m_points, adapter), point);
}

// Circles.

void COverlayCircle::SetCentre(const CLatLong& centre)
{
    m_centre = centre;
    Recompute();
}

void COverlayCircle::SetRadius(double metres)
{
    m_dRadius = metres;
    Recompute();
}

void COverlayCircle::Recompute()
{
    // The box is taken from the four points one radius away: latitudes from north and south,
    // longitudes from east and west. It runs after each setter, so setting centre and radius
    // reindexes the circle twice.
    const CLatLong north = COverlayPoint::Convert(m_centre, 0, m_dRadius);
    const CLatLong south = COverlayPoint::Convert(m_centre, 1, m_dRadius);
    const CLatLong east = COverlayPoint::Convert(m_centre, 2, m_dRadius);
    const CLatLong west = COverlayPoint::Convert(m_centre, 3, m_dRadius);
    SetBounds(CLatLong(south.latitude, west.longitude), CLatLong(north.latitude, east.longitude));
}

void COverlayCircle::SetCorners(const CLatLong& first, const CLatLong& second)
{
    // Corners (10, 20) and (12, 24) give the centre (11, 22). The radius is then the distance
    // along latitude 11 from longitude 22 to 20, half the width of the box; its height plays no
    // part.
    m_centre = CLatLong((first.latitude + second.latitude) / 2, (first.longitude + second.longitude) / 2);
    // The distance routine writes both azimuths too, wanted or not.
    double distance = 0.0, azimuth1 = 0.0, azimuth2 = 0.0;
    // Only results below -1 count as failure and leave a radius of zero; -1 itself is accepted.
    if (GeodesicDistance(m_centre.latitude * kDegree, m_centre.longitude * kDegree, m_centre.latitude * kDegree,
                         first.longitude * kDegree, &distance, &azimuth1, &azimuth2, 0) < -1)
        distance = 0.0;
    m_dRadius = distance;
    // The box keeps the given corners rather than one worked out from the radius, so the ellipse
    // fills exactly what was asked for. A later SetCentre or SetRadius replaces it with the box of
    // a true circle.
    SetBounds(CLatLong(std::min(first.latitude, second.latitude), std::min(first.longitude, second.longitude)),
              CLatLong(std::max(first.latitude, second.latitude), std::max(first.longitude, second.longitude)));
}

void COverlayCircle::Draw(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayStyleSet* styles)
{
    CDC* pDC = context ? context->GetDC() : nullptr;
    const CLineStyle* style = Style(styles);
    if (!m_bVisible || !pDC || !style)
        return;
    const CRect bounds = ScreenBounds(adapter);
    style->DrawArea(pDC, CLineStyle::ellipse, {bounds.TopLeft(), bounds.BottomRight()}, m_bHighlighted);
    if (m_bHighlighted)
        DrawTracker(pDC, adapter);
}

bool COverlayCircle::HitTest(const POINT& point, CMapCoordAdapter* adapter, bool option)
{
    const CRect bounds = ScreenBounds(adapter);
    if (!bounds.PtInRect(point))
        return false;
    if (!option)
        return true;
    const CPoint centre = adapter->LatLongToPoint(m_centre);
    // The radius in pixels comes from the box as drawn. With a box 100 wide it is 50, and the
    // option accepts distances from the centre above 40 and below 60, within the box.
    const double radius = bounds.Width() / 2.0;
    return std::abs(std::hypot(point.x - centre.x, point.y - centre.y) - radius) < kLineTolerance;
}

// Rectangles.

void COverlayRectangle::SetByAnchor(int anchor, const CLatLong& position, double width, double height)
{
    // Anchors 0 to 8 run row by row and say where the position lies on the rectangle: rows are its
    // north edge, middle and south edge, columns its east edge, middle and west edge. Anchor 0
    // puts the rectangle south-west of the position; anchor 4 with a width of 200 and a height of
    // 100 reaches 100 metres east and west and 50 north and south.
    const int row = std::clamp(anchor, 0, 8) / 3;
    const int column = std::clamp(anchor, 0, 8) % 3;
    double south = 0.0;
    double north = 0.0;
    switch (row) {
    case 0: south = COverlayPoint::Convert(position, 1, height).latitude, north = position.latitude; break;
    case 1:
        south = COverlayPoint::Convert(position, 1, height / 2).latitude;
        north = COverlayPoint::Convert(position, 0, height / 2).latitude;
        break;
    default: south = position.latitude, north = COverlayPoint::Convert(position, 0, height).latitude; break;
    }
    double east = 0.0;
    double west = 0.0;
    switch (column) {
    case 0: east = position.longitude, west = COverlayPoint::Convert(position, 3, width).longitude; break;
    case 1:
        east = COverlayPoint::Convert(position, 2, width / 2).longitude;
        west = COverlayPoint::Convert(position, 3, width / 2).longitude;
        break;
    default: east = COverlayPoint::Convert(position, 2, width).longitude, west = position.longitude; break;
    }
    SetCorners(CLatLong(south, west), CLatLong(north, east));
}

void COverlayRectangle::SetCorners(const CLatLong& first, const CLatLong& second)
{
    // The corners are kept as given, and GetCorners returns them in that order; only the box is
    // sorted.
    m_first = first;
    m_second = second;
    SetBounds(CLatLong(std::min(first.latitude, second.latitude), std::min(first.longitude, second.longitude)),
              CLatLong(std::max(first.latitude, second.latitude), std::max(first.longitude, second.longitude)));
}

void COverlayRectangle::GetCorners(CLatLong& first, CLatLong& second) const
{
    first = m_first;
    second = m_second;
}

void COverlayRectangle::Draw(CDrawContext* context, CMapCoordAdapter* adapter, IOverlayStyleSet* styles)
{
    CDC* pDC = context ? context->GetDC() : nullptr;
    const CLineStyle* style = Style(styles);
    if (!m_bVisible || !pDC || !style)
        return;
    const CRect bounds = ScreenBounds(adapter);
    style->DrawArea(pDC, CLineStyle::rectangle, {bounds.TopLeft(), bounds.BottomRight()}, m_bHighlighted);
    if (m_bHighlighted)
        DrawTracker(pDC, adapter);
}

bool COverlayRectangle::HitTest(const POINT& point, CMapCoordAdapter* adapter, bool)
{
    // The interior counts with or without the option, unlike for circles and polygons.
    return ScreenBounds(adapter).PtInRect(point) != FALSE;
}

// The member bodies of this template stand in this source file, so other sources can link only to
// the kinds instantiated here. A new kind with points needs its own line.
template class COverlayPointListImpl<IOverlayPolyline>;
template class COverlayPointListImpl<IOverlayPolygon>;
template class COverlayPointListImpl<IOverlayCircle>;
template class COverlayPointListImpl<IOverlayRectangle>;
