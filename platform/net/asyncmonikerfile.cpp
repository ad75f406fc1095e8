#include "asyncmonikerfile.h"

#include "platform/files/nativepath.h"
#include "platform/text/qtext.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

int g_nTransferTimeout = 30000;

// One manager for the user-interface thread, deleted with the application
// together with any reply still held, so that none outlives Qt.
QNetworkAccessManager& Manager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

std::string ToCp932(const QString& text) { return platform::text::FromQString(text); }

int HttpStatus(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool RefusedAnswer(const QNetworkReply& reply)
{
    const int status = HttpStatus(reply);
    return status != 0 && (status < 200 || status > 299);
}

HRESULT ResultOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::HostNotFoundError:
        return INET_E_RESOURCE_NOT_FOUND;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return INET_E_CONNECTION_TIMEOUT;
    default:
        return INET_E_DOWNLOAD_FAILURE;
    }
}

} // namespace

// One binding of a URL: the reply of the request, the bytes received and
// not yet read, and where the transfer stands.
class CAsyncMonikerFile::CBinding {
public:
    CBinding(CAsyncMonikerFile& file, QUrl url) : m_file(file), m_url(std::move(url)) {}
    ~CBinding()
    {
        *m_pAlive = false;
        Drop();
    }
    CBinding(const CBinding&) = delete;
    CBinding& operator=(const CBinding&) = delete;

    // Reading moves a mark instead of moving the bytes left, which would
    // take time growing with the square of a large transfer.
    UINT Read(void* lpBuf, UINT nCount)
    {
        const UINT count = std::min<UINT>(nCount, static_cast<UINT>(m_unread.size() - m_nReadAt));
        if (count != 0) {
            std::memcpy(lpBuf, m_unread.constData() + m_nReadAt, count);
            m_nReadAt += count;
        }
        if (m_nReadAt == m_unread.size())
            ForgetUnread();
        return count;
    }

    // Sends the request; what comes of it arrives from the event loop.
    void Request()
    {
        QNetworkRequest request(m_url);
        request.setTransferTimeout(g_nTransferTimeout);
        m_reply = Manager().get(request);
        QObject::connect(m_reply, &QNetworkReply::socketStartedConnecting, [this] {
            m_file.OnProgress(0, 0, BINDSTATUS_CONNECTING, ToCp932(m_url.host()).c_str());
        });
        QObject::connect(m_reply, &QNetworkReply::requestSent, [this] {
            m_file.OnProgress(0, 0, BINDSTATUS_SENDINGREQUEST, ToCp932(m_url.toString()).c_str());
        });
        QObject::connect(m_reply, &QNetworkReply::redirected, [this](const QUrl& url) {
            m_file.OnProgress(0, 0, BINDSTATUS_REDIRECTING, ToCp932(url.toString()).c_str());
        });
        QObject::connect(m_reply, &QNetworkReply::readyRead, [this] { OnReadyRead(); });
        QObject::connect(m_reply, &QNetworkReply::finished, [this] { OnFinished(); });
        m_file.OnProgress(0, 0, BINDSTATUS_FINDINGRESOURCE,
                          ToCp932(m_url.isLocalFile() ? m_url.toLocalFile() : m_url.host()).c_str());
    }

private:
    // Stops the reply's notifications and lets Qt delete it.
    void Drop()
    {
        if (!m_reply)
            return;
        QNetworkReply* const reply = m_reply;
        m_reply = nullptr;
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }

    ULONG ProgressMax() const
    {
        const qlonglong length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        return length > 0 ? static_cast<ULONG>(std::min<qlonglong>(length, 0xFFFFFFFF)) : 0;
    }

    void ForgetUnread()
    {
        m_unread.clear();
        m_nReadAt = 0;
    }

    // Whether the transfer announces or has brought more than the limit.
    bool TooLarge(qsizetype nComing) const
    {
        const DWORD limit = m_file.m_nSizeLimit;
        return limit != 0 &&
               (ProgressMax() > limit || static_cast<qulonglong>(m_nTotal) + static_cast<qulonglong>(nComing) > limit);
    }

    // Takes what arrived; false when nothing did, or when it passes the
    // limit (m_bTooLarge, nothing taken).
    bool Receive()
    {
        if (RefusedAnswer(*m_reply))
            return false;
        if (TooLarge(m_reply->bytesAvailable())) {
            m_bTooLarge = true;
            return false;
        }
        const QByteArray bytes = m_reply->readAll();
        if (bytes.isEmpty())
            return false;
        if (m_nReadAt != 0 && m_nReadAt >= m_unread.size() / 2) {
            m_unread.remove(0, m_nReadAt);
            m_nReadAt = 0;
        }
        m_unread.append(bytes);
        m_nTotal += static_cast<DWORD>(bytes.size());
        return true;
    }

    // Ends the binding of a transfer beyond the limit.
    void EndTooLarge()
    {
        Drop();
        ForgetUnread();
        m_file.OnStopBinding(INET_E_DOWNLOAD_FAILURE, "the answer is larger than the download may be");
    }

    DWORD TakeFirstFlag()
    {
        const DWORD flag = m_bFirst ? BSCF_FIRSTDATANOTIFICATION : BSCF_INTERMEDIATEDATANOTIFICATION;
        m_bFirst = false;
        return flag;
    }

    // Runs a notification of the file, whose handler may close or delete
    // the file and with it this binding: whether the binding is still there.
    template <typename Notification>
    bool Notify(Notification notification)
    {
        const std::shared_ptr<bool> alive = m_pAlive;
        notification();
        return *alive;
    }

    void OnReadyRead()
    {
        if (!Receive()) {
            if (m_bTooLarge)
                EndTooLarge();
            return;
        }
        const std::string url = ToCp932(m_url.toString());
        const DWORD total = m_nTotal;
        const DWORD flag = TakeFirstFlag();
        const ULONG status = flag == BSCF_FIRSTDATANOTIFICATION ? BINDSTATUS_BEGINDOWNLOADDATA : BINDSTATUS_DOWNLOADINGDATA;
        if (Notify([&] { m_file.OnProgress(total, ProgressMax(), status, url.c_str()); }))
            m_file.OnDataAvailable(total, flag);
    }

    void OnFinished()
    {
        const QNetworkReply::NetworkError error = m_reply->error();
        const bool answered = error == QNetworkReply::NoError && !RefusedAnswer(*m_reply);
        if (answered && !Receive() && m_bTooLarge) {
            EndTooLarge();
            return;
        }
        // A connection closed before the announced length is a break too,
        // whether or not the network layer calls it one.
        const ULONG announced = ProgressMax();
        const bool brokenOff = error == QNetworkReply::RemoteHostClosedError ||
                               (answered && announced != 0 && m_nTotal < announced);
        if (brokenOff && !m_bRestarted) {
            // Once more from the start.
            m_bRestarted = true;
            Drop();
            ForgetUnread();
            m_nTotal = 0;
            m_bFirst = true;
            Request();
            return;
        }
        if (answered && !brokenOff) {
            const std::string url = ToCp932(m_url.toString());
            const ULONG total = m_nTotal;
            const DWORD flags = BSCF_LASTDATANOTIFICATION | (m_bFirst ? DWORD{BSCF_FIRSTDATANOTIFICATION} : DWORD{0});
            m_bFirst = false;
            Drop();
            if (Notify([&] { m_file.OnProgress(total, total, BINDSTATUS_ENDDOWNLOADDATA, url.c_str()); }) &&
                Notify([&] { m_file.OnDataAvailable(total, flags); }))
                m_file.OnStopBinding(S_OK, "");
            return;
        }
        const std::string text = ToCp932(m_reply->errorString());
        Drop();
        m_file.OnStopBinding(brokenOff ? INET_E_DOWNLOAD_FAILURE : ResultOf(error), text.c_str());
    }

    CAsyncMonikerFile& m_file;
    const QUrl m_url;
    QNetworkReply* m_reply = nullptr;
    QByteArray m_unread;
    // Where the bytes not yet read begin in m_unread.
    qsizetype m_nReadAt = 0;
    DWORD m_nTotal = 0;
    bool m_bTooLarge = false;
    bool m_bFirst = true;
    bool m_bRestarted = false;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};

CAsyncMonikerFile::CAsyncMonikerFile() = default;

CAsyncMonikerFile::~CAsyncMonikerFile() = default;

namespace {

// A stored path (a drive letter or a leading separator) names a local file,
// as file addresses always could be given; anything else is a URL.
QUrl AddressOf(std::string_view text)
{
    const bool drive = text.size() >= 3 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' &&
                       (text[2] == '\\' || text[2] == '/');
    const bool rooted = !text.empty() && (text[0] == '\\' || text[0] == '/');
    if (drive || rooted)
        return QUrl::fromLocalFile(QString::fromStdString(platform::files::NativePath(text)));
    // Blanks and quotes, as people write addresses, are encoded, not refused.
    return QUrl(platform::text::ToQString(text), QUrl::TolerantMode);
}

// Why a local file cannot be downloaded, or none.
int LocalFileCause(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return CFileException::fileNotFound;
    return info.isFile() && info.isReadable() ? CFileException::none : CFileException::accessDenied;
}

} // namespace

// What is known without asking a server: whether the address can be
// fetched at all, and whether a local file is there to be read.
BOOL CAsyncMonikerFile::Open(const char* lpszURL, CFileException* pError)
{
    Close();
    const QUrl url = AddressOf(lpszURL ? lpszURL : "");
    const QString scheme = url.scheme().toLower();
    int cause = CFileException::none;
    if (!url.isValid() || (scheme != "http" && scheme != "https" && scheme != "file"))
        cause = CFileException::badPath;
    else if (url.isLocalFile())
        cause = LocalFileCause(url.toLocalFile());
    if (cause != CFileException::none) {
        if (pError)
            *pError = CFileException(cause, -1, lpszURL);
        return FALSE;
    }
    m_pBinding = std::make_unique<CBinding>(*this, url);
    m_pBinding->Request();
    return TRUE;
}

BOOL CAsyncMonikerFile::Open(const char* lpszURL, IBindHost* pBindHost, CFileException* pError)
{
    // The base's own open: a derived Open may come back here.
    if (!pBindHost)
        return CAsyncMonikerFile::Open(lpszURL, pError);
    const CString url = pBindHost->ResolveUrl(lpszURL);
    return CAsyncMonikerFile::Open(url.GetString(), pError);
}

void CAsyncMonikerFile::Close() { m_pBinding.reset(); }

UINT CAsyncMonikerFile::Read(void* lpBuf, UINT nCount) { return m_pBinding ? m_pBinding->Read(lpBuf, nCount) : 0; }

void CAsyncMonikerFile::SetTransferTimeout(int milliseconds) { g_nTransferTimeout = milliseconds; }

void CAsyncMonikerFile::OnDataAvailable(DWORD, DWORD) {}

void CAsyncMonikerFile::OnProgress(ULONG, ULONG, ULONG, const char*) {}

void CAsyncMonikerFile::OnStopBinding(HRESULT, const char*) {}
