/*
 * Gives the property page its class factory and registry entry, and hands the base class the
 * dialog and caption resources to build from.
 */
#include "rodezuzaruzuzarive.h"

#include "controlcore/moduleregistration.h"

#include "resources/vstrnct2ocx/controlguids.h"

namespace vstrnct2 {

namespace {

// Dialogs and strings are numbered separately, so both can be 101.
constexpr UINT IDD_PAGE = 101;
constexpr UINT IDS_CAPTION = 101;
constexpr UINT IDS_TYPENAME = 4;

} // namespace

IMPLEMENT_OLECREATE_EX(ROdeZuzaruZuzaRive, "ZAZODORAZ.ZazOdorazPropPage.1", CLSID_ZazOdoraz2PropPage)

BOOL ROdeZuzaruZuzaRive::ROdeZuzaruZuzaRiveFactory::UpdateRegistry(BOOL bRegister)
{
    return UpdatePropertyPageRegistry(m_clsid, IDS_TYPENAME, bRegister);
}

ROdeZuzaruZuzaRive::ROdeZuzaruZuzaRive() : ROdeZuzaruZuzaRiveBase(IDD_PAGE, IDS_CAPTION) {}

} // namespace vstrnct2
