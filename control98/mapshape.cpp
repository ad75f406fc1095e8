/*
 * Places a boxed label's text: the plain text mark's point is computed first, because
 * PointerLabelPoint takes it as the input it adjusts for the pointer.
 */
#include "mapshape.h"

namespace control98 {

CMapShape::CMapShape(const CLatLong& position, const CString& title, int pointer, const HICON* icon,
                     const SIZE* iconSize)
    : CMapShapeOf(pointer, position, title, icon, iconSize)
{
}

void CMapShape::GetLabelPoint(POINT* out, const CKivProjection* projection, const CMapCoord* mapper) const
{
    CMapMark::GetLabelPoint(out, projection, mapper);
    if (out)
        *out = PointerLabelPoint(*out);
}

} // namespace control98
