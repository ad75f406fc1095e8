#pragma once
// Globally unique identifiers of classes, interfaces and type libraries, and
// their text form "{6B29FC40-CA47-1067-B31D-00DD010662DA}" as the registry
// keeps them. Value types; safe from any thread.

#include "comtypes.h"

#include <optional>
#include <string>
#include <string_view>

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];

    constexpr bool operator==(const GUID& other) const
    {
        if (Data1 != other.Data1 || Data2 != other.Data2 || Data3 != other.Data3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (Data4[i] != other.Data4[i])
                return false;
        return true;
    }
};

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPCLSID = CLSID*;

inline constexpr GUID GUID_NULL{};
inline constexpr IID IID_NULL{};

constexpr BOOL IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
constexpr BOOL IsEqualIID(REFIID a, REFIID b) { return a == b; }
constexpr BOOL IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b; }

// Writes the braced text form and its terminating zero; the number of
// characters written with the zero, or 0 when cchMax is too small.
int StringFromGUID2(REFGUID guid, LPOLESTR text, int cchMax);
// Reads the braced text form, without regard to case: CO_E_CLASSSTRING
// for anything else.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
HRESULT IIDFromString(LPCOLESTR text, IID* iid);

namespace platform::com {

// The braced text form in upper case.
std::string GuidToString(REFGUID guid);
// The GUID of a braced text form, read without regard to case.
std::optional<GUID> GuidFromString(std::string_view text);

} // namespace platform::com
