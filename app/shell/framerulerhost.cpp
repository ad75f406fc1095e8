/*
 * Looks up the frame's active document or view anew on each call and stores neither, so the
 * answers follow a change of document.
 */
#include "framerulerhost.h"

#include "kivdoc.h"
#include "kivview.h"

#include "platform/win/framewnd.h"

#include <iterator>

namespace {

CKivDoc* ActiveDocument(CFrameWnd& frame) { return dynamic_cast<CKivDoc*>(frame.GetActiveDocument()); }

} // namespace

CKivMap* CFrameRulerHost::GetRulerMap()
{
    CKivDoc* doc = ActiveDocument(m_frame);
    // The window test comes first: the area code is read only once the map has a window.
    if (!doc || !doc->m_map.GetSafeHwnd() || doc->m_map.GetAreaCode().IsEmpty())
        return nullptr;
    return &doc->m_map;
}

CRulerGuideLine* CFrameRulerHost::GetRulerGuideLine(int nIndex)
{
    CKivDoc* doc = ActiveDocument(m_frame);
    if (!doc || nIndex < 0 || nIndex >= static_cast<int>(std::size(doc->m_rulerGuides)))
        return nullptr;
    // Points into the document's own guides, so it must not outlive the document.
    return &doc->m_rulerGuides[nIndex];
}

void CFrameRulerHost::InvalidateMapView()
{
    if (auto* view = dynamic_cast<CKivView*>(m_frame.GetActiveView()))
        view->InvalidateAll(FALSE);
}
