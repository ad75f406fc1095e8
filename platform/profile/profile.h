#pragma once
// Private profile (INI) files with the original platform's rules:
// - section and key names compare without regard to case; the first section
//   and the first key of a name win;
// - blanks around names and values are dropped, and a value in matching
//   quotes ("..." or '...') loses them;
// - lines beginning with ';' are comments; a line without '=' is no key;
// - a write keeps every other line of the file byte for byte, creates the
//   file, section and key it needs, and deletes a key with a null value or
//   a whole section with a null key;
// - the file's bytes (CP932 text) are kept as they are.
// Every write replaces the file through a temporary file in its folder, so a
// failed write leaves the old file whole. File names are stored paths. A
// file that cannot be read (a folder in its place, no permission) reads as
// missing and is never written over. A file is read and parsed once while
// it stays as it was (same inode, size and times): a changed file, written
// by this program or another, is read anew.
// Safe from any thread and between processes: a write reads the file,
// changes it and replaces it while holding a lock on its folder
// (folderlock.h), so writers of one file, in this program or another, do
// not lose each other's keys.

#include "platform/core/wintypes.h"

// Copies the value (or the default, null meaning "") into the buffer, at
// most size - 1 bytes and never half a double-byte character, with its
// terminating zero; returns the bytes copied. A null section or key reads as
// missing: listing sections or keys is not offered.
DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR buffer, DWORD size,
                              LPCTSTR fileName);

// The value as a decimal number (an optional sign, then digits up to the
// first non-digit; no digit gives 0), or the default when the key is missing
// or empty. A negative number comes back as its 32-bit pattern.
UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR fileName);

// FALSE when the file cannot be read or written, and for names or values
// that would break the file's lines or not read back (a line break
// anywhere, '=' in a key, ']' in a section name, a key that is blank or
// begins with '[' or ';'); the file is then unchanged.
BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName);

// While one lives on a thread, that thread's writes collect in memory, and
// each file they changed is replaced once, when the outermost one ends: a
// program that saves many keys at once pays one safe replacement of the
// file, with its disk sync, instead of one per key. The thread's reads see
// the collected writes; other threads and processes see the file as it was
// until then. At the end the writes are made again on each file as it then
// stands, so keys that another writer changed meanwhile are kept (for the
// same key the batch's write comes last). A write inside the batch answers
// TRUE once its names and value are acceptable and its file readable; a
// file that cannot be written at the end stays as it was, as after a failed
// write. A batch begun inside another joins it.
class CPrivateProfileBatch {
public:
    CPrivateProfileBatch();
    // Ends the batch as Commit does, for a caller that does not ask.
    ~CPrivateProfileBatch();
    CPrivateProfileBatch(const CPrivateProfileBatch&) = delete;
    CPrivateProfileBatch& operator=(const CPrivateProfileBatch&) = delete;

    // Ends the batch (once; later calls repeat the answer): TRUE when every
    // write made during it was accepted and, for the outermost batch, every
    // file it changed was written. An inner batch's files are written, and
    // their failure told, by the outermost one.
    BOOL Commit();

private:
    bool m_bEnded = false;
    BOOL m_bResult = FALSE;
};
