/*
 * Answers automation calls from a table of members: a name leads to an identifier, the identifier
 * to an entry, and the entry's function to the C++ member. That function, a template in the
 * header, wraps the caller's DISPPARAMS in a CDispArgReader, has the counts checked, loads each
 * parameter through a getter, calls the member and passes what it returns to SetDispatchResult.
 * CheckCounts has to succeed before any getter runs, because the getters use the argument array
 * without checking it again. Failures travel back as HRESULTs, and exceptions are turned into
 * DISP_E_EXCEPTION at the outermost call.
 */
#include "dispatchmap.h"

#include "oleexception.h"

#include <cstring>

namespace {

VARIANT MissingArgument()
{
    VARIANT missing{};
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    return missing;
}

const VARIANT kMissing = MissingArgument();

// A caller can leave out an argument in the middle by passing this marker, so an argument that is
// present may still count as missing.
bool IsMissing(const VARIANT& argument) { return argument.vt == VT_ERROR && argument.scode == DISP_E_PARAMNOTFOUND; }

bool NameEquals(LPCOLESTR name, const char* entryName)
{
    // Folds ASCII letters only. Entry names are read as unsigned char so that a byte above 0x7F
    // does not turn into a negative value.
    auto lower = [](unsigned ch) { return ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch; };
    for (; *name && *entryName; ++name, ++entryName)
        if (lower(*name) != lower(static_cast<unsigned char>(*entryName)))
            return false;
    // Both must end together, otherwise "Zoom" would match "ZoomIn".
    return *name == 0 && *entryName == 0;
}

// Parameters that may be left out: the trailing VARIANTs of a method.
UINT OptionalCount(const char* paramInfo)
{
    // Counts back from the end and stops at the first other code: VTS_I4 VTS_VARIANT VTS_VARIANT
    // gives 2, VTS_VARIANT VTS_I4 gives 0.
    UINT optional = 0;
    for (size_t i = std::strlen(paramInfo); i > 0 && paramInfo[i - 1] == VTS_VARIANT[0]; --i)
        ++optional;
    return optional;
}

} // namespace

FUNCDESC CDispatchEntry::Describe() const
{
    const bool method = m_invkind == INVOKE_FUNC;
    return {m_dispid,
            m_lpszName,
            m_invkind,
            m_vt,
            m_lpszParams,
            static_cast<SHORT>(std::strlen(m_lpszParams)),
            static_cast<SHORT>(method ? OptionalCount(m_lpszParams) : 0)};
}

const CDispatchEntry* CDispatchMap::Find(DISPID dispid) const
{
    for (UINT i = 0; i < m_nCount; ++i)
        if (m_pEntries[i].m_dispid == dispid)
            return &m_pEntries[i];
    return nullptr;
}

HRESULT CDispatchMap::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const
{
    if (!names || !ids)
        return E_INVALIDARG;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
        // Only names[0] is looked up. With count 2 and a known member, ids[0] is filled in, ids[1]
        // stays DISPID_UNKNOWN and the call returns DISP_E_UNKNOWNNAME.
        ids[i] = DISPID_UNKNOWN;
        for (UINT entry = 0; i == 0 && names[0] && entry < m_nCount; ++entry) {
            if (NameEquals(names[0], m_pEntries[entry].m_lpszName)) {
                ids[0] = m_pEntries[entry].m_dispid;
                break;
            }
        }
        if (ids[i] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT CDispatchMap::Invoke(void* object, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* exceptionInfo, UINT* argumentError) const
{
    const CDispatchEntry* entry = Find(dispid);
    if (!entry || !entry->m_pfnInvoke)
        return DISP_E_MEMBERNOTFOUND;
    // VariantInit frees nothing, so whatever the caller left in result is taken as uninitialised.
    // A call that fails before a result is stored leaves VT_EMPTY.
    if (result)
        VariantInit(result);
    // No exception may cross into the caller, which may be another module.
    try {
        return entry->m_pfnInvoke(object, *entry, flags, params, result, argumentError);
    } catch (...) {
        if (exceptionInfo)
            AfxCurrentDispatchException().FillExcepInfo(exceptionInfo);
    }
    return DISP_E_EXCEPTION;
}

CDispArgReader::CDispArgReader(const DISPPARAMS* params, const char* paramInfo, UINT* argumentError)
    : m_params(params), m_paramInfo(paramInfo), m_count(static_cast<UINT>(std::strlen(paramInfo))),
      m_argumentError(argumentError)
{
}

HRESULT CDispArgReader::CheckCounts(bool propertyPut) const
{
    if (!m_params || m_params->cNamedArgs > m_params->cArgs || (m_params->cArgs > 0 && !m_params->rgvarg) ||
        (m_params->cNamedArgs > 0 && !m_params->rgdispidNamedArgs))
        return E_INVALIDARG;
    // The one named argument accepted is the value of a property put, which sits in rgvarg[0] and
    // is therefore read as the last parameter.
    if (m_params->cNamedArgs > 0 &&
        !(propertyPut && m_params->cNamedArgs == 1 && m_params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT))
        return DISP_E_NONAMEDARGS;
    // With VTS_I4 VTS_VARIANT, m_count is 2 and optional is 1, so one or two arguments pass and
    // none fails. A put needs every argument, even a VARIANT value.
    const UINT optional = propertyPut ? 0 : OptionalCount(m_paramInfo);
    if (m_params->cArgs > m_count || m_params->cArgs + optional < m_count)
        return DISP_E_BADPARAMCOUNT;
    return S_OK;
}

VARIANT* CDispArgReader::Argument(UINT index) const
{
    // rgvarg holds the arguments in reverse: of three, parameter 0 is rgvarg[2]. Null means that a
    // trailing argument was not supplied.
    return index < m_params->cArgs ? &m_params->rgvarg[m_params->cArgs - 1 - index] : nullptr;
}

HRESULT CDispArgReader::Fail(UINT index, HRESULT hr) const
{
    // Reports the position in rgvarg, not the parameter index. An argument that was not supplied
    // has no position, so the caller's variable stays untouched.
    if (m_argumentError && index < m_params->cArgs)
        *m_argumentError = m_params->cArgs - 1 - index;
    return hr;
}

HRESULT CDispArgReader::Coerce(UINT index, VARTYPE vt, VARIANT* value) const
{
    const VARIANT* argument = Argument(index);
    if (!argument || IsMissing(*argument))
        return Fail(index, DISP_E_PARAMNOTOPTIONAL);
    // Converts into a separate variant and leaves the caller's argument as it was. For a string or
    // an object, value then owns something that has to be cleared.
    const HRESULT hr = VariantChangeType(value, argument, 0, vt);
    if (FAILED(hr))
        return Fail(index, hr == DISP_E_OVERFLOW || hr == E_OUTOFMEMORY ? hr : DISP_E_TYPEMISMATCH);
    return S_OK;
}

template <class V>
HRESULT CDispArgReader::CoerceValue(UINT index, VARTYPE vt, V VARIANT::*member, V* value) const
{
    // Never cleared, so this may serve only types that own nothing, such as numbers and booleans.
    VARIANT converted{};
    const HRESULT hr = Coerce(index, vt, &converted);
    *value = converted.*member;
    return hr;
}

HRESULT CDispArgReader::GetShort(UINT index, SHORT* value) const
{
    return CoerceValue(index, VT_I2, &VARIANT::iVal, value);
}

HRESULT CDispArgReader::GetLong(UINT index, LONG* value) const
{
    if (m_paramInfo[index] != VTS_BOOL[0])
        return CoerceValue(index, VT_I4, &VARIANT::lVal, value);
    // VARIANT_TRUE is -1, while the member expects TRUE, which is 1.
    VARIANT_BOOL boolean = VARIANT_FALSE;
    const HRESULT hr = CoerceValue(index, VT_BOOL, &VARIANT::boolVal, &boolean);
    *value = boolean ? TRUE : FALSE;
    return hr;
}

HRESULT CDispArgReader::GetFloat(UINT index, float* value) const
{
    return CoerceValue(index, VT_R4, &VARIANT::fltVal, value);
}

HRESULT CDispArgReader::GetDouble(UINT index, double* value) const
{
    return CoerceValue(index, VT_R8, &VARIANT::dblVal, value);
}

HRESULT CDispArgReader::GetString(UINT index, CString* value) const
{
    VARIANT converted{};
    const HRESULT hr = Coerce(index, VT_BSTR, &converted);
    if (SUCCEEDED(hr)) {
        *value = platform::com::CStringFromBstr(converted.bstrVal);
        // The text has been copied into the CString, so the converted BSTR is freed here.
        VariantClear(&converted);
    }
    return hr;
}

HRESULT CDispArgReader::GetInterface(UINT index, VARTYPE vt, VARIANT* holder) const
{
    return Coerce(index, vt, holder);
}

const VARIANT& CDispArgReader::GetVariant(UINT index) const
{
    const VARIANT* argument = Argument(index);
    // The reference points into the caller's array or at the shared constant, so nothing is copied
    // and nothing needs clearing.
    return argument ? *argument : kMissing;
}

HRESULT CDispArgReader::GetReference(UINT index, VARTYPE vt, void** pointer) const
{
    const VARIANT* argument = Argument(index);
    if (!argument || IsMissing(*argument))
        return Fail(index, DISP_E_PARAMNOTOPTIONAL);
    // No conversion is possible here, since the member writes straight through the pointer: a LONG
    // needs exactly VT_BYREF | VT_I4.
    if (argument->vt != (VT_BYREF | vt) || !argument->byref)
        return Fail(index, DISP_E_TYPEMISMATCH);
    *pointer = argument->byref;
    return S_OK;
}

VARIANT* CDispArgReader::GetVariantReference(UINT index) const
{
    VARIANT* argument = Argument(index);
    // Without a variant by reference the member gets the element of rgvarg itself, and what it
    // writes lands in the caller's array.
    if (argument->vt == (VT_BYREF | VT_VARIANT) && argument->pvarVal)
        return argument->pvarVal;
    return argument;
}

bool CDispArgReader::IsBoolean(UINT index) const { return m_paramInfo[index] == VTS_PBOOL[0]; }

void SetDispatchResult(VARIANT* result, VARTYPE vt, SHORT value)
{
    if (result) {
        result->vt = VT_I2;
        result->iVal = value;
    }
}

void SetDispatchResult(VARIANT* result, VARTYPE vt, LONG value)
{
    if (!result)
        return;
    // vt is VT_I4 or VT_BOOL, as both come from a LONG member. For VT_BOOL, any nonzero value
    // becomes VARIANT_TRUE.
    result->vt = vt;
    if (vt == VT_BOOL)
        result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    else
        result->lVal = value;
}

void SetDispatchResult(VARIANT* result, VARTYPE vt, float value)
{
    if (result) {
        result->vt = VT_R4;
        result->fltVal = value;
    }
}

void SetDispatchResult(VARIANT* result, VARTYPE vt, double value)
{
    if (result) {
        result->vt = VT_R8;
        result->dblVal = value;
    }
}

void SetDispatchResult(VARIANT* result, VARTYPE vt, const CString& value)
{
    if (!result)
        return;
    // The type is set only once the string exists. If the allocation fails, result keeps the
    // VT_EMPTY that Invoke gave it, and the exception is reported from there.
    result->bstrVal = platform::com::BstrFromCString(value.view());
    if (!result->bstrVal)
        throw CMemoryException();
    result->vt = VT_BSTR;
}

void SetDispatchResult(VARIANT* result, VARTYPE vt, IDispatch* value)
{
    // The member returned a reference that someone must own: it passes to result without an
    // AddRef, or is released here when no result is wanted.
    if (!result) {
        if (value)
            value->Release();
        return;
    }
    result->vt = VT_DISPATCH;
    result->pdispVal = value;
}

void SetDispatchResult(VARIANT* result, VARTYPE vt, VARIANT value)
{
    // A plain copy hands over whatever the variant owns, so value must not be cleared as well.
    // Without a result it is cleared here instead.
    if (result)
        *result = value;
    else
        VariantClear(&value);
}
