#pragma once
// What the map-server wizard shows on the map while the user enters an
// object: the point or title mark, the line or area figure, the circle,
// and the chosen circle centre. The document owns them (each null while
// there is none); the wizard makes them and, when the object is
// committed, hands them to it. User-interface thread only.

#include "foundation/latlong.h"
#include "platform/core/wintypes.h"

#include <memory>

class CDC;
class CKivMap;
class CMapGeoRect;
class CMapShape;
class CUserFigure;

class CWizardPreviews {
public:
    CWizardPreviews();
    ~CWizardPreviews();
    CWizardPreviews(const CWizardPreviews&) = delete;
    CWizardPreviews& operator=(const CWizardPreviews&) = delete;

    // The mark, the figure and the circle deleted; whether one existed.
    BOOL DeleteObjects();
    // The figures first, the centre and the mark over them.
    void Draw(CDC* pDC, CKivMap* pMap);

    std::unique_ptr<CMapShape> m_pMark;
    std::unique_ptr<CUserFigure> m_pFigure;
    std::unique_ptr<CMapGeoRect> m_pCircle;
    // The circle's centre, marked on the map while shown. A marker of its
    // own: hiding it never hides the user's registered points.
    CLatLong m_centre;
    int m_bCentreShown = 0;
};
