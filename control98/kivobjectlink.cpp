/*
 * Keeps the control, module and engine pointers for the automation objects, giving out the window
 * only while it exists; Cut clears control and engine, not the module.
 */
#include "kivobjectlink.h"

#include "kivmapsite.h"

#include "platform/win/wnd.h"

namespace control98 {

CKivObjectLink::CKivObjectLink(CKivMapSite* control, CKivBookSource* module, CKivMapEngine* engine)
    : m_pControl(control), m_pModule(module), m_pEngine(engine)
{
}

CWnd* CKivObjectLink::GetWindow() const
{
    CWnd* window = m_pControl ? m_pControl->GetWindow() : nullptr;
    return window && window->GetSafeHwnd() ? window : nullptr;
}

void CKivObjectLink::Cut()
{
    m_pControl = nullptr;
    m_pEngine = nullptr;
}

} // namespace control98
