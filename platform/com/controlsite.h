#pragma once
// COleControlSite: the host's side of one control (CWnd::CreateControl).
// It creates the control by class identifier through the registry, gives
// it the site, has it make its window as a child of the host's window with
// the host's child identifier, and attaches the host's window object to
// that window, which then stands for it. It calls the control by dispatch
// identifier for that window object, and passes the control's events to
// the host's window as OnCmdMsg(id, CN_EVENT, event), from where they reach
// the event-sink maps (eventsinkmap.h). It answers the control's ambient
// questions: a program runs the control (UserMode is TRUE).
//
// The window object owns its site. Closing the site (DestroyControl, or
// its end) closes the control and lets go of it; when the host's window
// goes first, the control's window goes with it, the window object is left
// without a window, and the control lives on until the site closes. A host
// must not close a control from inside one of its events.
// User-interface thread only.

#include "dispatchdriver.h"
#include "iolecontrol.h"

class CWnd;
class IConnectionPoint;

class COleControlSite {
public:
    explicit COleControlSite(CWnd& wndCtrl);
    ~COleControlSite();
    COleControlSite(const COleControlSite&) = delete;
    COleControlSite& operator=(const COleControlSite&) = delete;

    // Creates the control, its window hidden unless dwStyle has WS_VISIBLE,
    // and connects its events; on failure nothing is kept.
    HRESULT CreateControl(REFCLSID clsid, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CWnd* pParentWnd, UINT nID);
    // Closes the control and lets go of it; its window goes.
    void DestroyControl();

    // The control; null when there is none.
    IUnknown* GetControlUnknown() const { return m_pObject; }
    const COleDispatchDriver& GetDispatchDriver() const { return m_dispDriver; }

private:
    template <class... Others>
    class CSiteObject;
    class CClientSite;
    class CEventSink;

    // What the control tells through the COM objects below.
    void OnInPlaceActivate(HWND window);
    void OnInPlaceDeactivate();
    HRESULT OnEvent(DISPID dispid, DISPPARAMS* params, UINT* argumentError);
    void ConnectEvents();

    CWnd& m_wndCtrl;
    HWND m_hWndParent = 0;
    UINT m_nID = 0;
    IOleObject* m_pObject = nullptr;
    COleDispatchDriver m_dispDriver;
    // Each holds this site until DestroyControl cuts it off.
    CClientSite* m_pClientSite = nullptr;
    CEventSink* m_pEventSink = nullptr;
    IConnectionPoint* m_pEventPoint = nullptr;
    DWORD m_dwEventCookie = 0;
};
