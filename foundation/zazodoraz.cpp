/*
 * Gives a simple control its drawing, persistence, property page and about box, and fills the page
 * with one label.
 */
#include "zazodoraz.h"

#include "kivaboutdlg.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr UINT IDS_ZAZODORAZ = 3;   // "ZazOdoraz Control"
constexpr UINT IDD_ABOUTBOX_ZAZODORAZ = 2;

} // namespace

// Keeps the aboutVersion pointer itself, so that text must outlive the control.
ZAviVurizuZevoBase::ZAviVurizuZevoBase(DWORD version, const CLSID& page, const char* aboutVersion)
    : m_dwVersion(version), m_pageId(page), m_pszAboutVersion(aboutVersion)
{
}

void ZAviVurizuZevoBase::DoPropExchange(CPropExchange* pPX)
{
    ExchangeVersion(pPX, m_dwVersion);
    COleControl::DoPropExchange(pPX);
}

void ZAviVurizuZevoBase::OnDraw(CDC* pDC, const CRect& rcBounds, const CRect&)
{
    // Painted first, so that the corners outside the ellipse are white.
    pDC->FillRect(&rcBounds, static_cast<CBrush*>(GetStockObject(WHITE_BRUSH)));
    pDC->Ellipse(&rcBounds);
}

std::span<const CLSID> ZAviVurizuZevoBase::GetPropPageIDs() const
{
    // The span refers to the member and is valid only while the control lives.
    return {&m_pageId, 1};
}

void ZAviVurizuZevoBase::AboutBox()
{
    CKivAboutDlg(IDD_ABOUTBOX_ZAZODORAZ, IDS_ZAZODORAZ, this, m_pszAboutVersion).DoModal();
}

BOOL ROdeZuzaruZuzaRiveBase::BuildTemplate(UINT, QWidget* pDialog)
{
    // The dialog owns layout and label as their Qt parent.
    auto* layout = new QVBoxLayout(pDialog);
    layout->addWidget(new QLabel(QStringLiteral("ZazOdoraz Control"), pDialog));
    return TRUE;
}
