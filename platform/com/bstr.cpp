/*
 * Keeps each automation string in one malloc block of byte count, characters and terminating zero.
 * Callers hold a pointer to the characters, and freeing and measuring step back from it to the
 * count.
 */
#include "bstr.h"

#include "platform/text/cp932.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The byte count stands in front of the characters.
constexpr size_t kPrefix = sizeof(std::uint32_t);

// Needs a non-null pointer from SysAllocStringLen; the result is also the start of the malloc
// block.
std::uint32_t* PrefixOf(BSTR text) { return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(text) - kPrefix); }

} // namespace

BSTR SysAllocStringLen(LPCOLESTR text, UINT length)
{
    // The byte count must fit in its 32 bits.
    if (length > (std::numeric_limits<std::uint32_t>::max() - kPrefix - sizeof(OLECHAR)) / sizeof(OLECHAR))
        return nullptr;
    // The terminator takes memory but is not counted: three characters need 4 + 6 + 2 = 12 bytes
    // and store a count of 6.
    const size_t bytes = static_cast<size_t>(length) * sizeof(OLECHAR);
    char* block = static_cast<char*>(std::malloc(kPrefix + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    const std::uint32_t count = static_cast<std::uint32_t>(bytes);
    std::memcpy(block, &count, kPrefix);
    BSTR result = reinterpret_cast<BSTR>(block + kPrefix);
    if (text)
        std::memcpy(result, text, bytes);
    else
        std::memset(result, 0, bytes);
    result[length] = 0;
    return result;
}

BSTR SysAllocString(LPCOLESTR text)
{
    if (!text)
        return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(std::char_traits<OLECHAR>::length(text)));
}

void SysFreeString(BSTR text)
{
    if (text)
        std::free(PrefixOf(text));
}

UINT SysStringByteLen(BSTR text) { return text ? *PrefixOf(text) : 0; }

UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }

namespace platform::com {

BSTR BstrFromCString(std::string_view cp932)
{
    const std::u16string wide = text::Cp932ToUtf16(cp932);
    // Empty text gives an allocated string of length 0, not null.
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

CString CStringFromBstr(BSTR text)
{
    // For null the length is 0 too; the literal only supplies a valid pointer.
    return CString(text::Utf16ToCp932(std::u16string_view(text ? text : u"", SysStringLen(text))));
}

} // namespace platform::com
