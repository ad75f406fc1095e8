#pragma once
// CObjectInputHandler: an object of the map that the user chose with a
// click (a search text, one of the user's points, a place of the
// geographic dictionary): while the document's input mode holds it,
// copying takes its title and place, and it is drawn chosen over the map.
// Made by the view for each object chosen, owned by the document; the
// object's owner ends the input mode before it deletes the object.
// User-interface thread only.

#include "inputhandler.h"

class CMapObject;

class CObjectInputHandler : public CInputHandler {
public:
    // The object's hit kind (CKivView::kHit...), title and place
    // (degrees), and the object itself.
    CObjectInputHandler(int nKind, const CString& title, const CLatLong& position, CMapObject* pObject)
        : m_nKind(nKind), m_position(position), m_pObject(pObject)
    {
        m_strTitle = title;
    }

    void Activate(BOOL bActive) override { m_bActive = bActive; }
    // The object's place is repainted, chosen or no longer.
    void Attach(CKivView* pView, CKivMapEx* pMap) override;
    CLatLong GetPosition() override { return m_position; }
    // The object in its chosen (highlighted) look, over its unchosen one.
    void Draw(CDC* pDC, CKivMap* pMap) override;

    int GetKind() const { return m_nKind; }
    const CMapObject* GetObject() const { return m_pObject; }
    BOOL IsActive() const { return m_bActive; }

private:
    // Runs the step with the object highlighted, then gives the object its
    // own highlight back: choosing it is the input mode's, not the
    // object's, state.
    template <typename Step>
    void Highlighted(Step step);

    int m_nKind;
    CLatLong m_position;
    CMapObject* m_pObject;
    BOOL m_bActive = FALSE;
};
