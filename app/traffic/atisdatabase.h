#pragma once
// CAtisDatabase: the link database of the traffic information, opened
// read-only and exclusive for one decoding. It answers which shape (a
// text of mesh positions) a link of a road class has, from two tables:
// ATISINFO (index "MeshLink": secondary mesh code, link number, road class;
// field 2 the direction flag, field 6 the shape identifier) and ATISDATA
// (index "ID": shape identifier; field 1 the point count, field 2 the shape
// text). The shape texts are stored scrambled: a substitution between two
// 20-character alphabets that come with the data, then reversed.
// User-interface thread only.

#include "platform/core/cstring.h"
#include "platform/dao/daodatabase.h"
#include "platform/dao/daorecordset.h"

#include <memory>
#include <string>
#include <string_view>

// The substitution of the shape texts: a character of the first alphabet
// stands for the character at the same place of the second.
struct CShapeAlphabets {
    std::string scrambled;
    std::string plain;
};

// The alphabets of the sample atlas's link database (data/sample/src/atis).
const CShapeAlphabets& SampleShapeAlphabets();

// A stored shape text made readable: each character found among the first
// 20 of the scrambled alphabet becomes its plain partner, any other is kept
// as it is, and the whole is reversed.
std::string UnscrambleShapeText(std::string_view stored, const CShapeAlphabets& alphabets);

// Road classes of the links.
enum : int { kAtisGeneralRoad = 0, kAtisUrbanExpressway = 1, kAtisIntercityExpressway = 2 };

class CAtisDatabase {
public:
    // Opens the database at the stored path; on failure the error code
    // tells why.
    CAtisDatabase(const CString& path, const CShapeAlphabets& alphabets);
    virtual ~CAtisDatabase();
    CAtisDatabase(const CAtisDatabase&) = delete;
    CAtisDatabase& operator=(const CAtisDatabase&) = delete;

    BOOL Open();
    void Close();

    // The shape identifier of the link, 0 when it has none; the direction
    // flag is 1 for a link that runs as its shape is stored.
    LONG FindLink(int roadClass, LONG meshCode, LONG linkNo, LONG& direction);
    // The link's shape text made readable, with its stored point count.
    BOOL GetLinkShape(int roadClass, LONG meshCode, LONG linkNo, LONG& direction, LONG& pointCount,
                      std::string& shape);

    // 0 while open, else the Jet error number of the failed open.
    LONG GetErrorCode() const { return m_nErrorCode; }
    // The text the dialog shows for an open error code.
    static const char* GetErrorText(LONG code);

private:
    CString m_strPath;
    CShapeAlphabets m_alphabets;
    std::unique_ptr<CDaoDatabase> m_pDatabase;
    std::unique_ptr<CDaoTableDef> m_pDataDef, m_pInfoDef;
    std::unique_ptr<CDaoRecordset> m_pData, m_pInfo;
    LONG m_nErrorCode = 0;
};
