#pragma once
// The positions in the search databases: a place's latitude and longitude
// columns hold 32-bit values whose bytes are substituted through two tables
// and shuffled between the two columns. Decoding gives back the two 32-bit
// values (latitude and longitude in milliseconds of arc); encoding is what
// the database builder stores. Pure functions, safe from any thread.

#include "platform/core/wintypes.h"

// The two substitution tables in the order the format stores them. A
// stored byte is found in the search table and replaced by the output
// table's byte at the same place.
struct DbLatLongTables {
    BYTE output[256];
    BYTE search[256];
};

// The tables the system's search databases are written with.
const DbLatLongTables& SearchDbTables();

// The stored pair (a from the latitude column, b from the longitude column)
// as one value: the first decoded value (latitude) in the low half, the
// second (longitude) in the high half. False, leaving decoded alone, when a
// byte is not in the search table: such a row has no position and is
// skipped.
bool DecodeDbLatLong(DWORD a, DWORD b, ULONGLONG& decoded, const DbLatLongTables& tables = SearchDbTables());

// The second-edition control's decoding: the byte 0 is taken from the
// tables' first place, any other byte is searched for from the second place
// on. It reads the same values as DecodeDbLatLong whenever the search table
// begins with 0, as the system's does.
bool DecodeDbLatLongControl(DWORD a, DWORD b, ULONGLONG& decoded,
                            const DbLatLongTables& tables = SearchDbTables());

// The stored pair that decodes to first (latitude) and second (longitude).
// False, leaving a and b alone, when the tables cannot express a byte.
bool EncodeDbLatLong(DWORD first, DWORD second, DWORD& a, DWORD& b,
                     const DbLatLongTables& tables = SearchDbTables());
