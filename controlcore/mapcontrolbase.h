#pragma once
// What both map controls add to the framework's control alike:
// - in user mode the window shows only while the control is enabled;
// - the window's size, place, scroll bars, keys, mouse buttons and moves
//   go to the view (a left press fires PreMouseDown first), which
//   realises the palette when the window gains the focus, may take the
//   palette or sees another window change it;
// - a property browser offers Appearance and FillStyle by their named
//   values ("0 - ﾌﾗｯﾄ" and so on), each value its own cookie, and shows the
//   one at the current value; a value that has no name (a fill style the
//   engine took as it came) and every other property are shown as the
//   framework shows them;
// - the properties and methods that need nothing but the engine's open
//   area, its moves between layers, its palette, magnification, style and
//   collections, and the events that tell of them;
// - the persisted properties both keep, in their stored order, around the
//   edition's own.
// Each edition derives its control from CMapControlOf<its site> with the
// dispatch identifiers of its properties and events named below.
// Reference counted; apartment-threaded: user-interface thread only.

#include "mapenginebase.h"
#include "mapviewwindow.h"

#include "platform/com/olecontrol.h"

#include <span>

namespace controlcore {

// The mouse messages both controls hand their view.
enum class MouseMessage { LeftDown, LeftUp, MiddleDown, MiddleUp, RightDown, RightUp, Move };

class CMapControlBase : public COleControl {
protected:
    // The dispatch identifiers of the edition's properties the base answers
    // or names.
    struct PropertyIds {
        DISPID fillStyle;
        DISPID layerScale;
        DISPID scrollBar;
        DISPID mouseScroll;
        DISPID areaCode;
        DISPID paletteID;
    };
    // The identifiers of the edition's events the base fires.
    struct EventIds {
        DISPID areaChanged;
        DISPID layerChanged;
        DISPID paletteChanged;
        DISPID pageChanged;
        DISPID mapScroll;
        DISPID preMouseDown;
    };
    CMapControlBase(const PropertyIds& ids, const EventIds& events, COleModuleState& module = AfxGetOleModuleState())
        : COleControl(module), m_ids(ids), m_events(events)
    {
    }
    ~CMapControlBase() override;

    // Both controls are activated without flicker.
    DWORD GetControlFlags() override { return COleControl::GetControlFlags() | noFlickerActivate; }

    // The view the control made with its window; null before.
    virtual CMapViewWindow* GetViewWindow() = 0;
    // The engine the control made with it.
    virtual CMapEngineBase& GetMapEngine() const = 0;

    // What differs in how each edition's window takes another palette, and
    // another area, while it has a view.
    virtual void ShowNewPalette() = 0;
    virtual void ShowNewArea() = 0;
    // The edition's persisted properties between BitmapMagnify and
    // DetailedArea, and what it does with all it loaded (after the area,
    // scrolling, magnification and style are set, before a refused area
    // is raised).
    virtual void ExchangeVisibility(CPropExchange* pPX) = 0;
    virtual void TakeLoadedProperties() = 0;
    // The message to the edition's view, when there is one, and the point
    // the control then keeps as the mouse's, by the edition's rule.
    virtual void PassMouse(MouseMessage message, UINT nFlags, CPoint point) = 0;

    // The events both fire alike.
    void FireAreaChanged(const CString& oldCode, const CString& newCode);
    void FireLayerChanged(LONG oldScale, LONG newScale);
    void FirePageChanged(const CString& oldPage, const CString& oldTitle, const CString& newPage,
                         const CString& newTitle);
    void FireMapScroll(double x, double y);

    // The stock properties, then AreaCode, LayerScale, ScrollBar,
    // MouseScroll, BitmapMagnify, the edition's visibility, DetailedArea,
    // LineColor, LineWidth, FillColor, FillStyle and HatchColor, under the
    // edition's version. A loaded area code is set through the AreaCode
    // property, with its check, and the layer scale with it: a refused code
    // leaves the area (and layer) as it was, the other properties are still
    // taken, and the refusal is raised at the end.
    void ExchangeMapProperties(CPropExchange* pPX, DWORD version);

    // The properties and methods both editions answer alike from the
    // engine. A new layer (LayerScale, Zoom, Wide) is told to the host as
    // a change of the bound LayerScale and LayerChanged, and the control
    // counts as modified.
    CString GetAreaCode() const;
    // An empty code closes the area; a code no area of the shelf has is
    // refused with 0x800A0141 and a text naming the edition that holds it
    // or the code, and nothing changes. Another area is told as a change
    // of the bound AreaCode and AreaChanged.
    void SetAreaCode(LPCTSTR areaCode);
    IDispatch* GetAreaCollect();
    IDispatch* GetLayerCollect();
    IDispatch* GetPaletteCollect();
    IDispatch* GetUserAreaCollect();
    // Another palette is told as a change of the bound PaletteID and
    // PaletteChanged.
    SHORT GetPaletteID() const;
    void SetPaletteID(SHORT id);
    // A magnification the engine refuses is refused silently.
    double GetBitmapMagnify() const;
    void SetBitmapMagnify(double magnification);
    // The style of new figures and of the figures added without one of
    // their own: stored, those figures repainted when it changed, and the
    // control counts as modified even when the value was the same.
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
    LONG GetLayerScale() const { return CurrentLayerScale(); }
    void SetLayerScale(LONG scale);
    BOOL Zoom();
    BOOL Wide();
    // Asking tells nothing to the user: no message, no error.
    BOOL IsValidAreaCode(LPCTSTR areaCode);
    BOOL LatLongToMeter(LONG latitude, LONG longitude, double* x, double* y);
    BOOL MeterToLatLong(double x, double y, LONG* latitude, LONG* longitude);
    double GetAngle(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2);
    // Handed to the edition's engine as they come.
    BOOL MoveTo(LONG latitude, LONG longitude, LONG layerMode, LONG layerScale);
    BOOL DeleteText(LONG textId);
    LONG AddPolyline(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points, const VARIANT& keepAttrib);
    LONG AddPolygon(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points, const VARIANT& keepAttrib);
    BOOL GetLogPoint(LONG latitude, LONG longitude, LONG* x, LONG* y);
    BOOL GetLatLongPoint(LONG x, LONG y, LONG* latitude, LONG* longitude);
    LONG GetLogPointArray(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points, VARIANT* xs, VARIANT* ys);
    LONG GetLatLongPointArray(const VARIANT& xs, const VARIANT& ys, SHORT points, VARIANT* latitudes,
                              VARIANT* longitudes);
    double GetDistance(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2);

    // The ScrollBar and MouseScroll properties (persisted by the edition)
    // and the scroller's state that follows them; IsScrolling.
    LONG GetScrollBarProperty() const { return m_bScrollBar; }
    void SetScrollBar(LONG scrollBar);
    LONG GetMouseScroll() const { return m_bMouseScroll; }
    void SetMouseScroll(LONG mouseScroll);
    // The scroll bars and the live tracking as the two properties say.
    void ApplyScrollSettings();
    LONG GetIsScrolling();
    BOOL m_bScrollBar = TRUE;
    BOOL m_bMouseScroll = TRUE;
    // The DetailedArea property, persisted here; each edition's view draws
    // by it in its own way.
    BOOL m_bDetailedArea = FALSE;
    // The scale of the current layer's current block; 0 without.
    LONG GetLayerBlockScale();
    // The scale of the current layer; 0 without one.
    LONG CurrentLayerScale() const;

    void OnEnabledChanged() override;
    // The palette messages; an edition handles its own messages first.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMove(int x, int y) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The mouse: the view's handling (PassMouse) first, then the
    // framework's, which fires the stock mouse events. A left press fires
    // PreMouseDown with zeros before anything else.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMButtonDown(UINT nFlags, CPoint point) override;
    void OnMButtonUp(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    // The context menu (mapcontrolmenu.cpp) shows its first popup at the
    // point only while its object is enabled and an area is open; its layer
    // items (41000 to 41020) are prepared and run by the engine at the point
    // where it opened, and the commands of the items the host added go to
    // the host's notify window.
    void OnContextMenu(CWnd* pWnd, CPoint pos) override;
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnGetDisplayString(DISPID dispid, CString& strValue) override;
    BOOL OnGetPredefinedStrings(DISPID dispid, CStringArray* pStringArray, CDWordArray* pCookieArray) override;
    BOOL OnGetPredefinedValue(DISPID dispid, DWORD dwCookie, VARIANT* lpvarOut) override;

private:
    // The named values of a property; none for others.
    std::span<const char* const> NamesOf(DISPID dispid) const;
    // After a step between layers.
    BOOL LayerStepped(BOOL stepped, LONG oldScale);
    // A style value to the engine; the control counts as modified. The
    // figures drawn in the engine's style show another value at once.
    template <class T>
    void ChangeStyle(T (CMapEngineBase::*get)() const, void (CMapEngineBase::*set)(T), T value);

    const PropertyIds m_ids;
    const EventIds m_events;
};

// The control as its edition's engine and view see it through Site, the
// edition's interface: its window and the events both editions fire alike.
template <class Site>
class CMapControlOf : public CMapControlBase, public Site {
public:
    CWnd* GetWindow() override { return this; }
    void FireLayerChanged(LONG oldScale, LONG newScale) override
    {
        CMapControlBase::FireLayerChanged(oldScale, newScale);
    }
    void FirePageChanged(const CString& oldPage, const CString& oldTitle, const CString& newPage,
                         const CString& newTitle) override
    {
        CMapControlBase::FirePageChanged(oldPage, oldTitle, newPage, newTitle);
    }
    void FireMapScroll(double x, double y) override { CMapControlBase::FireMapScroll(x, y); }

protected:
    using CMapControlBase::CMapControlBase;
};

} // namespace controlcore
