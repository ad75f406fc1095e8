/*
 * Opens a compound file, walks down its nested storages to one stream, and reads that stream by
 * line or by byte count. The root and each storage on the way stay referenced in a stack until
 * Close, which the destructor, a new Open and its failures inside the file all go through.
 * ReadLine reads more than it needs and seeks back, so lines and raw reads can be mixed on the
 * same position.
 */
#include "compfile.h"

#include "platform/com/storage.h"
#include "platform/text/cp932.h"
#include "platform/files/pathparts.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The parts of a stream path: each storage name, then the stream name.
std::vector<std::u16string> PathParts(std::string_view path)
{
    std::vector<std::u16string> parts;
    for (const std::string_view part : platform::files::PathParts(path))
        parts.push_back(platform::text::Cp932ToUtf16(part));
    return parts;
}

} // namespace

CCompFile::~CCompFile()
{
    Close();
}

BOOL CCompFile::Open(const char* fileName, const char* streamPath)
{
    Close();
    const std::u16string wideName = platform::text::Cp932ToUtf16(fileName);
    // A file that is no compound file gives S_FALSE, which FAILED would let pass, hence the
    // comparison with S_OK.
    if (StgIsStorageFile(wideName.c_str()) != S_OK)
        return FALSE;
    IStorage* storage = nullptr;
    if (FAILED(StgOpenStorage(wideName.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage)))
        return FALSE;
    m_aStorages.push_back(storage);

    const std::vector<std::u16string> parts = PathParts(streamPath);
    // Stops before the last part, which is the stream; a path of one part opens the stream
    // directly in the root. Elements inside a storage have to be opened with exclusive sharing.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (FAILED(m_aStorages.back()->OpenStorage(parts[i].c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                                                    nullptr, 0, &storage))) {
            Close();
            return FALSE;
        }
        m_aStorages.push_back(storage);
    }
    if (FAILED(m_aStorages.back()->OpenStream(parts.back().c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                              &m_pStream))) {
        Close();
        return FALSE;
    }
    return TRUE;
}

char* CCompFile::ReadLine(char* buffer, int chunkSize)
{
    if (!m_pStream || chunkSize <= 0)
        return nullptr;
    // One byte beyond the chunk tells a last line that fills the chunk
    // exactly from a line that goes on.
    std::string chunk(static_cast<size_t>(chunkSize) + 1, '\0');
    ULONG got = 0;
    if (FAILED(m_pStream->Read(chunk.data(), static_cast<ULONG>(chunk.size()), &got)) || got == 0)
        return nullptr;
    const size_t window = std::min<size_t>(got, static_cast<size_t>(chunkSize));
    // Looks at no more than chunkSize bytes and stops at a zero byte, so a line feed behind either
    // is not found.
    const size_t textLength = ::strnlen(chunk.data(), window);
    const char* lineFeed = static_cast<const char*>(std::memchr(chunk.data(), '\n', textLength));
    size_t lineLength = 0;
    if (lineFeed)
        lineLength = static_cast<size_t>(lineFeed - chunk.data()) + 1;
    else if (textLength == got)
        lineLength = got;  // the last line, without a line feed: delivered rather than lost
    else
        return nullptr;
    std::memcpy(buffer, chunk.data(), lineLength);
    buffer[lineLength] = '\0';
    // Gives back what was read beyond the line: 81 bytes read for a line of 20 move the stream by
    // -61. A failing seek throws, unlike a failing read above.
    Seek(static_cast<LONG>(lineLength) - static_cast<LONG>(got), STREAM_SEEK_CUR);
    return buffer;
}

UINT CCompFile::Read(void* buffer, UINT count)
{
    // Asking for nothing succeeds even without an open stream.
    if (count == 0)
        return 0;
    if (!m_pStream)
        throw CompFileErr(E_UNEXPECTED);
    ULONG read = 0;
    if (const HRESULT hr = m_pStream->Read(buffer, count, &read); FAILED(hr))
        throw CompFileErr(hr);
    return read;
}

DWORD CCompFile::Seek(LONG offset, UINT origin)
{
    if (!m_pStream)
        throw CompFileErr(E_UNEXPECTED);
    ULARGE_INTEGER position{};
    if (const HRESULT hr = m_pStream->Seek(LARGE_INTEGER{offset}, origin, &position); FAILED(hr))
        throw CompFileErr(hr);
    return static_cast<DWORD>(position.QuadPart);
}

void CCompFile::Close()
{
    if (m_pStream) {
        m_pStream->Release();
        m_pStream = nullptr;
    }
    // Released from the innermost storage outwards, after the stream; the emptied members make a
    // second call harmless.
    while (!m_aStorages.empty()) {
        m_aStorages.back()->Release();
        m_aStorages.pop_back();
    }
}
