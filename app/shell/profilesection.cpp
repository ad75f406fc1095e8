/*
 * Carries the positions of two maps and a set of search records between live objects and a profile
 * file. Saving and loading the maps start by finding the main frame and its active document, and
 * do nothing without them. Values are packed and parsed as rows of numbers, and a row is accepted
 * whole or not at all, so a refused one leaves the live state as it was. Each saving operation
 * groups its writes in a batch and returns the result of Commit. SaveMapInfo also clears the
 * search records, so SaveSearchSettings has to come after it when both are to be kept.
 */
#include "profilesection.h"

#include "kivapp.h"
#include "kivdoc.h"
#include "mainframe.h"
#include "profilefields.h"
#include "resourceids.h"

#include "foundation/arcmsec.h"
#include "foundation/contentssettings.h"
#include "foundation/latlong.h"
#include "platform/profile/profile.h"
#include "platform/text/cp932.h"
#include "platform/win/profilestore.h"
#include "platform/win/view.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr const char* kMapInfo = "MapInfo";
constexpr const char* kSubWindowMapInfo = "SubWindowMapInfo";
constexpr const char* kSearchSettingInfo = "SearchSettingInfo-%d";
constexpr const char* kMapProfileName = "KivMap.prf";

// A record's lists in the order they are stored: first, second, fourth, third.
constexpr int kStoredListOrder[] = {0, 1, 3, 2};

CString SearchSettingKey(int index)
{
    CString key;
    key.Format(kSearchSettingInfo, index);
    return key;
}

// Whether a cast to T keeps the value. The 32-bit limits widen to 64 bits for the comparison, so a
// negative number is refused for DWORD instead of wrapping.
template <class T>
bool Fits(std::int64_t value)
{
    return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

// A map's layer scale and centre, in milliseconds of arc.
struct CMapInfo {
    LONG scale;
    LONG latitude;
    LONG longitude;

    CLatLong Position() const { return CLatLong(MsecToDegrees(latitude), MsecToDegrees(longitude)); }
};

// Exactly three numbers, or nothing (an empty value, a damaged one, or the
// frame settings' area code).
std::optional<CMapInfo> ReadMapInfo(const CString& value)
{
    const auto fields = ReadSeparatedLongs(value, 3);
    if (!fields)
        return std::nullopt;
    return CMapInfo{(*fields)[0], (*fields)[1], (*fields)[2]};
}

// Seven fixed numbers come first, the centre in milliseconds of arc, then each list as its length
// and its elements. A record of zeros whose first list holds 5 and 6 becomes
// ,0,0,0,0,0,0,0,2,5,6,0,0,0.
CString FormatSearchSetting(const CSearchSetting& setting)
{
    const CLatLong centre(setting.latitude, setting.longitude);
    ProfileNumbers numbers = {setting.nFirst,
                              setting.nSecond,
                              setting.nThird,
                              setting.nFourth,
                              setting.nFifth,
                              DegreesToMsec(centre.latitude),
                              DegreesToMsec(centre.longitude)};
    // ReadSearchSetting walks the same order; changing it would swap the last two lists of values
    // already stored.
    for (const int list : kStoredListOrder) {
        numbers.push_back(static_cast<std::int64_t>(setting.lists[list].size()));
        numbers.insert(numbers.end(), setting.lists[list].begin(), setting.lists[list].end());
    }
    return FormatSeparatedNumbers(numbers);
}

// The whole record or nothing: every count is checked against the numbers
// that follow it, so a truncated value is refused, not half stored.
std::optional<CSearchSetting> ReadSearchSetting(const CString& value)
{
    const auto numbers = ReadSeparatedNumbers(value);
    constexpr size_t kFixedFields = 7;
    if (!numbers || numbers->size() < kFixedFields)
        return std::nullopt;
    // These fields are cast to LONG below, while the parser lets numbers through up to 4294967295.
    for (size_t i = 0; i < kFixedFields; ++i)
        if (!Fits<LONG>((*numbers)[i]))
            return std::nullopt;
    CSearchSetting setting;
    setting.nFirst = static_cast<LONG>((*numbers)[0]);
    setting.nSecond = static_cast<LONG>((*numbers)[1]);
    setting.nThird = static_cast<LONG>((*numbers)[2]);
    setting.nFourth = static_cast<LONG>((*numbers)[3]);
    setting.nFifth = static_cast<LONG>((*numbers)[4]);
    const CLatLong centre(MsecToDegrees(static_cast<LONG>((*numbers)[5])),
                          MsecToDegrees(static_cast<LONG>((*numbers)[6])));
    setting.latitude = centre.latitude;
    setting.longitude = centre.longitude;
    size_t next = kFixedFields;
    for (const int list : kStoredListOrder) {
        // Even an empty list has its count, so running out of numbers here means the value was cut
        // short.
        if (next >= numbers->size())
            return std::nullopt;
        const std::int64_t count = (*numbers)[next++];
        // Here next is already past the count, so the difference is how many numbers remain. With
        // 12 numbers and the first count at index 7, next is 8 and at most 4 elements may follow.
        // This bound keeps the loop below inside the vector.
        if (count < 0 || static_cast<std::uint64_t>(count) > numbers->size() - next)
            return std::nullopt;
        for (std::int64_t i = 0; i < count; ++i) {
            const std::int64_t element = (*numbers)[next++];
            if (!Fits<DWORD>(element))
                return std::nullopt;
            setting.lists[list].push_back(static_cast<DWORD>(element));
        }
    }
    // Numbers left after the fourth list mean that the counts do not match the length.
    if (next != numbers->size())
        return std::nullopt;
    return setting;
}

// Borrowed pointers, both non-null whenever FindMapOwners returns a value: a missing main window,
// or one of another type, leaves doc null and gives nothing.
struct CMapOwners {
    CMainFrame* frame;
    CKivDoc* doc;
};

std::optional<CMapOwners> FindMapOwners()
{
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    auto* doc = frame ? dynamic_cast<CKivDoc*>(frame->GetActiveDocument()) : nullptr;
    if (!doc)
        return std::nullopt;
    return CMapOwners{frame, doc};
}

// The location map's window: at the top-left corner of the frame's view, a
// square of half the view's height.
} // namespace

CProfileSection::CProfileSection(const char* lpszProfileFile, const char* lpszSection)
    : m_strProfileFile(lpszProfileFile), m_strSection(lpszSection)
{
}

CProfileSection::~CProfileSection() = default;

BOOL CProfileSection::WriteString(const char* lpszSection, const char* lpszKey, const char* lpszValue) const
{
    return PrivateProfileStore().WriteString(m_strProfileFile, lpszSection, lpszKey, lpszValue);
}

CString CProfileSection::GetString(const char* lpszSection, const char* lpszKey, const char* lpszDefault) const
{
    return PrivateProfileStore().GetString(m_strProfileFile, lpszSection, lpszKey, lpszDefault);
}

BOOL CProfileSection::SaveMapInfo()
{
    const auto owners = FindMapOwners();
    if (!owners)
        return FALSE;
    // The deletions and the writes below share this batch; ClearSearchSettings opens one of its
    // own inside it.
    CPrivateProfileBatch batch;
    // The old keys go first because the writes below are conditional: a key not written this time
    // must not keep an earlier position.
    WriteString(m_strSection, kMapInfo, nullptr);
    WriteString(m_strSection, kSubWindowMapInfo, nullptr);
    ClearSearchSettings();

    const CKivMapEx& map = owners->doc->m_map;
    const LONG scale = map.GetLayerScale();
    // The stored centre is the position under the middle of the client area, the point (400, 300)
    // for a client of 800 by 600.
    CRect client;
    map.GetClientRect(&client);
    LONG latitude = 0;
    LONG longitude = 0;
    // A control that cannot tell its centre leaves the key out, so the next
    // start keeps the position the control chooses instead of a made-up one.
    if (map.GetLatLongPoint((client.left + client.right) / 2, (client.top + client.bottom) / 2, &latitude,
                            &longitude))
        WriteString(m_strSection, kMapInfo, FormatSeparatedNumbers({scale, latitude, longitude}));

    // Likewise a location map never seen: nothing to put back.
    const CMainFrame& frame = *owners->frame;
    const CLatLong& centre = frame.m_subWindowCenter;
    // Only a zero scale together with a centre of exactly 0, 0 counts as never set; one differing
    // value is enough to store the key.
    if (frame.m_nSubWindowScale != 0 || centre.latitude != 0.0 || centre.longitude != 0.0)
        WriteString(m_strSection, kSubWindowMapInfo,
                    FormatSeparatedNumbers({frame.m_nSubWindowScale, DegreesToMsec(centre.latitude),
                                            DegreesToMsec(centre.longitude)}));
    return batch.Commit();
}

BOOL CProfileSection::LoadMapInfo()
{
    const auto owners = FindMapOwners();
    if (!owners)
        return FALSE;
    CMainFrame& frame = *owners->frame;
    CKivDoc& doc = *owners->doc;

    // Stays empty when no usable value was read, which decides further down whether a linked
    // location map moves.
    std::optional<CLatLong> mainPosition;
    if (const auto info = ReadMapInfo(GetString(m_strSection, kMapInfo))) {
        mainPosition = info->Position();
        doc.SetLayerScale(info->scale);
        doc.MoveMapTo(*mainPosition, lmNoChange, info->scale);
        // A smaller scale leaves the rulers as they are; it does not turn them on.
        if (info->scale >= kWideAreaScale)
            frame.ShowScaleRulers(FALSE);
    }

    CKivSubWindow& sub = frame.m_wndSubWindow;
    // Set before the window may be created, so that creation already finds the frame's setting in
    // place.
    sub.m_bLinked = frame.m_bSubWindowLinked;
    if (!sub.GetSafeHwnd())
        frame.CreateSubWindow();
    const CString areaCode = doc.m_map.GetAreaCode();
    // The message carries a pointer into the local string. SendMessage returns only after the
    // window has handled it, whereas a posted message could outlive the string.
    sub.SendMessage(WM_KIV_SUBWINDOW_AREA, reinterpret_cast<WPARAM>(areaCode.GetString()));

    if (const auto info = ReadMapInfo(GetString(m_strSection, kSubWindowMapInfo))) {
        // The location map gets its own stored scale back even when linked; the link decides only
        // the centre.
        sub.m_map.SetLayerScale(info->scale);
        // A location map that follows the main map goes where that went;
        // when the main map stayed where it was, so does the location map.
        const std::optional<CLatLong> target = frame.m_bSubWindowLinked ? mainPosition : info->Position();
        if (target)
            sub.m_map.MoveTo(DegreesToMsec(target->latitude), DegreesToMsec(target->longitude), lmNoChange,
                             info->scale);
    }
    // Runs whether or not a position was restored, so the window's visibility follows the frame in
    // both cases.
    frame.ShowSubWindow(frame.m_bSubWindow ? SW_SHOW : SW_HIDE);
    return TRUE;
}

// Writes only the indices it is given: saving two records over five leaves the keys 2 to 4 in
// place unless ClearSearchSettings ran before.
BOOL CProfileSection::SaveSearchSettings(const std::vector<CSearchSetting>& settings) const
{
    CPrivateProfileBatch batch;
    for (size_t i = 0; i < settings.size(); ++i)
        WriteString(m_strSection, SearchSettingKey(static_cast<int>(i)), FormatSearchSetting(settings[i]));
    return batch.Commit();
}

// The size of the caller's vector decides how many keys are read. It is not grown, so a stored
// record beyond its end is not looked at.
void CProfileSection::LoadSearchSettings(std::vector<CSearchSetting>& settings) const
{
    for (size_t i = 0; i < settings.size(); ++i)
        if (auto setting = ReadSearchSetting(GetString(m_strSection, SearchSettingKey(static_cast<int>(i)))))
            settings[i] = std::move(*setting);
}

// Stops at the first gap: with the keys 0, 1 and 3 stored, 0 and 1 are deleted and 3 stays. An
// empty value ends the run like a missing one, since GetString gives an empty default.
BOOL CProfileSection::ClearSearchSettings() const
{
    CPrivateProfileBatch batch;
    for (int i = 0;; ++i) {
        const CString key = SearchSettingKey(i);
        if (GetString(m_strSection, key).IsEmpty())
            return batch.Commit();
        WriteString(m_strSection, key, nullptr);
    }
}

// A file named by the contents settings wins. Without one, and with no application or book shelf
// to take a folder from, the result is an empty name.
CString GetAreaProfileFile(const CContentsSettings& contents)
{
    if (!contents.m_strProfileFile.IsEmpty())
        return contents.m_strProfileFile;
    const CKivApp* app = GetKivApp();
    if (!app || !app->m_pBookShelf)
        return CString();
    // The file name is appended without a separator, so this relies on GetDirectory giving a path
    // that ends in one.
    return CINIFile(app->m_pBookShelf->m_strIniPath).GetDirectory() + kMapProfileName;
}

// The section name comes from a string resource; changing that text would leave values stored
// under the old name unread.
CProfileSection GetAreaProfileSection(const char* lpszIniPath)
{
    const CContentsSettings contents(lpszIniPath);
    CString section;
    section.LoadString(IDS_PROFILE_SETTING);
    return CProfileSection(GetAreaProfileFile(contents), section);
}
