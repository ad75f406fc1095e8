#pragma once
// The framework's exceptions, thrown and caught by value. Each carries the
// cause number the framework defined, so callers can tell failures apart,
// and the file name where there is one.

#include "cstring.h"

#include <exception>

class CException : public std::exception {
public:
    const char* what() const noexcept override { return "CException"; }
};

class CMemoryException : public CException {
public:
    const char* what() const noexcept override { return "out of memory"; }
};

class CNotSupportedException : public CException {
public:
    const char* what() const noexcept override { return "not supported"; }
};

class CResourceException : public CException {
public:
    const char* what() const noexcept override { return "resource failure"; }
};

class CFileException : public CException {
public:
    enum {
        none = 0,
        generic = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr);
    // A failure whose reason the cause's general text would hide (a damaged
    // registry behind a path): the message is "<file>: <reason>", or the
    // reason alone without a file.
    CFileException(int cause, LONG osError, const char* fileName, const char* reason);

    // The cause that fits an errno value.
    static int ErrnoToCause(int error);

    const char* what() const noexcept override { return m_strMessage.GetString(); }

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;

private:
    CString m_strMessage;
};

class CArchiveException : public CException {
public:
    enum {
        none = 0,
        generic = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int cause = none, const char* fileName = nullptr);

    const char* what() const noexcept override { return m_strMessage.GetString(); }

    int m_cause;
    CString m_strFileName;

private:
    CString m_strMessage;
};
