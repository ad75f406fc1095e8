/*
 * Builds framed labels and places them by passing the plain mark's label point through the shared
 * pointer adjustment.
 */
#include "mapshape.h"

namespace vstrnct2 {

CMapShape::CMapShape(const CLatLong& position, const CString& text, BOOL pointer, const CIconRecord* icon)
    : CMapShapeOf(pointer, position, text, icon)
{
}

POINT CMapShape::GetLabelPoint(const CKivProjection* projection, const CMapCoord* mapper) const
{
    return PointerLabelPoint(CMapMark::GetLabelPoint(projection, mapper));
}

} // namespace vstrnct2
