/*
 * Copies a whole table or query result into memory on opening and serves moves, field reads and
 * seeks from that copy. Open fills a fresh Rows through Load and installs it only once loading has
 * succeeded, so a failed open leaves the recordset closed. The current record is a row number that
 * runs from -1, before the first row, to the row count, past the last. SetCurrentIndex reorders
 * the loaded rows so that Seek can bisect them, and so must come before it. The Find methods let
 * the database judge the criteria again and map the hits back to the loaded rows.
 */
#include "daorecordset.h"

#include "daodatabase.h"
#include "daoexception.h"
#include "jetsql.h"
#include "sqlitestatement.h"

#include "platform/com/bstr.h"
#include "platform/text/cp932.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <strings.h>
#include <unordered_set>
#include <variant>
#include <vector>

using namespace platform::dao;

namespace {

// A text cell views its bytes in the recordset's text store.
using Cell = std::variant<std::monostate, long long, double, std::string_view>;

// Keeps the texts of a recordset's cells in a few large blocks that never
// move, so that loading a row allocates nothing per text.
class TextStore {
public:
    // Copies the bytes into the current block, or into a new one when they do not fit, and leaves
    // the rest of the old block unused. Earlier views stay valid because a block is never resized.
    // A text of 100000 bytes gets a block of exactly that size, so m_left ends at 0 and the next
    // text that is not empty starts another block.
    std::string_view Keep(const char* text, size_t length)
    {
        if (length > m_left) {
            const size_t size = std::max(length, kBlockSize);
            m_blocks.push_back(std::make_unique<char[]>(size));
            m_next = m_blocks.back().get();
            m_left = size;
        }
        // An empty text can arrive as a null pointer, and m_next is null before the first block;
        // memcpy must not see either.
        if (length > 0)
            std::memcpy(m_next, text, length);
        const std::string_view kept(m_next, length);
        m_next += length;
        m_left -= length;
        return kept;
    }

private:
    static constexpr size_t kBlockSize = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_next = nullptr;
    size_t m_left = 0;
};

struct Field {
    std::string table;  // UTF-8, folded; empty for a computed column
    std::string name;
    // Taken from the declared column type; makes Value return VT_BOOL instead of a number.
    bool boolean = false;
};

// Nulls first, then numbers by value, then text by its bytes: SQLite's order.
int CompareCells(const Cell& a, const Cell& b)
{
    // Integers (index 1) and doubles (index 2) share a rank, so that 2 and 2.5 are compared by
    // value and not by type.
    const auto rank = [](const Cell& cell) { return cell.index() == 0 ? 0 : cell.index() == 3 ? 2 : 1; };
    if (rank(a) != rank(b))
        return rank(a) < rank(b) ? -1 : 1;
    if (a.index() == 3)
        return std::get<3>(a).compare(std::get<3>(b)) < 0 ? -1 : std::get<3>(a) == std::get<3>(b) ? 0 : 1;
    // Two integers are compared without going through double, which would make 9007199254740993
    // equal to 9007199254740992.
    if (a.index() == 1 && b.index() == 1)
        return std::get<1>(a) < std::get<1>(b) ? -1 : std::get<1>(a) == std::get<1>(b) ? 0 : 1;
    // Two nulls also get this far; both count as 0.0 and so compare equal.
    const auto number = [](const Cell& cell) {
        return cell.index() == 1 ? static_cast<double>(std::get<1>(cell)) : cell.index() == 2 ? std::get<2>(cell) : 0.0;
    };
    return number(a) < number(b) ? -1 : number(a) == number(b) ? 0 : 1;
}

// A text value's UTF-8 bytes go to text, which the cell views.
Cell CellFromVariant(const VARIANT& value, std::string& text)
{
    // The string behind text must outlive the cell and stay where it is. A type not listed here,
    // VT_EMPTY and VT_NULL among them, gives a null cell, which sorts before every value.
    switch (value.vt) {
    case VT_I2: return static_cast<long long>(value.iVal);
    case VT_I4: return static_cast<long long>(value.lVal);
    case VT_BOOL: return static_cast<long long>(value.boolVal);
    case VT_R4: return static_cast<double>(value.fltVal);
    case VT_R8: return value.dblVal;
    case VT_BSTR:
        text = platform::text::Cp932ToUtf8(platform::com::CStringFromBstr(value.bstrVal).view());
        return std::string_view(text);
    default: return std::monostate();
    }
}

// Brings a caller's name into the form in which names are looked up here; a null name is treated
// as an empty one.
std::string NameOf(LPCTSTR name) { return FoldIdentifier(platform::text::Cp932ToUtf8(name ? name : "")); }

std::string Unbracketed(std::string name)
{
    // The size check keeps a lone bracket from counting as both ends. "[a]" gives "a", and only
    // one pair is removed.
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        return name.substr(1, name.size() - 2);
    return name;
}

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// SQLite tells two columns of one name apart in some joins (a right join)
// by calling the second "name:1"; Jet keeps the table's name for both.
std::string FieldName(sqlite3_stmt* handle, int column)
{
    const std::string name = sqlite3_column_name(handle, column);
    const char* origin = sqlite3_column_origin_name(handle, column);
    // A computed column has no origin, so its name or alias is kept as it is.
    if (!origin)
        return name;
    // For "name:1" with origin "name", numbered is "name" and number is "1", so the origin is
    // returned. An alias such as "name:x" fails the digit test and is kept. Without a colon
    // numbered is the whole name and number is empty; the min keeps substr from being asked for a
    // place past the end, where it would throw.
    const std::string_view numbered = std::string_view(name).substr(0, name.find(':'));
    const std::string_view number = std::string_view(name).substr(std::min(name.size(), numbered.size() + 1));
    const bool renumbered = numbered == origin && !number.empty() &&
                            std::all_of(number.begin(), number.end(), [](unsigned char ch) { return std::isdigit(ch); });
    return renumbered ? std::string(origin) : name;
}

[[noreturn]] void ThrowNoRecord() { throw CDaoException(kDaoNoCurrentRecord, "No current record."); }

} // namespace

// The loaded rows and the state that belongs to them. cells holds fields.size() entries for each
// row, and for a table recordset rowids runs parallel to the rows. An empty table name marks the
// rows of a statement; the methods tell the two kinds apart by it.
struct CDaoRecordset::Rows {
    std::vector<Field> fields;
    std::vector<Cell> cells;            // row by row
    // Must live as long as cells, because the text cells point into it.
    TextStore texts;                    // what the text cells view
    std::vector<long long> rowids;      // table recordsets
    std::string table;                  // table recordsets, UTF-8 folded
    // Kept so that FindFrom can run the same statement again, with the same parameters, as a
    // subquery.
    TranslatedSql source;               // snapshots
    // Places in fields, leading index column first; empty until SetCurrentIndex has succeeded,
    // which is how Seek knows that no index is chosen.
    std::vector<size_t> indexColumns;   // of the current index
    // -1 is before the first row and Count() is past the last; with no rows, 0 is already the end.
    long position = 0;
    CString fileName;

    // Six cells over three fields make two rows; the test for no fields avoids a division by zero.
    long Count() const { return fields.empty() ? 0 : static_cast<long>(cells.size() / fields.size()); }
    // Does not check its arguments: callers must have a valid row and column. With three fields,
    // row 2 and column 1 is cell 7.
    const Cell& At(long row, size_t column) const { return cells[static_cast<size_t>(row) * fields.size() + column]; }

    // Reads every row of the statement; with rowid first, that column is the
    // row's rowid and not a field.
    void Load(CSqliteStatement& statement, bool rowid)
    {
        sqlite3_stmt* handle = statement.Handle();
        const int first = rowid ? 1 : 0;
        for (int column = first; column < statement.ColumnCount(); ++column) {
            Field field;
            // Null for a computed column, which therefore has no table name and cannot be found by
            // a qualified one.
            const char* table = sqlite3_column_table_name(handle, column);
            field.table = table ? table : "";
            field.name = FieldName(handle, column);
            const char* declared = sqlite3_column_decltype(handle, column);
            // A computed column has no declared type either, so a yes/no result of an expression
            // is read as a plain number.
            field.boolean = declared && (strcasecmp(declared, "BOOLEAN") == 0 || strcasecmp(declared, "YESNO") == 0);
            fields.push_back(std::move(field));
        }
        while (statement.Step()) {
            if (rowid)
                rowids.push_back(sqlite3_column_int64(handle, 0));
            for (int column = first; column < statement.ColumnCount(); ++column) {
                switch (sqlite3_column_type(handle, column)) {
                case SQLITE_INTEGER: cells.emplace_back(static_cast<long long>(sqlite3_column_int64(handle, column))); break;
                case SQLITE_FLOAT: cells.emplace_back(sqlite3_column_double(handle, column)); break;
                case SQLITE_NULL: cells.emplace_back(std::monostate()); break;
                default: {
                    // Text and blobs both come here. The text must be asked for before its length,
                    // as that call may convert the value and change the byte count. SQLite's
                    // pointer does not survive the next Step, hence the copy into texts.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(handle, column));
                    const auto length = static_cast<size_t>(sqlite3_column_bytes(handle, column));
                    cells.emplace_back(texts.Keep(text, text ? length : 0));
                }
                }
            }
        }
    }

    // Jet names a field that two tables of the statement share by its
    // table too; such a field answers only to the qualified name.
    size_t FindField(LPCTSTR lpszName) const
    {
        // "[t].[c]" is split at its last dot into table "t" and column "c"; a name without a dot
        // leaves the table empty, and then fields of every table are considered.
        const std::string name = NameOf(lpszName);
        const size_t dot = name.rfind('.');
        const std::string table = dot == std::string::npos ? "" : Unbracketed(name.substr(0, dot));
        const std::string column = Unbracketed(dot == std::string::npos ? name : name.substr(dot + 1));
        size_t found = fields.size();
        int matches = 0;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (!SameName(fields[i].name, column) || (!table.empty() && !SameName(fields[i].table, table)))
                continue;
            // The search goes on after the first hit, because a second one makes the name
            // ambiguous.
            if (++matches == 1)
                found = i;
        }
        // No match and several matches end in the same error, so a caller cannot tell an unknown
        // name from an ambiguous one by the number.
        if (matches != 1) {
            CString message;
            message.Format("Item not found in this collection: %s.", lpszName ? lpszName : "");
            throw CDaoException(kDaoItemNotFound, message);
        }
        return found;
    }

    // Each value is made where it is returned: assigning a made one would
    // copy its string once more.
    COleVariant Value(long row, size_t column) const
    {
        const Cell& cell = At(row, column);
        switch (cell.index()) {
        case 0: {
            COleVariant null;
            null.vt = VT_NULL;
            return null;
        }
        case 1: {
            const long long number = std::get<1>(cell);
            // Any number but 0 is true, so a stored 1 and a stored -1 both read as VARIANT_TRUE.
            if (fields[column].boolean)
                return COleVariant(static_cast<SHORT>(number ? VARIANT_TRUE : VARIANT_FALSE), VT_BOOL);
            // A number that does not fit VT_I4, such as 3000000000, is handed out as a double
            // rather than cut off.
            if (number >= INT32_MIN && number <= INT32_MAX)
                return COleVariant(static_cast<LONG>(number));
            return COleVariant(static_cast<double>(number));
        }
        case 2: return COleVariant(std::get<2>(cell));
        default: return COleVariant(CString(platform::text::Utf8ToCp932(std::get<3>(cell))));
        }
    }
};

CDaoRecordset::CDaoRecordset(CDaoDatabase* pDatabase) : m_pDatabase(pDatabase) {}

CDaoRecordset::~CDaoRecordset() = default;

void CDaoRecordset::Open(int nOpenType, LPCTSTR lpszSQL, int)
{
    // The old rows go before anything is checked, so they are gone even when this call throws.
    Close();
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        throw CDaoException(kDaoObjectClosed, "Object invalid or no longer set.");
    sqlite3* db = m_pDatabase->GetConnection();
    auto rows = std::make_unique<Rows>();
    rows->fileName = m_pDatabase->GetName();
    if (nOpenType == dbOpenTable) {
        rows->table = Unbracketed(NameOf(lpszSQL));
        // Checked before the name is put into the SQL text, so that a missing table is reported
        // with its own error number and not as a statement that failed.
        if (!HasTable(db, rows->table)) {
            CString message;
            message.Format("Cannot find the input table or query '%s'.", lpszSQL ? lpszSQL : "");
            throw CDaoException(kDaoTableNotFound, message);
        }
        // The rowid comes first because Load takes column 0 as the row's key. Sorting by it fixes
        // the table order that the recordset starts in.
        CSqliteStatement statement(db, "SELECT _rowid_, * FROM [" + rows->table + "] ORDER BY _rowid_", rows->fileName);
        rows->Load(statement, true);
    } else {
        rows->source = TranslateJetSql(lpszSQL ? lpszSQL : "");
        CSqliteStatement statement(db, rows->source.sql, rows->fileName);
        // SQLite counts parameters from 1, the vector from 0.
        for (size_t i = 0; i < rows->source.parameters.size(); ++i)
            statement.BindText(static_cast<int>(i + 1), rows->source.parameters[i]);
        rows->Load(statement, false);
    }
    // Reached only with all rows loaded. The position is 0, which is the first record, or EOF when
    // there are none.
    m_rows = std::move(rows);
}

void CDaoRecordset::Open(CDaoTableDef* pTableDef, int nOpenType, int nOptions)
{
    if (!pTableDef || !pTableDef->IsOpen())
        throw CDaoException(kDaoObjectClosed, "Object invalid or no longer set.");
    Open(nOpenType == dbOpenTable ? dbOpenTable : nOpenType, pTableDef->GetName(), nOptions);
}

void CDaoRecordset::Close() { m_rows.reset(); }

BOOL CDaoRecordset::IsOpen() const { return m_rows != nullptr; }

// A closed recordset is at both ends at once, and so is an empty one, so a loop that runs until
// IsEOF ends at once for either.
BOOL CDaoRecordset::IsEOF() const { return !m_rows || m_rows->position >= m_rows->Count(); }

BOOL CDaoRecordset::IsBOF() const { return !m_rows || m_rows->position < 0 || m_rows->Count() == 0; }

void CDaoRecordset::MoveFirst()
{
    if (!m_rows || m_rows->Count() == 0)
        ThrowNoRecord();
    m_rows->position = 0;
}

void CDaoRecordset::MoveLast()
{
    if (!m_rows || m_rows->Count() == 0)
        ThrowNoRecord();
    m_rows->position = m_rows->Count() - 1;
}

void CDaoRecordset::MoveNext()
{
    // From the last row this steps to EOF, and only the next call throws. From BOF it steps to the
    // first row.
    if (IsEOF())
        ThrowNoRecord();
    ++m_rows->position;
}

void CDaoRecordset::MovePrev()
{
    // The mirror of MoveNext: from EOF this steps back to the last row, and from the first row to
    // BOF.
    if (IsBOF())
        ThrowNoRecord();
    --m_rows->position;
}

void CDaoRecordset::Move(long lRows)
{
    if (!m_rows)
        ThrowNoRecord();
    // With 5 rows and position 3, a move by 4 stops at 5 (EOF) and a move by -10 at -1 (BOF).
    // Unlike MoveNext, running past an end does not throw.
    m_rows->position = std::clamp(m_rows->position + lRows, -1L, m_rows->Count());
}

long CDaoRecordset::GetAbsolutePosition() const { return IsEOF() || IsBOF() ? -1 : m_rows->position; }

void CDaoRecordset::SetAbsolutePosition(long lPosition)
{
    // EOF and BOF cannot be set this way; they are reached only by moving.
    if (!m_rows || lPosition < 0 || lPosition >= m_rows->Count())
        throw CDaoException(kDaoInvalidArgument, "Invalid argument.");
    m_rows->position = lPosition;
}

long CDaoRecordset::GetRecordCount() const { return m_rows ? m_rows->Count() : 0; }

short CDaoRecordset::GetFieldCount() const { return m_rows ? static_cast<short>(m_rows->fields.size()) : 0; }

void CDaoRecordset::CheckCurrent() const
{
    // IsEOF is also true while closed, so after this returns m_rows may be used and the position
    // names a loaded row.
    if (IsEOF() || IsBOF())
        ThrowNoRecord();
}

COleVariant CDaoRecordset::GetFieldValue(LPCTSTR lpszName) const
{
    CheckCurrent();
    // The name is folded and searched for on every call; GetFieldIndex does that once for a loop
    // over many rows.
    return m_rows->Value(m_rows->position, m_rows->FindField(lpszName));
}

int CDaoRecordset::GetFieldIndex(LPCTSTR lpszName) const
{
    // Needs an open recordset but no current record, so places can be looked up even when the
    // result is empty.
    if (!m_rows)
        ThrowNoRecord();
    return static_cast<int>(m_rows->FindField(lpszName));
}

size_t CDaoRecordset::CheckedIndex(int nIndex) const
{
    // The record is checked before the index, so at EOF a bad index gives 3021 and not 3265.
    CheckCurrent();
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_rows->fields.size()) {
        CString message;
        message.Format("Item not found in this collection: %d.", nIndex);
        throw CDaoException(kDaoItemNotFound, message);
    }
    return static_cast<size_t>(nIndex);
}

COleVariant CDaoRecordset::GetFieldValue(int nIndex) const
{
    return m_rows->Value(m_rows->position, CheckedIndex(nIndex));
}

CString CDaoRecordset::GetFieldText(int nIndex) const
{
    const Cell& cell = m_rows->At(m_rows->position, CheckedIndex(nIndex));
    // Index 3 is the text alternative of Cell; the other kinds give an empty string.
    return cell.index() == 3 ? CString(platform::text::Utf8ToCp932(std::get<3>(cell))) : CString();
}

void CDaoRecordset::SetCurrentIndex(LPCTSTR lpszIndex)
{
    if (!m_rows || m_rows->table.empty())
        throw CDaoException(kDaoOperationNotSupported, "Operation is not supported for this type of object.");
    Rows& rows = *m_rows;
    sqlite3* db = m_pDatabase->GetConnection();
    const std::string stored = IndexStorageName(rows.table, NameOf(lpszIndex));
    CSqliteStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? AND tbl_name = ?",
                            rows.fileName);
    exists.BindText(1, stored);
    exists.BindText(2, rows.table);
    if (!exists.Step()) {
        CString message;
        message.Format("'%s' isn't an index in this table.", lpszIndex ? lpszIndex : "");
        throw CDaoException(kDaoNotAnIndex, message);
    }
    CSqliteStatement columns(db, "SELECT name FROM pragma_index_info(?) ORDER BY seqno", rows.fileName);
    columns.BindText(1, stored);
    std::vector<size_t> indexColumns;
    // FindField takes CP932 and converts it back. If it throws, the rows still have their old
    // order and index, as nothing has been changed yet.
    while (columns.Step())
        indexColumns.push_back(rows.FindField(CString(platform::text::Utf8ToCp932(columns.ColumnText(0)))));
    // Rows in the index's order, equal keys in table order.
    std::vector<long> order(static_cast<size_t>(rows.Count()));
    // Row numbers are sorted instead of rows, so each row's cells are moved just once, afterwards.
    std::iota(order.begin(), order.end(), 0L);
    // The first column that differs decides: (1, 5) comes before (2, 0). Seek bisects with the
    // same CompareCells, so the two must keep agreeing on the order.
    std::stable_sort(order.begin(), order.end(), [&](long a, long b) {
        for (size_t column : indexColumns)
            if (const int compared = CompareCells(rows.At(a, column), rows.At(b, column)))
                return compared < 0;
        return false;
    });
    std::vector<Cell> cells;
    std::vector<long long> rowids;
    cells.reserve(rows.cells.size());
    for (long row : order) {
        for (size_t column = 0; column < rows.fields.size(); ++column)
            cells.push_back(std::move(rows.cells[static_cast<size_t>(row) * rows.fields.size() + column]));
        // The rowids follow their rows; otherwise FindFrom would stop at the wrong records after a
        // reordering.
        rowids.push_back(rows.rowids[static_cast<size_t>(row)]);
    }
    rows.cells = std::move(cells);
    rows.rowids = std::move(rowids);
    rows.indexColumns = std::move(indexColumns);
    rows.position = 0;
}

BOOL CDaoRecordset::Seek(LPCTSTR lpszComparison, COleVariant* pKey1, COleVariant* pKey2, COleVariant* pKey3)
{
    if (!m_rows || m_rows->table.empty())
        throw CDaoException(kDaoOperationNotSupported, "Operation is not supported for this type of object.");
    Rows& rows = *m_rows;
    if (rows.indexColumns.empty())
        throw CDaoException(kDaoNoCurrentIndex, "Operation invalid without a current index.");
    std::vector<Cell> keys;
    // The text keys view these strings. A fixed array is used so that they do not move while keys
    // grows.
    std::array<std::string, 3> keyTexts;
    // A null pointer is skipped and later keys move up: with pKey1 and pKey3 given, the second key
    // is compared with the index's second column.
    for (COleVariant* key : {pKey1, pKey2, pKey3})
        if (key)
            keys.push_back(CellFromVariant(*key, keyTexts[keys.size()]));
    if (CString(lpszComparison).Compare("=") != 0 || keys.empty() || keys.size() > rows.indexColumns.size())
        throw CDaoException(kDaoInvalidArgument, "Invalid argument.");
    // Compares only as many leading columns as there are keys, so an index of three columns can be
    // searched by its first alone.
    const auto compareKeys = [&](long row) {
        for (size_t k = 0; k < keys.size(); ++k)
            if (const int compared = CompareCells(rows.At(row, rows.indexColumns[k]), keys[k]))
                return compared;
        return 0;
    };
    // Narrows down to the first row that is not below the keys. For 10, 20, 20, 30 and key 20,
    // middle is 2, then 1, then 0, and low ends at 1, the first of the equal rows.
    long low = 0, high = rows.Count();
    while (low < high) {
        const long middle = low + (high - low) / 2;
        if (compareKeys(middle) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    // low equals Count() when every row is below the keys, so it is tested before the row is read.
    const bool found = low < rows.Count() && compareKeys(low) == 0;
    rows.position = found ? low : 0;
    return found;
}

BOOL CDaoRecordset::FindFirst(LPCTSTR lpszFilter) { return FindFrom(0, lpszFilter); }

BOOL CDaoRecordset::FindNext(LPCTSTR lpszFilter)
{
    // At EOF the start lies past the last row and nothing is found. When closed, IsBOF is true, so
    // m_rows is not touched here and FindFrom throws.
    return FindFrom(IsBOF() ? 0 : m_rows->position + 1, lpszFilter);
}

BOOL CDaoRecordset::FindFrom(long lStart, LPCTSTR lpszFilter)
{
    if (!m_rows || !m_pDatabase->IsOpen())
        throw CDaoException(kDaoObjectClosed, "Object invalid or no longer set.");
    Rows& rows = *m_rows;
    // The database decides the criteria, over the same rows in the same order.
    const TranslatedSql criteria = TranslateJetSql(lpszFilter ? lpszFilter : "");
    std::vector<std::string> parameters = criteria.parameters;
    std::string sql;
    if (!rows.table.empty()) {
        // Column 0 is the verdict on the row and column 1 its rowid, as the loop below reads them.
        sql = "SELECT (" + criteria.sql + "), _rowid_ FROM [" + rows.table + "]";
    } else {
        std::string source = rows.source.sql;
        // The statement is put in parentheses, where a closing semicolon would be a syntax error:
        // "SELECT a FROM t; " becomes "SELECT a FROM t".
        while (!source.empty() && (source.back() == ';' || std::isspace(static_cast<unsigned char>(source.back()))))
            source.pop_back();
        // The criteria are selected, not put in a WHERE, so that every row comes back and counting
        // the steps gives its number among the loaded rows.
        sql = "SELECT (" + criteria.sql + ") FROM (" + source + ")";
        // Parameters are bound by place, and the criteria stand before the source in the text, so
        // theirs come first.
        parameters.insert(parameters.end(), rows.source.parameters.begin(), rows.source.parameters.end());
    }
    CSqliteStatement statement(m_pDatabase->GetConnection(), sql, rows.fileName);
    for (size_t i = 0; i < parameters.size(); ++i)
        statement.BindText(static_cast<int>(i + 1), parameters[i]);
    // Table rows are known by their rowids, a statement's rows by their order.
    std::unordered_set<long long> matches;
    // Criteria that come out as null read as 0 and count as not met.
    for (long long row = 0; statement.Step(); ++row)
        if (sqlite3_column_int64(statement.Handle(), 0) != 0)
            matches.insert(rows.table.empty() ? row : sqlite3_column_int64(statement.Handle(), 1));
    // Walks the recordset's own order, which an index may have changed. With rowids 7, 3, 9 and
    // matches 3 and 9, a start at 0 stops at position 1 and the next find at 2.
    for (long row = std::max(lStart, 0L); row < rows.Count(); ++row) {
        const long long key = rows.table.empty() ? row : rows.rowids[static_cast<size_t>(row)];
        if (matches.count(key)) {
            rows.position = row;
            return TRUE;
        }
    }
    return FALSE;
}
