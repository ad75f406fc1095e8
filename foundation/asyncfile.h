#pragma once
// A download that collects its bytes in one growing buffer and reports its
// progress, its completion and its failure to an owner. The owner outlives
// its downloads; both live on the user-interface thread.

#include "platform/core/cstring.h"
#include "platform/net/asyncmonikerfile.h"

#include <memory>

class CAsyncFile;

// Where a download reports back.
class CAsyncFileOwner {
public:
    virtual ~CAsyncFileOwner() = default;

    // The file's data is complete; may come more than once for one file.
    virtual void OnDataReady(CAsyncFile* pFile) = 0;
    // Keeps the progress text in m_strProgress.
    virtual void OnProgress(CAsyncFile* pFile, ULONG ulProgress, ULONG ulProgressMax, ULONG ulStatusCode,
                            const char* szStatusText);
    // The progress text of a binding status (empty for codes without one).
    virtual CString FormatStatus(ULONG ulStatusCode, const char* szStatusText);
    // The download failed after it was opened: its data never comes. The
    // owner may delete the file here.
    virtual void OnDataFailed(CAsyncFile* pFile);

    CString m_strProgress;
};

class CAsyncFile : public CAsyncMonikerFile {
public:
    explicit CAsyncFile(CAsyncFileOwner* pOwner);
    ~CAsyncFile() override;

    DWORD GetSize() const { return m_nSize; }
    const BYTE* GetData() const { return m_pData.get(); }

protected:
    void OnDataAvailable(DWORD dwSize, DWORD bscfFlag) override;
    void OnProgress(ULONG ulProgress, ULONG ulProgressMax, ULONG ulStatusCode, const char* szStatusText) override;
    void OnStopBinding(HRESULT hresult, const char* szError) override;
    virtual void OnDataComplete();

    // Not owned; may be null.
    CAsyncFileOwner* m_pOwner;
    // The bytes received so far: exactly m_nSize of them, in a buffer of
    // m_nCapacity.
    DWORD m_nSize = 0;
    DWORD m_nCapacity = 0;
    std::unique_ptr<BYTE[]> m_pData;
};
