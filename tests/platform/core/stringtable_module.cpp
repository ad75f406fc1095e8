// A module of its own with its own string table, as the program and a
// control module have: loading a string in this module must find this
// module's text.

#include "platform/core/cstring.h"

#include <cstring>

extern "C" [[gnu::visibility("default")]] int STRING_ENTRY(unsigned id, char* text, int size)
{
    CString loaded;
    const BOOL found = loaded.LoadString(id);
    std::strncpy(text, loaded, static_cast<size_t>(size));
    return found;
}
