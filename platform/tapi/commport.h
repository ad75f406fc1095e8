#pragma once
// The serial port of a connected data call, known by handle: what lineGetID
// hands out for "comm/datamodem". Each handle has a descriptor of its own,
// so closing it leaves the line's own for the hang-up. Safe from any thread.

#include "platform/core/wintypes.h"

// A handle for a duplicate of the descriptor; 0 when it cannot be made.
HANDLE OpenCommHandle(int descriptor);
// The port's descriptor (non-blocking); -1 for a handle that is no port.
int CommHandleDescriptor(HANDLE hFile);
// Closes a port's handle; FALSE for a handle that is no port.
BOOL CloseHandle(HANDLE hObject);
