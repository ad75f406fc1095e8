/*
 * Ties the second control to its factory, registry entry, dispatch map and property page; the base
 * class does the rest.
 */
#include "zavivurizuzevo.h"

#include "controlcore/moduleregistration.h"

#include "resources/vstrnct2ocx/controlguids.h"

namespace vstrnct2 {

namespace {

constexpr UINT IDS_TYPENAME = 3;
constexpr UINT IDB_TOOLBOX = 2;
constexpr DWORD kVersion = MAKELONG(1, 1);

} // namespace

IMPLEMENT_OLECREATE_EX(ZAviVurizuZevo, "ZAZODORAZ.ZazOdorazCtrl.1", CLSID_ZazOdoraz2Ctrl)

BOOL ZAviVurizuZevo::ZAviVurizuZevoFactory::UpdateRegistry(BOOL bRegister)
{
    // The pair 1, 1 is the type library version and must match the one DllRegisterServer
    // registers.
    return UpdateControlRegistry(m_clsid, m_strProgID, IDS_TYPENAME, IDB_TOOLBOX, LIBID_VstrnMap2Lib, 1, 1, bRegister);
}

BEGIN_DISPATCH_MAP(ZAviVurizuZevo, DIID__DZazOdoraz2)
    DISP_FUNCTION_ID(ZAviVurizuZevo, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

// The control fires no events of its own.
const CDispatchMap* ZAviVurizuZevo::GetEventMap() const
{
    // Static, because the caller keeps a pointer to it after the return; the null entry table goes
    // with a count of 0.
    static constexpr CDispatchMap kNoEvents{DIID__DZazOdoraz2Events, nullptr, 0};
    return &kNoEvents;
}

ZAviVurizuZevo::ZAviVurizuZevo() : ZAviVurizuZevoBase(kVersion, CLSID_ZazOdoraz2PropPage, "0.71") {}

} // namespace vstrnct2
