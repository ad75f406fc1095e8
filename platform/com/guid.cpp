/*
 * Turns GUIDs into their braced text and back. The platform::com functions work on narrow strings
 * with fixed character positions. The OLECHAR entry points wrap them, widening the result or
 * narrowing the input first.
 */
#include "guid.h"

#include "platform/text/mbchar.h"

#include <cstdio>

namespace platform::com {
namespace {

// Reads `digits` hexadecimal digits at `pos`.
bool ReadHex(std::string_view text, size_t pos, int digits, DWORD* value)
{
    // The caller has made sure that pos + digits lies within text. Each digit shifts the earlier
    // ones up four bits, so 1A gives 1 * 16 + 10 = 26; eight digits just fill the DWORD.
    DWORD result = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = platform::text::HexDigitValue(text[pos + static_cast<size_t>(i)]);
        if (digit < 0)
            return false;
        result = (result << 4) | static_cast<DWORD>(digit);
    }
    *value = result;
    return true;
}

// A character outside ASCII becomes '?', which no GUID text contains, so the parse fails; cutting
// U+0130 to its low byte would give '0' instead. Null gives an empty string.
std::string Narrow(LPCOLESTR text)
{
    std::string narrow;
    for (; text && *text; ++text)
        narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
    return narrow;
}

} // namespace

std::string GuidToString(REFGUID guid)
{
    // 38 characters and the terminating zero.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2,
                  guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                  guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

std::optional<GUID> GuidFromString(std::string_view text)
{
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return std::nullopt;
    GUID guid{};
    DWORD value = 0;
    if (!ReadHex(text, 1, 8, &guid.Data1))
        return std::nullopt;
    if (!ReadHex(text, 10, 4, &value))
        return std::nullopt;
    guid.Data2 = static_cast<WORD>(value);
    if (!ReadHex(text, 15, 4, &value))
        return std::nullopt;
    guid.Data3 = static_cast<WORD>(value);
    // Where the byte pairs start; the step from 22 to 25 passes over the hyphen at 24.
    constexpr size_t kBytePositions[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(text, kBytePositions[i], 2, &value))
            return std::nullopt;
        guid.Data4[i] = static_cast<BYTE>(value);
    }
    return guid;
}

} // namespace platform::com

int StringFromGUID2(REFGUID guid, LPOLESTR text, int cchMax)
{
    const std::string narrow = platform::com::GuidToString(guid);
    const int needed = static_cast<int>(narrow.size()) + 1;
    if (!text || cchMax < needed)
        return 0;
    for (size_t i = 0; i < narrow.size(); ++i)
        text[i] = static_cast<OLECHAR>(narrow[i]);
    text[narrow.size()] = 0;
    return needed;
}

// clsid is written on success and left alone on failure; null text gives CO_E_CLASSSTRING.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid)
{
    if (!clsid)
        return E_INVALIDARG;
    const std::optional<GUID> guid = platform::com::GuidFromString(platform::com::Narrow(text));
    if (!guid)
        return CO_E_CLASSSTRING;
    *clsid = *guid;
    return S_OK;
}

HRESULT IIDFromString(LPCOLESTR text, IID* iid) { return CLSIDFromString(text, iid); }
