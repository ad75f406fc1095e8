/*
 * Reads one set of old places from a container file and shows them on the map as marks or dots.
 * Reload starts the path: Load makes sure there is a record key, LoadSet finds the set's folder in
 * the container's index, reads its categories and then its records, and ParseRecord unscrambles
 * each record and turns it into a CKivOldPoint. The categories must be loaded before the records,
 * since a place takes its title from them. Drawing and invalidating both go through Shown, which
 * applies the single-place mode and the category filter.
 */
#include "oldpointimport.h"

#include "foundation/compfile.h"
#include "foundation/dmstext.h"
#include "foundation/inifile.h"
#include "foundation/numbertext.h"
#include "foundation/stringids.h"
#include "foundation/unscramble.h"
#include "platform/core/rect.h"
#include "platform/gdi/dc.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr COLORREF kPlaceOrange = RGB(255, 128, 64);
// Index lines and words are read up to this many bytes.
constexpr int kLineLimit = 255;

// A "%d %s" line: the number and the word (at most 255 bytes); false when
// the line holds neither. The number is held inside 32 bits: low bits would
// name another set or category.
bool NumberAndWord(const char* line, int& number, CString& word)
{
    // The word ends at the first blank, so "12 parks" gives 12 and "parks" and anything after it
    // is ignored. The array has one byte more than the limit for the closing zero.
    char text[kLineLimit + 1] = {};
    const char* rest = ScanSaturatedInt(line, number);
    if (!rest || std::sscanf(rest, "%255s", text) != 1)
        return false;
    word = text;
    return true;
}

CString Blanked(CString text)
{
    // The records are split at blanks, so a blank inside a field can only be written as an
    // underscore; it is turned back here.
    text.Replace('_', ' ');
    return text;
}

} // namespace

CKivOldPoint::CKivOldPoint(const CLatLong& position, const CString& title, int nShapeKind, int bLink,
                           const CString& target, const CString& location, const CString& linkTitle, int nCategory,
                           const CString& second, const CString& third, int nSecondNumber, const CString& linkText)
    : CMapLinkMarkEx(position, title, nShapeKind, bLink, target, location, linkTitle),
      m_nCategory(nCategory),
      m_strSecond(second),
      m_strThird(third),
      m_nSecondNumber(nSecondNumber),
      m_strLinkText(linkText)
{
}

int CKivOldPointImport::Reload(const CString& containerPath, int nSet)
{
    m_strContainerPath = containerPath;
    m_nSet = nSet;
    // The old places and categories go before the new ones are read, so a failed load leaves no
    // places from the previous container.
    RemoveAll();
    m_aCategories.clear();
    if (!Load()) {
        m_strContainerPath.Empty();
        return 0;
    }
    // A filter of 0 lets all categories through. It is reset only after a successful load.
    m_nCategoryFilter = 0;
    m_pSelected = nullptr;
    return 1;
}

// A missing registry value is an ordinary case, not an error: the result is then empty, and Load
// gives up without opening the container.
CString ConfiguredOldPointKey()
{
    CString key;
    key.LoadString(IDS_REG_KIV30);
    key += kOldPointKeyPath;
    CString value;
    try {
        ReadRegistryString(key, kOldPointKeyValue, value);
    } catch (const CException&) {
        value.Empty();  // not configured
    }
    return value;
}

int CKivOldPointImport::Load()
{
    // Without the key the records cannot be read at all.
    if (m_strRecordKey.IsEmpty())
        m_strRecordKey = ConfiguredOldPointKey();
    // A key already in m_strRecordKey takes precedence over the registry and is kept for later
    // reloads.
    if (m_strRecordKey.IsEmpty())
        return 0;
    try {
        return LoadSet();
    } catch (const CCompFile::CompFileErr&) {
        // A stream that fails midway keeps the places read before it; a
        // failing index is a container that cannot be read.
        return m_aCategories.empty() ? 0 : 1;
    }
}

int CKivOldPointImport::LoadSet()
{
    CCompFile file;
    char line[kLineLimit + 1];
    if (!file.Open(m_strContainerPath, "index.txt"))
        return 0;
    CString folder;
    bool found = false;
    while (!found && file.ReadLine(line, kLineLimit)) {
        int number = 0;
        // Sets are counted from 0 by the caller and from 1 in the index: set 0 is the line that
        // starts with 1. The folder is overwritten by each readable line, so it is valid only when
        // found is true.
        found = NumberAndWord(line, number, folder) && number == m_nSet + 1;
    }
    file.Close();
    if (!found)
        return 0;

    if (!file.Open(m_strContainerPath, folder + "\\index.txt"))
        return 0;
    // From this entry on m_aCategories is not empty, so a CompFileErr thrown later makes Load
    // return 1 with what was read so far.
    m_aCategories.push_back(OldCategory{});
    while (file.ReadLine(line, kLineLimit)) {
        OldCategory category;
        if (NumberAndWord(line, category.code, category.name))
            m_aCategories.push_back(category);
    }
    file.Close();

    if (!file.Open(m_strContainerPath, folder + "\\data.txt"))
        return 0;
    // Each record is a 4-byte length followed by that many bytes. A short read, a negative length
    // or one above kMaxRecord ends the loop and keeps the places already added; a length of 0
    // yields no place and reading goes on.
    for (;;) {
        std::int32_t length = 0;
        if (file.Read(&length, sizeof length) != sizeof length || length < 0 || length > kMaxRecord)
            break;
        CString record;
        char* bytes = record.GetBufferSetLength(length);
        if (file.Read(bytes, static_cast<UINT>(length)) != static_cast<UINT>(length))
            break;
        if (CKivOldPoint* place = ParseRecord(record, length))
            Add(place);
    }
    file.Close();
    return 1;
}

CKivOldPoint* CKivOldPointImport::ParseRecord(CString& record, int nLength)
{
    // Holds the length within the bytes the record really has, whatever the caller passes. The
    // record itself is unscrambled in place, with work as the second buffer.
    nLength = std::clamp(nLength, 0, std::min(record.GetLength(), kMaxRecord));
    auto* bytes = reinterpret_cast<BYTE*>(record.GetBuffer());
    std::vector<BYTE> work(static_cast<size_t>(nLength) + 1);
    UnscrambleBytes(bytes, work.data(), nLength, m_strRecordKey, m_strRecordKey.GetLength());
    // Stops at the first zero byte or at the record's length, so the scans below work on a
    // terminated copy.
    const std::string text(record.str().data(), strnlen(record.str().data(), static_cast<size_t>(nLength)));

    char title[kLineLimit + 1] = {}, second[kLineLimit + 1] = {}, third[kLineLimit + 1] = {};
    char latitude[kLineLimit + 1] = {}, longitude[kLineLimit + 1] = {}, link[kLineLimit + 1] = {};
    int category = 0, secondNumber = 0;
    // Read as "%s %s %d %s %s %s %d %s", the two numbers held inside 32 bits
    // like those of the index.
    int used = 0;
    const char* at = text.c_str();
    // A full record counts 2 + 1 + 3 + 1 + 1 = 8 fields. Six are required, up to the longitude;
    // the second number and the link may be missing. If only one word follows the category, the
    // count is 2 + 1 + 1 = 4 and the record is refused. The max with 0 is needed because sscanf
    // returns a negative value at the end of the text.
    int fields = std::sscanf(at, "%255s %255s%n", title, second, &used);
    if (fields == 2 && (at = ScanSaturatedInt(at + used, category))) {
        used = 0;
        const int more = std::sscanf(at, "%255s %255s %255s%n", third, latitude, longitude, &used);
        fields += 1 + std::max(more, 0);
        if (more == 3 && (at = ScanSaturatedInt(at + used, secondNumber)))
            fields += 1 + std::max(std::sscanf(at, "%255s", link), 0);
    }
    if (fields < 6)
        return nullptr;
    CString linkText(link);
    // A single underscore stands for a blank link text; underscores within a longer link are left
    // alone.
    if (linkText == "_")
        linkText = " ";
    const CLatLong position(ParseDmsText(latitude), ParseDmsText(longitude));
    auto* place = new CKivOldPoint(position, title, 1, 0, linkText, CString(), CString(), category,
                                   Blanked(second), Blanked(third), secondNumber, linkText);
    place->m_crFrame = kPlaceOrange;
    const auto named = std::find_if(m_aCategories.begin(), m_aCategories.end(),
                                    [category](const OldCategory& entry) { return entry.code == category; });
    // The category's name replaces the title from the record, which remains only for a code not
    // found in m_aCategories. With duplicate codes the first entry counts.
    if (named != m_aCategories.end())
        place->m_strTitle = named->name;
    return place;
}

int CKivOldPointImport::Remove(CMapObject* pPoint)
{
    // m_pSelected does not own its place, so it is cleared before the base class removes the
    // object. A pointer that is not in this list leaves the selection alone.
    if (pPoint == m_pSelected && IndexOf(pPoint) >= 0)
        m_pSelected = nullptr;
    return CKivTextPointFile::Remove(pPoint);
}

int CKivOldPointImport::RemoveAll()
{
    m_pSelected = nullptr;
    return CKivTextPointFile::RemoveAll();
}

std::vector<CKivOldPoint*> CKivOldPointImport::Shown() const
{
    // In single mode the selected place is returned even if the category filter would exclude it,
    // and without a selection nothing is.
    if (m_bSingle == 1)
        return m_pSelected ? std::vector<CKivOldPoint*>{m_pSelected} : std::vector<CKivOldPoint*>{};
    std::vector<CKivOldPoint*> places;
    for (const auto& point : m_points) {
        auto* place = static_cast<CKivOldPoint*>(point.get());
        if (m_nCategoryFilter == 0 || place->m_nCategory == m_nCategoryFilter)
            places.push_back(place);
    }
    return places;
}

void CKivOldPointImport::Draw(CDC* pDC)
{
    if (!m_bShown)
        return;
    CRect clip;
    pDC->GetClipBox(&clip);
    for (CKivOldPoint* place : Shown()) {
        // Marks are tested with their own extent against the clip box, dots by their anchor.
        if (m_nDisplayMode == kModeMarks) {
            if (place->HitTestRect(clip, pDC, m_pOwner))
                place->Draw(pDC, m_pOwner);
        } else if (IsAnchorNearClip(*place, clip)) {
            DrawDot(pDC, *place, kPlaceOrange);
        }
    }
}

void CKivOldPointImport::ForEachPoint(CWnd* pWnd)
{
    // Marks the areas for repainting and draws nothing. It does not look at m_bShown, so it also
    // works for places that are switched off.
    for (CKivOldPoint* place : Shown()) {
        if (m_nDisplayMode == kModeMarks)
            place->Invalidate(pWnd, m_pOwner);
        else
            InvalidateDot(pWnd, *place);
    }
}

CMapObject* CKivOldPointImport::FindNextAt(CPoint point, CWnd* pWnd, int& nPosition, int bFromTail)
{
    // Neither a single shown place nor dots can be picked with the mouse; -1 tells the caller that
    // there is no further position.
    if (m_bSingle == 1 || m_nDisplayMode == kModeDots) {
        nPosition = -1;
        return nullptr;
    }
    return CKivTextPointFile::FindNextAt(point, pWnd, nPosition, bFromTail);
}

bool CKivOldPointImport::IsFindable(const CMapObject& point) const
{
    // The same test as in Shown; the two must stay alike, or places that are filtered out could be
    // found.
    return m_nCategoryFilter == 0 || static_cast<const CKivOldPoint&>(point).m_nCategory == m_nCategoryFilter;
}
