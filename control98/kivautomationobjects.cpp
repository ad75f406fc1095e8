/*
 * Makes the automation objects around shared link records, so that one cut reaches all objects
 * holding that link. The area, user-area and palette collections get the link built in the
 * constructor, a layer collection gets a fresh one that also carries the engine, and the context
 * menu takes none.
 */
#include "kivautomationobjects.h"

#include "kivareacollection.h"
#include "kivcontextmenu.h"
#include "kivlayercollection.h"
#include "kivpalettecollection.h"
#include "kivuserareacollection.h"

namespace control98 {

CKivAutomationObjects::CKivAutomationObjects(CKivMapSite* control, CKivBookSource* module)
    : m_pControl(control), m_pModule(module), m_pLink(std::make_shared<CKivObjectLink>(control, module, nullptr))
{
}

IDispatch* CKivAutomationObjects::CreateAreaCollection()
{
    return (new CKivAreaCollection(m_pLink))->GetIDispatch(FALSE);
}

IDispatch* CKivAutomationObjects::CreateUserAreaCollection()
{
    return (new CKivUserAreaCollection(m_pLink))->GetIDispatch(FALSE);
}

IDispatch* CKivAutomationObjects::CreateLayerCollection(CKivBook* book, CKivMapEngine* engine)
{
    // Cut before the assignment below, which drops this object's only pointer to the earlier link;
    // CutLinks could not reach it afterwards.
    if (m_pLayerLink)
        m_pLayerLink->Cut();
    m_pLayerLink = std::make_shared<CKivObjectLink>(m_pControl, m_pModule, engine);
    return (new CKivLayerCollection(book, m_pLayerLink))->GetIDispatch(FALSE);
}

IDispatch* CKivAutomationObjects::CreatePaletteCollection()
{
    return (new CKivPaletteCollection(m_pLink))->GetIDispatch(FALSE);
}

CKivMenuObject* CKivAutomationObjects::CreateContextMenu(UINT menuId)
{
    return new CKivContextMenu(menuId);
}

void CKivAutomationObjects::CutLinks()
{
    m_pLink->Cut();
    if (m_pLayerLink)
        m_pLayerLink->Cut();
}

} // namespace control98
