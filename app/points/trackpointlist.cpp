#include "trackpointlist.h"

#include "app/map/kivmap.h"
#include "platform/core/exceptions.h"
#include "platform/files/nativepath.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"

#include <cmath>
#include <filesystem>

namespace {

LONG Msec(double degrees) { return std::lround(degrees * 3600000.0); }

} // namespace

int CTrackPointList::AddPosition(double latitude, double longitude, CWnd* pWnd)
{
    m_points.emplace_front(latitude, longitude);
    while (static_cast<int>(m_points.size()) > m_nLimit)
        m_points.pop_back();
    m_bHasMark = TRUE;
    m_mark = {latitude, longitude};
    if (pWnd)
        pWnd->InvalidateRect(nullptr, FALSE);
    return 1;
}

int CTrackPointList::SetLimit(int nLimit, CWnd* pWnd)
{
    if (nLimit < 0 || nLimit > kMaxLimit)
        return 0;
    Clear(pWnd);
    m_nLimit = nLimit;
    return 1;
}

BOOL CTrackPointList::Clear(CWnd* pWnd)
{
    if (m_points.empty())
        return FALSE;
    m_points.clear();
    if (pWnd)
        pWnd->InvalidateRect(nullptr, FALSE);
    return TRUE;
}

int CTrackPointList::SetMarkIcon(int nKind, const char* lpszPath, int nSize)
{
    if (nKind != 0) {
        std::error_code error;
        if (!lpszPath || !std::filesystem::is_regular_file(platform::files::NativePath(lpszPath), error))
            throw CFileException(CFileException::fileNotFound, -1, lpszPath);
        m_strMarkPath = lpszPath;
        m_nMarkSize = nSize;
    }
    m_nMarkKind = nKind;
    return 1;
}

void CTrackPointList::ApplyPointFlag(BOOL bOutline, const COLORREF* pColor)
{
    m_bOutline = bOutline;
    if (pColor)
        m_outlineColor = *pColor;
}

void CTrackPointList::Draw(CDC* pDC) const
{
    if (!pDC || !m_pMap)
        return;
    LONG x = 0, y = 0;
    if (m_bTrail) {
        CBrush trail(m_trailColor);
        CBrush* old = pDC->SelectObject(&trail);
        for (const auto& [latitude, longitude] : m_points)
            if (m_pMap->GetLogPoint(Msec(latitude), Msec(longitude), &x, &y)) {
                if (m_nShowMode == 0)
                    pDC->Rectangle(x - 3, y - 3, x + 4, y + 4);
                else
                    pDC->Ellipse(x - 3, y - 3, x + 4, y + 4);
            }
        pDC->SelectObject(old);
    }
    if (m_bHasMark && m_pMap->GetLogPoint(Msec(m_mark.first), Msec(m_mark.second), &x, &y)) {
        CBrush outer(m_markColor);
        CBrush inner(m_markSecondColor);
        CBrush* old = pDC->SelectObject(&outer);
        pDC->Ellipse(x - 8, y - 8, x + 9, y + 9);
        pDC->SelectObject(&inner);
        pDC->Ellipse(x - 3, y - 3, x + 4, y + 4);
        pDC->SelectObject(old);
    }
}

void CTrackPointList::ForEachPoint(CWnd* pWnd) const
{
    if (pWnd && (m_bHasMark || !m_points.empty()))
        pWnd->InvalidateRect(nullptr, FALSE);
}

BOOL CTrackPointList::GetCurrentPosition(double& latitude, double& longitude) const
{
    if (!m_bHasMark)
        return FALSE;
    latitude = m_mark.first;
    longitude = m_mark.second;
    return TRUE;
}
