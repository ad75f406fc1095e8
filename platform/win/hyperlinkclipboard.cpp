/*
 * Turns a hyperlink into bytes and into a URI, and back, and moves both through the clipboard.
 * Writing puts every form into one mime object; reading stops at the program's own form if it is
 * there and otherwise tries the URI texts in turn. Texts are converted between CP932 and UTF-8 at
 * the edges of each form, so the structure itself holds CP932 throughout.
 */
#include "hyperlinkclipboard.h"

#include "platform/files/nativepath.h"
#include "platform/text/cp932.h"

#include <QtCore/QByteArray>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <cstdint>

namespace {

using platform::text::Cp932ToUtf8;
using platform::text::Utf8ToCp932;

constexpr char kUriListType[] = "text/uri-list";

void PutField(std::string& bytes, const CString& text)
{
    const std::string utf8 = Cp932ToUtf8(text.view());
    // The count is of UTF-8 bytes, not CP932 ones. The text "abc" is written as 03 00 00 00 and
    // then its three bytes.
    const auto count = static_cast<std::uint32_t>(utf8.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((count >> (8 * i)) & 0xFF));
    bytes += utf8;
}

bool TakeField(std::string_view& bytes, CString& text)
{
    if (bytes.size() < 4)
        return false;
    std::uint32_t count = 0;
    // Without the step through unsigned char, a byte such as 0x80 could be sign-extended and set
    // all the higher bits of the count.
    for (int i = 0; i < 4; ++i)
        count |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    bytes.remove_prefix(4);
    // Compared with what remains after the count itself, so a short field is refused before it is
    // cut out.
    if (count > bytes.size())
        return false;
    text = Utf8ToCp932(bytes.substr(0, count)).c_str();
    bytes.remove_prefix(count);
    return true;
}

QString FromCp932(const CString& text) { return QString::fromStdString(Cp932ToUtf8(text.view())); }

// The first URI of a uri-list (comments skipped), or the text itself.
QByteArray FirstUri(const QByteArray& text)
{
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith('#'))
            return trimmed;
    }
    return QByteArray();
}

} // namespace

std::string HyperlinkBytes(const CHyperlinkData& link)
{
    std::string bytes;
    PutField(bytes, link.m_strTarget);
    PutField(bytes, link.m_strLocation);
    PutField(bytes, link.m_strFriendlyName);
    return bytes;
}

BOOL ParseHyperlinkBytes(std::string_view bytes, CHyperlinkData& link)
{
    // Fields are read into a local, so the caller's link is untouched when any of them fails.
    CHyperlinkData read;
    if (!TakeField(bytes, read.m_strTarget) || !TakeField(bytes, read.m_strLocation) ||
        !TakeField(bytes, read.m_strFriendlyName) || !bytes.empty())
        return FALSE;
    link = read;
    return TRUE;
}

std::string HyperlinkUri(const CHyperlinkData& link)
{
    const QString target = FromCp932(link.m_strTarget);
    QUrl url(target, QUrl::StrictMode);
    // A drive letter parses as a one-letter scheme, as in "C:/a.txt", and a bare name has none;
    // both are taken as file paths.
    if (!url.isValid() || url.scheme().size() < 2)
        url = QUrl::fromLocalFile(QString::fromStdString(platform::files::NativePath(link.m_strTarget.view())));
    // The target's own fragment is dropped, so the location is the one fragment the URI can have.
    QByteArray uri = url.toEncoded(QUrl::RemoveFragment);
    if (!link.m_strLocation.IsEmpty())
        uri += '#' + QUrl::toPercentEncoding(FromCp932(link.m_strLocation));
    return uri.toStdString();
}

BOOL ParseHyperlinkUri(std::string_view uri, CHyperlinkData& link)
{
    const QUrl url(QString::fromUtf8(uri.data(), static_cast<qsizetype>(uri.size())).trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().size() < 2)
        return FALSE;
    const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::RemoveFragment);
    link.m_strTarget = Utf8ToCp932(target.toStdString()).c_str();
    link.m_strLocation = Utf8ToCp932(url.fragment(QUrl::FullyDecoded).toStdString()).c_str();
    // Empty when the path ends in a slash, as there is no last segment.
    link.m_strFriendlyName = Utf8ToCp932(url.fileName(QUrl::FullyDecoded).toStdString()).c_str();
    return TRUE;
}

void SetHyperlinkClipboard(const CHyperlinkData& link)
{
    auto* data = new QMimeData;
    data->setData(kHyperlinkMimeType, QByteArray::fromStdString(HyperlinkBytes(link)));
    const QByteArray uri = QByteArray::fromStdString(HyperlinkUri(link));
    data->setData(kUriListType, uri + "\r\n");
    data->setText(QString::fromLatin1(uri));
    // The clipboard takes ownership of the object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

BOOL GetHyperlinkClipboard(CHyperlinkData& link)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return FALSE;
    // When the program's form is present its result is final: if it is malformed, the URI forms
    // are not tried.
    if (data->hasFormat(kHyperlinkMimeType))
        return ParseHyperlinkBytes(data->data(kHyperlinkMimeType).toStdString(), link);
    for (const QByteArray& text : {data->data(kUriListType), data->text().toUtf8()}) {
        const QByteArray uri = FirstUri(text);
        if (!uri.isEmpty() && ParseHyperlinkUri(uri.toStdString(), link))
            return TRUE;
    }
    return FALSE;
}

BOOL IsHyperlinkOnClipboard()
{
    CHyperlinkData link;
    return GetHyperlinkClipboard(link);
}
