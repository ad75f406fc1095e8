#include "kivmapctrl.h"

#include "platform/com/registration.h"
#include "resources/vstrnct2ocx/controlguids.h"

namespace vstrnct2 {

namespace {

constexpr UINT IDS_TYPENAME = 1;
constexpr UINT IDB_TOOLBOX = 1;
// Activate when visible, set the client site first, inside-out, can't
// link inside, recompose on resize.
constexpr DWORD kMiscStatus = 0x20191;

} // namespace

IMPLEMENT_OLECREATE_EX(CKivMapCtrl, "VstrnMap2.1", CLSID_VstrnMap2)

BOOL CKivMapCtrl::CKivMapCtrlFactory::UpdateRegistry(BOOL bRegister)
{
    if (bRegister)
        return AfxOleRegisterControlClass(m_clsid, m_strProgID, IDS_TYPENAME, IDB_TOOLBOX, afxRegApartmentThreading,
                                          kMiscStatus, LIBID_VstrnMap2Lib, 1, 1);
    return AfxOleUnregisterClass(m_clsid, m_strProgID);
}

const CDispatchMap* CKivMapCtrl::GetDispatchMap() const
{
    static constexpr CDispatchMap kNone{DIID__DVstrnMap2, nullptr, 0};
    return &kNone;
}

const CDispatchMap* CKivMapCtrl::GetEventMap() const
{
    static constexpr CDispatchMap kNone{DIID__DVstrnMap2Events, nullptr, 0};
    return &kNone;
}

} // namespace vstrnct2
