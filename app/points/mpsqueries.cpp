/*
 * Builds the web addresses that send a picked object or input positions to a page, resolves a link
 * against the path of the file it stands in, and works out waiting periods from an update time.
 * The functions keep no state between calls. Those that build an address or a path return an empty
 * string when they refuse their input, so callers must test for it.
 */
#include "mpsqueries.h"

#include "platform/files/pathparts.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace mps {
namespace {

// Periods are in milliseconds: five minutes, ten seconds and one hour. The update times they are
// worked out from are in seconds.
constexpr std::int64_t kAlwaysPeriod = 300'000;
constexpr std::int64_t kShortestPeriod = 10'000;
constexpr std::int64_t kLongestPeriod = 3'600'000;

BOOL StartsWithNoCase(const CString& text, std::string_view prefix)
{
    return text.GetLength() >= static_cast<int>(prefix.size()) &&
           text.Left(static_cast<int>(prefix.size())).CompareNoCase(std::string(prefix).c_str()) == 0;
}

// Degrees with seven decimals, as the pages expect.
CString Degrees(long milliseconds)
{
    CString text;
    // A degree has 3,600,000 milliseconds of arc, so 126,001,800 becomes 35.0005000. One
    // millisecond is about 0.00000028 degrees, which seven decimals can still tell apart.
    text.Format("%.7f", static_cast<double>(milliseconds) / 3'600'000.0);
    return text;
}

// The result ends in "?" or "&", so the caller can append its first key directly.
CString QueryStart(const CString& page, const CString& parameters)
{
    CString query = page + "?";
    if (!parameters.IsEmpty())
        query += parameters + "&";
    return query;
}

int CountAndRemove(CString& text, const char* part)
{
    return text.Replace(part, "");
}

}  // namespace

BOOL IsWebPage(const CString& page)
{
    for (std::string_view scheme : {"http://", "https://", "ftp://"}) {
        // "ftp:///etc/passwd" names no server: a path on this machine.
        if (StartsWithNoCase(page, scheme))
            return page.GetLength() > static_cast<int>(scheme.size()) && page[scheme.size()] != '/';
    }
    return FALSE;
}

// The kind is the number of points: coords must hold two values for 1 and four for 2, each
// latitude before its longitude. Format 1 writes separate lat and long keys, any other format a
// single pnt list.
CString InputQueryUrl(const CString& page, const CString& parameters, int nFormat, int nKind,
                      const long* coords)
{
    if (!IsWebPage(page) || (nKind != 1 && nKind != 2))
        return {};
    const CString q = QueryStart(page, parameters);
    CString url;
    if (nKind == 1) {
        const CString lat = Degrees(coords[0]), lon = Degrees(coords[1]);
        if (nFormat == 1)
            url.Format("%snum=1&lat=%s&long=%s", q.GetString(), lat.GetString(), lon.GetString());
        else
            url.Format("%snum=1&pnt=%s,%s", q.GetString(), lat.GetString(), lon.GetString());
        return url;
    }
    const CString lat1 = Degrees(coords[0]), lon1 = Degrees(coords[1]);
    const CString lat2 = Degrees(coords[2]), lon2 = Degrees(coords[3]);
    if (nFormat == 1)
        url.Format("%snum=2&lat=%s&long=%s&lat=%s&long=%s", q.GetString(), lat1.GetString(),
                   lon1.GetString(), lat2.GetString(), lon2.GetString());
    else
        url.Format("%snum=2&pnt=%s,%s,%s,%s", q.GetString(), lat1.GetString(), lon1.GetString(),
                   lat2.GetString(), lon2.GetString());
    return url;
}

CString PickQueryUrl(const CString& page, const CString& parameters, LONGLONG llObjectId)
{
    if (!IsWebPage(page))
        return {};
    CString url;
    // Only the low 32 bits of the id are sent, read as a signed number: 4294967295 goes out as -1.
    url.Format("%soid=%d", QueryStart(page, parameters).GetString(),
               static_cast<int>(static_cast<std::uint32_t>(llObjectId)));
    return url;
}

BOOL IsProgramFile(const CString& path)
{
    static constexpr std::array kPrograms{".exe", ".com", ".bat", ".cmd", ".pif", ".scr", ".msi",
                                          ".lnk", ".vbs", ".vbe", ".js",  ".jse", ".wsf", ".wsh",
                                          ".hta", ".cpl", ".reg", ".sh",  ".desktop", ".jar"};
    // Compared in lower case and at the end of the name only: "MAP.EXE" counts, "map.exe.txt" does
    // not.
    CString lower = path;
    lower.MakeLower();
    return std::any_of(kPrograms.begin(), kPrograms.end(), [&](const char* extension) {
        const int length = static_cast<int>(std::string_view(extension).size());
        return lower.GetLength() > length && lower.Right(length) == extension;
    });
}

CString ResolveLink(const CString& link, const CString& base)
{
    CString relative = link;
    // This must come before "./" is removed, which would otherwise eat the end of each "../" and
    // lose the count of levels.
    const int nUp = CountAndRemove(relative, "../");
    CountAndRemove(relative, "./");
    relative.Replace('/', '\\');
    const std::vector<std::string_view> parts = platform::files::PathParts(base.view());
    // One part less for the base's own file name and one for each level up. From
    // C:\maps\town\index.mps, the link "../img/a.png" keeps 4 - 1 - 1 = 2 parts and gives
    // C:\maps\img\a.png. At least the first part must remain.
    const int nKept = static_cast<int>(parts.size()) - 1 - nUp;
    if (nKept < 1 || relative.IsEmpty() || IsProgramFile(relative))
        return {};
    CString path;
    for (int i = 0; i < nKept; ++i)
        path += CString(parts[static_cast<size_t>(i)]) + "\\";
    return path + relative;
}

int PaletteForColor(const CString& mapColor)
{
    CString word = mapColor;
    word.MakeLower();
    if (word == "gray")
        return 1;
    if (word == "halftone")
        return 2;
    return 0;
}

std::int64_t RegistrationPeriod(BOOL bUpdateAlways, std::int64_t updateTime, std::int64_t now)
{
    if (bUpdateAlways)
        return kAlwaysPeriod;
    // Limited in seconds before multiplying, so a far update time cannot overflow and a past one
    // counts as 0. An update 90 seconds ahead gives 90,000, one 3 seconds ahead is raised to
    // 10,000, and one two hours ahead is cut to 3,600,000.
    const std::int64_t seconds = std::clamp<std::int64_t>(updateTime - now, 0, kLongestPeriod / 1000);
    return std::clamp(seconds * 1000, kShortestPeriod, kLongestPeriod);
}

std::int64_t RecheckPeriod(BOOL bUpdateAlways, std::int64_t updateTime, std::int64_t now)
{
    // Here 0 is a possible answer and short waits are not raised: 3 seconds ahead gives 3000,
    // where RegistrationPeriod gives 10,000.
    if (bUpdateAlways || now >= updateTime)
        return 0;
    return std::min(std::clamp<std::int64_t>(updateTime - now, 0, kLongestPeriod / 1000) * 1000,
                    kLongestPeriod);
}

}  // namespace mps
