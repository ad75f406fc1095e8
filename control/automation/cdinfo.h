#pragma once
// The version and area code that a map CD-ROM's volume label names, as the
// control's GetCDInfo answers them. Pure function.

#include "platform/core/cstring.h"

namespace vstrnct2 {

// The label in lower case: "vistrano" anywhere gives "VS97" and "KIV" + what
// is left + "0" ("KIV10" when nothing is); a label beginning with the only
// "vs" it holds and made of three parts between "_" gives "VS" + the
// second and "KIV" + the first + "0"; any other label gives two empty
// strings.
void VolumeLabelToCDInfo(const CString& label, CString& version, CString& areaCode);

} // namespace vstrnct2
