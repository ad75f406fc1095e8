/*
 * Registers the page as a COM class and gives the shared base page its dialog template and
 * caption; the base page supplies the behaviour.
 */
#include "kivmappropage.h"

#include "controlcore/moduleregistration.h"

#include "resources/vstrn98ocx/controlguids.h"

namespace control98 {

namespace {

constexpr UINT IDD_PROPPAGE_VSTRNMAP = 100;
// Equal to the template's number without a clash, since dialogs and strings are separate resource
// types.
constexpr UINT IDS_PROPPAGE_CAPTION = 100;   // "一般"
constexpr UINT IDS_PROPPAGE_TYPENAME = 2;    // "Vistrano98 Map Property Page"

} // namespace

IMPLEMENT_OLECREATE_EX(CKivMapPropPage, "VSTRNMAP.VstrnMapPropPage.1", CLSID_VstrnMapPropPage)

BOOL CKivMapPropPage::CKivMapPropPageFactory::UpdateRegistry(BOOL bRegister)
{
    return UpdatePropertyPageRegistry(m_clsid, IDS_PROPPAGE_TYPENAME, bRegister);
}

CKivMapPropPage::CKivMapPropPage() : CKivMapGeneralPage(IDD_PROPPAGE_VSTRNMAP, IDS_PROPPAGE_CAPTION, false) {}

} // namespace control98
