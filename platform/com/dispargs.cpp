/*
 * Builds the DISPPARAMS of one Invoke from C++ values, checking each against the next code of the
 * VTS string. Each Add takes its slot through Next, which moves m_added on; AddAll finishes with
 * CheckComplete, so that neither too many nor too few arguments get through. The slots are plain
 * VARIANTs that are not cleared at the end: only the BSTRs noted in m_strings are freed.
 */
#include "dispargs.h"

#include "oleexception.h"

#include <cstring>

CDispArgs::CDispArgs(const char* paramInfo)
    : m_paramInfo(paramInfo ? paramInfo : VTS_NONE), m_count(std::strlen(m_paramInfo)), m_args(m_count)
{
    for (VARIANT& argument : m_args)
        VariantInit(&argument);
    // The vector gets its full size in the constructor and must not be resized, since m_params
    // keeps this pointer.
    m_params.rgvarg = m_args.data();
    m_params.cArgs = static_cast<UINT>(m_count);
}

CDispArgs::~CDispArgs()
{
    for (BSTR text : m_strings)
        SysFreeString(text);
}

char CDispArgs::NextCode() const
{
    if (m_added >= m_count)
        AfxThrowOleException(DISP_E_BADPARAMCOUNT);
    return m_paramInfo[m_added];
}

// Uses up a slot only when its code is accepted. DISPPARAMS holds arguments in reverse: with three
// codes, the first goes to index 2 and the last to index 0.
VARIANT& CDispArgs::Next(const char* codes)
{
    if (!std::strchr(codes, NextCode()))
        AfxThrowOleException(DISP_E_TYPEMISMATCH);
    // The last argument comes first.
    return m_args[m_count - 1 - m_added++];
}

void CDispArgs::CheckComplete() const
{
    if (m_added != m_count)
        AfxThrowOleException(DISP_E_BADPARAMCOUNT);
}

void CDispArgs::AddInteger(long long value)
{
    // The code has to be read before Next, which moves on to the following one.
    const char code = NextCode();
    VARIANT& argument = Next(VTS_I2 VTS_I4 VTS_BOOL VTS_R4 VTS_R8);
    // Only the two integer codes are range-checked: 40000 for VTS_I2 throws DISP_E_OVERFLOW
    // instead of wrapping round.
    if ((code == VTS_I2[0] && (value < -32768 || value > 32767)) ||
        (code == VTS_I4[0] && (value < -2147483648LL || value > 2147483647LL)))
        AfxThrowOleException(DISP_E_OVERFLOW);
    if (code == VTS_I2[0]) {
        argument.vt = VT_I2;
        argument.iVal = static_cast<SHORT>(value);
    } else if (code == VTS_I4[0]) {
        argument.vt = VT_I4;
        argument.lVal = static_cast<LONG>(value);
    } else if (code == VTS_BOOL[0]) {
        argument.vt = VT_BOOL;
        argument.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (code == VTS_R4[0]) {
        argument.vt = VT_R4;
        argument.fltVal = static_cast<float>(value);
    } else {
        argument.vt = VT_R8;
        argument.dblVal = static_cast<double>(value);
    }
}

// A real number is not cut down to an integer: 1.5 for VTS_I4 is a type mismatch.
void CDispArgs::AddReal(double value)
{
    const char code = NextCode();
    VARIANT& argument = Next(VTS_R4 VTS_R8);
    if (code == VTS_R4[0]) {
        argument.vt = VT_R4;
        argument.fltVal = static_cast<float>(value);
    } else {
        argument.vt = VT_R8;
        argument.dblVal = value;
    }
}

void CDispArgs::Add(const char* text)
{
    VARIANT& argument = Next(VTS_BSTR);
    argument.bstrVal = platform::com::BstrFromCString(text ? text : "");
    if (!argument.bstrVal)
        throw CMemoryException();
    m_strings.push_back(argument.bstrVal);
    argument.vt = VT_BSTR;
}

void CDispArgs::Add(const CString& text) { Add(text.GetString()); }

// No reference is added, so the caller must keep the object alive during the call.
void CDispArgs::Add(IDispatch* object)
{
    const char code = NextCode();
    VARIANT& argument = Next(VTS_DISPATCH VTS_UNKNOWN);
    argument.vt = code == VTS_DISPATCH[0] ? VT_DISPATCH : VT_UNKNOWN;
    argument.pdispVal = object;
}

void CDispArgs::Add(IUnknown* object)
{
    VARIANT& argument = Next(VTS_UNKNOWN);
    argument.vt = VT_UNKNOWN;
    argument.punkVal = object;
}

// A flat copy: strings or objects inside still belong to the caller's variant, which must outlive
// the call.
void CDispArgs::Add(const VARIANT& value) { Next(VTS_VARIANT) = value; }

void CDispArgs::Add(const VARIANT* value)
{
    if (!value)
        AfxThrowOleException(E_POINTER);
    Add(*value);
}

void CDispArgs::Add(VARIANT* value)
{
    if (!value)
        AfxThrowOleException(E_POINTER);
    // Looks at the code without using it up, as the Add or AddReference that follows takes the
    // slot.
    if (NextCode() == VTS_VARIANT[0]) {
        Add(*static_cast<const VARIANT*>(value));
        return;
    }
    AddReference(VTS_PVARIANT, VT_VARIANT, value);
}

void CDispArgs::Add(SHORT* value) { AddReference(VTS_PI2, VT_I2, value); }

void CDispArgs::Add(LONG* value) { AddReference(VTS_PI4, VT_I4, value); }

void CDispArgs::Add(float* value) { AddReference(VTS_PR4, VT_R4, value); }

void CDispArgs::Add(double* value) { AddReference(VTS_PR8, VT_R8, value); }

// Next gets a single code here, so the pointer's type must match exactly: a SHORT* for VTS_PI4 is
// refused. The member writes through the pointer, which must stay valid until the call returns.
void CDispArgs::AddReference(const char* code, VARTYPE vt, void* value)
{
    VARIANT& argument = Next(code);
    argument.vt = VT_BYREF | vt;
    argument.byref = value;
}

void CDispArgs::NamePropertyPut()
{
    // Points at a member, not a local, because the name must still exist when Invoke reads the
    // parameters.
    m_params.rgdispidNamedArgs = &m_putName;
    m_params.cNamedArgs = 1;
}
