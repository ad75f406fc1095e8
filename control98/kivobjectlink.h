#pragma once
// What an automation object that the map control hands to its host knows
// of where it came from: the control (for its window), the module (for the
// book shelf and the areas' books) and, for the layer items, the engine
// whose open book holds their layers. A host may hold such an object longer
// than the control lives, or a layer item longer than its area stays open;
// the control then cuts the link, and from then on the object answers as
// empty instead of reaching what is gone. The module stays: it outlives
// every object, which keeps it loaded.
// Shared by the control and its objects (std::shared_ptr); user-interface
// thread only.

#include <memory>

class CWnd;

namespace control98 {

class CKivBookSource;
class CKivMapEngine;
class CKivMapSite;

class CKivObjectLink {
public:
    CKivObjectLink(CKivMapSite* control, CKivBookSource* module, CKivMapEngine* engine);
    CKivObjectLink(const CKivObjectLink&) = delete;
    CKivObjectLink& operator=(const CKivObjectLink&) = delete;

    // Null once the link is cut.
    CKivMapSite* GetControl() const { return m_pControl; }
    CKivMapEngine* GetEngine() const { return m_pEngine; }
    CKivBookSource* GetModule() const { return m_pModule; }
    // The control's window object while the link holds and the control has
    // a window; null otherwise.
    CWnd* GetWindow() const;

    // Forgets the control and the engine.
    void Cut();

private:
    CKivMapSite* m_pControl;
    CKivBookSource* m_pModule;
    CKivMapEngine* m_pEngine;
};

using CKivObjectLinkPtr = std::shared_ptr<CKivObjectLink>;

} // namespace control98
