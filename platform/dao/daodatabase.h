#pragma once
// CDaoDatabase and CDaoTableDef: a database file of the system (Jet in the
// original, SQLite here) opened as the old engine opened it. The file is
// named by a stored path; "exclusive" is an advisory lock on the file that
// every open of this layer, in any process, respects; a database may carry
// a password that the connect string ";PWD=..." must give. Names and SQL
// are CP932, as everywhere in the system. One thread at a time; the
// recordsets of a database are used on the thread that opened it.

#include "platform/core/cstring.h"

struct sqlite3;

class CDaoDatabase {
public:
    CDaoDatabase() = default;
    CDaoDatabase(const CDaoDatabase&) = delete;
    CDaoDatabase& operator=(const CDaoDatabase&) = delete;
    virtual ~CDaoDatabase();

    // Throws CDaoException: 3024 for a missing file, 3045 when the lock
    // cannot be had, 3031 for a wrong or missing password, 3343 for a file
    // that is not a database. A database that is open is closed first.
    virtual void Open(LPCTSTR lpszName, BOOL bExclusive = FALSE, BOOL bReadOnly = FALSE, LPCTSTR lpszConnect = "");
    virtual void Close();
    BOOL IsOpen() const { return m_db != nullptr; }
    CString GetName() const { return m_strName; }

    // The connection, for this layer's recordsets; null while closed.
    sqlite3* GetConnection() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    int m_lockFd = -1;
    CString m_strName;
};

class CDaoTableDef {
public:
    explicit CDaoTableDef(CDaoDatabase* pDatabase) : m_pDatabase(pDatabase) {}
    virtual ~CDaoTableDef() = default;

    // Throws CDaoException 3078 when the database has no such table.
    virtual void Open(LPCTSTR lpszName);
    virtual void Close() { m_strName.Empty(); }
    BOOL IsOpen() const { return !m_strName.IsEmpty(); }
    CString GetName() const { return m_strName; }

    CDaoDatabase* m_pDatabase;

private:
    CString m_strName;
};

namespace platform::dao {

// The table that holds a database's password, and the name under which a
// table's named index is kept, as the database builder writes them.
inline constexpr const char* kPasswordTable = "kiv_database";
std::string IndexStorageName(std::string_view utf8Table, std::string_view utf8Index);

// Whether the database has a table of that (UTF-8, folded) name.
bool HasTable(sqlite3* db, const std::string& utf8Table);

} // namespace platform::dao
