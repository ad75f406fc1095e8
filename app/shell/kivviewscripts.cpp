// The view's share of a running map-server script: the mouse on its
// objects, and what the user enters for it.

#include "kivview.h"

#include "kivdoc.h"
#include "mpscontroler.h"

#include "app/points/genreobjectlist.h"

#include "platform/win/cursor.h"

// The label of the object pressed is drawn over the others.
void CKivView::OnScriptMouseDown()
{
    CKivDoc* pDoc = GetDocument();
    CMPSControler* script = pDoc->m_pScript.get();
    if (!script)
        return;
    BOOL changed = script->HasSelection();
    script->ClearSelection();
    if (CGenreObject* object = HasMousePoint() ? script->HitTest(m_mousePoint.x, m_mousePoint.y, &pDoc->m_map) : nullptr) {
        pDoc->m_pGenreObjects->RefreshVisible(object);
        changed = TRUE;
    }
    if (changed)
        InvalidateAll(FALSE);
}

void CKivView::OnScriptDoubleClick()
{
    CKivDoc* pDoc = GetDocument();
    if (!pDoc->m_pScript || !pDoc->m_map.GetSafeHwnd() || m_nLastButton != 1 || !HasMousePoint())
        return;
    CWaitCursor wait;
    if (!pDoc->m_pScript->IsPickMode()) {
        pDoc->m_pScript->OpenObjectLink(m_mousePoint.x, m_mousePoint.y);
        return;
    }
    const POINT point = m_mousePoint;
    SendMessage(WM_KIV_SCRIPTOBJECTQUERY, reinterpret_cast<WPARAM>(&point),
                reinterpret_cast<LPARAM>(static_cast<CKivMap*>(&pDoc->m_map)));
}

LRESULT CKivView::OnScriptObjectQuery(WPARAM wParam, LPARAM lParam)
{
    CKivDoc* pDoc = GetDocument();
    const auto* point = reinterpret_cast<const POINT*>(wParam);
    if (!pDoc->m_pScript || !point)
        return 0;
    return pDoc->m_pScript->OpenObjectQuery(*point, reinterpret_cast<CKivMap*>(lParam));
}

void CKivView::OnDestroy()
{
    // The tips' window lives on the map window, which goes with the view.
    if (CKivDoc* pDoc = GetDocument(); pDoc && pDoc->m_pScript)
        pDoc->m_pScript->StopHoverThread();
    CView::OnDestroy();
}

BOOL CKivView::GetScriptInput(int nKind, long* pCoords) const
{
    if (nKind == 1) {
        if (m_nClickLatitude == 0 && m_nClickLongitude == 0)
            return FALSE;
        pCoords[0] = m_nClickLatitude;
        pCoords[1] = m_nClickLongitude;
        return TRUE;
    }
    if (nKind != 2 || m_tracker.IsEmpty())
        return FALSE;
    pCoords[0] = m_nSelLatitude1;
    pCoords[1] = m_nSelLongitude1;
    pCoords[2] = m_nSelLatitude2;
    pCoords[3] = m_nSelLongitude2;
    return TRUE;
}
