#pragma once
// The second-edition map control, "VstrnMap2.1", that hosts create by
// class: a thin automation and window shell around its engine (the open
// area, layer, palette, overlays and automation objects) and its view (the
// map's painting and the window's input). It has the properties of
// dispatch identifiers 1 to 28 and the stock ones, persists a few of them
// (version 1.1), checks area codes, hands its window's mouse, wheel, keys
// and timer to the view, and fires the control's events.
//
// The engine is made with the control and goes after the view. The
// control builds the module's shared data when it is made. Reference
// counted; apartment-threaded: user-interface thread only.

#include "kivengineobjects.h"

#include "control/engine/kivmapsite.h"

#include "controlcore/mapcontrolbase.h"

#include "platform/com/objectfactory.h"

#include <memory>

namespace vstrnct2 {

class CKivMapEngine;
class CKivMapView;
class CKivScriptControl;

class CKivMapCtrl : public controlcore::CMapControlOf<CKivMapSite> {
    DECLARE_OLECREATE_EX(CKivMapCtrl)
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
public:
    CKivMapCtrl();

    // What the engine and the view ask of the control (the window and the
    // events both editions fire are the base's).
    BOOL GetClientRect(RECT* rect) override;
    BOOL AmbientUserMode() override { return COleControl::AmbientUserMode(); }
    BOOL GetEnabled() override { return COleControl::GetEnabled(); }
    BOOL GetScrollBar() override { return m_bScrollBar; }
    BOOL GetMouseScrollFlag() override { return m_bMouseScroll; }
    BOOL GetDetailedArea() override { return m_bDetailedArea; }
    // Where automatic scrolling began (client pixels), kept beside the
    // view's scrolling state that IsScrolling reads; nothing else uses it.
    void SetScrollOrigin(const POINT& origin) override { m_ptScrollOrigin = origin; }
    void FireAreaChanged(const CString& oldCode, const CString& newCode) override
    {
        CMapControlBase::FireAreaChanged(oldCode, newCode);
    }
    void FireScriptEvent(LONG eventId, const CString& text) override;

protected:
    // The view first, then the engine.
    ~CKivMapCtrl() override;

    // Version 1.1 (the base's order), with VisibleText and VisibleFigure.
    void DoPropExchange(CPropExchange* pPX) override;
    void ExchangeVisibility(CPropExchange* pPX) override;
    // The visibility to the engine; the registered icons forgotten; the
    // ready state complete, told once.
    void TakeLoadedProperties() override;
    // Another palette is realised; another area realised and repainted.
    void ShowNewPalette() override;
    void ShowNewArea() override;
    // The map by the view and then the host's Paint; before the view, the
    // picture of no area and no event.
    void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid) override;
    // The icon cache's registered messages; the palette messages are the
    // base's.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    controlcore::CMapViewWindow* GetViewWindow() override;
    controlcore::CMapEngineBase& GetMapEngine() const override;
    // The script controller's hover tips end with the window.
    void OnDestroy() override;
    // The general and shape pages, then the stock colour page.
    std::span<const CLSID> GetPropPageIDs() const override;

    // The mouse (the base's messages): to the view, when there is one;
    // then the message's point, or while the view holds the mouse the last
    // screen point it saw, as the last mouse point. A move tells the
    // script controller first. A double click fires PickText and
    // PickFigure for what lies under it, then DblClick.
    void PassMouse(controlcore::MouseMessage message, UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    // pt is on the screen; the delta reaches the view signed; handled.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    // What a double click asks of the script controller: its object query in
    // pick mode, a point query in point input, else the object's link.
    void ScriptDoubleClick(CKivScriptControl& script, CPoint point);

    // Properties (AreaCode, LayerScale, the collections, the style,
    // PaletteID and BitmapMagnify are the base's).
    IDispatch* GetContextMenu();
    SHORT GetVisibleText() const { return m_nVisibleText; }
    void SetVisibleText(SHORT mode);
    LONG GetVisibleFigure() const { return m_bVisibleFigure; }
    void SetVisibleFigure(LONG visible);
    CString GetPageTitle() const;
    LONG GetDetailedAreaProperty() const { return m_bDetailedArea; }
    void SetDetailedArea(LONG detailed);
    IDispatch* GetIconCollect();
    IDispatch* GetSearchCollect();
    IDispatch* GetMPSControler();
    CString GetSpecUse() const;
    void SetSpecUse(LPCTSTR name);
    double GetLimitMagnify() const;
    void SetLimitMagnify(double limit);

    // Methods (101 to 146 and AboutBox), most handed to the engine or the
    // view. Positions are milliseconds of arc, metres plane metres of the
    // current block, x and y client pixels. Those handed to the engine as
    // they come are the base's.
    LONG AddText(LONG latitude, LONG longitude, LPCTSTR title, const VARIANT& iconId, const VARIANT& iconType);
    BOOL GetMouseLatLong(LONG* latitude, LONG* longitude);
    BOOL GetMousePoint(LONG* x, LONG* y);
    // All three deletions of figures are one.
    BOOL DeleteFigure(LONG figureId);
    // The host's context is found by its handle, so a handle that names no
    // context draws nothing and answers FALSE.
    BOOL GetMapImage(OLE_HANDLE hDC, LONG xDC, LONG yDC, LONG width, LONG height, LONG xMap, LONG yMap);
    LONG AddTextEx(LONG latitude, LONG longitude, LPCTSTR title, SHORT position, BOOL pullout, LONG textLatitude,
                   LONG textLongitude, const VARIANT& iconId, const VARIANT& iconType);
    BOOL MeterToLog(double x, double y, LONG* xLog, LONG* yLog);
    BOOL LogToMeter(LONG xLog, LONG yLog, double* x, double* y);
    BOOL GetMouseMeter(double* x, double* y);
    BOOL IncludeMeterPoint(double x, double y);
    BOOL GetMapImageWithLatLong(OLE_HANDLE hDC, LONG xDC, LONG yDC, LONG width, LONG height, LONG latitude,
                                LONG longitude, LONG layerScale);
    BOOL CopyToClipboard();
    BOOL CopyRectToClipboard(LONG left, LONG top, LONG width, LONG height);
    LONG AddCircle(LONG latitude, LONG longitude, double radius, const VARIANT& keepAttrib);
    LONG AddRect(LONG topLatitude, LONG leftLongitude, LONG bottomLatitude, LONG rightLongitude,
                 const VARIANT& keepAttrib);
    BOOL SetTextData(LONG textId, LONG data);
    LONG GetTextData(LONG textId);
    BOOL SetFigureData(LONG figureId, LONG data);
    LONG GetFigureData(LONG figureId);
    BOOL SetTextEnable(LONG textId, BOOL enable);
    BOOL GetTextEnable(LONG textId);
    BOOL SetFigureEnable(LONG figureId, BOOL enable);
    BOOL GetFigureEnable(LONG figureId);
    double GetArea(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points);
    double PointsDistance(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points);
    BOOL MoveToWithPos(LONG x, LONG y, LONG latitude, LONG longitude, LONG layerMode, LONG layerScale);
    BOOL ChangeBitmapMagnify(double magnification, BOOL update);
    // The version and area code that a CD-ROM's volume label names; FALSE,
    // both empty, for a drive that is no CD-ROM.
    BOOL GetCDInfo(LPCTSTR drive, VARIANT* version, VARIANT* areaCode);
    void AboutBox();

    // The window point in plane metres; FALSE without a mapper.
    BOOL PointToMeter(POINT point, double* x, double* y) const;

    CKivEngineObjectFactory m_objects;
    std::unique_ptr<CKivMapEngine> m_pEngine;
    std::unique_ptr<CKivMapView> m_pView;  // with the window
    SHORT m_nVisibleText = 1;
    BOOL m_bVisibleFigure = TRUE;
    POINT m_ptMouse{0, 0};  // client pixels
    POINT m_ptScrollOrigin{0, 0};
    LONG m_nReadyState = 1;  // loading, until the properties are loaded
};

} // namespace vstrnct2
