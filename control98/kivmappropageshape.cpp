#include "kivmappropageshape.h"

#include "kivpagecontrols.h"
#include "foundation/propertychoices.h"

#include "platform/com/registration.h"
#include "platform/win/dataexchange.h"
#include "resources/vstrn98ocx/controlguids.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QVBoxLayout>

namespace control98 {

namespace {

constexpr UINT IDD_PROPPAGE_SHAPE = 105;
constexpr UINT IDS_PROPPAGE_CAPTION = 40982;  // "図形"
constexpr UINT IDS_PROPPAGE_TYPENAME = 40981; // "Vistrano98 Shape Property Page"

enum : int {
    IDC_VISIBLETEXT = 203,
    IDC_VISIBLEPOLYLINE = 208,
    IDC_VISIBLEPOLYGON = 209,
    IDC_LINEWIDTH = 213,
    IDC_FILLSTYLE = 215,
};

constexpr int kThinnestLine = 1;
constexpr int kWidestLine = 20;

} // namespace

IMPLEMENT_OLECREATE_EX(CKivMapPropPageShape, "VSTRNMAP.VstrnMapPropPageShape", CLSID_VstrnMapPropPageShape)

BOOL CKivMapPropPageShape::CKivMapPropPageShapeFactory::UpdateRegistry(BOOL bRegister)
{
    if (bRegister)
        return AfxOleRegisterPropertyPageClass(m_clsid, IDS_PROPPAGE_TYPENAME, afxRegApartmentThreading);
    return AfxOleUnregisterClass(m_clsid, nullptr);
}

CKivMapPropPageShape::CKivMapPropPageShape() : COlePropertyPage(IDD_PROPPAGE_SHAPE, IDS_PROPPAGE_CAPTION) {}

BOOL CKivMapPropPageShape::BuildTemplate(UINT, QWidget* pDialog)
{
    auto* layout = new QVBoxLayout(pDialog);
    auto* shapes = new QGroupBox(QStringLiteral("VisibleShape"), pDialog);
    auto* shapeRows = new QFormLayout(shapes);
    AddPageCheck(shapeRows, IDC_VISIBLETEXT, "VisibleText:");
    AddPageCheck(shapeRows, IDC_VISIBLEPOLYLINE, "VisiblePolyline:");
    AddPageCheck(shapeRows, IDC_VISIBLEPOLYGON, "VisiblePolygon:");
    layout->addWidget(shapes);
    auto* rows = new QFormLayout;
    layout->addLayout(rows);
    AddPageEdit(rows, IDC_LINEWIDTH, "LineWidth:");
    AddPageCombo(rows, IDC_FILLSTYLE, "FillStyle:", kFillStyleNames);
    return TRUE;
}

void CKivMapPropPageShape::DoDataExchange(CDataExchange* pDX)
{
    DDP_Check(pDX, IDC_VISIBLETEXT, m_bVisibleText, "VisibleText");
    DDX_Check(pDX, IDC_VISIBLETEXT, m_bVisibleText);
    DDP_Check(pDX, IDC_VISIBLEPOLYLINE, m_bVisiblePolyline, "VisiblePolyline");
    DDX_Check(pDX, IDC_VISIBLEPOLYLINE, m_bVisiblePolyline);
    DDP_Check(pDX, IDC_VISIBLEPOLYGON, m_bVisiblePolygon, "VisiblePolygon");
    DDX_Check(pDX, IDC_VISIBLEPOLYGON, m_bVisiblePolygon);
    DDP_Text(pDX, IDC_LINEWIDTH, m_nLineWidth, "LineWidth");
    DDX_Text(pDX, IDC_LINEWIDTH, m_nLineWidth);
    DDV_MinMaxInt(pDX, m_nLineWidth, kThinnestLine, kWidestLine);
    DDP_CBIndex(pDX, IDC_FILLSTYLE, m_nFillStyle, "FillStyle");
    DDX_CBIndex(pDX, IDC_FILLSTYLE, m_nFillStyle);
}

} // namespace control98
