#pragma once
// A map control's context-menu object as far as its engine builds and
// prepares the layer items and its control shows the menu and routes the
// commands (both controls). User-interface thread only.

#include "platform/core/wintypes.h"
#include "platform/win/winmsg.h"

class CMenu;
class IDispatch;

// The menu resource of the map's context menu; the command of its
// placeholder, where the layer items go, and of the first of them; and how
// many layer commands a control routes to its engine (41000 to 41020).
inline constexpr UINT kKivContextMenuId = 201;
inline constexpr UINT kKivFirstLayerCommand = 41000;
inline constexpr UINT kKivLayerCommands = 21;

class CKivMenuObject {
public:
    // The first popup of the loaded menu; NULL when none is loaded.
    virtual CMenu* GetPopupMenu() = 0;
    // Enables and unchecks every item of the first popup whose command lies
    // outside [first, first + count): the items the host added.
    virtual void EnableUserItems(UINT first, UINT count) = 0;
    // Whether the host lets the menu show.
    virtual BOOL IsEnabled() const = 0;
    // A command of an item the host added (outside [first, first + count))
    // posted to the host's notify window as WM_COMMAND; FALSE when it is
    // none of those or there is no such window.
    virtual BOOL NotifyCommand(WPARAM wParam, LPARAM lParam, UINT first, UINT count) = 0;
    // The object is an automation object: the engine holds one reference,
    // and releasing the last one ends it.
    virtual IDispatch* GetIDispatch(BOOL addRef) = 0;

protected:
    ~CKivMenuObject() = default;
};
