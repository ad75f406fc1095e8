/*
 * Registers the shape page as a COM class and adds to the shared base page three check boxes, one
 * for each kind of figure that can be hidden. AddVisibilityRows makes the boxes, and
 * ExchangeVisibility carries their state between the control's properties, the members and the
 * boxes by the same identifiers.
 */
#include "kivmappropageshape.h"

#include "controlcore/kivmappropageids.h"
#include "controlcore/kivpagecontrols.h"
#include "controlcore/moduleregistration.h"

#include "platform/win/dataexchange.h"
#include "resources/vstrn98ocx/controlguids.h"

namespace control98 {

namespace {

constexpr UINT IDD_PROPPAGE_SHAPE = 105;
constexpr UINT IDS_PROPPAGE_CAPTION = 40982;  // "図形"
constexpr UINT IDS_PROPPAGE_TYPENAME = 40981; // "Vistrano98 Shape Property Page"

} // namespace

IMPLEMENT_OLECREATE_EX(CKivMapPropPageShape, "VSTRNMAP.VstrnMapPropPageShape", CLSID_VstrnMapPropPageShape)

BOOL CKivMapPropPageShape::CKivMapPropPageShapeFactory::UpdateRegistry(BOOL bRegister)
{
    return UpdatePropertyPageRegistry(m_clsid, IDS_PROPPAGE_TYPENAME, bRegister);
}

CKivMapPropPageShape::CKivMapPropPageShape() : CKivMapShapePage(IDD_PROPPAGE_SHAPE, IDS_PROPPAGE_CAPTION) {}

void CKivMapPropPageShape::AddVisibilityRows(QFormLayout* rows)
{
    AddPageCheck(rows, IDC_VISIBLETEXT, "VisibleText:");
    AddPageCheck(rows, IDC_VISIBLEPOLYLINE, "VisiblePolyline:");
    AddPageCheck(rows, IDC_VISIBLEPOLYGON, "VisiblePolygon:");
}

void CKivMapPropPageShape::ExchangeVisibility(CDataExchange* pDX)
{
    // When the page loads, DDP_Check reads the property into the member and DDX_Check then shows
    // the member, so each pair must keep this order or the box would show the member's earlier
    // value.
    DDP_Check(pDX, IDC_VISIBLETEXT, m_bVisibleText, "VisibleText");
    DDX_Check(pDX, IDC_VISIBLETEXT, m_bVisibleText);
    DDP_Check(pDX, IDC_VISIBLEPOLYLINE, m_bVisiblePolyline, "VisiblePolyline");
    DDX_Check(pDX, IDC_VISIBLEPOLYLINE, m_bVisiblePolyline);
    DDP_Check(pDX, IDC_VISIBLEPOLYGON, m_bVisiblePolygon, "VisiblePolygon");
    DDX_Check(pDX, IDC_VISIBLEPOLYGON, m_bVisiblePolygon);
}

} // namespace control98
