/*
 * Draws and invalidates an icon centred on its position, then a caption beside it. GetBounds
 * computes one rectangle from the caller's size, and both the region and the drawing use it, so
 * the two agree while that size is unchanged. The caption is not a stored object: WithCaption
 * builds a temporary CMapShape on each call and hands it to an action, so the label is drawn and
 * invalidated at the same place.
 */
#include "mapiconmark.h"

#include "mapshape.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/imagelist.h"
#include "platform/gdi/rgn.h"

namespace control98 {

namespace {
constexpr int kDefaultIconSize = 32;
constexpr int kDefaultHalfWidth = 16;
} // namespace

CMapIconMark::CMapIconMark(const CLatLong& position, const HICON* icon, const SIZE* size)
    : m_position(position), m_pIcon(icon), m_pSize(size)
{
}

void CMapIconMark::SetIconHandle(const HICON* icon, const SIZE* size)
{
    m_pIcon = icon;
    m_pSize = size;
}

CSize CMapIconMark::GetIconSize() const
{
    return m_pSize ? CSize(*m_pSize) : CSize(kDefaultIconSize, kDefaultIconSize);
}

int CMapIconMark::GetHalfWidth() const
{
    // A size alone is not enough: 48 pixels wide gives 24 with a handle, but 16 while the handle
    // is null.
    if (GetIconHandle() == 0 || !m_pSize)
        return kDefaultHalfWidth;
    return m_pSize->cx / 2;
}

void CMapIconMark::GetBounds(RECT* out, CDC*, POINT anchor, int, int)
{
    if (!out)
        return;
    const CSize size = GetIconSize();
    // Right and bottom follow from left and top, so an odd size keeps its full extent: 33 pixels
    // at anchor 100 run from 84 to 117.
    out->left = anchor.x - size.cx / 2;
    out->top = anchor.y - size.cy / 2;
    out->right = out->left + size.cx;
    out->bottom = out->top + size.cy;
}

void CMapIconMark::GetRegion(CDC* pDC, POINT anchor, CRgn* region)
{
    if (!region)
        return;
    CRect bounds;
    GetBounds(&bounds, pDC, anchor, 0, 0);
    region->CreateRectRgnIndirect(&bounds);
}

void CMapIconMark::DrawAt(CDC* pDC, POINT anchor)
{
    const HICON icon = GetIconHandle();
    if (!pDC || icon == 0)
        return;
    CRect bounds;
    GetBounds(&bounds, pDC, anchor, 0, 0);
    const CSize size = GetIconSize();
    if (!IsSelected()) {
        pDC->DrawIconEx(bounds.left, bounds.top, icon, size.cx, size.cy, DI_NORMAL);
        return;
    }
    CImageList images;
    if (!images.Create(size.cx, size.cy, ILC_MASK, 1, 0))
        return;
    // Index -1 appends the icon to the empty list, which makes it image 0, the one drawn next.
    images.Replace(-1, icon);
    images.Draw(pDC, 0, bounds.TopLeft(), ILD_BLEND50);
    images.DeleteImageList();
}

template <class Action>
void CMapIconMark::WithCaption(const CKivProjection* projection, const CMapCoord* mapper, Action action)
{
    if (m_strCaption.IsEmpty())
        return;
    POINT beside;
    GetLogicalPoint(&beside, projection, mapper);
    beside.x += GetHalfWidth();
    // The label takes a latitude/longitude, so the shifted pixel goes back through the same
    // projection and mapper.
    CMapShape caption(LogicalToLatLong(beside, projection, mapper), m_strCaption, 0, nullptr, nullptr);
    action(caption);
}

void CMapIconMark::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    CMapGraphic::Draw(pDC, projection, mapper);
    WithCaption(projection, mapper, [&](CMapShape& caption) { caption.Draw(pDC, projection, mapper); });
}

void CMapIconMark::Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper)
{
    CMapGraphic::Invalidate(pWnd, projection, mapper);
    WithCaption(projection, mapper, [&](CMapShape& caption) { caption.Invalidate(pWnd, projection, mapper); });
}

} // namespace control98
