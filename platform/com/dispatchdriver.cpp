/*
 * Calls members of an automation object through IDispatch::Invoke and turns failures into C++
 * exceptions. The driver holds one interface pointer, and m_bAutoRelease says whether it also owns
 * a reference to release. CreateDispatch and AttachDispatch fill it, letting go of the earlier
 * object first; DetachDispatch gives it up. Calls run through InvokeHelperV, which has StoreResult
 * convert the result and move it to the caller's variable.
 */
#include "dispatchdriver.h"

#include "cocreate.h"

#include "platform/text/cp932.h"

namespace {

// Stores the result, converted to vtRet, where pvRet points; the variant
// is left empty.
void StoreResult(VARIANT& result, VARTYPE vtRet, void* pvRet)
{
    // A VT_VARIANT result is handed over in whatever type the member returned; for other types a
    // failed conversion clears the result before throwing, so nothing leaks.
    if (vtRet != VT_VARIANT && result.vt != vtRet) {
        if (HRESULT hr = VariantChangeType(&result, &result, 0, vtRet); FAILED(hr)) {
            VariantClear(&result);
            AfxThrowOleException(hr);
        }
    }
    switch (vtRet) {
    case VT_I2: *static_cast<SHORT*>(pvRet) = result.iVal; break;
    case VT_I4: *static_cast<LONG*>(pvRet) = result.lVal; break;
    // VARIANT_TRUE is -1, while callers of a BOOL expect TRUE, which is 1.
    case VT_BOOL: *static_cast<BOOL*>(pvRet) = result.boolVal ? TRUE : FALSE; break;
    case VT_R4: *static_cast<float*>(pvRet) = result.fltVal; break;
    case VT_R8: *static_cast<double*>(pvRet) = result.dblVal; break;
    case VT_BSTR:
        *static_cast<CString*>(pvRet) = platform::com::CStringFromBstr(result.bstrVal);
        VariantClear(&result);
        break;
    // The result's reference passes to the caller, who must release it. A pointer already stored
    // at pvRet is overwritten without being released.
    case VT_DISPATCH: *static_cast<IDispatch**>(pvRet) = result.pdispVal; break;
    case VT_VARIANT:
        // The target must be an initialized VARIANT, because its old contents are freed here
        // before the new ones move in.
        VariantClear(static_cast<VARIANT*>(pvRet));
        *static_cast<VARIANT*>(pvRet) = result;
        break;
    default:
        VariantClear(&result);
        AfxThrowOleException(E_INVALIDARG);
    }
    // Resets without clearing: what the result owned has moved to the caller or been freed, and a
    // VariantClear would release it a second time.
    VariantInit(&result);
}

} // namespace

// Adds no reference: with autoRelease set, the driver takes over the one the caller holds.
COleDispatchDriver::COleDispatchDriver(IDispatch* dispatch, BOOL autoRelease)
    : m_lpDispatch(dispatch), m_bAutoRelease(autoRelease)
{
}

COleDispatchDriver::~COleDispatchDriver() { ReleaseDispatch(); }

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* error)
{
    // The old object goes before the new one is made, so after a failure the driver is empty.
    ReleaseDispatch();
    void* created = nullptr;
    const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &created);
    if (FAILED(hr)) {
        if (error)
            error->m_sc = hr;
        return FALSE;
    }
    AttachDispatch(static_cast<IDispatch*>(created), TRUE);
    return TRUE;
}

BOOL COleDispatchDriver::CreateDispatch(LPCTSTR progID, COleException* error)
{
    CLSID clsid;
    const std::u16string name = platform::text::Cp932ToUtf16(progID ? progID : "");
    // If the name is not found, the driver keeps the object it had, since only the other overload
    // releases it.
    if (HRESULT hr = CLSIDFromProgID(name.c_str(), &clsid); FAILED(hr)) {
        if (error)
            error->m_sc = hr;
        return FALSE;
    }
    return CreateDispatch(clsid, error);
}

void COleDispatchDriver::AttachDispatch(IDispatch* dispatch, BOOL autoRelease)
{
    ReleaseDispatch();
    m_lpDispatch = dispatch;
    m_bAutoRelease = autoRelease;
}

IDispatch* COleDispatchDriver::DetachDispatch()
{
    IDispatch* dispatch = m_lpDispatch;
    m_lpDispatch = nullptr;
    return dispatch;
}

void COleDispatchDriver::ReleaseDispatch()
{
    if (m_lpDispatch && m_bAutoRelease)
        m_lpDispatch->Release();
    m_lpDispatch = nullptr;
}

void COleDispatchDriver::GetProperty(DISPID dispid, VARTYPE vtProp, void* pvProp) const
{
    CDispArgs none(VTS_NONE);
    InvokeHelperV(dispid, DISPATCH_PROPERTYGET, vtProp, pvProp, none);
}

void COleDispatchDriver::InvokeHelperV(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet,
                                       CDispArgs& arguments) const
{
    if (!m_lpDispatch)
        AfxThrowOleException(E_POINTER);
    // Invoke expects the value of a property put to be named DISPID_PROPERTYPUT, so this must come
    // before Params is passed on.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))
        arguments.NamePropertyPut();
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info{};
    UINT argumentError = 0;
    // With VT_EMPTY the member is told, by the null pointer, that no result is wanted, and pvRet
    // is not touched.
    const HRESULT hr = m_lpDispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, arguments.Params(),
                                            vtRet == VT_EMPTY ? nullptr : &result, &info, &argumentError);
    if (FAILED(hr)) {
        VariantClear(&result);
        if (hr == DISP_E_EXCEPTION) {
            // The exception is built from info before ClearExcepInfo runs, and info is cleared
            // before the throw, which would otherwise skip it.
            const COleDispatchException error = COleDispatchException::FromExcepInfo(info);
            ClearExcepInfo(&info);
            throw error;
        }
        AfxThrowOleException(hr);
    }
    if (vtRet != VT_EMPTY)
        StoreResult(result, vtRet, pvRet);
}
