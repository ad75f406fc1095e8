/*
 * Puts the palette behind a PAL1 front matter and turns a failed write's error number into an
 * exception.
 */
#include "palettewriter.h"

#include "frontmatterwriter.h"
#include "platform/files/atomicfile.h"

#include <cstring>
#include <stdexcept>

void WritePaletteFile(const std::string& nativePath, const CAtlasPalette& palette)
{
    if (const int error = platform::files::WriteFileAtomically(nativePath, FrontMatter("PAL1", palette)))
        throw std::runtime_error(nativePath + ": " + std::strerror(error));
}
