#include "kivengineobjects.h"

#include "kivcollections.h"
#include "kivcontextmenu.h"
#include "kiviconcollection.h"

#include "control/engine/kivmapengine.h"

namespace vstrnct2 {

CKivEngineObjectFactory::~CKivEngineObjectFactory()
{
    if (m_pLink)
        m_pLink->Cut();
    if (m_pLayerLink)
        m_pLayerLink->Cut();
}

const CKivObjectLinkPtr& CKivEngineObjectFactory::Link(CKivMapEngine& engine)
{
    if (!m_pLink)
        m_pLink = std::make_shared<CKivObjectLink>(engine.GetControl(), engine.GetModule(), &engine);
    return m_pLink;
}

IDispatch* CKivEngineObjectFactory::CreateAreaCollection(CKivMapEngine& engine)
{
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

IDispatch* CKivEngineObjectFactory::CreateIconCollection(CKivMapEngine& engine, CNamedIconCache&)
{
    return (new CKivIconCollection(Link(engine)))->GetIDispatch(FALSE);
}

} // namespace vstrnct2
