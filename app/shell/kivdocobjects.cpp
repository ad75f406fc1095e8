// The objects of the map that a click chooses: the document's input mode
// holds the chosen one, and a right click shows the object's menu.

#include "kivdoc.h"
#include "inputhandler.h"
#include "kivview.h"

CMenu* CKivDoc::GetObjectMenu(int nKind)
{
    UINT nResource = 0;
    switch (nKind) {
    case CKivView::kHitSearchText: nResource = kSearchTextMenu; break;
    case CKivView::kHitAllResultsText: nResource = kAllResultsMenu; break;
    case CKivView::kHitCustomData: nResource = kCustomDataMenu; break;
    default: return nullptr;
    }
    for (size_t i = 0; i < std::size(kContextMenuIds); ++i)
        if (kContextMenuIds[i] == nResource) {
            CMenu* popup = m_contextMenus[i].GetSubMenu(0);
            if (popup && m_pBookmarks)
                m_pBookmarks->RefreshMenu(popup);
            return popup;
        }
    return nullptr;
}

void CKivDoc::ChooseObject(std::unique_ptr<CInputHandler> pObject)
{
    // The handler before is switched off before it is deleted.
    SetInputMode(TRUE, pObject.get());
    m_pChosenObject = std::move(pObject);
}
