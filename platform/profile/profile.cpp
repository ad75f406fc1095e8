#include "profile.h"

#include "platform/core/cstring.h"
#include "platform/files/atomicfile.h"
#include "platform/files/nativepath.h"
#include "platform/text/mbchar.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, const char* b) { return CString(a).CompareNoCase(b) == 0; }

// One line of the file as it stands, with what it means.
struct Line {
    enum Kind { other, section, key };

    std::string text;    // its bytes without the line break
    std::string lineEnd; // "\r\n", "\n" or "" for a last line without one
    Kind kind = other;
    std::string name;    // of the section or key
    std::string value;   // of a key, blanks dropped, quotes kept
};

Line Analyse(std::string text, std::string lineEnd)
{
    Line line;
    line.text = std::move(text);
    line.lineEnd = std::move(lineEnd);
    const std::string_view t = Trim(line.text);
    if (t.starts_with('[')) {
        if (size_t close = t.find(']'); close != std::string_view::npos) {
            line.kind = Line::section;
            line.name = Trim(t.substr(1, close - 1));
        }
    } else if (!t.starts_with(';')) {
        // '=' is below the trail bytes of double-byte characters: a byte
        // search cannot cut one.
        if (size_t equals = t.find('='); equals != std::string_view::npos && !Trim(t.substr(0, equals)).empty()) {
            line.kind = Line::key;
            line.name = Trim(t.substr(0, equals));
            line.value = Trim(t.substr(equals + 1));
        }
    }
    return line;
}

std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        std::string_view content = text.substr(0, newline);
        std::string lineEnd = newline == std::string_view::npos ? "" : "\n";
        if (!lineEnd.empty() && content.ends_with('\r')) {
            content.remove_suffix(1);
            lineEnd = "\r\n";
        }
        lines.push_back(Analyse(std::string(content), std::move(lineEnd)));
        text.remove_prefix(content.size() + lines.back().lineEnd.size());
    }
    return lines;
}

// New lines take the file's own line break; a new file gets CR LF.
std::string LineEndOf(const std::vector<Line>& lines)
{
    return !lines.empty() && lines.front().lineEnd == "\n" ? "\n" : "\r\n";
}

// The writes of this thread's batch not yet in their files: each file's
// whole text, by native path.
struct PendingWrites {
    int depth = 0;
    std::map<std::string, std::string> files;
};
thread_local PendingWrites t_pending;

std::optional<std::string> ReadProfile(LPCTSTR fileName, int& error)
{
    error = 0;
    const std::string native = platform::files::NativePath(fileName ? fileName : "");
    if (native.empty()) {
        error = ENOENT;
        return std::nullopt;
    }
    if (const auto pending = t_pending.files.find(native); pending != t_pending.files.end())
        return pending->second;
    std::ifstream in(native, std::ios::binary);
    if (!in) {
        error = errno ? errno : ENOENT;
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The section's lines: from its header to the next header.
struct SectionRange {
    size_t header;
    size_t end;
};

std::optional<SectionRange> FindSection(const std::vector<Line>& lines, const char* section, size_t from = 0)
{
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].kind != Line::section || !SameName(lines[i].name, section))
            continue;
        size_t end = i + 1;
        while (end < lines.size() && lines[end].kind != Line::section)
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> FindKey(const std::vector<Line>& lines, SectionRange range, const char* key)
{
    for (size_t i = range.header + 1; i < range.end; ++i)
        if (lines[i].kind == Line::key && SameName(lines[i].name, key))
            return i;
    return std::nullopt;
}

std::optional<std::string> ReadValue(LPCTSTR section, LPCTSTR key, LPCTSTR fileName)
{
    if (!section || !key)
        return std::nullopt;
    int error = 0;
    const std::optional<std::string> text = ReadProfile(fileName, error);
    if (!text)
        return std::nullopt;
    const std::vector<Line> lines = SplitLines(*text);
    const std::optional<SectionRange> range = FindSection(lines, section);
    const std::optional<size_t> found = range ? FindKey(lines, *range, key) : std::nullopt;
    if (!found)
        return std::nullopt;
    std::string value = lines[*found].value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// Applies one write to the lines; false when nothing changes.
bool Apply(std::vector<Line>& lines, const char* section, const char* key, const char* value)
{
    const std::string lineEnd = LineEndOf(lines);
    if (!key) {
        bool removed = false;
        while (std::optional<SectionRange> range = FindSection(lines, section)) {
            lines.erase(lines.begin() + static_cast<long>(range->header), lines.begin() + static_cast<long>(range->end));
            removed = true;
        }
        return removed;
    }
    const std::optional<SectionRange> range = FindSection(lines, section);
    if (!value) {
        if (!range)
            return false;
        bool removed = false;
        for (size_t i = range->end; i-- > range->header + 1;) {
            if (lines[i].kind == Line::key && SameName(lines[i].name, key)) {
                lines.erase(lines.begin() + static_cast<long>(i));
                removed = true;
            }
        }
        return removed;
    }
    auto keyLine = [&](const std::string& name, const std::string& end) {
        return Analyse(name + "=" + value, end);
    };
    // Whatever precedes a new line must end with a line break.
    auto breakBefore = [&](size_t index) {
        if (index > 0 && lines[index - 1].lineEnd.empty())
            lines[index - 1].lineEnd = lineEnd;
    };
    if (!range) {
        breakBefore(lines.size());
        std::string header = "[";
        header += section;
        header += ']';
        lines.push_back(Analyse(std::move(header), lineEnd));
        lines.push_back(keyLine(key, lineEnd));
        return true;
    }
    if (std::optional<size_t> found = FindKey(lines, *range, key)) {
        if (lines[*found].value == value)
            return false;
        lines[*found] = keyLine(lines[*found].name, lines[*found].lineEnd);
        return true;
    }
    size_t insertAt = range->header + 1;
    for (size_t i = range->header + 1; i < range->end; ++i)
        if (lines[i].kind == Line::key)
            insertAt = i + 1;
    breakBefore(insertAt);
    lines.insert(lines.begin() + static_cast<long>(insertAt), keyLine(key, lineEnd));
    return true;
}

bool HasLineBreak(const char* text) { return text && std::strpbrk(text, "\r\n"); }

std::mutex g_writeMutex;

} // namespace

DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR buffer, DWORD size,
                              LPCTSTR fileName)
{
    if (!buffer || size == 0)
        return 0;
    const std::optional<std::string> value = ReadValue(section, key, fileName);
    const std::string_view text = value ? std::string_view(*value) : std::string_view(defaultValue ? defaultValue : "");
    size_t copied = 0;
    while (copied < text.size()) {
        const size_t next = copied + platform::text::CharBytesAt(text, copied);
        if (next > size - 1)
            break;
        copied = next;
    }
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<DWORD>(copied);
}

UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR fileName)
{
    const std::optional<std::string> value = ReadValue(section, key, fileName);
    if (!value || value->empty())
        return static_cast<UINT>(defaultValue);
    size_t i = 0;
    const bool negative = (*value)[0] == '-';
    if (negative || (*value)[0] == '+')
        ++i;
    UINT number = 0;
    for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i)
        number = number * 10 + static_cast<UINT>((*value)[i] - '0');
    return negative ? 0u - number : number;
}

BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName)
{
    if (!section || !fileName || HasLineBreak(section) || std::strchr(section, ']') || HasLineBreak(key) ||
        (key && std::strchr(key, '=')) || HasLineBreak(value))
        return FALSE;
    const std::string native = platform::files::NativePath(fileName);
    if (native.empty())
        return FALSE;

    std::unique_lock lock(g_writeMutex, std::defer_lock);
    if (t_pending.depth == 0)
        lock.lock();
    int error = 0;
    std::optional<std::string> text = ReadProfile(fileName, error);
    if (!text && error != ENOENT)
        return FALSE;
    std::vector<Line> lines = SplitLines(text ? *text : std::string());
    if (!Apply(lines, section, key, value))
        return TRUE;
    std::string bytes;
    for (const Line& line : lines)
        bytes += line.text + line.lineEnd;
    if (t_pending.depth > 0) {
        t_pending.files[native] = std::move(bytes);
        return TRUE;
    }
    return platform::files::WriteFileAtomically(native, bytes) == 0;
}

CPrivateProfileBatch::CPrivateProfileBatch() { ++t_pending.depth; }

CPrivateProfileBatch::~CPrivateProfileBatch()
{
    if (--t_pending.depth > 0)
        return;
    const std::map<std::string, std::string> files = std::move(t_pending.files);
    t_pending.files.clear();
    std::lock_guard lock(g_writeMutex);
    for (const auto& [native, bytes] : files)
        platform::files::WriteFileAtomically(native, bytes);
}
