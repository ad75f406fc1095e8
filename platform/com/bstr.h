#pragma once
// BSTR, the automation string: UTF-16 characters after a 32-bit byte count,
// with a terminating zero. A null BSTR is the empty string. Each BSTR has
// one owner, who frees it with SysFreeString; all of them come from the
// platform library's one allocator, so any module may free any BSTR.
// Inside the system text is CP932; BstrFromCString and CStringFromBstr
// convert at the automation boundary.

#include "comtypes.h"

#include "platform/core/cstring.h"

#include <string_view>

using BSTR = OLECHAR*;

// Null when text is null or the memory cannot be had.
BSTR SysAllocString(LPCOLESTR text);
// length characters from text (zeros included), or that many zeros when
// text is null.
BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

namespace platform::com {

BSTR BstrFromCString(std::string_view cp932);
CString CStringFromBstr(BSTR text);

} // namespace platform::com
