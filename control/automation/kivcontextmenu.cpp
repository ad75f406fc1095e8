/*
 * Connects the dispatch IDs a host calls to the context menu's handlers; the parameter types
 * listed must agree with the handlers' signatures, since arguments are passed on by this table.
 */
#include "kivcontextmenu.h"

#include "resources/vstrnct2ocx/controlguids.h"

namespace vstrnct2 {

BEGIN_DISPATCH_MAP(CKivContextMenu, DIID__DContextMenu)
    DISP_PROPERTY_EX_ID(CKivContextMenu, "Enabled", 1, GetEnabled, SetEnabled, VT_BOOL)
    DISP_PROPERTY_EX_ID(CKivContextMenu, "NotifyWnd", 2, GetNotifyWnd, SetNotifyWnd, VT_I4)
    DISP_FUNCTION_ID(CKivContextMenu, "AddMenuTop", 101, AddMenuTop, VT_BOOL, VTS_I4 VTS_I4 VTS_BSTR)
    DISP_FUNCTION_ID(CKivContextMenu, "AddMenuTail", 102, AddMenuTail, VT_BOOL, VTS_I4 VTS_I4 VTS_BSTR)
    DISP_FUNCTION_ID(CKivContextMenu, "DeleteMenu", 103, DeleteMenu, VT_BOOL, VTS_I4)
END_DISPATCH_MAP()

} // namespace vstrnct2
