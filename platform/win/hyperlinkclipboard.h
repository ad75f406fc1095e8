#pragma once
// A hyperlink on the clipboard, in place of the old platform's hyperlink
// library and its data object: the program's own form, which its other
// instances read back whole, beside a file URI that other programs take.
//
// - "application/x-kiv-hyperlink": target, location and friendly name, in
//   that order, each a 32-bit little-endian byte count and its UTF-8 bytes.
// - "text/uri-list" and "text/plain": the target as a URI (a path becomes a
//   file URI) whose fragment is the percent-encoded location.
//
// Reading takes the program's form first; else a URI of either text form
// gives the target (a file URI as its path), the location (its fragment)
// and the friendly name (its last path segment). Texts are CP932.
// User-interface thread only.

#include "platform/core/cstring.h"

#include <string>
#include <string_view>

struct CHyperlinkData {
    CString m_strTarget;
    CString m_strLocation;
    CString m_strFriendlyName;
};

inline constexpr char kHyperlinkMimeType[] = "application/x-kiv-hyperlink";

// The program's form of the hyperlink.
std::string HyperlinkBytes(const CHyperlinkData& link);
// FALSE for bytes that hold no whole hyperlink: a count running past the
// end, or bytes left over after the third field.
BOOL ParseHyperlinkBytes(std::string_view bytes, CHyperlinkData& link);
// The target as a URI with the location as its fragment (UTF-8).
std::string HyperlinkUri(const CHyperlinkData& link);
// FALSE for text that is no URI with a scheme (a drive letter is none).
BOOL ParseHyperlinkUri(std::string_view uri, CHyperlinkData& link);

// Replaces what the clipboard holds with the hyperlink in all three forms.
void SetHyperlinkClipboard(const CHyperlinkData& link);
// Whether the clipboard holds a hyperlink in one of the forms.
BOOL IsHyperlinkOnClipboard();
// The hyperlink on the clipboard; FALSE when there is none.
BOOL GetHyperlinkClipboard(CHyperlinkData& link);
