#pragma once
// What holds an area's book through the control module: each map engine.
// The module tells every live holder before it replaces or frees books
// that holders may have open (a new edition, user areas loaded afresh),
// and again afterwards, so that no holder keeps a freed book.
// Implemented by the engine; user-interface thread only.

namespace vstrnct2 {

class CKivAreaHolder {
public:
    // Release the area's book, as closing the area does.
    virtual void CloseArea() = 0;
    // Open the area closed before again, where it still exists.
    virtual void ReopenArea() = 0;

protected:
    ~CKivAreaHolder() = default;
};

} // namespace vstrnct2
