#pragma once
// Copying a file as the system's copy did, for stored paths: the copy
// replaces a file of that name (unless asked not to) and is written whole
// through a temporary file, so a failure leaves no half copy; the copy is
// writable whatever the original's write protection, as copies from a
// read-only medium must be deletable later.
// Safe from any thread.

#include "platform/core/wintypes.h"

// FALSE when the source cannot be read, the target exists and failIfExists
// is set, or the copy cannot be written whole.
BOOL CopyFile(LPCTSTR existingFileName, LPCTSTR newFileName, BOOL failIfExists);
