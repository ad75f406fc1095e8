#include "profile.h"

#include "platform/files/atomicfile.h"
#include "platform/files/folderlock.h"
#include "platform/files/nativepath.h"
#include "platform/files/wholefile.h"
#include "platform/text/mbchar.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <time.h>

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

// Names compare as the platform's case-insensitive comparison of CP932
// text does: both sides lowered, then byte for byte.
std::string Folded(std::string_view name)
{
    std::string folded(name);
    platform::text::MbsMakeLower(folded);
    return folded;
}

// One line of the file as it stands, with what it means.
struct Line {
    enum Kind { other, section, key };

    std::string text;    // its bytes without the line break
    std::string lineEnd; // "\r\n", "\n" or "" for a last line without one
    Kind kind = other;
    std::string name;    // of the section or key
    std::string folded;  // the name lowered, for comparing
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
            line.folded = Folded(line.name);
        }
    } else if (!t.starts_with(';')) {
        // '=' is below the trail bytes of double-byte characters: a byte
        // search cannot cut one.
        if (size_t equals = t.find('='); equals != std::string_view::npos && !Trim(t.substr(0, equals)).empty()) {
            line.kind = Line::key;
            line.name = Trim(t.substr(0, equals));
            line.folded = Folded(line.name);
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
        // A bare CR ends the file's last line as well: it is no part of the
        // last value, before a write behind it completes the break or after.
        if (content.ends_with('\r')) {
            content.remove_suffix(1);
            lineEnd = "\r" + lineEnd;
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

std::string JoinLines(const std::vector<Line>& lines)
{
    std::string bytes;
    for (const Line& line : lines)
        bytes += line.text + line.lineEnd;
    return bytes;
}

// One accepted write, kept so that it can be made again on the file as it
// stands when its batch ends.
struct ProfileWrite {
    std::string section;
    std::optional<std::string> key;   // none: the whole section
    std::optional<std::string> value; // none: delete
};

struct PendingFile {
    std::string text;                 // what this thread's reads see
    std::vector<ProfileWrite> writes; // in the order they were made
};

// This thread's batch: the files its writes changed, by native path, and
// whether one of its writes was refused.
struct PendingWrites {
    int depth = 0;
    bool failed = false;
    std::map<std::string, PendingFile> files;
};
thread_local PendingWrites t_pending;

// What identifies one state of a file: a write in place changes its size
// or times, a replacement (ours are renames) its inode. Times are stamped
// from a clock that moves in ticks, so two writes within one tick may leave
// the same times: a state seen within the tick of its last change (its
// change time, which every write sets and nothing sets back) is not
// settled, and what was read of it is read again next time.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool settled = false;

    bool SameAs(const FileState& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

bool Before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

std::optional<FileState> StateOf(const std::string& native)
{
    // The clock the file system stamps with, read before the file: a
    // change after this read is stamped no earlier.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    struct stat info {};
    if (::stat(native.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return std::nullopt;
    return FileState{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim, Before(info.st_ctim, now)};
}

using Lines = std::shared_ptr<const std::vector<Line>>;

// The files read lately, parsed, each with the state it was read in. A
// settings record reads its keys one by one, and the program builds its
// records afresh wherever it needs one: without this every key would open
// and parse the file again. A read that finds the file in another state
// (written by this program or another since) reads it anew.
class CProfileCache {
public:
    Lines Read(const std::string& native)
    {
        const std::optional<FileState> state = StateOf(native);
        if (!state) {
            Forget(native);
            return nullptr;
        }
        {
            const std::lock_guard lock(m_mutex);
            if (const auto cached = m_files.find(native);
                cached != m_files.end() && cached->second.state.settled && cached->second.state.SameAs(*state))
                return cached->second.lines;
        }
        std::string text;
        if (platform::files::ReadWholeFile(native, text) != 0) {
            Forget(native);
            return nullptr;
        }
        auto lines = std::make_shared<const std::vector<Line>>(SplitLines(text));
        Keep(native, *state, lines);
        return lines;
    }

    // What this program has just put in place by renaming a file of its
    // own: its new inode holds what was written, whatever the clock says.
    void Written(const std::string& native, const std::string& text)
    {
        std::optional<FileState> state = StateOf(native);
        if (!state) {
            Forget(native);
            return;
        }
        state->settled = true;
        Keep(native, *state, std::make_shared<const std::vector<Line>>(SplitLines(text)));
    }

    void Forget(const std::string& native)
    {
        const std::lock_guard lock(m_mutex);
        m_files.erase(native);
    }

private:
    void Keep(const std::string& native, const FileState& state, Lines lines)
    {
        const std::lock_guard lock(m_mutex);
        // A program reads a few settings files over and over; a long list
        // of others (a shelf of books) only passes through.
        if (m_files.size() >= kMaxFiles)
            m_files.clear();
        m_files[native] = Cached{state, std::move(lines)};
    }

    static constexpr size_t kMaxFiles = 32;
    struct Cached {
        FileState state;
        Lines lines;
    };
    std::mutex m_mutex;
    std::map<std::string, Cached> m_files;
};

CProfileCache& ProfileCache()
{
    static CProfileCache cache;
    return cache;
}

Lines ReadProfile(LPCTSTR fileName)
{
    const std::string native = platform::files::NativePath(fileName ? fileName : "");
    if (native.empty())
        return nullptr;
    if (const auto pending = t_pending.files.find(native); pending != t_pending.files.end())
        return std::make_shared<const std::vector<Line>>(SplitLines(pending->second.text));
    return ProfileCache().Read(native);
}

// The section's lines: from its header to the next header.
struct SectionRange {
    size_t header;
    size_t end;
};

std::optional<SectionRange> FindSection(const std::vector<Line>& lines, const char* section, size_t from = 0)
{
    const std::string folded = Folded(section);
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].kind != Line::section || lines[i].folded != folded)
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
    const std::string folded = Folded(key);
    for (size_t i = range.header + 1; i < range.end; ++i)
        if (lines[i].kind == Line::key && lines[i].folded == folded)
            return i;
    return std::nullopt;
}

std::optional<std::string> ReadValue(LPCTSTR section, LPCTSTR key, LPCTSTR fileName)
{
    if (!section || !key)
        return std::nullopt;
    const Lines read = ReadProfile(fileName);
    if (!read)
        return std::nullopt;
    const std::vector<Line>& lines = *read;
    const std::optional<SectionRange> range = FindSection(lines, section);
    const std::optional<size_t> found = range ? FindKey(lines, *range, key) : std::nullopt;
    if (!found)
        return std::nullopt;
    // The value is text: what follows a NUL byte is no part of it.
    std::string value = lines[*found].value.substr(0, lines[*found].value.find('\0'));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// Applies one write to the lines; false when nothing changes.
bool Apply(std::vector<Line>& lines, const ProfileWrite& write)
{
    const char* section = write.section.c_str();
    const char* key = write.key ? write.key->c_str() : nullptr;
    const char* value = write.value ? write.value->c_str() : nullptr;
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
        const std::string folded = Folded(key);
        for (size_t i = range->end; i-- > range->header + 1;) {
            if (lines[i].kind == Line::key && lines[i].folded == folded) {
                lines.erase(lines.begin() + static_cast<long>(i));
                removed = true;
            }
        }
        return removed;
    }
    auto keyLine = [&](const std::string& name, const std::string& end) {
        return Analyse(name + "=" + value, end);
    };
    // Whatever precedes a new line must end with a line break; a bare CR is
    // one only at the end of the file.
    auto breakBefore = [&](size_t index) {
        if (index == 0)
            return;
        std::string& end = lines[index - 1].lineEnd;
        if (end.empty())
            end = lineEnd;
        else if (end == "\r")
            end = "\r\n";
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

// A key is written as "key=value" and must read back as that key: a blank
// one would be no key, one beginning with '[' a section header and one
// beginning with ';' a comment.
bool ReadsBackAsKey(const char* key)
{
    const std::string_view name = Trim(key);
    return !name.empty() && name.front() != '[' && name.front() != ';';
}

bool Acceptable(const char* section, const char* key, const char* value)
{
    return section && !HasLineBreak(section) && !std::strchr(section, ']') &&
           (!key || (!HasLineBreak(key) && !std::strchr(key, '=') && ReadsBackAsKey(key))) && !HasLineBreak(value);
}

// Serialises this process's writers; the folder lock does the same between
// processes.
std::mutex g_writeMutex;

// Makes the writes on the file as it stands now and replaces it once;
// 0, or the errno value of the failure (the file then unchanged). Another
// program's change made since the writes were first collected is kept.
int WriteThrough(const std::string& native, const std::vector<ProfileWrite>& writes)
{
    const std::lock_guard lock(g_writeMutex);
    const platform::files::CFolderLock folderLock(std::filesystem::path(native).parent_path().string());
    std::string text;
    if (const int error = platform::files::ReadWholeFile(native, text); error != 0 && error != ENOENT)
        return error;
    std::vector<Line> lines = SplitLines(text);
    bool changed = false;
    for (const ProfileWrite& write : writes)
        changed = Apply(lines, write) || changed;
    if (!changed)
        return 0;
    ProfileCache().Forget(native);
    const std::string written = JoinLines(lines);
    const int error = platform::files::WriteFileAtomically(native, written);
    if (error == 0)
        ProfileCache().Written(native, written);
    return error;
}

// Ends the outermost batch of the thread: each file it changed is written.
bool WritePending()
{
    const std::map<std::string, PendingFile> files = std::move(t_pending.files);
    t_pending.files.clear();
    bool written = !t_pending.failed;
    t_pending.failed = false;
    for (const auto& [native, file] : files)
        written = WriteThrough(native, file.writes) == 0 && written;
    return written;
}

BOOL Refuse()
{
    if (t_pending.depth > 0)
        t_pending.failed = true;
    return FALSE;
}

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
    if (!fileName || !Acceptable(section, key, value))
        return Refuse();
    const std::string native = platform::files::NativePath(fileName);
    if (native.empty())
        return Refuse();
    ProfileWrite write{section, key ? std::optional<std::string>(key) : std::nullopt,
                       value ? std::optional<std::string>(value) : std::nullopt};
    if (t_pending.depth == 0)
        return WriteThrough(native, {std::move(write)}) == 0;

    auto pending = t_pending.files.find(native);
    if (pending == t_pending.files.end()) {
        std::string text;
        if (const int error = platform::files::ReadWholeFile(native, text); error != 0 && error != ENOENT)
            return Refuse();
        pending = t_pending.files.emplace(native, PendingFile{std::move(text), {}}).first;
    }
    std::vector<Line> lines = SplitLines(pending->second.text);
    if (Apply(lines, write))
        pending->second.text = JoinLines(lines);
    pending->second.writes.push_back(std::move(write));
    return TRUE;
}

CPrivateProfileBatch::CPrivateProfileBatch() { ++t_pending.depth; }

CPrivateProfileBatch::~CPrivateProfileBatch()
{
    if (!m_bEnded)
        Commit();
}

BOOL CPrivateProfileBatch::Commit()
{
    if (m_bEnded)
        return m_bResult;
    m_bEnded = true;
    m_bResult = --t_pending.depth > 0 ? !t_pending.failed : WritePending();
    return m_bResult;
}
