/*
 * Implements the life cycle and conversions of VARIANT. A conversion runs in stages: ValueOf
 * strips the reference and gives a borrowed view, Convert turns that view into a fresh result by
 * way of text, an interface query or a double, and only then is the destination cleared and
 * overwritten. Because the result is complete before the destination is touched, a failure leaves
 * the destination as it was, and source and destination may be the same. IsValidType refuses an
 * unknown tag before the union behind it is interpreted.
 */
#include "variant.h"

#include "idispatch.h"
#include "safearray.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace {

bool IsKnownBase(VARTYPE base)
{
    switch (base) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_VARIANT:
    case VT_UNKNOWN:
        return true;
    default:
        return false;
    }
}

// Accepts a base type with VT_ARRAY, VT_BYREF or both; other flag bits are refused. VT_EMPTY and
// VT_NULL have no value to point to or to put in an array, so they must stand alone.
bool IsValidType(VARTYPE vt)
{
    const VARTYPE base = vt & VT_TYPEMASK;
    if ((vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF)) != 0 || !IsKnownBase(base))
        return false;
    if (base == VT_EMPTY || base == VT_NULL)
        return vt == base;
    // A variant holds a variant only by reference or in an array.
    return base != VT_VARIANT || (vt & (VT_ARRAY | VT_BYREF)) != 0;
}

bool IsInterface(VARTYPE vt) { return vt == VT_DISPATCH || vt == VT_UNKNOWN; }

// The source's value seen by value: VT_BYREF is followed (once more for a
// referenced variant); nothing is copied.
HRESULT ValueOf(const VARIANT& source, VARIANT* view)
{
    if (!IsValidType(source.vt))
        return DISP_E_BADVARTYPE;
    *view = source;
    if (!(source.vt & VT_BYREF))
        return S_OK;
    if (!source.byref)
        return E_INVALIDARG;
    if (source.vt == (VT_BYREF | VT_VARIANT)) {
        // One level is followed and no more, so the recursion below meets a variant without
        // VT_BYREF and ends, and a variant that refers to itself cannot loop.
        if (source.pvarVal->vt & VT_BYREF)
            return DISP_E_TYPEMISMATCH;
        return ValueOf(*source.pvarVal, view);
    }
    view->vt = source.vt & ~VT_BYREF;
    // An array by reference is a pointer to the array pointer. The view only borrows the array, so
    // it must not be passed to VariantClear.
    if (view->vt & VT_ARRAY) {
        view->parray = *source.pparray;
        return S_OK;
    }
    switch (view->vt) {
    case VT_I2: view->iVal = *source.piVal; break;
    case VT_I4: view->lVal = *source.plVal; break;
    case VT_R4: view->fltVal = *source.pfltVal; break;
    case VT_R8: view->dblVal = *source.pdblVal; break;
    case VT_BOOL: view->boolVal = *source.pboolVal; break;
    case VT_ERROR: view->scode = *source.pscode; break;
    case VT_BSTR: view->bstrVal = *source.pbstrVal; break;
    case VT_DISPATCH: view->pdispVal = *source.ppdispVal; break;
    case VT_UNKNOWN: view->punkVal = *source.ppunkVal; break;
    default: return DISP_E_BADVARTYPE;
    }
    return S_OK;
}

// The text of a number as automation writes it: no blanks, an upper-case
// exponent, at most `digits` significant digits.
std::string NumberText(double value, int digits)
{
    char text[64];
    // to_chars ignores the locale, so the decimal point stays a point. General format drops
    // trailing zeros and uses an exponent for very large or small values: 1e20 with 15 digits
    // gives 1e+20, which becomes 1E+20 below.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    std::string result(text, error == std::errc() ? end : text);
    for (char& ch : result)
        if (ch == 'e')
            ch = 'E';
    return result;
}

// Only text is folded, and only its ASCII letters, so word must be given in lower case.
bool EqualsNoCase(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (a != word[i])
            return false;
    }
    return true;
}

// A number written in a string, with blanks around it and an optional sign;
// "True" and "False" count for booleans.
HRESULT ParseNumber(BSTR text, bool booleanWords, double* value)
{
    std::string narrow;
    for (UINT i = 0; i < SysStringLen(text); ++i) {
        // Other characters would lose their upper bits in the cast to char and could then pass for
        // digits.
        if (text[i] >= 0x80)
            return DISP_E_TYPEMISMATCH;
        narrow += static_cast<char>(text[i]);
    }
    const size_t first = narrow.find_first_not_of(" \t");
    if (first == std::string::npos)
        return DISP_E_TYPEMISMATCH;
    std::string_view digits(narrow);
    digits = digits.substr(first, narrow.find_last_not_of(" \t") - first + 1);
    if (booleanWords && (EqualsNoCase(digits, "true") || EqualsNoCase(digits, "false"))) {
        *value = EqualsNoCase(digits, "true") ? -1.0 : 0.0;
        return S_OK;
    }
    // from_chars would also take words such as inf and nan; this set keeps them out. It checks
    // characters, not their order, so 1-2 passes here and fails below because parsing stops at the
    // minus.
    if (digits.find_first_not_of("+-.0123456789Ee") != std::string_view::npos)
        return DISP_E_TYPEMISMATCH;
    // from_chars accepts a minus sign but no plus.
    if (digits.front() == '+')
        digits.remove_prefix(1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), *value);
    if (error == std::errc::result_out_of_range)
        return DISP_E_OVERFLOW;
    if (error != std::errc() || end != digits.data() + digits.size())
        return DISP_E_TYPEMISMATCH;
    return S_OK;
}

HRESULT NumberOf(const VARIANT& value, VARTYPE target, double* number)
{
    switch (value.vt) {
    case VT_EMPTY: *number = 0; return S_OK;
    case VT_I2: *number = value.iVal; return S_OK;
    case VT_I4: *number = value.lVal; return S_OK;
    case VT_R4: *number = value.fltVal; return S_OK;
    case VT_R8: *number = value.dblVal; return S_OK;
    case VT_BOOL: *number = value.boolVal ? -1.0 : 0.0; return S_OK;
    // True and False are read as words only when the target is VT_BOOL; for VT_I4 the same text is
    // a type mismatch.
    case VT_BSTR: return ParseNumber(value.bstrVal, target == VT_BOOL, number);
    default: return DISP_E_TYPEMISMATCH;
    }
}

// Rounds half to even, as automation does, and checks the range.
HRESULT ToInteger(double number, double lowest, double highest, LONG* result)
{
    // Rounding comes before the range check, so for VT_I2 32767.4 gives 32767, while 32767.5
    // rounds to 32768 and overflows; 2.5 gives 2 and 3.5 gives 4. NaN compares false with both
    // limits, so it needs its own test.
    const double rounded = std::nearbyint(number);
    if (std::isnan(rounded) || rounded < lowest || rounded > highest)
        return DISP_E_OVERFLOW;
    *result = static_cast<LONG>(rounded);
    return S_OK;
}

HRESULT ToText(const VARIANT& value, VARIANT* result)
{
    std::string text;
    switch (value.vt) {
    case VT_EMPTY: break;
    case VT_I2: text = std::to_string(value.iVal); break;
    case VT_I4: text = std::to_string(value.lVal); break;
    case VT_R4: text = NumberText(value.fltVal, 7); break;
    case VT_R8: text = NumberText(value.dblVal, 15); break;
    case VT_BOOL: text = value.boolVal ? "-1" : "0"; break;
    default: return DISP_E_TYPEMISMATCH;
    }
    result->bstrVal = platform::com::BstrFromCString(text);
    if (!result->bstrVal)
        return E_OUTOFMEMORY;
    // The tag is set last: until then the result is still the VT_EMPTY that VariantChangeType
    // made, with nothing to free.
    result->vt = VT_BSTR;
    return S_OK;
}

HRESULT ToInterface(const VARIANT& value, VARTYPE target, VARIANT* result)
{
    if (!IsInterface(value.vt))
        return DISP_E_TYPEMISMATCH;
    result->vt = target;
    result->punkVal = nullptr;
    if (!value.punkVal)
        return S_OK;
    void* converted = nullptr;
    // The query adds a reference, which the result then owns; the source keeps its own.
    if (FAILED(value.punkVal->QueryInterface(target == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &converted))) {
        VariantInit(result);
        return DISP_E_TYPEMISMATCH;
    }
    if (target == VT_DISPATCH)
        result->pdispVal = static_cast<IDispatch*>(converted);
    else
        result->punkVal = static_cast<IUnknown*>(converted);
    return S_OK;
}

HRESULT Convert(const VARIANT& value, VARTYPE target, VARIANT* result)
{
    if (target == VT_BSTR)
        return ToText(value, result);
    if (IsInterface(target))
        return ToInterface(value, target, result);
    double number = 0;
    if (HRESULT hr = NumberOf(value, target, &number); FAILED(hr))
        return hr;
    LONG integer = 0;
    HRESULT hr = S_OK;
    switch (target) {
    case VT_I2:
        hr = ToInteger(number, -32768.0, 32767.0, &integer);
        result->iVal = static_cast<SHORT>(integer);
        break;
    case VT_I4:
        hr = ToInteger(number, -2147483648.0, 2147483647.0, &integer);
        result->lVal = integer;
        break;
    case VT_R4:
        // Infinity and NaN pass through to float; only a finite value beyond its range is an
        // overflow.
        if (std::isfinite(number) && std::fabs(number) > FLT_MAX)
            return DISP_E_OVERFLOW;
        result->fltVal = static_cast<float>(number);
        break;
    case VT_R8:
        result->dblVal = number;
        break;
    case VT_BOOL:
        // No rounding takes place here: 0.4 is true, although it becomes 0 as an integer.
        result->boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    default:
        return DISP_E_TYPEMISMATCH;
    }
    if (SUCCEEDED(hr))
        result->vt = target;
    return hr;
}

} // namespace

void VariantInit(VARIANT* variant)
{
    *variant = VARIANT{};
    variant->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* variant)
{
    if (!variant)
        return E_INVALIDARG;
    if (!IsValidType(variant->vt))
        return DISP_E_BADVARTYPE;
    if (!(variant->vt & VT_BYREF)) {
        if (variant->vt & VT_ARRAY) {
            if (HRESULT hr = SafeArrayDestroy(variant->parray); FAILED(hr))
                return hr;
        } else if (variant->vt == VT_BSTR) {
            SysFreeString(variant->bstrVal);
        } else if (IsInterface(variant->vt) && variant->punkVal) {
            variant->punkVal->Release();
        }
    }
    VariantInit(variant);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* source)
{
    if (!dest || !source)
        return E_INVALIDARG;
    if (dest == source)
        return S_OK;
    if (!IsValidType(source->vt))
        return DISP_E_BADVARTYPE;
    VARIANT copy = *source;
    if (!(source->vt & VT_BYREF)) {
        if (source->vt & VT_ARRAY) {
            copy.parray = nullptr;
            if (source->parray)
                if (HRESULT hr = SafeArrayCopy(source->parray, &copy.parray); FAILED(hr))
                    return hr;
        } else if (source->vt == VT_BSTR && source->bstrVal) {
            copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
            if (!copy.bstrVal)
                return E_OUTOFMEMORY;
        } else if (IsInterface(source->vt) && source->punkVal) {
            source->punkVal->AddRef();
        }
    }
    // dest must already hold a valid variant, since its old contents are freed here. If that is
    // refused, say for a locked array, the new copy is freed instead.
    if (HRESULT hr = VariantClear(dest); FAILED(hr)) {
        VariantClear(&copy);
        return hr;
    }
    *dest = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, USHORT flags, VARTYPE vt)
{
    if (!dest || !source)
        return E_INVALIDARG;
    if (!IsValidType(vt) || (vt & VT_BYREF) || vt == VT_VARIANT)
        return DISP_E_BADVARTYPE;
    VARIANT value;
    if (HRESULT hr = ValueOf(*source, &value); FAILED(hr))
        return hr;
    VARIANT result;
    VariantInit(&result);
    // value is a borrowed view, so an equal type still needs VariantCopy to give the result its
    // own string, array or reference.
    HRESULT hr = value.vt == vt ? VariantCopy(&result, &value) : Convert(value, vt, &result);
    if (FAILED(hr))
        return hr;
    if (hr = VariantClear(dest); FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    *dest = result;
    return S_OK;
}
