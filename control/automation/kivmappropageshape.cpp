#include "kivmappropageshape.h"

#include "platform/com/registration.h"
#include "resources/vstrnct2ocx/controlguids.h"

namespace vstrnct2 {

namespace {

constexpr UINT IDD_PAGE = 105;
constexpr UINT IDS_CAPTION = 40982;
constexpr UINT IDS_TYPENAME = 40981;

} // namespace

IMPLEMENT_OLECREATE_EX(CKivMapPropPageShape, "VSTRNMAP.VstrnMapPropPageShape", CLSID_VstrnMap2PropPageShape)

BOOL CKivMapPropPageShape::CKivMapPropPageShapeFactory::UpdateRegistry(BOOL bRegister)
{
    if (bRegister)
        return AfxOleRegisterPropertyPageClass(m_clsid, IDS_TYPENAME, afxRegApartmentThreading);
    return AfxOleUnregisterClass(m_clsid, nullptr);
}

CKivMapPropPageShape::CKivMapPropPageShape() : COlePropertyPage(IDD_PAGE, IDS_CAPTION) {}

} // namespace vstrnct2
