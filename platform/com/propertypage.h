#pragma once
// Property pages: the design-time side of a control. A page is an object of
// its own class (made by class identifier like any other) that shows some
// properties of the objects a host gives it, by their names, in a window of
// its own inside the host's property frame, and writes the user's changes
// into every one of those objects when the host applies them. This
// interface is shaped after the original platform's but keeps only what a
// host of one process needs.

#include "bstr.h"
#include "unknown.h"

#include "platform/core/rect.h"
#include "platform/win/winmsg.h"

inline constexpr IID IID_IPropertyPage{0xB196B28D, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
// The system's page of a control's colour properties, which controls list
// among their pages; this platform has none, so a frame shows no tab for it.
inline constexpr CLSID CLSID_StockColorPage{0x0BE35201, 0x8F91, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};

// What the frame shows of a page: its title (the caller frees it) and the
// size its window asks for.
struct PROPPAGEINFO {
    BSTR pszTitle;
    SIZE size;
};

class IPropertyPage : public IUnknown {
public:
    // The objects whose properties the page edits (each asked for its
    // IDispatch, those without one left out); 0 objects lets go of them.
    virtual HRESULT SetObjects(ULONG count, IUnknown** objects) = 0;
    // Makes the page's window as a child of the parent at the rectangle
    // (the parent's client coordinates), filled from the first object.
    virtual HRESULT Activate(HWND parent, const RECT* rect, BOOL modal) = 0;
    // Destroys the page's window; what was not applied is lost.
    virtual HRESULT Deactivate() = 0;
    virtual HRESULT GetPageInfo(PROPPAGEINFO* info) = 0;
    // S_OK when the user changed something since the page was filled or
    // applied, else S_FALSE.
    virtual HRESULT IsPageDirty() = 0;
    // Checks the page's values (a value it refuses is told to the user and
    // its control gets the focus: E_FAIL, nothing written) and writes those
    // the user changed into every object. An object that refuses a value
    // is told to the user; its error is returned.
    virtual HRESULT Apply() = 0;

protected:
    ~IPropertyPage() = default;
};
