#pragma once
// The framework's string: a growable string of Shift-JIS (CP932) bytes.
// Lengths, positions and cuts count bytes; searches never match inside a
// double-byte character. Out-of-range positions and counts are clamped as
// the framework did (Mid(-1) is Mid(0), Left(99) of "abc" is "abc").
// A value type; not shared between threads while one of them writes it.

#include "object.h"
#include "wintypes.h"

#include <compare>
#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* text) : m_data(text ? text : "") {}
    CString(const char* text, int length) : m_data(text ? text : "", length > 0 ? length : 0) {}
    CString(char ch, int repeat = 1) : m_data(repeat > 0 ? repeat : 0, ch) {}
    explicit CString(std::string text) : m_data(std::move(text)) {}
    explicit CString(std::string_view text) : m_data(text) {}

    int GetLength() const { return static_cast<int>(m_data.size()); }
    bool IsEmpty() const { return m_data.empty(); }
    void Empty() { m_data.clear(); }

    char GetAt(int index) const { return m_data[static_cast<size_t>(index)]; }
    char operator[](int index) const { return m_data[static_cast<size_t>(index)]; }
    char operator[](size_t index) const { return m_data[index]; }
    void SetAt(int index, char ch) { m_data[static_cast<size_t>(index)] = ch; }

    // The bytes with their terminating zero, as LPCTSTR was.
    operator const char*() const { return m_data.c_str(); }
    const char* GetString() const { return m_data.c_str(); }
    const std::string& str() const { return m_data; }
    std::string_view view() const { return m_data; }

    CString& operator=(const char* text) { m_data = text ? text : ""; return *this; }
    CString& operator=(char ch) { m_data.assign(1, ch); return *this; }
    void SetString(const char* text, int length) { m_data.assign(text, length > 0 ? static_cast<size_t>(length) : 0); }
    CString& operator+=(const CString& other) { m_data += other.m_data; return *this; }
    CString& operator+=(const char* text) { if (text) m_data += text; return *this; }
    CString& operator+=(char ch) { m_data += ch; return *this; }

    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;
    int Collate(const char* other) const { return Compare(other); }

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* charSet) const;
    CString SpanExcluding(const char* charSet) const;

    // Searches return a byte index or -1 and only match at character starts.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* charSet) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    int Replace(char oldChar, char newChar);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, const char* text);
    int Insert(int index, char ch);
    int Delete(int index, int count = 1);

    CString& TrimLeft();
    CString& TrimRight();
    CString& TrimLeft(char target);
    CString& TrimRight(char target);
    CString& TrimLeft(const char* targets);
    CString& TrimRight(const char* targets);
    CString& Trim() { return TrimRight().TrimLeft(); }

    // Takes the text of the calling module's string table (hidden, so each
    // module reaches its own table); FALSE and empty when there is none.
    [[gnu::visibility("hidden")]] BOOL LoadString(UINT id) { return LoadString(AfxGetModuleState(), id); }
    BOOL LoadString(const CModuleState& module, UINT id);

    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);

    // A writable buffer of at least minLength bytes; ReleaseBuffer(-1) takes
    // the length up to the first zero byte.
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    std::string m_data;
};

inline CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
inline CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
inline CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.Compare(b) <=> 0; }
inline std::strong_ordering operator<=>(const CString& a, const char* b) { return a.Compare(b) <=> 0; }

template <>
struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
