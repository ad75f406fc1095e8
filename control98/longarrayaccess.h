#pragma once
// The elements of an automation array of 32-bit integers that a VARIANT
// holds, by value or by reference, locked for as long as the object lives.
// The array must have one dimension and at least the number of elements the
// caller is about to read or write; anything else is refused, so that a
// point count larger than the caller's arrays never reads or writes beyond
// them. User-interface thread only, like the arrays.

#include "platform/core/wintypes.h"

struct SAFEARRAY;
struct VARIANT;

namespace control98 {

class CLongArrayAccess {
public:
    // Locks the array when it is one of at least count 32-bit integers.
    CLongArrayAccess(const VARIANT& variant, LONG count);
    // Unlocks the array when it is still locked.
    ~CLongArrayAccess();
    CLongArrayAccess(const CLongArrayAccess&) = delete;
    CLongArrayAccess& operator=(const CLongArrayAccess&) = delete;

    bool IsLocked() const { return m_pData != nullptr; }
    // The first element; NULL unless locked.
    LONG* GetData() const { return m_pData; }
    // Unlocks the array; false when that fails or it was not locked.
    bool Unlock();

private:
    SAFEARRAY* m_pArray = nullptr;
    LONG* m_pData = nullptr;
};

} // namespace control98
