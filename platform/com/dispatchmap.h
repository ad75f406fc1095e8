#pragma once
// Dispatch maps: the table of an automation object's members (name,
// dispatch identifier, property or method, result and parameter types) from
// which IDispatch::Invoke, GetIDsOfNames and the type information are
// answered. A member is an ordinary C++ member function; the table entry
// names its parameter types as a string of VTS_ codes, and the entry is
// checked against the function's signature when the program is compiled.
//
//   VTS code      parameter type      argument accepted
//   VTS_I2        SHORT               anything that converts to a 16-bit integer
//   VTS_I4        LONG                ... a 32-bit integer
//   VTS_BOOL      BOOL                ... a boolean (the member sees TRUE/FALSE)
//   VTS_R4/R8     float/double        ... a number
//   VTS_BSTR      LPCTSTR             ... a string (the member sees CP932 text)
//   VTS_DISPATCH  IDispatch*          an object (borrowed for the call)
//   VTS_UNKNOWN   IUnknown*           an object (borrowed for the call)
//   VTS_VARIANT   const VARIANT&      anything; trailing ones may be left out
//                                     and then hold VT_ERROR/DISP_E_PARAMNOTFOUND
//   VTS_PI2/PI4/PR4/PR8/PBOOL  SHORT*/LONG*/float*/double*/BOOL*
//                                     exactly that type by reference (an out value)
//   VTS_PVARIANT  VARIANT*            a variant by reference, or the argument itself
//
// Results: VT_EMPTY void, VT_I2 SHORT, VT_I4 and VT_BOOL LONG (BOOL),
// VT_R4 float, VT_R8 double, VT_BSTR CString, VT_DISPATCH IDispatch* (one
// reference handed to the caller), VT_VARIANT VARIANT (handed over).
// A member refuses a call by throwing COleDispatchException (the caller gets
// DISP_E_EXCEPTION and its code and text); any other exception of the
// framework or the library reaches the caller the same way.
// The tables are constant; calls run on the caller's thread.

#include "idispatch.h"

#include "platform/core/cstring.h"

#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR4 "\x44"
#define VTS_PR8 "\x45"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"

// The by-reference bit of a VTS code.
constexpr char kVtsByRef = 0x40;

struct CDispatchEntry;

// Calls the member on object, which points at the root class the entry was
// made for.
using PfnDispatchInvoke = HRESULT (*)(void* object, const CDispatchEntry& entry, WORD flags, DISPPARAMS* params,
                                      VARIANT* result, UINT* argumentError);

struct CDispatchEntry {
    const char* m_lpszName;
    DISPID m_dispid;
    INVOKEKIND m_invkind;
    VARTYPE m_vt;               // a method's result, a property's type
    const char* m_lpszParams;   // a method's parameters (VTS codes)
    PfnDispatchInvoke m_pfnInvoke; // null for an event

    FUNCDESC Describe() const;
};

struct CDispatchMap {
    GUID m_iid;                 // the dispatch or event interface
    const CDispatchEntry* m_pEntries;
    UINT m_nCount;

    const CDispatchEntry* Find(DISPID dispid) const;
    // Member names without regard to case; parameter names are unknown.
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const;
    // IDispatch::Invoke on object (the root pointer the map's entries take).
    HRESULT Invoke(void* object, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exceptionInfo, UINT* argumentError) const;
};

// The arguments of one call seen as the parameters of a member, by their
// VTS codes: counts checked, each argument converted on request, failures
// reported with the argument's index (in rgvarg).
class CDispArgReader {
public:
    CDispArgReader(const DISPPARAMS* params, const char* paramInfo, UINT* argumentError);

    // Too many or too few arguments, or named ones other than a property
    // put's value.
    HRESULT CheckCounts(bool propertyPut) const;

    HRESULT GetShort(UINT index, SHORT* value) const;
    // VTS_I4, or VTS_BOOL as TRUE/FALSE.
    HRESULT GetLong(UINT index, LONG* value) const;
    HRESULT GetFloat(UINT index, float* value) const;
    HRESULT GetDouble(UINT index, double* value) const;
    HRESULT GetString(UINT index, CString* value) const;
    // holder receives the object with a reference, for the caller to clear.
    HRESULT GetInterface(UINT index, VARTYPE vt, VARIANT* holder) const;
    // The argument, or VT_ERROR/DISP_E_PARAMNOTFOUND when it was left out.
    const VARIANT& GetVariant(UINT index) const;
    // The pointer of an argument of exactly VT_BYREF | vt.
    HRESULT GetReference(UINT index, VARTYPE vt, void** pointer) const;
    VARIANT* GetVariantReference(UINT index) const;
    // PBOOL arrives as VARIANT_BOOL and PI4 as LONG behind a LONG* parameter.
    bool IsBoolean(UINT index) const;

private:
    VARIANT* Argument(UINT index) const;
    HRESULT Coerce(UINT index, VARTYPE vt, VARIANT* value) const;
    // The argument as vt, taken from the variant's member for that type.
    template <class V>
    HRESULT CoerceValue(UINT index, VARTYPE vt, V VARIANT::*member, V* value) const;
    HRESULT Fail(UINT index, HRESULT hr) const;

    const DISPPARAMS* m_params;
    const char* m_paramInfo;
    UINT m_count;
    UINT* m_argumentError;
};

// Stores a member's result as the caller asked for it (result may be null:
// the value is then freed).
void SetDispatchResult(VARIANT* result, VARTYPE vt, SHORT value);
void SetDispatchResult(VARIANT* result, VARTYPE vt, LONG value);
void SetDispatchResult(VARIANT* result, VARTYPE vt, float value);
void SetDispatchResult(VARIANT* result, VARTYPE vt, double value);
void SetDispatchResult(VARIANT* result, VARTYPE vt, const CString& value);
void SetDispatchResult(VARIANT* result, VARTYPE vt, IDispatch* value);
void SetDispatchResult(VARIANT* result, VARTYPE vt, VARIANT value);

namespace platform::com::detail {

template <class M>
struct MemberTraits;
template <class C, class R, class... P>
struct MemberTraits<R (C::*)(P...)> {
    using Result = R;
    using Params = std::tuple<P...>;
};
template <class C, class R, class... P>
struct MemberTraits<R (C::*)(P...) const> : MemberTraits<R (C::*)(P...)> {};

template <class P>
consteval bool ParamFits(char code)
{
    switch (code) {
    case 0x02: return std::is_same_v<P, SHORT>;
    case 0x03:
    case 0x0B: return std::is_same_v<P, LONG>;
    case 0x04: return std::is_same_v<P, float>;
    case 0x05: return std::is_same_v<P, double>;
    case 0x08: return std::is_same_v<P, LPCTSTR>;
    case 0x09: return std::is_same_v<P, IDispatch*>;
    case 0x0C: return std::is_same_v<P, const VARIANT&>;
    case 0x0D: return std::is_same_v<P, IUnknown*>;
    case 0x42: return std::is_same_v<P, SHORT*>;
    case 0x43:
    case 0x4B: return std::is_same_v<P, LONG*>;
    case 0x44: return std::is_same_v<P, float*>;
    case 0x45: return std::is_same_v<P, double*>;
    case 0x4C: return std::is_same_v<P, VARIANT*>;
    default: return false;
    }
}

template <class R>
consteval bool ResultFits(VARTYPE vt)
{
    switch (vt) {
    case VT_EMPTY: return std::is_void_v<R>;
    case VT_I2: return std::is_same_v<R, SHORT>;
    case VT_I4:
    case VT_BOOL: return std::is_same_v<R, LONG>;
    case VT_R4: return std::is_same_v<R, float>;
    case VT_R8: return std::is_same_v<R, double>;
    case VT_BSTR: return std::is_same_v<R, CString>;
    case VT_DISPATCH: return std::is_same_v<R, IDispatch*>;
    case VT_VARIANT: return std::is_same_v<R, VARIANT>;
    default: return false;
    }
}

template <class... P>
consteval bool ParamsFit(const char* paramInfo, std::tuple<P...>*)
{
    size_t count = 0;
    while (paramInfo[count])
        ++count;
    if (count != sizeof...(P))
        return false;
    size_t index = 0;
    bool fits = true;
    ((fits = fits && ParamFits<P>(paramInfo[index++])), ...);
    return fits;
}

// One parameter's value for the call, loaded from its argument and, for an
// out value the member wrote, stored back.
template <class P>
struct ArgHolder;

template <class V>
struct ValueHolder {
    V value{};
    V Get() const { return value; }
    void Store() {}
};
template <>
struct ArgHolder<SHORT> : ValueHolder<SHORT> {
    HRESULT Load(const CDispArgReader& reader, UINT index) { return reader.GetShort(index, &value); }
};
template <>
struct ArgHolder<LONG> : ValueHolder<LONG> {
    HRESULT Load(const CDispArgReader& reader, UINT index) { return reader.GetLong(index, &value); }
};
template <>
struct ArgHolder<float> : ValueHolder<float> {
    HRESULT Load(const CDispArgReader& reader, UINT index) { return reader.GetFloat(index, &value); }
};
template <>
struct ArgHolder<double> : ValueHolder<double> {
    HRESULT Load(const CDispArgReader& reader, UINT index) { return reader.GetDouble(index, &value); }
};
template <>
struct ArgHolder<LPCTSTR> {
    CString value;
    HRESULT Load(const CDispArgReader& reader, UINT index) { return reader.GetString(index, &value); }
    LPCTSTR Get() const { return value.GetString(); }
    void Store() {}
};
template <VARTYPE vt, class I>
struct InterfaceHolder {
    VARIANT holder{};
    InterfaceHolder() = default;
    InterfaceHolder(const InterfaceHolder&) = delete;
    InterfaceHolder& operator=(const InterfaceHolder&) = delete;
    ~InterfaceHolder() { VariantClear(&holder); }
    HRESULT Load(const CDispArgReader& reader, UINT index) { return reader.GetInterface(index, vt, &holder); }
    I* Get() const
    {
        if constexpr (vt == VT_DISPATCH)
            return holder.pdispVal;
        else
            return holder.punkVal;
    }
    void Store() {}
};
template <>
struct ArgHolder<IDispatch*> : InterfaceHolder<VT_DISPATCH, IDispatch> {};
template <>
struct ArgHolder<IUnknown*> : InterfaceHolder<VT_UNKNOWN, IUnknown> {};
template <>
struct ArgHolder<const VARIANT&> {
    const VARIANT* value = nullptr;
    HRESULT Load(const CDispArgReader& reader, UINT index)
    {
        value = &reader.GetVariant(index);
        return S_OK;
    }
    const VARIANT& Get() const { return *value; }
    void Store() {}
};
template <VARTYPE vt, class V>
struct ReferenceHolder {
    V* value = nullptr;
    HRESULT Load(const CDispArgReader& reader, UINT index)
    {
        return reader.GetReference(index, vt, reinterpret_cast<void**>(&value));
    }
    V* Get() const { return value; }
    void Store() {}
};
template <>
struct ArgHolder<SHORT*> : ReferenceHolder<VT_I2, SHORT> {};
template <>
struct ArgHolder<float*> : ReferenceHolder<VT_R4, float> {};
template <>
struct ArgHolder<double*> : ReferenceHolder<VT_R8, double> {};
template <>
struct ArgHolder<LONG*> {
    LONG* value = nullptr;
    // A boolean out value goes through a BOOL of our own.
    VARIANT_BOOL* boolean = nullptr;
    BOOL copy = FALSE;
    HRESULT Load(const CDispArgReader& reader, UINT index)
    {
        if (!reader.IsBoolean(index))
            return reader.GetReference(index, VT_I4, reinterpret_cast<void**>(&value));
        const HRESULT hr = reader.GetReference(index, VT_BOOL, reinterpret_cast<void**>(&boolean));
        if (SUCCEEDED(hr)) {
            copy = *boolean ? TRUE : FALSE;
            value = &copy;
        }
        return hr;
    }
    LONG* Get() const { return value; }
    void Store()
    {
        if (boolean)
            *boolean = copy ? VARIANT_TRUE : VARIANT_FALSE;
    }
};
template <>
struct ArgHolder<VARIANT*> {
    VARIANT* value = nullptr;
    HRESULT Load(const CDispArgReader& reader, UINT index)
    {
        value = reader.GetVariantReference(index);
        return S_OK;
    }
    VARIANT* Get() const { return value; }
    void Store() {}
};

template <auto Member, class T, class... P, size_t... I>
HRESULT CallWith(T* target, const CDispArgReader& reader, VARTYPE vtResult, VARIANT* result, std::tuple<P...>*,
                 std::index_sequence<I...>)
{
    [[maybe_unused]] std::tuple<ArgHolder<P>...> holders;
    HRESULT hr = S_OK;
    ((hr = SUCCEEDED(hr) ? std::get<I>(holders).Load(reader, static_cast<UINT>(I)) : hr), ...);
    if (FAILED(hr))
        return hr;
    using R = typename MemberTraits<decltype(Member)>::Result;
    if constexpr (std::is_void_v<R>)
        (target->*Member)(std::get<I>(holders).Get()...);
    else
        SetDispatchResult(result, vtResult, (target->*Member)(std::get<I>(holders).Get()...));
    (std::get<I>(holders).Store(), ...);
    return S_OK;
}

// Calls the member with the reader's arguments; the counts were checked.
template <auto Member, class T>
HRESULT CallMember(T* target, const CDispArgReader& reader, VARTYPE vtResult, VARIANT* result)
{
    using Params = typename MemberTraits<decltype(Member)>::Params;
    return CallWith<Member>(target, reader, vtResult, result, static_cast<Params*>(nullptr),
                            std::make_index_sequence<std::tuple_size_v<Params>>());
}

template <class Root, class T, auto Method>
HRESULT InvokeMethod(void* object, const CDispatchEntry& entry, WORD flags, DISPPARAMS* params, VARIANT* result,
                     UINT* argumentError)
{
    // A method may be called as a property get (collections' Item).
    if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)))
        return DISP_E_MEMBERNOTFOUND;
    const CDispArgReader reader(params, entry.m_lpszParams, argumentError);
    if (HRESULT hr = reader.CheckCounts(false); FAILED(hr))
        return hr;
    return CallMember<Method>(static_cast<T*>(static_cast<Root*>(object)), reader, entry.m_vt, result);
}

template <class Root, class T, auto Get, auto Set>
HRESULT InvokeProperty(void* object, const CDispatchEntry& entry, WORD flags, DISPPARAMS* params, VARIANT* result,
                       UINT* argumentError)
{
    T* target = static_cast<T*>(static_cast<Root*>(object));
    if (flags & DISPATCH_PROPERTYPUT) {
        const char valueCode[2] = {static_cast<char>(entry.m_vt), 0};
        const CDispArgReader reader(params, valueCode, argumentError);
        if (HRESULT hr = reader.CheckCounts(true); FAILED(hr))
            return hr;
        return CallMember<Set>(target, reader, VT_EMPTY, nullptr);
    }
    if (!(flags & DISPATCH_PROPERTYGET))
        return DISP_E_MEMBERNOTFOUND;
    const CDispArgReader reader(params, VTS_NONE, argumentError);
    if (HRESULT hr = reader.CheckCounts(false); FAILED(hr))
        return hr;
    return CallMember<Get>(target, reader, entry.m_vt, result);
}

// An indexed property: the getter takes the index parameters, the setter
// the same parameters and then the value (given last, as DISPID_PROPERTYPUT).
template <class Root, class T, auto Get, auto Set>
HRESULT InvokeParamProperty(void* object, const CDispatchEntry& entry, WORD flags, DISPPARAMS* params,
                            VARIANT* result, UINT* argumentError)
{
    T* target = static_cast<T*>(static_cast<Root*>(object));
    if (flags & DISPATCH_PROPERTYPUT) {
        const std::string putParams = std::string(entry.m_lpszParams) + static_cast<char>(entry.m_vt);
        const CDispArgReader reader(params, putParams.c_str(), argumentError);
        if (HRESULT hr = reader.CheckCounts(true); FAILED(hr))
            return hr;
        return CallMember<Set>(target, reader, VT_EMPTY, nullptr);
    }
    if (!(flags & DISPATCH_PROPERTYGET))
        return DISP_E_MEMBERNOTFOUND;
    const CDispArgReader reader(params, entry.m_lpszParams, argumentError);
    if (HRESULT hr = reader.CheckCounts(false); FAILED(hr))
        return hr;
    return CallMember<Get>(target, reader, entry.m_vt, result);
}

} // namespace platform::com::detail

// A method entry: the member's signature must fit vtResult and the VTS codes.
template <class Root, class T, auto Method>
consteval CDispatchEntry DispatchMethod(const char* name, DISPID dispid, VARTYPE vtResult, const char* params)
{
    using Traits = platform::com::detail::MemberTraits<decltype(Method)>;
    if (!platform::com::detail::ResultFits<typename Traits::Result>(vtResult))
        throw "the member's result type does not fit the entry's result type";
    if (!platform::com::detail::ParamsFit(params, static_cast<typename Traits::Params*>(nullptr)))
        throw "the member's parameters do not fit the entry's VTS codes";
    return {name, dispid, INVOKE_FUNC, vtResult, params, &platform::com::detail::InvokeMethod<Root, T, Method>};
}

// A property entry: a getter without parameters returning the type, and a
// setter taking it, or a setter without a parameter that refuses
// (SetNotSupported), which makes the property read-only.
template <class Root, class T, auto Get, auto Set>
consteval CDispatchEntry DispatchProperty(const char* name, DISPID dispid, VARTYPE vt)
{
    using Getter = platform::com::detail::MemberTraits<decltype(Get)>;
    using Setter = platform::com::detail::MemberTraits<decltype(Set)>;
    constexpr bool canSet = std::tuple_size_v<typename Setter::Params> == 1;
    if (std::tuple_size_v<typename Getter::Params> != 0 ||
        !platform::com::detail::ResultFits<typename Getter::Result>(vt))
        throw "the getter does not fit the property's type";
    const char valueCode[2] = {static_cast<char>(vt), 0};
    if (!std::is_void_v<typename Setter::Result> || std::tuple_size_v<typename Setter::Params> > 1 ||
        (canSet && !platform::com::detail::ParamsFit(valueCode, static_cast<typename Setter::Params*>(nullptr))))
        throw "the setter does not fit the property's type";
    const INVOKEKIND kind = canSet ? INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT : INVOKE_PROPERTYGET;
    return {name, dispid, kind, vt, VTS_NONE, &platform::com::detail::InvokeProperty<Root, T, Get, Set>};
}

// An event entry: only described, never called.
consteval CDispatchEntry DispatchEvent(const char* name, DISPID dispid, const char* params)
{
    return {name, dispid, INVOKE_FUNC, VT_EMPTY, params, nullptr};
}

// An indexed property entry: the getter takes the parameters of the VTS
// codes and returns the type; the setter takes them and then the value.
template <class Root, class T, auto Get, auto Set>
consteval CDispatchEntry DispatchParamProperty(const char* name, DISPID dispid, VARTYPE vt, const char* params)
{
    using Getter = platform::com::detail::MemberTraits<decltype(Get)>;
    if (!platform::com::detail::ResultFits<typename Getter::Result>(vt) ||
        !platform::com::detail::ParamsFit(params, static_cast<typename Getter::Params*>(nullptr)))
        throw "the getter does not fit the property's type and parameters";
    return {name, dispid, INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT, vt, params,
            &platform::com::detail::InvokeParamProperty<Root, T, Get, Set>};
}
