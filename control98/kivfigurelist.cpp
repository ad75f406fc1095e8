/*
 * Draws the figures in list order, so later ones lie over earlier ones, and does nothing when the
 * list is hidden or there is no device context.
 */
#include "kivfigurelist.h"

#include "userfigure.h"

namespace control98 {

CMapObject* CKivFigureList::ParseLine(const CString&) { return nullptr; }

BOOL CKivFigureList::FormatLine(CMapObject*, CString&) { return FALSE; }

void CKivFigureList::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!IsVisible() || !pDC)
        return;
    for (POSITION pos = GetHeadPosition(); pos;) {
        CMapObject* const object = GetNext(pos);
        if (ShouldDraw(object, pDC, projection, mapper))
            object->Draw(pDC, projection, mapper);
    }
}

void CKivFigureList::DrawStyled(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper,
                                CGenreStyle* style)
{
    if (!IsVisible() || !pDC || !style)
        return;
    style->Apply(pDC);
    for (POSITION pos = GetHeadPosition(); pos;) {
        CMapObject* const object = GetNext(pos);
        auto* const figure = dynamic_cast<CUserFigure*>(object);
        // Objects that are not a CUserFigure fail the cast and are drawn without a style being
        // set.
        if (figure && !figure->HasOwnStyle())
            figure->SetStyleInUse(style);
        if (ShouldDraw(object, pDC, projection, mapper))
            object->Draw(pDC, projection, mapper);
    }
    // Undoes the Apply above; nothing in the loop returns early, so the two stay paired.
    style->Restore(pDC);
}

} // namespace control98
