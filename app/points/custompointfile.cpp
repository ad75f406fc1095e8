#include "custompointfile.h"

#include "archivefileio.h"

#include "app/map/kivmap.h"
#include "foundation/arcmsec.h"
#include "foundation/dmstext.h"
#include "foundation/filekind.h"
#include "foundation/freenumber.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/gdi/dc.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"
#include "platform/text/quotedfield.h"
#include "platform/text/textlines.h"
#include "platform/win/messagebox.h"
#include "platform/win/wnd.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

using platform::text::CharBytesAt;
using platform::text::Cp932Literal;
using platform::text::OnOneLine;
using platform::text::QuotedField;
using platform::text::TakeQuotedField;

namespace {

constexpr COLORREF kGenreGreen = RGB(0, 255, 0);
constexpr COLORREF kLinkBlue = RGB(0, 0, 255);
constexpr LONG kArchiveMarker = -1;
constexpr LONG kArchiveVersion = 1;
constexpr size_t kFieldLimit = 255;
constexpr size_t kMemoLimit = 4095;

// Archive counts of 1/3,600,000 degree.
CLatLong FromArchive(LONG latitude, LONG longitude) { return MsecToLatLong(latitude, longitude); }

// Degrees, minutes and thousandths of a second of the angle rounded to
// the thousandth: split from the degrees by truncation, 35/30/10999 read
// back came to 35/30/10998, one less with each save. The sign goes before
// the degrees, so that an angle less than a degree below 0 keeps it
// ("-0/30/0").
CString DmsField(double degrees)
{
    const LONG count = DegreesToFileMsec(degrees);
    const CDms dms = MsecToDms(count);
    CString text;
    text.Format(count < 0 ? "\"-%d/%d/%d\"" : "\"%d/%d/%d\"", std::abs(static_cast<int>(dms.degrees)),
                std::abs(static_cast<int>(dms.minutes)), std::abs(static_cast<int>(dms.milliseconds)));
    return text;
}

// The program's own quoted field (QuotedField) at line[i], read whole, and
// i moved past it and its comma; false, nothing taken, for any other field.
bool TakeWrittenField(std::string_view line, size_t& i, std::string& field)
{
    const size_t end = std::min(line.find('\n', i), line.size());
    std::string_view rest = line.substr(i, end - i);
    bool bLast = false;
    if (!TakeQuotedField(rest, field, bLast))
        return false;
    i = end - rest.size();
    return true;
}

// Splits a CSV line into its eight fields. A field as this program writes
// it -- in double quotes that stand right before a comma or the line's end,
// each quote of the text doubled -- is read whole: its commas, its quotes,
// its blanks, at any length. Every other field is read as the files always
// were: up to the next comma or line feed, every double quote dropped
// wherever it stands (so a field without quotes, or one with a quote alone
// inside it, reads as before), a double-byte character copied whole, and
// cut at its limit on a character boundary. The earlier writer quoted
// titles and memos too but never doubled a quote, so its lines read as
// before, except a title or memo that held a comma or two quotes in a row:
// that now reads as it was written instead of splitting the line.
std::vector<std::string> SplitCsvLine(std::string_view line)
{
    static constexpr size_t kLimits[8] = {kFieldLimit, kFieldLimit, kFieldLimit, kFieldLimit,
                                          kFieldLimit, kFieldLimit, kFieldLimit, kMemoLimit};
    std::vector<std::string> fields(8);
    size_t i = 0;
    for (size_t f = 0; f < fields.size(); ++f) {
        std::string& field = fields[f];
        if (TakeWrittenField(line, i, field))
            continue;
        bool full = false;
        while (i < line.size() && line[i] != ',' && line[i] != '\n') {
            const size_t bytes = CharBytesAt(line, i);
            if (line[i] != '"' && !full) {
                if (field.size() + bytes <= kLimits[f])
                    field.append(line.substr(i, bytes));
                else
                    full = true;
            }
            i += bytes;
        }
        if (i < line.size() && line[i] == ',')
            ++i;
    }
    return fields;
}

// Replaces each single-byte ch (never the second byte of a double-byte
// character) by the text.
std::string ReplaceChar(std::string_view text, char ch, std::string_view by)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t bytes = CharBytesAt(text, i);
        if (bytes == 1 && text[i] == ch)
            out.append(by);
        else
            out.append(text.substr(i, bytes));
        i += bytes;
    }
    return out;
}

LONG DecimalField(const std::string& field)
{
    const long value = std::strtol(field.c_str(), nullptr, 10);
    return static_cast<LONG>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

double DmsFieldValue(const std::string& field) { return ParseDmsText(field.c_str()); }

} // namespace

CPointRecord::CPointRecord(const CLatLong& position, const CString& title, int nShapeKind, int bLink,
                           const CString& target, const CString& location, const CString& linkTitle)
    : CMapLinkMarkEx(position, title, nShapeKind, bLink, target, location, linkTitle)
{
    m_labelPosition = m_named.m_position;
}

void CPointRecord::ShowLinkStyle()
{
    m_crText = GetLinkFlag() ? kLinkBlue : 0;
    m_bUnderline = GetLinkFlag() ? 1 : 0;
}

namespace {

// A count of milliseconds of arc as "%s%2d度%02d分%02d秒" with its
// hemisphere word; seconds of 59.95 and more show as the next minute.
CString FormatDmsPart(LONG count, const char* positive, const char* negative)
{
    const char* const prefix = count >= 0 ? positive : negative;
    CDms dms = MsecToDms(count < 0 ? -count : count);
    const double seconds = CarryTenthSeconds(dms);
    CString text;
    text.Format(Cp932Literal("%s%2d度%02d分%02d秒").c_str(), Cp932Literal(prefix).c_str(),
                static_cast<int>(dms.degrees), static_cast<int>(dms.minutes), static_cast<int>(seconds));
    return text;
}

} // namespace

CString FormatLatitudeDms(LONG latitude) { return FormatDmsPart(latitude, "北緯", "南緯"); }

CString FormatLongitudeDms(LONG longitude)
{
    if (longitude > 648000000)
        longitude -= 1296000000;
    return FormatDmsPart(longitude, "東経", "西経");
}

CString FormatLatLongDms(const CLatLong& position)
{
    return FormatLatitudeDms(DegreesToMsec(position.latitude)) + " " +
           FormatLongitudeDms(DegreesToMsec(position.longitude));
}

CPointRecord* CKivCustomPointFile::PointAt(int nIndex) const { return static_cast<CPointRecord*>(GetAt(nIndex)); }

void CKivCustomPointFile::AppendDefaultGenre()
{
    m_genres.push_back(PointGenre{0, CString(), kGenreGreen, 1});
}

void CKivCustomPointFile::StartNew()
{
    RemoveAll();
    ResetGenres();
    AppendDefaultGenre();
    m_nNextGenre = 1;
    m_strFileName = "default.rdc";
    m_bBound = 0;
}

void CKivCustomPointFile::ResetGenres()
{
    m_genres.clear();
    m_nGenreFilter = 0;
}

PointGenre* CKivCustomPointFile::FindGenre(LONG code)
{
    for (PointGenre& genre : m_genres)
        if (genre.code == code)
            return &genre;
    return nullptr;
}

const PointGenre* CKivCustomPointFile::GenreOf(const CPointRecord& point) const
{
    for (const PointGenre& genre : m_genres)
        if (genre.code == point.m_nGenre)
            return &genre;
    return m_genres.empty() ? nullptr : &m_genres.front();
}

std::optional<LONG> CKivCustomPointFile::TakeID()
{
    // Every point of a CSV file read takes one: the counter's own number is
    // looked for without a list of all.
    const auto isHeld = [this](LONG id) {
        for (int i = 0; i < GetCount(); ++i)
            if (PointAt(i)->m_nID == id)
                return true;
        return false;
    };
    const auto held = [this] {
        std::vector<LONG> ids;
        for (int i = 0; i < GetCount(); ++i)
            ids.push_back(PointAt(i)->m_nID);
        return ids;
    };
    return TakeFreeNumber<LONG>(m_nNextID, 0, isHeld, held);
}

BOOL CKivCustomPointFile::AssignIdAndAdd(CPointRecord* pPoint)
{
    const std::optional<LONG> id = TakeID();
    if (!id)
        return FALSE;
    pPoint->m_nID = *id;
    if (const PointGenre* genre = GenreOf(*pPoint))
        pPoint->m_crFrame = genre->color;
    Add(pPoint);
    return TRUE;
}

std::optional<LONG> CKivCustomPointFile::TakeGenreCode(const std::vector<PointGenre>& alsoHeld)
{
    // Points keep the code of a genre deleted in an open genre dialog until
    // its OK: a new genre under that code would take them over.
    std::vector<LONG> held;
    const std::vector<PointGenre>& ours = m_genres;
    for (const std::vector<PointGenre>* genres : {&ours, &alsoHeld})
        for (const PointGenre& genre : *genres)
            held.push_back(genre.code);
    for (int i = 0; i < GetCount(); ++i)
        held.push_back(PointAt(i)->m_nGenre);
    return TakeFreeNumber<LONG>(m_nNextGenre, 1, std::move(held));
}

CString CKivCustomPointFile::DialogFilter(const CString&) const
{
    return Cp932Literal("ｳﾞｨｽﾄﾗｰﾉ ｶｽﾀﾑﾌｧｲﾙ(*.rdc)|*.rdc|CSVﾌｧｲﾙ(*.csv)|*.csv||").c_str();
}

int CKivCustomPointFile::Load()
{
    switch (GetFileKind(m_strFileName)) {
    case FILEKIND_POINTS:
        return LoadArchive();
    case FILEKIND_POINTLIST:
        return CKivPointFile::Load();
    default:
        return TellUnknownKind();
    }
}

int CKivCustomPointFile::TellUnknownKind() const
{
    // A list not written must not pass for saved, nor a file not read for
    // opened: the person answers the program's end by it.
    FileMessageBox("ﾌｧｲﾙ: %s は認識できない拡張子です。\n拡張子は .rdc か .csv にしてください。", m_strFileName,
                   MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

int CKivCustomPointFile::Save()
{
    switch (GetFileKind(m_strFileName)) {
    case FILEKIND_POINTS:
        return SaveArchive();
    case FILEKIND_POINTLIST:
        if (CKivPointFile::Save())
            return 1;
        FileMessageBox("ﾌｧｲﾙ: %s の保存に失敗しました。", m_strFileName);
        return 0;
    default:
        return TellUnknownKind();
    }
}

int CKivCustomPointFile::ImportDialog(const CString& path)
{
    // The list is started anew for the file, but kept whole until the file
    // has been read: a damaged file loses nothing.
    std::vector<std::unique_ptr<CMapObject>> points = std::move(m_points);
    std::vector<PointGenre> genres = std::move(m_genres);
    const CString fileName = m_strFileName;
    const int bound = m_bBound;
    const LONG nextID = m_nNextID;
    const LONG nextGenre = m_nNextGenre;
    m_points.clear();
    m_genres.clear();
    m_nNextID = 0;
    m_nNextGenre = 0;
    if (CKivTextPointFile::ImportDialog(path)) {
        if (m_genres.empty()) {
            AppendDefaultGenre();
            ++m_nNextGenre;
        }
        m_nGenreFilter = m_genres.front().code;
        return 1;
    }
    m_points = std::move(points);
    m_genres = std::move(genres);
    m_strFileName = fileName;
    m_bBound = bound;
    m_nNextID = nextID;
    m_nNextGenre = nextGenre;
    return 0;
}

void CKivCustomPointFile::ReadArchive(CArchive& ar)
{
    std::vector<PointGenre> genres;
    std::vector<std::unique_ptr<CPointRecord>> points;
    LONG nextGenre = m_nNextGenre;
    LONG nextID = m_nNextID;

    LONG first = 0;
    ar >> first;
    LONG genreCount = first;
    bool visibleField = false;
    bool hasGenres = true;
    if (first == kArchiveMarker) {
        LONG version = 0;
        ar >> version;
        hasGenres = version == kArchiveVersion;
        visibleField = hasGenres;
        genreCount = 0;
        if (hasGenres)
            ar >> genreCount;
    }
    for (LONG i = 0; i < genreCount; ++i) {
        PointGenre genre;
        DWORD color = 0;
        ar >> genre.code >> genre.name >> color;
        genre.color = color;
        if (visibleField)
            ar >> genre.visible;
        if (nextGenre <= genre.code)
            nextGenre = genre.code == INT_MAX ? INT_MAX : genre.code + 1;
        genres.push_back(genre);
    }
    LONG count = 0;
    ar >> count;
    for (LONG i = 0; i < count; ++i) {
        LONG id = 0, genre = 0, latitude = 0, longitude = 0, shapeKind = 0, placement = 0, labelMode = 0;
        LONG labelLatitude = 0, labelLongitude = 0, link = 0;
        CString title, memo, target, location, linkTitle;
        ar >> id >> genre >> latitude >> longitude >> title >> shapeKind >> placement >> labelMode >> labelLatitude >>
            labelLongitude >> memo >> link >> target >> location >> linkTitle;
        auto point = std::make_unique<CPointRecord>(FromArchive(latitude, longitude), title, shapeKind, link, target,
                                                    location, linkTitle);
        point->m_nID = id;
        point->m_nGenre = genre;
        point->m_nPlacement = placement;
        point->SetLabelPosition(labelMode, FromArchive(labelLatitude, labelLongitude));
        point->SetMemo(memo);
        if (nextID <= id)
            nextID = id == INT_MAX ? INT_MAX : id + 1;
        points.push_back(std::move(point));
    }

    m_genres.insert(m_genres.end(), genres.begin(), genres.end());
    for (auto& point : points) {
        if (const PointGenre* entry = GenreOf(*point))
            point->m_crFrame = entry->color;
        Add(point.release());
    }
    m_nNextGenre = nextGenre;
    m_nNextID = nextID;
}

int CKivCustomPointFile::LoadArchive()
{
    // Only a file that is not there starts a new list: one in a folder that
    // cannot be entered, or otherwise out of reach, is told by the reader.
    CFileException error;
    if (CFile probe; !probe.Open(m_strFileName, CFile::modeRead | CFile::shareDenyNone, &error) &&
                     error.m_cause == CFileException::fileNotFound) {
        AppendDefaultGenre();
        ++m_nNextGenre;
        return 1;
    }
    return LoadArchiveFile(m_strFileName, [this](CArchive& ar) { ReadArchive(ar); });
}

void CKivCustomPointFile::WriteArchive(CArchive& ar) const
{
    ar << kArchiveMarker << kArchiveVersion << static_cast<LONG>(m_genres.size());
    for (const PointGenre& genre : m_genres)
        ar << genre.code << genre.name << static_cast<DWORD>(genre.color) << genre.visible;
    ar << static_cast<LONG>(m_points.size());
    for (int i = 0; i < GetCount(); ++i) {
        const CPointRecord& point = *PointAt(i);
        const CLatLong position = point.GetPosition();
        CLatLong label;
        const LONG labelMode = point.GetLabelPosition(&label);
        ar << point.m_nID << point.m_nGenre << DegreesToFileMsec(position.latitude)
           << DegreesToFileMsec(position.longitude) << point.GetTitle() << static_cast<LONG>(point.m_bPointer)
           << static_cast<LONG>(point.m_nPlacement) << labelMode << DegreesToFileMsec(label.latitude)
           << DegreesToFileMsec(label.longitude) << point.GetMemo()
           << static_cast<LONG>(point.GetLinkFlag()) << point.GetLinkTarget() << point.GetLinkLocation()
           << point.GetLinkTitle();
    }
}

int CKivCustomPointFile::SaveArchive()
{
    return SaveArchiveFile(m_strFileName, [this](CArchive& ar) { WriteArchive(ar); });
}

CMapObject* CKivCustomPointFile::ParseLine(const CString& line)
{
    const std::vector<std::string> fields = SplitCsvLine(line.str());
    auto* point = new CPointRecord(CLatLong(DmsFieldValue(fields[1]), DmsFieldValue(fields[2])), fields[0].c_str(), 1,
                                   0, CString(), CString(), CString());
    point->m_nPlacement = DecimalField(fields[3]);
    if (const LONG labelMode = DecimalField(fields[4]))
        point->SetLabelPosition(labelMode, CLatLong(DmsFieldValue(fields[5]), DmsFieldValue(fields[6])));
    if (!fields[7].empty())
        point->SetMemo(ReplaceChar(fields[7], '^', "\r\n").c_str());
    // Every point read takes an ID of its own, so that IDs stay unique when
    // more are added later; there are never so many lines that none is left.
    point->m_nID = TakeID().value_or(0);
    point->m_nGenre = 0;
    point->m_crFrame = kGenreGreen;
    return point;
}

int CKivCustomPointFile::FormatLine(CString& line, CMapObject* pPoint)
{
    const auto* point = static_cast<const CPointRecord*>(pPoint);
    const CLatLong position = point->GetPosition();
    CLatLong label;
    const int labelMode = point->GetLabelPosition(&label);
    if (!labelMode)
        label = position;
    CString placement;
    placement.Format("%u", static_cast<unsigned>(point->m_nPlacement));
    // The memo's line breaks as "^", which reads back as CR LF; a title has
    // no line of its own to break to, so a break in it is a blank.
    const std::string title = QuotedField(OnOneLine(point->GetTitle().view(), ' '));
    const std::string memo = QuotedField(OnOneLine(point->GetMemo().view(), '^'));
    line = CString(title) + "," + DmsField(position.latitude) + "," + DmsField(position.longitude) + "," + placement +
           "," + (labelMode ? "1" : "0") + "," + DmsField(label.latitude) + "," + DmsField(label.longitude) + "," +
           CString(memo) + "\n";
    return 1;
}

bool CKivCustomPointFile::IsHidden(const CPointRecord& point) const
{
    if (point.m_nGenre == 0)
        return false;
    const PointGenre* genre = GenreOf(point);
    return genre && !genre->visible;
}

bool CKivCustomPointFile::PassesFilter(const CPointRecord& point) const
{
    return m_nGenreFilter <= 0 || point.m_nGenre == m_nGenreFilter;
}

void CKivCustomPointFile::Draw(CDC* pDC)
{
    if (!m_bShown || (m_nDisplayMode != kModeText && m_nDisplayMode != kModeDots))
        return;
    CRect clip;
    pDC->GetClipBox(&clip);
    for (int i = 0; i < GetCount(); ++i) {
        CPointRecord& point = *PointAt(i);
        if (IsHidden(point))
            continue;
        const PointGenre* genre = GenreOf(point);
        const COLORREF genreColor = genre ? genre->color : kGenreGreen;
        if (m_nDisplayMode == kModeText) {
            if (!point.HitTestRect(clip, pDC, m_pOwner))
                continue;
            point.m_crFrame = genreColor;
            if (point.GetLinkFlag()) {
                point.m_crText = kLinkBlue;
                point.m_bUnderline = 1;
            }
            point.Draw(pDC, m_pOwner);
            continue;
        }
        if (IsAnchorNearClip(point, clip))
            DrawDot(pDC, point, genreColor);
    }
    if (m_pMarker)
        m_pMarker->Draw(pDC, m_pOwner);
}

void CKivCustomPointFile::ForEachPoint(CWnd* pWnd)
{
    for (int i = 0; i < GetCount(); ++i) {
        CPointRecord& point = *PointAt(i);
        if (!PassesFilter(point))
            continue;
        if (m_nDisplayMode == kModeText) {
            point.Invalidate(pWnd, m_pOwner);
        } else if (m_nDisplayMode == kModeDots) {
            InvalidateDot(pWnd, point);
        }
    }
}

bool CKivCustomPointFile::IsFindable(const CMapObject& point) const
{
    return m_bHitTest && PassesFilter(static_cast<const CPointRecord&>(point));
}
