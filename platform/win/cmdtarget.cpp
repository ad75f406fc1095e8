/*
 * Sends events to the sink map and every other code to the command map; both base maps match
 * nothing, which ends a derived class's search.
 */
#include "cmdtarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nCode == CN_EVENT)
        return OnEventSinkMap(nID, static_cast<AFX_EVENT*>(pExtra), pHandlerInfo);
    return OnCommandMap(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CCmdTarget::OnCommandMap(UINT, int, void*, AFX_CMDHANDLERINFO*)
{
    return FALSE;
}

BOOL CCmdTarget::OnEventSinkMap(UINT, AFX_EVENT*, AFX_CMDHANDLERINFO*)
{
    return FALSE;
}
