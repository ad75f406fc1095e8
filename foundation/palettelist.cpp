/*
 * Reads the list line by line, splits each line into a name and a file, and turns the list's own
 * path into the palette's path to construct the palette from. The faults option decides at two
 * points, a missing file field and a failed construction, whether to throw or go on.
 */
#include "palettelist.h"

#include "kivpalettefile.h"
#include "mbstring.h"

#include "platform/core/stdiofile.h"
#include "platform/files/nativepath.h"
#include "platform/files/pathparts.h"
#include "platform/text/cp932.h"

#include <cstdio>

namespace {

constexpr int kSuffixMode = 2;

} // namespace

std::vector<std::unique_ptr<CKivPaletteFile>> ReadPaletteList(const char* listPath, PaletteListFaults faults)
{
    const bool leaveOut = faults == PaletteListFaults::leaveOut;
    CStdioFile list(listPath, CFile::modeRead | CFile::typeText);
    const CString fullPath(platform::files::FullStoredPath(CString(listPath).view()));
    const CString listName = platform::files::FileNameOf(fullPath);
    std::vector<std::unique_ptr<CKivPaletteFile>> palettes;
    CString line;
    while (list.ReadString(line)) {
        // Only a '#' in the first column counts: " # x" is read as name "#" and file "x".
        if (line.Left(1) == "#")
            continue;
        // Each field can be as long as the line.
        std::vector<char> name(static_cast<size_t>(line.GetLength()) + 1);
        std::vector<char> file(name.size());
        const int fields = std::sscanf(line, "%s %s", name.data(), file.data());
        // sscanf gives EOF (-1) for a blank line and 1 for a lone name; words after the second are
        // ignored.
        if (fields <= 0 || (fields != 2 && leaveOut))
            continue;
        if (fields != 2)
            throw CFileException(CFileException::generic, -1, fullPath,
                                 platform::text::Cp932Literal("内容が壊れています: ファイルのないパレットがあります").c_str());
        CString palettePath;
        MbsReplace(fullPath, palettePath, listName, file.data(), kSuffixMode);
        try {
            palettes.push_back(std::make_unique<CKivPaletteFile>(palettePath, name.data()));
        } catch (const CException&) {
            if (!leaveOut)
                throw;
        }
    }
    return palettes;
}
