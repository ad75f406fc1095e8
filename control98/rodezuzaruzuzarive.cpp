#include "rodezuzaruzuzarive.h"

#include "platform/com/registration.h"
#include "resources/vstrn98ocx/controlguids.h"

namespace control98 {

namespace {

constexpr UINT IDD_PROPPAGE_ZAZODORAZ = 101;
constexpr UINT IDS_PROPPAGE_CAPTION = 101;   // "General"
constexpr UINT IDS_PROPPAGE_TYPENAME = 4;    // "ZazOdoraz Property Page"

} // namespace

IMPLEMENT_OLECREATE_EX(ROdeZuzaruZuzaRive, "ZAZODORAZ.ZazOdorazPropPage.1", CLSID_ZazOdorazPropPage)

BOOL ROdeZuzaruZuzaRive::ROdeZuzaruZuzaRiveFactory::UpdateRegistry(BOOL bRegister)
{
    if (bRegister)
        return AfxOleRegisterPropertyPageClass(m_clsid, IDS_PROPPAGE_TYPENAME, afxRegApartmentThreading);
    return AfxOleUnregisterClass(m_clsid, nullptr);
}

ROdeZuzaruZuzaRive::ROdeZuzaruZuzaRive() : ROdeZuzaruZuzaRiveBase(IDD_PROPPAGE_ZAZODORAZ, IDS_PROPPAGE_CAPTION) {}

} // namespace control98
