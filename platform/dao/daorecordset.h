#pragma once
// CDaoRecordset: the rows of a table or of a SELECT, read as the old engine
// gave them. Every recordset holds its rows in memory once it is open, so
// it can move anywhere (absolute positions, back and forth) and stays in
// the order it was opened in. A table recordset is in table order until
// an index is chosen, then in that index's order; after choosing an index
// and after a Seek that finds nothing the current record is the first.
// Field names are compared without case and with full-width letters and
// digits folded; a name that two tables of a join share is known only
// qualified ("table.field"). Text is CP932. One thread at a time.

#include "platform/com/olevariant.h"
#include "platform/core/cstring.h"

#include <memory>

class CDaoDatabase;
class CDaoTableDef;

enum : int { dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4 };
enum : int { dbForwardOnly = 0x100 };

class CDaoRecordset {
public:
    explicit CDaoRecordset(CDaoDatabase* pDatabase);
    CDaoRecordset(const CDaoRecordset&) = delete;
    CDaoRecordset& operator=(const CDaoRecordset&) = delete;
    virtual ~CDaoRecordset();

    // dbOpenTable with a table name, or dbOpenSnapshot / dbOpenDynaset
    // with a statement (both read alike). Throws CDaoException: 3078 for a
    // missing table, 3075 or 3061 for a statement the database refuses,
    // 3343 for a damaged file.
    virtual void Open(int nOpenType, LPCTSTR lpszSQL, int nOptions = 0);
    virtual void Open(CDaoTableDef* pTableDef, int nOpenType = dbOpenTable, int nOptions = 0);
    virtual void Close();
    BOOL IsOpen() const;

    BOOL IsEOF() const;
    BOOL IsBOF() const;
    // 3021 when there is no record to move to.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrev();
    // From the current record; beyond either end is EOF or BOF.
    void Move(long lRows);
    // 0-based; -1 at EOF or BOF. Setting a position out of range throws 3001.
    long GetAbsolutePosition() const;
    void SetAbsolutePosition(long lPosition);
    long GetRecordCount() const;

    short GetFieldCount() const;
    // VT_NULL for a null; text as VT_BSTR, whole numbers as VT_I4, yes/no
    // fields as VT_BOOL. 3265 for an unknown name or index, 3021 at EOF.
    COleVariant GetFieldValue(LPCTSTR lpszName) const;
    COleVariant GetFieldValue(int nIndex) const;
    // The field's text as FieldText (daofields.h) reads it from the value
    // (empty for a null or a number), without the variant's UTF-16 string
    // made and read back: what a reader of many rows' texts wants.
    // 3265 for an unknown index, 3021 at EOF.
    CString GetFieldText(int nIndex) const;
    // The place of the field of that name, for reading many rows by place;
    // 3265 for an unknown name.
    int GetFieldIndex(LPCTSTR lpszName) const;

    // Table recordsets only: 3800 for an unknown index, 3251 otherwise.
    void SetCurrentIndex(LPCTSTR lpszIndex);
    // Only "=" with one to three keys, for the leading fields of the
    // current index; 3019 without one.
    BOOL Seek(LPCTSTR lpszComparison, COleVariant* pKey1, COleVariant* pKey2 = nullptr,
              COleVariant* pKey3 = nullptr);
    // The first (after the current: the next) record for which the Jet
    // criteria hold; FALSE, not moving, when none does.
    BOOL FindFirst(LPCTSTR lpszFilter);
    BOOL FindNext(LPCTSTR lpszFilter);

    CDaoDatabase* m_pDatabase;

private:
    struct Rows;
    void CheckCurrent() const;
    size_t CheckedIndex(int nIndex) const;
    BOOL FindFrom(long lStart, LPCTSTR lpszFilter);

    std::unique_ptr<Rows> m_rows;
};
