/*
 * Registers the property page's class under its program and class identifiers and constructs it
 * with its dialog and caption. The factory passes bRegister on, so one method serves both
 * registering and unregistering.
 */
#include "rodezuzaruzuzarive.h"

#include "controlcore/moduleregistration.h"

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
    return UpdatePropertyPageRegistry(m_clsid, IDS_PROPPAGE_TYPENAME, bRegister);
}

ROdeZuzaruZuzaRive::ROdeZuzaruZuzaRive() : ROdeZuzaruZuzaRiveBase(IDD_PROPPAGE_ZAZODORAZ, IDS_PROPPAGE_CAPTION) {}

} // namespace control98
