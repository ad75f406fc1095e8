#pragma once
// The second-edition control's scroller (controlcore/mapscrollerbase.h)
// over its mapper (mapcoord.h), whose centre is the sheet point shown at
// the window's centre. This edition snaps a clamped centre to a whole
// pixel, and an axis found without a bar moves to the extent's edge first.
// Made by the engine when an area is opened, with the window it scrolls
// (null while there is none); owns its mapper. User-interface thread only.

#include "mapcoord.h"

#include "controlcore/mapscrollerbase.h"

#include <memory>

namespace vstrnct2 {

class CMapScroller : public controlcore::CMapScrollerBase {
public:
    // The mapper gets the last five, anchored at the window's centre.
    CMapScroller(CWnd* pWnd, double scale, int resolution, double factor, const double* angle,
                 const CDblPoint* origin);
    ~CMapScroller() override;

    CMapCoord* GetMapCoord() const { return m_pMapCoord.get(); }

protected:
    const CDblPoint& GetMapperCenter() const override { return m_pMapCoord->GetCenter(); }
    void ExchangeMapperCenter(CDblPoint* previous, const CDblPoint& center) override;
    const RECT& GetMapperRect() const override { return m_pMapCoord->GetRect(); }
    void SetMapperRect(const RECT& rect) override { m_pMapCoord->ExchangeRect(nullptr, rect); }
    CDblRect WindowRectToSheet(const RECT& window) const override;
    CDblPoint WindowSizeToSheet(const SIZE& window) const override;
    SIZE SheetSizeToWindow(const CDblPoint& sheet) const override;
    double GetPixelsPerUnit() const override { return m_pMapCoord->GetPixelsPerUnit(); }

private:
    std::unique_ptr<CMapCoord> m_pMapCoord;
};

} // namespace vstrnct2
