#include "kivmapctrl.h"

#include "kivcontrolmodule.h"

#include "platform/com/registration.h"
#include "resources/vstrn98ocx/controlguids.h"

namespace control98 {

namespace {

constexpr UINT IDS_KIVMAP = 1;    // "Vistrano98 MapControl"
constexpr UINT IDB_KIVMAP = 1;    // its tool-box bitmap
// Activate when visible, set the client site first, inside-out, can't link
// inside, recompose on resize.
constexpr DWORD kMiscStatus = 0x20191;

} // namespace

IMPLEMENT_OLECREATE_EX(CKivMapCtrl, "VSTRNMAP.VstrnMap.1", CLSID_VstrnMap)

BOOL CKivMapCtrl::CKivMapCtrlFactory::UpdateRegistry(BOOL bRegister)
{
    if (bRegister)
        return AfxOleRegisterControlClass(m_clsid, m_strProgID, IDS_KIVMAP, IDB_KIVMAP, afxRegApartmentThreading,
                                          kMiscStatus, LIBID_Vistrano98ControlLib, 1, 0);
    return AfxOleUnregisterClass(m_clsid, m_strProgID);
}

BEGIN_DISPATCH_MAP(CKivMapCtrl, DIID__DVstrnMap)
    DISP_STOCKPROP_ENABLED()
    DISP_STOCKPROP_HWND()
END_DISPATCH_MAP()

CKivMapCtrl::CKivMapCtrl()
{
    if (CKivControlModule* module = GetControlModule()) {
        module->InitSharedData();
        module->AddControlWindow(this);
    }
}

// The module object ends after its controls unless the process ends with
// controls still alive; then there is no list to leave.
CKivMapCtrl::~CKivMapCtrl()
{
    if (CKivControlModule* module = GetControlModule())
        module->RemoveControlWindow(this);
}

} // namespace control98
