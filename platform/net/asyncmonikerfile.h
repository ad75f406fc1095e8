#pragma once
// An asynchronous download of a URL (http, https or file) on the
// user-interface thread, in the shape of the framework's asynchronous
// moniker file: the bytes arrive in data notifications that carry the
// running total and first-data and last-data flags, and progress
// notifications carry the binding status codes below with their text.
// Open starts the binding and returns at once, so that the user goes on
// working while a server is slow to answer or never does; it fails only
// where the failure is known without asking a server: an address this
// cannot fetch, or a local file that is not there or cannot be read. Every
// other failure ends the binding: a refused request or missing resource, a
// server that sends nothing for the transfer time-out (before its answer or
// in the middle of it), and a transfer that brings more than its size limit
// allows, as a server that sends without end would otherwise take all
// memory. A transfer that the server breaks off before its end is asked
// for once more from the start (the data notifications start again with
// the first-data flag); a second break ends the binding with a failure.
// Owned by its creator; user-interface thread only.

#include "platform/com/comtypes.h"
#include "platform/core/cstring.h"
#include "platform/core/exceptions.h"

#include <memory>

// Binding status codes of progress notifications.
enum : ULONG {
    BINDSTATUS_FINDINGRESOURCE = 1,
    BINDSTATUS_CONNECTING = 2,
    BINDSTATUS_REDIRECTING = 3,
    BINDSTATUS_BEGINDOWNLOADDATA = 4,
    BINDSTATUS_DOWNLOADINGDATA = 5,
    BINDSTATUS_ENDDOWNLOADDATA = 6,
    BINDSTATUS_USINGCACHEDCOPY = 10,
    BINDSTATUS_SENDINGREQUEST = 11,
    BINDSTATUS_CLASSIDAVAILABLE = 12,
};

// Failures that end a binding.
constexpr HRESULT INET_E_RESOURCE_NOT_FOUND = MakeHresult(0x800C0005);
constexpr HRESULT INET_E_DOWNLOAD_FAILURE = MakeHresult(0x800C0008);
constexpr HRESULT INET_E_CONNECTION_TIMEOUT = MakeHresult(0x800C000B);

// Flags of data notifications.
enum : DWORD {
    BSCF_FIRSTDATANOTIFICATION = 0x01,
    BSCF_INTERMEDIATEDATANOTIFICATION = 0x02,
    BSCF_LASTDATANOTIFICATION = 0x04,
};

// Where a control binds a URL through its container: the container names
// the URL a name stands for in its document (a relative name is taken
// against the document's own location).
class IBindHost {
public:
    virtual CString ResolveUrl(const char* lpszName) = 0;

protected:
    ~IBindHost() = default;
};

class CAsyncMonikerFile {
public:
    CAsyncMonikerFile();
    virtual ~CAsyncMonikerFile();
    CAsyncMonikerFile(const CAsyncMonikerFile&) = delete;
    CAsyncMonikerFile& operator=(const CAsyncMonikerFile&) = delete;

    // FALSE, with the error record (when given) holding the cause and the
    // URL, when the URL is not one this can fetch or names a local file
    // that cannot be read; otherwise the binding has started.
    virtual BOOL Open(const char* lpszURL, CFileException* pError = nullptr);
    // The same for the URL that the bind host resolves the name to.
    virtual BOOL Open(const char* lpszURL, IBindHost* pBindHost, CFileException* pError = nullptr);
    // The most bytes a transfer may bring, 0 for no limit (the default): a
    // transfer that announces or brings more ends the binding with
    // INET_E_DOWNLOAD_FAILURE.
    void SetSizeLimit(DWORD nBytes) { m_nSizeLimit = nBytes; }
    // Stops the download; no notification follows.
    virtual void Close();

    // Takes up to nCount of the bytes received and not yet read.
    UINT Read(void* lpBuf, UINT nCount);

    // How long a transfer may go without a byte moving before it fails, in
    // milliseconds, for the downloads opened from now on in this process.
    static void SetTransferTimeout(int milliseconds);

protected:
    // dwSize is the running total of bytes of this transfer.
    virtual void OnDataAvailable(DWORD dwSize, DWORD bscfFlag);
    virtual void OnProgress(ULONG ulProgress, ULONG ulProgressMax, ULONG ulStatusCode, const char* szStatusText);
    // The end of the binding: S_OK after the last data, else a failure and
    // its description.
    virtual void OnStopBinding(HRESULT hresult, const char* szError);

private:
    class CBinding;

    std::unique_ptr<CBinding> m_pBinding;
    DWORD m_nSizeLimit = 0;
};
