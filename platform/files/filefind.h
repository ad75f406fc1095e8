#pragma once
// Listing the entries of a folder that match a pattern such as
// "C:\KIV\temp\*" or "*.blr": the framework's finder. After FindFile, each
// FindNextFile steps to the next entry and answers whether another follows:
//     BOOL more = finder.FindFile(pattern);
//     while (more) { more = finder.FindNextFile(); ... finder.GetFileName() ... }
// '*' and '?' match without regard to case ('?' one character, double-byte
// ones included), and "*.*" matches every name, as on the original platform.
// Entries come in name order, "." and ".." included.
// One thread at a time per object.

#include "platform/core/cstring.h"

#include <vector>

class CFileFind {
public:
    // A null pattern lists the current directory.
    BOOL FindFile(LPCTSTR pattern = nullptr);
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    // The folder part of the pattern, as written, followed by the name.
    CString GetFilePath() const;
    CString GetRoot() const { return m_strRoot; }
    ULONGLONG GetLength() const;
    BOOL IsDirectory() const;
    BOOL IsDots() const;

private:
    struct Entry {
        CString name;
        ULONGLONG length = 0;
        bool directory = false;
    };
    const Entry* Current() const;

    std::vector<Entry> m_entries;
    size_t m_next = 0;
    CString m_strRoot;
};
