/*
 * Connects the shared scroller to the mapper it owns: the overrides pass their requests to
 * CMapCoord, repacking sizes as points where the mapper takes a POINT. The centre lives in the
 * mapper as its plane origin, so setting it here at once changes what the mapper converts, with no
 * second copy to keep in step.
 */
#include "mapscroller.h"

namespace control98 {

CMapScroller::CMapScroller(CWnd* pWnd, double scale, int resolution, double magnification, const double* angle,
                           const CDblPoint* worldOrigin)
    : CMapScrollerBase(pWnd, {.bSnapClampedCenter = false, .bResetBeforeOtherBar = false}),
      m_pCoord(std::make_unique<CMapCoord>(scale, resolution, magnification, angle, worldOrigin))
{
}

CMapScroller::~CMapScroller() = default;

void CMapScroller::ExchangeMapperCenter(CDblPoint* previous, const CDblPoint& center)
{
    m_pCoord->SetPlaneOrigin(previous, center);
}

CDblRect CMapScroller::WindowRectToSheet(const RECT& window) const
{
    CDblRect sheet;
    m_pCoord->LogRectToPlane(&sheet, window);
    return sheet;
}

CDblPoint CMapScroller::WindowSizeToSheet(const SIZE& window) const
{
    CDblPoint sheet;
    m_pCoord->LogSizeToPlane(&sheet, POINT{window.cx, window.cy});
    return sheet;
}

SIZE CMapScroller::SheetSizeToWindow(const CDblPoint& sheet) const
{
    POINT window;
    m_pCoord->PlaneSizeToLog(&window, sheet);
    return SIZE{window.x, window.y};
}

} // namespace control98
