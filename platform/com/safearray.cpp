/*
 * Creates, copies, reads, changes and destroys one-dimensional arrays whose elements lie in a
 * single zero-filled block. The element type kept in vt decides how a slot is copied and freed,
 * through CopyElement and FreeElement, so a new type needs its size in ElementSize and, if it owns
 * anything, a case in both. Indexes from callers pass through OffsetOf, which takes off the lower
 * bound and checks the range before ElementAt forms an address. The lock count only holds back
 * SafeArrayDestroy, so each lock must be paired with an unlock first.
 */
#include "safearray.h"

#include "idispatch.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// These bits are stored in fFeatures when an array is created. The functions here never read them
// back and go by vt instead.
constexpr USHORT FADF_HAVEVARTYPE = 0x0080;
constexpr USHORT FADF_BSTR = 0x0100;
constexpr USHORT FADF_UNKNOWN = 0x0200;
constexpr USHORT FADF_DISPATCH = 0x0400;
constexpr USHORT FADF_VARIANT = 0x0800;
constexpr ULONG kMaxLocks = 0xFFFF;
// Arrays stay below 2 GB, as on the original platform.
constexpr unsigned long long kMaxBytes = 0x7FFFFFFF;

// Zero marks a type that arrays cannot hold, and SafeArrayCreate refuses it. Strings and
// interfaces take the size of a pointer, since the slot holds only the pointer.
ULONG ElementSize(VARTYPE vt)
{
    switch (vt) {
    case VT_I2:
    case VT_BOOL: return 2;
    case VT_I4:
    case VT_R4:
    case VT_ERROR: return 4;
    case VT_R8: return 8;
    case VT_BSTR: return sizeof(BSTR);
    case VT_VARIANT: return sizeof(VARIANT);
    case VT_DISPATCH:
    case VT_UNKNOWN: return sizeof(IUnknown*);
    default: return 0;
    }
}

USHORT FeaturesOf(VARTYPE vt)
{
    switch (vt) {
    case VT_BSTR: return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_VARIANT: return FADF_HAVEVARTYPE | FADF_VARIANT;
    case VT_DISPATCH: return FADF_HAVEVARTYPE | FADF_DISPATCH;
    case VT_UNKNOWN: return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    default: return FADF_HAVEVARTYPE;
    }
}

void* ElementAt(const SAFEARRAY* array, ULONG offset)
{
    return static_cast<char*>(array->pvData) + static_cast<size_t>(offset) * array->cbElements;
}

// The element's position from the start, or DISP_E_BADINDEX.
HRESULT OffsetOf(const SAFEARRAY* array, const LONG* index, ULONG* offset)
{
    if (!index)
        return E_INVALIDARG;
    // The subtraction is done in 64 bits, as an index far from the lower bound could overflow a
    // LONG. With lower bound 1 and 3 elements, index 1 gives 0, index 3 gives 2, and indexes 0 and
    // 4 are refused.
    const long long position = static_cast<long long>(*index) - array->rgsabound[0].lLbound;
    if (position < 0 || position >= static_cast<long long>(array->rgsabound[0].cElements))
        return DISP_E_BADINDEX;
    *offset = static_cast<ULONG>(position);
    return S_OK;
}

// For strings and interfaces the slot still holds the old pointer afterwards, so the caller must
// overwrite it or free the whole block.
void FreeElement(VARTYPE vt, void* element)
{
    switch (vt) {
    case VT_BSTR:
        SysFreeString(*static_cast<BSTR*>(element));
        break;
    case VT_VARIANT:
        VariantClear(static_cast<VARIANT*>(element));
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        if (IUnknown* unknown = *static_cast<IUnknown**>(element))
            unknown->Release();
        break;
    default:
        break;
    }
}

// Copies one element into an empty slot.
HRESULT CopyElement(VARTYPE vt, const void* from, void* to, ULONG size)
{
    // The target's old content is overwritten without being freed, so a slot in use must be
    // emptied by the caller.
    switch (vt) {
    case VT_BSTR: {
        const BSTR text = *static_cast<const BSTR*>(from);
        // The length comes from the BSTR, not from a terminator, so embedded null characters
        // survive. A null string stays null and is not taken for a failed allocation.
        BSTR copy = text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr;
        if (text && !copy)
            return E_OUTOFMEMORY;
        *static_cast<BSTR*>(to) = copy;
        return S_OK;
    }
    case VT_VARIANT:
        // The target may be uninitialised memory from a caller, and VariantCopy clears its target
        // first; without VariantInit it would try to free garbage.
        VariantInit(static_cast<VARIANT*>(to));
        return VariantCopy(static_cast<VARIANT*>(to), static_cast<const VARIANT*>(from));
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        IUnknown* unknown = *static_cast<IUnknown* const*>(from);
        if (unknown)
            unknown->AddRef();
        *static_cast<IUnknown**>(to) = unknown;
        return S_OK;
    }
    default:
        std::memcpy(to, from, size);
        return S_OK;
    }
}

// Arrays have one dimension, numbered 1.
HRESULT CheckBoundQuery(const SAFEARRAY* array, UINT dim, const LONG* bound)
{
    if (!array || !bound)
        return E_INVALIDARG;
    return dim == 1 ? S_OK : DISP_E_BADINDEX;
}

} // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* bounds)
{
    const ULONG size = ElementSize(vt);
    if (size == 0 || cDims != 1 || !bounds)
        return nullptr;
    // The product is formed in 64 bits: 1073741824 elements of 4 bytes are 4294967296 bytes, which
    // would wrap to 0 in 32 bits and pass the limit.
    const unsigned long long bytes = static_cast<unsigned long long>(bounds->cElements) * size;
    if (bytes > kMaxBytes)
        return nullptr;
    auto* array = new (std::nothrow) SAFEARRAY{};
    if (!array)
        return nullptr;
    array->cDims = 1;
    array->fFeatures = FeaturesOf(vt);
    array->cbElements = size;
    array->rgsabound[0] = *bounds;
    array->vt = vt;
    // Zeroed elements are empty: null strings and interfaces, VT_EMPTY variants.
    if (bytes > 0) {
        // An array of no elements skips this allocation and keeps a null pvData.
        array->pvData = std::calloc(static_cast<size_t>(bytes), 1);
        if (!array->pvData) {
            delete array;
            return nullptr;
        }
    }
    return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements)
{
    // The count comes first in SAFEARRAYBOUND, the reverse of this function's parameters.
    const SAFEARRAYBOUND bound{elements, lowerBound};
    return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array)
{
    if (!array)
        return S_OK;
    // A locked array is refused before anything is freed, so the caller can unlock it and try
    // again.
    if (array->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    // Elements go before the block that holds them, since their pointers are read from it.
    for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i)
        FreeElement(array->vt, ElementAt(array, i));
    std::free(array->pvData);
    delete array;
    return S_OK;
}

HRESULT SafeArrayCopy(const SAFEARRAY* source, SAFEARRAY** copy)
{
    if (!source || !copy)
        return E_INVALIDARG;
    *copy = nullptr;
    // The copy gets its own block and starts unlocked, whatever the source's lock count.
    SAFEARRAY* result = SafeArrayCreate(source->vt, 1, source->rgsabound);
    if (!result)
        return E_OUTOFMEMORY;
    for (ULONG i = 0; i < source->rgsabound[0].cElements; ++i) {
        if (HRESULT hr = CopyElement(source->vt, ElementAt(source, i), ElementAt(result, i), source->cbElements);
            FAILED(hr)) {
            // Slots not reached yet are still zero, so destroying the half-filled copy frees just
            // what was copied. The caller's pointer stays null.
            SafeArrayDestroy(result);
            return hr;
        }
    }
    *copy = result;
    return S_OK;
}

UINT SafeArrayGetDim(const SAFEARRAY* array) { return array ? array->cDims : 0; }

UINT SafeArrayGetElemsize(const SAFEARRAY* array) { return array ? array->cbElements : 0; }

HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* vt)
{
    if (!array || !vt)
        return E_INVALIDARG;
    *vt = array->vt;
    return S_OK;
}

HRESULT SafeArrayGetLBound(const SAFEARRAY* array, UINT dim, LONG* lowerBound)
{
    if (HRESULT hr = CheckBoundQuery(array, dim, lowerBound); FAILED(hr))
        return hr;
    *lowerBound = array->rgsabound[0].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(const SAFEARRAY* array, UINT dim, LONG* upperBound)
{
    // The upper bound is inclusive: lower bound 1 with 3 elements gives 3, and an empty array with
    // lower bound 0 gives -1.
    if (HRESULT hr = CheckBoundQuery(array, dim, upperBound); FAILED(hr))
        return hr;
    *upperBound = static_cast<LONG>(static_cast<long long>(array->rgsabound[0].lLbound) +
                                    array->rgsabound[0].cElements - 1);
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array)
{
    if (!array)
        return E_INVALIDARG;
    if (array->cLocks >= kMaxLocks)
        return E_UNEXPECTED;
    ++array->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array)
{
    if (!array)
        return E_INVALIDARG;
    // Without this check the unsigned count would wrap to its maximum and the array could never be
    // destroyed.
    if (array->cLocks == 0)
        return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data)
{
    // Arguments are checked before locking, so a failed call leaves no lock to undo. On success
    // the pointer may be null when the array is empty.
    if (!array || !data)
        return E_INVALIDARG;
    if (HRESULT hr = SafeArrayLock(array); FAILED(hr))
        return hr;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) { return SafeArrayUnlock(array); }

HRESULT SafeArrayGetElement(SAFEARRAY* array, const LONG* index, void* value)
{
    if (!array || !value)
        return E_INVALIDARG;
    ULONG offset = 0;
    if (HRESULT hr = OffsetOf(array, index, &offset); FAILED(hr))
        return hr;
    // The caller owns the result and must free, clear or release it. Whatever value held before is
    // overwritten, not freed.
    return CopyElement(array->vt, ElementAt(array, offset), value, array->cbElements);
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* index, const void* value)
{
    if (!array)
        return E_INVALIDARG;
    ULONG offset = 0;
    if (HRESULT hr = OffsetOf(array, index, &offset); FAILED(hr))
        return hr;
    void* slot = ElementAt(array, offset);
    switch (array->vt) {
    case VT_BSTR: {
        // The BSTR itself is passed.
        const BSTR text = static_cast<BSTR>(const_cast<void*>(value));
        // The copy is made before the old string is freed, so a failed allocation leaves the
        // element as it was, and storing the element's own string works. A null value empties the
        // slot.
        BSTR copy = nullptr;
        if (HRESULT hr = CopyElement(VT_BSTR, &text, &copy, sizeof copy); FAILED(hr))
            return hr;
        SysFreeString(*static_cast<BSTR*>(slot));
        *static_cast<BSTR*>(slot) = copy;
        return S_OK;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        auto* unknown = static_cast<IUnknown*>(const_cast<void*>(value));
        // The new reference is taken before the old one is released; storing the same pointer
        // again could otherwise destroy the object in between.
        if (unknown)
            unknown->AddRef();
        FreeElement(array->vt, slot);
        *static_cast<IUnknown**>(slot) = unknown;
        return S_OK;
    }
    case VT_VARIANT:
        if (!value)
            return E_INVALIDARG;
        // VariantCopy clears the slot's old content itself, so no FreeElement is needed here.
        return VariantCopy(static_cast<VARIANT*>(slot), static_cast<const VARIANT*>(value));
    default:
        if (!value)
            return E_INVALIDARG;
        std::memcpy(slot, value, array->cbElements);
        return S_OK;
    }
}
