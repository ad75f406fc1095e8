#pragma once
// The elements of an automation array of 32-bit integers that a host hands
// a map control, locked for as long as the object lives. The variant holds
// the array by value or by reference; the array has one dimension and 32-bit
// integer elements or, where the edition takes them, variant elements (then
// the variant may also be a variant by reference that holds the array). A
// count larger than the array's elements is refused, so that a host's point
// count never reads or writes beyond its arrays; a variant element that is
// read must hold a 32-bit integer, and one that is written becomes one.
// Elements are counted from the array's lower bound.
// User-interface thread only, like the arrays.

#include "platform/core/wintypes.h"

struct SAFEARRAY;
struct VARIANT;

namespace controlcore {

class CLongArrayAccess {
public:
    enum class Elements { LongsOnly, LongsOrVariants };

    // Locks the array when it is one of at least count elements of a kind
    // the edition takes.
    CLongArrayAccess(const VARIANT& variant, LONG count, Elements elements);
    // Unlocks the array when it is still locked.
    ~CLongArrayAccess();
    CLongArrayAccess(const CLongArrayAccess&) = delete;
    CLongArrayAccess& operator=(const CLongArrayAccess&) = delete;

    bool IsLocked() const { return m_pData != nullptr; }
    // Whether each of the first count elements holds an integer.
    bool HoldsLongs() const;
    // Element index (0 for the lower bound); Get is 0 for a variant that
    // holds no integer.
    LONG Get(LONG index) const;
    void Set(LONG index, LONG value);
    // The first element of an integer array; null unless locked on one.
    LONG* GetData() const { return m_bVariants ? nullptr : static_cast<LONG*>(m_pData); }
    // Unlocks the array; false when that fails or it was not locked.
    bool Unlock();

private:
    SAFEARRAY* m_pArray = nullptr;
    void* m_pData = nullptr;
    bool m_bVariants = false;
    LONG m_nCount = 0;
};

} // namespace controlcore
