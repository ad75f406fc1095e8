/*
 * Finds and decodes length-prefixed town records in one stream of a search file. FindRecord walks
 * the lengths from the start and gives the offset of a record; ReadRecord takes that offset,
 * unscrambles and parses the record there, and moves the offset on for the next call. Both share
 * the position of the one open file, but each seeks before it reads, so their calls may be mixed
 * once Open has succeeded.
 */
#include "kivaddresssource.h"

#include "foundation/dmstext.h"
#include "foundation/unscramble.h"
#include "platform/com/storage.h"
#include "resources/searchdb/townrecordkey.h"

#include <string>
#include <string_view>
#include <vector>

namespace vstrnct2 {

namespace {

constexpr DWORD kHeaderSize = 4;

// The first four fields of the text, split at ASCII white space (never a
// byte of a double-byte character); false when it has fewer.
bool TakeFields(std::string_view text, std::string_view (&fields)[4])
{
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    size_t at = 0;
    for (std::string_view& field : fields) {
        at = text.find_first_not_of(kBlanks, at);
        if (at == std::string_view::npos)
            return false;
        // A field that runs to the end of the text has no blank after it; the minimum turns npos
        // into the text's size.
        const size_t end = std::min(text.find_first_of(kBlanks, at), text.size());
        field = text.substr(at, end - at);
        at = end;
    }
    return true;
}

} // namespace

BOOL CKivAddressSource::Open(const char* searchFile, const char* streamName)
{
    return m_file.Open(searchFile, streamName);
}

BOOL CKivAddressSource::Close()
{
    m_file.Close();
    return TRUE;
}

bool CKivAddressSource::ReadLength(DWORD& length)
{
    BYTE bytes[4];
    if (m_file.Read(bytes, sizeof bytes) != sizeof bytes)
        return false;
    // Put together byte by byte, lowest first: 2C 01 00 00 gives 300.
    length = static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
             static_cast<DWORD>(bytes[3]) << 24;
    return true;
}

bool CKivAddressSource::Skip(DWORD length)
{
    const DWORD here = m_file.GetPosition();
    const DWORD end = m_file.Seek(0, STREAM_SEEK_END);
    // Compared with what remains, since here + length could wrap round for a damaged length. When
    // this fails the stream is left at its end.
    if (length > end - here)
        return false;
    m_file.Seek(static_cast<LONG>(here + length), STREAM_SEEK_SET);
    return true;
}

LONG CKivAddressSource::FindRecord(LONG n)
{
    try {
        m_file.Seek(0, STREAM_SEEK_SET);
        if (n < 0 || !Skip(kHeaderSize))
            return -1;
        for (LONG index = 0;; ++index) {
            const DWORD start = m_file.GetPosition();
            DWORD length = 0;
            // The record's bytes are passed before its index is compared, so a record cut short is
            // not reported. With lengths 10 and 20 the records start at 4 and 18.
            if (!ReadLength(length) || !Skip(length))
                return -1;
            if (index == n)
                return static_cast<LONG>(start);
        }
    } catch (CCompFile::CompFileErr&) {
        m_file.Abort();
        throw;
    }
}

std::unique_ptr<CMapPoint> CKivAddressSource::ReadRecord(LONG& position)
{
    if (position < 0)
        return nullptr;
    m_file.Seek(position, STREAM_SEEK_SET);
    for (;;) {
        DWORD length = 0;
        if (!ReadLength(length))
            return nullptr;
        // FindRecord counts such a record, but here it is passed over, so the point returned may
        // belong to a later record than the one asked for.
        if (length > kMaxRecordLength) {
            if (!Skip(length))
                return nullptr;
            position = static_cast<LONG>(m_file.GetPosition());
            continue;
        }
        std::vector<BYTE> bytes(length), work(length);
        if (m_file.Read(bytes.data(), length) != length)
            return nullptr;
        UnscrambleBytes(bytes.data(), work.data(), static_cast<int>(length), kTownRecordKey, kTownRecordKeyLength);
        // Moved on before the text is parsed, so a record without four fields is not met again;
        // after a short read the position still names the incomplete record.
        position = static_cast<LONG>(m_file.GetPosition());

        // The text ends at its first zero, as the record's C string did.
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), length);
        text = text.substr(0, text.find('\0'));
        std::string_view fields[4];
        if (!TakeFields(text, fields))
            continue;
        const double latitude = ParseDmsText(std::string(fields[2]).c_str());
        const double longitude = ParseDmsText(std::string(fields[3]).c_str());
        return std::make_unique<CMapPoint>(CLatLong(latitude, longitude), CString(fields[0]));
    }
}

} // namespace vstrnct2
