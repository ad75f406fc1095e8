/*
 * Builds the widgets of the two property pages and moves values between them, the page members and
 * the control's properties. BuildTemplate creates each widget under an identifier, and
 * DoDataExchange later finds it by the same one, so the two must list the same controls. Each
 * exchange runs both ways, with m_bSaveAndValidate telling loading from saving. The values read at
 * loading are kept, so that saving checks limits only on what the user changed.
 */
#include "kivmappropages.h"

#include "kivmappropageids.h"
#include "kivpagecontrols.h"
#include "propertychoices.h"

#include "platform/win/dataexchange.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QVBoxLayout>

namespace {

// Just long enough for KIV1010, the longest code in the edition table.
constexpr int kMostAreaCodeChars = 7;
constexpr int kThinnestLine = 1;
constexpr int kWidestLine = 20;

// The position in the list is the property's value, so 0 is no border and 1 a fixed solid one;
// reordering the names would change what gets stored.
constexpr const char* kBorderStyleNames[] = {"なし", "固定(実線)"};

} // namespace

CKivMapGeneralPage::CKivMapGeneralPage(UINT nIDTemplate, UINT nIDCaption, bool detailedArea)
    : COlePropertyPage(nIDTemplate, nIDCaption), m_bWithDetailedArea(detailedArea)
{
}

BOOL CKivMapGeneralPage::BuildTemplate(UINT, QWidget* pDialog)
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
    // DoDataExchange tests the same flag, since without this row there is no check box for it to
    // find.
    if (m_bWithDetailedArea)
        AddPageCheck(rows, IDC_DETAILEDAREA, "DetailedArea:");
    return TRUE;
}

void CKivMapGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    // For each property the DDP call comes before its DDX call: on loading, the first fetches the
    // property into the member and the second shows that member in the widget.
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
    // A user area may have a longer code than can be typed here; while the
    // control shows one, refusing it would refuse every other change too.
    if (!pDX->m_bSaveAndValidate)
        m_strReadAreaCode = m_strAreaCode;
    // A nine-character code that was loaded and left alone skips the check when saved; changed to
    // another of eight characters, it is held to the limit of seven.
    if (!pDX->m_bSaveAndValidate || m_strAreaCode != m_strReadAreaCode)
        DDV_MaxChars(pDX, m_strAreaCode, kMostAreaCodeChars);
    DDP_Text(pDX, IDC_LAYERSCALE, m_nLayerScale, "LayerScale");
    DDX_Text(pDX, IDC_LAYERSCALE, m_nLayerScale);
    if (m_bWithDetailedArea) {
        DDP_Check(pDX, IDC_DETAILEDAREA, m_bDetailedArea, "DetailedArea");
        DDX_Check(pDX, IDC_DETAILEDAREA, m_bDetailedArea);
    }
}

CKivMapShapePage::CKivMapShapePage(UINT nIDTemplate, UINT nIDCaption) : COlePropertyPage(nIDTemplate, nIDCaption) {}

BOOL CKivMapShapePage::BuildTemplate(UINT, QWidget* pDialog)
{
    auto* layout = new QVBoxLayout(pDialog);
    auto* shapes = new QGroupBox(QStringLiteral("VisibleShape"), pDialog);
    AddVisibilityRows(new QFormLayout(shapes));
    layout->addWidget(shapes);
    auto* rows = new QFormLayout;
    layout->addLayout(rows);
    AddPageEdit(rows, IDC_LINEWIDTH, "LineWidth:");
    AddPageCombo(rows, IDC_FILLSTYLE, "FillStyle:", kFillStyleNames);
    return TRUE;
}

void CKivMapShapePage::DoDataExchange(CDataExchange* pDX)
{
    // Exchanges the switches whose rows AddVisibilityRows made, so the two must cover the same
    // identifiers.
    ExchangeVisibility(pDX);
    DDP_Text(pDX, IDC_LINEWIDTH, m_nLineWidth, "LineWidth");
    // The member must hold the new text before the comparison below. A width of 25 read from the
    // control passes unchanged, while a typed 30 is tested against 1 to 20.
    DDX_Text(pDX, IDC_LINEWIDTH, m_nLineWidth);
    // A host may give the control a width that cannot be chosen here; while
    // the control has one, refusing it would refuse every other change too.
    if (!pDX->m_bSaveAndValidate)
        m_nReadLineWidth = m_nLineWidth;
    else if (m_nLineWidth != m_nReadLineWidth)
        DDV_MinMaxInt(pDX, m_nLineWidth, kThinnestLine, kWidestLine);
    // The index is the property's value here too, so kFillStyleNames must keep the order of the
    // fill style values.
    DDP_CBIndex(pDX, IDC_FILLSTYLE, m_nFillStyle, "FillStyle");
    DDX_CBIndex(pDX, IDC_FILLSTYLE, m_nFillStyle);
}
