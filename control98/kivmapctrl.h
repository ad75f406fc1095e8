#pragma once
// The map control that hosts create by class identifier ("VSTRNMAP.VstrnMap.1"):
// a thin automation and window shell around its engine, which holds the
// open area, the layer, the palette, the overlays and the automation
// objects, and its view, which draws the map and takes the window's input.
// The control has the properties of dispatch identifiers 1 to 22 and the
// methods 23 to 50, persists the properties, checks area codes, hands its
// window's mouse, keys and timer to the view and shows the context menu,
// fires the events, and hands the engine the automation objects
// (collections and context menu) to own. Its "General" and "Shape" property
// pages edit it at design time.
//
// Its automation objects may outlive it in the host's hands: the control
// cuts their link when it ends (and a layer item's when another area is set
// up), so that they answer as empty instead of reaching what is gone.
//
// A control builds the module's shared data when it is made, and is in the
// module's list of live controls from its construction to its destruction,
// so that the redraw broadcast reaches its window. Reference counted;
// apartment-threaded: user-interface thread only.

#include "kivautomationobjects.h"
#include "kivmapsite.h"

#include "controlcore/mapcontrolbase.h"

#include "platform/com/objectfactory.h"

#include <memory>

class CLatLong;

namespace control98 {

class CKivControlModule;

class CKivMapCtrl : public controlcore::CMapControlOf<CKivMapSite> {
    DECLARE_OLECREATE_EX(CKivMapCtrl)
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
public:
    CKivMapCtrl();

    // What the engine and the view ask of the control (the window and the
    // events both editions fire are the base's).
    CKivMapView* GetView() override { return m_pView.get(); }
    BOOL IsUserModeEnabled() override;
    void FireMapMoved(LONG latitude, LONG longitude, BOOL layerStep) override;
    void SetMousePoint(const POINT& point) override { m_ptMouse = point; }
    IDispatch* CreateAreaCollection() override { return m_objects.CreateAreaCollection(); }
    IDispatch* CreateUserAreaCollection() override { return m_objects.CreateUserAreaCollection(); }
    IDispatch* CreateLayerCollection(CKivBook* book, CKivMapEngine* engine) override
    {
        return m_objects.CreateLayerCollection(book, engine);
    }
    IDispatch* CreatePaletteCollection(CKivMapEngine*) override { return m_objects.CreatePaletteCollection(); }
    CKivMenuObject* CreateContextMenu(UINT menuId) override { return m_objects.CreateContextMenu(menuId); }

protected:
    ~CKivMapCtrl() override;

    // Version 1.0 (the base's order), with the three visibility flags.
    void DoPropExchange(CPropExchange* pPX) override;
    void ExchangeVisibility(CPropExchange* pPX) override;
    // The flags to the engine, and DetailedArea to the view.
    void TakeLoadedProperties() override;
    // Another palette or area repaints the map.
    void ShowNewPalette() override;
    void ShowNewArea() override;
    // The map by the view and then the host's Paint; before the window has
    // a view, the picture of no area.
    void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid) override;
    // The reload after the disc message (an AreaChanged with an empty old
    // code); the palette messages are the base's.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    controlcore::CMapViewWindow* GetViewWindow() override;
    controlcore::CMapEngineBase& GetMapEngine() const override;
    // The "General" and "Shape" pages, then the stock colour page.
    std::span<const CLSID> GetPropPageIDs() const override;

    // The mouse (the base's messages): to the view, then the point
    // remembered, for the left and middle buttons and moves the
    // automatic-scroll origin while that runs. A double click fires
    // PickText, PickPolyline and PickPolygon for what lies under it, then
    // DblClick.
    void PassMouse(controlcore::MouseMessage message, UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    // pt is on the screen; the wheel counts as handled.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    // Properties 1 to 22 (AreaCode, LayerScale, the collections, the style,
    // PaletteID and BitmapMagnify are the base's).
    IDispatch* GetContextMenu();
    LONG GetVisibleText() const { return m_bVisibleText; }
    void SetVisibleText(LONG visible);
    LONG GetVisiblePolyline() const { return m_bVisiblePolyline; }
    void SetVisiblePolyline(LONG visible);
    LONG GetVisiblePolygon() const { return m_bVisiblePolygon; }
    void SetVisiblePolygon(LONG visible);
    CString GetPageTitle() const;
    LONG GetDetailedArea() const { return m_bDetailedArea; }
    void SetDetailedArea(LONG detailed);

    // Methods 23 to 50. Positions are thousandths of a second of arc, plane
    // positions metres of the current layer's projection, window positions
    // client pixels. What needs a map answers FALSE (0) without one. Those
    // handed to the engine as they come are the base's.
    LONG AddText(LONG latitude, LONG longitude, LPCTSTR title);
    // Where the mouse was last, truncated to whole thousandths; longitudes
    // west of -30 degrees lie east of 180.
    BOOL GetMouseLatLong(LONG* latitude, LONG* longitude);
    // The last mouse position, set in any case; whether it lies in the
    // client area.
    BOOL GetMousePoint(LONG* x, LONG* y);
    BOOL DeletePolyline(LONG polylineId);
    BOOL DeletePolygon(LONG polygonId);
    // The map drawn into the host's context (a handle of the process's
    // table; an unknown one draws nothing): the current view with the
    // window pixel (xMap, yMap) at the rectangle's corner, or centred on the
    // position at the layer of the scale. A GetMapImageConstants value.
    LONG GetMapImage(LONG hDC, LONG xDC, LONG yDC, LONG width, LONG height, LONG xMap, LONG yMap);
    LONG AddTextEx(LONG latitude, LONG longitude, LPCTSTR title, SHORT position, LONG pullout, LONG textLatitude,
                   LONG textLongitude);
    BOOL MeterToLog(double x, double y, LONG* xLog, LONG* yLog);
    BOOL LogToMeter(LONG xLog, LONG yLog, double* x, double* y);
    BOOL GetMouseMeter(double* x, double* y);
    // Whether the plane point lies in the range the map scrolls in, edges
    // included.
    BOOL IncludeMeterPoint(double x, double y);
    LONG GetMapImageWithLatLong(LONG hDC, LONG xDC, LONG yDC, LONG width, LONG height, LONG latitude,
                                LONG longitude, LONG layerScale);
    void AboutBox();

    // The map rendered into a host's context.
    LONG RenderInto(LONG hDC, LONG xDC, LONG yDC, LONG width, LONG height, const POINT* mapOrigin,
                    const CLatLong* position, LONG layerScale);
    // A window point in plane metres of the current layer.
    BOOL PointToMeter(POINT point, double* x, double* y) const;
    // A mouse message to the view's handler, and its point remembered: as
    // given, or (for the left and middle buttons and moves) the automatic
    // scroll's origin while that runs.
    void ForwardMouse(void (CKivMapView::*handler)(UINT, int, int), UINT nFlags, CPoint point, bool followAutoScroll);

    // A visibility flag changed: stored here and in the engine, the map
    // repainted, the host told.
    void ChangeVisibility(BOOL& flag, LONG visible, void (CKivMapEngine::*set)(BOOL), DISPID dispid);

    CKivControlModule* m_pModule;
    CKivAutomationObjects m_objects;
    std::unique_ptr<CKivMapEngine> m_pEngine;
    std::unique_ptr<CKivMapView> m_pView;  // with the window
    POINT m_ptMouse{0, 0};                  // client pixels
    BOOL m_bVisibleText = TRUE;
    BOOL m_bVisiblePolyline = TRUE;
    BOOL m_bVisiblePolygon = TRUE;
};

} // namespace control98
