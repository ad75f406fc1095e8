#pragma once
// The arguments of a dispatch call or an event as the tests' hosts and
// stand-in controls note them, each as it arrived: "I2:3", "I4:-5",
// "BOOL:-1", "R8:1.5" (the shortest text that reads back as the same
// number), "BSTR:text" (in the system's code page, CP932), "I4&" or "R8&"
// (an out value by reference), else "vt<type>".

#include "platform/com/bstr.h"
#include "platform/com/idispatch.h"
#include "platform/com/variant.h"

#include <charconv>
#include <string>

namespace dispatchtest {

inline std::string DescribeArgument(const VARIANT& value)
{
    switch (value.vt) {
    case VT_I2: return "I2:" + std::to_string(value.iVal);
    case VT_I4: return "I4:" + std::to_string(value.lVal);
    case VT_BOOL: return "BOOL:" + std::to_string(value.boolVal);
    case VT_R8: {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, value.dblVal);
        return "R8:" + std::string(text, written.ptr);
    }
    case VT_BSTR: return "BSTR:" + platform::com::CStringFromBstr(value.bstrVal).str();
    case VT_BYREF | VT_I4: return "I4&";
    case VT_BYREF | VT_R8: return "R8&";
    default: return "vt" + std::to_string(value.vt);
    }
}

// The arguments in the order the caller wrote them (the last of rgvarg
// first), each after a blank; empty for none.
inline std::string DescribeArguments(const DISPPARAMS* params)
{
    std::string described;
    for (UINT i = params ? params->cArgs : 0; i-- > 0;)
        described += " " + DescribeArgument(params->rgvarg[i]);
    return described;
}

} // namespace dispatchtest
