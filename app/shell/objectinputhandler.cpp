#include "objectinputhandler.h"

#include "app/map/kivmap.h"
#include "app/overlays/mapobject.h"

template <typename Step>
void CObjectInputHandler::Highlighted(Step step)
{
    const int highlighted = m_pObject->IsHighlighted();
    m_pObject->SetHighlighted(TRUE);
    step();
    m_pObject->SetHighlighted(highlighted);
}

void CObjectInputHandler::Attach(CKivView*, CKivMapEx* pMap)
{
    // The chosen look may be the larger one (bold text): its bounds are
    // repainted.
    if (m_pObject && pMap && pMap->GetSafeHwnd())
        Highlighted([&] { m_pObject->Invalidate(pMap, pMap); });
}

void CObjectInputHandler::Draw(CDC* pDC, CKivMap* pMap)
{
    if (m_bActive && m_pObject)
        Highlighted([&] { m_pObject->Draw(pDC, pMap); });
}
