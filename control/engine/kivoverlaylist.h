#pragma once
// A list of the engine's overlay objects (texts, figures, search results).
// Stands in for the overlay lists until the overlay objects are built: it
// holds no objects yet, only the text list's icon-only switch.
// Owned by the engine; user-interface thread only.

#include "platform/core/wintypes.h"

namespace vstrnct2 {

class CKivOverlayList {
public:
    // Texts show their icons alone while set.
    void SetIconOnly(BOOL iconOnly) { m_bIconOnly = iconOnly; }
    BOOL IsIconOnly() const { return m_bIconOnly; }

private:
    BOOL m_bIconOnly = FALSE;
};

} // namespace vstrnct2
