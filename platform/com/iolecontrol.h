#pragma once
// How a host and a control it holds meet besides automation. The host hands
// the control a client site (IOleObject::SetClientSite) and asks it for its
// window (DoVerb); the control tells the site when its window comes and
// goes, and asks the site's IDispatch for the ambient properties (the
// host's state, such as whether a program is running). A control tells the
// sinks advised for IPropertyNotifySink when a bound property changed.
// These interfaces are shaped after the original platform's but keep only
// what a host and a control of one process need.

#include "idispatch.h"

#include "platform/win/winmsg.h"

inline constexpr IID IID_IOleObject{0x00000112, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IOleClientSite{0x00000118, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPropertyNotifySink{
    0x9BFBBC02, 0xEFF1, 0x101A, {0x84, 0xED, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

// The verb that makes a control's window (hidden) in its host, and the one
// that shows its property pages.
constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;
constexpr LONG OLEIVERB_PROPERTIES = -7;

// What a host does with a closing control's data: nothing is saved here.
constexpr DWORD OLECLOSE_NOSAVE = 1;

// The host's side of one control.
class IOleClientSite : public IUnknown {
public:
    // The control's window exists now.
    virtual HRESULT OnInPlaceActivate(HWND window) = 0;
    // The control's window is being destroyed; it answers no more calls
    // on it.
    virtual HRESULT OnInPlaceDeactivate() = 0;

protected:
    ~IOleClientSite() = default;
};

class IOleObject : public IUnknown {
public:
    // The control holds the site (null: lets go of its site).
    virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
    // OLEIVERB_INPLACEACTIVATE: the control makes its window, hidden, as
    // child id of parent at position (in the parent's client coordinates),
    // unless it has one. OLEIVERB_PROPERTIES: the control's property pages
    // over it, in a modal frame owned by parent, until the user closes it.
    // E_NOTIMPL for other verbs.
    virtual HRESULT DoVerb(LONG verb, HWND parent, UINT id, const RECT* position) = 0;
    // The control destroys its window and lets go of its site.
    virtual HRESULT Close(DWORD saveOption) = 0;

protected:
    ~IOleObject() = default;
};

class IPropertyNotifySink : public IUnknown {
public:
    // The bound property changed.
    virtual HRESULT OnChanged(DISPID dispid) = 0;

protected:
    ~IPropertyNotifySink() = default;
};
