#pragma once
// Builds a variable record of the line functions: the fixed head R, then
// strings and arrays, at offsets from the record's start; and hands it to
// the caller's buffer, or only the size it needs when the buffer is too
// small. Private to the telephony layer.

#include "tapi.h"

#include <cstring>
#include <string>
#include <vector>

namespace platform::tapi {

template <typename R>
class CVarRecord {
public:
    CVarRecord() : m_bytes(sizeof(R), 0) {}

    R& Fixed() { return *reinterpret_cast<R*>(m_bytes.data()); }

    // Room for count items of T; their offset.
    template <typename T>
    DWORD Reserve(size_t count)
    {
        const DWORD offset = static_cast<DWORD>(m_bytes.size());
        m_bytes.resize(m_bytes.size() + count * sizeof(T), 0);
        return offset;
    }
    template <typename T>
    void Put(DWORD offset, const T& item)
    {
        std::memcpy(m_bytes.data() + offset, &item, sizeof item);
    }
    // The bytes with a terminating zero; their offset, and their size in size.
    DWORD Append(const std::string& text, DWORD& size)
    {
        const DWORD offset = static_cast<DWORD>(m_bytes.size());
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.push_back(0);
        size = static_cast<DWORD>(text.size() + 1);
        return offset;
    }
    void AppendBytes(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const BYTE*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    }
    DWORD Size() const { return static_cast<DWORD>(m_bytes.size()); }

    // The whole record when the caller's dwTotalSize holds it, else the
    // fixed head empty with dwNeededSize; LINEERR_STRUCTURETOOSMALL when
    // not even the fixed head fits.
    LONG CopyTo(R* destination)
    {
        if (!destination)
            return LINEERR_INVALPOINTER;
        const DWORD total = destination->dwTotalSize;
        if (total < sizeof(R))
            return LINEERR_STRUCTURETOOSMALL;
        const DWORD needed = Size();
        if (total >= needed) {
            std::memcpy(destination, m_bytes.data(), needed);
            destination->dwUsedSize = needed;
        } else {
            std::memset(destination, 0, sizeof(R));
            destination->dwUsedSize = sizeof(R);
        }
        destination->dwTotalSize = total;
        destination->dwNeededSize = needed;
        return 0;
    }

private:
    std::vector<BYTE> m_bytes;
};

} // namespace platform::tapi
