#pragma once
// The map control that hosts create by class identifier ("VSTRNMAP.VstrnMap.1"):
// a thin automation and window shell around its engine, which holds the
// open area, the layer, the palette, the overlays and the automation
// objects, and its view, which draws the map and takes the window's input.
// The control has the properties of dispatch identifiers 1 to 22, persists
// them, checks area codes, fires the events, and hands the engine the
// automation objects (collections and context menu) to own.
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

#include "platform/com/objectfactory.h"
#include "platform/com/olecontrol.h"

#include <memory>

namespace control98 {

class CKivControlModule;

class CKivMapCtrl : public COleControl, public CKivMapSite {
    DECLARE_OLECREATE_EX(CKivMapCtrl)
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
public:
    CKivMapCtrl();

    // What the engine and the view ask of the control.
    CWnd* GetWindow() override { return this; }
    CKivMapView* GetView() override { return m_pView.get(); }
    BOOL IsUserModeEnabled() override;
    void FireLayerChanged(LONG oldScale, LONG newScale) override;
    void FirePageChanged(const CString& oldPage, const CString& oldTitle, const CString& newPage,
                         const CString& newTitle) override;
    void FireMapScroll(double x, double y) override;
    void FireMapMoved(LONG latitude, LONG longitude, BOOL layerStep) override;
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

    // Version 1.0; a loaded area code is set through the AreaCode property,
    // with its check. A refused one leaves the area as it was, the other
    // properties are still taken, and the refusal is raised at the end.
    void DoPropExchange(CPropExchange* pPX) override;
    // In user mode the window shows only while the control is enabled.
    void OnEnabledChanged() override;
    // The map by the view and then the host's Paint; before the window has
    // a view, the picture of no area.
    void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid) override;
    // The reload after the disc message (an AreaChanged with an empty old
    // code) and the palette messages.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMove(int x, int y) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnSetFocus(CWnd* pOldWnd) override;

private:
    // Properties 1 to 22.
    CString GetAreaCode() const;
    // An empty code closes the area; a code no area of the shelf has is
    // refused with 0x800A0141 and a text naming the edition that holds it
    // or the code, and nothing changes.
    void SetAreaCode(LPCTSTR areaCode);
    IDispatch* GetAreaCollect();
    IDispatch* GetLayerCollect();
    LONG GetLayerScale() const;
    void SetLayerScale(LONG scale);
    LONG GetScrollBar() const { return m_bScrollBar; }
    void SetScrollBar(LONG scrollBar);
    LONG GetMouseScroll() const { return m_bMouseScroll; }
    void SetMouseScroll(LONG mouseScroll);
    IDispatch* GetContextMenu();
    LONG GetIsScrolling() const;
    LONG GetVisibleText() const { return m_bVisibleText; }
    void SetVisibleText(LONG visible);
    LONG GetVisiblePolyline() const { return m_bVisiblePolyline; }
    void SetVisiblePolyline(LONG visible);
    LONG GetVisiblePolygon() const { return m_bVisiblePolygon; }
    void SetVisiblePolygon(LONG visible);
    SHORT GetLineWidth() const;
    void SetLineWidth(SHORT width);
    SHORT GetFillStyle() const;
    void SetFillStyle(SHORT style);
    LONG GetLineColor() const;
    void SetLineColor(LONG color);
    LONG GetFillColor() const;
    void SetFillColor(LONG color);
    LONG GetHatchColor() const;
    void SetHatchColor(LONG color);
    IDispatch* GetPaletteCollect();
    SHORT GetPaletteID() const;
    void SetPaletteID(SHORT id);
    double GetBitmapMagnify() const;
    // A magnification outside 0.25 to 4.0 is refused silently, as before.
    void SetBitmapMagnify(double magnification);
    IDispatch* GetUserAreaCollect();
    CString GetPageTitle() const;
    LONG GetDetailedArea() const { return m_bDetailedArea; }
    void SetDetailedArea(LONG detailed);

    // The scale of the current layer, 0 without one.
    LONG CurrentLayerScale() const;
    // The scroll-bar and mouse-scroll settings handed to the scroller.
    void ApplyScrollSettings();
    // A visibility flag changed: stored here and in the engine, the map
    // repainted, the host told.
    void ChangeVisibility(BOOL& flag, LONG visible, void (CKivMapEngine::*set)(BOOL), DISPID dispid);
    void FireAreaChanged(const CString& oldCode);

    CKivControlModule* m_pModule;
    CKivAutomationObjects m_objects;
    std::unique_ptr<CKivMapEngine> m_pEngine;
    std::unique_ptr<CKivMapView> m_pView;  // with the window
    BOOL m_bScrollBar = TRUE;
    BOOL m_bMouseScroll = TRUE;
    BOOL m_bVisibleText = TRUE;
    BOOL m_bVisiblePolyline = TRUE;
    BOOL m_bVisiblePolygon = TRUE;
    BOOL m_bDetailedArea = FALSE;
};

} // namespace control98
