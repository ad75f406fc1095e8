// The module probe (controlcore/module/moduleprobe.h), compiled into
// vstrn98.ocx in test builds, with what only this edition's module object
// has: the list of live controls that a redraw is broadcast to.

#include "controlcore/module/moduleprobe.h"

#include "control98/kivbookcatalog.h"
#include "control98/kivbookentry.h"
#include "control98/kivbookshelf.h"
#include "control98/kivcontrolmodule.h"

#include "platform/com/objectfactory.h"
#include "platform/win/wnd.h"

namespace control98 {

struct CProbedModule {
    static CKivControlModule& Object() { return *GetControlModule(); }
    static CKivBookEntry* Entry(const CString& code)
    {
        const CKivBookShelf* shelf = Object().GetBookShelf();
        if (!shelf)
            return nullptr;
        CKivBookEntry* entry = shelf->m_pInstalled->Lookup(code);
        return entry ? entry : shelf->m_pUser->Lookup(code);
    }
};

class CKivModuleProbe : public CModuleProbeBase<CProbedModule> {
    DECLARE_OLECREATE_EX(CKivModuleProbe)
    DECLARE_DISPATCH_MAP()

private:
    static CKivControlModule& Module() { return CProbedModule::Object(); }
    void AddControlWindow(LONG hWnd) { Module().AddControlWindow(CWnd::FromHandle(static_cast<HWND>(hWnd))); }
    void RemoveControlWindow(LONG hWnd) { Module().RemoveControlWindow(CWnd::FromHandle(static_cast<HWND>(hWnd))); }
    void BroadcastRedraw() { Module().BroadcastRedraw(); }
};

BEGIN_DISPATCH_MAP(CKivModuleProbe, IID_DKivModuleProbe)
    MODULE_PROBE_METHODS(CKivModuleProbe)
    DISP_FUNCTION_ID(CKivModuleProbe, "AddControlWindow", dispidAddControlWindow, AddControlWindow, VT_EMPTY, VTS_I4)
    DISP_FUNCTION_ID(CKivModuleProbe, "RemoveControlWindow", dispidRemoveControlWindow, RemoveControlWindow, VT_EMPTY,
                     VTS_I4)
    DISP_FUNCTION_ID(CKivModuleProbe, "BroadcastRedraw", dispidBroadcastRedraw, BroadcastRedraw, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

IMPLEMENT_OLECREATE_EX(CKivModuleProbe, "KIVTEST.ModuleProbe", CLSID_KivModuleProbe)

// Never registered, so that the module's registration is what it ships.
BOOL CKivModuleProbe::CKivModuleProbeFactory::UpdateRegistry(BOOL) { return TRUE; }

} // namespace control98
