/*
 * Turns reported positions into a trail and a moving mark. AddPosition drops a position too near
 * the mark, passes the rest to Add, which has its own, wider distance test, and then moves the
 * mark whether or not a trail point came of it. The mark is made late, by MakeMark, from the
 * stored settings; the setters therefore store a value and, where it applies, also change what
 * exists already. Trail and mark are drawn under separate flags.
 */
#include "trackpointlist.h"

#include "mapviewrefresh.h"

#include "app/map/kivmap.h"
#include "app/overlays/mapiconmark.h"
#include "foundation/arcmsec.h"
#include "platform/core/exceptions.h"
#include "platform/files/nativepath.h"
#include "platform/win/wnd.h"

#include <filesystem>
#include <limits>

namespace {

// Closer to the current-position mark than this, a position is noise.
constexpr double kMarkDistance = 5.0;
// Closer to the newest trail point than this, no point is added.
constexpr double kTrailDistance = 100.0;
// Every tenth position the view repaints itself and the map control.
constexpr int kRefreshEvery = 10;

// Without a map to measure on, every position counts and heads east.
double Distance(const CKivMap* pMap, const CLatLong& from, const CLatLong& to)
{
    if (!pMap)
        return std::numeric_limits<double>::infinity();
    return pMap->GetDistance(DegreesToMsec(from.latitude), DegreesToMsec(from.longitude), DegreesToMsec(to.latitude),
                           DegreesToMsec(to.longitude));
}

// The direction of travel from `from` to `to`, counter-clockwise from east.
double Heading(const CKivMap* pMap, const CLatLong& from, const CLatLong& to)
{
    if (!pMap)
        return 0.0;
    // The points go in reversed, so the angle is the one from `to` back to `from`. An angle of 270
    // gives 0, east, and 180 gives 90, north. Above 270 the result is negative; it is not wrapped
    // here.
    return 270.0 - pMap->GetAngle(DegreesToMsec(to.latitude), DegreesToMsec(to.longitude), DegreesToMsec(from.latitude),
                                DegreesToMsec(from.longitude));
}

// The cast is unchecked. It holds because Add stores nothing but CMapSymbolMark copies and
// ParseLine yields no objects; another kind of object in m_points would break it.
CMapSymbolMark& Symbol(const std::unique_ptr<CMapObject>& point) { return static_cast<CMapSymbolMark&>(*point); }

} // namespace

CTrackPointList::~CTrackPointList() { Reset(nullptr); }

int CTrackPointList::AddPosition(double latitude, double longitude, CWnd* pWnd)
{
    const CLatLong position(latitude, longitude);
    double heading = 0.0;
    if (m_pMark) {
        const CLatLong mark = m_pMark->GetPosition();
        // Returning before the counter moves keeps noise out of the repaint cycle.
        if (Distance(m_pOwner, mark, position) < kMarkDistance)
            return 0;
        heading = Heading(m_pOwner, mark, position);
    }
    auto step = std::make_unique<CMapSymbolMarkEx>();
    step->SetPosition(position);
    step->SetDirection(heading);

    // The count is tested before it is raised, so the 1st, 11th and 21st accepted positions
    // repaint. In between, the mark is invalidated while it still stands at its old place.
    if (m_nPositions++ % kRefreshEvery == 0) {
        if (pWnd)
            RepaintMapView();
    } else if (m_pMark && pWnd) {
        m_pMark->Invalidate(pWnd, m_pOwner);
    }
    // Add owns the step from here on. A position 50 units from both the mark and the newest point
    // adds nothing and returns 0, yet the mark still moves below.
    const int added = Add(step.release());
    if (!m_pMark)
        MakeMark();
    m_pMark->SetPosition(position);
    m_pMark->SetDirection(heading);
    return added;
}

// Leaves the position to AddPosition, which sets it right after. Only the built-in symbol takes
// the second colour.
void CTrackPointList::MakeMark()
{
    if (m_bIcon) {
        auto icon = std::make_unique<CMapIconMark>(CLatLong(), m_strIconPath, m_nIconSize);
        icon->m_crColor = m_crMark;
        icon->m_strLabel = m_strLabel;
        m_pMark = std::move(icon);
        return;
    }
    auto symbol = std::make_unique<CMapSymbolMarkEx>();
    symbol->m_crColor = m_crMark;
    symbol->m_crSecond = m_crMarkSecond;
    symbol->m_strText = m_strLabel;
    m_pMark = std::move(symbol);
}

int CTrackPointList::Add(CMapObject* pPoint)
{
    // Owned at once, so that each return below deletes the object, refused or not.
    const std::unique_ptr<CMapObject> step(pPoint);
    const auto* symbol = dynamic_cast<const CMapSymbolMark*>(pPoint);
    if (!symbol)
        return 0;
    const CMapSymbolMark& mark = *symbol;
    if (!m_points.empty()) {
        CMapSymbolMark& newest = Symbol(m_points.front());
        if (Distance(m_pOwner, newest.GetPosition(), mark.GetPosition()) < kTrailDistance)
            return 0;
        // The first point learns its heading only from the second.
        if (m_points.size() == 1)
            newest.SetDirection(Heading(m_pOwner, newest.GetPosition(), mark.GetPosition()));
    }
    // Copies the CMapSymbolMark part alone, even when a CMapSymbolMarkEx came in.
    auto copy = std::make_unique<CMapSymbolMark>(mark);
    copy->m_crColor = m_crTrail;
    copy->SetKind(m_nSymbolKind);
    copy->SetOutline(m_bOutline, &m_crOutline);
    m_points.insert(m_points.begin(), std::move(copy));
    // The oldest points are at the back. With a limit of 0 the point just inserted goes too and
    // the trail stays empty.
    while (static_cast<int>(m_points.size()) > m_nLimit)
        m_points.pop_back();
    return 1;
}

void CTrackPointList::Draw(CDC* pDC)
{
    if (m_bTrail)
        CKivPointFile::Draw(pDC);
    if (m_bShown && m_pMark)
        m_pMark->Draw(pDC, m_pOwner);
}

void CTrackPointList::ForEachPoint(CWnd* pWnd)
{
    if (!pWnd)
        return;
    if (m_bTrail)
        CKivPointFile::ForEachPoint(pWnd);
    if (m_bShown && m_pMark)
        m_pMark->Invalidate(pWnd, m_pOwner);
}

int CTrackPointList::SetLimit(int nLimit, CWnd* pWnd)
{
    if (nLimit < 0 || nLimit > kMaxLimit)
        return 0;
    // A valid limit clears the trail even when it equals the old one; the mark stays.
    Clear(pWnd);
    m_nLimit = nLimit;
    return 1;
}

BOOL CTrackPointList::Clear(CWnd* pWnd)
{
    if (m_points.empty())
        return FALSE;
    RemoveAll();
    if (pWnd)
        pWnd->InvalidateRect(nullptr, FALSE);
    return TRUE;
}

// Styles, label, limit and the repaint count survive. The next position meets no mark, so it skips
// the noise test and heads 0.
void CTrackPointList::Reset(CWnd* pWnd)
{
    m_bShown = 1;
    const bool removed = !m_points.empty() || m_pMark;
    RemoveAll();
    m_pMark.reset();
    if (removed && pWnd)
        pWnd->InvalidateRect(nullptr, FALSE);
}

// Stored for points to come and set on those in the trail. Nothing is invalidated, so the change
// shows at the next repaint.
void CTrackPointList::SetShowMode(int nMode)
{
    m_nSymbolKind = nMode;
    for (const auto& point : m_points)
        Symbol(point).SetKind(nMode);
}

void CTrackPointList::SetLabel(const char* lpszLabel)
{
    m_strLabel = lpszLabel;
    if (auto* icon = dynamic_cast<CMapIconMark*>(m_pMark.get()))
        icon->m_strLabel = m_strLabel;
    else if (auto* symbol = dynamic_cast<CMapSymbolMarkEx*>(m_pMark.get()))
        symbol->m_strText = m_strLabel;
}

int CTrackPointList::SetMarkIcon(int nKind, const char* lpszPath, int nSize)
{
    m_pMark.reset();
    if (nKind != 0) {
        std::error_code error;
        // With the error code, a failing file query counts as a missing file instead of throwing
        // its own exception. The stored kind, path and size are still the earlier ones at this
        // point, so after the throw the next position makes a mark of the earlier kind.
        if (!lpszPath || !std::filesystem::is_regular_file(platform::files::NativePath(lpszPath), error))
            throw CFileException(CFileException::fileNotFound, -1, lpszPath);
        m_strIconPath = lpszPath;
        m_nIconSize = nSize;
    }
    m_bIcon = nKind;
    return 1;
}

void CTrackPointList::SetMarkColor(COLORREF color)
{
    m_crMark = color;
    if (m_pMark)
        m_pMark->m_crColor = color;
}

void CTrackPointList::SetMarkSecondColor(COLORREF color)
{
    m_crMarkSecond = color;
    if (auto* symbol = dynamic_cast<CMapSymbolMarkEx*>(m_pMark.get()))
        symbol->m_crSecond = color;
}

void CTrackPointList::ApplyPointStyle(COLORREF color)
{
    m_crTrail = color;
    for (const auto& point : m_points)
        Symbol(point).m_crColor = color;
}

void CTrackPointList::ApplyPointFlag(BOOL bOutline, const COLORREF* pColor)
{
    m_bOutline = bOutline;
    // Without a colour the stored one stays in use.
    if (pColor)
        m_crOutline = *pColor;
    for (const auto& point : m_points)
        Symbol(point).SetOutline(m_bOutline, &m_crOutline);
}

BOOL CTrackPointList::GetCurrentPosition(double& latitude, double& longitude) const
{
    if (!m_pMark)
        return FALSE;
    const CLatLong position = m_pMark->GetPosition();
    latitude = position.latitude;
    longitude = position.longitude;
    return TRUE;
}
