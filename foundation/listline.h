#pragma once
// One line of a text list whose lines have a longest length, as the list
// readers take it.

#include "platform/core/stdiofile.h"

// Reads the next line into the buffer, at most size - 1 bytes of it with
// its '\n' when that fits; NULL at the end of the file. What a longer line
// holds beyond that is read and dropped: were it left, the next read would
// take the rest for a line of its own (in a list, a sheet or a layer the
// file never names).
char* ReadListLine(CStdioFile& file, char* buffer, UINT size);
