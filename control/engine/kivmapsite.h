#pragma once
// What the second-edition map engine asks of the objects around it, kept to
// a few members each so that the engine runs in a test without a window,
// the automation library or the module object:
// - CKivMapSite, the control that owns the engine and the view: its window
//   and client area, its ambient state and the properties the view reads,
//   and the events the engine and the view fire;
// - CKivBookSource, the control module: the shared book shelf, the counted
//   opening and release of an area's book, the edition and the reload of
//   the shared data, and the list of area holders;
// - CKivEngineObjects, the maker of the automation objects the engine owns
//   but the automation library defines (the collections, the context menu,
//   the search object and the script controller). Each object comes back
//   with the one reference the engine then holds, or null while the
//   library has none to give; the engine answers null for it then.
// User-interface thread only.

#include "iconcache.h"

#include "foundation/kivmenuobject.h"

#include "platform/core/cstring.h"
#include "platform/core/rect.h"
#include "platform/core/wintypes.h"

class CKivBook;
class CWnd;
class IDispatch;

namespace vstrnct2 {

class CKivAreaHolder;
class CKivBookShelf;
class CKivMapEngine;

class CKivMapSite {
public:
    // The control's window object; null, or one without a window handle,
    // while the control is not shown.
    virtual CWnd* GetWindow() = 0;
    // The client rectangle; FALSE while the control has no window.
    virtual BOOL GetClientRect(RECT* rect) = 0;
    // Whether a program runs the control (not a designer), and whether the
    // control is enabled.
    virtual BOOL AmbientUserMode() = 0;
    virtual BOOL GetEnabled() = 0;
    // The ScrollBar, MouseScroll and DetailedArea properties.
    virtual BOOL GetScrollBar() = 0;
    virtual BOOL GetMouseScrollFlag() = 0;
    virtual BOOL GetDetailedArea() = 0;
    // Where automatic scrolling began, in client pixels, at each of its steps.
    virtual void SetScrollOrigin(const POINT& origin) = 0;

    virtual void FireLayerChanged(LONG oldScale, LONG newScale) = 0;
    virtual void FirePageChanged(const CString& oldPage, const CString& oldTitle, const CString& newPage,
                                 const CString& newTitle) = 0;
    virtual void FireAreaChanged(const CString& oldCode, const CString& newCode) = 0;
    // The window centre in plane metres after the view scrolled.
    virtual void FireMapScroll(double x, double y) = 0;
    // The script controller's events, each with one text; a site that
    // hosts no scripts lets them pass.
    virtual void FireScriptEvent(LONG /*eventId*/, const CString& /*text*/) {}

protected:
    ~CKivMapSite() = default;
};

class CKivBookSource {
public:
    // Null while the module has no shared data.
    virtual CKivBookShelf* GetBookShelf() const = 0;
    // The area's book, one open counted; null, counting nothing, when it
    // cannot be opened.
    virtual CKivBook* OpenBook(const char* code) = 0;
    virtual BOOL ReleaseBook(const char* code) = 0;
    // Changes whenever the shelf is freed: the books opened on it before
    // went with it (heldbooks.h).
    virtual unsigned GetShelfSerial() const = 0;

    virtual CString GetEditionName() const = 0;
    virtual void SetEdition(const char* name) = 0;
    // Builds the shared data afresh; the holders' areas are closed
    // meanwhile and reopened afterwards.
    virtual void ReloadSharedData() = 0;
    virtual void AddAreaHolder(CKivAreaHolder* holder) = 0;
    virtual void RemoveAreaHolder(CKivAreaHolder* holder) = 0;
    // Closes the modeless notice that asks for a book's disc, when it shows:
    // a page was drawn, so the disc is there.
    virtual void CloseNotice() = 0;

protected:
    ~CKivBookSource() = default;
};

class CKivEngineObjects {
public:
    virtual IDispatch* CreateAreaCollection(CKivMapEngine& engine) = 0;
    virtual IDispatch* CreateUserAreaCollection(CKivMapEngine& engine) = 0;
    // For the engine's open book; made also without one.
    virtual IDispatch* CreateLayerCollection(CKivMapEngine& engine, CKivBook* book) = 0;
    virtual IDispatch* CreatePaletteCollection(CKivMapEngine& engine) = 0;
    // Loaded from the menu resource of the identifier.
    virtual CKivMenuObject* CreateContextMenu(CKivMapEngine& engine, UINT menuId) = 0;
    virtual IDispatch* CreateSearch(CKivMapEngine& engine) = 0;
    // Over the engine's icon cache, which the engine keeps.
    virtual IDispatch* CreateIconCollection(CKivMapEngine& engine, CNamedIconCache& cache) = 0;
    virtual IDispatch* CreateScriptController(CKivMapEngine& engine) = 0;

protected:
    ~CKivEngineObjects() = default;
};

} // namespace vstrnct2
