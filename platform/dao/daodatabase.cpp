/*
 * Opens SQLite files behind a DAO-style interface and checks that tables exist. CDaoDatabase::Open
 * maps the name to a native path, locks the file through a descriptor of its own, opens the
 * connection and then compares any stored password. A step that fails its check releases what was
 * taken and throws CDaoException. Close ends the connection before giving up the lock.
 * CDaoTableDef::Open relies on the database being open and borrows its connection.
 */
#include "daodatabase.h"

#include "daoexception.h"
#include "jetlike.h"
#include "jetsql.h"
#include "sqlitestatement.h"

#include "platform/files/nativepath.h"
#include "platform/files/regularfile.h"
#include "platform/text/cp932.h"

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::dao {

std::string IndexStorageName(std::string_view utf8Table, std::string_view utf8Index)
{
    // SQLite index names share one namespace per database, so the table prefix keeps equal index
    // names apart: "Orders" and "ByDate" give "Orders/ByDate".
    return std::string(utf8Table) + "/" + std::string(utf8Index);
}

bool HasTable(sqlite3* db, const std::string& utf8Table)
{
    // NOCASE ignores case for ASCII letters only. Binding the name means quotes in it need no
    // escaping.
    CSqliteStatement statement(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", "");
    statement.BindText(1, utf8Table);
    return statement.Step();
}

} // namespace platform::dao

using namespace platform::dao;

namespace {

// The text after ";PWD=" up to the next ';', or none.
CString ConnectPassword(const CString& connect)
{
    // The upper-case copy serves only to find the key; the password is cut from the original and
    // keeps its case.
    CString upper = connect;
    upper.MakeUpper();
    const int at = upper.Find(";PWD=");
    if (at < 0)
        return CString();
    // Skips the 5 characters of ";PWD=". In "X;pwd=abc;Y=1" the key is at 1, the rest is "abc;Y=1"
    // and the result "abc".
    const CString rest = connect.Mid(at + 5);
    const int end = rest.Find(';');
    return end < 0 ? rest : rest.Left(end);
}

} // namespace

CDaoDatabase::~CDaoDatabase() { Close(); }

void CDaoDatabase::Open(LPCTSTR lpszName, BOOL bExclusive, BOOL bReadOnly, LPCTSTR lpszConnect)
{
    // Runs first, so a failed Open leaves the object closed instead of on its former database.
    Close();
    const CString name = lpszName ? lpszName : "";
    const std::string native = platform::files::NativePath(name.view());
    const int fd = native.empty() ? -1 : platform::files::OpenRegularFile(native, bReadOnly ? O_RDONLY : O_RDWR);
    if (fd < 0) {
        CString message;
        message.Format("Could not find file '%s'.", name.GetString());
        throw CDaoException(kDaoFileNotFound, message);
    }
    // Shared openers coexist, while an exclusive one tolerates no other. LOCK_NB makes a conflict
    // fail at once instead of waiting.
    if (::flock(fd, (bExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        CString message;
        message.Format("Could not use '%s'; file already in use.", name.GetString());
        throw CDaoException(kDaoFileInUse, message);
    }
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is not created. NOMUTEX means that two threads
    // must not use the connection at once.
    const int flags = (bReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(native.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed.
        sqlite3_close(db);
        ::close(fd);
        CString message;
        message.Format("Could not find file '%s'.", name.GetString());
        throw CDaoException(kDaoFileNotFound, message);
    }
    // Stored before the try block so that Close in the handler can release the connection and the
    // lock.
    m_db = db;
    m_lockFd = fd;
    m_strName = name;
    try {
        RegisterJetLike(db);
        // Reading the catalogue finds a file that is no database.
        CString stored;
        if (HasTable(db, kPasswordTable)) {
            CSqliteStatement statement(db, std::string("SELECT password FROM ") + kPasswordTable, name);
            if (statement.Step())
                stored = CString(platform::text::Utf8ToCp932(statement.ColumnText(0)));
        }
        // The connect string matters only when a non-empty password is stored.
        if (!stored.IsEmpty() && stored.Compare(ConnectPassword(lpszConnect ? lpszConnect : "")) != 0)
            throw CDaoException(kDaoNotValidPassword, "Not a valid password.");
    } catch (const CDaoException&) {
        Close();
        throw;
    }
}

void CDaoDatabase::Close()
{
    // The null and -1 checks allow repeated calls. sqlite3_close_v2 accepts unfinished statements
    // and frees the connection once the last is finalised.
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    // Closing the descriptor drops the lock taken in Open.
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
    m_strName.Empty();
}

void CDaoTableDef::Open(LPCTSTR lpszName)
{
    Close();
    const CString name = lpszName ? lpszName : "";
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        throw CDaoException(kDaoObjectClosed, "Object invalid or no longer set.");
    // The lookup uses the folded UTF-8 name, while m_strName keeps the caller's spelling and is
    // set only once the table is found.
    if (!HasTable(m_pDatabase->GetConnection(), FoldIdentifier(platform::text::Cp932ToUtf8(name.view())))) {
        CString message;
        message.Format("Cannot find the input table or query '%s'.",
                       name.GetString());
        throw CDaoException(kDaoTableNotFound, message);
    }
    m_strName = name;
}
