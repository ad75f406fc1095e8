#pragma once
// A list of the engine's overlay objects (texts, figures, search results).
// Stands in for the overlay lists until the overlay objects are built: it
// holds no objects yet, so it draws nothing and hits nothing; it keeps the
// text list's icon-only switch.
// Owned by the engine; user-interface thread only.

#include "platform/core/rect.h"
#include "platform/core/wintypes.h"

class CDC;
class CKivProjection;

namespace vstrnct2 {

class CMapCoord;
class CMapObject;

class CKivOverlayList {
public:
    // Texts show their icons alone while set.
    void SetIconOnly(BOOL iconOnly) { m_bIconOnly = iconOnly; }
    BOOL IsIconOnly() const { return m_bIconOnly; }

    BOOL IsEmpty() const { return TRUE; }
    // Every object, in the current layer's projection through the mapper.
    void Draw(CDC*, const CKivProjection*, const CMapCoord*) const {}
    // The next object after the one given (from the head for null) whose
    // box holds the window point; null when none does.
    CMapObject* HitTest(POINT, const CMapObject*, const CKivProjection*, const CMapCoord*) const { return nullptr; }
    // A figure's own test of the window point: 0 to 9 where it takes the
    // point, below 0 or 10 and above where it does not.
    int HitCode(const CMapObject*, POINT, const CKivProjection*, const CMapCoord*) const { return -1; }
    // An object's handle for hosts and its user data word.
    LONG GetHandle(const CMapObject*) const { return 0; }
    LONG GetData(const CMapObject*) const { return 0; }

private:
    BOOL m_bIconOnly = FALSE;
};

} // namespace vstrnct2
