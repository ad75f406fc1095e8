#pragma once
// CDaoException: a failure of the database layer, thrown by value. It
// carries the Jet engine's error number in m_pErrorInfo->m_lErrorCode, as
// callers of the old engine tell failures apart by it, and the engine's
// description that names the file or the statement, in its English. What a
// person is shown (what) is the program's Japanese with the number. Safe
// from any thread.

#include "platform/core/exceptions.h"

#include <memory>

// Jet's error numbers for the failures this layer reports.
enum : LONG {
    kDaoInvalidArgument = 3001,
    kDaoNoCurrentIndex = 3019,
    kDaoNoCurrentRecord = 3021,
    kDaoFileNotFound = 3024,
    kDaoNotValidPassword = 3031,
    kDaoFileInUse = 3045,
    kDaoUnknownName = 3061,
    kDaoSyntaxError = 3075,
    kDaoTableNotFound = 3078,
    kDaoOperationNotSupported = 3251,
    kDaoItemNotFound = 3265,
    kDaoObjectClosed = 3420,
    kDaoUnrecognizedFormat = 3343,
    kDaoNotAnIndex = 3800,
};

struct CDaoErrorInfo {
    LONG m_lErrorCode = 0;
    CString m_strSource;
    CString m_strDescription;
};

class CDaoException : public CException {
public:
    CDaoException(LONG errorCode, const CString& description);

    const char* what() const noexcept override { return m_strMessage.GetString(); }

    // Shared so that copies made while the exception travels stay cheap.
    std::shared_ptr<CDaoErrorInfo> m_pErrorInfo;

private:
    CString m_strMessage;
};
