#include "kivmappropage.h"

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

constexpr UINT IDD_PROPPAGE_VSTRNMAP = 100;
constexpr UINT IDS_PROPPAGE_CAPTION = 100;   // "一般"
constexpr UINT IDS_PROPPAGE_TYPENAME = 2;    // "Vistrano98 Map Property Page"

enum : int {
    IDC_SCROLLBAR = 201,
    IDC_MOUSESCROLL = 202,
    IDC_APPEARANCE = 204,
    IDC_BORDERSTYLE = 205,
    IDC_ENABLED = 206,
    IDC_AREACODE = 211,
    IDC_LAYERSCALE = 212,
};

constexpr int kMostAreaCodeChars = 7;

constexpr const char* kBorderStyleNames[] = {"なし", "固定(実線)"};

} // namespace

IMPLEMENT_OLECREATE_EX(CKivMapPropPage, "VSTRNMAP.VstrnMapPropPage.1", CLSID_VstrnMapPropPage)

BOOL CKivMapPropPage::CKivMapPropPageFactory::UpdateRegistry(BOOL bRegister)
{
    if (bRegister)
        return AfxOleRegisterPropertyPageClass(m_clsid, IDS_PROPPAGE_TYPENAME, afxRegApartmentThreading);
    return AfxOleUnregisterClass(m_clsid, nullptr);
}

CKivMapPropPage::CKivMapPropPage() : COlePropertyPage(IDD_PROPPAGE_VSTRNMAP, IDS_PROPPAGE_CAPTION) {}

BOOL CKivMapPropPage::BuildTemplate(UINT, QWidget* pDialog)
{
    auto* layout = new QVBoxLayout(pDialog);
    auto* style = new QGroupBox(QStringLiteral("Style"), pDialog);
    auto* styleRows = new QFormLayout(style);
    AddPageCombo(styleRows, IDC_BORDERSTYLE, "BorderStyle:", kBorderStyleNames);
    AddPageCheck(styleRows, IDC_SCROLLBAR, "ScrollBar:");
    AddPageCheck(styleRows, IDC_MOUSESCROLL, "MouseScroll:");
    AddPageCombo(styleRows, IDC_APPEARANCE, "Appearance:", kAppearanceNames);
    AddPageCheck(styleRows, IDC_ENABLED, "Enabled:");
    layout->addWidget(style);
    auto* rows = new QFormLayout;
    layout->addLayout(rows);
    AddPageEdit(rows, IDC_AREACODE, "AreaCode:");
    AddPageEdit(rows, IDC_LAYERSCALE, "LayerScale:");
    return TRUE;
}

void CKivMapPropPage::DoDataExchange(CDataExchange* pDX)
{
    DDP_CBIndex(pDX, IDC_BORDERSTYLE, m_nBorderStyle, "BorderStyle");
    DDX_CBIndex(pDX, IDC_BORDERSTYLE, m_nBorderStyle);
    DDP_Check(pDX, IDC_SCROLLBAR, m_bScrollBar, "ScrollBar");
    DDX_Check(pDX, IDC_SCROLLBAR, m_bScrollBar);
    DDP_Check(pDX, IDC_MOUSESCROLL, m_bMouseScroll, "MouseScroll");
    DDX_Check(pDX, IDC_MOUSESCROLL, m_bMouseScroll);
    DDP_CBIndex(pDX, IDC_APPEARANCE, m_nAppearance, "Appearance");
    DDX_CBIndex(pDX, IDC_APPEARANCE, m_nAppearance);
    DDP_Check(pDX, IDC_ENABLED, m_bEnabled, "Enabled");
    DDX_Check(pDX, IDC_ENABLED, m_bEnabled);
    DDP_Text(pDX, IDC_AREACODE, m_strAreaCode, "AreaCode");
    DDX_Text(pDX, IDC_AREACODE, m_strAreaCode);
    DDV_MaxChars(pDX, m_strAreaCode, kMostAreaCodeChars);
    DDP_Text(pDX, IDC_LAYERSCALE, m_nLayerScale, "LayerScale");
    DDX_Text(pDX, IDC_LAYERSCALE, m_nLayerScale);
}

} // namespace control98
