/*
 * Answers the base scroller's geometry hooks from the mapper this class owns. Each hook passes
 * straight to the mapper, so no position or scale is kept here.
 */
#include "mapscroller.h"

namespace vstrnct2 {

// The base is built before the mapper exists, so its hooks can be used only once the initialiser
// list has finished.
CMapScroller::CMapScroller(CWnd* pWnd, double scale, int resolution, double factor, const double* angle,
                           const CDblPoint* origin)
    : CMapScrollerBase(pWnd, {.bSnapClampedCenter = true, .bResetBeforeOtherBar = true}),
      m_pMapCoord(std::make_unique<CMapCoord>(scale, resolution, factor, angle, origin))
{
    m_pMapCoord->ExchangeAnchor(4);
}

CMapScroller::~CMapScroller() = default;

void CMapScroller::ExchangeMapperCenter(CDblPoint* previous, const CDblPoint& center)
{
    m_pMapCoord->ExchangeCenter(previous, center);
}

CDblRect CMapScroller::WindowRectToSheet(const RECT& window) const
{
    CDblRect sheet;
    return m_pMapCoord->LogToWorldRect(sheet, window);
}

CDblPoint CMapScroller::WindowSizeToSheet(const SIZE& window) const
{
    CDblPoint sheet;
    return m_pMapCoord->LogToWorldSize(sheet, window);
}

SIZE CMapScroller::SheetSizeToWindow(const CDblPoint& sheet) const
{
    SIZE window;
    return m_pMapCoord->WorldToLogSize(window, sheet);
}

} // namespace vstrnct2
