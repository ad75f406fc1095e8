#include "cmdtarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return OnCommandMap(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CCmdTarget::OnCommandMap(UINT, int, void*, AFX_CMDHANDLERINFO*)
{
    return FALSE;
}
