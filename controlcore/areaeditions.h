#pragma once
// The regional editions that hold the areas a map control may be asked
// for, and the text a control refuses an area it cannot show with.

#include "platform/core/cstring.h"

namespace controlcore {

// The edition's name for an area code (without regard to case); empty for
// a code of no edition.
CString AreaCodeToName(const CString& code);
// The edition that holds the area, or else the code itself, in the
// refusal's words.
CString AreaRefusalText(const CString& code);

} // namespace controlcore
