#pragma once
// The gateway through which the settings records read and write their INI
// files. Callers name every section and key by a string-table identifier;
// the text is loaded afresh from the calling module's string table at each
// access, so that all names live in the resources. A required value that is
// missing throws CINIFileException; a write answers whether it reached the
// file.
// A value type; one thread at a time per object.

#include "platform/core/cstring.h"
#include "platform/core/exceptions.h"

class CINIFileException : public CException {
public:
    enum {
        fileNotFound = 2,
        valueMissing = 4,
        // The file is there but may not be opened for reading (its
        // permissions): its values are not missing, nor blamed as such.
        fileUnreadable = 5,
        // The user declined to insert the CD-ROM that holds a book's data.
        userCancelled = 7,
    };

    CINIFileException(LONG cause, const char* file, const char* key = "");

    const char* what() const noexcept override { return m_strMessage.GetString(); }

    LONG m_cause;
    // The INI file's full path.
    CString m_strFile;
    // The text of the key that failed (cause 4); empty otherwise.
    CString m_strKey;

private:
    CString m_strMessage;
};

class CINIFile {
public:
    // Throws CINIFileException (cause 2, with the full path) when the file
    // does not exist or is a folder.
    explicit CINIFile(const char* path);

    CString GetDirectory() const { return m_strDirectory; }

    // Reads at most 255 bytes with the empty string as default. A required
    // (not optional) value that reads empty throws cause 4 (cause 5 when
    // the file cannot be read) and leaves the output as it was.
    void GetString(UINT sectionId, UINT keyId, CString& value, BOOL optional) const;
    // GetString of a path. A relative one is taken from the INI file's
    // folder, as a person who writes "Kivbook.srl" beside the INI file
    // means it, so that every reader of the file finds the same file
    // wherever the program was started.
    void GetPath(UINT sectionId, UINT keyId, CString& value, BOOL optional) const;
    // FALSE when the file cannot be written (it is then unchanged).
    BOOL WriteString(UINT sectionId, UINT keyId, const char* value) const;
    // A negative value counts as missing, like an absent key: a required one
    // throws cause 4, an optional one gives the default.
    int GetInt(UINT sectionId, UINT keyId, BOOL optional, int defaultValue) const;
    BOOL WriteInt(UINT sectionId, UINT keyId, int value) const;

protected:
    // The full, absolute path of the INI file.
    CString m_strPath;
    // Its drive and directory, ending with the path separator.
    CString m_strDirectory;

private:
    [[noreturn]] void ThrowMissing(const CString& key) const;
};

// Reads a string value of a key below HKEY_LOCAL_MACHINE; throws
// CFileException (badPath, operating-system error -1) when the key cannot be
// opened or the value cannot be read as a string of at most 255 bytes. When
// the hive's file is damaged or unreadable, the exception's text is what is
// wrong with it, with its file and line.
void ReadRegistryString(const char* keyPath, const char* valueName, CString& value);

// TRUE when the path's attributes can be read and mark a directory.
BOOL IsDirectory(const char* path);
