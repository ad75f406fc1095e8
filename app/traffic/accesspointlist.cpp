/*
 * Builds and takes apart the text lines that hold access points, and reads and writes the file of
 * them. AccessPointNumber gets back what AccessPointLine was given only if the number has no blank
 * in it, so typed numbers go through TypedAccessPointNumber first.
 */
#include "accesspointlist.h"

#include "platform/core/stdiofile.h"
#include "platform/files/atomicfile.h"
#include "platform/files/nativepath.h"

namespace {

constexpr int kNumberWidth = 16;

} // namespace

CString AccessPointLine(const CString& number, const CString& comment)
{
    // A number of 10 characters gets 6 blanks, so the comments line up.
    const int blanks = number.GetLength() < kNumberWidth ? kNumberWidth - number.GetLength() : 1;
    return CString(number.str() + std::string(static_cast<size_t>(blanks), ' ') + comment.str());
}

CString AccessPointNumber(const CString& line)
{
    // Without a blank, find gives npos and the whole line is the number; a line that begins with a
    // blank gives an empty one.
    const size_t blank = line.view().find(' ');
    return CString(std::string(line.view().substr(0, blank)));
}

CString TypedAccessPointNumber(const CString& typed)
{
    CString number = typed;
    number.Remove(' ');
    number.Remove('\t');
    return number;
}

BOOL ReadAccessPointList(const char* path, std::vector<CString>& lines)
{
    lines.clear();
    CStdioFile file;
    if (!path || !*path || !file.Open(path, CFile::modeRead | CFile::typeText))
        return FALSE;
    try {
        CString line;
        while (file.ReadString(line))
            lines.push_back(line);
    } catch (const CException&) {
        // Drops the lines read before the error, so that part of a list is not taken for the
        // whole.
        lines.clear();
        return FALSE;
    }
    return TRUE;
}

BOOL WriteAccessPointList(const char* path, const std::vector<CString>& lines)
{
    const std::string native = platform::files::NativePath(path ? path : "");
    if (native.empty())
        return FALSE;
    std::string bytes;
    // An empty list gives empty contents, which are still written.
    for (const CString& line : lines)
        bytes += line.str() + "\r\n";
    return platform::files::WriteFileAtomically(native, bytes) == 0;
}
