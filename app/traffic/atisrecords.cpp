/*
 * Gives the traffic records their stored form, their display texts, their line on the map and
 * their pop-ups. Serialize runs down the class chain, base fields first, and the order of the
 * fields is the file format, for reading and writing alike. A congestion's line is computed on
 * first request from the link database and the document's projection, then kept with the record
 * until it is freed. The pop-up methods turn codes into text, fill the shared dialog's strings and
 * only then show or refresh its window.
 */
#include "atisrecords.h"

#include "atisdatabase.h"
#include "atisdocument.h"
#include "atispopupdlgs.h"

#include "foundation/arcmsec.h"
#include "foundation/meshcode.h"
#include "platform/core/archive.h"
#include "platform/text/cp932.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <type_traits>
#include <utility>

using platform::text::Cp932Literal;

namespace {

// Starts and lengths along a link count in steps of this size.
constexpr double kUnitMetres = 50.0;
// A length of 255 means "as far as the link goes", never 255 steps (12750 m), so it has to be
// tested before any arithmetic on a length.
constexpr DWORD kToEndOfLink = 255;
// Looked for in the hour alone; the minute then does not matter.
constexpr DWORD kNoEndTime = 255;
// Marks the number of a car park as unknown, whether it would be a rate or a count.
constexpr DWORD kNoCount = 127;

struct CodeText {
    DWORD code;
    const char* text;
};

// The codes have gaps, so the table is searched and not indexed; a new entry may go anywhere as
// long as its code is not yet used.
const CodeText kRegulations[] = {
    {0, "規制なし"}, {1, "規制"}, {2, "交通規制"}, {10, "通行止め"}, {11, "進入禁止"},
    {20, "右左折規制"}, {21, "右折禁止"}, {22, "左折禁止"}, {23, "直進禁止"}, {30, "速度制限"},
    {31, "１０キロ制限"}, {32, "２０キロ制限"}, {33, "３０キロ制限"}, {34, "４０キロ制限"},
    {35, "５０キロ制限"}, {36, "６０キロ制限"}, {37, "７０キロ制限"}, {38, "８０キロ制限"},
    {40, "車線規制"}, {41, "１車線規制"}, {42, "２車線規制"}, {43, "３車線規制"}, {44, "４車線規制"},
    {45, "追越車線規制"}, {46, "全車線規制"}, {50, "片側規制"}, {51, "片側交互通行"}, {52, "片側通行"},
    {60, "チェーン規制"}, {61, "チェーンの携行"}, {70, "オンランプ規制"}, {71, "入口閉鎖"}, {72, "入口制限"},
};
constexpr const char* kUnknownRegulation = "規制内容不明";

// Causes run in groups of consecutive codes.
struct CauseGroup {
    DWORD first;
    std::vector<const char*> texts;
};
// A text's place in its list gives its code: 98 is the third text of the group that starts at 96.
// Inserting a text in the middle therefore shifts the meaning of those after it; new ones belong
// at the end of a group, below the next group's first code.
const CauseGroup kCauses[] = {
    {96, {"事故", "車両事故", "人身事故", "故障車", "落下物", "車両火災", "道路障害", "パンク車両", "オイル漏れ",
          "横転事故", "物損事故", "荷崩れ"}},
    {128, {"工事", "電気工事", "ガス工事", "水道工事", "舗装工事", "歩道工事", "電話工事", "地下鉄工事",
           "下水道工事", "橋梁工事", "道路工事", "清掃作業", "樹木の伐採"}},
    {160, {"案内", "御警衛", "警護", "催し物", "パレード", "祭礼", "デモ", "歩行者天国", "マラソン", "博覧会",
           "警備", "国賓来日に伴う警備"}},
    {192, {"気象", "雪", "凍結", "強風", "雨", "霧", "風雪", "波浪", "高潮", "洪水", "雷", "なだれ",
           "光化学スモッグ", "大雨", "台風", "積雪", "大雪", "河川氾濫"}},
    {224, {"災害", "土砂崩れ", "落石", "火災", "ガス爆発", "ガス漏れ", "道路損壊", "道路冠水", "道路陥没",
           "沿道火災"}},
};
constexpr const char* kUnknownCause = "規制原因提供なし";

// Has to stay larger than the other regulation icon codes, because GetIconCode takes the smaller
// of two.
constexpr DWORD kIconOther = 93040;

struct StatusEntry {
    const char* text;
    DWORD icon;
};
// Indexed by the status itself, 0 to 3, so the order matters; from 4 on kUnknownStatus applies.
const StatusEntry kStatuses[] = {{"空車", 14510}, {"混雑", 14512}, {"満車", 14511}, {"閉鎖", 14513}};
const StatusEntry kUnknownStatus = {"不明", 14513};

// The source texts are UTF-8, while the dialogs and format strings work with CP932 bytes.
CString Text(const char* utf8) { return CString(Cp932Literal(utf8).c_str()); }

// Each field as a stored number of the type Stored (of its signedness); a
// loaded value the field cannot hold marks the file as damaged.
template <class Stored, class Field>
void SerializeAs(CArchive& ar, Field& field)
{
    // Storing casts without a check; the range is tested on loading only.
    if (ar.IsStoring()) {
        ar << static_cast<Stored>(field);
        return;
    }
    Stored value = 0;
    ar >> value;
    // A BYTE field stored as a WORD shows the need: a loaded 300 would silently become 44 without
    // this test. The field keeps its old value when the exception is thrown.
    if (!std::in_range<Field>(value))
        throw CArchiveException(CArchiveException::generic);
    field = static_cast<Field>(value);
}

// Signed fields travel as LONG and the others as DWORD. The comma fold runs from left to right, so
// the argument order is the order in the file; reordering a call makes existing files unreadable.
template <class... Fields>
void Serialize32(CArchive& ar, Fields&... fields)
{
    (SerializeAs<std::conditional_t<std::is_signed_v<Fields>, LONG, DWORD>>(ar, fields), ...);
}

// The year and the five byte-sized parts each take a WORD in the file.
void SerializeTime(CArchive& ar, CAtisTime& t)
{
    SerializeAs<WORD>(ar, t.wYear);
    for (BYTE* field : {&t.bMonth, &t.bDay, &t.bHour, &t.bMinute, &t.bSecond})
        SerializeAs<WORD>(ar, *field);
}

void SerializeTexts(CArchive& ar, std::initializer_list<CString*> texts)
{
    for (CString* text : texts) {
        if (ar.IsStoring())
            ar << *text;
        else
            ar >> *text;
    }
}

// The positions of a shape text: whole numbers separated by blanks, taken
// in (x, y) pairs; a last number without its partner is dropped.
std::vector<std::pair<DWORD, DWORD>> ShapePairs(std::string_view text)
{
    std::vector<DWORD> numbers;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        // std::from_chars does not skip blanks itself.
        while (p < end && *p == ' ')
            ++p;
        DWORD value = 0;
        const auto [next, error] = std::from_chars(p, end, value);
        // Anything that is not a number, or one too large for a DWORD, ends the reading; the
        // numbers before it still count. Blanks at the end of the text stop here too.
        if (error != std::errc() || next == p)
            break;
        numbers.push_back(value);
        p = next;
    }
    std::vector<std::pair<DWORD, DWORD>> pairs;
    // "10 20 30" gives the single pair (10, 20). Writing the test as i + 1 keeps it right for an
    // empty list, where size() - 1 would wrap.
    for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        pairs.emplace_back(numbers[i], numbers[i + 1]);
    return pairs;
}

CLatLong MeshPosition(LONG meshCode, DWORD x, DWORD y)
{
    double latitude = 0.0, longitude = 0.0;
    LatLongFromMeshCode(2, static_cast<DWORD>(meshCode), x, y, latitude, longitude);
    return CLatLong(latitude, longitude);
}

struct PlanePoint {
    double x, y;
};

PlanePoint Between(const PlanePoint& a, const PlanePoint& b, double fraction)
{
    return {a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction};
}

// The stretch of the polyline between two distances from its start (both
// within its length); zero-length segments are stepped over.
std::vector<PlanePoint> CutStretch(const std::vector<PlanePoint>& line, double from, double to)
{
    // Empty also means "start not reached yet". For a line through x = 0, 100 and 200, the stretch
    // from 50 to 150 comes out as 50, 100, 150: cut start, inner corner, cut end.
    std::vector<PlanePoint> stretch;
    double walked = 0.0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const double length = std::hypot(line[i + 1].x - line[i].x, line[i + 1].y - line[i].y);
        // Skipped because the fractions below divide by the length.
        if (length <= 0.0)
            continue;
        const double segmentEnd = walked + length;
        if (stretch.empty() && from <= segmentEnd)
            stretch.push_back(Between(line[i], line[i + 1], (from - walked) / length));
        if (!stretch.empty()) {
            // Tested in the same pass that found the start, since both cuts may lie on one
            // segment. Equal distances give the same point twice.
            if (to <= segmentEnd) {
                stretch.push_back(Between(line[i], line[i + 1], (to - walked) / length));
                return stretch;
            }
            stretch.push_back(line[i + 1]);
        }
        walked = segmentEnd;
    }
    // Reached with nothing when the line has fewer than two distinct points.
    return stretch;
}

// A pop-up is made on first use and refreshed afterwards: one window per
// list, captioned anew for each record.
void ShowRecordPopup(CDialog& popup, CAtisDocument* pDoc, const CString* title = nullptr)
{
    // Creating the window already transfers the strings, so only an existing one needs UpdateData.
    // The caller must have filled the dialog's members before.
    if (!popup.GetSafeHwnd())
        popup.Create(0, pDoc ? pDoc->GetPopupParent() : nullptr);
    else
        popup.UpdateData(FALSE);
    // OnInitDialog sets the caption only at creation, so a reused window gets it here. Without a
    // title the template's caption stays.
    if (title)
        popup.SetWindowText(*title);
    popup.ShowWindow(SW_SHOW);
}

} // namespace

CAtisTime AtisLocalTime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    CAtisTime t;
    // tm_year counts from 1900 and tm_mon from 0: 98 and 0 become 1998 and 1.
    t.wYear = static_cast<WORD>(local.tm_year + 1900);
    t.bMonth = static_cast<BYTE>(local.tm_mon + 1);
    t.bDay = static_cast<BYTE>(local.tm_mday);
    t.bHour = static_cast<BYTE>(local.tm_hour);
    t.bMinute = static_cast<BYTE>(local.tm_min);
    t.bSecond = static_cast<BYTE>(local.tm_sec);
    return t;
}

// ---------------------------------------------------------------------------

void CAtisItem::Serialize(CArchive& ar)
{
    Serialize32(ar, m_dwWord1, m_nType, m_nMeshCode, m_color, m_nMarkSize);
    SerializeTime(ar, m_time);
}

// ---------------------------------------------------------------------------

void CAtisJam::Serialize(CArchive& ar)
{
    CAtisItem::Serialize(ar);
    // The computed shape is not stored; it is made again on demand after loading.
    Serialize32(ar, m_nLinkNo, m_nJamType, m_nLevel, m_nStart, m_nLength, m_nExtendedLength);
}

int CAtisJam::GetRoadClass() const
{
    // The class selects the road network in which GetLinkShape looks up the link number; types not
    // listed count as general roads.
    switch (m_nType) {
    case 0x02: case 0x05: case 0x14: case 0x22: return kAtisUrbanExpressway;
    case 0x03: case 0x06: case 0x15: case 0x23: return kAtisIntercityExpressway;
    default: return kAtisGeneralRoad;
    }
}

void CAtisJam::FreeShape()
{
    // References handed out by GetShape die here; the next GetShape computes the line anew.
    m_pShape.reset();
}

const std::vector<CLatLong>& CAtisJam::GetShape(CAtisDatabase* pDatabase, CAtisDocument* pDoc)
{
    // An empty result is kept as well, so a link that could not be found is not looked up again
    // until FreeShape. The arguments matter only on the call that computes.
    if (!m_pShape) {
        m_pShape = std::make_unique<Shape>();
        MakeShape(pDatabase, pDoc, *m_pShape);
    }
    return m_pShape->points;
}

void CAtisJam::MakeShape(CAtisDatabase* pDatabase, CAtisDocument* pDoc, Shape& shape) const
{
    LONG direction = 1, pointCount = 0;
    std::string text;
    if (!pDatabase || !pDoc ||
        !pDatabase->GetLinkShape(GetRoadClass(), m_nMeshCode, static_cast<LONG>(m_nLinkNo), direction, pointCount,
                                   text))
        return;
    std::vector<PlanePoint> line;
    for (const auto& [x, y] : ShapePairs(text)) {
        const CLatLong position = MeshPosition(m_nMeshCode, x, y);
        PlanePoint point{};
        // Lengths have to be measured in metres on the plane, not in degrees. One point that
        // cannot be projected gives up the whole line.
        if (!pDoc->LatLongToMeter(DegreesToMsec(position.latitude), DegreesToMsec(position.longitude), &point.x,
                                    &point.y))
            return;
        line.push_back(point);
    }
    // Start distances count in the direction of travel, so a link stored the other way round is
    // turned before anything is measured.
    if (direction != 1)
        std::reverse(line.begin(), line.end());
    double measured = 0.0;
    for (size_t i = 0; i + 1 < line.size(); ++i)
        measured += std::hypot(line[i + 1].x - line[i].x, line[i + 1].y - line[i].y);
    shape.computedLength = m_nLength;
    // Again in 50 m steps, rounded down but at least 1: 275 m gives 5 and 30 m gives 1.
    if (m_nLength == kToEndOfLink)
        shape.computedLength = measured >= kUnitMetres ? static_cast<DWORD>(measured * 0.02) : 1;
    // Both ends are held within the link. With start 2, length 3 and a link of 220 m, the stretch
    // runs from 100 m to 220 m instead of 250 m.
    const double from = std::clamp(m_nStart * kUnitMetres, 0.0, measured);
    const double to =
        m_nLength == kToEndOfLink ? measured : std::clamp(from + m_nLength * kUnitMetres, 0.0, measured);
    std::vector<PlanePoint> stretch;
    // Length 0 means not measured: the record gets a single point at its start. A link with just
    // one position has no segment to cut, so that position is used.
    if (m_nLength == 0) {
        if (!line.empty())
            stretch = CutStretch(line, from, from);
        if (stretch.empty() && line.size() == 1)
            stretch = line;
        // CutStretch returned the same point twice; one is enough. A list that is empty stays
        // empty.
        stretch.resize(std::min<size_t>(stretch.size(), 1));
    } else if (to > from) {
        stretch = CutStretch(line, from, to);
    }
    for (const PlanePoint& point : stretch) {
        LONG latitude = 0, longitude = 0;
        // All or nothing: a half-converted line is thrown away.
        if (!pDoc->MeterToLatLong(point.x, point.y, &latitude, &longitude)) {
            shape.points.clear();
            return;
        }
        shape.points.push_back(MsecToLatLong(latitude, longitude));
    }
}

CString CAtisJam::GetLevelText(DWORD level)
{
    return Text(level == 0 ? "渋滞" : level == 1 ? "混雑" : "渋滞不明");
}

CString CAtisJam::GetLengthText(DWORD length)
{
    if (length == kToEndOfLink)
        return Text("終端まで");
    if (length == 0)
        return Text("区間 未計測");
    // 19 steps give "約 950 m", 20 give "約 1.0 Km".
    const DWORD metres = length * static_cast<DWORD>(kUnitMetres);
    CString text;
    if (metres < 1000)
        text.Format(Cp932Literal("約 %d m").c_str(), static_cast<int>(metres));
    else
        text.Format(Cp932Literal("約 %.1f Km").c_str(), metres / 1000.0);
    return text;
}

void CAtisJam::ShowPopup(const CAtisPopups& popups)
{
    if (!popups.pJamDlg)
        return;
    popups.pJamDlg->m_strLength = GetLengthText(m_nLength);
    popups.pJamDlg->m_strLevel = GetLevelText(m_nLevel);
    ShowRecordPopup(*popups.pJamDlg, popups.pDoc);
}

// ---------------------------------------------------------------------------

void CAtisRegulation::Serialize(CArchive& ar)
{
    CAtisJam::Serialize(ar);
    Serialize32(ar, m_nRegulation, m_nCause, m_nEndHour, m_nEndMinute, m_nIconCode);
    // Storing and loading share this array. When loading, the texts reach the record only after
    // all four were read, so a file cut short leaves its old texts in place.
    PlaceTexts texts{GetDescription(), GetPlace(), GetUpstream(), GetDownstream()};
    SerializeTexts(ar, {&texts[0], &texts[1], &texts[2], &texts[3]});
    if (!ar.IsStoring())
        SetPlaceTexts(std::move(texts[0]), std::move(texts[1]), std::move(texts[2]), std::move(texts[3]));
}

void CAtisRegulation::SetPlaceTexts(CString description, CString place, CString upstream, CString downstream)
{
    // Records without any of these texts hold just a null pointer, which PlaceText answers with an
    // empty string.
    if (description.IsEmpty() && place.IsEmpty() && upstream.IsEmpty() && downstream.IsEmpty()) {
        m_pPlaceTexts.reset();
        return;
    }
    m_pPlaceTexts = std::make_unique<PlaceTexts>(
        PlaceTexts{std::move(description), std::move(place), std::move(upstream), std::move(downstream)});
}

const CString& CAtisRegulation::PlaceText(size_t index) const
{
    static const CString empty;
    return m_pPlaceTexts ? (*m_pPlaceTexts)[index] : empty;
}

CString CAtisRegulation::GetRegulationText(DWORD code)
{
    for (const CodeText& entry : kRegulations)
        if (entry.code == code)
            return Text(entry.text);
    return Text(kUnknownRegulation);
}

CString CAtisRegulation::GetCauseText(DWORD code)
{
    // The first comparison guards the unsigned subtraction against wrapping. Code 107 is the last
    // of its group; 108 falls through to the unknown text.
    for (const CauseGroup& group : kCauses)
        if (code >= group.first && code - group.first < group.texts.size())
            return Text(group.texts[code - group.first]);
    return Text(kUnknownCause);
}

DWORD CAtisRegulation::GetIconCode(DWORD regulation, DWORD cause)
{
    DWORD regulationIcon = kIconOther;
    if (regulation == 10 || regulation == 11)
        regulationIcon = 93020;
    else if (regulation == 70 || regulation == 72)
        regulationIcon = 93030;
    else if (regulation == 71)
        regulationIcon = 93032;
    DWORD causeIcon = kIconOther;
    // The second range stops at 138, so codes 139 and 140 have a cause text but keep the general
    // icon.
    if (cause >= 96 && cause <= 107)
        causeIcon = 93010;
    else if (cause >= 128 && cause <= 138)
        causeIcon = 93000;
    // The smaller code wins, so a specific icon beats the general one and, between two specific
    // ones, the numbering sets the priority: a closed road (93020) with works (93000) shows the
    // works icon.
    return std::min(regulationIcon, causeIcon);
}

CString CAtisRegulation::GetEndTimeText(DWORD hour, DWORD minute)
{
    if (hour == kNoEndTime)
        return Text("終了時刻不明");
    CString text;
    text.Format(Cp932Literal("%02d:%02d 終了").c_str(), static_cast<int>(hour), static_cast<int>(minute));
    return text;
}

void CAtisRegulation::ShowPopup(const CAtisPopups& popups)
{
    const CString title = Text("規制情報");
    // The larger dialog serves records with place names. If it is missing nothing is shown; there
    // is no falling back to the smaller one.
    if (HasPlaceNames()) {
        if (!popups.pRegulation2Dlg)
            return;
        CAtisRegulation2Dlg& dlg = *popups.pRegulation2Dlg;
        dlg.m_strRegulation = GetRegulationText(m_nRegulation);
        dlg.m_strEndTime = GetEndTimeText(m_nEndHour, m_nEndMinute);
        dlg.m_strCause = GetCauseText(m_nCause);
        dlg.m_strDescription = GetDescription();
        dlg.m_strPlace = GetPlace();
        dlg.m_strUpstream = GetUpstream();
        dlg.m_strDownstream = GetDownstream();
        // Needed for the first showing, when OnInitDialog reads it; the title passed below serves
        // the later ones.
        dlg.m_strTitle = title;
        ShowRecordPopup(dlg, popups.pDoc, &title);
        return;
    }
    if (!popups.pRegulationDlg)
        return;
    CAtisRegulationDlg& dlg = *popups.pRegulationDlg;
    dlg.m_strRegulation = GetRegulationText(m_nRegulation);
    dlg.m_strEndTime = GetEndTimeText(m_nEndHour, m_nEndMinute);
    dlg.m_strCause = GetCauseText(m_nCause);
    dlg.m_strTitle = title;
    ShowRecordPopup(dlg, popups.pDoc, &title);
}

// ---------------------------------------------------------------------------

void CAtisParking::Serialize(CArchive& ar)
{
    CAtisItem::Serialize(ar);
    Serialize32(ar, m_nX, m_nY, m_nIconId, m_nStatus, m_nRateFlag, m_nNumber);
    SerializeTexts(ar, {&m_strName});
}

CLatLong CAtisParking::GetPosition() const { return MeshPosition(m_nMeshCode, m_nX, m_nY); }

CString CAtisParking::GetStatusText(DWORD status)
{
    return Text(status < std::size(kStatuses) ? kStatuses[status].text : kUnknownStatus.text);
}

DWORD CAtisParking::GetStatusIcon(DWORD status)
{
    return status < std::size(kStatuses) ? kStatuses[status].icon : kUnknownStatus.icon;
}

CString CAtisParking::GetTitle() const
{
    CString line;
    // Tested before the rate flag, because 127 means unknown for rates and counts alike. Flag 0
    // with number 12 gives "駐車場情報 ［空き台数 12 台］".
    if (m_nNumber == kNoCount)
        line = Text("台数 不明／未計測");
    else if (m_nRateFlag == 1)
        line.Format("%s %d %s", Cp932Literal("満車率").c_str(), static_cast<int>(m_nNumber),
                    Cp932Literal("％").c_str());
    else
        line.Format("%s %d %s", Cp932Literal("空き台数").c_str(), static_cast<int>(m_nNumber),
                    Cp932Literal("台").c_str());
    CString title;
    title.Format(Cp932Literal("駐車場情報 ［%s］").c_str(), line.GetString());
    return title;
}

void CAtisParking::ShowPopup(const CAtisPopups& popups)
{
    if (!popups.pParkingDlg)
        return;
    CAtisParkingDlg& dlg = *popups.pParkingDlg;
    dlg.m_strName = m_strName;
    dlg.m_strStatus = GetStatusText(m_nStatus);
    dlg.m_strTitle = GetTitle();
    // The title changes with the numbers of each car park, so it is passed on every showing.
    ShowRecordPopup(dlg, popups.pDoc, &dlg.m_strTitle);
}

// ---------------------------------------------------------------------------

void CAtisNotice::Serialize(CArchive& ar)
{
    // The base part comes first here too, then the numbers, then the texts; loading relies on this
    // same order.
    CAtisItem::Serialize(ar);
    Serialize32(ar, m_nKind, m_nCategory);
    SerializeTexts(ar, {&m_strIssuer, &m_strText});
}
