/*
 * Connects the general tip machine to the overlay container, which supplies the map window, the
 * cursor point and the object under it.
 */
#include "overlayhoverwatcher.h"

#include "overlaycontainer.h"

#include "app/map/kivmap.h"

COverlayHoverWatcher::COverlayHoverWatcher(COverlayContainer* container)
    : CHoverTipMachine(kRestsBeforeTip, true), m_pContainer(container)
{
}

void COverlayHoverWatcher::Start() { StartTips(m_pContainer->GetMap()); }

CPoint COverlayHoverWatcher::CursorPoint() const { return m_pContainer->GetCursorPoint(); }

const void* COverlayHoverWatcher::ObjectAt(const CPoint& point, CString& tipText) const
{
    IOverlayObject* object = m_pContainer->ObjectForTip(point);
    // With no object, tipText stays as the caller passed it and null is returned.
    if (object)
        tipText = object->GetTipText();
    return object;
}
