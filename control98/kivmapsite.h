#pragma once
// What the map view engine and its view ask of the objects around them,
// kept to a few members each so that the engine and its drawing run in a
// test without the control or the module:
// - CKivMapSite, the control that owns the engine and the view: its window,
//   its mode, its events, and the automation objects it makes for the
//   engine to own;
// - CKivBookSource, the control module: the book shelf, the counted
//   opening and release of an area's book, and the one message that asks
//   for a disc;
// - CKivMenuObject, the control's context-menu object, as far as the
//   engine builds and prepares its layer items.
// User-interface thread only.

#include "foundation/kivmenuobject.h"

#include "platform/core/cstring.h"
#include "platform/core/rect.h"
#include "platform/core/wintypes.h"
#include "platform/win/winmsg.h"

class CKivBook;
class CMenu;
class CWnd;
class IDispatch;

namespace control98 {

class CKivBookShelf;
class CKivMapEngine;
class CKivMapView;

class CKivMapSite {
public:
    // The control's window object, which has a window (GetSafeHwnd) only
    // while the control is shown; never NULL.
    virtual CWnd* GetWindow() = 0;
    // The view the control made with its window; NULL before.
    virtual CKivMapView* GetView() = 0;
    // Whether a program runs the control (not a designer) and it is enabled.
    virtual BOOL IsUserModeEnabled() = 0;

    virtual void FireLayerChanged(LONG oldScale, LONG newScale) = 0;
    virtual void FirePageChanged(const CString& oldPage, const CString& oldTitle, const CString& newPage,
                                 const CString& newTitle) = 0;
    // The window centre in world metres while the map scrolls; where the
    // map went (thousandths of a second of arc), layerStep after a step of
    // the layer.
    virtual void FireMapScroll(double x, double y) = 0;
    virtual void FireMapMoved(LONG latitude, LONG longitude, BOOL layerStep) = 0;
    // The control's last mouse position (client pixels), which the view sets
    // to the automatic-scroll origin while that runs.
    virtual void SetMousePoint(const POINT& point) = 0;

    // The automation objects the engine owns, each returned with the one
    // reference the engine then holds.
    virtual IDispatch* CreateAreaCollection() = 0;
    virtual IDispatch* CreateUserAreaCollection() = 0;
    virtual IDispatch* CreateLayerCollection(CKivBook* book, CKivMapEngine* engine) = 0;
    virtual IDispatch* CreatePaletteCollection(CKivMapEngine* engine) = 0;
    // Loaded from the menu resource of the identifier.
    virtual CKivMenuObject* CreateContextMenu(UINT menuId) = 0;

protected:
    ~CKivMapSite() = default;
};

class CKivBookSource {
public:
    // NULL when the module has none.
    virtual CKivBookShelf* GetBookShelf() = 0;
    // The area's book, one opening counted; NULL (and nothing counted) when
    // it cannot be opened.
    virtual CKivBook* OpenBook(const CString& code) = 0;
    virtual void ReleaseBook(const CString& code) = 0;
    // The modeless message that asks for the disc or tells that the area
    // cannot be used: shown with the text when it is not showing yet, and
    // brought to the front either way.
    virtual void ShowMediaMessage(const CString& message, CWnd* parent) = 0;
    // Closed when it is showing.
    virtual void CloseMediaMessage() = 0;

protected:
    ~CKivBookSource() = default;
};

} // namespace control98
