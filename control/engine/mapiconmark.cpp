/*
 * Draws an icon centred on its anchor, taken either from a cache record or from the mark's own
 * image list, with the name beside it as a temporary label. SetImageList switches to the list for
 * good; from then on SetDirection chooses the frame that DrawAt shows, and SetIcon has no effect.
 * Drawing and region both take their place from GetBounds.
 */
#include "mapiconmark.h"

#include "mapshape.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/rgn.h"

namespace vstrnct2 {

namespace {
constexpr int kDefaultSide = 32;
} // namespace

CMapIconMark::CMapIconMark(const CLatLong& position, const CIconRecord* icon)
    : m_position(Folded(position)), m_pIcon(icon)
{
}

HICON CMapIconMark::GetIcon() const
{
    return !m_bImageList && m_nFrameCount == 1 && m_pIcon ? m_pIcon->m_hIcon : 0;
}

void CMapIconMark::SetIcon(const CIconRecord* icon)
{
    // A refused icon leaves the awaited id standing as well.
    if (m_bImageList || m_nFrameCount != 1)
        return;
    m_pIcon = icon;
    m_nAwaitedIcon = 0;
}

void CMapIconMark::Await(DWORD iconId, int side)
{
    m_nAwaitedIcon = iconId;
    m_nAwaitedSide = side;
}

void CMapIconMark::SetImageList(const CImageList& images, int frameCount)
{
    // The old frames go first, so images must not be this mark's own list. Each extracted icon is
    // a new handle that the list copies, hence the DestroyIcon.
    m_images.DeleteImageList();
    const CSize side = images.GetIconSize();
    m_images.Create(side.cx, side.cy, ILC_COLOR32 | ILC_MASK, images.GetImageCount(), 0);
    for (int i = 0; i < images.GetImageCount(); ++i) {
        const HICON frame = images.ExtractIcon(i);
        m_images.Add(frame);
        DestroyIcon(frame);
    }
    m_bImageList = TRUE;
    m_nFrameCount = frameCount;
    // A direction set before the list came chose no frame, so it is applied again.
    SetDirection(GetDirection());
}

void CMapIconMark::SetDirection(double direction)
{
    CMapGraphic::SetDirection(direction);
    if (!m_bImageList || m_nFrameCount == 0)
        return;
    // Turns an angle counted counterclockwise from east into a bearing clockwise from north. With
    // 8 frames, direction 0 is bearing 90 and frame 2; direction 180 gives -90, then 270 and frame
    // 6. At most one turn is corrected, so directions must lie above -630 and not exceed 450.
    double bearing = 90.0 - direction;
    if (bearing < 0.0)
        bearing += 360.0;
    else if (bearing >= 360.0)
        bearing -= 360.0;
    m_nFrame = static_cast<int>(bearing * m_nFrameCount / 360.0);
}

CSize CMapIconMark::GetIconSize() const
{
    return m_pIcon ? CSize(m_pIcon->m_nWidth, m_pIcon->m_nHeight) : CSize(kDefaultSide, kDefaultSide);
}

int CMapIconMark::GetHalfWidth() const
{
    if (m_bImageList || !m_pIcon || !m_pIcon->m_hIcon)
        return kDefaultSide / 2;
    return m_pIcon->m_nWidth / 2;
}

CRect CMapIconMark::GetBounds(CDC*, POINT anchor, int marginX, int marginY)
{
    CSize size = GetIconSize();
    if (m_bImageList)
        size = CSize(m_images.GetIconSize().cx + 2 * marginX, m_images.GetIconSize().cy + 2 * marginY);
    // An odd side leaves the extra pixel right and below: 33 wide runs from 16 left of the anchor
    // to 17 right of it.
    const POINT topLeft{anchor.x - size.cx / 2, anchor.y - size.cy / 2};
    return CRect(topLeft, size);
}

void CMapIconMark::GetRegion(CDC* pDC, POINT anchor, CRgn* region)
{
    const CRect bounds = GetBounds(pDC, anchor, 1, 1);
    if (region && !bounds.IsRectEmpty())
        region->CreateRectRgnIndirect(&bounds);
}

void CMapIconMark::DrawAt(CDC* pDC, POINT anchor)
{
    if (!pDC)
        return;
    const CRect bounds = GetBounds(pDC, anchor, 0, 0);
    const POINT topLeft{bounds.left, bounds.top};
    if (m_bImageList) {
        m_images.Draw(pDC, m_nFrame, topLeft, IsSelected() ? ILD_BLEND50 : ILD_TRANSPARENT);
        return;
    }
    if (!m_pIcon || !m_pIcon->m_hIcon)
        return;
    if (!IsSelected()) {
        pDC->DrawIconEx(topLeft.x, topLeft.y, m_pIcon->m_hIcon, bounds.Width(), bounds.Height(), DI_NORMAL);
        return;
    }
    // DrawIconEx has no blended style, so a selected icon passes through a one-image list.
    CImageList blended;
    blended.Create(bounds.Width(), bounds.Height(), ILC_COLOR32 | ILC_MASK, 1, 0);
    blended.Add(m_pIcon->m_hIcon);
    blended.Draw(pDC, 0, topLeft, ILD_BLEND50);
}

template <class Action>
void CMapIconMark::WithNameLabel(const CKivProjection* projection, const CMapCoord* mapper, Action action)
{
    // The shift is made in pixels and turned back into a position, because the label takes one;
    // the gap thus stays the same at every scale. The label dies on return, so the action must not
    // keep it.
    if (m_strName.IsEmpty())
        return;
    POINT point = GetWindowPoint(projection, mapper);
    point.x += GetHalfWidth();
    CMapShape label(WindowToLatLong(point, projection, mapper), m_strName, FALSE, nullptr);
    action(label);
}

void CMapIconMark::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    CMapGraphic::Draw(pDC, projection, mapper);
    WithNameLabel(projection, mapper, [&](CMapShape& label) { label.Draw(pDC, projection, mapper); });
}

// Covers the name as it is now: to clear an old name from the window, call this before SetName.
void CMapIconMark::Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper)
{
    CMapGraphic::Invalidate(pWnd, projection, mapper);
    WithNameLabel(projection, mapper, [&](CMapShape& label) { label.Invalidate(pWnd, projection, mapper); });
}

} // namespace vstrnct2
