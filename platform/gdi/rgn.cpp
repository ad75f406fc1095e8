/*
 * Builds pixel regions from rectangles, ellipses and polygons and combines them, on top of
 * QRegion. An object is made once: further Create calls fail until DeleteObject empties it. A
 * flag, not the region's contents, records this, so an empty region can still count as made;
 * GetRgnBox and CombineRgn refuse objects without it.
 */
#include "rgn.h"

#include "gdiqt.h"

#include <QPolygon>

using platform::gdi::ToQRect;

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    if (m_bCreated)
        return FALSE;
    m_bCreated = true;
    m_region = QRegion(ToQRect(left, top, right, bottom));
    return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (m_bCreated || !points || count < 3)
        return FALSE;
    m_bCreated = true;
    // A mode other than WINDING counts as alternate. In a five-pointed star drawn in one stroke,
    // winding fills the middle and alternate leaves it out.
    m_region = QRegion(platform::gdi::ToQPolygon(points, count),
                       fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return TRUE;
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    if (m_bCreated)
        return FALSE;
    m_bCreated = true;
    m_region = QRegion(ToQRect(left, top, right, bottom), QRegion::Ellipse);
    return TRUE;
}

BOOL CRgn::CreateEllipticRgnIndirect(const RECT* rect)
{
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CRgn::DeleteObject()
{
    const bool created = m_bCreated;
    m_bCreated = false;
    m_region = QRegion();
    return created ? TRUE : FALSE;
}

int CRgn::GetRgnBox(RECT* rect) const
{
    return m_bCreated ? platform::gdi::RegionKind(m_region, rect) : RGN_ERROR;
}

int CRgn::CombineRgn(const CRgn* first, const CRgn* second, int combineMode)
{
    // RGN_COPY never looks at second, which may then be null.
    const bool secondNeeded = combineMode != RGN_COPY;
    if (!m_bCreated || !first || !first->m_bCreated || (secondNeeded && (!second || !second->m_bCreated)))
        return RGN_ERROR;
    // Each result is built before it is assigned, so this region may itself be first or second.
    switch (combineMode) {
    case RGN_AND: m_region = first->m_region.intersected(second->m_region); break;
    case RGN_OR: m_region = first->m_region.united(second->m_region); break;
    case RGN_XOR: m_region = first->m_region.xored(second->m_region); break;
    case RGN_DIFF: m_region = first->m_region.subtracted(second->m_region); break;
    case RGN_COPY: m_region = first->m_region; break;
    default: return RGN_ERROR;
    }
    return platform::gdi::RegionKind(m_region, nullptr);
}
