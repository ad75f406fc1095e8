#include "blrdecode.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Room a repeat needs beyond its own bytes to be copied in whole words.
constexpr size_t kWordSlack = 16;

// Writes 16-byte words from out on until length bytes are covered. A repeat
// of at most 48 bytes is always written as three words, which spares the
// loop's hard-to-predict end.
template <size_t kLongest, typename Word>
inline void WriteWords(BYTE* out, size_t length, Word word)
{
    if constexpr (kLongest <= 48) {
        word(out);
        word(out + 16);
        word(out + 32);
    } else {
        for (BYTE* const end = out + length; out < end; out += 16)
            word(out);
    }
}

// Copies length bytes (at most kLongest) from distance back in whole
// words, writing up to 15 bytes past the repeat (up to 48 bytes in all for
// a repeat of 48 or fewer), which the caller has room for. A word never
// reads bytes it writes itself once the distance is at least the word's
// size; a distance of 2 to 7 first lays down 8 bytes one by one and then
// copies from the nearest whole number of periods 8 or more back.
template <size_t kLongest>
inline void CopyRepeatInWords(BYTE* out, size_t distance, size_t length)
{
    if (distance >= 16) {
        WriteWords<kLongest>(out, length, [distance](BYTE* at) { std::memcpy(at, at - distance, 16); });
        return;
    }
    if (distance == 1) {
        const std::uint64_t run = out[-1] * 0x0101010101010101ull;
        WriteWords<kLongest>(out, length, [run](BYTE* at) {
            std::memcpy(at, &run, 8);
            std::memcpy(at + 8, &run, 8);
        });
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

// Repeats length bytes from distance back at out, exactly; false when the
// tile ends here (a reference before the start, or the output is full).
inline bool Repeat(BYTE* const begin, BYTE*& out, BYTE* const end, size_t distance, size_t length)
{
    if (distance == 0 || distance > static_cast<size_t>(out - begin))
        return false;
    const size_t count = std::min(length, static_cast<size_t>(end - out));
    const BYTE* const from = out - distance;
    for (size_t i = 0; i < count; ++i)
        out[i] = from[i];
    out += count;
    return count == length;
}

// Copies count literal bytes, exactly; false when the tile ends here (input
// cut short, or the output is full).
inline bool Literal(const BYTE*& in, const BYTE* const inEnd, BYTE*& out, BYTE* const outEnd, size_t count)
{
    const size_t copied = std::min({count, static_cast<size_t>(inEnd - in), static_cast<size_t>(outEnd - out)});
    std::memcpy(out, in, copied);
    in += copied;
    out += copied;
    return copied == count;
}

// The two methods differ only in how a control byte reads.
struct Method3 {
    static constexpr size_t kLongestRepeat = 33;
    static size_t LiteralLength(unsigned control) { return control + 1u; }
    static size_t RepeatLength(unsigned control) { return (control >> 3) + 2u; }
    static size_t Distance(unsigned control, unsigned next) { return (((control & 7u) << 8) | next) + 1; }
};

struct Method2 {
    static constexpr size_t kLongestRepeat = 247;
    static size_t LiteralLength(unsigned control) { return control; }
    static size_t RepeatLength(unsigned control) { return control - 8u; }
    static size_t Distance(unsigned, unsigned next) { return next; }
};

// While the longest code and its output fit with room to spare, codes are
// copied in whole words without checks of their own; the last codes are
// decoded exactly.
template <typename Method>
size_t Decode(const BYTE* input, size_t inputSize, BYTE* output, size_t capacity)
{
    const BYTE* in = input;
    const BYTE* const inEnd = input + inputSize;
    BYTE* out = output;
    BYTE* const outEnd = output + capacity;
    // A literal run is copied as 8 bytes whatever its length.
    constexpr std::ptrdiff_t kCodeRoom = 1 + 8;
    constexpr std::ptrdiff_t kRoom = std::max<std::ptrdiff_t>(Method::kLongestRepeat + kWordSlack, 48);
    while (inEnd - in >= kCodeRoom && outEnd - out >= kRoom) {
        const unsigned control = *in++;
        if (control < 8) {
            std::memcpy(out, in, 8);
            const size_t count = Method::LiteralLength(control);
            in += count;
            out += count;
            continue;
        }
        const size_t distance = Method::Distance(control, *in++);
        const size_t length = Method::RepeatLength(control);
        if (length == 0)
            continue;
        if (distance == 0 || distance > static_cast<size_t>(out - output))
            return static_cast<size_t>(out - output);
        CopyRepeatInWords<Method::kLongestRepeat>(out, distance, length);
        out += length;
    }
    while (in < inEnd) {
        const unsigned control = *in++;
        if (control < 8) {
            if (!Literal(in, inEnd, out, outEnd, Method::LiteralLength(control)))
                break;
            continue;
        }
        if (in == inEnd)
            break;
        const size_t distance = Method::Distance(control, *in++);
        const size_t length = Method::RepeatLength(control);
        if (length != 0 && !Repeat(output, out, outEnd, distance, length))
            break;
    }
    return static_cast<size_t>(out - output);
}

} // namespace

size_t DecodeTileMethod3(const BYTE* input, size_t inputSize, BYTE* output, size_t capacity)
{
    return Decode<Method3>(input, inputSize, output, capacity);
}

size_t DecodeTileMethod2(const BYTE* input, size_t inputSize, BYTE* output, size_t capacity)
{
    return Decode<Method2>(input, inputSize, output, capacity);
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
