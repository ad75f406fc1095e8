/*
 * Finds the shape of a road link in a database with two tables. GetLinkShape first has FindLink
 * look up the link's shape ID in one table, then seeks that ID in the other and unscrambles the
 * text it finds. The constructor opens everything; after a failure the pointers are null, the
 * lookups find nothing and the error code tells why. Lookups move the current record of the shared
 * recordsets, so two must not run at once.
 */
#include "atisdatabase.h"

#include "platform/dao/daoexception.h"
#include "platform/dao/daofields.h"
#include "platform/text/cp932.h"

#include <algorithm>

using platform::text::Cp932Literal;

namespace {

constexpr const char* kDataTable = "ATISDATA";
constexpr const char* kInfoTable = "ATISINFO";
constexpr const char* kLinkIndex = "MeshLink";
constexpr const char* kShapeIndex = "ID";
constexpr const char* kConnect = ";PWD=QRMWZPLDXBNJ4";
constexpr size_t kAlphabetLength = 20;

// Fields by position.
constexpr int kInfoDirection = 2, kInfoShapeId = 6;
constexpr int kDataPointCount = 1, kDataShape = 2;

void Rewind(CDaoRecordset& set)
{
    // MoveFirst fails on a recordset without records.
    if (set.GetRecordCount() > 0)
        set.MoveFirst();
}

} // namespace

const CShapeAlphabets& SampleShapeAlphabets()
{
    static const CShapeAlphabets alphabets{"KQXVTZMWRHJYBGNDPSLF", "0123456789 -+,.:;/#*"};
    return alphabets;
}

std::string UnscrambleShapeText(std::string_view stored, const CShapeAlphabets& alphabets)
{
    const std::string_view from = std::string_view(alphabets.scrambled).substr(0, kAlphabetLength);
    const std::string_view to = alphabets.plain;
    // The stored text runs backwards, so it is reversed before its characters are replaced. With
    // the alphabets "AB" and "12", a stored "ABx" becomes "xBA" and then "x21": a character
    // outside the alphabet stays as it is.
    std::string text(stored.rbegin(), stored.rend());
    for (char& ch : text) {
        const size_t at = from.find(ch);
        if (at != std::string_view::npos && at < to.size())
            ch = to[at];
    }
    return text;
}

CAtisDatabase::CAtisDatabase(const CString& path, const CShapeAlphabets& alphabets)
    : m_strPath(path), m_alphabets(alphabets)
{
    // Open can fail halfway, with some objects made and others not; Close copes with each state
    // and leaves them all null.
    if (!Open())
        Close();
}

CAtisDatabase::~CAtisDatabase() { Close(); }

BOOL CAtisDatabase::Open()
{
    try {
        m_pDatabase = std::make_unique<CDaoDatabase>();
        m_pDatabase->Open(m_strPath, TRUE, TRUE, kConnect);
        m_pDataDef = std::make_unique<CDaoTableDef>(m_pDatabase.get());
        m_pDataDef->Open(kDataTable);
        m_pInfoDef = std::make_unique<CDaoTableDef>(m_pDatabase.get());
        m_pInfoDef->Open(kInfoTable);
        m_pData = std::make_unique<CDaoRecordset>(m_pDatabase.get());
        m_pData->Open(m_pDataDef.get(), dbOpenTable);
        m_pInfo = std::make_unique<CDaoRecordset>(m_pDatabase.get());
        m_pInfo->Open(m_pInfoDef.get(), dbOpenTable);
        // A damaged file fails here, where it can be told, rather than in
        // the middle of drawing the records.
        m_pInfo->SetCurrentIndex(kLinkIndex);
        m_pData->SetCurrentIndex(kShapeIndex);
        // Fields are read by position, so the tables need at least 7 and 3 of them. Throwing here
        // sends a table that is too narrow through the same error path as a failed open.
        if (m_pInfo->GetFieldCount() <= kInfoShapeId || m_pData->GetFieldCount() <= kDataShape)
            throw CDaoException(kDaoItemNotFound, "Item not found in this collection.");
    } catch (const CDaoException& e) {
        m_nErrorCode = e.m_pErrorInfo->m_lErrorCode;
        return FALSE;
    }
    m_nErrorCode = 0;
    return TRUE;
}

void CAtisDatabase::Close()
{
    // Recordsets go first, then table definitions, then the database, because each was made from
    // the one after it. The tests for null and open let this run after a partial Open and again
    // from the destructor.
    for (auto* set : {&m_pInfo, &m_pData})
        if (*set && (*set)->IsOpen())
            (*set)->Close();
    m_pInfo.reset();
    m_pData.reset();
    for (auto* def : {&m_pInfoDef, &m_pDataDef})
        if (*def && (*def)->IsOpen())
            (*def)->Close();
    m_pInfoDef.reset();
    m_pDataDef.reset();
    if (m_pDatabase && m_pDatabase->IsOpen())
        m_pDatabase->Close();
    m_pDatabase.reset();
}

LONG CAtisDatabase::FindLink(int roadClass, LONG meshCode, LONG linkNo, LONG& direction)
{
    // Set before any return, so the caller gets 1 when the link is not found.
    direction = 1;
    if (!m_pInfo)
        return 0;
    LONG shapeId = 0;
    m_pInfo->SetCurrentIndex(kLinkIndex);
    Rewind(*m_pInfo);
    COleVariant mesh(meshCode), link(linkNo), kind(static_cast<LONG>(roadClass));
    // The keys go in the order mesh, link, class, which differs from the order of the parameters;
    // Seek matches them by position to the fields of the current index.
    if (m_pInfo->Seek("=", &mesh, &link, &kind)) {
        direction = FieldLong(m_pInfo->GetFieldValue(kInfoDirection));
        shapeId = FieldLong(m_pInfo->GetFieldValue(kInfoShapeId));
    }
    // A Seek that finds nothing leaves no valid current record, so the set is put back on its
    // first one.
    Rewind(*m_pInfo);
    return shapeId;
}

BOOL CAtisDatabase::GetLinkShape(int roadClass, LONG meshCode, LONG linkNo, LONG& direction, LONG& pointCount,
                                 std::string& shape)
{
    const LONG shapeId = FindLink(roadClass, meshCode, linkNo, direction);
    // An ID of 0 stands for no shape, whether the link is missing or its record holds 0. On FALSE
    // pointCount and shape keep the caller's values.
    if (shapeId == 0 || !m_pData)
        return FALSE;
    m_pData->SetCurrentIndex(kShapeIndex);
    COleVariant key(shapeId);
    if (!m_pData->Seek("=", &key))
        return FALSE;
    pointCount = FieldLong(m_pData->GetFieldValue(kDataPointCount));
    shape = UnscrambleShapeText(FieldText(m_pData->GetFieldValue(kDataShape)).view(), m_alphabets);
    return TRUE;
}

const char* CAtisDatabase::GetErrorText(LONG code)
{
    // A code not listed gets the general failure text, and so does the 0 that Open sets on
    // success, so ask only after a failure.
    switch (code) {
    case 3024: return Cp932Literal("データベースファイルがありません。").c_str();
    case 3025: return Cp932Literal("これ以上オープンできません。").c_str();
    case 3026: return Cp932Literal("ディスク空き容量が足りません。").c_str();
    default: return Cp932Literal("データベースのオープンに失敗しました。").c_str();
    }
}
