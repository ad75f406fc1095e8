/*
 * Gives direct access to a host's array of 32-bit integers for as long as the object lives or
 * until it is unlocked. The constructor checks the array's shape before locking it, and a non-null
 * data pointer marks that the lock is held.
 */
#include "longarrayaccess.h"

#include "platform/com/safearray.h"

namespace control98 {

namespace {

// The array of 32-bit integers the variant holds directly or by reference;
// NULL for any other value.
SAFEARRAY* LongArrayOf(const VARIANT& variant)
{
    if (variant.vt == (VT_ARRAY | VT_I4))
        return variant.parray;
    if (variant.vt == (VT_BYREF | VT_ARRAY | VT_I4))
        return variant.pparray ? *variant.pparray : nullptr;
    return nullptr;
}

} // namespace

CLongArrayAccess::CLongArrayAccess(const VARIANT& variant, LONG count)
{
    SAFEARRAY* const array = LongArrayOf(variant);
    VARTYPE type = VT_EMPTY;
    // The test for a negative count must precede the cast to ULONG, which would turn -1 into a
    // huge number. Longer arrays are accepted.
    if (!array || count < 0 || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &type)) ||
        type != VT_I4 || SafeArrayGetElemsize(array) != sizeof(LONG) ||
        array->rgsabound[0].cElements < static_cast<ULONG>(count))
        return;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data)))
        return;
    // Released at once, since the destructor would take the null pointer to mean that no lock is
    // held.
    if (!data) {
        SafeArrayUnaccessData(array);
        return;
    }
    m_pArray = array;
    m_pData = static_cast<LONG*>(data);
}

CLongArrayAccess::~CLongArrayAccess()
{
    Unlock();
}

bool CLongArrayAccess::Unlock()
{
    if (!m_pData)
        return false;
    // Cleared first, so a second call, such as the destructor's after an explicit unlock, does not
    // release the array twice.
    m_pData = nullptr;
    return SUCCEEDED(SafeArrayUnaccessData(m_pArray));
}

} // namespace control98
