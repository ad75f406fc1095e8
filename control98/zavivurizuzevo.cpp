/*
 * Binds the control to its class factory, registry entries and dispatch map, with AboutBox as the
 * one dispatch entry added here to what the base class does.
 */
#include "zavivurizuzevo.h"

#include "controlcore/moduleregistration.h"

#include "resources/vstrn98ocx/controlguids.h"

namespace control98 {

namespace {

constexpr UINT IDS_ZAZODORAZ = 3;   // "ZazOdoraz Control"
constexpr UINT IDB_ZAZODORAZ = 2;   // its tool-box bitmap
// The major version goes in the high word and the minor in the low: 0x00010000 for 1.0.
constexpr DWORD kVersion = MAKELONG(0, 1);

} // namespace

IMPLEMENT_OLECREATE_EX(ZAviVurizuZevo, "ZAZODORAZ.ZazOdorazCtrl.1", CLSID_ZazOdorazCtrl)

BOOL ZAviVurizuZevo::ZAviVurizuZevoFactory::UpdateRegistry(BOOL bRegister)
{
    return UpdateControlRegistry(m_clsid, m_strProgID, IDS_ZAZODORAZ, IDB_ZAZODORAZ, LIBID_Vistrano98ControlLib, 1,
                                 0, bRegister);
}

BEGIN_DISPATCH_MAP(ZAviVurizuZevo, DIID__DZazOdoraz)
    DISP_FUNCTION_ID(ZAviVurizuZevo, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

// The control fires no events of its own.
const CDispatchMap* ZAviVurizuZevo::GetEventMap() const
{
    // Static, because the caller receives its address and uses it after the return.
    static constexpr CDispatchMap kNoEvents{DIID__DZazOdorazEvents, nullptr, 0};
    return &kNoEvents;
}

ZAviVurizuZevo::ZAviVurizuZevo() : ZAviVurizuZevoBase(kVersion, CLSID_ZazOdorazPropPage, nullptr) {}

} // namespace control98
