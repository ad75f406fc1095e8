// The document's services around what a search shows on the map: the text
// shape, the search text's and the marked point's removal, and the copy of
// the found target.

#include "kivdoc.h"
#include "kivview.h"
#include "objectinputhandler.h"
#include "resourceids.h"

#include "app/overlays/mapshape.h"
#include "platform/win/winapp.h"

void CKivDoc::SetDispShape(const CMapShape* pShape)
{
    // The text chosen goes with the text.
    if (const auto* chosen = dynamic_cast<const CObjectInputHandler*>(m_pInputHandler);
        chosen && m_pDispText && chosen->GetObject() == m_pDispText.get())
        SetInputMode(FALSE, nullptr);
    m_pDispText = pShape ? std::make_unique<CMapShape>(*pShape) : nullptr;
    if (CKivView* view = GetKivView())
        view->InvalidateAll(FALSE);
}

void CKivDoc::OnDeleteSearchText()
{
    if (m_pInputHandler)
        SetInputMode(FALSE, nullptr);
    SetDispShape(nullptr);
}

void CKivDoc::OnClearMarkedPoint()
{
    if (!m_pUserPoints)
        return;
    m_pUserPoints->SetMarkedPoint(nullptr);
    if (CKivView* view = GetKivView())
        view->InvalidateAll(FALSE);
}

// A selection being dragged ends first (the frame's selection command),
// so that the copy takes the place rather than the map's picture.
void CKivDoc::OnCopyTarget()
{
    if (CKivView* view = GetKivView()) {
        CRect selection;
        view->GetSelectionRect(selection);
        if (!selection.IsRectEmpty())
            if (CWnd* main = AfxGetMainWnd())
                main->SendMessage(WM_COMMAND, ID_MAP_SELECTION);
    }
    SetInputMode(TRUE, m_pInputHandler);
    OnEditCopy();
}
