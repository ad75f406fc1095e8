/*
 * Builds the exception: number, source and English description go into one shared block, while the
 * message for the user is Japanese and carries only the number.
 */
#include "daoexception.h"

#include "platform/text/cp932.h"

CDaoException::CDaoException(LONG errorCode, const CString& description)
    : m_pErrorInfo(std::make_shared<CDaoErrorInfo>())
{
    m_pErrorInfo->m_lErrorCode = errorCode;
    m_pErrorInfo->m_strSource = "DAO.Database";
    m_pErrorInfo->m_strDescription = description;
    m_strMessage.Format(platform::text::Cp932Literal("データベースの操作に失敗しました (エラー %ld)").c_str(), errorCode);
}
