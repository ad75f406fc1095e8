#include "clipboard.h"

#include "messages.h"
#include "wnd.h"

#include "platform/gdi/packeddib.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char kBmpMimeType[] = "image/bmp";
using platform::gdi::kBmpFileHeaderSize;

// What this opening of the clipboard put on it, by format.
struct CPutData {
    std::map<UINT, QByteArray> bytes;  // CF_TEXT as UTF-8, CF_DIB as a BMP file, the others as given
    QImage image;                      // CF_DIB's, for the desktop
};

struct CClipboardState {
    bool open = false;
    HWND hWndOpener = 0;
    bool emptied = false;  // by this opening: then it may put data on
    CPutData put;
    // Blocks put on the clipboard or read from it, freed when it closes.
    std::vector<HGLOBAL> blocks;
};

CClipboardState& State()
{
    static CClipboardState state;
    return state;
}

// The MIME types of the formats registered by name.
std::map<UINT, QString>& RegisteredTypes()
{
    static std::map<UINT, QString> types;
    return types;
}

QClipboard* Clipboard() { return QGuiApplication::clipboard(); }

QByteArray BlockBytes(HGLOBAL hMem)
{
    const size_t size = GlobalSize(hMem);
    const auto* bytes = static_cast<const char*>(GlobalLock(hMem));
    if (!bytes)
        return QByteArray();
    QByteArray copy(bytes, static_cast<qsizetype>(size));
    GlobalUnlock(hMem);
    return copy;
}

// A block of the clipboard's with the bytes; 0 when there is no memory.
HGLOBAL NewBlock(const QByteArray& bytes)
{
    const HGLOBAL hMem = GlobalAlloc(GHND, static_cast<size_t>(bytes.size()));
    if (void* memory = hMem ? GlobalLock(hMem) : nullptr) {
        std::memcpy(memory, bytes.constData(), static_cast<size_t>(bytes.size()));
        GlobalUnlock(hMem);
    }
    if (hMem)
        State().blocks.push_back(hMem);
    return hMem;
}

void PutLittleEndian(QByteArray& bytes, DWORD value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The packed DIB as a BMP file: the file header before the same bytes.
QByteArray BmpFile(const QByteArray& dib, size_t bitsOffset)
{
    QByteArray file("BM");
    PutLittleEndian(file, static_cast<DWORD>(kBmpFileHeaderSize + dib.size()), 4);
    PutLittleEndian(file, 0, 4);
    PutLittleEndian(file, static_cast<DWORD>(kBmpFileHeaderSize + bitsOffset), 4);
    return file + dib;
}

// The packed DIB of a BMP file; empty when the file holds none.
QByteArray PackedDibOf(const QByteArray& bmp)
{
    // Another program's file may hold its rows apart from the colour table.
    return platform::gdi::PackedDibOfBmpFile(bmp.constData(), static_cast<size_t>(bmp.size()));
}

QMimeData* ToMimeData(const CPutData& put)
{
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : put.bytes) {
        if (format == CF_TEXT) {
            data->setText(QString::fromUtf8(bytes));
        } else if (format == CF_DIB) {
            data->setData(kBmpMimeType, bytes);
            data->setImageData(put.image);
        } else {
            data->setData(RegisteredTypes().at(format), bytes);
        }
    }
    return data;
}

// The block's contents as this format keeps them; false when they do not
// fit the format.
bool TakeData(UINT format, const QByteArray& block, CPutData& put)
{
    if (format == CF_TEXT) {
        const auto end = block.indexOf('\0');
        put.bytes[format] = QByteArray::fromStdString(
            platform::text::Cp932ToUtf8(std::string_view(block.constData(), end < 0 ? block.size() : end)));
        return true;
    }
    if (format == CF_DIB) {
        platform::gdi::CDibPixels pixels;
        if (!pixels.OpenPacked(block.constData(), static_cast<size_t>(block.size())))
            return false;
        QImage image = pixels.ToImage();
        if (image.isNull())
            return false;
        put.bytes[format] = BmpFile(block, pixels.Layout().bitsOffset);
        put.image = std::move(image);
        return true;
    }
    if (!RegisteredTypes().contains(format))
        return false;
    put.bytes[format] = block;
    return true;
}

bool HoldsData(UINT format)
{
    const QMimeData* data = Clipboard()->mimeData();
    if (!data)
        return false;
    if (format == CF_TEXT)
        return data->hasText();
    if (format == CF_DIB)
        return data->hasFormat(kBmpMimeType) || data->hasImage();
    const auto type = RegisteredTypes().find(format);
    return type != RegisteredTypes().end() && data->hasFormat(type->second);
}

// What the clipboard holds of the format, as the format's bytes; empty
// when it holds nothing of it.
QByteArray ReadData(UINT format)
{
    const QMimeData* data = Clipboard()->mimeData();
    if (!data)
        return QByteArray();
    if (format == CF_TEXT) {
        if (!data->hasText())
            return QByteArray();
        QByteArray text = QByteArray::fromStdString(platform::text::Utf8ToCp932(data->text().toStdString()));
        return text.append('\0');
    }
    if (format == CF_DIB) {
        if (const QByteArray dib = PackedDibOf(data->data(kBmpMimeType)); !dib.isEmpty())
            return dib;
        QByteArray bmp;
        QBuffer buffer(&bmp);
        const auto image = qvariant_cast<QImage>(data->imageData());
        return !image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "BMP") ? PackedDibOf(bmp)
                                                                                                  : QByteArray();
    }
    const auto type = RegisteredTypes().find(format);
    return type != RegisteredTypes().end() && data->hasFormat(type->second) ? data->data(type->second)
                                                                               : QByteArray();
}

} // namespace

BOOL OpenClipboard(HWND hWndNewOwner)
{
    CClipboardState& state = State();
    if (state.open || (hWndNewOwner && !::IsWindow(hWndNewOwner)))
        return FALSE;
    state.open = true;
    state.hWndOpener = hWndNewOwner;
    state.emptied = false;
    return TRUE;
}

BOOL CloseClipboard()
{
    CClipboardState& state = State();
    if (!state.open)
        return FALSE;
    for (const HGLOBAL hMem : state.blocks)
        GlobalFree(hMem);
    state = CClipboardState();
    return TRUE;
}

BOOL EmptyClipboard()
{
    CClipboardState& state = State();
    if (!state.open)
        return FALSE;
    Clipboard()->clear();
    state.put = CPutData();
    state.emptied = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    CClipboardState& state = State();
    if (!state.open || !state.emptied || !state.hWndOpener || GlobalSize(hMem) == 0)
        return 0;
    CPutData put = state.put;
    if (!TakeData(uFormat, BlockBytes(hMem), put))
        return 0;
    state.put = std::move(put);
    if (std::find(state.blocks.begin(), state.blocks.end(), hMem) == state.blocks.end())
        state.blocks.push_back(hMem);
    Clipboard()->setMimeData(ToMimeData(state.put));
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat)
{
    if (!State().open)
        return 0;
    const QByteArray bytes = ReadData(uFormat);
    return bytes.isEmpty() ? 0 : NewBlock(bytes);
}

BOOL IsClipboardFormatAvailable(UINT format) { return HoldsData(format); }

UINT RegisterClipboardFormat(LPCTSTR lpszFormat)
{
    const UINT format = ::RegisterWindowMessage(lpszFormat);
    if (format && !RegisteredTypes().contains(format)) {
        // One spelling for every instance, whatever the case it registers.
        std::string name(lpszFormat);
        platform::text::MbsMakeUpper(name);
        const QByteArray utf8 = QByteArray::fromStdString(platform::text::Cp932ToUtf8(name));
        RegisteredTypes()[format] = "application/x-kiv-clipboard." + QString::fromLatin1(QUrl::toPercentEncoding(utf8));
    }
    return format;
}

BOOL CWnd::OpenClipboard() { return m_hWnd && ::OpenClipboard(m_hWnd); }
