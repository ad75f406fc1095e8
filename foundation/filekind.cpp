/*
 * Finds the last dot of a path, makes sure it belongs to the file name, and looks the lower-cased
 * extension up in a small table.
 */
#include "filekind.h"

#include "platform/core/cstring.h"
#include "platform/files/pathparts.h"

namespace {

struct KindOfExtension {
    const char* extension;
    int kind;
};

// Entries must be in lower case, since the extension is lowered before an exact comparison.
constexpr KindOfExtension kKinds[] = {
    {".mps", FILEKIND_SCRIPT},  {".rdd", FILEKIND_HYPERLINK}, {".jpg", FILEKIND_PHOTO},
    {".jpeg", FILEKIND_PHOTO},  {".jpe", FILEKIND_PHOTO},     {".tif", FILEKIND_PHOTO},
    {".rdc", FILEKIND_POINTS},  {".csv", FILEKIND_POINTLIST},
};

} // namespace

int GetFileKind(const char* path)
{
    const CString full(path);
    const int name = static_cast<int>(platform::files::NameStart(full.view()));
    const int dot = full.ReverseFind('.');
    // Covers a path without a dot (-1) and a dot in a folder: in "maps.v2/readme" the dot is at 4
    // and the name starts at 8.
    if (dot < name)
        return FILEKIND_OTHER;
    CString extension = full.Mid(dot);
    extension.MakeLower();
    for (const KindOfExtension& known : kKinds)
        if (extension == known.extension)
            return known.kind;
    return FILEKIND_OTHER;
}
