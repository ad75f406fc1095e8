/*
 * Turns window requests and answers into little-endian bytes and back. ReadWindowRequest checks
 * the front of a buffer against what the window serves and fills the caller's request and length
 * only when it returns complete, so after incomplete it can be called again with more bytes.
 */
#include "windowrequest.h"

#include <algorithm>

namespace {

constexpr size_t kHeaderBytes = 12;

void PutWord(std::vector<BYTE>& out, DWORD value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<BYTE>(value >> shift));
}

DWORD GetWord(const BYTE* in)
{
    return static_cast<DWORD>(in[0]) | static_cast<DWORD>(in[1]) << 8 | static_cast<DWORD>(in[2]) << 16 |
           static_cast<DWORD>(in[3]) << 24;
}

bool IsOneString(std::span<const BYTE> record)
{
    // The first zero must be the last byte: "ab" with its zero passes, "ab" without one fails, and
    // so does a zero in the middle. An empty record is turned away first, as it has no last byte
    // to compare with.
    return !record.empty() && std::find(record.begin(), record.end(), 0) == record.end() - 1;
}

} // namespace

WindowRequestRead ReadWindowRequest(std::span<const BYTE> bytes, const CServedMessages& served,
                                    CWindowRequest& request, size_t& used)
{
    if (bytes.size() < kHeaderBytes)
        return WindowRequestRead::incomplete;
    const UINT message = GetWord(bytes.data());
    const DWORD first = GetWord(bytes.data() + 4);
    const DWORD second = GetWord(bytes.data() + 8);
    size_t length = kHeaderBytes;
    if (message == WM_COPYDATA) {
        const auto kind = std::find_if(served.records.begin(), served.records.end(),
                                       [first](const CServedMessages::Record& record) { return record.dwData == first; });
        // The limit is checked before the wait for the record's bytes, so one request never needs
        // a buffer longer than the header and maxBytes.
        if (kind == served.records.end() || second > kind->maxBytes)
            return WindowRequestRead::refused;
        length += second;
        if (bytes.size() < length)
            return WindowRequestRead::incomplete;
        if (kind->text && !IsOneString(bytes.subspan(kHeaderBytes, second)))
            return WindowRequestRead::refused;
    } else if (std::find(served.messages.begin(), served.messages.end(), message) == served.messages.end()) {
        return WindowRequestRead::refused;
    }
    request.message = message;
    request.first = first;
    request.second = second;
    request.record.assign(bytes.begin() + kHeaderBytes, bytes.begin() + static_cast<std::ptrdiff_t>(length));
    used = length;
    return WindowRequestRead::complete;
}

std::vector<BYTE> WindowRequestBytes(UINT message, DWORD first, DWORD second, std::span<const BYTE> record)
{
    std::vector<BYTE> bytes;
    PutWord(bytes, message);
    PutWord(bytes, first);
    PutWord(bytes, second);
    bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

std::array<BYTE, kWindowAnswerBytes> WindowAnswerBytes(LRESULT result)
{
    const auto word = static_cast<DWORD>(result);
    return {static_cast<BYTE>(word), static_cast<BYTE>(word >> 8), static_cast<BYTE>(word >> 16),
            static_cast<BYTE>(word >> 24)};
}

LRESULT ReadWindowAnswer(std::span<const BYTE, kWindowAnswerBytes> answer)
{
    // Going through LONG restores the sign: the bytes FF FF FF FF give the word 0xFFFFFFFF and
    // then -1, not 4294967295.
    return static_cast<LRESULT>(static_cast<LONG>(GetWord(answer.data())));
}
