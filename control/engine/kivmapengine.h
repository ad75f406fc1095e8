#pragma once
// The second-edition map control's engine: the state behind one control.
// It holds the open area (its upper-case code and the book the module
// opened for it), the current layer and page, the scroller with its
// coordinate mapper over the current layer's extent, the magnification,
// the palette, the overlay lists and drawing style, the engine's named
// icon cache with the built-in icons, and the automation objects it owns
// (collections, context menu, search object, icon collection, script
// controller). It moves the map by position, rectangle (also across every
// installed area) and layer, converts between window pixels, milliseconds
// of arc and plane metres, measures on the sphere, and fires the control's
// LayerChanged, PageChanged and AreaChanged.
//
// Latitudes and longitudes cross it as 32-bit milliseconds of arc
// (3,600,000 to the degree). Operations that need the map answer FALSE or
// 0 and change nothing while no book, scroller or matching layer is there.
// Layers without blocks are never chosen.
//
// Made by the control and owned by it; user-interface thread only.

#include "drawstyle.h"
#include "iconcache.h"
#include "kivareaholder.h"
#include "kivoverlaylist.h"

#include "controlcore/mapenginebase.h"

#include "foundation/dblgeom.h"
#include "foundation/kivmenuobject.h"
#include "foundation/latlong.h"

#include "platform/com/dispatchdriver.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/rect.h"
#include "platform/win/winmsg.h"

#include <memory>
#include <set>
#include <vector>

class CKivBook;
class CKivLayer;
class CKivPage;
class CKivPaletteFile;
class CMenu;
class CKivProjection;
struct VARIANT;

namespace vstrnct2 {

class CKivBookSource;
class CKivEngineObjects;
class CKivMapSite;
class CMapCoord;
class CMapMark;
class CMapObject;
class CMapScroller;
class CKivMapView;
class CKivScriptControl;
class CUserFigure;

class CKivMapEngine : public controlcore::CMapEngineBase {
public:
    static constexpr UINT kContextMenuId = kKivContextMenuId;

    // In the order of its members: the collections of areas; the search
    // object; in user mode with the control enabled, magnification 1.0, the
    // context menu and palettes and the view of no area; the icon
    // collection with the built-in icons; the script controller.
    CKivMapEngine(CKivBookSource* module, CKivMapSite* control, CKivEngineObjects* objects);
    ~CKivMapEngine() override;
    CKivMapEngine(const CKivMapEngine&) = delete;
    CKivMapEngine& operator=(const CKivMapEngine&) = delete;

    // The open area, its current layer and page, and the conversions to
    // plane metres are the base's; the installed and the user's catalogue
    // answer for it.

    // The version of the open area's book; FALSE without an area or a
    // catalogue entry for it.
    BOOL GetAreaVersion(LONG* major, LONG* minor) const;
    // The open area's search file (books before version 3) or database,
    // on the drive the user moved its CD-ROM to; empty without one.
    CString GetSearchFilePath() const;
    // The root ("Q:\\") of the CD-ROM drive that holds the open area's data;
    // empty when it lies on no CD-ROM or no area is open.
    CString GetDataRoot() const;

    // After every change of area: the layer collection, a new scroller at
    // the book's first place and layer, and the first PageChanged.
    void InitAreaView() override;
    // Fires PageChanged when the page under the window's centre is another
    // than the one last reported.
    void UpdatePage();

    // The edition's name; a new one selects that edition in the module and
    // reloads its shared data when the module's edition differs.
    void SetSpecUse(const char* name);
    const CString& GetSpecUse() const { return m_strSpecUse; }
    // Set while the edition is "WGZM23": its special searches, and its
    // user areas' drive changes.
    BOOL IsSpecialSearch() const { return m_bSpecialSearch; }
    BOOL IsSpecialDrive() const { return m_bSpecialDrive; }

    // Moves (2.102 of the control's design). Each returns FALSE, moving
    // nothing, without a scroller, for an unknown layer mode, a scale no
    // layer has, or a place no layer holds.
    BOOL MoveTo(LONG latitude, LONG longitude, LONG layerMode, LONG layerScale) override;
    // The corners in degrees (x latitude, y longitude). Without crossArea
    // the engine's book alone; with it every installed area, then every
    // user area, the area switched to the one whose layer shows the
    // rectangle at the smallest scale. A move that fits the rectangle to
    // the window fails without a window of some size. A handler of an event
    // the move fires that closes or changes the area ends the move with
    // FALSE, and areaLost (when given) tells the caller so.
    BOOL MoveToRect(const CDblPoint& corner1, const CDblPoint& corner2, LONG scale, LONG layerMode, BOOL crossArea,
                    bool* areaLost = nullptr);
    // The place shown at the window point (client pixels), which must lie
    // in the client rectangle.
    BOOL MoveToWithPos(LONG xPos, LONG yPos, LONG latitude, LONG longitude, LONG layerMode, LONG layerScale);
    // The layer of the scale, the place at the middle of the view kept.
    BOOL SetLayerScale(double scale) override;
    // The layer of the smallest (Zoom) or largest (Wide) scale that holds
    // the window's centre; FALSE when that is the current layer.
    BOOL Zoom() override;
    BOOL Wide() override;
    // Makes the layer current, the place at the mapper's anchor kept, with
    // the scroll extent of its shown block; unless noUpdate, the page is
    // updated and the window repainted. FALSE for null, and when
    // PageChanged's handler closed or changed the area.
    BOOL SwitchLayer(CKivLayer* layer, BOOL noUpdate);
    // The first layer of exactly the scale with a block that holds the
    // point (that block shown in shown), else the first of that scale whose
    // blocks overlap the window rectangle centred on the point; null when
    // none.
    CKivLayer* FindLayerAt(controlcore::CShownBlocks& shown, const CLatLong& point, double scale,
                           const RECT& window) const;
    // 0.25 to 4.0 window pixels for one sheet pixel; FALSE outside.
    BOOL SetBitmapMagnify(double magnification) { return ChangeBitmapMagnify(magnification, TRUE); }
    BOOL SetBitmapMagnify(double magnification, BOOL redraw) override
    {
        return ChangeBitmapMagnify(magnification, redraw);
    }
    BOOL ChangeBitmapMagnify(double magnification, BOOL update);
    double GetBitmapMagnify() const override { return m_dMagnify; }
    // The most a layer's pages are enlarged by magnification (16.0 at first).
    double GetMagnifyLimit() const { return m_dMagnifyLimit; }
    void SetMagnifyLimit(double limit) { m_dMagnifyLimit = limit; }
    BOOL IsScrollValid() const { return m_bScrollValid; }

    // Conversions; FALSE (or 0) without an open book.
    BOOL GetLogPoint(LONG latitude, LONG longitude, LONG* x, LONG* y) const override;
    BOOL GetLatLongPoint(LONG x, LONG y, LONG* latitude, LONG* longitude) const override;
    // The first points elements of each input array into the output arrays;
    // points, or 0 when points is below 1 or an array is not one of at
    // least points integers.
    LONG GetLogPointArray(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points, VARIANT* xs,
                          VARIANT* ys) const override;
    LONG GetLatLongPointArray(const VARIANT& xs, const VARIANT& ys, SHORT points, VARIANT* latitudes,
                              VARIANT* longitudes) const override;

    // Measurements on the sphere of radius 6,370,300 m; 0.0 without a book
    // and for anything they cannot measure.
    double GetDistance(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2) const override;
    // The length of the chain, a position repeated in a row adding nothing;
    // 0.0 for the whole chain when a step cannot be measured (two opposite
    // positions).
    double PointsDistance(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points) const;
    // The area of the polygon (closed when its last position is not its
    // first) in the sphere's equal-area plane about the current layer's
    // projection origin; 0.0 for a polygon whose edges cross.
    double GetArea(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points) const;

    // What the view reads.
    CMapScroller* GetScroller() const { return m_pScroller.get(); }
    controlcore::CMapScrollerBase* GetScrollerBase() const override;
    // The scroller's mapper; null before the first InitAreaView.
    CMapCoord* GetMapCoord() const;
    // The position (degrees, longitudes as the projection gives them) under
    // a window point with the current layer; false without one.
    bool WindowToLatLong(const POINT& point, CLatLong& position) const;

    // The automation objects with a reference added; null when there is
    // none. The collections are the base's.
    IDispatch* GetContextMenu() const;
    IDispatch* GetSearch() const;
    IDispatch* GetIconCollect() const;
    IDispatch* GetScriptController() const;
    CNamedIconCache* GetIconCache() const { return m_pIconCache.get(); }
    // The cache's icon of the id nearest to side by side given to the
    // label, the one way texts and script points get their icons: null,
    // the label unchanged, for an unknown id. While the icon's file is on
    // the way the label shows the default record and waits for the icon,
    // which OnIconDataReady brings it.
    const CIconRecord* GiveIcon(CMapMark& label, DWORD id, int side);
    // The icon come for a label that waits for it; TRUE when the label
    // changed. A label whose icon failed and left the cache stops waiting.
    BOOL TakeArrivedIcon(CMapMark& label, DWORD id);
    // The icons hosts and scripts registered (ids 1 to 9999) taken out of
    // the cache, except those ever in use; the built-in icons stay.
    void ForgetRegisteredIcons();
    CKivPaletteFile* GetCurrentPalette() const { return m_pCurrentPalette; }
    // The current palette's ID, its place in the shelf's palette list; -1
    // without one.
    SHORT GetPaletteID() const override;
    // The palette of the ID made current and the window repainted; FALSE for
    // an unknown ID or the current palette's.
    BOOL SetPaletteID(SHORT id) override;
    CKivMenuObject* GetContextMenuObject() const override { return m_pContextMenu; }

    // The layer items of the context menu (commands firstId on, from the
    // book's last layer), kivmapenginemenu.cpp. Before the menu shows: each
    // item enabled where its layer holds the menu point (client pixels;
    // without one the position 0, 0), the current layer's checked, the
    // host's items enabled. Nothing without a book.
    void OnInitMenuPopup(CMenu* popup, UINT firstId, const POINT* point) override;
    // The layer of the item made current; with a menu point, the map
    // centred on the point's position; LayerChanged when the layer changed.
    // FALSE for an index outside the layers.
    BOOL OnMenuCommand(int index, const POINT* point) override;

    CDrawStyle& GetStyle() { return m_style; }
    LONG GetLineColor() const override { return m_style.m_nLineColor; }
    void SetLineColor(LONG color) override { m_style.m_nLineColor = color; }
    SHORT GetLineWidth() const override { return m_style.m_nLineWidth; }
    void SetLineWidth(SHORT width) override { m_style.m_nLineWidth = width; }
    LONG GetFillColor() const override { return m_style.m_nFillColor; }
    void SetFillColor(LONG color) override { m_style.m_nFillColor = color; }
    SHORT GetFillStyle() const override { return m_style.m_nFillStyle; }
    void SetFillStyle(SHORT style) override { m_style.m_nFillStyle = style; }
    LONG GetHatchColor() const override { return m_style.m_nHatchColor; }
    void SetHatchColor(LONG color) override { m_style.m_nHatchColor = color; }
    // 1 and 2 also reach the text list, whose icon-only switch is set for 2.
    void SetVisibleText(LONG mode);
    LONG GetVisibleText() const { return m_nVisibleText; }
    void SetVisibleFigure(BOOL visible) { m_bVisibleFigure = visible; }
    BOOL GetVisibleFigure() const { return m_bVisibleFigure; }
    // A change repaints the window.
    void SetVisibleResult(BOOL visible);
    BOOL GetVisibleResult() const { return m_bVisibleResult; }
    CKivOverlayList& GetTextList() { return m_textList; }
    CKivOverlayList& GetFigureList() { return m_figureList; }
    CKivResultList& GetResultList() { return m_resultList; }
    // The texts picked into the two selection slots and the picked figure;
    // null for none. The objects show themselves selected while they are.
    CMapObject* GetSelectedText(int slot) const { return m_pSelectedText[slot]; }
    void SetSelectedText(int slot, CMapObject* text);
    CMapObject* GetSelectedFigure() const { return m_pSelectedFigure; }
    void SetSelectedFigure(CMapObject* figure);

    // Overlays (2.103 of the control's design). Texts and figures are known
    // to hosts by the handles of their lists; an unknown or deleted handle
    // gives FALSE or 0. Positions are milliseconds of arc.
    //
    // A framed label (with an icon of the cache, 16 pixels for icon type 1
    // and 32 otherwise, when iconId is not 0), displaced to the text
    // position when pullout; 0 without a scroller or book, or where no
    // layer of the book has a block holding the point.
    LONG AddText(LONG latitude, LONG longitude, const CString& title, SHORT position, BOOL pullout,
                 LONG textLatitude, LONG textLongitude, LONG iconId, LONG iconType);
    // Figures of the first points of the arrays (a polygon closing its
    // ring), a circle of radius metres, a rectangle of two corners; with
    // keep style the figure takes a copy of the current style. 0 without a
    // book, for arrays that are not points integers, or for a keep-style
    // argument of another type.
    LONG AddPolyline(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                     const VARIANT& keepStyle) override;
    LONG AddPolygon(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                    const VARIANT& keepStyle) override;
    LONG AddCircle(LONG latitude, LONG longitude, double radius, const VARIANT& keepStyle);
    LONG AddRect(LONG topLatitude, LONG leftLongitude, LONG bottomLatitude, LONG rightLongitude,
                 const VARIANT& keepStyle);
    // The selections that hold it are cleared and its area repainted.
    BOOL DeleteText(LONG textId) override;
    BOOL DeleteFigure(LONG figureId);
    BOOL SetTextData(LONG textId, LONG data);
    LONG GetTextData(LONG textId) const;
    BOOL SetFigureData(LONG figureId, LONG data);
    LONG GetFigureData(LONG figureId) const;
    // The area is repainted around the change.
    BOOL SetTextEnable(LONG textId, BOOL enable);
    BOOL GetTextEnable(LONG textId) const;
    BOOL SetFigureEnable(LONG figureId, BOOL enable);
    BOOL GetFigureEnable(LONG figureId) const;
    // Search results (degrees); ClearResults repaints only while they show.
    CMapObject* AddResultText(double latitude, double longitude, const CString& text);
    void ClearResults();
    // The map of the client rectangle as a device-independent bitmap on the
    // clipboard; each failing step shows its message and answers FALSE.
    BOOL CopyToClipboard(const RECT& rect);
    void SetView(CKivMapView* view) { m_pView = view; }
    CKivMapView* GetView() const { return m_pView; }
    // The script controller, once it has registered itself; null before.
    void SetScriptControl(CKivScriptControl* control) { m_pScriptControl = control; }
    CKivScriptControl* GetScriptControl() const { return m_pScriptControl; }

    // The icon cache's two registered messages, which the control forwards.
    // An icon that came is given to every label that waits for it: the
    // host's texts and the script's points (TakeArrivedIcon).
    LRESULT OnIconDataReady(WPARAM wParam, LPARAM lParam);
    LRESULT OnIconProgress(WPARAM wParam, LPARAM lParam);

    CKivBookSource* GetModule() const { return m_pModule; }
    CKivMapSite* GetControl() const { return m_pControl; }

private:
    // The module closes the engine's area while it frees books and reopens
    // it afterwards.
    class CAreaHolder : public CKivAreaHolder {
    public:
        explicit CAreaHolder(CKivMapEngine& engine) : m_engine(engine) {}
        void CloseArea() override;
        void ReopenArea() override;

    private:
        CKivMapEngine& m_engine;
        CString m_strClosed;
        SHORT m_nPaletteId = -1;
    };

    bool IsAreaFiled(const CString& code) const override;
    CKivBook* OpenAreaBook(const CString& code) override;
    void ReleaseAreaBook(const CString& code) override;

    // The area and user-area collections over the module's shelf, none
    // without one.
    void MakeAreaCollections();
    // The palette collection over the module's shelf (kept without one).
    void MakePaletteCollection();
    void MakeMenuAndPalettes();
    // The shelf's palette at the place, else its first; none without.
    void PickPalette(SHORT id);
    void LoadBuiltInIcons();
    // The cache's icon of the id nearest to cx by cy, noted as in use: the
    // labels that show it point into the cache. Null for an unknown id.
    const CIconRecord* UseIcon(DWORD id, int cx, int cy);

    // Layer choice for a point by mode and scale (0: the current layer's);
    // mode 4 keeps the current layer for scale 0 and otherwise takes the
    // layer of the scale.
    CKivLayer* ChooseLayer(const CLatLong& point, LONG layerMode, LONG layerScale);
    // The end of every move once its layer is chosen: the layer made current
    // where its block holds the point (or by force), the point scrolled to
    // the window's centre less the offset (sheet units), the repaint, the
    // page, and LayerChanged when the layer is another than old. FALSE,
    // and no LayerChanged, when PageChanged's handler closed or changed the
    // area.
    BOOL ShowLayerAt(CKivLayer* layer, const CLatLong& point, bool force, const CDblPoint& offset,
                     const CKivLayer* old);
    BOOL MoveToRectHere(const CLatLong& centre, const CLatLong& corner1, const CLatLong& corner2, LONG scale,
                        LONG layerMode);
    // ownSerial follows the area serial through the area changes the move
    // makes itself; any other change is a handler's.
    BOOL MoveToRectAcrossAreas(const CLatLong& centre, const CLatLong& corner1, const CLatLong& corner2,
                               unsigned& ownSerial);
    // The layer of the smallest (or largest) scale that holds the window's
    // centre.
    CKivLayer* BestLayerAtCentre(bool smallest);
    void SetScrollExtent(const CKivLayer& layer);
    // The sheet point of a position with the layer's shown block.
    bool LatLongToSheet(const CKivLayer& layer, const CLatLong& position, CDblPoint& sheet) const;
    // The width and height, in plane metres of the current layer's block,
    // of the rectangle of the two corners; false without a layer.
    bool PlaneSize(const CLatLong& corner1, const CLatLong& corner2, CDblPoint& size) const;
    bool GetClientRect(RECT& rect) const;
    void Invalidate() const;
    LONG AddPointFigure(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points, const VARIANT& keepStyle,
                        bool polygon);
    // The figure listed with the style taken when asked, its area drawn.
    LONG ListFigure(CUserFigure* figure, BOOL keepStyle);
    void RedrawEntry(CMapObject* entry, BOOL erase);
    LONG ConvertPoints(const VARIANT& in1, const VARIANT& in2, SHORT points, VARIANT* out1, VARIANT* out2,
                       bool toWindow) const;

    CKivBookSource* m_pModule;
    CKivMapSite* m_pControl;
    CKivEngineObjects* m_pObjects;
    double m_dMagnify = 1.0;
    BOOL m_bScrollValid = FALSE;
    std::unique_ptr<CMapScroller> m_pScroller;
    COleDispatchDriver m_contextMenu;
    CKivMenuObject* m_pContextMenu = nullptr;  // the object m_contextMenu holds
    CKivPaletteFile* m_pCurrentPalette = nullptr;  // the shelf's
    double m_dMagnifyLimit = 16.0;
    COleDispatchDriver m_search;
    CKivOverlayList m_textList;
    CKivOverlayList m_figureList;
    CKivResultList m_resultList;
    CKivMapView* m_pView = nullptr;  // the control's, while its window lives
    CMapObject* m_pSelectedText[2] = {nullptr, nullptr};
    CMapObject* m_pSelectedFigure = nullptr;
    LONG m_nVisibleText = 1;
    BOOL m_bVisibleFigure = TRUE;
    BOOL m_bVisibleResult = TRUE;
    CString m_strSpecUse;
    BOOL m_bSpecialSearch = FALSE;
    BOOL m_bSpecialDrive = FALSE;
    CDrawStyle m_style;
    std::unique_ptr<CNamedIconCache> m_pIconCache;
    std::set<DWORD> m_usedIcons;  // the ids UseIcon gave out
    COleDispatchDriver m_iconCollect;
    COleDispatchDriver m_scriptController;
    CKivScriptControl* m_pScriptControl = nullptr;  // m_scriptController's
    CAreaHolder m_holder{*this};
    // The shelf the area and user-area collections list (the module's serial).
    unsigned m_nListedShelf = 0;
};

} // namespace vstrnct2
