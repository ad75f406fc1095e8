/*
 * Implements the string's searching, editing, trimming and formatting over one std::string,
 * m_data. Positions, counts and lengths are in bytes, but the text may hold double-byte
 * characters, so most scans step by CharBytesAt and test only one-byte characters. Edits that
 * change the layout build a new string and move it into place at the end. Out-of-range positions
 * are mostly clamped, and null text arguments count as empty. Direct writing goes through
 * GetBuffer, followed by ReleaseBuffer to settle the length.
 */
#include "cstring.h"

#include "cnumbers.h"
#include "platform/text/mbchar.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

using platform::text::CharBytesAt;

namespace {

// The range from tab to carriage return covers codes 9 to 13. Bytes above 0x7F never match,
// whether char is signed or not.
bool IsWhiteSpace(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

// Compares as the byte values, without sign: "\x81" sorts after "z".
int CompareBytes(std::string_view a, std::string_view b)
{
    int result = a.compare(b);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

// strchr also finds the terminator, so a zero byte has to be excluded first. A null set contains
// nothing.
bool ContainsChar(const char* set, char ch) { return ch != '\0' && set && std::strchr(set, ch); }

} // namespace

int CString::Compare(const char* other) const { return CompareBytes(m_data, other ? other : ""); }

int CString::CompareNoCase(const char* other) const
{
    // Both sides are lowered as copies, which also fixes the order of signs between \"Z\" and
    // \"a\": \"a_\" sorts before \"AB\", because \"_\" (0x5F) is below \"b\" (0x62).
    std::string left = m_data;
    std::string right = other ? other : "";
    platform::text::MbsMakeLower(left);
    platform::text::MbsMakeLower(right);
    return CompareBytes(left, right);
}

BOOL CString::LoadString(const CModuleState& module, UINT id)
{
    const char* text = module.FindString(id);
    *this = text;
    // The assignment above runs even when the id is not found, with a null pointer; only the
    // return value tells the two cases apart.
    return text != nullptr;
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const
{
    // first is clamped before count, whose limit depends on it. On \"hello\", Mid(3, 10) becomes 3
    // and 2, giving \"lo\"; Mid(9, 2) becomes 5 and 0, giving an empty string. A negative first
    // becomes 0 without shortening count.
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_data.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(const char* charSet) const
{
    size_t n = 0;
    while (n < m_data.size() && ContainsChar(charSet, m_data[n]))
        ++n;
    return CString(m_data.substr(0, n));
}

CString CString::SpanExcluding(const char* charSet) const
{
    // With a null or empty set nothing stops the scan and the whole string is returned;
    // SpanIncluding returns an empty one.
    size_t n = 0;
    while (n < m_data.size() && !ContainsChar(charSet, m_data[n]))
        ++n;
    return CString(m_data.substr(0, n));
}

int CString::Find(char ch, int start) const
{
    // The length test keeps a trail byte, or a lead byte, that happens to equal ch from being
    // taken for it. start should be the first byte of a character, or the stepping goes out of
    // phase.
    for (size_t i = static_cast<size_t>(std::max(start, 0)); i < m_data.size(); i += CharBytesAt(m_data, i))
        if (m_data[i] == ch && CharBytesAt(m_data, i) == 1)
            return static_cast<int>(i);
    return -1;
}

int CString::Find(const char* sub, int start) const
{
    std::string_view pattern = sub ? sub : "";
    // The end position is included so that an empty pattern is found there: on \"hello\", start 5
    // gives 5, while start 6 gives -1.
    for (size_t i = static_cast<size_t>(std::max(start, 0)); i <= m_data.size(); i += CharBytesAt(m_data, i)) {
        if (m_data.compare(i, pattern.size(), pattern) == 0)
            return static_cast<int>(i);
        // Stops before the loop step would ask for a character at the end of the text.
        if (i == m_data.size())
            break;
    }
    return -1;
}

int CString::ReverseFind(char ch) const
{
    // Scans forward and keeps the last hit, because going backwards a trail byte cannot be told
    // from a one-byte character. In \"a/b/c\" the hits for \"/\" are 1 and 3, and 3 is returned.
    int found = -1;
    for (size_t i = 0; i < m_data.size(); i += CharBytesAt(m_data, i))
        if (m_data[i] == ch && CharBytesAt(m_data, i) == 1)
            found = static_cast<int>(i);
    return found;
}

int CString::FindOneOf(const char* charSet) const
{
    for (size_t i = 0; i < m_data.size(); i += CharBytesAt(m_data, i))
        if (CharBytesAt(m_data, i) == 1 && ContainsChar(charSet, m_data[i]))
            return static_cast<int>(i);
    return -1;
}

CString& CString::MakeUpper()
{
    platform::text::MbsMakeUpper(m_data);
    return *this;
}

CString& CString::MakeLower()
{
    platform::text::MbsMakeLower(m_data);
    return *this;
}

CString& CString::MakeReverse()
{
    std::string reversed;
    reversed.reserve(m_data.size());
    for (size_t i = 0; i < m_data.size();) {
        size_t n = CharBytesAt(m_data, i);
        // Each character goes to the front with its bytes in their own order, so a lead byte stays
        // ahead of its trail byte.
        reversed.insert(0, m_data, i, n);
        i += n;
    }
    m_data = std::move(reversed);
    return *this;
}

int CString::Replace(char oldChar, char newChar)
{
    int count = 0;
    for (size_t i = 0; i < m_data.size(); i += CharBytesAt(m_data, i))
        if (m_data[i] == oldChar && CharBytesAt(m_data, i) == 1) {
            m_data[i] = newChar;
            ++count;
        }
    return count;
}

int CString::Replace(const char* oldText, const char* newText)
{
    std::string_view pattern = oldText ? oldText : "";
    std::string_view replacement = newText ? newText : "";
    // An empty pattern would match everywhere without moving i, and the loop would not end.
    if (pattern.empty())
        return 0;
    std::string result;
    int count = 0;
    size_t i = 0;
    while (i < m_data.size()) {
        if (m_data.compare(i, pattern.size(), pattern) == 0) {
            // The replacement goes to the result and is not searched again: replacing \"aa\" by
            // \"a\" in \"aaa\" gives \"aa\" and a count of 1. As m_data stays untouched until the
            // end, both arguments may point into this string.
            result += replacement;
            i += pattern.size();
            ++count;
        } else {
            size_t n = CharBytesAt(m_data, i);
            result.append(m_data, i, n);
            i += n;
        }
    }
    m_data = std::move(result);
    return count;
}

int CString::Remove(char ch)
{
    std::string result;
    for (size_t i = 0; i < m_data.size();) {
        size_t n = CharBytesAt(m_data, i);
        if (!(n == 1 && m_data[i] == ch))
            result.append(m_data, i, n);
        i += n;
    }
    // Only one-byte characters are dropped, so the difference in bytes is also the number of
    // characters removed.
    int removed = static_cast<int>(m_data.size() - result.size());
    m_data = std::move(result);
    return removed;
}

int CString::Insert(int index, const char* text)
{
    // An index past the end appends: inserting \"x\" at 99 into \"ab\" gives \"abx\" and returns
    // 3.
    index = std::clamp(index, 0, GetLength());
    m_data.insert(static_cast<size_t>(index), text ? text : "");
    return GetLength();
}

int CString::Insert(int index, char ch)
{
    // A zero ch makes this an empty text, so nothing is inserted.
    const char text[2] = {ch, '\0'};
    return Insert(index, text);
}

int CString::Delete(int index, int count)
{
    index = std::max(index, 0);
    // erase throws for a position past the end, and a negative count would turn into a huge one
    // and delete the rest. A count that is merely too large is cut off by erase itself.
    if (count > 0 && index < GetLength())
        m_data.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

CString& CString::TrimLeft()
{
    size_t n = 0;
    // Stepping by bytes is enough here: the scan begins at a character and a lead byte is no
    // blank, so it stops before any trail byte.
    while (n < m_data.size() && IsWhiteSpace(m_data[n]))
        ++n;
    m_data.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(char target)
{
    const char targets[2] = {target, '\0'};
    return TrimLeft(targets);
}

CString& CString::TrimLeft(const char* targets)
{
    size_t n = 0;
    while (n < m_data.size() && ContainsChar(targets, m_data[n]))
        ++n;
    m_data.erase(0, n);
    return *this;
}

// Trailing characters are found by a forward scan, so that the trail byte
// of a double-byte character is never taken for a blank or a target.
CString& CString::TrimRight()
{
    // keep is the end of the last character that is not blank. For \"a b \" it goes 1, then 3, and
    // the final blank is cut while the inner one stays; an all-blank text leaves 0.
    size_t keep = 0;
    for (size_t i = 0; i < m_data.size(); i += CharBytesAt(m_data, i))
        if (!(CharBytesAt(m_data, i) == 1 && IsWhiteSpace(m_data[i])))
            keep = i + CharBytesAt(m_data, i);
    m_data.resize(keep);
    return *this;
}

CString& CString::TrimRight(char target)
{
    const char targets[2] = {target, '\0'};
    return TrimRight(targets);
}

CString& CString::TrimRight(const char* targets)
{
    size_t keep = 0;
    for (size_t i = 0; i < m_data.size(); i += CharBytesAt(m_data, i))
        if (!(CharBytesAt(m_data, i) == 1 && ContainsChar(targets, m_data[i])))
            keep = i + CharBytesAt(m_data, i);
    m_data.resize(keep);
    return *this;
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    va_list copy;
    // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
    // second pass.
    va_copy(copy, args);
    int length = platform::numbers::Vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A formatting error leaves the string empty.
    if (length < 0) {
        m_data.clear();
        return;
    }
    // One extra byte takes the terminator vsnprintf writes, and is dropped again below. The
    // separate buffer also lets an argument point into this string's own text.
    std::string result(static_cast<size_t>(length) + 1, '\0');
    platform::numbers::Vsnprintf(result.data(), result.size(), format, args);
    result.resize(static_cast<size_t>(length));
    m_data = std::move(result);
}

char* CString::GetBuffer(int minLength)
{
    // Only grows, filling with zero bytes. After GetBuffer(100) the length stays 100 until
    // ReleaseBuffer; with \"abc\" and a terminator written, that makes it 3. Any change to the
    // string may invalidate the pointer.
    if (minLength > GetLength())
        m_data.resize(static_cast<size_t>(minLength));
    return m_data.data();
}

char* CString::GetBufferSetLength(int length)
{
    m_data.resize(static_cast<size_t>(std::max(length, 0)));
    return m_data.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means the text ends at its first zero byte.
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(m_data.c_str()));
    // Never lengthens the string: ReleaseBuffer(20) on a length of 10 leaves 10.
    m_data.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}
