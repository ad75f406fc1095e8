// The toll calculator of CHighwayTollDlg: the toll database, its lookups
// and the route text.

#include "highwaytolldlg.h"
#include "interchangemarks.h"
#include "tollchain.h"
#include "tollresultdlg.h"

#include "foundation/contentssettings.h"
#include "foundation/dblatlong.h"
#include "foundation/numbertext.h"
#include "platform/dao/daodatabase.h"
#include "platform/dao/daoexception.h"
#include "platform/dao/daofields.h"
#include "platform/dao/daorecordset.h"
#include "platform/files/fileattributes.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"


using platform::text::Cp932Literal;

namespace {

constexpr const char* kConnect = ";PWD=QRMWZPLDXBNJ4";
constexpr const char* kTableNames[] = {"Inter", "Jct", "Rosen", "Ryokin"};
// A lookup key is the four-digit road number followed by the interchange number, here road 8000
// and interchange 001. OnOK accepts this key alone as both departure and arrival.
constexpr const char* kFlatRateKey = "8000001";
constexpr LONG kFlatRateToll = 700;

const char* Text(const char* utf8) { return Cp932Literal(utf8).c_str(); }

// Compared as 64-bit numbers held at the range's end: a damaged key past 32
// bits cut to its low bits would pass as another road or interchange.
LONGLONG KeyValue(const CString& key) { return SaturatedAtoi64(key.view()); }

CString Field(const CDaoRecordset& set, const char* name) { return FieldText(set.GetFieldValue(name)); }

// Seeks one text key on an index; a failed seek is a missing row.
bool SeekText(CDaoRecordset& set, const char* index, const CString& key)
{
    // Seek searches the current index, so the index has to be chosen first. It also needs a
    // table-type recordset, which is how OpenRecordsets opens all of them.
    set.SetCurrentIndex(index);
    COleVariant value(key);
    return set.Seek("=", &value);
}

// Every lookup leaves its recordset on the first record.
void Rewind(CDaoRecordset& set)
{
    // MoveFirst raises an exception on a recordset without records, so an empty table is left as
    // it is.
    if (set.GetRecordCount() > 0)
        set.MoveFirst();
}

// The road numbers of a group are named by one row: 8000-8039 by 8000,
// 7000-7699 by their hundred.
CString RoadGroupNumber(const CString& roadNo)
{
    // The integer division drops the last two digits: 7245 / 100 * 100 gives 7200, and 8012
    // becomes 8000. A number outside both ranges is passed on unchanged, as text, so that leading
    // zeros survive.
    const LONGLONG number = KeyValue(roadNo);
    CString group;
    if (number >= 8000 && number <= 8039)
        group = "8000";
    else if (number >= 7000 && number <= 7699)
        group.Format("%d", static_cast<int>(number / 100 * 100));
    else
        group = roadNo;
    return group;
}

} // namespace

void CHighwayTollDlg::GetTollDbPath()
{
    // Without an area the path keeps its former value. Settings that fail to load empty it, which
    // OpenTollDatabase then reports as missing data.
    const CString* area = m_pDocument->GetAreaInfo();
    if (!area)
        return;
    try {
        m_strDbPath = CContentsSettings(area->GetString()).m_strHighwayTollDbFile;
    } catch (const CException&) {
        m_strDbPath.Empty();
    }
}

BOOL CHighwayTollDlg::OpenTollDatabase()
{
    if (m_strDbPath.IsEmpty() || GetFileAttributes(m_strDbPath) == INVALID_FILE_ATTRIBUTES) {
        AfxMessageBox(Text("高速道路料金データが見つかりません"));
        return FALSE;
    }
    try {
        m_pDatabase = std::make_unique<CDaoDatabase>();
        // Opened exclusively and read-only. When this throws, the unopened object stays in
        // m_pDatabase until CloseDatabase drops it or another attempt replaces it.
        m_pDatabase->Open(m_strDbPath, TRUE, TRUE, kConnect);
    } catch (const CDaoException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CHighwayTollDlg::OpenTableDefs()
{
    try {
        // The same index picks the name, the table definition and later the recordset, so
        // kTableNames has to keep the order of the table constants that the lookups pass to
        // Recordset.
        for (int table = 0; table < tableCount; ++table) {
            m_tableDefs[table] = std::make_unique<CDaoTableDef>(m_pDatabase.get());
            m_tableDefs[table]->Open(kTableNames[table]);
        }
    } catch (const CDaoException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CHighwayTollDlg::OpenRecordsets()
{
    try {
        for (int table = 0; table < tableCount; ++table) {
            m_recordsets[table] = std::make_unique<CDaoRecordset>(m_pDatabase.get());
            // The recordset is opened on its table definition, so OpenTableDefs must have
            // succeeded before. The table type is what makes the index seeks of the lookups
            // possible.
            m_recordsets[table]->Open(m_tableDefs[table].get(), dbOpenTable, 0);
        }
    } catch (const CDaoException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CHighwayTollDlg::IsDatabaseOpen() const
{
    // All recordsets must be open: an opening that stopped half way counts as closed.
    for (const auto& set : m_recordsets)
        if (!set || !set->IsOpen())
            return FALSE;
    return TRUE;
}

void CHighwayTollDlg::CloseDatabase()
{
    // Taken down in the reverse order of opening: recordsets, then the table definitions they were
    // opened on, then the database under both. Each step tests for null and for open, so this also
    // cleans up after a partial opening and may be called twice.
    for (auto& set : m_recordsets) {
        if (set && set->IsOpen())
            set->Close();
        set.reset();
    }
    for (auto& tableDef : m_tableDefs) {
        if (tableDef && tableDef->IsOpen())
            tableDef->Close();
        tableDef.reset();
    }
    if (m_pDatabase && m_pDatabase->IsOpen())
        m_pDatabase->Close();
    m_pDatabase.reset();
    m_pIcMarks.reset();
    m_pEndpointMarks.reset();
}

CString CHighwayTollDlg::GetRoadNo(const CString& roadName)
{
    CDaoRecordset& set = Recordset(tableRosen);
    CString roadNo;
    // A name that is not in the table gives an empty road number.
    if (SeekText(set, "IdxRoName", roadName))
        roadNo = Field(set, "RoNo");
    Rewind(set);
    return roadNo;
}

CString CHighwayTollDlg::GetRoadName(const CString& roadNo)
{
    CDaoRecordset& set = Recordset(tableRosen);
    CString name;
    // The number is first reduced to its group's row, so 7245 is shown under the name stored for
    // 7200. An unknown road gives an empty name.
    if (SeekText(set, "IdxRoNo", RoadGroupNumber(roadNo)))
        name = Field(set, "RoName");
    Rewind(set);
    return name;
}

CString CHighwayTollDlg::GetIcName(const CString& roadNo, const CString& icNo)
{
    // Read forward within the road only: past it another road may use the
    // same interchange number.
    CDaoRecordset& set = Recordset(tableInter);
    CString name;
    // The seek lands on a row of the road and MoveNext follows the current index, so the road's
    // rows come one after another. If none has the interchange number, the name stays empty.
    if (SeekText(set, "IdxRoNo", roadNo)) {
        for (; !set.IsEOF() && Field(set, "RoNo") == roadNo; set.MoveNext()) {
            if (Field(set, "IcNo") == icNo) {
                name = Field(set, "IcName");
                break;
            }
        }
    }
    Rewind(set);
    return name;
}

bool CHighwayTollDlg::GetIcPosition(const CString& name, double& latitude, double& longitude)
{
    CDaoRecordset& set = Recordset(tableInter);
    bool found = false;
    if (SeekText(set, "IdxIcName", name)) {
        const COleVariant a = set.GetFieldValue("IcLat"), b = set.GetFieldValue("IcLong");
        ULONGLONG decoded = 0;
        // Null coordinates and pairs that do not decode count as not found, and the caller's
        // latitude and longitude then stay untouched.
        if (a.vt != VT_NULL && b.vt != VT_NULL &&
            DecodeDbLatLong(static_cast<DWORD>(FieldLong(a)), static_cast<DWORD>(FieldLong(b)), decoded)) {
            // The low 32 bits hold the latitude and the high 32 the longitude, each a signed count
            // of 1/3600000 degree; the casts to LONG restore the sign. A value of 126000000 is
            // 35.0 degrees.
            latitude = static_cast<LONG>(decoded & 0xFFFFFFFF) / 3600000.0;
            longitude = static_cast<LONG>(decoded >> 32) / 3600000.0;
            // A longitude past the date line is brought round by one full turn: 190.0 becomes
            // -170.0.
            if (longitude > 180.0)
                longitude -= 360.0;
            else if (longitude < -180.0)
                longitude += 360.0;
            found = true;
        }
    }
    Rewind(set);
    return found;
}

bool CHighwayTollDlg::FindIcKey(const CString& name, CString& key, bool& half)
{
    CDaoRecordset& set = Recordset(tableInter);
    const bool found = SeekText(set, "IdxIcName", name);
    if (found) {
        // Road and interchange number are joined as text, so road 1010 and interchange 005 give
        // 1010005. Both outputs are written only when the name is found.
        key = Field(set, "RoNo") + Field(set, "IcNo");
        half = Field(set, "IcHalf") == "1";
    }
    Rewind(set);
    return found;
}

CString CHighwayTollDlg::GetIcKey(const CString& name)
{
    CString key;
    bool half = false;
    // The flag is only ever raised here, never lowered, so that after one call for each end it
    // tells whether either of them is a half interchange. OnOK copies it and clears it.
    if (FindIcKey(name, key, half) && half)
        m_bHalfIc = TRUE;
    return key;
}

BOOL CHighwayTollDlg::LookupToll(const CString& pairKey)
{
    CDaoRecordset& set = Recordset(tableRyokin);
    BOOL found = FALSE;
    if (SeekText(set, "IdxKey", pairKey)) {
        m_lToll = FieldLong(set.GetFieldValue("Toll"));
        m_lDistance = FieldLong(set.GetFieldValue("Dist"));
        // A row whose toll and distance are both zero counts as no result, though the members have
        // by then been overwritten. A zero toll with a distance is a valid result.
        found = m_lToll != 0 || m_lDistance != 0;
    }
    Rewind(set);
    return found;
}

void CHighwayTollDlg::BuildRouteText(const CString& pairKey)
{
    CDaoRecordset& set = Recordset(tableJct);
    CString chain;
    if (SeekText(set, "IdxKey", pairKey))
        chain = Field(set, "JCTs");
    Rewind(set);
    // The direction set by OnOK tells whether the stored chain runs from the arrival.
    BuildRoute(chain, m_nDirection != 0);
}

CString CHighwayTollDlg::NameForRoute(const CString& roadNo)
{
    return Text("（") + GetRoadName(roadNo) + Text("）");
}

// Tokens: first RRRRJJJ or RRRR, middle IIIRRRRJJJ or RRRR, last IIIRRRR
// or RRRR, where III enters and JJJ leaves road RRRR. A chain stored from
// the arrival is read from its end, each token's characters and its
// entry and exit mirrored, so that the text still runs from the departure.
void CHighwayTollDlg::BuildRoute(const CString& chain, bool bFromArrival)
{
    const CString arrow = Text("→"), line = "\r\n";
    CString text = m_strDepartureName;
    CString ordered = chain;
    // The whole text is reversed before it is cut, so that the length limits also hold from the
    // other end. A blank-free chain of 24 digits is cut 7, 10 and 7 either way; reversing each
    // token again below restores its digits.
    if (bFromArrival)
        ordered.MakeReverse();
    const std::vector<CString> tokens = SplitTollChain(ordered);
    for (size_t i = 0; i < tokens.size(); ++i) {
        CString token = tokens[i];
        if (bFromArrival)
            token.MakeReverse();
        // A sole token counts as first and not as last.
        const bool first = i == 0, last = !first && i + 1 == tokens.size();
        // Where the token stands in the chain as stored decides its layout.
        const bool storedFirst = bFromArrival ? last : first, storedLast = bFromArrival ? first : last;
        const int length = token.GetLength();
        CString entry, road, exit;
        if (length == 4) {
            road = token;
        } else if (length == 7 && storedFirst) {
            road = token.Left(4);
            exit = token.Mid(4, 3);
        } else if (length == 7 && storedLast) {
            entry = token.Left(3);
            road = token.Mid(3, 4);
        } else if (length == 10 && !first && !last) {
            entry = token.Left(3);
            road = token.Mid(3, 4);
            exit = token.Mid(7, 3);
        } else {
            // A token of any other length or place adds nothing to the text, but it still counts
            // when first and last are determined.
            continue;
        }
        // Travelled backwards, the stored entry is where the road is left. The stored last token
        // 0071020 read from the arrival becomes the first: road 1020, left at interchange 007.
        if (bFromArrival)
            std::swap(entry, exit);
        // A token of four digits carries no interchange. In the middle of the route, a road named
        // "*" is left out of the text.
        if (length == 4) {
            if (first)
                text += arrow + NameForRoute(road);
            else if (last)
                text += line + arrow + NameForRoute(road) + arrow + m_strArrivalName;
            else if (GetRoadName(road) != "*")
                text += line + arrow + NameForRoute(road);
        } else if (first) {
            text += arrow + NameForRoute(road) + arrow + GetIcName(road, exit);
        } else if (last) {
            text += line + arrow + GetIcName(road, entry) + arrow + NameForRoute(road) + arrow + m_strArrivalName;
        } else {
            text += line + arrow + GetIcName(road, entry) + arrow + NameForRoute(road) + arrow + GetIcName(road, exit);
        }
    }
    m_strRouteText = text;
}

void CHighwayTollDlg::OnOK()
{
    if (m_strDepartureName.IsEmpty()) {
        AfxMessageBox(Text("出発ＩＣを入力してください。"));
        return;
    }
    if (m_strArrivalName.IsEmpty()) {
        AfxMessageBox(Text("到着ＩＣを入力してください。"));
        return;
    }
    if (!IsDatabaseOpen())
        return;
    // Both keys are fetched before the flag is read, since either call may raise it.
    const CString departureKey = GetIcKey(m_strDepartureName), arrivalKey = GetIcKey(m_strArrivalName);
    const bool half = m_bHalfIc;
    // Every calculation judges its own pair.
    m_bHalfIc = FALSE;
    if (KeyValue(departureKey) == KeyValue(arrivalKey)) {
        // Equal keys end the calculation unless both are the flat-rate key. That trip takes its
        // fixed toll without a table lookup, and its zero distance makes the result dialog show
        // dashes for distance and time.
        if (departureKey != kFlatRateKey || arrivalKey != kFlatRateKey) {
            AfxMessageBox(Text("出発と到着が同一のインターチェンジです。"));
            return;
        }
        m_lToll = kFlatRateToll;
        m_lDistance = 0;
        m_strRouteText = m_strDepartureName + Text("→") + NameForRoute("8000") + Text("→") + m_strArrivalName;
        ShowResult();
        return;
    }
    CString pairKey;
    // A pair is looked up with the smaller key first. Departure 1020007 and arrival 1010005 give
    // 10100051020007 with direction 1, so the chain is read backwards. With a half interchange the
    // departure stays in front whatever the order, and the chain is read as stored.
    if (half || KeyValue(departureKey) < KeyValue(arrivalKey)) {
        pairKey = departureKey + arrivalKey;
        m_nDirection = 0;
    } else {
        pairKey = arrivalKey + departureKey;
        m_nDirection = 1;
    }
    if (!LookupToll(pairKey)) {
        AfxMessageBox(Text("指定された区間では料金の計算ができません。\n他の区間を指定してください。"));
        return;
    }
    // Asked only after the lookup succeeded, so the warning appears just for a pair that has a
    // result to show.
    if (half)
        AfxMessageBox(Text("ハーフインターが選択されました。\nハーフインターを選択した場合、"
                           "不適切な経由地で計算される場合があります。"));
    // The roads of the two interchanges chosen, not the road boxes, which
    // may since show other roads without another interchange chosen.
    const CString departureRoad = departureKey.Left(4);
    // On a single road there is no junction to name, so the chain table is not consulted.
    if (departureRoad == arrivalKey.Left(4)) {
        m_strRouteText = m_strDepartureName + Text("→") + NameForRoute(departureRoad) + Text("→") + m_strArrivalName;
    } else {
        BuildRouteText(pairKey);
    }
    ShowResult();
}

void CHighwayTollDlg::ShowResult()
{
    // The result dialog reads toll, distance, names and route from this object, so all of them
    // must be set before this call.
    CTollResultDlg result(this);
    result.DoModal();
}
