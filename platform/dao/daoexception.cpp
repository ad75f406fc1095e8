#include "daoexception.h"

CDaoException::CDaoException(LONG errorCode, const CString& description)
    : m_pErrorInfo(std::make_shared<CDaoErrorInfo>())
{
    m_pErrorInfo->m_lErrorCode = errorCode;
    m_pErrorInfo->m_strSource = "DAO.Database";
    m_pErrorInfo->m_strDescription = description;
}
