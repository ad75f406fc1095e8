// The reading of the control's optional arguments.

#include "control/engine/argconvert.h"

#include "platform/com/bstr.h"
#include "platform/com/comtypes.h"
#include "platform/com/variant.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace vstrnct2;

// Checks how VariantToLong and VariantToKeepStyle read a VARIANT argument by its type tag. Of sets
// only the tag on a zeroed VARIANT, so a case then fills the union member that matches it. One
// table pairs each variant with both expected results, and a single loop runs the two functions
// over it.
VARIANT Of(VARTYPE type)
{
    VARIANT value{};
    value.vt = type;
    return value;
}

TEST(ArgConvertTest, OptionalIntegersAndTheKeepStyleFlag)
{
    SHORT minusFive = -5;
    // Too large for a 16-bit SHORT: read at that width, 70000 would come out as 4464.
    LONG big = 70000;
    VARIANT_BOOL yes = VARIANT_TRUE;
    VARIANT real = Of(VT_R8);
    real.dblVal = 2.0;
    VARIANT heldShort = Of(VT_I2);
    heldShort.iVal = 3;

    // Automation marks an omitted optional argument as VT_ERROR with DISP_E_PARAMNOTFOUND; the
    // next variant has the same tag but another code, so the tag alone cannot decide.
    VARIANT leftOut = Of(VT_ERROR);
    leftOut.scode = DISP_E_PARAMNOTFOUND;
    VARIANT otherError = Of(VT_ERROR);
    otherError.scode = 5;
    VARIANT i2 = Of(VT_I2);
    i2.iVal = -5;
    VARIANT i4 = Of(VT_I4);
    i4.lVal = 70000;
    VARIANT i2Ref = Of(VT_I2 | VT_BYREF);
    i2Ref.piVal = &minusFive;
    VARIANT i4Ref = Of(VT_I4 | VT_BYREF);
    i4Ref.plVal = &big;
    VARIANT boolean = Of(VT_BOOL);
    boolean.boolVal = VARIANT_TRUE;
    VARIANT boolRef = Of(VT_BOOL | VT_BYREF);
    boolRef.pboolVal = &yes;
    VARIANT toReal = Of(VT_VARIANT | VT_BYREF);
    toReal.pvarVal = &real;
    VARIANT toShort = Of(VT_VARIANT | VT_BYREF);
    toShort.pvarVal = &heldShort;
    VARIANT text = Of(VT_BSTR);
    // Automation lets a variant by reference hold no variant by reference;
    // a host's that does, even one that holds itself, is no number.
    VARIANT toItself = Of(VT_VARIANT | VT_BYREF);
    // The table's copy still points to this local, which points to itself, so following references
    // without a limit would never end.
    toItself.pvarVal = &toItself;
    VARIANT toReference = Of(VT_VARIANT | VT_BYREF);
    toReference.pvarVal = &toShort;

    // A default of 9 tells a fallback to the default apart from a result of 0. The by-reference
    // entries point to the locals above, which must outlive the loop.
    const struct {
        const char* name;
        VARIANT value;
        LONG integer;                  // VariantToLong with default 9
        std::optional<BOOL> keepStyle;
    } kCases[] = {
        {"left out", leftOut, 0, FALSE},
        {"another error", otherError, 9, std::nullopt},
        {"short", i2, -5, TRUE},
        {"long", i4, 70000, TRUE},
        {"short by reference", i2Ref, -5, TRUE},
        {"long by reference", i4Ref, 70000, TRUE},
        {"BOOL", boolean, 9, TRUE},
        {"BOOL by reference", boolRef, 9, TRUE},
        {"variant by reference holding a double", toReal, 0, std::nullopt},
        {"variant by reference holding a short", toShort, 3, TRUE},
        {"a string", text, 9, std::nullopt},
        {"variant by reference to itself", toItself, 0, std::nullopt},
        {"variant by reference to one by reference", toReference, 0, std::nullopt},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(VariantToLong(test.value, 9), test.integer);
        // An optional holding FALSE is not equal to an empty one, so an omitted argument stays
        // distinct from an unusable one.
        EXPECT_EQ(VariantToKeepStyle(test.value), test.keepStyle);
    }
}

} // namespace
