#pragma once
// The registry's record of installed map books: below an installation key
// of HKEY_LOCAL_MACHINE, one subkey per book whose name holds "kv", and
// the area code that name gives the book. Read by the program's catalogue
// and by the map control's. Safe from any thread (the registry serialises).

#include "platform/core/cstring.h"

#include <vector>

// The subkeys of the key that name books, lower-cased, in the order the
// registry lists them; none when the key cannot be opened. A name too long
// to be a book's is passed over.
std::vector<CString> BookSubkeys(const char* keyPath);

// "KIV" + the text between the first two characters and the first '-' +
// "0": a subkey "kv3-..." names the book of the area "KIV30".
CString AreaCode(const CString& subkey);
