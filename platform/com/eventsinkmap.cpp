/*
 * Finds the first map entry that matches an event's control and dispatch identifiers and calls its
 * handler.
 */
#include "eventsinkmap.h"

BOOL DispatchEventSinkMap(CCmdTarget* target, const CEventSinkEntry* entries, size_t count, UINT nCtrlID,
                          AFX_EVENT* pEvent, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (!pEvent)
        return FALSE;
    for (size_t i = 0; i < count; ++i) {
        const CEventSinkEntry& entry = entries[i];
        if (entry.m_nCtrlID != nCtrlID || entry.m_dispid != pEvent->m_dispid)
            continue;
        if (pHandlerInfo)
            pHandlerInfo->pTarget = target;
        else
            pEvent->m_hResult = entry.m_pfnInvoke(target, entry, pEvent);
        // TRUE even when m_hResult holds a failure: the event counts as taken, so no base class
        // map is tried.
        return TRUE;
    }
    return FALSE;
}
