// The address search over a version-2 search file: its three list streams
// and the town stream of the city found.

#include "addressmatch.h"
#include "kivsearch.h"

#include "foundation/drivekind.h"
#include "resources/vstrnct2ocx/searchdispids.h"

#include "platform/core/file.h"

#include <cstring>
#include <memory>

namespace vstrnct2 {

namespace {

// The list lines, as the search file's readers have always taken them.
constexpr int kListLineSize = 256;

// The first two fields of a list line, split at ASCII white space; false
// for a line with fewer.
bool TakeTwoWords(const char* line, CString& first, CString& second)
{
    constexpr const char* kBlanks = " \t\r\n\v\f";
    // For "  13 Name x" two blanks are skipped, the first word has length 2 and the second length
    // 4. Anything after the second word is ignored.
    const char* start = line + std::strspn(line, kBlanks);
    const size_t firstLength = std::strcspn(start, kBlanks);
    const char* next = start + firstLength;
    next += std::strspn(next, kBlanks);
    const size_t secondLength = std::strcspn(next, kBlanks);
    // Both scans stop at the terminating zero, so an empty or blank line gives lengths of 0. The
    // outputs are then left as they were.
    if (firstLength == 0 || secondLength == 0)
        return false;
    first = CString(start, static_cast<int>(firstLength));
    second = CString(next, static_cast<int>(secondLength));
    return true;
}

} // namespace

SHORT CKivSearch::LoadLists()
{
    CFileStatus status;
    // Tested before any stream is opened, so that a file that cannot be reached on a CD-ROM drive
    // gets a code of its own.
    if (!CFile::GetStatus(m_strSearchPath, status))
        return GetDriveKind(m_strSearchPath) == KIV_DRIVE_CDROM ? srCD_ROMNotExist : srDriveNotExist;
    // The lists are loaded in turn and the first failure ends the loading. Names are passed before
    // codes, because LoadListFile puts a line's second word into its first vector.
    if (const SHORT code = LoadListFile("Data\\kindcho.lst", m_kindNames, m_kindCodes); code != srSuccess)
        return code;
    if (const SHORT code = LoadListFile("Data\\fknname.lst", m_prefectureNames, m_prefectureCodes); code != srSuccess)
        return code;
    return LoadListFile("Data\\ctyname.lst", m_cityNames, m_cityCodes);
}

SHORT CKivSearch::LoadListFile(const char* stream, std::vector<CString>& second, std::vector<CString>& first)
{
    second.clear();
    first.clear();
    CCompFile file;
    if (!file.Open(m_strSearchPath, stream))
        return srFailedSearchFileOpen;
    try {
        char line[kListLineSize];
        while (file.ReadLine(line, kListLineSize)) {
            CString code, name;
            // A skipped line adds to neither vector, so a name and its code always share one
            // index.
            if (line[0] == '#' || !TakeTwoWords(line, code, name))
                continue;
            second.push_back(name);
            first.push_back(code);
        }
    } catch (CCompFile::CompFileErr&) {
        // Lines read before the error stay in the vectors, but the code returned makes
        // SearchAddress stop before they are used.
        file.Abort();
        return srFailedSearchFileRead;
    }
    file.Close();
    return srSuccess;
}

SHORT CKivSearch::SearchTownFile(std::vector<CString>& titles, std::vector<CDblPoint>& positions)
{
    // Without a kind there is no town stream to name.
    if (m_kindCodes.empty())
        return srAnalyzeCityNone;
    std::string text = WorkingText(m_strAddress);

    const std::optional<size_t> prefecture = FindPrefecture(text, m_prefectureNames);
    const CString prefectureCode = prefecture ? m_prefectureCodes[*prefecture] : CString();
    std::vector<CCityCandidate> candidates;
    for (size_t i = 0; i < m_cityNames.size(); ++i) {
        // A city's code begins with the two characters of its prefecture's code. With prefecture
        // 13, city 13101 is compared with the text and 14101 is passed over. Without a prefecture
        // each city is compared.
        if (prefecture && m_cityCodes[i].Left(2) != prefectureCode.Left(2))
            continue;
        size_t length = 0;
        if (const std::optional<size_t> at = FindName(text, m_cityNames[i], length))
            candidates.push_back({i, *at, length});
    }
    CCityCandidate city;
    switch (ChooseCity(candidates, prefecture.has_value(), city)) {
    case CityChoice::none: return srAnalyzeCityNone;
    case CityChoice::ambiguous: return srAnalyzeCityAmbigous;
    case CityChoice::chosen: break;
    }
    // What stands before the city's name goes too, so only the text after the city is matched
    // against the towns.
    text.erase(0, city.position + city.length);

    // The stream's name is the first kind code followed by the city code: 01 and 13101 would give
    // 0113101.dat. The temporary string lives until the call returns. A stream that cannot be read
    // is answered like an unknown city.
    if (!LoadTownFile(m_kindCodes.front() + m_cityCodes[city.index] + ".dat"))
        return srAnalyzeCityNone;
    bool whole = false;
    const CString& cityName = m_cityNames[city.index];
    const std::vector<size_t> towns = MatchTowns(text, m_townNames, cityName, whole);
    if (towns.empty())
        return srAnalyzeChoNone;
    const CString place = (prefecture ? m_prefectureNames[*prefecture] : CString()) + cityName;
    for (const size_t town : towns) {
        titles.push_back(TownTitle(place, cityName, m_townNames[town], m_townNames.size()));
        positions.push_back(m_townPositions[town]);
    }
    // A partial match still hands over its hits, which RunSearch adds to the results.
    return whole ? srSuccess : srAnalyzeChoPart;
}

BOOL CKivSearch::LoadTownFile(const char* stream)
{
    // Emptied first, so that a stream that does not open leaves no towns of the previous city
    // behind.
    m_townNames.clear();
    m_townPositions.clear();
    if (!m_townSource.Open(m_strSearchPath, stream))
        return FALSE;
    try {
        LONG position = m_townSource.FindRecord(0);
        // The loop does not change position itself: it relies on ReadRecord to go on to the next
        // record and ends at a null one. Each record is freed before the next is read.
        while (const std::unique_ptr<CMapPoint> town = m_townSource.ReadRecord(position)) {
            m_townNames.push_back(town->m_strText);
            m_townPositions.emplace_back(town->m_position.latitude, town->m_position.longitude);
        }
    } catch (CCompFile::CompFileErr&) {
        // The source is a member that the next search opens again, so it is closed after a read
        // error as well as after the last record.
        m_townSource.Close();
        return FALSE;
    }
    m_townSource.Close();
    return TRUE;
}

} // namespace vstrnct2
