#include "blrdecode.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

// Room a repeat needs beyond its own bytes to be copied in whole words.
constexpr size_t kWordSlack = 16;

// Copies length bytes from distance back in 8-byte words; may write up to 7
// bytes past the repeat, which the caller has room for. A word never reads
// bytes it writes itself once the distance is at least 8, so a shorter
// distance first lays down 8 bytes one by one and then copies from the
// nearest whole number of periods that is 8 or more back.
inline void CopyRepeatInWords(BYTE* out, size_t distance, size_t length)
{
    if (distance == 1) {
        std::memset(out, out[-1], length);
        return;
    }
    BYTE* const end = out + length;
    size_t period = distance;
    if (distance < 8) {
        for (int i = 0; i < 8; ++i)
            out[i] = out[i - static_cast<std::ptrdiff_t>(distance)];
        out += 8;
        period = distance * ((8 + distance - 1) / distance);
    }
    while (out < end) {
        std::memcpy(out, out - period, 8);
        out += 8;
    }
}

// Repeats length bytes from distance back at out; false when the tile ends
// here (a reference before the start, or the output is full).
inline bool Repeat(BYTE* const begin, BYTE*& out, BYTE* const end, size_t distance, size_t length)
{
    if (distance == 0 || distance > static_cast<size_t>(out - begin))
        return false;
    const size_t room = static_cast<size_t>(end - out);
    if (room >= length + kWordSlack) {
        CopyRepeatInWords(out, distance, length);
        out += length;
        return true;
    }
    const size_t count = std::min(length, room);
    for (size_t i = 0; i < count; ++i)
        out[i] = out[i - distance];
    out += count;
    return count == length;
}

// Copies count literal bytes; false when the tile ends here (input cut
// short, or the output is full).
inline bool Literal(const BYTE*& in, const BYTE* const inEnd, BYTE*& out, BYTE* const outEnd, size_t count)
{
    if (inEnd - in >= 8 && outEnd - out >= 8) {
        std::memcpy(out, in, 8);
        in += count;
        out += count;
        return true;
    }
    const size_t copied = std::min({count, static_cast<size_t>(inEnd - in), static_cast<size_t>(outEnd - out)});
    std::memcpy(out, in, copied);
    in += copied;
    out += copied;
    return copied == count;
}

} // namespace

size_t DecodeTileMethod3(const BYTE* input, size_t inputSize, BYTE* output, size_t capacity)
{
    const BYTE* in = input;
    const BYTE* const inEnd = input + inputSize;
    BYTE* out = output;
    BYTE* const outEnd = output + capacity;
    while (in < inEnd) {
        const unsigned control = *in++;
        if (control < 8) {
            if (!Literal(in, inEnd, out, outEnd, control + 1u))
                break;
            continue;
        }
        if (in == inEnd)
            break;
        const size_t distance = (((control & 7u) << 8) | *in++) + 1;
        if (!Repeat(output, out, outEnd, distance, (control >> 3) + 2u))
            break;
    }
    return static_cast<size_t>(out - output);
}

size_t DecodeTileMethod2(const BYTE* input, size_t inputSize, BYTE* output, size_t capacity)
{
    const BYTE* in = input;
    const BYTE* const inEnd = input + inputSize;
    BYTE* out = output;
    BYTE* const outEnd = output + capacity;
    while (in < inEnd) {
        const unsigned control = *in++;
        if (control < 8) {
            if (!Literal(in, inEnd, out, outEnd, control))
                break;
            continue;
        }
        if (in == inEnd)
            break;
        const size_t distance = *in++;
        const size_t length = control - 8u;
        if (length != 0 && !Repeat(output, out, outEnd, distance, length))
            break;
    }
    return static_cast<size_t>(out - output);
}

size_t DecodeTileMethod4(const BYTE* input, size_t inputSize, BYTE* output, size_t capacity)
{
    if (capacity == 0)
        return 0;
    // uncompress reports what it wrote even when the stream is broken or
    // does not fit, and never writes beyond the capacity given.
    uLongf written = capacity;
    uncompress(output, &written, input, static_cast<uLong>(inputSize));
    return std::min<size_t>(written, capacity);
}

std::optional<size_t> DecodeTile(DWORD method, const BYTE* input, size_t inputSize, BYTE* output, size_t capacity)
{
    switch (method) {
    case 2: return DecodeTileMethod2(input, inputSize, output, capacity);
    case 3: return DecodeTileMethod3(input, inputSize, output, capacity);
    case 4: return DecodeTileMethod4(input, inputSize, output, capacity);
    default: return std::nullopt;
    }
}
