#pragma once
// The program as a hyperlink target: the document file "Kiv.rdd" beside
// the program, the location text of a place in it, the argument with which
// another program starts it on a place ("Kiv.rdd#<location>" or a file URI
// whose fragment is the percent-encoded location), and the friendly name
// handed to other programs. Texts are CP932. Pure functions.

#include "platform/core/cstring.h"

// "Kiv.rdd" in the program's folder.
CString HyperlinkTargetFile();
// Whether the argument names a ".rdd" file, with or without a location
// after '#'; the location (decoded from a URI) when it does.
BOOL SplitHyperlinkArgument(const CString& argument, CString& location);
// Whether a target's file name is "Kiv.rdd" (without regard to case): a
// link into the program itself.
BOOL IsOwnHyperlinkTarget(const CString& target);
// A location that names a place: five fields (title, area code, layer
// scale, latitude, longitude), a code, a positive scale of digits only,
// and two "degrees/minutes/seconds" angles.
BOOL IsLinkLocation(const CString& location);
// The name cut after 127 characters, never inside a double-byte one.
CString CutFriendlyName(const CString& name);
