/*
 * Gives the point objects access to the document's map, mark, input mode and hyperlinks, and to
 * the dialog size kept in the frame settings.
 */
#include "docpointhost.h"

#include "framesettings.h"
#include "kivapp.h"
#include "kivdoc.h"
#include "kivview.h"
#include "hlinkdlgs.h"
#include "objectinputhandler.h"

CKivMap* CDocPointHost::GetPointMap() { return &m_doc.m_map; }

BOOL CDocPointHost::GetMarkPosition(CLatLong* pPosition) { return m_doc.GetMarkPosition(pPosition); }

void CDocPointHost::EraseMark()
{
    CLatLong mark;
    if (!m_doc.GetMarkPosition(&mark))
        return;
    // The mark's place is invalidated while its position is still known; the mark is then cleared,
    // so the coming repaint finds none there.
    if (CKivView* view = m_doc.GetKivView())
        view->InvalidatePosition(mark);
    m_doc.SetMarkPosition(FALSE, nullptr);
}

// A null object ends whatever input mode is active. Otherwise the mode ends just when its handler
// works on that very object, so one object cannot stop another's input. The cast gives null for
// other kinds of handler, which are then left running.
void CDocPointHost::EndInputMode(CMapObject* pObject)
{
    const auto* chosen = dynamic_cast<const CObjectInputHandler*>(m_doc.GetInputHandler());
    if (m_doc.GetInputHandler() && (!pObject || (chosen && chosen->GetObject() == pObject)))
        m_doc.SetInputMode(FALSE, nullptr);
}

void CDocPointHost::ShowPosition(const CLatLong& position)
{
    m_doc.ShowPoint(&position, lmMostNarrow);
    if (m_doc.m_map.GetSafeHwnd())
        m_doc.m_map.Invalidate(FALSE);
}

void CDocPointHost::OpenHyperlink(const CString& target, const CString& location)
{
    m_doc.OpenHyperlink(target, location);
}

// Both strings are input and output, and change only when the dialog is confirmed with OK.
BOOL CDocPointHost::EditHyperlink(CString& target, CString& location)
{
    CHlinkContainerDlg dialog(AfxGetMainWnd());
    dialog.m_strTarget = target;
    dialog.m_strLocation = location;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    target = dialog.m_strTarget;
    location = dialog.m_strLocation;
    return TRUE;
}

// Without frame settings the rectangle is returned as constructed, with nothing read into it.
CRect CDocPointHost::ReadDialogRect()
{
    CRect rect;
    if (const CKivApp* app = GetKivApp(); app && app->m_pFrameSettings)
        app->m_pFrameSettings->ReadUserDlgSize(rect);
    return rect;
}

void CDocPointHost::WriteDialogRect(const CRect& rect)
{
    if (const CKivApp* app = GetKivApp(); app && app->m_pFrameSettings)
        app->m_pFrameSettings->WriteUserDlgSize(rect.left, rect.top, rect.right, rect.bottom);
}
