#include "kivtextlist.h"

#include "mapshape.h"

#include "foundation/dmstext.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace control98 {

namespace {

constexpr char kFieldSeparator = '\t';
constexpr size_t kFieldsWithoutData = 7;
constexpr size_t kFieldsWithData = 8;
constexpr size_t kMostDigits = 9;
constexpr double kMsecPerDegree = 3600000.0;
constexpr double kLatitudeLimit = 90.0;
constexpr double kLongitudeLimit = 360.0;

std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t end = line.find(kFieldSeparator, start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return fields;
        start = end + 1;
    }
}

// An unsigned decimal of at most 9 digits: what "%u" writes.
bool ReadUnsigned(std::string_view field, UINT& value)
{
    if (field.empty() || field.size() > kMostDigits)
        return false;
    value = 0;
    for (const char ch : field) {
        if (ch < '0' || ch > '9')
            return false;
        value = value * 10 + static_cast<UINT>(ch - '0');
    }
    return true;
}

// "degrees/minutes/milliseconds", three whole numbers that may carry a sign,
// as the writer gives them; the angle within the limit.
bool ReadAngle(std::string_view field, double limit, double& degrees)
{
    size_t part = 0;
    size_t digits = 0;
    for (size_t i = 0; i < field.size(); ++i) {
        const char ch = field[i];
        if (ch == '/') {
            if (digits == 0 || ++part > 2)
                return false;
            digits = 0;
        } else if (ch == '-' && (i == 0 || field[i - 1] == '/')) {
            continue;
        } else if (ch < '0' || ch > '9' || ++digits > kMostDigits) {
            return false;
        }
    }
    if (part != 2 || digits == 0)
        return false;
    degrees = ParseDmsText(std::string(field).c_str());
    return std::isfinite(degrees) && std::fabs(degrees) <= limit;
}

// The angle to the nearest millisecond of arc as "d/m/ms", every part
// carrying the angle's sign. Rounding, not truncation, makes a position
// read from the file write back the same text, so that saving again loses
// nothing.
CString FormatAngle(double degrees)
{
    const double milliseconds = std::clamp(std::round(degrees * kMsecPerDegree), -2147483647.0, 2147483647.0);
    const CDms dms = MsecToDms(static_cast<LONG>(milliseconds));
    CString text;
    text.Format("%d/%d/%d", static_cast<int>(dms.degrees), static_cast<int>(dms.minutes),
                static_cast<int>(dms.milliseconds));
    return text;
}

// A title or data string as one field: what would split the line becomes
// a blank.
CString AsField(const CString& text)
{
    CString field(text);
    field.Replace('\t', ' ');
    field.Replace('\r', ' ');
    field.Replace('\n', ' ');
    return field;
}

} // namespace

CKivTextList::~CKivTextList() { m_pCurrentText.reset(); }

BOOL CKivTextList::Add(CMapObject* object)
{
    if (auto* mark = dynamic_cast<CMapMark*>(object))
        mark->SetHidden(m_bHideNewTexts);
    return CKivOverlayList::Add(object);
}

void CKivTextList::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    CKivOverlayList::Draw(pDC, projection, mapper);
    if (IsVisible() && pDC && m_pCurrentText)
        m_pCurrentText->Draw(pDC, projection, mapper);
}

CMapObject* CKivTextList::ParseLine(const CString& line)
{
    const std::vector<std::string_view> fields = SplitFields(line.view());
    if (fields.size() != kFieldsWithoutData && fields.size() != kFieldsWithData)
        return nullptr;
    double latitude = 0.0;
    double longitude = 0.0;
    UINT placement = 0;
    UINT leader = 0;
    if (!ReadAngle(fields[1], kLatitudeLimit, latitude) || !ReadAngle(fields[2], kLongitudeLimit, longitude) ||
        !ReadUnsigned(fields[3], placement) || !ReadUnsigned(fields[4], leader))
        return nullptr;
    double leaderLatitude = 0.0;
    double leaderLongitude = 0.0;
    if (leader != 0 && (!ReadAngle(fields[5], kLatitudeLimit, leaderLatitude) ||
                        !ReadAngle(fields[6], kLongitudeLimit, leaderLongitude)))
        return nullptr;

    auto* const text = new CMapShape(CLatLong(latitude, longitude), CString(fields[0]), 1, nullptr, nullptr);
    // Only left (0) and right (1) are placements; any other number stands right.
    text->SetPlacement(placement == 0 ? 0 : 1);
    if (leader != 0) {
        const CLatLong leaderPoint(leaderLatitude, leaderLongitude);
        text->SetLeader(TRUE, &leaderPoint);
    }
    if (fields.size() == kFieldsWithData)
        text->SetData(CString(fields[7]));
    return text;
}

BOOL CKivTextList::FormatLine(CMapObject* object, CString& out)
{
    const auto* mark = dynamic_cast<const CMapMark*>(object);
    if (!mark)
        return FALSE;
    const CLatLong position = mark->GetPosition();
    CLatLong leaderPoint;
    const BOOL leader = mark->GetLeader(&leaderPoint);
    const CLatLong& tail = leader ? leaderPoint : position;
    CString line;
    line.Format("%s\t%s\t%s\t%u\t%d\t%s\t%s", AsField(mark->GetTitle()).GetString(),
                FormatAngle(position.latitude).GetString(), FormatAngle(position.longitude).GetString(),
                mark->GetPlacement(), leader ? 1 : 0, FormatAngle(tail.latitude).GetString(),
                FormatAngle(tail.longitude).GetString());
    if (!mark->GetData().IsEmpty()) {
        line += kFieldSeparator;
        line += AsField(mark->GetData());
    }
    line += '\n';
    out = line;
    return TRUE;
}

} // namespace control98
