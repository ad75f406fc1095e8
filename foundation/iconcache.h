#pragma once
// The icons drawn on the map, by numeric icon id: each id holds the icons
// made from the images of one icon file (downloaded, read from disk or
// taken from an icon group of the module). A download finishes later; the
// cache then makes the icons and posts the registered message
// "WM_ICONDATAREADY" (id, 0) to its notify window, and posts the download's
// progress as "WM_ICONPROGRESS" (id, text) with the message's own copy of
// the text. The named cache hands out ids 1 to 9999 itself and keeps names
// for them.
// Made and used on the user-interface thread; it owns its entries, their
// files and icons. The notify window is not owned and must outlive it.

#include "asyncfile.h"

#include "platform/core/rect.h"
#include "platform/gdi/icon.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CIconFile;
class CWnd;

// One icon with its size; the icon goes with the record.
class CIconRecord {
public:
    CIconRecord() = default;
    CIconRecord(HICON hIcon, int nWidth, int nHeight) : m_hIcon(hIcon), m_nWidth(nWidth), m_nHeight(nHeight) {}
    ~CIconRecord();
    CIconRecord(const CIconRecord&) = delete;
    CIconRecord& operator=(const CIconRecord&) = delete;

    HICON m_hIcon = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

class CIconCache : public CAsyncFileOwner {
public:
    explicit CIconCache(CWnd* pNotifyWnd);
    ~CIconCache() override;
    CIconCache(const CIconCache&) = delete;
    CIconCache& operator=(const CIconCache&) = delete;

    // Makes the id's icons once its file is complete and posts
    // m_nMsgDataReady; a completion already handled is ignored.
    void OnDataReady(CAsyncFile* pFile) override;
    // Keeps the progress text and posts it with m_nMsgProgress.
    void OnProgress(CAsyncFile* pFile, ULONG ulProgress, ULONG ulProgressMax, ULONG ulStatusCode,
                    const char* szStatusText) override;
    // A download that failed takes its id out of the cache, and the failure
    // is posted as progress.
    void OnDataFailed(CAsyncFile* pFile) override;

    // Makes the icons of a module's icon group at once; 0 when the id is
    // present.
    virtual BOOL AddResourceIcon(DWORD nIconId, const CResourceEntry* pGroupDir);
    // Opens the icon file at the path or URL (a bare file name is taken in
    // the icon directory); 1 when it was opened, 0 when the id is present or
    // a bare name has no icon directory. A download returns at once: the
    // icons come with m_nMsgDataReady, and a download that fails takes its
    // id out (OnDataFailed). Throws CFileException, leaving the cache as it
    // was, for what fails at once: a local file that cannot be read, or an
    // address that cannot be fetched.
    virtual BOOL AddIcon(DWORD nIconId, const char* lpszPath, BOOL bLocalFile, IBindHost* pBindHost);
    // 0 when the id is not in the cache.
    virtual BOOL RemoveIcon(DWORD nIconId);
    virtual void RemoveAll();

    // The record of image nIndex and its size; the default record while the
    // id's icons are not made yet; null for an unknown id or an index
    // outside its images.
    const CIconRecord* GetIcon(DWORD nIconId, int nIndex, SIZE* pSize = nullptr);
    // The record whose size suits cx by cy best: the nearest by whole
    // distance, passing over images smaller both ways; the default record
    // while the icons are not made; null for an unknown id.
    const CIconRecord* GetBestIcon(DWORD nIconId, int cx, int cy, SIZE* pSize = nullptr);

    // The folder in which bare icon file names are found, for the whole
    // process; empty at start.
    static void SetIconDirectory(const char* lpszDirectory);
    static const CString& GetIconDirectory();
    // The icon drawn where an icon is missing, for the whole process; set
    // and destroyed by whoever loads it, 0 until then.
    static void SetDefaultIcon(HICON hIcon);
    static HICON GetDefaultIcon();

    CWnd* m_pNotifyWnd;
    // Every id, ascending, once each.
    std::vector<DWORD> m_aIconIds;
    CIconRecord m_defaultIcon{0, 32, 32};
    // The registered messages' identifiers; 0: not posted.
    UINT m_nMsgDataReady = 0;
    UINT m_nMsgProgress = 0;

protected:
    struct CEntry;
    CEntry* FindEntry(DWORD nIconId) const;
    // The record of the images nearest to cx by cy by whole distance, the
    // earlier winning ties; images smaller both ways are passed over when
    // bSkipSmaller is set. The first use lets the file's data go.
    const CIconRecord* GetNearestIcon(DWORD nIconId, int cx, int cy, SIZE* pSize, BOOL bSkipSmaller);

private:
    void InsertId(DWORD nIconId);
    void Post(UINT message, DWORD nIconId, const char* lpszText) const;
    static void ReleaseFile(CEntry& entry);

    std::unordered_map<DWORD, std::unique_ptr<CEntry>> m_mapEntries;
};

class CNamedIconCache : public CIconCache {
public:
    explicit CNamedIconCache(CWnd* pNotifyWnd);

    using CIconCache::GetIcon;
    // Adds the file under the lowest free id, and the name (when not empty)
    // for it; the id, or 0 when no id is free or the file was not opened. A
    // failure gives back the id and the name. Throws as CIconCache::AddIcon.
    DWORD AddIcon(const char* lpszPath, const char* lpszName, BOOL bLocalFile, IBindHost* pBindHost);
    // As the base, reserving an id of 1 to 9999 first; 0 when it is
    // reserved already.
    virtual BOOL AddIconWithId(DWORD nIconId, const char* lpszPath, BOOL bLocalFile = FALSE,
                               IBindHost* pBindHost = nullptr);
    BOOL AddResourceIcon(DWORD nIconId, const CResourceEntry* pGroupDir) override;
    // The best icon of the id the name stands for; null for an unknown name.
    const CIconRecord* GetIcon(const char* lpszName, int cx, int cy, SIZE* pSize = nullptr);
    BOOL RemoveIcon(DWORD nIconId) override;
    void RemoveAll() override;

    static constexpr DWORD kFirstId = 1;
    static constexpr DWORD kLastId = 9999;

    // The id the last free-id search found.
    int m_nLastFreeId = 1;
    std::unordered_map<DWORD, DWORD> m_mapUsedIds;
    // Names compared byte for byte.
    std::unordered_map<std::string, DWORD> m_mapNames;

private:
    BOOL FindFreeId();
    // Reserves an id of the named range; FALSE when it is reserved.
    BOOL Reserve(DWORD nIconId);
    void Release(DWORD nIconId);
};
