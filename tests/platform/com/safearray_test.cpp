/*
 * Checks the arrays that carry automation values: bounds and element access, locking, the shapes
 * that are refused, and who owns strings, variants and objects stored in them. Each array is made,
 * filled and destroyed within its test, and the result of destroying it is checked too. Ownership
 * is shown by releasing the source first and reading the copy, or by a reference count.
 */
#include "comfakes.h"

#include "platform/com/olevariant.h"
#include "platform/com/safearray.h"

#include <gtest/gtest.h>

namespace {

TEST(SafeArrayTest, BoundsAndElements)
{
    // Three elements from lower bound 1 end at 1 + 3 - 1 = 3.
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 1, 3);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(SafeArrayGetDim(array), 1u);
    EXPECT_EQ(SafeArrayGetElemsize(array), 4u);
    VARTYPE vt = VT_EMPTY;
    EXPECT_EQ(SafeArrayGetVartype(array, &vt), S_OK);
    EXPECT_EQ(vt, VT_I4);
    LONG lower = 0;
    LONG upper = 0;
    EXPECT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 3);
    // Dimensions are counted from 1, so 2 is one too many for a vector.
    EXPECT_EQ(SafeArrayGetUBound(array, 2, &upper), DISP_E_BADINDEX);

    for (LONG index = 1; index <= 3; ++index) {
        const LONG value = index * 10;
        EXPECT_EQ(SafeArrayPutElement(array, &index, &value), S_OK);
    }
    // The index just below the lower bound and the one just above the upper bound.
    for (const LONG outside : {0, 4}) {
        LONG value = 0;
        EXPECT_EQ(SafeArrayPutElement(array, &outside, &value), DISP_E_BADINDEX);
        EXPECT_EQ(SafeArrayGetElement(array, &outside, &value), DISP_E_BADINDEX);
    }
    // The raw data starts at 0 whatever the lower bound is, so index 1 is data[0] and index 3 is
    // data[2]. The access also locks the array until it is undone.
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
    EXPECT_EQ(static_cast<LONG*>(data)[0], 10);
    EXPECT_EQ(static_cast<LONG*>(data)[2], 30);
    // Locked arrays stay.
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
    // The one lock has just been given back, so another unlock has nothing to undo.
    EXPECT_EQ(SafeArrayUnlock(array), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArrayTest, EmptyArray)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 0);
    ASSERT_NE(array, nullptr);
    LONG upper = 0;
    EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
    // With no elements the upper bound lies one below the lower: 0 + 0 - 1 = -1.
    EXPECT_EQ(upper, -1);
    const LONG index = 0;
    double value = 0;
    EXPECT_EQ(SafeArrayGetElement(array, &index, &value), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

// The last shape asks for 0x10000000 elements of 8 bytes, which is 2^31 bytes and one more than a
// signed 32-bit size can hold.
TEST(SafeArrayTest, RefusedShapes)
{
    const SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_I4, 2, bounds), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_I4, 1, nullptr), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 1), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_I4 | VT_BYREF, 0, 1), nullptr);
    // Beyond 2 GB.
    EXPECT_EQ(SafeArrayCreateVector(VT_R8, 0, 0x10000000), nullptr);
}

TEST(SafeArrayTest, StringArraysOwnCopies)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 2);
    BSTR text = SysAllocString(u"abc");
    const LONG first = 0;
    // A string is passed as the BSTR itself, not as a pointer to it like a number. The array
    // copies it, so the caller frees its own at once.
    EXPECT_EQ(SafeArrayPutElement(array, &first, text), S_OK);
    SysFreeString(text);
    // Replacing frees the old string.
    BSTR other = SysAllocString(u"xy");
    EXPECT_EQ(SafeArrayPutElement(array, &first, other), S_OK);
    SysFreeString(other);

    BSTR got = nullptr;
    EXPECT_EQ(SafeArrayGetElement(array, &first, &got), S_OK);
    EXPECT_EQ(std::u16string(got), u"xy");
    // Reading an element hands out a copy as well, which the reader must free.
    SysFreeString(got);

    const LONG second = 1;
    // The variable still holds the address just freed, so null must be written for an element that
    // was never set.
    EXPECT_EQ(SafeArrayGetElement(array, &second, &got), S_OK);
    EXPECT_EQ(got, nullptr);

    SAFEARRAY* copy = nullptr;
    EXPECT_EQ(SafeArrayCopy(array, &copy), S_OK);
    // The original goes first, so the copy can only read right if it has strings of its own.
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
    EXPECT_EQ(SafeArrayGetElement(copy, &first, &got), S_OK);
    EXPECT_EQ(std::u16string(got), u"xy");
    SysFreeString(got);
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
}

TEST(SafeArrayTest, VariantAndObjectArraysHoldTheirValues)
{
    SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 1);
    const LONG index = 0;
    const COleVariant text("value");
    EXPECT_EQ(SafeArrayPutElement(variants, &index, &text), S_OK);
    COleVariant got;
    EXPECT_EQ(SafeArrayGetElement(variants, &index, &got), S_OK);
    EXPECT_EQ(DescribeVariant(got), "BSTR:value");
    EXPECT_EQ(SafeArrayDestroy(variants), S_OK);

    CCountedObject object;
    SAFEARRAY* objects = SafeArrayCreateVector(VT_DISPATCH, 0, 1);
    EXPECT_EQ(SafeArrayPutElement(objects, &index, static_cast<IDispatch*>(&object)), S_OK);
    // The count starts at 0, so the array's reference is the only one. The copied array adds a
    // second, the element read below a third, and releasing all three brings it back to 0.
    EXPECT_EQ(object.m_nRefs, 1u);
    SAFEARRAY* copy = nullptr;
    EXPECT_EQ(SafeArrayCopy(objects, &copy), S_OK);
    EXPECT_EQ(object.m_nRefs, 2u);
    IDispatch* element = nullptr;
    EXPECT_EQ(SafeArrayGetElement(copy, &index, &element), S_OK);
    EXPECT_EQ(element, &object);
    element->Release();
    EXPECT_EQ(SafeArrayDestroy(objects), S_OK);
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
    EXPECT_EQ(object.m_nRefs, 0u);
}

} // namespace
