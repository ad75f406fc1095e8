#pragma once
// The map control's engine: what the control shows and nearly every
// property and method of the control works on. It holds the open area (its
// code and the book the module opened for it), the current layer and page,
// the scroller with its coordinate mapper, the bitmap magnification, the
// palette, the three overlay lists (texts, polylines, polygons) with their
// visibility and selections, the style new figures are drawn with, and the
// automation objects the control hands out (the four collections and the
// context menu). It chooses the layer a move shows, builds the layer items of
// the context menu, converts between window pixels, latitudes/longitudes
// and plane metres, and fires the control's LayerChanged and PageChanged.
//
// Latitudes and longitudes cross it as thousandths of a second of arc;
// longitudes coming in are folded into -180..180, and the conversions hand
// back longitudes west of -30 degrees as lying east of 180. Operations that
// need the map answer 0 (or FALSE) and change nothing while no book is open.
//
// Overlay objects are known to hosts by 32-bit identities from the lists'
// handle table, never by address.
//
// Made by the control in its constructor and owned by it beside the view;
// user-interface thread only.

#include "genrestyle.h"
#include "kivfigurelist.h"
#include "kivtextlist.h"

#include "controlcore/mapenginebase.h"

#include "foundation/dblgeom.h"
#include "foundation/kivmenuobject.h"
#include "foundation/latlong.h"

#include "platform/com/dispatchdriver.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/rect.h"

#include <memory>

class CKivBook;
class CKivLayer;
class CKivPage;
class CKivPaletteFile;
class CKivProjection;
class CMenu;
struct VARIANT;

namespace control98 {

class CKivBookSource;
class CKivMapSite;
class CMapCoord;
class CMapObject;
class CMapScroller;

class CKivMapEngine : public controlcore::CMapEngineBase {
public:
    // The context menu's own items begin here; its menu resource.
    static constexpr UINT kFirstLayerItem = kKivFirstLayerCommand;
    static constexpr UINT kContextMenuId = kKivContextMenuId;

    // In user mode the engine makes the context menu and the palettes and
    // sets up the view of no area.
    CKivMapEngine(CKivBookSource* module, CKivMapSite* control);
    ~CKivMapEngine() override;
    CKivMapEngine(const CKivMapEngine&) = delete;
    CKivMapEngine& operator=(const CKivMapEngine&) = delete;

    // The open area, its current layer and page, and the conversions to
    // plane metres are the base's; the module's book shelf answers for it.

    // After every change of area: the layer items of the context menu, the
    // layer collection, a new scroller at the book's first position and
    // layer, and the first PageChanged of the area.
    void InitAreaView() override;

    // Whether the map follows the mouse and a dragged scroll box at once.
    BOOL GetMouseScroll() const;
    void SetVisibleText(BOOL visible) { m_bVisibleText = visible; }
    void SetVisiblePolyline(BOOL visible) { m_bVisiblePolyline = visible; }
    void SetVisiblePolygon(BOOL visible) { m_bVisiblePolygon = visible; }
    BOOL GetVisibleText() const { return m_bVisibleText; }
    BOOL GetVisiblePolyline() const { return m_bVisiblePolyline; }
    BOOL GetVisiblePolygon() const { return m_bVisiblePolygon; }

    // The style of figures without one of their own.
    LONG GetLineColor() const override { return static_cast<LONG>(m_style.m_crPen); }
    void SetLineColor(LONG color) override { m_style.m_crPen = static_cast<COLORREF>(color); }
    SHORT GetLineWidth() const override { return static_cast<SHORT>(m_style.m_nPenWidth); }
    void SetLineWidth(SHORT width) override { m_style.m_nPenWidth = width; }
    LONG GetFillColor() const override { return static_cast<LONG>(m_style.m_crFill); }
    void SetFillColor(LONG color) override { m_style.m_crFill = static_cast<COLORREF>(color); }
    SHORT GetFillStyle() const override { return static_cast<SHORT>(m_style.m_nFillStyle); }
    void SetFillStyle(SHORT style) override { m_style.m_nFillStyle = style; }
    LONG GetHatchColor() const override { return static_cast<LONG>(m_style.m_crHatch); }
    void SetHatchColor(LONG color) override { m_style.m_crHatch = static_cast<COLORREF>(color); }
    CGenreStyle& GetStyle() { return m_style; }

    // The collections are the base's.
    CKivMenuObject* GetContextMenuObject() const override { return m_pContextMenu.get(); }

    // Palettes by their position in the shelf's palette list; -1 for none.
    SHORT GetPaletteID() const override;
    // FALSE for a position that holds no palette or the current one.
    BOOL SetPaletteID(SHORT id) override;
    CKivPaletteFile* GetCurrentPalette() const { return m_pCurrentPalette; }

    // The layer of the scale, made current with the window centre kept.
    BOOL SetLayerScale(double scale) override;
    // Centres the map on the point with the layer that the mode (and scale,
    // 0 for the current layer's) chooses; fires LayerChanged when it is
    // another. FALSE, moving nothing, for a mode above 4, a scale no layer
    // has, or a point outside every layer; FALSE too, and no LayerChanged,
    // when PageChanged's handler closed or changed the area.
    BOOL MoveTo(LONG latitude, LONG longitude, LONG layerMode, LONG layerScale) override;
    // The most detailed, or the widest, layer that holds the window centre.
    BOOL Zoom() override;
    BOOL Wide() override;
    // Makes the layer current, keeping the geographic point at the sheet
    // origin; unless quiet, reports the page and repaints. FALSE for NULL,
    // and when PageChanged's handler closed or changed the area.
    BOOL SetLayer(CKivLayer* layer, BOOL quiet);
    // Fires PageChanged when the page under the window centre is another
    // than the one last reported.
    void UpdatePage();

    // Texts and figures; their identity, or 0 when refused.
    LONG AddText(LONG latitude, LONG longitude, LPCTSTR title, SHORT position, BOOL pullout, LONG textLatitude,
                 LONG textLongitude);
    BOOL DeleteText(LONG id) override;
    // The arrays must each be one-dimensional arrays of 32-bit integers
    // with at least points elements, and points at least 1.
    LONG AddPolyline(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                     const VARIANT& keepAttrib) override;
    LONG AddPolygon(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                    const VARIANT& keepAttrib) override;
    BOOL DeletePolyline(LONG id);
    BOOL DeletePolygon(LONG id);

    // Conversions between latitude/longitude, client pixels and the current
    // layer's plane metres.
    BOOL GetLogPoint(LONG latitude, LONG longitude, LONG* x, LONG* y) const override;
    BOOL GetLatLongPoint(LONG x, LONG y, LONG* latitude, LONG* longitude) const override;
    // Converts the first points elements of the input arrays into the output
    // arrays; returns points, or 0 when an array is not one of at least
    // points 32-bit integers.
    LONG GetLogPointArray(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points, VARIANT* x,
                          VARIANT* y) const override;
    LONG GetLatLongPointArray(const VARIANT& x, const VARIANT& y, SHORT points, VARIANT* latitudes,
                              VARIANT* longitudes) const override;
    // Along the sphere of radius 6,370,300 m, metres; 0.0 without a book.
    double GetDistance(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2) const override;

    // The layer items of a menu: the book's layers from its last to its
    // first, "&1 title" and on, commands from firstId, replacing the items of
    // those commands at the position. The number of layers; without a book
    // one "dummy" item and 0.
    int BuildMenu(CMenu* menu, UINT position, UINT firstId);
    // Before the menu shows: layer items enabled where the layer holds the
    // point (client pixels) and checked for the current layer, the host's
    // items enabled.
    void OnInitMenuPopup(CMenu* menu, UINT firstId, const POINT* point) override;
    // The layer of a menu item made current; with a point, the map centred
    // there. FALSE for an index outside the layers or a layer not taken.
    BOOL OnMenuCommand(int index, const POINT* point) override;

    // 0.25 to 4.0 pixels of the screen for one pixel of the sheets.
    BOOL SetBitmapMagnify(double magnification, BOOL redraw) override;
    double GetBitmapMagnify() const override { return m_dBitmapMagnify; }
    // How far the drawing stretches a wider layer's sheets.
    double GetMagnifyLimit() const { return m_dMagnifyLimit; }

    // What the view reads and the control's input handling moves.
    CMapScroller* GetScroller() const { return m_pScroller.get(); }
    controlcore::CMapScrollerBase* GetScrollerBase() const override;
    // The scroller's mapper; NULL before the first area set-up.
    CMapCoord* GetMapCoord() const;
    // The position under a client pixel; false without a layer or mapper.
    bool PointToLatLong(POINT point, CLatLong& position) const;
    // The position at the centre of the control's client area (of the
    // mapper's rectangle while the control has no window).
    bool GetCentreLatLong(CLatLong& position) const;
    // The position at the middle of the mapper's rectangle, taken between
    // its corners in plane metres.
    bool GetViewCentre(CLatLong& position) const;
    // Where the map of the layer's shown block may scroll, in its plane
    // metres: the block's own rectangle when the book has a threshold scale
    // and the block's scale lies above it, else the book's whole range.
    // false without a book, a block or its projection.
    bool GetScrollRange(const CKivLayer& layer, CDblRect& world) const;

    CKivTextList& GetTextList() { return m_textList; }
    CKivFigureList& GetPolylineList() { return m_polylineList; }
    CKivFigureList& GetPolygonList() { return m_polygonList; }
    CMapObject* GetSelectedText() const { return m_pSelectedText; }
    void SetSelectedText(CMapObject* text) { m_pSelectedText = text; }
    CMapObject* GetSelectedPolyline() const { return m_pSelectedPolyline; }
    void SetSelectedPolyline(CMapObject* figure) { m_pSelectedPolyline = figure; }
    CMapObject* GetSelectedPolygon() const { return m_pSelectedPolygon; }
    void SetSelectedPolygon(CMapObject* figure) { m_pSelectedPolygon = figure; }

    CKivBookSource* GetModule() const { return m_pModule; }
    CKivMapSite* GetControl() const { return m_pControl; }

private:
    struct MenuObjectRelease {
        void operator()(CKivMenuObject* menu) const;
    };

    bool IsAreaFiled(const CString& code) const override;
    CKivBook* OpenAreaBook(const CString& code) override;
    void ReleaseAreaBook(const CString& code) override;

    void MakeCollections();
    void MakeContextMenuAndPalettes();
    void RebuildLayerMenu();
    // The scroll extent of the layer: its block's bounds when the book
    // scrolls such a layer within its block, else the book's range.
    void SetScrollExtent(CKivLayer& layer);
    // The sheet point (mapper's space) of a position in the layer's plane;
    // false when the layer has no projection or there is no mapper.
    bool LatLongToSheet(const CKivLayer& layer, const CLatLong& position, CDblPoint& sheet) const;
    // Makes the layer current (not quiet), centres on the position when one
    // is given, and fires LayerChanged when the layer changed. FALSE when
    // the layer was not taken.
    BOOL ChangeLayer(CKivLayer* layer, const CLatLong* centre);
    // LayerChanged from the scale of the layer shown before, taken before
    // anything fired: a handler may have closed its book since.
    void FireLayerChanged(LONG oldScale);
    CKivLayer* BestLayerAtCentre(bool narrowest);
    // Each element of the input pair through the conversion into the
    // output pair; points, or 0 when an array is not one of at least points
    // 32-bit integers.
    LONG ConvertPoints(const VARIANT& in1, const VARIANT& in2, SHORT points, VARIANT* out1, VARIANT* out2,
                       BOOL (CKivMapEngine::*convert)(LONG, LONG, LONG*, LONG*) const) const;
    LONG AddFigure(bool polygon, const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                   const VARIANT& keepAttrib);
    BOOL DeleteFigure(CKivFigureList& list, CMapObject*& selected, LONG id);
    void InvalidateGraphic(CMapObject* object) const;
    void Invalidate(BOOL erase) const;
    bool HasWindow() const;

    CKivBookSource* m_pModule;
    CKivMapSite* m_pControl;
    double m_dBitmapMagnify = 1.0;
    std::unique_ptr<CMapScroller> m_pScroller;
    std::unique_ptr<CKivMenuObject, MenuObjectRelease> m_pContextMenu;
    CKivPaletteFile* m_pCurrentPalette = nullptr;  // the shelf's
    double m_dMagnifyLimit = 16.0;
    CKivTextList m_textList;
    CMapObject* m_pSelectedText = nullptr;
    CKivFigureList m_polylineList;
    CMapObject* m_pSelectedPolyline = nullptr;
    CKivFigureList m_polygonList;
    CMapObject* m_pSelectedPolygon = nullptr;
    BOOL m_bVisibleText = TRUE;
    BOOL m_bVisiblePolyline = TRUE;
    BOOL m_bVisiblePolygon = TRUE;
    CGenreStyle m_style;
};

} // namespace control98
