#pragma once
// COleControl: a control, an automation object that is also a window. A
// host creates it by class identifier and has it make its window as a
// child of the host's window, with the child identifier the host chooses
// (CWnd::CreateControl). Besides its dispatch and event maps a control has
//   - the stock properties Appearance, BorderStyle, Enabled and hWnd and the
//     stock mouse events, each present when the control's maps list it
//     (DISP_STOCKPROP_..., EVENT_STOCK_...);
//   - bound properties, whose changes it tells to the sinks advised for
//     IPropertyNotifySink (BoundPropertyChanged), and the modified flag;
//   - persistence: DoPropExchange names the properties a host saves and
//     loads through a property bag (propexchange.h);
//   - the host's ambient properties (AmbientUserMode);
//   - drawing: the paint of its window calls OnDraw with a context on the
//     window's backing image;
//   - its property pages, which the "Properties" verb shows over it;
//   - what a property browser shows of its properties (IPerPropertyBrowsing):
//     the texts and values of the properties that have a few named values.
//
//   class CMyCtrl : public COleControl {
//       DECLARE_OLECREATE_EX(CMyCtrl)
//       DECLARE_DISPATCH_MAP()
//       DECLARE_EVENT_MAP()
//       ...
//   };
//   BEGIN_DISPATCH_MAP(CMyCtrl, IID_DMyCtrl)
//       DISP_STOCKPROP_ENABLED()
//       DISP_PROPERTY_EX_ID(CMyCtrl, "Level", 1, GetLevel, SetLevel, VT_I4)
//   END_DISPATCH_MAP()
//   BEGIN_EVENT_MAP(CMyCtrl, IID_DMyCtrlEvents)
//       EVENT_STOCK_MOUSEDOWN()
//   END_EVENT_MAP()
//
// The control is reference counted as any automation object. Its window
// lives from the host's DoVerb until Close, the last release, or the end of
// the host's window (the control then lives on without a window until its
// host lets go of it). User-interface thread only.

#include "automationobject.h"
#include "iolecontrol.h"
#include "iperpropertybrowsing.h"
#include "ipersist.h"
#include "propexchange.h"

#include "platform/core/arrays.h"
#include "platform/win/wnd.h"

#include <memory>
#include <span>

// The Button and Shift arguments of the stock mouse events.
enum : SHORT { LEFT_BUTTON = 1, RIGHT_BUTTON = 2, MIDDLE_BUTTON = 4 };
enum : SHORT { SHIFT_MASK = 1, CTRL_MASK = 2, ALT_MASK = 4 };

class COleControl : public CWnd,
                    public CAutomationObject,
                    public IOleObject,
                    public IPersistPropertyBag,
                    public IPerPropertyBrowsing {
    DECLARE_DYNAMIC(COleControl)
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    HRESULT SetClientSite(IOleClientSite* site) override;
    HRESULT DoVerb(LONG verb, HWND parent, UINT id, const RECT* position) override;
    HRESULT Close(DWORD saveOption) override;

    HRESULT InitNew() override;
    HRESULT Load(IPropertyBag* bag) override;
    HRESULT Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;
    HRESULT IsDirty() override;

    HRESULT GetDisplayString(DISPID dispid, BSTR* text) override;
    HRESULT GetPredefinedStrings(DISPID dispid, SAFEARRAY** strings, SAFEARRAY** cookies) override;
    HRESULT GetPredefinedValue(DISPID dispid, DWORD cookie, VARIANT* value) override;

    // Set by the control's changes of its properties; cleared when the
    // properties are loaded, reset, or saved for good.
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    BOOL IsModified() const { return m_bModified; }

protected:
    explicit COleControl(COleModuleState& module = AfxGetOleModuleState());
    ~COleControl() override;

    // Exchanges the stock properties that the dispatch map lists. A control
    // exchanges its version, calls this, then exchanges its own properties.
    virtual void DoPropExchange(CPropExchange* pPX);
    // The properties take their defaults (DoPropExchange from no bag).
    virtual void OnResetState();
    // How the control is activated: the framework's clipPaintDC, and, where
    // a control adds it, noFlickerActivate (a host's activation of the
    // active control does not repaint it).
    enum ControlFlags : DWORD { clipPaintDC = 2, noFlickerActivate = 8 };
    virtual DWORD GetControlFlags();
    // The classes of the control's property pages, in the order of their
    // tabs; none by default.
    virtual std::span<const CLSID> GetPropPageIDs() const;
    // What a property browser shows: the text for the property's current
    // value; its named values' texts with a cookie each; the value a cookie
    // stands for. FALSE (the base's answer) where the control has none.
    virtual BOOL OnGetDisplayString(DISPID dispid, CString& strValue);
    virtual BOOL OnGetPredefinedStrings(DISPID dispid, CStringArray* pStringArray, CDWordArray* pCookieArray);
    virtual BOOL OnGetPredefinedValue(DISPID dispid, DWORD dwCookie, VARIANT* lpvarOut);
    // The version of the control's data (MAKELONG(minor, major)); see
    // CPropExchange::ExchangeVersion.
    BOOL ExchangeVersion(CPropExchange* pPX, DWORD dwVersionDefault, BOOL bConvert = TRUE);

    // Tells the host that a bound property changed.
    void BoundPropertyChanged(DISPID dispid);
    // An ambient property of the host as vt (as COleDispatchDriver stores
    // results); FALSE when there is no host or it has no such property.
    BOOL GetAmbientProperty(DISPID dispid, VARTYPE vt, void* value);
    // Whether a program runs the control (rather than a designer places it);
    // TRUE when the host does not say.
    BOOL AmbientUserMode();

    // The stock properties; a value other than 0 or 1 for Appearance (flat,
    // 3D) or BorderStyle (none, single) is refused.
    SHORT GetAppearance() const { return m_nAppearance; }
    void SetAppearance(SHORT appearance);
    SHORT GetBorderStyle() const { return m_nBorderStyle; }
    void SetBorderStyle(SHORT borderStyle);
    BOOL GetEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL enabled);
    OLE_HANDLE GetHwnd() const { return static_cast<OLE_HANDLE>(m_hWnd); }
    // After Enabled changed; the base repaints the window.
    virtual void OnEnabledChanged();

    // The stock events, fired when the event map lists them.
    void FireMouseDown(SHORT button, SHORT shift, OLE_XPOS_PIXELS x, OLE_YPOS_PIXELS y);
    void FireMouseUp(SHORT button, SHORT shift, OLE_XPOS_PIXELS x, OLE_YPOS_PIXELS y);
    void FireMouseMove(SHORT button, SHORT shift, OLE_XPOS_PIXELS x, OLE_YPOS_PIXELS y);
    void FireDblClick();

    // The platform's own widget, never one of the control module's classes:
    // a widget whose deletion waits for Qt's event loop may outlive the
    // module, and must then have none of its code.
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) final;
    // Destroys the window before the object goes.
    void OnFinalRelease() override;
    // Tells the host that the window goes.
    void OnDestroy() override;
    // The paint: OnDraw with the client rectangle and what is invalid.
    void OnPaint() override;
    // Draws the control into the context: bounds is the control's client
    // rectangle in it, invalid the part that needs drawing. The base draws
    // nothing.
    virtual void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid);
    // The mouse messages fire the stock events: a press MouseDown (the
    // window holds the mouse while a button is down), a release MouseUp, a
    // move MouseMove with the buttons held, and a double click of the left
    // button DblClick in place of its MouseDown.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnRButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMButtonDown(UINT nFlags, CPoint point) override;
    void OnMButtonUp(UINT nFlags, CPoint point) override;
    void OnMButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;

private:
    BOOL HasStockEvent(DISPID dispid) const;
    // The stock events of a press (or a double click) and a release, then
    // the message's default handling.
    void ButtonDown(SHORT button, CPoint point, bool doubleClick = false);
    void ButtonUp(SHORT button, CPoint point);
    // Runs an exchange for the persistence calls, as an HRESULT.
    HRESULT Exchange(IPropertyBag* bag, BOOL loading);
    // After a stock property changed: the window repainted, the modified
    // flag set and the host told.
    void StockPropertyChanged(DISPID dispid);

    IOleClientSite* m_pClientSite = nullptr;
    std::unique_ptr<CConnectionPoint> m_pNotifyPoint;
    BOOL m_bModified = FALSE;
    DWORD m_dwVersionLoaded = 0;  // of the data last loaded
    SHORT m_nAppearance = 1;
    SHORT m_nBorderStyle = 0;
    BOOL m_bEnabled = TRUE;
    SHORT m_nButtonState = 0;  // the buttons held down
};

#define DISP_STOCKPROP_APPEARANCE()                                                                \
    DispatchProperty<CAutomationObject, ThisClass, &ThisClass::GetAppearance, &ThisClass::SetAppearance>( \
        "Appearance", DISPID_APPEARANCE, VT_I2),
#define DISP_STOCKPROP_BORDERSTYLE()                                                               \
    DispatchProperty<CAutomationObject, ThisClass, &ThisClass::GetBorderStyle, &ThisClass::SetBorderStyle>( \
        "BorderStyle", DISPID_BORDERSTYLE, VT_I2),
#define DISP_STOCKPROP_ENABLED()                                                                   \
    DispatchProperty<CAutomationObject, ThisClass, &ThisClass::GetEnabled, &ThisClass::SetEnabled>( \
        "Enabled", DISPID_ENABLED, VT_BOOL),
#define DISP_STOCKPROP_HWND()                                                                      \
    DispatchProperty<CAutomationObject, ThisClass, &ThisClass::GetHwnd, &ThisClass::SetNotSupported>( \
        "hWnd", DISPID_HWND, VT_I4),

#define EVENT_STOCK_MOUSEDOWN() DispatchEvent("MouseDown", DISPID_MOUSEDOWN, VTS_I2 VTS_I2 VTS_I4 VTS_I4),
#define EVENT_STOCK_MOUSEUP() DispatchEvent("MouseUp", DISPID_MOUSEUP, VTS_I2 VTS_I2 VTS_I4 VTS_I4),
#define EVENT_STOCK_MOUSEMOVE() DispatchEvent("MouseMove", DISPID_MOUSEMOVE, VTS_I2 VTS_I2 VTS_I4 VTS_I4),
#define EVENT_STOCK_DBLCLICK() DispatchEvent("DblClick", DISPID_DBLCLICK, VTS_NONE),
