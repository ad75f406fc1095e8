// The program's own objects under the mouse: the search text, the user's
// points and the places the geographic dictionary shows. A click chooses
// the object (the document's input mode holds it) and a right click shows
// its menu; a dictionary place has none, the map's is shown over it.

#include "kivview.h"

#include "kivapp.h"
#include "kivdoc.h"
#include "objectinputhandler.h"

#include "app/overlays/mapshape.h"
#include "app/points/oldpointimport.h"
#include "platform/gdi/dc.h"
#include "platform/win/cursor.h"

// Kinds are tried in a fixed order and the first hit wins, so the search text beats a user's point
// at the same spot, and that point beats a dictionary place. The outputs are written on a hit
// alone; with kHitNone they keep what the caller put in them. The object handed out is borrowed,
// not given to the caller.
int CKivView::HitTestObject(CString& title, CLatLong& pos, CMapObject** ppObject)
{
    CKivDoc* pDoc = GetDocument();
    CKivMapEx& map = pDoc->m_map;
    if (!HasMousePoint())
        return kHitNone;
    if (pDoc->m_pDispText) {
        BOOL hit = FALSE;
        // Without a device context the text counts as missed and the search goes on to the points.
        if (CDC* pDC = map.GetDC()) {
            hit = pDoc->m_pDispText->HitTest(m_mousePoint, pDC, &map);
            map.ReleaseDC(pDC);
        }
        if (hit) {
            title = pDoc->m_pDispText->GetText();
            pos = pDoc->m_pDispText->GetPosition();
            *ppObject = pDoc->m_pDispText.get();
            return kHitSearchText;
        }
    }
    // A hit of another type casts to null and counts as a miss, so the dictionary places are still
    // tried.
    if (pDoc->m_pUserPoints)
        if (auto* point = dynamic_cast<CPointRecord*>(pDoc->m_pUserPoints->HitTest(m_mousePoint, &map))) {
            title = point->GetTitle();
            pos = point->GetPosition();
            *ppObject = point;
            return kHitCustomData;
        }
    if (CKivOldPointImport* places = pDoc->m_pDictionaryHost->GetPlaces(); places && places->GetState())
        if (auto* place = dynamic_cast<CKivOldPoint*>(places->HitTest(m_mousePoint, &map))) {
            title = place->GetTitle();
            pos = place->GetPosition();
            *ppObject = place;
            return kHitDictionaryPlace;
        }
    return kHitNone;
}

int CKivView::ChooseObjectAtMouse()
{
    CString title;
    CLatLong pos;
    CMapObject* object = nullptr;
    const int nKind = HitTestObject(title, pos, &object);
    CKivDoc* pDoc = GetDocument();
    // A hit hands the document a new handler, while a miss ends the input mode only if one is set.
    if (nKind != kHitNone)
        pDoc->ChooseObject(std::make_unique<CObjectInputHandler>(nKind, title, pos, object));
    else if (pDoc->GetInputHandler())
        pDoc->SetInputMode(FALSE, nullptr);
    return nKind;
}

// The object comes from m_mousePoint, which must be current before the call; x and y, in the map
// window's client coordinates, only place the menu.
BOOL CKivView::ShowObjectMenu(LONG x, LONG y)
{
    CString title;
    CLatLong pos;
    CMapObject* object = nullptr;
    const int nKind = HitTestObject(title, pos, &object);
    CKivDoc* pDoc = GetDocument();
    // Asked before anything is chosen: without a menu, the input mode and the bookmark candidate
    // stay as they were.
    CMenu* popup = pDoc->GetObjectMenu(nKind);
    if (!popup)
        return FALSE;
    // The menu's copy takes the object through the input mode.
    pDoc->ChooseObject(std::make_unique<CObjectInputHandler>(nKind, title, pos, object));
    if (CBookmarkList* bookmarks = pDoc->GetBookmarks()) {
        bookmarks->SetCandidateTitle(title);
        bookmarks->SetCandidatePosition(pos.latitude, pos.longitude);
        bookmarks->SetCandidateKind(2);
    }
    CPoint screen(x, y);
    pDoc->m_map.ClientToScreen(&screen);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
    return TRUE;
}

void CKivView::UpdateLinkCursor()
{
    const CKivApp* app = GetKivApp();
    const HCURSOR link = app ? app->m_hMoveCursor : 0;
    CKivDoc* pDoc = GetDocument();
    if (!link || !HasMousePoint())
        return;
    // Only the user's points are tested here, so a linked point lying under the search text still
    // gets the link cursor.
    const auto* point =
        pDoc->m_pUserPoints ? dynamic_cast<CPointRecord*>(pDoc->m_pUserPoints->HitTest(m_mousePoint, &pDoc->m_map))
                            : nullptr;
    if (point && point->GetLinkFlag()) {
        // The cursor is saved only on the way in. Saving it again on the next move over the point
        // would store the link cursor itself as the one to restore.
        if (GetCursor() != link)
            m_hSavedCursor = SetCursor(link);
    } else if (GetCursor() == link) {
        SetCursor(m_hSavedCursor);
    }
}
