#pragma once
// The framework's exceptions, thrown and caught by value. Each carries the
// cause number the framework defined, so callers can tell failures apart,
// and the file name where there is one. what() is the exception's own error
// message in the program's Japanese (CP932), naming a file by its path on
// this machine, which its default report shows.

#include "cstring.h"

#include <exception>

class CException : public std::exception {
public:
    const char* what() const noexcept override;

    // Copies the error message, cut to whole characters that fit with the
    // terminating zero in nMaxError bytes; FALSE, with an empty text, when
    // the message is empty. There is no help context (0).
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;
    // The default report: the error message (a general one when it is
    // empty) in a message box of kind nType (MB_OK); the box's answer. It
    // lives with the message box, in platform/win/errorbarrier.cpp.
    int ReportError(UINT nType = 0) const;
};

class CMemoryException : public CException {
public:
    const char* what() const noexcept override;
};

class CNotSupportedException : public CException {
public:
    const char* what() const noexcept override;
};

class CResourceException : public CException {
public:
    const char* what() const noexcept override;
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

    // The text (what) names the file and the reason: the cause's own
    // words, or the description (CP932) of what is wrong with the file's
    // content when one is given.
    explicit CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr,
                            const char* description = nullptr);

    // The cause that fits an errno value.
    static int ErrnoToCause(int error);

    const char* what() const noexcept override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;

private:
    CString m_strDescription;
    // Made when first asked for: finding the file's path on this machine
    // reads folders, which a failed open that nobody reports should not.
    mutable CString m_strMessage;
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

    const char* what() const noexcept override;

    int m_cause;
    CString m_strFileName;

private:
    mutable CString m_strMessage;  // as a file exception's
};
