/*
 * Binds the names and dispatch ids that hosts use for the context menu to methods inherited from
 * the base class, AddMenuTop and AddMenuTail sharing one signature of two longs and a string.
 */
#include "kivcontextmenu.h"

#include "resources/vstrn98ocx/controlguids.h"

namespace control98 {

BEGIN_DISPATCH_MAP(CKivContextMenu, DIID__DKivContextMenu)
    DISP_PROPERTY_EX_ID(CKivContextMenu, "Enabled", 1, GetEnabled, SetEnabled, VT_BOOL)
    DISP_PROPERTY_EX_ID(CKivContextMenu, "NotifyWnd", 2, GetNotifyWnd, SetNotifyWnd, VT_I4)
    DISP_FUNCTION_ID(CKivContextMenu, "AddMenuTop", 3, AddMenuTop, VT_BOOL, VTS_I4 VTS_I4 VTS_BSTR)
    DISP_FUNCTION_ID(CKivContextMenu, "AddMenuTail", 4, AddMenuTail, VT_BOOL, VTS_I4 VTS_I4 VTS_BSTR)
    DISP_FUNCTION_ID(CKivContextMenu, "DeleteMenu", 5, DeleteMenu, VT_BOOL, VTS_I4)
END_DISPATCH_MAP()

} // namespace control98
