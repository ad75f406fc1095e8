/*
 * Reads a folder once, keeps the entries whose names match the mask, and then steps through that
 * stored list. FindFile resets the object, splits the pattern into folder and mask, and fills
 * m_entries sorted by name; FindNextFile moves m_next, and the getters read the entry just before
 * it. Until the first FindNextFile there is no current entry, so the getters give empty, zero or
 * false.
 */
#include "filefind.h"

#include "nativepath.h"
#include "pathparts.h"

#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

using platform::text::CharBytesAt;

// Both texts lower-cased; backtracks to the last '*' on a mismatch.
bool MatchesMask(std::string_view mask, std::string_view name)
{
    // Both indices move by whole characters. For mask "a*bc" and name "abbc", the star first takes
    // nothing; "c" then fails against the second "b", so the star takes one "b" and "bc" matches
    // the rest.
    size_t m = 0;
    size_t n = 0;
    size_t starMask = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = ++m;
            starName = n;
            continue;
        }
        if (m < mask.size()) {
            const size_t maskBytes = CharBytesAt(mask, m);
            const size_t nameBytes = CharBytesAt(name, n);
            if ((maskBytes == 1 && mask[m] == '?') || mask.substr(m, maskBytes) == name.substr(n, nameBytes)) {
                m += maskBytes;
                n += nameBytes;
                continue;
            }
        }
        if (starMask == std::string_view::npos)
            return false;
        starName += CharBytesAt(name, starName);
        n = starName;
        m = starMask;
    }
    // The name is used up, so only stars, which can match nothing, may remain.
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

} // namespace

BOOL CFileFind::FindFile(LPCTSTR pattern)
{
    Close();
    const CString whole(pattern ? pattern : "*.*");
    m_strRoot = platform::files::FolderOf(whole);
    CString lowered = platform::files::FileNameOf(whole);
    lowered.MakeLower();
    // The view points into lowered, which therefore must stay unchanged until the last add.
    const std::string_view mask = lowered == "*.*" ? std::string_view("*") : lowered.view();

    const std::string folder = m_strRoot.IsEmpty() ? std::string(".") : platform::files::NativePath(m_strRoot.view());
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return FALSE;
    auto add = [&](const std::string& utf8Name, ULONGLONG length, bool directory) {
        CString name(platform::text::Utf8ToCp932(utf8Name));
        CString lowered = name;
        if (MatchesMask(mask, lowered.MakeLower().view()))
            m_entries.push_back({name, length, directory});
    };
    add(".", 0, true);
    add("..", 0, true);
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code ignored;
        const bool directory = entry.is_directory(ignored);
        const ULONGLONG length = directory ? 0 : entry.file_size(ignored);
        // file_size gives -1 on failure, which is listed as length 0.
        add(entry.path().filename().string(), length == static_cast<ULONGLONG>(-1) ? 0 : length, directory);
    }
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return !m_entries.empty();
}

BOOL CFileFind::FindNextFile()
{
    // m_next is one past the current entry. With three entries the calls answer true, true, false,
    // and the third still makes the last entry current; further calls stay there.
    if (m_next < m_entries.size())
        ++m_next;
    return m_next < m_entries.size();
}

void CFileFind::Close()
{
    m_entries.clear();
    m_next = 0;
    m_strRoot.Empty();
}

const CFileFind::Entry* CFileFind::Current() const
{
    return m_next >= 1 && m_next <= m_entries.size() ? &m_entries[m_next - 1] : nullptr;
}

CString CFileFind::GetFileName() const { return Current() ? Current()->name : CString(); }

CString CFileFind::GetFilePath() const { return Current() ? m_strRoot + Current()->name : CString(); }

ULONGLONG CFileFind::GetLength() const { return Current() ? Current()->length : 0; }

BOOL CFileFind::IsDirectory() const { return Current() && Current()->directory; }

BOOL CFileFind::IsDots() const { return Current() && Current()->directory && (Current()->name == "." || Current()->name == ".."); }
