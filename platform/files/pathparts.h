#pragma once
// Paths held in the code page (CP932), stored ("C:\KIV\x.mps") or native
// ("/home/u/x.mps"), taken apart at their separators. "\" and "/" both
// separate, and only where a character begins: the second byte of many
// double-byte characters (予, ソ, 表, 能, 十 ...) has the value of "\", and
// taken for a separator it would cut "天気予報.mps" down to "報.mps".
// Safe from any thread.

#include "platform/core/cstring.h"

#include <string_view>
#include <vector>

namespace platform::files {

// Where the path's last part begins: after its last "\" or "/", or after
// the colon of a drive letter that it begins with ("C:x.mps"); 0 when it
// has neither.
size_t NameStart(std::string_view path);

// The last part: "tour.mps" of "C:\MPS\tour.mps" and of "/u/tour.mps";
// empty for a path that ends in a separator.
inline std::string_view FileNameOf(std::string_view path) { return path.substr(NameStart(path)); }
inline CString FileNameOf(const CString& path) { return CString(FileNameOf(path.view())); }

// What comes before the last part, with the separator that ends it
// ("C:\MPS\" of "C:\MPS\tour.mps", "C:" of "C:tour.mps"); empty when the
// path is a bare name.
inline std::string_view FolderOf(std::string_view path) { return path.substr(0, NameStart(path)); }
inline CString FolderOf(const CString& path) { return CString(FolderOf(path.view())); }

// The folder without the separator that ends it ("C:\MPS" of
// "C:\MPS\tour.mps", "" of "\tour.mps" and of "tour.mps").
std::string_view FolderWithoutSeparatorOf(std::string_view path);
inline CString FolderWithoutSeparatorOf(const CString& path)
{
    return CString(FolderWithoutSeparatorOf(path.view()));
}

// Whether the path's last character is a "\" or "/" of its own.
bool EndsInSeparator(std::string_view path);

// The parts between the separators, empty ones included: "\a\b" gives
// "", "a" and "b"; a path without a separator is its one part.
std::vector<std::string_view> PathParts(std::string_view path);

} // namespace platform::files
