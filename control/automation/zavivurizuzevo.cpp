#include "zavivurizuzevo.h"

#include "platform/com/registration.h"
#include "resources/vstrnct2ocx/controlguids.h"

namespace vstrnct2 {

namespace {

constexpr UINT IDS_TYPENAME = 3;
constexpr UINT IDB_TOOLBOX = 2;
// Activate when visible, set the client site first, inside-out, can't
// link inside, recompose on resize.
constexpr DWORD kMiscStatus = 0x20191;
constexpr DWORD kVersion = MAKELONG(1, 1);

} // namespace

IMPLEMENT_OLECREATE_EX(ZAviVurizuZevo, "ZAZODORAZ.ZazOdorazCtrl.1", CLSID_ZazOdoraz2Ctrl)

BOOL ZAviVurizuZevo::ZAviVurizuZevoFactory::UpdateRegistry(BOOL bRegister)
{
    if (bRegister)
        return AfxOleRegisterControlClass(m_clsid, m_strProgID, IDS_TYPENAME, IDB_TOOLBOX, afxRegApartmentThreading,
                                          kMiscStatus, LIBID_VstrnMap2Lib, 1, 1);
    return AfxOleUnregisterClass(m_clsid, m_strProgID);
}

BEGIN_DISPATCH_MAP(ZAviVurizuZevo, DIID__DZazOdoraz2)
    DISP_FUNCTION_ID(ZAviVurizuZevo, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

// The control fires no events of its own.
const CDispatchMap* ZAviVurizuZevo::GetEventMap() const
{
    static constexpr CDispatchMap kNoEvents{DIID__DZazOdoraz2Events, nullptr, 0};
    return &kNoEvents;
}

ZAviVurizuZevo::ZAviVurizuZevo() : ZAviVurizuZevoBase(kVersion, CLSID_ZazOdoraz2PropPage, "0.71") {}

} // namespace vstrnct2
