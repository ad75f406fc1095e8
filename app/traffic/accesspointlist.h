#pragma once
// The list file of the online service's access points: a text file, one
// access point a line, the telephone number first, padded with blanks to
// 16 characters, then the comment. A line's number is its text up to the
// first blank. Pure functions and file access; safe from any thread.

#include "platform/core/cstring.h"

#include <vector>

// The line of an access point. A number of 16 characters or more gets one
// blank before its comment, so that it reads back whole.
CString AccessPointLine(const CString& number, const CString& comment);
// The number of a line.
CString AccessPointNumber(const CString& line);
// A number as typed, without the blanks people group its digits with
// ("03 1234 5678"): a line's number ends at its first blank, so the number
// is dialled and kept without them.
CString TypedAccessPointNumber(const CString& typed);

// The lines of the list file (at a stored path); FALSE, with none, when it
// cannot be read.
BOOL ReadAccessPointList(const char* path, std::vector<CString>& lines);
// Replaces the list file whole, each line ended by CR LF as text files
// were: FALSE, leaving the old file as it was, when it cannot be written.
BOOL WriteAccessPointList(const char* path, const std::vector<CString>& lines);
