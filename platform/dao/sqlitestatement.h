#pragma once
// One prepared SQLite statement of the database layer, finalised when it
// goes. Every failure of SQLite becomes the CDaoException Jet gave for it;
// the file name goes into the description. One thread at a time.

#include "platform/core/cstring.h"

#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::dao {

class CSqliteStatement {
public:
    // sql is UTF-8. Throws for SQL that SQLite refuses or a file that is no
    // database.
    CSqliteStatement(sqlite3* db, const std::string& sql, const CString& fileName);
    CSqliteStatement(const CSqliteStatement&) = delete;
    CSqliteStatement& operator=(const CSqliteStatement&) = delete;
    ~CSqliteStatement();

    void BindText(int index, const std::string& utf8);
    // true for a row, false at the end; throws for a damaged file.
    bool Step();

    int ColumnCount() const;
    std::string ColumnText(int column) const;
    sqlite3_stmt* Handle() const { return m_statement; }

    // Throws the exception that fits SQLite's result code.
    [[noreturn]] static void Throw(sqlite3* db, int code, const CString& fileName);

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
    CString m_strFileName;
};

} // namespace platform::dao
