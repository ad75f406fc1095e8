/*
 * Ties a VARIANT's initialising, copying and clearing to the lifetime of a C++ object. Each
 * constructor starts from an initialised, empty variant, so the destructor can clear it even when
 * a later step throws. Failed copies surface as OLE exceptions.
 */
#include "olevariant.h"

#include "oleexception.h"

namespace {

void CopyOrThrow(VARIANT* dest, const VARIANT* source)
{
    // VariantCopy frees what dest held, so dest must already be initialised.
    if (HRESULT hr = VariantCopy(dest, source); FAILED(hr))
        AfxThrowOleException(hr);
}

} // namespace

COleVariant::COleVariant() : VARIANT() { VariantInit(this); }

COleVariant::COleVariant(const VARIANT& source) : COleVariant() { CopyOrThrow(this, &source); }

COleVariant::COleVariant(const COleVariant& source) : COleVariant() { CopyOrThrow(this, &source); }

COleVariant& COleVariant::operator=(const COleVariant& source)
{
    CopyOrThrow(this, &source);
    return *this;
}

COleVariant& COleVariant::operator=(const VARIANT& source)
{
    CopyOrThrow(this, &source);
    return *this;
}

COleVariant::COleVariant(LPCTSTR text) : COleVariant()
{
    bstrVal = platform::com::BstrFromCString(text ? text : "");
    if (!bstrVal)
        throw CMemoryException();
    // Set only once the string exists; if the allocation fails, the variant is still empty when
    // destroyed.
    vt = VT_BSTR;
}

COleVariant::COleVariant(const CString& text) : COleVariant(text.GetString()) {}

COleVariant::COleVariant(SHORT value, VARTYPE type) : COleVariant()
{
    vt = type == VT_BOOL ? VT_BOOL : VT_I2;
    if (vt == VT_BOOL)
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    else
        iVal = value;
}

COleVariant::COleVariant(LONG value, VARTYPE type) : COleVariant()
{
    if (type == VT_BOOL) {
        vt = VT_BOOL;
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        vt = type == VT_ERROR ? VT_ERROR : VT_I4;
        lVal = value;
    }
}

COleVariant::COleVariant(double value) : COleVariant()
{
    vt = VT_R8;
    dblVal = value;
}

COleVariant::~COleVariant() { VariantClear(this); }

void COleVariant::Clear() { VariantClear(this); }

VARIANT COleVariant::Detach()
{
    const VARIANT value = *this;
    // VariantInit rather than VariantClear, which would free the string just handed over.
    VariantInit(this);
    return value;
}
