/*
 * Gathers a download's bytes in one growing buffer and passes progress, completion and failure to
 * an optional owner. Each data notification's size is taken as the total so far, so only the bytes
 * beyond those already held are read. The last notification announces completion before the base
 * class handles it; a failed stop is reported on its own path.
 */
#include "asyncfile.h"

#include "platform/text/cp932.h"

#include <algorithm>
#include <cstring>

using platform::text::Cp932Literal;

void CAsyncFileOwner::OnProgress(CAsyncFile*, ULONG, ULONG, ULONG ulStatusCode, const char* szStatusText)
{
    // A status without a text yields an empty string, which clears the previous message.
    m_strProgress = FormatStatus(ulStatusCode, szStatusText);
}

CString CAsyncFileOwner::FormatStatus(ULONG ulStatusCode, const char* szStatusText)
{
    const char* format = nullptr;
    switch (ulStatusCode) {
    case BINDSTATUS_FINDINGRESOURCE: format = " %s を検索中です。"; break;
    case BINDSTATUS_CONNECTING: format = " %s に接続しています。"; break;
    case BINDSTATUS_REDIRECTING: format = " %s にリダイレクトされました。"; break;
    case BINDSTATUS_BEGINDOWNLOADDATA: format = " %s の受信を開始しました。"; break;
    case BINDSTATUS_DOWNLOADINGDATA: format = " %s の受信中です。"; break;
    case BINDSTATUS_ENDDOWNLOADDATA: format = " %s の受信を完了しました。"; break;
    case BINDSTATUS_USINGCACHEDCOPY: return CString(Cp932Literal("キャッシュからコピー中です。").c_str());
    case BINDSTATUS_SENDINGREQUEST: return CString(Cp932Literal(" ファイルを開きます。").c_str());
    case BINDSTATUS_CLASSIDAVAILABLE: format = " %s を作成中です。"; break;
    default: return CString();
    }
    CString text;
    // Formats that get here hold exactly one %s; the texts without a name have already returned.
    text.Format(Cp932Literal(format).c_str(), szStatusText ? szStatusText : "");
    return text;
}

void CAsyncFileOwner::OnDataFailed(CAsyncFile*) {}

CAsyncFile::CAsyncFile(CAsyncFileOwner* pOwner) : m_pOwner(pOwner) {}

CAsyncFile::~CAsyncFile() { Close(); }

void CAsyncFile::OnDataAvailable(DWORD dwSize, DWORD bscfFlag)
{
    // Dropping an earlier transfer's bytes makes the count start from zero again.
    if (bscfFlag & BSCF_FIRSTDATANOTIFICATION) {
        m_pData.reset();
        m_nSize = 0;
        m_nCapacity = 0;
    }
    // With room for 1,000 bytes and a total of 1,500, the new buffer holds 2,000. Doubling in 64
    // bits keeps large capacities from wrapping.
    if (dwSize > m_nCapacity) {
        // The buffer at least doubles, so that a transfer in many small
        // notifications is copied a few times, not once a notification.
        const DWORD capacity =
            static_cast<DWORD>(std::min<ULONGLONG>(std::max<ULONGLONG>(dwSize, ULONGLONG{m_nCapacity} * 2), 0xFFFFFFFF));
        auto grown = std::make_unique<BYTE[]>(capacity);
        if (m_nSize != 0)
            std::memcpy(grown.get(), m_pData.get(), m_nSize);
        m_pData = std::move(grown);
        m_nCapacity = capacity;
    }
    // It counts only the bytes that were really read.
    for (UINT read; m_nSize < dwSize && (read = Read(m_pData.get() + m_nSize, dwSize - m_nSize)) != 0;)
        m_nSize += read;
    // The file must outlive these calls, since the base class still runs on it below.
    if (bscfFlag & BSCF_LASTDATANOTIFICATION) {
        OnDataComplete();
        if (m_pOwner)
            m_pOwner->OnDataReady(this);
    }
    CAsyncMonikerFile::OnDataAvailable(dwSize, bscfFlag);
}

void CAsyncFile::OnProgress(ULONG ulProgress, ULONG ulProgressMax, ULONG ulStatusCode, const char* szStatusText)
{
    if (m_pOwner)
        m_pOwner->OnProgress(this, ulProgress, ulProgressMax, ulStatusCode, szStatusText);
}

void CAsyncFile::OnStopBinding(HRESULT hresult, const char*)
{
    // Nothing may touch the object after this call, as the owner can delete it there.
    if (FAILED(hresult) && m_pOwner)
        m_pOwner->OnDataFailed(this);
}

void CAsyncFile::OnDataComplete()
{
    if (m_pOwner)
        m_pOwner->OnDataReady(this);
}
