/*
 * Adds the two visibility rows to the shared shape page and carries their values between the check
 * boxes and the control's properties. The rows must exist before the exchange, which finds them by
 * the same identifiers.
 */
#include "kivmappropageshape.h"

#include "controlcore/kivmappropageids.h"
#include "controlcore/kivpagecontrols.h"
#include "controlcore/moduleregistration.h"

#include "platform/win/dataexchange.h"
#include "resources/vstrnct2ocx/controlguids.h"

#include <QtWidgets/QCheckBox>

namespace vstrnct2 {

namespace {

constexpr UINT IDD_PAGE = 105;
constexpr UINT IDS_CAPTION = 40982;
constexpr UINT IDS_TYPENAME = 40981;

} // namespace

IMPLEMENT_OLECREATE_EX(CKivMapPropPageShape, "VSTRNMAP.VstrnMapPropPageShape", CLSID_VstrnMap2PropPageShape)

BOOL CKivMapPropPageShape::CKivMapPropPageShapeFactory::UpdateRegistry(BOOL bRegister)
{
    return UpdatePropertyPageRegistry(m_clsid, IDS_TYPENAME, bRegister);
}

CKivMapPropPageShape::CKivMapPropPageShape() : CKivMapShapePage(IDD_PAGE, IDS_CAPTION) {}

void CKivMapPropPageShape::AddVisibilityRows(QFormLayout* rows)
{
    AddPageCheck(rows, IDC_VISIBLETEXT, "VisibleText:")->setTristate(true);
    AddPageCheck(rows, IDC_VISIBLEFIGURE, "VisibleFigure:");
}

void CKivMapPropPageShape::ExchangeVisibility(CDataExchange* pDX)
{
    // Each property call comes before its box's call: on loading, it fills the member that the box
    // then shows.
    DDP_CheckState(pDX, IDC_VISIBLETEXT, m_nVisibleText, "VisibleText");
    DDX_Check(pDX, IDC_VISIBLETEXT, m_nVisibleText);
    DDP_Check(pDX, IDC_VISIBLEFIGURE, m_bVisibleFigure, "VisibleFigure");
    DDX_Check(pDX, IDC_VISIBLEFIGURE, m_bVisibleFigure);
}

} // namespace vstrnct2
