#pragma once
// What a running map-server script may send out: the query URLs of its
// pick and input pages, the local file one of its relative links names,
// the map palette its colour word asks for, and the period of its add-on
// update timer. One place for the rules about what a script may open:
// scripts come from the web, so only web pages and documents under the
// script's own base are reachable, never programs.

#include "platform/core/cstring.h"

#include <cstdint>

namespace mps {

// Whether a script may send the browser to the page: one on a server, by
// http, https or ftp, with a host; file and other schemes, which would reach
// the user's own files or run something, are refused.
BOOL IsWebPage(const CString& page);

// The input page's URL for a point (nKind 1: latitude, longitude) or a
// rectangle (nKind 2: two corners), coordinates in milliseconds of arc.
// Format 1 names each coordinate, any other format lists them in "pnt".
// Empty when the page is not a web page or the kind is neither.
CString InputQueryUrl(const CString& page, const CString& parameters, int nFormat, int nKind,
                      const long* coords);

// The pick page's URL for an object: "oid=" with the low 32 bits of its id
// read as a signed number, as the old program sent it. Empty when the page
// is not a web page.
CString PickQueryUrl(const CString& page, const CString& parameters, LONGLONG llObjectId);

// The file a relative link names, for a base file with "\\" or "/" separators
// (the result has "\\"):
// each "../" climbs one folder of the base, "./" is dropped. Empty (refused)
// when the "../" climb past the base's first part or the link names a
// program.
CString ResolveLink(const CString& link, const CString& base);

// Whether a file name ends in an extension the desktop would run.
BOOL IsProgramFile(const CString& path);

// Palette for the script's "mapcolor" word: 1 "gray", 2 "halftone", 0 else.
int PaletteForColor(const CString& mapColor);

// The update timer after registration: five minutes for the rule "yes",
// otherwise the time to the update time, between 10 seconds and an hour.
// Times in seconds, the period in milliseconds; 64-bit so that distant
// update times do not wrap.
std::int64_t RegistrationPeriod(BOOL bUpdateAlways, std::int64_t updateTime, std::int64_t now);

// The timer when a tick comes before the update time (at most an hour), or
// 0 when the script is due for download.
std::int64_t RecheckPeriod(BOOL bUpdateAlways, std::int64_t updateTime, std::int64_t now);

}  // namespace mps
