#pragma once
// One icon file: downloaded from a URL, read from a local file, or standing
// for an icon group of the module's resources; its images made into icons.
// The file's bytes are untrusted: every entry and image is checked against
// the bytes received before it is used, and one that lies outside them is
// absent. The data stays with the file until the file is deleted.
// Owned by an icon cache; user-interface thread only.

#include "asyncfile.h"

#include "platform/gdi/icon.h"

class CIconFile : public CAsyncFile {
public:
    // No icon file comes near this; a server that sends more, or a local
    // file that holds more, is not an icon file, and is not read into
    // memory whole.
    static constexpr DWORD kMaxFileBytes = 1 << 20;

    // A download or local read for the owner's icon nIconId.
    CIconFile(CAsyncFileOwner* pOwner, DWORD nIconId, BOOL bLocalFile, IBindHost* pBindHost);
    // The icon group whose directory is the resource pResourceDir, of the
    // calling module; no owner.
    CIconFile(const CResourceEntry* pResourceDir, DWORD nIconId);

    // A URL starts its download; a local file is read whole and completes
    // at once, inside this call. FALSE when it cannot be opened or read,
    // with the error record filled in.
    BOOL Open(const char* lpszPath, CFileException* pError) override;

    // The number of images whose directory entries are all there.
    int GetImageCount() const;
    // An icon of image nIndex and its size; no icon and a size of 0 by 0
    // for an index outside the directory or an image that cannot be made.
    HICON CreateIcon(int nIndex, int* pWidth, int* pHeight) const;

    const DWORD m_nIconId;
    const BOOL m_bLocalFile;
    IBindHost* const m_pBindHost;

protected:
    void OnDataComplete() override;

private:
    // The start of the received data once it is complete (an icon file's
    // header and directory); null before.
    const BYTE* m_pIconDir = nullptr;
    const CResourceEntry* const m_pResourceDir;
};
