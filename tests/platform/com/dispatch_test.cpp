// Automation objects in the calling module: dispatch tables, argument
// conversion, refusals, type information, events and the dispatch driver.

#include "comfakes.h"

#include "platform/com/automationobject.h"
#include "platform/com/dispatchdriver.h"
#include "platform/com/olevariant.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::text::Cp932Literal;

constexpr IID IID_DProbe{0xF59B5FB8, 0x888F, 0x4E20, {0xB6, 0x07, 0x8D, 0x04, 0x03, 0x5A, 0x6B, 0x6B}};
// Differs from the dispatch interface in the last byte alone, so the two are told apart just by a
// comparison of the whole identifier.
constexpr IID IID_DProbeEvents{0xF59B5FB8, 0x888F, 0x4E20, {0xB6, 0x07, 0x8D, 0x04, 0x03, 0x5A, 0x6B, 0x6C}};
// 321 is 0x141, so the code is 0x800A0141, the value the refusal tests expect in the exception
// information.
constexpr SCODE kRefused = CUSTOM_CTL_SCODE(321);

// The numbers are what callers pass to Invoke, and they need not follow the order of the dispatch
// map.
enum : DISPID {
    dispidName = 1,
    dispidCount = 2,
    dispidFlag = 3,
    dispidRatio = 4,
    dispidSmall = 5,
    dispidFixed = 6,
    dispidAdd = 10,
    dispidSplit = 11,
    dispidToggle = 12,
    dispidOptional = 13,
    dispidFill = 14,
    dispidFailFile = 15,
    dispidRefuse = 16,
    dispidChild = 17,
    dispidPing = 18,
    // Identifier 0 is DISPID_VALUE in Automation, the default member of an object.
    dispidItem = 0,
};
// Event identifiers are counted apart from the members: this 1 goes to the sink's interface and
// does not clash with dispidName.
constexpr DISPID eventidPinged = 1;

// Every kind of member the dispatch tables take.
class CProbe : public CAutomationObject {
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
public:
    // The fields are public so that a test can look at the stored value itself, past the
    // conversions a property get would apply.
    CString m_strName;
    LONG m_nCount = 0;
    BOOL m_bFlag = FALSE;
    double m_dRatio = 0;
    SHORT m_nSmall = 0;

private:
    CString GetName() const { return m_strName; }
    void SetName(LPCTSTR name) { m_strName = name; }
    LONG GetCount() const { return m_nCount; }
    void SetCount(LONG count) { m_nCount = count; }
    // Returns the stored number as it is. The map's VT_BOOL makes the caller see 0 or -1.
    LONG GetFlag() const { return m_bFlag; }
    void SetFlag(LONG flag) { m_bFlag = flag; }
    double GetRatio() const { return m_dRatio; }
    void SetRatio(double ratio) { m_dRatio = ratio; }
    SHORT GetSmall() const { return m_nSmall; }
    void SetSmall(SHORT small) { m_nSmall = small; }
    LONG GetFixed() const { return 17; }

    LONG Add(LONG a, LONG b) { return a + b; }
    // Cuts towards zero: 3.75 gives whole 3 and fraction 0.75, and the result is true for values
    // from 0 up. Both out pointers must be valid.
    LONG Split(double value, LONG* whole, double* fraction)
    {
        *whole = static_cast<LONG>(value);
        *fraction = value - *whole;
        return value >= 0;
    }
    // Works on a LONG although the caller passes a 16-bit VARIANT_BOOL, so the value has to be
    // converted on the way in and again on the way out.
    void Toggle(LONG* flag) { *flag = !*flag; }
    // Packs what arrived into one number: the first argument in the hundreds, then a 1 or 0 for
    // whether the second and third were given. With 1, nothing and "x" it returns 101.
    LONG Optional(LONG first, const VARIANT& second, const VARIANT& third)
    {
        // Automation marks an argument left out by an error variant with this code. A zero or an
        // empty value still counts as given.
        auto given = [](const VARIANT& v) { return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND ? 0 : 1; };
        return first * 100 + given(second) * 10 + given(third);
    }
    void Fill(VARIANT* out)
    {
        // The caller's variant may hold a text, which has to be freed before the type is
        // overwritten.
        VariantClear(out);
        out->vt = VT_I4;
        out->lVal = 42;
    }
    // Throws an exception that is not a dispatch exception, to show how Invoke reports the
    // framework's others.
    void FailFile() { throw CFileException(CFileException::fileNotFound, 2, "C:\\KIV\\missing.ini"); }
    void Refuse() { ThrowError(kRefused, Cp932Literal("この地域 [ KIV99 ] はこの環境では使用できません。").c_str()); }
    // The caller receives the new object's first reference, since FALSE adds none. If it is not
    // released, the check in the fixture's destructor fails.
    IDispatch* Child() { return (new CProbe)->GetIDispatch(FALSE); }
    // The arguments are read by the type string, so both have to agree in number and kind. The
    // sinks receive the plain "ping" as a BSTR.
    void Ping(LONG value) { FireEvent(eventidPinged, VTS_I4 VTS_BSTR, value, "ping"); }
    // Hands out the object itself, with TRUE to add the reference the receiver will release. An
    // index other than 0 gives a null object.
    IDispatch* Item(LONG index) { return index == 0 ? GetIDispatch(TRUE) : nullptr; }
};

// The order of the entries counts: the type information numbers its functions by it, so Name is 0,
// Fixed is 5 and Optional is 9. Inserting an entry shifts the indexes the type information test
// uses, and its total of 16.
BEGIN_DISPATCH_MAP(CProbe, IID_DProbe)
    DISP_PROPERTY_EX_ID(CProbe, "Name", dispidName, GetName, SetName, VT_BSTR)
    DISP_PROPERTY_EX_ID(CProbe, "Count", dispidCount, GetCount, SetCount, VT_I4)
    DISP_PROPERTY_EX_ID(CProbe, "Flag", dispidFlag, GetFlag, SetFlag, VT_BOOL)
    DISP_PROPERTY_EX_ID(CProbe, "Ratio", dispidRatio, GetRatio, SetRatio, VT_R8)
    DISP_PROPERTY_EX_ID(CProbe, "Small", dispidSmall, GetSmall, SetSmall, VT_I2)
    DISP_PROPERTY_EX_ID(CProbe, "Fixed", dispidFixed, GetFixed, SetNotSupported, VT_I4)
    DISP_FUNCTION_ID(CProbe, "Add", dispidAdd, Add, VT_I4, VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CProbe, "Split", dispidSplit, Split, VT_BOOL, VTS_R8 VTS_PI4 VTS_PR8)
    DISP_FUNCTION_ID(CProbe, "Toggle", dispidToggle, Toggle, VT_EMPTY, VTS_PBOOL)
    DISP_FUNCTION_ID(CProbe, "Optional", dispidOptional, Optional, VT_I4, VTS_I4 VTS_VARIANT VTS_VARIANT)
    DISP_FUNCTION_ID(CProbe, "Fill", dispidFill, Fill, VT_EMPTY, VTS_PVARIANT)
    DISP_FUNCTION_ID(CProbe, "FailFile", dispidFailFile, FailFile, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CProbe, "Refuse", dispidRefuse, Refuse, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CProbe, "Child", dispidChild, Child, VT_DISPATCH, VTS_NONE)
    DISP_FUNCTION_ID(CProbe, "Ping", dispidPing, Ping, VT_EMPTY, VTS_I4)
    DISP_FUNCTION_ID(CProbe, "_Item", dispidItem, Item, VT_DISPATCH, VTS_I4)
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CProbe, IID_DProbeEvents)
    EVENT_CUSTOM_ID("Pinged", eventidPinged, VTS_I4)
END_EVENT_MAP()

// An object without events.
class CPlain : public CAutomationObject {
    DECLARE_DISPATCH_MAP()
    LONG GetZero() const { return 0; }
};

// Has no event map beside it, which is why such an object is expected to deny that it is a
// connection point container.
BEGIN_DISPATCH_MAP(CPlain, IID_DProbe)
    DISP_PROPERTY_EX_ID(CPlain, "Zero", 1, GetZero, SetNotSupported, VT_I4)
END_DISPATCH_MAP()

// The arguments of one raw call, given first to last.
struct Call {
    // DISPPARAMS wants the last argument first, so the list is copied in reverse: for Add(1, 2)
    // the 2 is at index 0. An empty list passes a null pointer.
    explicit Call(std::vector<COleVariant> arguments) : args(arguments.rbegin(), arguments.rend())
    {
        params.rgvarg = args.empty() ? nullptr : args.data();
        params.cArgs = static_cast<UINT>(args.size());
    }
    // Marks the argument at index 0 as named, which is how the new value of a property put is
    // passed. It returns this same object, so the call can be chained on a temporary.
    Call& NamedPut()
    {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
        return *this;
    }
    // Names the argument with another identifier than the one for a put, to check that a method
    // refuses that as well.
    Call& Named(DISPID id)
    {
        named = id;
        return NamedPut();
    }

    std::vector<COleVariant> args;
    DISPID named = DISPID_PROPERTYPUT;
    // Points into args and named of the object it was built in. A copy keeps pointing there, so
    // the object built first has to live until the call is over, as a temporary does to the end of
    // its full expression.
    DISPPARAMS params{};
};

// Wraps a variable of the caller without taking it over: clearing a by-reference variant leaves
// the target alone. The type has to match what the pointer points to.
COleVariant ByRef(VARTYPE vt, void* value)
{
    COleVariant reference;
    reference.vt = VT_BYREF | vt;
    reference.byref = value;
    return reference;
}

// The form in which Automation callers pass an optional argument they leave out.
COleVariant Missing() { return COleVariant(DISP_E_PARAMNOTFOUND, VT_ERROR); }

// Gives each test a fresh probe and ends with a leak check, so references a test takes must be
// released before it returns.
class DispatchTest : public ::testing::Test {
protected:
    ~DispatchTest() override
    {
        ClearExcepInfo(&m_error);
        // A test that releases the probe itself has to put a new one in its place, because this
        // line needs a live object.
        m_probe->Release();
        // Holds once the last object of the module has gone, so a child or an interface pointer
        // that was not released shows up here.
        EXPECT_TRUE(AfxGetOleModuleState().CanUnload()) << "an object or lock of this module is still alive";
    }

    HRESULT Invoke(DISPID dispid, WORD flags, Call call, COleVariant* result = nullptr, UINT* argumentError = nullptr)
    {
        // Frees the strings of the call before, so that what m_error holds afterwards comes from
        // this call.
        ClearExcepInfo(&m_error);
        return m_probe->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, &call.params, result, &m_error,
                               argumentError);
    }
    // Gives the value as type and text, such as "I4:-7", so one comparison covers both. A failed
    // call gives "failed".
    std::string Get(DISPID dispid)
    {
        COleVariant result;
        const HRESULT hr = Invoke(dispid, DISPATCH_PROPERTYGET, Call({}), &result);
        return hr == S_OK ? DescribeVariant(result) : "failed";
    }

    CProbe* m_probe = new CProbe;
    EXCEPINFO m_error{};
};

TEST_F(DispatchTest, PropertiesAreSetAndReadBack)
{
    EXPECT_EQ(Invoke(dispidName, DISPATCH_PROPERTYPUT, Call({COleVariant(Cp932Literal("地図").c_str())}).NamedPut()),
              S_OK);
    EXPECT_EQ(m_probe->m_strName, CString(Cp932Literal("地図")));
    // Without the named argument, as some callers do.
    EXPECT_EQ(Invoke(dispidCount, DISPATCH_PROPERTYPUT, Call({COleVariant(LONG{-7})})), S_OK);
    EXPECT_EQ(Get(dispidCount), "I4:-7");
    // Booleans travel as -1 and 0; the member sees TRUE and FALSE.
    EXPECT_EQ(Invoke(dispidFlag, DISPATCH_PROPERTYPUT, Call({COleVariant(LONG{5})}).NamedPut()), S_OK);
    // The 5 became a boolean on the way, so the setter saw 1 and not the number that was passed.
    EXPECT_EQ(m_probe->m_bFlag, TRUE);
    EXPECT_EQ(Get(dispidFlag), "BOOL:-1");
    // Values convert to the property's type.
    EXPECT_EQ(Invoke(dispidRatio, DISPATCH_PROPERTYPUT, Call({COleVariant("0.25")}).NamedPut()), S_OK);
    EXPECT_EQ(m_probe->m_dRatio, 0.25);
    // 2.5 lies halfway between two whole numbers, and the conversion gives 2 and not 3.
    EXPECT_EQ(Invoke(dispidSmall, DISPATCH_PROPERTYPUT, Call({COleVariant(2.5)}).NamedPut()), S_OK);
    EXPECT_EQ(Get(dispidSmall), "I2:2");
    // A get may come as a method call too.
    COleVariant result;
    // Both flags together are accepted for a property, while DISPATCH_METHOD alone is refused, as
    // the test of wrong calls shows.
    EXPECT_EQ(Invoke(dispidFixed, DISPATCH_METHOD | DISPATCH_PROPERTYGET, Call({}), &result), S_OK);
    EXPECT_EQ(DescribeVariant(result), "I4:17");
}

TEST_F(DispatchTest, MethodsWithOutValuesAndOptionalArguments)
{
    COleVariant result;
    // The text "40" is converted to the LONG that Add declares.
    EXPECT_EQ(Invoke(dispidAdd, DISPATCH_METHOD, Call({COleVariant(LONG{2}), COleVariant("40")}), &result), S_OK);
    EXPECT_EQ(DescribeVariant(result), "I4:42");

    LONG whole = 0;
    double fraction = 0;
    EXPECT_EQ(Invoke(dispidSplit, DISPATCH_METHOD,
                     Call({COleVariant(3.75), ByRef(VT_I4, &whole), ByRef(VT_R8, &fraction)}), &result),
              S_OK);
    EXPECT_EQ(whole, 3);
    EXPECT_EQ(fraction, 0.75);
    EXPECT_EQ(DescribeVariant(result), "BOOL:-1");

    // Narrower than the LONG the method writes through, so a call that passed this address
    // straight on would overwrite what lies beside it.
    VARIANT_BOOL flag = VARIANT_FALSE;
    EXPECT_EQ(Invoke(dispidToggle, DISPATCH_METHOD, Call({ByRef(VT_BOOL, &flag)})), S_OK);
    // The method stores 1, and the caller has to receive -1, Automation's form of true.
    EXPECT_EQ(flag, VARIANT_TRUE);

    // Trailing VARIANTs may be left out, or passed as left out.
    const struct {
        std::vector<COleVariant> args;
        const char* expect;
    } kOptional[] = {
        {{COleVariant(LONG{1})}, "I4:100"},
        {{COleVariant(LONG{1}), COleVariant(LONG{0})}, "I4:110"},
        {{COleVariant(LONG{1}), Missing(), COleVariant("x")}, "I4:101"},
    };
    // The first row gives 1 * 100 with nothing added. The second passes a 0, which still counts as
    // given and makes 110.
    for (const auto& test : kOptional) {
        EXPECT_EQ(Invoke(dispidOptional, DISPATCH_METHOD, Call(test.args), &result), S_OK);
        EXPECT_EQ(DescribeVariant(result), test.expect);
    }

    // A VARIANT out value, by reference or as the argument itself.
    COleVariant filled("old");
    EXPECT_EQ(Invoke(dispidFill, DISPATCH_METHOD, Call({ByRef(VT_VARIANT, &filled)})), S_OK);
    EXPECT_EQ(DescribeVariant(filled), "I4:42");

    // A method called as a property get, as collections' items are.
    EXPECT_EQ(Invoke(dispidItem, DISPATCH_PROPERTYGET, Call({COleVariant(LONG{0})}), &result), S_OK);
    // Item 0 is the probe itself, so the same address comes back. The result variant owns the
    // added reference and releases it when it is destroyed.
    EXPECT_EQ(result.pdispVal, static_cast<IDispatch*>(m_probe));
}

TEST_F(DispatchTest, ResultsNobodyAsksForAreFreed)
{
    // The child comes back with its reference, and with no result variable the call itself has to
    // release it. Otherwise the check in the fixture's destructor would find it alive.
    EXPECT_EQ(Invoke(dispidChild, DISPATCH_METHOD, Call({})), S_OK);
    EXPECT_EQ(Invoke(dispidName, DISPATCH_PROPERTYGET, Call({})), S_OK);
}

TEST_F(DispatchTest, WrongCallsAreRefused)
{
    LONG whole = 0;
    SHORT shortWhole = 0;
    // One refused call to a row. The error index counts from the last argument, so a wrong first
    // argument of two is reported as 1.
    const struct {
        const char* name;
        DISPID dispid;
        WORD flags;
        std::vector<COleVariant> args;
        bool named;
        HRESULT expect;
        UINT argumentError; // index in rgvarg, last argument first
    } kCases[] = {
        {"unknown identifier", 99, DISPATCH_METHOD, {}, false, DISP_E_MEMBERNOTFOUND, 0},
        {"too few", dispidAdd, DISPATCH_METHOD, {COleVariant(LONG{1})}, false, DISP_E_BADPARAMCOUNT, 0},
        {"too many", dispidAdd, DISPATCH_METHOD,
         {COleVariant(LONG{1}), COleVariant(LONG{1}), COleVariant(LONG{1})}, false, DISP_E_BADPARAMCOUNT, 0},
        {"text for a number", dispidAdd, DISPATCH_METHOD, {COleVariant("x"), COleVariant(LONG{1})}, false,
         DISP_E_TYPEMISMATCH, 1},
        {"second argument wrong", dispidAdd, DISPATCH_METHOD, {COleVariant(LONG{1}), COleVariant("y")}, false,
         DISP_E_TYPEMISMATCH, 0},
        {"left out where required", dispidAdd, DISPATCH_METHOD, {Missing(), COleVariant(LONG{1})}, false,
         DISP_E_PARAMNOTOPTIONAL, 1},
        {"too big for a short", dispidSmall, DISPATCH_PROPERTYPUT, {COleVariant(LONG{40000})}, true,
         DISP_E_OVERFLOW, 0},
        {"out value by value", dispidSplit, DISPATCH_METHOD,
         {COleVariant(1.0), COleVariant(LONG{0}), ByRef(VT_R8, nullptr)}, false, DISP_E_TYPEMISMATCH, 1},
        {"out value of another type", dispidSplit, DISPATCH_METHOD,
         {COleVariant(1.0), ByRef(VT_I2, &shortWhole), ByRef(VT_I4, &whole)}, false, DISP_E_TYPEMISMATCH, 1},
        {"named arguments", dispidAdd, DISPATCH_METHOD, {COleVariant(LONG{1}), COleVariant(LONG{1})}, true,
         DISP_E_NONAMEDARGS, 0},
        {"put on a method", dispidAdd, DISPATCH_PROPERTYPUT, {COleVariant(LONG{1})}, true, DISP_E_MEMBERNOTFOUND,
         0},
        {"property called as a method", dispidCount, DISPATCH_METHOD, {}, false, DISP_E_MEMBERNOTFOUND, 0},
        {"get with an argument", dispidCount, DISPATCH_PROPERTYGET, {COleVariant(LONG{1})}, false,
         DISP_E_BADPARAMCOUNT, 0},
        {"put with two values", dispidCount, DISPATCH_PROPERTYPUT, {COleVariant(LONG{1}), COleVariant(LONG{2})},
         false, DISP_E_BADPARAMCOUNT, 0},
    };
    for (const auto& test : kCases) {
        Call call(test.args);
        // In these rows the last argument gets the name used for puts, which a property put
        // accepts and a method refuses.
        if (test.named)
            call.NamedPut();
        // 77 is no index these rows could report, so a call that leaves it untouched fails the
        // comparison below.
        UINT argumentError = 77;
        COleVariant result;
        EXPECT_EQ(Invoke(test.dispid, test.flags, call, &result, &argumentError), test.expect) << test.name;
        // A refused call must leave the result empty, so that a caller does not take a leftover
        // for an answer.
        EXPECT_EQ(result.vt, VT_EMPTY) << test.name;
        // These three codes blame one argument, so the index means something for them alone. The
        // other rows carry a 0 that is not compared.
        if (test.expect == DISP_E_TYPEMISMATCH || test.expect == DISP_E_OVERFLOW ||
            test.expect == DISP_E_PARAMNOTOPTIONAL) {
            EXPECT_EQ(argumentError, test.argumentError) << test.name;
        }
    }
    // Naming an argument by a number of the caller's choice is refused in the same way as the name
    // for a put.
    EXPECT_EQ(Invoke(dispidAdd, DISPATCH_METHOD, Call({COleVariant(LONG{1}), COleVariant(LONG{1})}).Named(1)),
              DISP_E_NONAMEDARGS);
    Call none({});
    // The interface argument of Invoke is reserved and has to be IID_NULL, so even the identifier
    // of IDispatch is refused.
    EXPECT_EQ(m_probe->Invoke(dispidCount, IID_IDispatch, 0, DISPATCH_PROPERTYGET, &none.params, nullptr, nullptr,
                              nullptr),
              DISP_E_UNKNOWNINTERFACE);
    // The parameter block is required even for a get without arguments.
    EXPECT_EQ(m_probe->Invoke(dispidCount, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, nullptr, nullptr, nullptr),
              E_INVALIDARG);
}

TEST_F(DispatchTest, RefusalsComeBackAsExceptionInformation)
{
    EXPECT_EQ(Invoke(dispidRefuse, DISPATCH_METHOD, Call({})), DISP_E_EXCEPTION);
    EXPECT_EQ(m_error.scode, MakeHresult(0x800A0141));
    // Exception information carries either a short code or a full one. As scode is filled, wCode
    // has to be 0.
    EXPECT_EQ(m_error.wCode, 0);
    // The text was thrown in CP932 and reaches the caller as UTF-16.
    EXPECT_EQ(std::u16string(m_error.bstrDescription), u"この地域 [ KIV99 ] はこの環境では使用できません。");

    // A read-only property refuses a set.
    EXPECT_EQ(Invoke(dispidFixed, DISPATCH_PROPERTYPUT, Call({COleVariant(LONG{1})}).NamedPut()), DISP_E_EXCEPTION);
    EXPECT_EQ(m_error.scode, CTL_E_SETNOTSUPPORTED);

    // The framework's other exceptions reach the caller the same way, never
    // as a C++ exception.
    EXPECT_EQ(Invoke(dispidFailFile, DISPATCH_METHOD, Call({})), DISP_E_EXCEPTION);
    // This exception brings no Automation code of its own, so the caller sees a general one, and
    // the description is what still names the file.
    EXPECT_EQ(m_error.scode, E_UNEXPECTED);
    EXPECT_NE(platform::com::CStringFromBstr(m_error.bstrDescription).Find("missing.ini"), -1);

    // Also when the caller wants no exception information.
    Call none({});
    // With no place for the details the return value has to be the same, and nothing may be
    // written through the null pointer.
    EXPECT_EQ(m_probe->Invoke(dispidRefuse, IID_NULL, 0, DISPATCH_METHOD, &none.params, nullptr, nullptr, nullptr),
              DISP_E_EXCEPTION);
}

TEST_F(DispatchTest, NamesAndTypeInformationComeFromTheTable)
{
    OLECHAR name[] = u"sPLIT";
    OLECHAR parameter[] = u"value";
    LPOLESTR names[] = {name, parameter};
    DISPID ids[2] = {0, 0};
    // Member names are matched without regard to case, so "sPLIT" finds Split.
    EXPECT_EQ(m_probe->GetIDsOfNames(IID_NULL, names, 1, 0, ids), S_OK);
    EXPECT_EQ(ids[0], dispidSplit);
    // Parameter names are not known.
    EXPECT_EQ(m_probe->GetIDsOfNames(IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
    // The failure is about the second name. The member found first keeps its identifier, and the
    // unknown one is set to DISPID_UNKNOWN.
    EXPECT_EQ(ids[0], dispidSplit);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
    OLECHAR unknown[] = u"Splits";
    names[0] = unknown;
    EXPECT_EQ(m_probe->GetIDsOfNames(IID_NULL, names, 1, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);

    UINT count = 0;
    EXPECT_EQ(m_probe->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ITypeInfo* info = nullptr;
    // There is one type information, at index 0, so index 1 is already out of range.
    EXPECT_EQ(m_probe->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
    ASSERT_EQ(m_probe->GetTypeInfo(0, 0, &info), S_OK);
    TYPEATTR attr{};
    EXPECT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr.guid, IID_DProbe);
    EXPECT_EQ(attr.typekind, TKIND_DISPATCH);
    // One function for each entry of the dispatch map. A property with getter and setter counts
    // once.
    EXPECT_EQ(attr.cFuncs, 16);
    FUNCDESC desc{};
    EXPECT_EQ(info->GetFuncDesc(9, &desc), S_OK); // Optional
    EXPECT_EQ(desc.memid, dispidOptional);
    EXPECT_STREQ(desc.lpszName, "Optional");
    EXPECT_EQ(desc.invkind, INVOKE_FUNC);
    EXPECT_EQ(desc.vtReturn, VT_I4);
    EXPECT_EQ(desc.cParams, 3);
    // The two trailing VARIANT parameters count as optional, while the LONG before them is
    // required.
    EXPECT_EQ(desc.cParamsOpt, 2);
    EXPECT_STREQ(desc.lpszParams, VTS_I4 VTS_VARIANT VTS_VARIANT);
    EXPECT_EQ(info->GetFuncDesc(5, &desc), S_OK); // Fixed
    // The setter in the map is SetNotSupported, so the property is described with a get and no
    // put.
    EXPECT_EQ(desc.invkind, INVOKE_PROPERTYGET);
    EXPECT_EQ(info->GetFuncDesc(0, &desc), S_OK); // Name
    // A property that can be set has both kinds in a single description.
    EXPECT_EQ(desc.invkind, INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT);
    EXPECT_EQ(desc.vtReturn, VT_BSTR);
    // With 16 functions the last index is 15, so 16 is the first one refused.
    EXPECT_EQ(info->GetFuncDesc(16, &desc), TYPE_E_ELEMENTNOTFOUND);
    // The entry still points to the unknown name tried above and is set back to the one that
    // exists.
    names[0] = name;
    EXPECT_EQ(info->GetIDsOfNames(names, 1, ids), S_OK);
    EXPECT_EQ(ids[0], dispidSplit);
    // The information holds the module while it is held.
    m_probe->Release();
    // The object is gone after the release, so the pointer is cleared until a new probe takes its
    // place.
    m_probe = nullptr;
    // The type information is the one thing still alive here, and it alone must keep the module
    // loaded until it is released.
    EXPECT_FALSE(AfxGetOleModuleState().CanUnload());
    info->Release();
    EXPECT_TRUE(AfxGetOleModuleState().CanUnload());
    // The fixture's destructor releases m_probe and needs an object there.
    m_probe = new CProbe;
}

TEST_F(DispatchTest, InterfacesTheObjectAnswers)
{
    void* answer = nullptr;
    // The three identifiers lead to the same pointer, so the object can be compared by address
    // whichever of them was asked for.
    for (const IID& iid : {IID_IUnknown, IID_IDispatch, IID_DProbe}) {
        ASSERT_EQ(m_probe->QueryInterface(iid, &answer), S_OK);
        EXPECT_EQ(answer, static_cast<IDispatch*>(m_probe));
        // Each successful query added a reference, which is given back here to keep the count
        // level.
        m_probe->Release();
    }
    EXPECT_EQ(m_probe->QueryInterface(IID_IConnectionPointContainer, &answer), S_OK);
    // The void pointer holds an IConnectionPointContainer, so it has to be cast back to exactly
    // that type before going on to IUnknown. A direct cast to another base could give a wrong
    // address.
    static_cast<IUnknown*>(static_cast<IConnectionPointContainer*>(answer))->Release();
    // Without a factory there is no class to describe.
    EXPECT_EQ(m_probe->QueryInterface(IID_IProvideClassInfo2, &answer), E_NOINTERFACE);
    // The container pointer from the query above was still in the variable, so this shows that a
    // refused query sets it to null.
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(m_probe->QueryInterface(IID_IClassFactory, &answer), E_NOINTERFACE);

    CPlain* plain = new CPlain;
    EXPECT_EQ(plain->QueryInterface(IID_IConnectionPointContainer, &answer), E_NOINTERFACE);
    plain->Release();
}

TEST_F(DispatchTest, EventsReachEveryAdvisedSink)
{
    IConnectionPoint* point = nullptr;
    // The dispatch interface is what callers use, not one the object fires, so it has no
    // connection point.
    EXPECT_EQ(m_probe->FindConnectionPoint(IID_DProbe, &point), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(m_probe->FindConnectionPoint(IID_DProbeEvents, &point), S_OK);
    IID iid{};
    EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_DProbeEvents);

    CEventSink first(IID_DProbeEvents);
    CEventSink second(IID_DProbeEvents);
    // Stands for another interface than the one the point fires, so Advise has to turn it away.
    CEventSink stranger(IID_DProbe);
    DWORD firstCookie = 0;
    DWORD secondCookie = 0;
    DWORD strangerCookie = 0;
    EXPECT_EQ(point->Advise(&first, &firstCookie), S_OK);
    EXPECT_EQ(point->Advise(&second, &secondCookie), S_OK);
    EXPECT_NE(firstCookie, secondCookie);
    EXPECT_EQ(point->Advise(&stranger, &strangerCookie), CONNECT_E_CANNOTCONNECT);
    // A refused sink must not keep a reference taken while it was being examined.
    EXPECT_EQ(stranger.m_nRefs, 0u);

    EXPECT_EQ(Invoke(dispidPing, DISPATCH_METHOD, Call({COleVariant(LONG{5})})), S_OK);
    const CEventSink::Event pinged{eventidPinged, {"I4:5", "BSTR:ping"}};
    EXPECT_EQ(first.m_received, std::vector<CEventSink::Event>{pinged});
    EXPECT_EQ(second.m_received, std::vector<CEventSink::Event>{pinged});

    // A sink that unadvises the other while handling the event: both got
    // the event that was under way, only one gets the next.
    first.m_onEvent = [&] { point->Unadvise(secondCookie); };
    // The handler set above removes the second sink while this event is being delivered, so the
    // firing must not depend on a list that changes under it.
    EXPECT_EQ(Invoke(dispidPing, DISPATCH_METHOD, Call({COleVariant(LONG{6})})), S_OK);
    first.m_onEvent = nullptr;
    EXPECT_EQ(second.m_received.size(), 2u);
    // The delivery is over, so the reference held for the removed sink has to be gone too.
    EXPECT_EQ(second.m_nRefs, 0u);
    EXPECT_EQ(Invoke(dispidPing, DISPATCH_METHOD, Call({COleVariant(LONG{7})})), S_OK);
    // The first sink got the events with 5, 6 and 7, the second one those with 5 and 6.
    EXPECT_EQ(first.m_received.size(), 3u);
    EXPECT_EQ(second.m_received.size(), 2u);

    // A cookie is good for one Unadvise, and 0 stands for no connection.
    EXPECT_EQ(point->Unadvise(secondCookie), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point->Unadvise(0), CONNECT_E_NOCONNECTION);
    // The point belongs to the object: the object goes with the last of
    // their references and lets go of the sinks still advised.
    point->Release();
    // Gives up the last reference, so the object is destroyed here with the first sink still
    // advised.
    m_probe->Release();
    // The sinks are local variables, so a reference left over would point to a dead object once
    // the test returns.
    EXPECT_EQ(first.m_nRefs, 0u);
    m_probe = new CProbe;
}

TEST_F(DispatchTest, DriverCallsMembersWithCppValues)
{
    // The driver releases its pointer when it ends, so TRUE gives it a reference apart from the
    // fixture's.
    COleDispatchDriver driver(m_probe->GetIDispatch(TRUE));
    driver.SetProperty(dispidName, VT_BSTR, Cp932Literal("東京").c_str());
    CString name;
    driver.GetProperty(dispidName, VT_BSTR, &name);
    EXPECT_EQ(name, CString(Cp932Literal("東京")));
    driver.SetProperty(dispidFlag, VT_BOOL, TRUE);
    BOOL flag = FALSE;
    driver.GetProperty(dispidFlag, VT_BOOL, &flag);
    // The value travels as -1 and has to arrive as 1 again, since a comparison with TRUE would
    // fail otherwise.
    EXPECT_EQ(flag, TRUE);
    // The result converts to the type asked for.
    double count = 0;
    driver.SetProperty(dispidCount, VT_I4, 12);
    driver.GetProperty(dispidCount, VT_R8, &count);
    EXPECT_EQ(count, 12.0);

    LONG whole = 0;
    double fraction = 0;
    BOOL split = FALSE;
    // The variables behind the out pointers and the result have to be of the C++ types the codes
    // name, because the values are written straight into them.
    driver.InvokeHelper(dispidSplit, DISPATCH_METHOD, VT_BOOL, &split, VTS_R8 VTS_PI4 VTS_PR8, 2.5, &whole,
                        &fraction);
    EXPECT_TRUE(split);
    EXPECT_EQ(whole, 2);
    EXPECT_EQ(fraction, 0.5);
    LONG sum = 0;
    driver.InvokeHelper(dispidOptional, DISPATCH_METHOD, VT_I4, &sum, VTS_I4 VTS_VARIANT, 3, COleVariant("x"));
    // The third argument is left out altogether: 3 * 100 plus 10 for the second gives 310.
    EXPECT_EQ(sum, 310);

    IDispatch* child = nullptr;
    driver.InvokeHelper(dispidChild, DISPATCH_METHOD, VT_DISPATCH, &child, VTS_NONE);
    // Takes over the reference that came with the result, so the test does not release the child
    // itself.
    COleDispatchDriver childDriver(child);
    LONG fixed = 0;
    childDriver.GetProperty(dispidFixed, VT_I4, &fixed);
    EXPECT_EQ(fixed, 17);
}

TEST_F(DispatchTest, DriverThrowsWhatTheCallGave)
{
    COleDispatchDriver driver(m_probe->GetIDispatch(TRUE));
    // The driver turns the exception information of the call back into a C++ exception with the
    // same code and text.
    const COleDispatchException refusal =
        RefusalOf([&] { driver.InvokeHelper(dispidRefuse, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); });
    EXPECT_EQ(refusal.m_scError, MakeHresult(0x800A0141));
    EXPECT_EQ(refusal.m_strDescription, CString(Cp932Literal("この地域 [ KIV99 ] はこの環境では使用できません。")));
    LONG value = 0;
    // A call that fails without exception information is thrown too, with its HRESULT as the code.
    EXPECT_EQ(ScodeOf([&] { driver.GetProperty(99, VT_I4, &value); }), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(ScodeOf([&] { driver.SetProperty(dispidCount, VT_I4, "many"); }), DISP_E_TYPEMISMATCH);
    // Here the type string promises two values and one is given. Below it is the other way round,
    // and both end in the same error.
    EXPECT_EQ(ScodeOf([&] { driver.InvokeHelper(dispidAdd, DISPATCH_METHOD, VT_I4, &value, VTS_I4 VTS_I4, 1); }),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(ScodeOf([&] { driver.InvokeHelper(dispidAdd, DISPATCH_METHOD, VT_I4, &value, VTS_I4, 1, 2); }),
              DISP_E_BADPARAMCOUNT);
    // 70000 does not fit a short, whose largest value is 32767, and must be refused and not cut
    // down.
    EXPECT_EQ(ScodeOf([&] { driver.InvokeHelper(dispidSmall, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_I2,
                                                70000); }),
              DISP_E_OVERFLOW);
    driver.SetProperty(dispidName, VT_BSTR, "abc");
    // The get itself works, but "abc" cannot become the number asked for, so the conversion of the
    // result is what throws.
    EXPECT_EQ(ScodeOf([&] { driver.GetProperty(dispidName, VT_I4, &value); }), DISP_E_TYPEMISMATCH);

    driver.ReleaseDispatch();
    // Without an object the driver throws E_POINTER and does not call through a null pointer.
    EXPECT_EQ(ScodeOf([&] { driver.GetProperty(dispidCount, VT_I4, &value); }), E_POINTER);
}

} // namespace
