#pragma once
// Character classes of code page 932: which bytes begin a double-byte
// character, and case mapping that never touches a double-byte character
// (its trail byte may have the value of an ASCII letter).

#include <string>
#include <string_view>

namespace platform::text {

// 0x81-0x9F and 0xE0-0xFC begin a double-byte character.
constexpr bool IsLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// 0x40-0x7E and 0x80-0xFC may end a double-byte character; a blank, a
// control byte and the punctuation below 0x40 (the double quote, ";",
// "/", "=") never do.
constexpr bool IsTrailByte(unsigned char byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Half-width katakana and its punctuation, 0xA1-0xDF: single bytes.
constexpr bool IsKanaByte(unsigned char byte) { return byte >= 0xA1 && byte <= 0xDF; }

// A byte that stands for a character on its own: ASCII or half-width kana.
constexpr bool IsSingleByteChar(unsigned char byte) { return byte < 0x80 || IsKanaByte(byte); }

// Bytes of the character starting at text[index]: 2 for a lead byte
// followed by another byte, 1 otherwise (also for a lead byte at the end).
inline size_t CharBytesAt(std::string_view text, size_t index)
{
    return IsLeadByte(static_cast<unsigned char>(text[index])) && index + 1 < text.size() ? 2 : 1;
}

// The bytes of the longest start of the text, at most maxBytes, that ends
// on a character boundary: a cut never keeps half of a double-byte
// character.
inline size_t CharBoundaryLength(std::string_view text, size_t maxBytes)
{
    size_t length = 0;
    while (length < text.size()) {
        const size_t next = length + CharBytesAt(text, length);
        if (next > maxBytes)
            break;
        length = next;
    }
    return length;
}

// The value of a hexadecimal digit (either case), or -1 for any other byte.
constexpr int HexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// Upper- or lower-cases the ASCII letters of a CP932 string in place.
void MbsMakeUpper(std::string& text);
void MbsMakeLower(std::string& text);

// The order in which the system sorted text (sorted list and combo boxes,
// and what list sorts compare): character by character, a double-byte
// character counting as its lead byte times 256 plus its trail byte, so
// that half-width katakana come before every double-byte character; a
// shorter text sorts before a longer one it begins. Negative, 0 or
// positive. The NoCase form compares ASCII letters as lower case.
int MbsCompare(std::string_view a, std::string_view b);
int MbsCompareNoCase(std::string_view a, std::string_view b);

// The byte position of the first occurrence of pattern in text at or after
// from that starts on a character boundary, or npos: a match that would
// begin on the trail byte of a double-byte character is not one. The empty
// pattern is found at from.
size_t MbsFind(std::string_view text, std::string_view pattern, size_t from = 0);

// Copies the text into a caller's buffer of size bytes with a terminating
// zero, cut where a character ends when it does not fit. Nothing is written
// for a NULL buffer or a size of 0.
void MbsCopyToBuffer(std::string_view text, char* buffer, size_t size);

} // namespace platform::text
