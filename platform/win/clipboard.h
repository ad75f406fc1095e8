#pragma once
// The clipboard, over Qt's, in the old platform's calls: a window opens it,
// empties it (and so owns it), puts data on it in global memory blocks by
// format, and closes it; anyone who opened it reads what is on it. A block
// put on the clipboard is the clipboard's from then on; a block read from it
// stays the clipboard's and is good until the clipboard is closed.
//
// The formats, as the desktop sees them:
// - CF_TEXT: CP932 text ending at its first zero byte; the desktop's
//   Unicode text.
// - CF_DIB: a packed device-independent bitmap (a header of any form
//   platform::gdi::CDibPixels reads, colour table, bits); a BMP file ("image/bmp", the same bytes after the file
//   header) and an image. An image of another program reads as a DIB too.
// - a format registered by name (RegisterClipboardFormat): its bytes as
//   they are, under a MIME type of its own made from the name, so that the
//   program's own instances and the controls find each other's data.
// User-interface thread only.

#include "globalmemory.h"
#include "winmsg.h"

enum : UINT { CF_TEXT = 1, CF_DIB = 8 };

// FALSE while the clipboard is open (by anyone), or for a handle that is
// no window. A window of 0 opens it for no window: emptying it then leaves
// it without an owner, and nothing can be put on it.
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
// Takes everything off the clipboard; the window that opened it owns it.
BOOL EmptyClipboard();
// The block on success. NULL when the clipboard is not open and owned, the
// format is unknown, the block is no block (delayed rendering, a NULL
// block, is not done) or its contents do not fit the format (a damaged
// DIB): the block then stays the caller's and the clipboard as it was.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// NULL when the clipboard is not open or holds nothing of the format.
HANDLE GetClipboardData(UINT uFormat);
// Whether the clipboard holds data of the format; it need not be open.
BOOL IsClipboardFormatAvailable(UINT format);
// The same number for the same name, without regard to case, in the range
// 0xC000 to 0xFFFF shared with RegisterWindowMessage, as the old platform's
// one table of names had it; 0 for an empty name.
UINT RegisterClipboardFormat(LPCTSTR lpszFormat);
