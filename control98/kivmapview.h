#pragma once
// The drawing side of the map control's view: the paint of the control's
// window from the open book's sheets, the map image rendered into a host's
// device context, the overlays and the hatching of more detailed areas laid
// over the map, the pictures for "no area" and "no map here", the palette,
// and the repainting of one overlay object.
//
// The paint walks the book's layers from the most detailed: a layer's
// pages are drawn where they meet the window, each taking its rectangle out
// of the clip region, so that what a more detailed layer drew hides the
// layers after it and those fill only the gaps; a wider layer is stretched
// and hatched. What no page covers stays white. A sheet that cannot be read
// never ends the paint: the module's message tells of it once, and the
// other sheets are drawn.
//
// Made by the control with its window, beside the engine whose state it
// draws; the input side of the same view (mouse, keys, scroll bars) sets
// its scrolling flag. User-interface thread only.

#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/rect.h"

class CBlrFile;
class CDC;
class CException;
class CKivLayer;
class CKivLayerBlock;
class CKivPage;
class CLatLong;
class CRgn;

namespace control98 {

class CKivMapEngine;
class CKivMapSite;
class CMapObject;

// The results of RenderMap (the type library's GetMapImageConstants), and
// the one for sheets missing from their disc.
enum GetMapImageConstants {
    gmiNoDraw = 0,
    gmiDrawLargeScaleWithSpace = 1,
    gmiDrawWithSpace = 2,
    gmiDrawOnScaleWithSpace = 3,
    gmiDrawLargeScale = 4,
    gmiDrawComplete = 5,
    gmiDrawOnScaleComplete = 6,
};
constexpr LONG kRenderMissingMedia = 101;

// The module's resources the drawing shows.
enum : UINT {
    IDB_NO_AREA = 203,          // 38 x 40
    IDB_NO_MAP = 213,           // 320 x 240
    IDS_INSERT_DISC = 603,      // with the area's name
    IDS_AREA_UNAVAILABLE = 604,
    IDS_NO_MAP = 638,           // two lines
};

class CKivMapView : public CObject {
public:
    CKivMapView(CKivMapSite* control, CKivMapEngine* engine);

    // The paint: bounds is the control's client rectangle in the context,
    // invalid the part to draw. Overlays go onto a context of the control's
    // window, after the map.
    void Draw(CDC* pDC, const RECT* bounds, const RECT* invalid);
    // Renders the map into the destination rectangle: with a map origin, the
    // current view with that window pixel at the destination's top-left;
    // with a position (degrees), the map centred there at the layer scale
    // (0 keeps the scale). The view itself is left as it was. A
    // GetMapImageConstants value, or kRenderMissingMedia when a sheet on a
    // CD-ROM is missing; a sheet that cannot be read otherwise raises its
    // file exception.
    LONG RenderMap(CDC* pDC, const RECT* destination, const POINT* mapOrigin, const CLatLong* position,
                   LONG layerScale);
    // White, with the mark of "no area" in the middle.
    static void DrawNoArea(CDC* pDC, const RECT* rect);
    // Selects and realises the current palette in a context of the control
    // (as background unless foreground); the entries realised.
    UINT RealizePalette(BOOL foreground);
    // Repaints where the object is drawn.
    void InvalidateGraphic(CMapObject* object);

    BOOL IsScrolling() const { return m_bScrolling; }
    void SetScrolling(BOOL scrolling) { m_bScrolling = scrolling; }
    BOOL GetDetailedArea() const { return m_bDetailedArea; }
    void SetDetailedArea(BOOL detailed) { m_bDetailedArea = detailed; }

private:
    // The sheet's rectangle in the context: its bounds through the mapper,
    // snapped to whole pixels, moved by the offset.
    bool PageRect(const CKivPage& page, POINT offset, RECT& rect) const;
    void DrawPage(CDC* pDC, CKivPage& page, POINT offset);
    // 1 drawn, 0 not available, 2 missing from its CD-ROM.
    int RenderPage(CDC* pDC, CKivPage& page, POINT offset);
    // The message for a sheet that could not be read, once a paint.
    void ReportUnreadable(const CBlrFile& image, const CException& error);
    void DrawNoMap(CDC* pDC, const RECT* bounds);
    void DrawOverlays(CDC* pDC);
    void DrawAreaCoverage(CDC* pDC, const RECT* bounds, const RECT* invalid);
    // The window pixels of the page's outline, drawn as the current layer
    // shows it; for a page of another plane its long edges are divided.
    void PageOutline(const CKivLayerBlock& block, const CKivPage& page, CPoint* points, int& count) const;
    // What the layer's pages cover of the region, into covered (made here).
    void LayerCoverage(CKivLayer& layer, const CRgn& view, CRgn& covered) const;
    static void PaintHatchedRegion(CDC* pDC, CRgn& region, int hatch, COLORREF color);
    // The layer of the scale for rendering around the position; NULL when
    // the book has none there.
    CKivLayer* RenderLayer(LONG scale, const CLatLong& position, const RECT& destination) const;

    CKivMapSite* m_pControl;
    CKivMapEngine* m_pEngine;
    BOOL m_bPaletteForeground = FALSE;
    BOOL m_bRealizing = FALSE;
    BOOL m_bScrolling = FALSE;
    BOOL m_bDetailedArea = FALSE;
    // Whether this paint told of an unreadable sheet already.
    bool m_bReported = false;
};

// Whether two blocks are drawn in one plane: the same projection origin.
bool SamePlane(const CKivLayerBlock& first, const CKivLayerBlock& second);

} // namespace control98
