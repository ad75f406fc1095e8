/*
 * Ties the shared general page to this control's dialog and caption, and supplies the class
 * factory that registers the page and through which a host creates it.
 */
#include "kivmappropage.h"

#include "controlcore/moduleregistration.h"

#include "resources/vstrnct2ocx/controlguids.h"

namespace vstrnct2 {

namespace {

constexpr UINT IDD_PAGE = 100;
constexpr UINT IDS_CAPTION = 100;
constexpr UINT IDS_TYPENAME = 2;

} // namespace

IMPLEMENT_OLECREATE_EX(CKivMapPropPage, "VstrnMap2PropPage.1", CLSID_VstrnMap2PropPage)

BOOL CKivMapPropPage::CKivMapPropPageFactory::UpdateRegistry(BOOL bRegister)
{
    return UpdatePropertyPageRegistry(m_clsid, IDS_TYPENAME, bRegister);
}

CKivMapPropPage::CKivMapPropPage() : CKivMapGeneralPage(IDD_PAGE, IDS_CAPTION, true) {}

} // namespace vstrnct2
