#pragma once
// What both map controls add to the framework's control alike:
// - in user mode the window shows only while the control is enabled;
// - the window's size, place, scroll bars and keys go to the view, which
//   realises the palette when the window gains the focus, may take the
//   palette or sees another window change it;
// - a property browser offers Appearance and FillStyle by their named
//   values ("0 - ﾌﾗｯﾄ" and so on), each value its own cookie, and shows the
//   one at the current value; a value that has no name (a fill style the
//   engine took as it came) and every other property are shown as the
//   framework shows them;
// - the properties and methods that need nothing but the engine's open
//   area and its moves between layers.
// Each edition derives its control from this one with the dispatch
// identifiers of its properties named below. Reference counted;
// apartment-threaded: user-interface thread only.

#include "mapenginebase.h"
#include "mapviewwindow.h"

#include "platform/com/olecontrol.h"

#include <span>

namespace controlcore {

class CMapControlBase : public COleControl {
protected:
    // The dispatch identifiers of the edition's properties the base answers
    // or names.
    struct PropertyIds {
        DISPID fillStyle;
        DISPID layerScale;
        DISPID scrollBar;
        DISPID mouseScroll;
    };
    explicit CMapControlBase(const PropertyIds& ids, COleModuleState& module = AfxGetOleModuleState())
        : COleControl(module), m_ids(ids)
    {
    }
    ~CMapControlBase() override;

    // The FillStyle property.
    virtual SHORT GetFillStyle() const = 0;
    // The view the control made with its window; null before.
    virtual CMapViewWindow* GetViewWindow() = 0;
    // The engine the control made with it.
    virtual CMapEngineBase& GetMapEngine() const = 0;
    virtual void FireLayerChanged(LONG oldScale, LONG newScale) = 0;

    // The properties and methods both editions answer alike from the
    // engine. A new layer (LayerScale, Zoom, Wide) is told to the host as
    // a change of the bound LayerScale and LayerChanged, and the control
    // counts as modified.
    CString GetAreaCode() const;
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
    BOOL OnGetDisplayString(DISPID dispid, CString& strValue) override;
    BOOL OnGetPredefinedStrings(DISPID dispid, CStringArray* pStringArray, CDWordArray* pCookieArray) override;
    BOOL OnGetPredefinedValue(DISPID dispid, DWORD dwCookie, VARIANT* lpvarOut) override;

private:
    // The named values of a property; none for others.
    std::span<const char* const> NamesOf(DISPID dispid) const;
    // After a step between layers.
    BOOL LayerStepped(BOOL stepped, LONG oldScale);

    const PropertyIds m_ids;
};

} // namespace controlcore
