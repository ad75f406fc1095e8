/*
 * Runs one SQLite statement and turns failing result codes into CDaoException. The constructor
 * prepares it, BindText fills the parameters, Step moves to a row and ColumnText reads from that
 * row. Throw picks the DAO error from the code, or from the message text where the code is too
 * general.
 */
#include "sqlitestatement.h"

#include "daoexception.h"

#include "platform/text/cp932.h"

#include <sqlite3.h>

namespace platform::dao {

CSqliteStatement::CSqliteStatement(sqlite3* db, const std::string& sql, const CString& fileName)
    : m_db(db), m_strFileName(fileName)
{
    const int code = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_statement, nullptr);
    if (code != SQLITE_OK)
        Throw(db, code, fileName);
}

CSqliteStatement::~CSqliteStatement() { sqlite3_finalize(m_statement); }

void CSqliteStatement::BindText(int index, const std::string& utf8)
{
    // Indexes count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go
    // after the call.
    const int code =
        sqlite3_bind_text(m_statement, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    if (code != SQLITE_OK)
        Throw(m_db, code, m_strFileName);
}

bool CSqliteStatement::Step()
{
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    Throw(m_db, code, m_strFileName);
}

int CSqliteStatement::ColumnCount() const { return sqlite3_column_count(m_statement); }

std::string CSqliteStatement::ColumnText(int column) const
{
    // NULL comes out as an empty string. The text is fetched before its byte count because the
    // fetch may convert the value and change its length.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(m_statement, column))) : std::string();
}

void CSqliteStatement::Throw(sqlite3* db, int code, const CString& fileName)
{
    const std::string detail = sqlite3_errmsg(db);
    CString message;
    // The low byte is the primary code: 266, a read error, gives 266 & 0xFF = 10, SQLITE_IOERR.
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_IOERR:
    case SQLITE_FORMAT:
        message.Format("Unrecognized database format '%s'.", fileName.GetString());
        throw CDaoException(kDaoUnrecognizedFormat, message);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        message.Format("Could not use '%s'; file already in use.", fileName.GetString());
        throw CDaoException(kDaoFileInUse, message);
    default:
        break;
    }
    message = CString(text::Utf8ToCp932(detail));
    if (detail.rfind("no such table", 0) == 0)
        throw CDaoException(kDaoTableNotFound, message);
    if (detail.rfind("no such column", 0) == 0)
        throw CDaoException(kDaoUnknownName, message);
    throw CDaoException(kDaoSyntaxError, message);
}

} // namespace platform::dao
