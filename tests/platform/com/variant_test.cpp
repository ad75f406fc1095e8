/*
 * Checks how BSTR, VARIANT and COleVariant values are allocated, converted, copied and freed.
 * Ownership is watched through the reference count of CCountedObject, and values are mostly
 * compared in the text form of DescribeVariant, such as "I4:7". Many variants are filled in by
 * hand, in which case the test itself has to take the reference the variant will later release.
 * Type conversion runs from a table whose by-reference rows read two globals, which have to stay
 * valid until the loop ends.
 */
#include "comfakes.h"

#include "platform/com/olevariant.h"
#include "platform/com/safearray.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using platform::text::Cp932Literal;

TEST(BstrTest, LengthPrefixAndTerminator)
{
    BSTR text = SysAllocString(u"abc");
    // The length counts UTF-16 units, the byte length two bytes for each, and neither includes the
    // terminator.
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(SysStringByteLen(text), 6u);
    EXPECT_EQ(text[3], 0);
    SysFreeString(text);

    // Zeros inside count; a null source gives that many zeros.
    BSTR zeros = SysAllocStringLen(u"a\0b", 3);
    EXPECT_EQ(SysStringLen(zeros), 3u);
    EXPECT_EQ(zeros[2], u'b');
    SysFreeString(zeros);
    BSTR blank = SysAllocStringLen(nullptr, 2);
    EXPECT_EQ(blank[0], 0);
    // Index 2 is the terminator behind the two counted characters.
    EXPECT_EQ(blank[2], 0);
    SysFreeString(blank);

    // A null BSTR is the empty string.
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    SysFreeString(nullptr);
    // The characters alone would take 0xFFFFFFFE bytes; the length prefix and terminator push the
    // size past 32 bits. The result has to be null, not a small block from a wrapped size.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0x7FFFFFFF), nullptr);
}

TEST(BstrTest, ConvertsTheSystemsTextAtTheBoundary)
{
    // Japanese text, a vendor character of the code page (circled one) and
    // the wave dash that only CP932 maps to U+FF5E.
    const CString text(Cp932Literal("地図①～"));
    BSTR wide = platform::com::BstrFromCString(text.view());
    EXPECT_EQ(std::u16string(wide, SysStringLen(wide)), u"地図①～");
    EXPECT_EQ(platform::com::CStringFromBstr(wide), text);
    SysFreeString(wide);

    EXPECT_EQ(platform::com::CStringFromBstr(nullptr), CString());
    // What the code page cannot hold becomes '?'.
    BSTR outside = SysAllocString(u"a\U0001F600b");
    // The character outside the code page is a surrogate pair, two units in the BSTR, but it
    // becomes a single '?'.
    EXPECT_EQ(platform::com::CStringFromBstr(outside), CString("a?b"));
    SysFreeString(outside);
}

TEST(VariantTest, ClearFreesWhatTheVariantOwns)
{
    CCountedObject object;
    VARIANT held;
    VariantInit(&held);
    held.vt = VT_DISPATCH;
    held.pdispVal = &object;
    // The object's count starts at 0. This reference is the one the variant owns, and VariantClear
    // brings the count back to 0.
    object.AddRef();
    EXPECT_EQ(VariantClear(&held), S_OK);
    EXPECT_EQ(object.m_nRefs, 0u);
    EXPECT_EQ(held.vt, VT_EMPTY);

    // A referenced value belongs to someone else.
    LONG value = 5;
    VARIANT reference;
    reference.vt = VT_BYREF | VT_I4;
    reference.plVal = &value;
    EXPECT_EQ(VariantClear(&reference), S_OK);
    EXPECT_EQ(value, 5);

    VARIANT array;
    array.vt = VT_ARRAY | VT_I4;
    array.parray = SafeArrayCreateVector(VT_I4, 0, 2);
    void* data = nullptr;
    // Accessing the data locks the array. Clearing must then fail and leave the type in place, so
    // that the same variant can still be cleared after the unlock.
    ASSERT_EQ(SafeArrayAccessData(array.parray, &data), S_OK);
    EXPECT_EQ(VariantClear(&array), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(array.vt, VT_ARRAY | VT_I4);
    SafeArrayUnaccessData(array.parray);
    EXPECT_EQ(VariantClear(&array), S_OK);

    // Only the type is set, so it has to be rejected before the value is looked at.
    VARIANT unknownType;
    unknownType.vt = 7; // a date: not one of ours
    EXPECT_EQ(VariantClear(&unknownType), DISP_E_BADVARTYPE);
    unknownType.vt = VT_VARIANT; // a variant holds a variant only by reference
    EXPECT_EQ(VariantClear(&unknownType), DISP_E_BADVARTYPE);
}

TEST(VariantTest, CopyIsDeep)
{
    COleVariant text(Cp932Literal("名前").c_str());
    COleVariant copy(text);
    // Different pointers matter because each variant frees its own string; a shared one would be
    // freed twice.
    EXPECT_NE(copy.bstrVal, text.bstrVal);
    EXPECT_EQ(DescribeVariant(copy), DescribeVariant(text));

    CCountedObject object;
    // This variant borrows the object without a reference and is not cleared. The count of 1
    // inside the block is therefore the copy's own, and it is gone when the copy is destroyed.
    VARIANT held;
    held.vt = VT_DISPATCH;
    held.pdispVal = &object;
    {
        const COleVariant second(held);
        EXPECT_EQ(object.m_nRefs, 1u);
    }
    EXPECT_EQ(object.m_nRefs, 0u);

    COleVariant array;
    array.vt = VT_ARRAY | VT_I4;
    array.parray = SafeArrayCreateVector(VT_I4, 0, 1);
    const LONG index = 0;
    const LONG one = 1;
    SafeArrayPutElement(array.parray, &index, &one);
    const COleVariant arrayCopy(array);
    const LONG two = 2;
    // Changing the original after the copy tells a deep copy from a shared array: the copy must
    // still hold 1.
    SafeArrayPutElement(array.parray, &index, &two);
    LONG copied = 0;
    SafeArrayGetElement(arrayCopy.parray, &index, &copied);
    EXPECT_EQ(copied, 1);

    // The copy replaces what the destination held.
    COleVariant target(Cp932Literal("古い").c_str());
    target = COleVariant(LONG{7});
    EXPECT_EQ(DescribeVariant(target), "I4:7");
}

// One conversion. The source is a function so that its variant is built inside the loop, after the
// referenced globals are set. A null expectValue marks a row that must fail.
struct ChangeCase {
    const char* name;
    std::function<COleVariant()> source;
    VARTYPE target;
    HRESULT expectResult;
    const char* expectValue; // DescribeVariant of the result
};

LONG g_referencedLong = 9;
VARIANT g_referencedVariant;

// Makes a variant that points at value without owning it, so destroying it frees nothing. The
// value has to outlive the variant.
COleVariant Referenced(VARTYPE vt, void* value)
{
    COleVariant reference;
    reference.vt = VT_BYREF | vt;
    reference.byref = value;
    return reference;
}

TEST(VariantTest, ChangeType)
{
    // Copying into the plain VARIANT copies only the fields, so the global shares the string that
    // seven owns. Being static, seven keeps it alive.
    static COleVariant seven("7");
    g_referencedVariant = seven;
    // Ties go to the even number: 2.5 gives 2 and 3.5 gives 4. 2147483647.6 would round to
    // 2147483648, one past the largest long, and overflows. A true boolean is stored as -1, which
    // is why it becomes -1 as a number and as text.
    const ChangeCase kCases[] = {
        {"long to short", [] { return COleVariant(LONG{5}); }, VT_I2, S_OK, "I2:5"},
        {"long too big for short", [] { return COleVariant(LONG{40000}); }, VT_I2, DISP_E_OVERFLOW, nullptr},
        {"half rounds to even (down)", [] { return COleVariant(2.5); }, VT_I4, S_OK, "I4:2"},
        {"half rounds to even (up)", [] { return COleVariant(3.5); }, VT_I4, S_OK, "I4:4"},
        {"negative half", [] { return COleVariant(-2.5); }, VT_I4, S_OK, "I4:-2"},
        {"double beyond long", [] { return COleVariant(2147483647.6); }, VT_I4, DISP_E_OVERFLOW, nullptr},
        {"double beyond float", [] { return COleVariant(1e300); }, VT_R4, DISP_E_OVERFLOW, nullptr},
        {"text with blanks", [] { return COleVariant(" 42 "); }, VT_I4, S_OK, "I4:42"},
        {"text with sign and exponent", [] { return COleVariant("+1.5e1"); }, VT_R8, S_OK, "R8:15.000000"},
        {"text that is no number", [] { return COleVariant("abc"); }, VT_I4, DISP_E_TYPEMISMATCH, nullptr},
        {"empty text", [] { return COleVariant(""); }, VT_I4, DISP_E_TYPEMISMATCH, nullptr},
        {"text nan", [] { return COleVariant("nan"); }, VT_R8, DISP_E_TYPEMISMATCH, nullptr},
        {"True to boolean", [] { return COleVariant("True"); }, VT_BOOL, S_OK, "BOOL:-1"},
        {"false to boolean", [] { return COleVariant("false"); }, VT_BOOL, S_OK, "BOOL:0"},
        {"True is no number", [] { return COleVariant("True"); }, VT_I4, DISP_E_TYPEMISMATCH, nullptr},
        {"zero to boolean", [] { return COleVariant(LONG{0}); }, VT_BOOL, S_OK, "BOOL:0"},
        {"non-zero to boolean", [] { return COleVariant(SHORT{7}); }, VT_BOOL, S_OK, "BOOL:-1"},
        {"boolean to long", [] { return COleVariant(TRUE, VT_BOOL); }, VT_I4, S_OK, "I4:-1"},
        {"boolean to text", [] { return COleVariant(TRUE, VT_BOOL); }, VT_BSTR, S_OK, "BSTR:-1"},
        {"long to text", [] { return COleVariant(LONG{-12}); }, VT_BSTR, S_OK, "BSTR:-12"},
        {"double to text", [] { return COleVariant(0.1); }, VT_BSTR, S_OK, "BSTR:0.1"},
        {"large double to text", [] { return COleVariant(1e20); }, VT_BSTR, S_OK, "BSTR:1E+20"},
        {"empty to long", [] { return COleVariant(); }, VT_I4, S_OK, "I4:0"},
        {"empty to text", [] { return COleVariant(); }, VT_BSTR, S_OK, "BSTR:"},
        {"long by reference", [] { return Referenced(VT_I4, &g_referencedLong); }, VT_I2, S_OK, "I2:9"},
        {"variant by reference", [] { return Referenced(VT_VARIANT, &g_referencedVariant); }, VT_I4, S_OK, "I4:7"},
        {"left-out argument", [] { return COleVariant(DISP_E_PARAMNOTFOUND, VT_ERROR); }, VT_I4,
         DISP_E_TYPEMISMATCH, nullptr},
        {"to a variant", [] { return COleVariant(LONG{1}); }, VT_VARIANT, DISP_E_BADVARTYPE, nullptr},
        {"to a reference", [] { return COleVariant(LONG{1}); }, VT_BYREF | VT_I4, DISP_E_BADVARTYPE, nullptr},
    };
    for (const ChangeCase& test : kCases) {
        const COleVariant source = test.source();
        // No row yields 99, so finding it afterwards proves that a failed conversion wrote
        // nothing.
        COleVariant result(LONG{99});
        EXPECT_EQ(VariantChangeType(&result, &source, 0, test.target), test.expectResult) << test.name;
        // A failed change leaves the destination as it was.
        EXPECT_EQ(DescribeVariant(result), test.expectValue ? test.expectValue : "I4:99") << test.name;
    }
    // Initialised and not cleared: the string belongs to seven, and VariantClear would free it
    // under its owner.
    VariantInit(&g_referencedVariant);
}

TEST(VariantTest, ChangeTypeInPlaceFreesTheOldValue)
{
    COleVariant value("12");
    // Source and destination are the same variant, so the text has to be converted before it is
    // freed.
    EXPECT_EQ(VariantChangeType(&value, &value, 0, VT_I4), S_OK);
    EXPECT_EQ(DescribeVariant(value), "I4:12");
}

TEST(VariantTest, InterfacesChangeByQueryInterface)
{
    // The flag decides whether the object answers a query for IDispatch.
    CCountedObject dispatch(true);
    CCountedObject plain(false);
    COleVariant unknown;
    unknown.vt = VT_UNKNOWN;
    unknown.punkVal = &dispatch;
    dispatch.AddRef();
    COleVariant converted;
    EXPECT_EQ(VariantChangeType(&converted, &unknown, 0, VT_DISPATCH), S_OK);
    EXPECT_EQ(converted.vt, VT_DISPATCH);
    // One reference belongs to unknown, the other came from the query and belongs to converted.
    EXPECT_EQ(dispatch.m_nRefs, 2u);
    converted.Clear();
    unknown.Clear();
    EXPECT_EQ(dispatch.m_nRefs, 0u);

    // Clear left the variant empty, so filling it again by hand overwrites nothing it owns.
    unknown.vt = VT_UNKNOWN;
    unknown.punkVal = &plain;
    plain.AddRef();
    EXPECT_EQ(VariantChangeType(&converted, &unknown, 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(&converted, &unknown, 0, VT_I4), DISP_E_TYPEMISMATCH);
    unknown.Clear();
    // Zero shows that the two failed conversions left no extra reference behind.
    EXPECT_EQ(plain.m_nRefs, 0u);
}

TEST(VariantTest, OleVariantConstructors)
{
    EXPECT_EQ(DescribeVariant(COleVariant(SHORT{-3})), "I2:-3");
    // Any non-zero number is stored as -1 when the type is VT_BOOL.
    EXPECT_EQ(DescribeVariant(COleVariant(SHORT{2}, VT_BOOL)), "BOOL:-1");
    EXPECT_EQ(DescribeVariant(COleVariant(LONG{0}, VT_BOOL)), "BOOL:0");
    EXPECT_EQ(DescribeVariant(COleVariant(DISP_E_PARAMNOTFOUND, VT_ERROR)), "ERROR:80020004");
    EXPECT_EQ(DescribeVariant(COleVariant(static_cast<LPCTSTR>(nullptr))), "BSTR:");
    COleVariant text(CString("abc"));
    // Detach hands the string over: text is left empty and frees nothing, so taken has to be
    // cleared by hand.
    VARIANT taken = text.Detach();
    EXPECT_EQ(text.vt, VT_EMPTY);
    EXPECT_EQ(DescribeVariant(taken), "BSTR:abc");
    VariantClear(&taken);
}

} // namespace
