#pragma once
// Small stand-ins for the other side of a COM call: an object that counts
// its references, an event sink that records what it is called with, a
// readable description of a VARIANT for comparing results, and the code
// and refusal of a failed call, and an array argument.

#include "platform/com/bstr.h"
#include "platform/com/idispatch.h"
#include "platform/com/oleexception.h"
#include "platform/com/olevariant.h"
#include "platform/com/safearray.h"

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// "I4:5", "BSTR:text" (UTF-8), "BOOL:-1", "EMPTY", "ERROR:80020004", ...
inline std::string DescribeVariant(const VARIANT& value)
{
    char hex[16];
    switch (value.vt) {
    case VT_EMPTY: return "EMPTY";
    case VT_NULL: return "NULL";
    case VT_I2: return "I2:" + std::to_string(value.iVal);
    case VT_I4: return "I4:" + std::to_string(value.lVal);
    case VT_R4: return "R4:" + std::to_string(value.fltVal);
    case VT_R8: return "R8:" + std::to_string(value.dblVal);
    case VT_BOOL: return "BOOL:" + std::to_string(value.boolVal);
    case VT_BSTR: {
        std::string text;
        for (UINT i = 0; i < SysStringLen(value.bstrVal); ++i)
            text += value.bstrVal[i] < 0x80 ? static_cast<char>(value.bstrVal[i]) : '?';
        return "BSTR:" + text;
    }
    case VT_ERROR:
        std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(value.scode));
        return std::string("ERROR:") + hex;
    case VT_DISPATCH: return value.pdispVal ? "DISPATCH" : "DISPATCH:null";
    default: return "vt " + std::to_string(value.vt);
    }
}

// The code of the COleException a call throws, S_OK when it throws none.
template <class Call>
SCODE ScodeOf(Call call)
{
    try {
        call();
    } catch (const COleException& error) {
        return error.m_sc;
    }
    return S_OK;
}

// An array of longs in a variant, as a SAFEARRAY argument is passed.
inline COleVariant LongArray(std::initializer_list<LONG> values)
{
    COleVariant array;
    array.vt = VT_ARRAY | VT_I4;
    array.parray = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(values.size()));
    LONG index = 0;
    for (const LONG value : values) {
        SafeArrayPutElement(array.parray, &index, &value);
        ++index;
    }
    return array;
}

// The refusal a call throws; one with code 0 and no text when it throws none.
template <class Call>
COleDispatchException RefusalOf(Call call)
{
    try {
        call();
    } catch (const COleDispatchException& error) {
        return error;
    }
    return COleDispatchException(nullptr, 0, 0);
}

// An object that answers IUnknown and, when asked to, IDispatch; it never
// deletes itself, so a test can look at its count after the last release.
class CCountedObject : public IDispatch {
public:
    explicit CCountedObject(bool dispatch = true) : m_bDispatch(dispatch) {}

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || (m_bDispatch && iid == IID_IDispatch)) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override { return --m_nRefs; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

    ULONG m_nRefs = 0;

private:
    bool m_bDispatch;
};

// A host's sink for one event interface: each call is kept as the event's
// identifier and its arguments in order.
class CEventSink : public CCountedObject {
public:
    struct Event {
        DISPID dispid;
        std::vector<std::string> args;
        bool operator==(const Event&) const = default;
    };

    explicit CEventSink(REFIID events) : m_events(events) {}

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == m_events) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        return CCountedObject::QueryInterface(iid, object);
    }
    HRESULT Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        Event event{dispid, {}};
        for (UINT i = params->cArgs; i > 0; --i)
            event.args.push_back(DescribeVariant(params->rgvarg[i - 1]));
        m_received.push_back(event);
        if (m_onEvent)
            m_onEvent();
        return S_OK;
    }

    std::vector<Event> m_received;
    std::function<void()> m_onEvent;

private:
    const IID m_events;
};
