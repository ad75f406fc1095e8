/*
 * Finds the one-dimensional array inside a host's VARIANT, locks its data and reads or writes the
 * elements in place. The constructor fills the members only after every check and the lock have
 * succeeded, so a non-null m_pData means locked. Get and Set test neither the lock nor the index:
 * callers check IsLocked first and stay below count.
 */
#include "longarrayaccess.h"

#include "platform/com/safearray.h"
#include "platform/com/variant.h"

namespace controlcore {

namespace {

// The array the variant holds directly or by reference, or (with variant
// elements) through a variant by reference; null for any other value.
SAFEARRAY* ArrayOf(const VARIANT& variant, CLongArrayAccess::Elements elements)
{
    const bool variants = elements == CLongArrayAccess::Elements::LongsOrVariants;
    const VARTYPE type = variant.vt & ~VT_BYREF;
    // Follows one reference only: a reference to another reference gives null, so the recursion
    // goes one level deep.
    if (variants && variant.vt == (VT_BYREF | VT_VARIANT))
        return variant.pvarVal && !(variant.pvarVal->vt == (VT_BYREF | VT_VARIANT))
                   ? ArrayOf(*variant.pvarVal, elements)
                   : nullptr;
    if (type != (VT_ARRAY | VT_I4) && !(variants && type == (VT_ARRAY | VT_VARIANT)))
        return nullptr;
    if (variant.vt & VT_BYREF)
        return variant.pparray ? *variant.pparray : nullptr;
    return variant.parray;
}

} // namespace

CLongArrayAccess::CLongArrayAccess(const VARIANT& variant, LONG count, Elements elements)
{
    SAFEARRAY* const array = ArrayOf(variant, elements);
    VARTYPE type = VT_EMPTY;
    // The order matters: rgsabound[0] is read only once the array is known to exist and to have
    // one dimension.
    if (!array || count < 0 || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &type)) ||
        array->rgsabound[0].cElements < static_cast<ULONG>(count))
        return;
    // The element size is checked as well as the type because the data is later indexed as a plain
    // C++ array of VARIANT or LONG.
    const bool variants = elements == Elements::LongsOrVariants && type == VT_VARIANT &&
                          SafeArrayGetElemsize(array) == sizeof(VARIANT);
    if (!variants && !(type == VT_I4 && SafeArrayGetElemsize(array) == sizeof(LONG)))
        return;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data)))
        return;
    if (!data) {
        // Unlocked here because Unlock does nothing while m_pData is null.
        SafeArrayUnaccessData(array);
        return;
    }
    m_pArray = array;
    m_pData = data;
    m_bVariants = variants;
    m_nCount = count;
}

CLongArrayAccess::~CLongArrayAccess()
{
    Unlock();
}

bool CLongArrayAccess::Unlock()
{
    if (!m_pData)
        return false;
    // Cleared first, so a later call or the destructor does not unlock a second time, even if this
    // unlock fails.
    m_pData = nullptr;
    return SUCCEEDED(SafeArrayUnaccessData(m_pArray));
}

bool CLongArrayAccess::HoldsLongs() const
{
    if (!m_pData)
        return false;
    if (!m_bVariants)
        return true;
    const auto* elements = static_cast<const VARIANT*>(m_pData);
    for (LONG i = 0; i < m_nCount; ++i)
        if (elements[i].vt != VT_I4)
            return false;
    return true;
}

LONG CLongArrayAccess::Get(LONG index) const
{
    if (!m_bVariants)
        return static_cast<const LONG*>(m_pData)[index];
    const VARIANT& element = static_cast<const VARIANT*>(m_pData)[index];
    return element.vt == VT_I4 ? element.lVal : 0;
}

void CLongArrayAccess::Set(LONG index, LONG value)
{
    if (!m_bVariants) {
        static_cast<LONG*>(m_pData)[index] = value;
        return;
    }
    VARIANT& element = static_cast<VARIANT*>(m_pData)[index];
    // Frees a string or object the element may hold before its type and value are overwritten.
    VariantClear(&element);
    element.vt = VT_I4;
    element.lVal = value;
}

} // namespace controlcore
