#pragma once
// CObjectInputHandler: an object of the map that the user chose with a
// click (a search text, one of the user's points): while the document's
// input mode holds it, copying takes its title and place. Made by the view
// for each object chosen, owned by the document. User-interface thread
// only.

#include "inputhandler.h"

class CMapObject;

class CObjectInputHandler : public CInputHandler {
public:
    // The object's hit kind (CKivView::kHit...), title and place
    // (degrees), and the object itself, which only names it here.
    CObjectInputHandler(int nKind, const CString& title, const CLatLong& position, const CMapObject* pObject)
        : m_nKind(nKind), m_position(position), m_pObject(pObject)
    {
        m_strTitle = title;
    }

    void Activate(BOOL bActive) override { m_bActive = bActive; }
    void Attach(CKivView*, CKivMapEx*) override {}
    CLatLong GetPosition() override { return m_position; }

    int GetKind() const { return m_nKind; }
    const CMapObject* GetObject() const { return m_pObject; }
    BOOL IsActive() const { return m_bActive; }

private:
    int m_nKind;
    CLatLong m_position;
    const CMapObject* m_pObject;
    BOOL m_bActive = FALSE;
};
