/*
 * Gives the hover-tip machine its two inputs: the cursor's place in the map window's client
 * coordinates, and the script object there with its tip text, found through the caller's hit test.
 */
#include "mpshovertips.h"

#include "genreobject.h"

#include "platform/win/cursor.h"
#include "platform/win/wnd.h"

CMPSHoverTips::CMPSHoverTips(CWnd* pMap, HitTest hitTest)
    : CHoverTipMachine(kRestsBeforeLookUp, false), m_pMap(pMap), m_hitTest(std::move(hitTest))
{
    StartTips(m_pMap);
}

CPoint CMPSHoverTips::CursorPoint() const
{
    CPoint point;
    GetCursorPos(&point);
    // Without a window the point stays in screen coordinates.
    if (m_pMap && m_pMap->GetSafeHwnd())
        m_pMap->ScreenToClient(&point);
    return point;
}

const void* CMPSHoverTips::ObjectAt(const CPoint& point, CString& tipText) const
{
    const CGenreObject* object = m_hitTest(point);
    if (object)
        tipText = object->m_strInfo2;
    return object;
}
