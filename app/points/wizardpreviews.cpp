/*
 * Draws the wizard's previews over the map and drops them, treating the centre marker apart from
 * the three owned objects.
 */
#include "wizardpreviews.h"

#include "app/map/kivmap.h"
#include "app/overlays/mapgeorect.h"
#include "app/overlays/mapshape.h"
#include "app/overlays/userfigure.h"
#include "foundation/arcmsec.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"

namespace {

// The centre marker: a red square of +-4 pixels, as the view marks a place.
constexpr int kCentreHalfSide = 4;
constexpr COLORREF kCentreColor = RGB(255, 0, 0);

} // namespace

// Constructor and destructor stand here because the header only declares the preview classes, and
// unique_ptr needs them complete to delete them.
CWizardPreviews::CWizardPreviews() = default;

CWizardPreviews::~CWizardPreviews() = default;

// Leaves the centre and its shown flag as they are.
BOOL CWizardPreviews::DeleteObjects()
{
    const BOOL any = m_pMark || m_pFigure || m_pCircle;
    m_pMark.reset();
    m_pFigure.reset();
    m_pCircle.reset();
    return any;
}

void CWizardPreviews::Draw(CDC* pDC, CKivMap* pMap)
{
    if (m_pFigure)
        m_pFigure->Draw(pDC, pMap);
    if (m_pCircle)
        m_pCircle->Draw(pDC, pMap);
    LONG latitude = 0, longitude = 0, x = 0, y = 0;
    LatLongToMsec(m_centre, &latitude, &longitude);
    if (m_bCentreShown && pMap->GetLogPoint(latitude, longitude, &x, &y)) {
        CBrush brush(kCentreColor);
        // FillRect leaves out the right and bottom edges, hence the + 1: x = 100 fills columns 96
        // to 104.
        const CRect box(x - kCentreHalfSide, y - kCentreHalfSide, x + kCentreHalfSide + 1, y + kCentreHalfSide + 1);
        pDC->FillRect(&box, &brush);
    }
    if (m_pMark)
        m_pMark->Draw(pDC, pMap);
}
