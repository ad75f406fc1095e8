#pragma once
// What an automation object that a map control hands to its host knows of
// where it came from: the control (for its window), the module (for the
// book shelf and the areas' books) and, for the layer items, the engine
// whose open book holds their layers. A host may hold such an object longer
// than the control lives, or a layer item longer than its area stays open;
// the control then cuts the link, and from then on the object answers as
// empty instead of reaching what is gone. The module stays: it outlives
// every object, which keeps it loaded.
// Both map controls use it over their own control, module and engine
// classes (the control has GetWindow). Shared by the control and its
// objects (std::shared_ptr); user-interface thread only.

#include "platform/win/wnd.h"

#include <memory>

template <class Control, class Module, class Engine>
class CKivObjectLinkOf {
public:
    CKivObjectLinkOf(Control* control, Module* module, Engine* engine)
        : m_pControl(control), m_pModule(module), m_pEngine(engine)
    {
    }
    CKivObjectLinkOf(const CKivObjectLinkOf&) = delete;
    CKivObjectLinkOf& operator=(const CKivObjectLinkOf&) = delete;

    // Null once the link is cut.
    Control* GetControl() const { return m_pControl; }
    Engine* GetEngine() const { return m_pEngine; }
    Module* GetModule() const { return m_pModule; }
    // The control's window object while the link holds and the control has
    // a window; null otherwise.
    CWnd* GetWindow() const
    {
        CWnd* window = m_pControl ? m_pControl->GetWindow() : nullptr;
        return window && window->GetSafeHwnd() ? window : nullptr;
    }

    // Forgets the control and the engine.
    void Cut()
    {
        m_pControl = nullptr;
        m_pEngine = nullptr;
    }

private:
    Control* m_pControl;
    Module* m_pModule;
    Engine* m_pEngine;
};
