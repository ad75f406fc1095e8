/*
 * Builds safe arrays, wraps them in variants for a test to pass on, and reads the elements back
 * afterwards. The object keeps ownership of the arrays it creates, so the returned variants are
 * borrowed: they must not be cleared by the test or used after the object is gone. A by-reference
 * variant is made from a by-value one and points into storage held here.
 */
#pragma once
// Automation arrays of a test's own, as hosts hand them to a control: one
// dimension of 32-bit integers, 16-bit integers or variants holding 32-bit
// integers, by value or by reference, from any lower bound; destroyed with
// the object.

#include "platform/com/safearray.h"
#include "platform/com/variant.h"

#include <deque>
#include <vector>

class CArrays {
public:
    ~CArrays()
    {
        for (SAFEARRAY* array : m_arrays)
            SafeArrayDestroy(array);
    }
    // Elements of the type: VT_I4, VT_I2, or VT_VARIANT each holding a VT_I4.
    VARIANT Longs(std::vector<LONG> values, VARTYPE type = VT_I4, LONG lowerBound = 0)
    {
        // Indexes run from the lower bound, not from zero: two values with a lower bound of 5 are
        // stored at 5 and 6.
        SAFEARRAY* array = SafeArrayCreateVector(type, lowerBound, static_cast<ULONG>(values.size()));
        for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
            const LONG index = lowerBound + i;
            if (type == VT_I4) {
                SafeArrayPutElement(array, &index, &values[static_cast<size_t>(i)]);
            } else if (type == VT_VARIANT) {
                VARIANT value;
                VariantInit(&value);
                value.vt = VT_I4;
                value.lVal = values[static_cast<size_t>(i)];
                // Putting an element copies it into the array, so a local variable is enough as
                // the source.
                SafeArrayPutElement(array, &index, &value);
            } else {
                // Types other than the two above are stored as 16 bits, so values should fit:
                // 70000 would become 4464.
                const SHORT value = static_cast<SHORT>(values[static_cast<size_t>(i)]);
                SafeArrayPutElement(array, &index, &value);
            }
        }
        m_arrays.push_back(array);
        VARIANT variant;
        VariantInit(&variant);
        variant.vt = VT_ARRAY | type;
        variant.parray = array;
        return variant;
    }
    VARIANT ByReference(const VARIANT& value)
    {
        // Takes the array pointer out of a by-value array variant; one that is already by
        // reference does not fit here.
        m_held.push_back(value.parray);
        VARIANT variant;
        VariantInit(&variant);
        variant.vt = VT_BYREF | value.vt;
        variant.pparray = &m_held.back();
        return variant;
    }
    VARIANT TwoDimensional(ULONG each)
    {
        // A square of the given size, with both dimensions starting at 0. The variant type is the
        // same as for a one-dimensional array, so a receiver can tell them apart only by the
        // array's dimension count.
        const SAFEARRAYBOUND bounds[2] = {{each, 0}, {each, 0}};
        SAFEARRAY* array = SafeArrayCreate(VT_I4, 2, bounds);
        m_arrays.push_back(array);
        VARIANT variant;
        VariantInit(&variant);
        variant.vt = VT_ARRAY | VT_I4;
        variant.parray = array;
        return variant;
    }
    // The elements from the lower bound; a variant element as its integer.
    static std::vector<LONG> Values(const VARIANT& variant)
    {
        SAFEARRAY* array = (variant.vt & VT_BYREF) ? *variant.pparray : variant.parray;
        // The size comes from the first bound alone, so this is meant for arrays of one dimension.
        std::vector<LONG> values(array->rgsabound[0].cElements);
        VARTYPE type = VT_EMPTY;
        SafeArrayGetVartype(array, &type);
        for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
            const LONG index = array->rgsabound[0].lLbound + i;
            if (type == VT_VARIANT) {
                VARIANT value;
                VariantInit(&value);
                SafeArrayGetElement(array, &index, &value);
                // A variant element holding some other type shows up as -1, which a test can tell
                // from the integers it expects.
                values[static_cast<size_t>(i)] = value.vt == VT_I4 ? value.lVal : -1;
                // The element was copied out of the array, so this copy has to be released here.
                VariantClear(&value);
            } else {
                SafeArrayGetElement(array, &index, &values[static_cast<size_t>(i)]);
            }
        }
        return values;
    }
    static bool Unlocked(const VARIANT& variant)
    {
        // Without an array there is nothing to lock. For an array, a lock count of 0 shows that
        // whoever accessed the data has ended each access.
        if (!(variant.vt & VT_ARRAY))
            return true;
        const SAFEARRAY* array = (variant.vt & VT_BYREF) ? *variant.pparray : variant.parray;
        return !array || array->cLocks == 0;
    }

private:
    std::vector<SAFEARRAY*> m_arrays;
    // A deque, because by-reference variants point at its elements and adding at the end of a
    // deque does not move those already there, as a vector might.
    std::deque<SAFEARRAY*> m_held;
};
