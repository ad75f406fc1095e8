#pragma once
// The 98-edition control's scroller (controlcore/mapscrollerbase.h) over
// its mapper (mapcoord.h), in sheet millimetres: the mapper's sheet origin
// is the centre, the point shown at the window's anchor. This edition
// leaves a clamped centre where the clamp puts it, and moves an axis to
// the extent's edge only when it ends up without a bar.
// Made by the engine when an area's view is set up, and owns its mapper;
// user-interface thread only.

#include "mapcoord.h"

#include "controlcore/mapscrollerbase.h"

#include <memory>

namespace control98 {

class CMapScroller : public controlcore::CMapScrollerBase {
public:
    // The mapper gets the scale, resolution, magnification, angle and world
    // origin (a null angle or origin stands for 0), anchored at the centre.
    // The window may be null while the view has none.
    CMapScroller(CWnd* pWnd, double scale, int resolution, double magnification, const double* angle,
                 const CDblPoint* worldOrigin);
    ~CMapScroller() override;

    CMapCoord* GetMapCoord() const { return m_pCoord.get(); }

protected:
    const CDblPoint& GetMapperCenter() const override { return m_pCoord->GetPlaneOrigin(); }
    void ExchangeMapperCenter(CDblPoint* previous, const CDblPoint& center) override;
    const RECT& GetMapperRect() const override { return m_pCoord->GetRect(); }
    void SetMapperRect(const RECT& rect) override { m_pCoord->ExchangeRect(nullptr, rect); }
    CDblRect WindowRectToSheet(const RECT& window) const override;
    CDblPoint WindowSizeToSheet(const SIZE& window) const override;
    SIZE SheetSizeToWindow(const CDblPoint& sheet) const override;
    double GetPixelsPerUnit() const override { return m_pCoord->GetPixelsPerMillimetre(); }

private:
    std::unique_ptr<CMapCoord> m_pCoord;
};

} // namespace control98
