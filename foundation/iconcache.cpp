/*
 * Holds icon records by numeric id. An entry made from a file passes through three stages: it
 * enters the map together with its file, the file's completion turns each image into a record, and
 * a later lookup that meets a made icon lets the file go. Until the records exist, lookups answer
 * with one shared default record, while an unknown id gives null. The file callbacks carry only
 * the file, so they find their entry by its id and must find it in the map. The second class
 * layers id reservations and names over the same map, and a failed download reaches them through
 * the virtual RemoveIcon.
 */
#include "iconcache.h"

#include "iconfile.h"

#include "platform/files/pathparts.h"
#include "platform/text/cp932.h"
#include "platform/win/cursor.h"
#include "platform/win/messages.h"
#include "platform/win/wnd.h"

#include <algorithm>
#include <cmath>

// Until m_bBuilt is set the entry waits for its file. Afterwards the records stand on their own,
// and the file stays only until a lookup releases it. Entries from a resource group start built
// and without a file.
struct CIconCache::CEntry {
    CString m_strPath;
    // Null once its data is no longer needed.
    std::unique_ptr<CIconFile> m_pFile;
    // Set once the icons were made from the file.
    BOOL m_bBuilt = FALSE;
    // The position is the image's index in its file. Records are held by pointer, so those handed
    // out keep their address when the vector grows.
    std::vector<std::unique_ptr<CIconRecord>> m_aIcons;
};

namespace {

CString& IconDirectory()
{
    static CString directory;
    return directory;
}

HICON& DefaultIcon()
{
    static HICON icon = 0;
    return icon;
}

// The whole part of the distance between two sizes, kept in a double: a
// wanted size from a script may lie at the end of the int range, where the
// distance does not fit an int.
double Distance(int cx1, int cy1, int cx2, int cy2)
{
    // Converting before subtracting keeps the difference from overflowing. Dropping the fraction
    // makes near misses tie: 32 by 32 against a wanted 40 by 40 gives the root of 128, about 11.3,
    // and so 11.
    const double dx = static_cast<double>(cx1) - cx2;
    const double dy = static_cast<double>(cy1) - cy2;
    return std::trunc(std::sqrt(dx * dx + dy * dy));
}

} // namespace

CIconRecord::~CIconRecord()
{
    if (m_hIcon)
        DestroyIcon(m_hIcon);
}

CIconCache::CIconCache(CWnd* pNotifyWnd) : m_pNotifyWnd(pNotifyWnd) {}

// The qualified call names the version that runs, since a derived override is out of reach by now.
// The entries and their files go while the cache's other members still exist.
CIconCache::~CIconCache() { CIconCache::RemoveAll(); }

void CIconCache::SetIconDirectory(const char* lpszDirectory) { IconDirectory() = lpszDirectory ? lpszDirectory : ""; }

const CString& CIconCache::GetIconDirectory() { return IconDirectory(); }

void CIconCache::SetDefaultIcon(HICON hIcon) { DefaultIcon() = hIcon; }

HICON CIconCache::GetDefaultIcon() { return DefaultIcon(); }

CIconCache::CEntry* CIconCache::FindEntry(DWORD nIconId) const
{
    const auto found = m_mapEntries.find(nIconId);
    return found == m_mapEntries.end() ? nullptr : found->second.get();
}

// Keeps the list ascending without duplicates, which the binary search relies on: 7 added to 2, 5,
// 9 goes in before the 9.
void CIconCache::InsertId(DWORD nIconId)
{
    const auto at = std::lower_bound(m_aIconIds.begin(), m_aIconIds.end(), nIconId);
    if (at == m_aIconIds.end() || *at != nIconId)
        m_aIconIds.insert(at, nIconId);
}

void CIconCache::Post(UINT message, DWORD nIconId, const char* lpszText) const
{
    if (!m_pNotifyWnd || !message)
        return;
    if (lpszText)
        PostMessageWithText(m_pNotifyWnd->GetSafeHwnd(), message, nIconId, lpszText);
    else
        PostMessage(m_pNotifyWnd->GetSafeHwnd(), message, nIconId, 0);
}

// Judges by image 0 alone: if it has no icon handle the file is kept, whatever the other images
// hold.
void CIconCache::ReleaseFile(CEntry& entry)
{
    if (!entry.m_aIcons.empty() && entry.m_aIcons[0]->m_hIcon && entry.m_pFile)
        entry.m_pFile.reset();
}

BOOL CIconCache::AddIcon(DWORD nIconId, const char* lpszPath, BOOL bLocalFile, IBindHost* pBindHost)
{
    if (FindEntry(nIconId))
        return 0;
    const CWaitCursor wait;
    CString path(lpszPath ? lpszPath : "");
    if (platform::files::NameStart(path.view()) == 0) {
        const CString& directory = IconDirectory();
        if (directory.IsEmpty())
            return 0;
        path = platform::files::FolderOf(directory) + path;
    }
    // The entry goes into the map before Open, because a local file runs its completion inside
    // Open and OnDataReady looks the entry up by id. The raw file pointer stays valid after the
    // move, as only ownership of the entry changes hands.
    auto entry = std::make_unique<CEntry>();
    entry->m_strPath = path;
    entry->m_pFile = std::make_unique<CIconFile>(this, nIconId, bLocalFile, pBindHost);
    CIconFile* const file = entry->m_pFile.get();
    m_mapEntries.emplace(nIconId, std::move(entry));
    CFileException error;
    if (!file->Open(path.GetString(), &error)) {
        // Erasing the entry also deletes the file. The error is a local object, so it outlives
        // both and can still be thrown.
        m_mapEntries.erase(nIconId);
        throw error;
    }
    InsertId(nIconId);
    return 1;
}

BOOL CIconCache::AddResourceIcon(DWORD nIconId, const CResourceEntry* pGroupDir)
{
    if (FindEntry(nIconId))
        return 0;
    auto entry = std::make_unique<CEntry>();
    const CIconFile file(pGroupDir, nIconId);
    for (int i = 0, count = file.GetImageCount(); i < count; ++i) {
        int width = 0;
        int height = 0;
        const HICON icon = file.CreateIcon(i, &width, &height);
        // An image that yields no icon still gets a record, with a null handle and size 0 by 0, so
        // that record and image indices agree.
        entry->m_aIcons.push_back(std::make_unique<CIconRecord>(icon, width, height));
    }
    entry->m_bBuilt = TRUE;
    m_mapEntries.emplace(nIconId, std::move(entry));
    InsertId(nIconId);
    return 1;
}

void CIconCache::OnDataReady(CAsyncFile* pFile)
{
    auto* const file = static_cast<CIconFile*>(pFile);
    CEntry* const entry = FindEntry(file->m_nIconId);
    // The pointer comparison turns away a file that is not the one this id now holds.
    if (!entry || entry->m_bBuilt || entry->m_pFile.get() != file)
        return;
    for (int i = 0, count = file->GetImageCount(); i < count; ++i) {
        int width = 0;
        int height = 0;
        const HICON icon = file->CreateIcon(i, &width, &height);
        entry->m_aIcons.push_back(std::make_unique<CIconRecord>(icon, width, height));
    }
    entry->m_bBuilt = TRUE;
    Post(m_nMsgDataReady, file->m_nIconId, nullptr);
}

void CIconCache::OnProgress(CAsyncFile* pFile, ULONG ulProgress, ULONG ulProgressMax, ULONG ulStatusCode,
                            const char* szStatusText)
{
    CAsyncFileOwner::OnProgress(pFile, ulProgress, ulProgressMax, ulStatusCode, szStatusText);
    const DWORD id = static_cast<CIconFile*>(pFile)->m_nIconId;
    if (FindEntry(id))
        Post(m_nMsgProgress, id, m_strProgress.GetString());
}

// The id is copied first and the message text is formatted from the entry's path before the
// removal, since the removal destroys both the entry and the file that made this call.
void CIconCache::OnDataFailed(CAsyncFile* pFile)
{
    auto* const file = static_cast<CIconFile*>(pFile);
    const DWORD id = file->m_nIconId;
    CEntry* const entry = FindEntry(id);
    if (!entry || entry->m_pFile.get() != file)
        return;
    m_strProgress.Format(platform::text::Cp932Literal(" %s の受信に失敗しました。").c_str(),
                         entry->m_strPath.GetString());
    Post(m_nMsgProgress, id, m_strProgress.GetString());
    // The file goes with the entry; it only returns from here.
    RemoveIcon(id);
}

const CIconRecord* CIconCache::GetIcon(DWORD nIconId, int nIndex, SIZE* pSize)
{
    CEntry* const entry = FindEntry(nIconId);
    if (!entry)
        return nullptr;
    const CIconRecord* record = nullptr;
    // While the icons are not made the index is not checked: any index gets the default record.
    if (!entry->m_bBuilt) {
        record = &m_defaultIcon;
    } else {
        if (nIndex < 0 || nIndex >= static_cast<int>(entry->m_aIcons.size()))
            return nullptr;
        record = entry->m_aIcons[nIndex].get();
        if (record->m_hIcon)
            entry->m_pFile.reset();
    }
    if (pSize)
        *pSize = SIZE{record->m_nWidth, record->m_nHeight};
    return record;
}

const CIconRecord* CIconCache::GetNearestIcon(DWORD nIconId, int cx, int cy, SIZE* pSize, BOOL bSkipSmaller)
{
    CEntry* const entry = FindEntry(nIconId);
    if (!entry)
        return nullptr;
    // This default also remains the answer for a built entry that has no images.
    const CIconRecord* record = &m_defaultIcon;
    if (entry->m_bBuilt && !entry->m_aIcons.empty()) {
        ReleaseFile(*entry);
        record = entry->m_aIcons[0].get();
        double best = Distance(record->m_nWidth, record->m_nHeight, cx, cy);
        for (size_t i = 1; i < entry->m_aIcons.size(); ++i) {
            const CIconRecord* candidate = entry->m_aIcons[i].get();
            const double distance = Distance(candidate->m_nWidth, candidate->m_nHeight, cx, cy);
            const bool smaller = candidate->m_nWidth < cx && candidate->m_nHeight < cy;
            // With images of 16, 32 and 48 square and 40 wanted, the search starts at 16 with
            // distance 33. When smaller images are skipped, 32 is passed over and 48 wins at 11.
            // Without skipping, 32 wins at 11 and 48 only ties, which the strict comparison
            // rejects. Image 0 is the starting choice and does not go through the smaller test.
            if (distance < best && !(bSkipSmaller && smaller)) {
                record = candidate;
                best = distance;
            }
        }
    }
    if (pSize)
        *pSize = SIZE{record->m_nWidth, record->m_nHeight};
    return record;
}

const CIconRecord* CIconCache::GetBestIcon(DWORD nIconId, int cx, int cy, SIZE* pSize)
{
    return GetNearestIcon(nIconId, cx, cy, pSize, TRUE);
}

BOOL CIconCache::RemoveIcon(DWORD nIconId)
{
    const auto found = m_mapEntries.find(nIconId);
    if (found == m_mapEntries.end())
        return 0;
    // The file may be the caller of this removal: it leaves the map before
    // it is deleted, so that nothing finds it while it goes.
    const std::unique_ptr<CEntry> entry = std::move(found->second);
    m_mapEntries.erase(found);
    m_aIconIds.erase(std::remove(m_aIconIds.begin(), m_aIconIds.end(), nIconId), m_aIconIds.end());
    return 1;
}

void CIconCache::RemoveAll()
{
    m_mapEntries.clear();
    m_aIconIds.clear();
}

CNamedIconCache::CNamedIconCache(CWnd* pNotifyWnd) : CIconCache(pNotifyWnd) {}

// Searches upward from kFirstId, so with 1, 2 and 4 reserved it finds 3. It only records the id;
// the caller must reserve it.
BOOL CNamedIconCache::FindFreeId()
{
    for (DWORD id = kFirstId; id <= kLastId; ++id)
        if (!m_mapUsedIds.contains(id)) {
            m_nLastFreeId = static_cast<int>(id);
            return TRUE;
        }
    return FALSE;
}

BOOL CNamedIconCache::Reserve(DWORD nIconId) { return m_mapUsedIds.emplace(nIconId, nIconId).second; }

// Drops every name that stands for the id along with the reservation, so no name is left pointing
// at it.
void CNamedIconCache::Release(DWORD nIconId)
{
    m_mapUsedIds.erase(nIconId);
    std::erase_if(m_mapNames, [nIconId](const auto& name) { return name.second == nIconId; });
}

DWORD CNamedIconCache::AddIcon(const char* lpszPath, const char* lpszName, BOOL bLocalFile, IBindHost* pBindHost)
{
    if (!FindFreeId())
        return 0;
    const auto id = static_cast<DWORD>(m_nLastFreeId);
    Reserve(id);
    const std::string name(lpszName ? lpszName : "");
    const auto previous = m_mapNames.find(name);
    // 0 can mean "no previous icon" because handed-out ids start at 1.
    const DWORD previousId = previous == m_mapNames.end() ? 0 : previous->second;
    // A name already in use moves to the new id. The icon it named before stays in the cache and
    // can still be reached by its id.
    if (!name.empty())
        m_mapNames[name] = id;
    // A failure gives the id back, and the name to the icon it named before.
    const auto giveBack = [&] {
        // If the name stood for 5 and the new id is 6, releasing 6 removes the name, and the next
        // step points it at 5 again.
        Release(id);
        if (previousId)
            m_mapNames[name] = previousId;
    };
    try {
        if (!CIconCache::AddIcon(id, lpszPath, bLocalFile, pBindHost)) {
            giveBack();
            return 0;
        }
    } catch (const CFileException&) {
        giveBack();
        throw;
    }
    return id;
}

BOOL CNamedIconCache::AddIconWithId(DWORD nIconId, const char* lpszPath, BOOL bLocalFile, IBindHost* pBindHost)
{
    // Ids outside the named range cannot collide with handed-out ones, so they go to the base
    // without a reservation.
    if (nIconId < kFirstId || nIconId > kLastId)
        return CIconCache::AddIcon(nIconId, lpszPath, bLocalFile, pBindHost);
    if (!Reserve(nIconId))
        return 0;
    try {
        if (CIconCache::AddIcon(nIconId, lpszPath, bLocalFile, pBindHost))
            return 1;
    } catch (const CFileException&) {
        Release(nIconId);
        throw;
    }
    Release(nIconId);
    return 0;
}

BOOL CNamedIconCache::AddResourceIcon(DWORD nIconId, const CResourceEntry* pGroupDir)
{
    if (nIconId < kFirstId || nIconId > kLastId)
        return CIconCache::AddResourceIcon(nIconId, pGroupDir);
    if (!Reserve(nIconId))
        return 0;
    return CIconCache::AddResourceIcon(nIconId, pGroupDir);
}

const CIconRecord* CNamedIconCache::GetIcon(const char* lpszName, int cx, int cy, SIZE* pSize)
{
    const auto found = m_mapNames.find(lpszName ? lpszName : "");
    return found == m_mapNames.end() ? nullptr : GetBestIcon(found->second, cx, cy, pSize);
}

// The reservation and names are given up whether or not the base holds an entry; the result
// reports only the entry.
BOOL CNamedIconCache::RemoveIcon(DWORD nIconId)
{
    Release(nIconId);
    return CIconCache::RemoveIcon(nIconId);
}

void CNamedIconCache::RemoveAll()
{
    m_mapUsedIds.clear();
    m_mapNames.clear();
    CIconCache::RemoveAll();
}
