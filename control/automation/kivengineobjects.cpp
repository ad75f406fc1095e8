/*
 * Makes the engine's automation objects and ends their access to it. Collections reach the engine
 * through a shared link that can be cut, while the search object takes the engine directly and so
 * has to be detached instead.
 */
#include "kivengineobjects.h"

#include "kivcollections.h"
#include "kivcontextmenu.h"
#include "kiviconcollection.h"
#include "kivsearch.h"

#include "control/engine/kivmapengine.h"

namespace vstrnct2 {

CKivEngineObjectFactory::~CKivEngineObjectFactory()
{
    if (m_pLink)
        m_pLink->Cut();
    if (m_pLayerLink)
        m_pLayerLink->Cut();
    if (m_pSearch) {
        // Detach comes before Release: a host may hold its own reference, so the object can live
        // on, and if this was the last one it is gone after Release.
        m_pSearch->Detach();
        m_pSearch->GetIDispatch(FALSE)->Release();
    }
}

const CKivObjectLinkPtr& CKivEngineObjectFactory::Link(CKivMapEngine& engine)
{
    // The first call's engine is the one linked; later calls get the same link.
    if (!m_pLink)
        m_pLink = std::make_shared<CKivObjectLink>(engine.GetControl(), engine.GetModule(), &engine);
    return m_pLink;
}

IDispatch* CKivEngineObjectFactory::CreateAreaCollection(CKivMapEngine& engine)
{
    // FALSE adds no reference, so the caller takes over the one that new created.
    return (new CKivAreaCollection(Link(engine)))->GetIDispatch(FALSE);
}

IDispatch* CKivEngineObjectFactory::CreateUserAreaCollection(CKivMapEngine& engine)
{
    return (new CKivUserAreaCollection(Link(engine)))->GetIDispatch(FALSE);
}

IDispatch* CKivEngineObjectFactory::CreateLayerCollection(CKivMapEngine& engine, CKivBook* book)
{
    if (m_pLayerLink)
        m_pLayerLink->Cut();
    // A fresh link is needed, as earlier items share the cut one.
    m_pLayerLink = std::make_shared<CKivObjectLink>(engine.GetControl(), engine.GetModule(), &engine);
    return (new CKivLayerCollection(book, m_pLayerLink))->GetIDispatch(FALSE);
}

IDispatch* CKivEngineObjectFactory::CreatePaletteCollection(CKivMapEngine& engine)
{
    return (new CKivPaletteCollection(Link(engine)))->GetIDispatch(FALSE);
}

CKivMenuObject* CKivEngineObjectFactory::CreateContextMenu(CKivMapEngine&, UINT menuId)
{
    return new CKivContextMenu(menuId);
}

IDispatch* CKivEngineObjectFactory::CreateSearch(CKivMapEngine& engine)
{
    m_pSearch = new CKivSearch(engine);
    // TRUE adds a reference for the caller; m_pSearch keeps the first.
    return m_pSearch->GetIDispatch(TRUE);
}

IDispatch* CKivEngineObjectFactory::CreateIconCollection(CKivMapEngine& engine, CNamedIconCache&)
{
    return (new CKivIconCollection(Link(engine)))->GetIDispatch(FALSE);
}

} // namespace vstrnct2
