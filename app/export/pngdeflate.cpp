/*
 * Packs the rows of a picture into the zlib stream that a PNG's image data needs, each row led by
 * the filter byte 0. PackPngRows looks for repeats in two places only, the byte just before and
 * the same column of the row above, and gathers literals and matches as symbols. When enough are
 * held, WriteBlock counts them, has MakeCode build Huffman codes for those counts, and writes the
 * codes and then the symbols through a BitWriter. One BitWriter serves all the blocks, since a
 * block may begin in the middle of a byte. The Adler-32 sum of the unpacked bytes is carried along
 * row by row and closes the stream.
 */
#include "pngdeflate.h"

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <queue>
#include <utility>

namespace {

constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 258;
constexpr size_t kWindow = 32768;
// Symbols a block holds before its codes are made and it is written.
constexpr size_t kBlockSymbols = size_t{1} << 15;
constexpr int kEndOfBlock = 256;
constexpr int kFirstLengthCode = 257;
constexpr int kMaxCodeBits = 15;
constexpr int kMaxLengthCodeBits = 7;

// The least length of each length code; the extra bits below give the distance above it. Length 20
// falls in entry 12 (19 to 22), so it is sent as code 269 with the value 1 in 2 extra bits. Length
// 258 has an entry of its own without extra bits.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The same scheme for distances: 100 falls in entry 13 (97 to 128), sent with the value 3 in 5
// extra bits.
constexpr std::array<std::uint16_t, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                         33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a block's header gives the code lengths' own lengths.
constexpr std::array<std::uint8_t, 19> kLengthOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// A literal byte (distance 0) or a match of a length at a distance.
struct Symbol {
    // The literal byte itself, or the match's length when distance is not 0.
    std::uint16_t value;
    std::uint16_t distance;
};

// The code of each length (3..258), and of each distance (1..32768) by its
// (distance - 1) >> 7 beyond 256, as deflate's reference packer keeps them:
// every match is coded twice, once counted and once written, and a search
// of the bases each time cost as much as the rest of the writing.
struct CodeTables {
    std::array<std::uint8_t, kMaxMatch + 1> length{};
    std::array<std::uint8_t, 512> distance{};

    CodeTables()
    {
        for (size_t code = 0; code < kLengthBase.size(); ++code) {
            // A code reaches up to the next base, so entry 27 covers 227 to 257 and 258 is left to
            // entry 28.
            const size_t end = code + 1 < kLengthBase.size() ? kLengthBase[code + 1] : kMaxMatch + 1;
            for (size_t value = kLengthBase[code]; value < end; ++value)
                length[value] = static_cast<std::uint8_t>(code);
        }
        for (size_t code = 0; code < kDistanceBase.size(); ++code) {
            const size_t end = code + 1 < kDistanceBase.size() ? kDistanceBase[code + 1] : kWindow + 1;
            // Up to 256 each distance has its own slot; beyond, one slot serves 128 distances.
            // That loses nothing, because the bases from 257 on are all one more than a multiple
            // of 128, so no slot spans two codes. Distance 257 goes to slot 258 and distance 32768
            // to slot 511, the last.
            for (size_t value = kDistanceBase[code]; value < end; value += value < 256 ? 1 : 128)
                distance[value <= 256 ? value - 1 : 256 + ((value - 1) >> 7)] = static_cast<std::uint8_t>(code);
        }
    }
};

const CodeTables kCodes;

int LengthCodeOf(size_t length) { return kCodes.length[length]; }

int DistanceCodeOf(size_t distance)
{
    // The distance must be 1 to 32768; 0 marks a literal and has no code. The index must match the
    // one the constructor filled.
    return kCodes.distance[distance <= 256 ? distance - 1 : 256 + ((distance - 1) >> 7)];
}

// The bytes at a and at b that agree, at most limit.
size_t MatchLength(const std::uint8_t* a, const std::uint8_t* b, size_t limit)
{
    size_t n = 0;
#if defined(__SSE2__)
    // Whole steps only, so that nothing past limit is read from either side.
    for (; n + 16 <= limit; n += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + n));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + n));
        // The mask has a bit for each equal byte; turned over, its lowest set bit is the first
        // byte that differs. If bytes 0 to 4 agree and byte 5 does not, the count of trailing
        // zeros is 5.
        const unsigned differ = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & 0xFFFFu;
        if (differ != 0)
            return n + static_cast<size_t>(std::countr_zero(differ));
    }
#endif
    for (; n + 8 <= limit; n += 8) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) {
            // The lowest address lies in the low bits on a little-endian processor and in the high
            // bits on a big-endian one, hence the two counts. With the first differing bit at 19,
            // 19 / 8 gives 2 agreeing bytes.
            const std::uint64_t differ = x ^ y;
            if constexpr (std::endian::native == std::endian::little)
                return n + static_cast<size_t>(std::countr_zero(differ)) / 8;
            else
                return n + static_cast<size_t>(std::countl_zero(differ)) / 8;
        }
    }
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

// The Adler-32 sum carried on over the bytes, sixteen at a step where the
// processor has the vector instructions: as dear as the packing otherwise.
uLong Adler32(uLong adler, const std::uint8_t* data, size_t size)
{
    constexpr std::uint32_t kBase = 65521;
    // The most bytes whose sums cannot overflow 32 bits, in whole steps.
    constexpr size_t kMostBytes = 5552 / 16 * 16;
    auto s1 = static_cast<std::uint32_t>(adler & 0xFFFF);
    auto s2 = static_cast<std::uint32_t>(adler >> 16);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    const auto total = [](__m128i lanes) {
        alignas(16) std::uint32_t parts[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(parts), lanes);
        return static_cast<std::uint64_t>(parts[0]) + parts[1] + parts[2] + parts[3];
    };
    while (size >= 16) {
        // The remainder is taken only once per run of this many bytes, which keeps the 32-bit
        // lanes from overflowing.
        const size_t bytes = std::min(size / 16 * 16, kMostBytes);
        __m128i sums = zero;      // of the bytes
        __m128i before = zero;    // of the sums before each step
        __m128i weighted = zero;  // of the bytes by their distance from the step's end
        for (size_t at = 0; at < bytes; at += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            // Must come before sums takes in this chunk: it gathers the sums as they stood at the
            // start of each step.
            before = _mm_add_epi32(before, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(chunk, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(chunk, zero), weightsLow));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(chunk, zero), weightsHigh));
        }
        // The sum s1 held on entry counts once for every byte, the bytes of earlier steps 16 times
        // for each later step, and a step's own bytes 16 down to 1 times. Sixteen bytes of 1 from
        // s1 = 1 and s2 = 0 give 16 + 0 + 136 = 152, and s1 becomes 17.
        const std::uint64_t second =
            static_cast<std::uint64_t>(s2) + static_cast<std::uint64_t>(s1) * bytes + 16 * total(before) + total(weighted);
        // Changed only after second was computed, which needs the old s1.
        s1 = static_cast<std::uint32_t>((s1 + total(sums)) % kBase);
        s2 = static_cast<std::uint32_t>(second % kBase);
        data += bytes;
        size -= bytes;
    }
#endif
    // The last bytes, fewer than 16, are left to zlib, or all of them where there are no vector
    // instructions.
    return adler32_z((static_cast<uLong>(s2) << 16) | s1, data, size);
}

// The Adler-32 sum carried on over one zero byte (a row's filter): the
// bytes' sum stays, the sum of sums gains it; cheaper than a call.
uLong AfterZeroByte(uLong adler)
{
    const uLong sum = adler & 0xFFFF;
    return (((adler >> 16) + sum) % 65521 << 16) | sum;
}

// Writes bits from the least significant on, as deflate packs them.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

    void Put(std::uint32_t bits, int count)
    {
        // The new bits go above those still waiting, so bits must have nothing set at or above
        // count. Putting 1 in one bit and then 2 in two bits leaves binary 101. Fewer than 8 bits
        // wait between calls, so the 64-bit store has ample room.
        m_bits |= static_cast<std::uint64_t>(bits) << m_count;
        m_count += count;
        while (m_count >= 8) {
            m_out.push_back(static_cast<std::uint8_t>(m_bits));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    // Fills the last byte with zero bits, so that whole bytes can follow.
    void Flush()
    {
        if (m_count > 0)
            m_out.push_back(static_cast<std::uint8_t>(m_bits));
        m_bits = 0;
        m_count = 0;
    }

private:
    std::vector<std::uint8_t>& m_out;
    std::uint64_t m_bits = 0;
    int m_count = 0;
};

// A Huffman code: each symbol's length (0: unused) and its bits, reversed
// for the writer.
struct HuffmanCode {
    std::vector<std::uint8_t> lengths;
    std::vector<std::uint16_t> bits;

    void Put(BitWriter& out, size_t symbol) const { out.Put(bits[symbol], lengths[symbol]); }
};

// A code of one symbol cannot be complete: two keep every decoder content.
void UseTwoSymbolsAtLeast(std::vector<std::uint32_t>& counts)
{
    // The first unused symbols are given a count of 1. A block without matches thus gets distance
    // codes for symbols 0 and 1, though neither is written.
    int used = static_cast<int>(std::count_if(counts.begin(), counts.end(), [](std::uint32_t c) { return c != 0; }));
    for (std::uint32_t& count : counts)
        if (used < 2 && count == 0) {
            count = 1;
            ++used;
        }
}

// The lengths of a Huffman code for the counts, none above maxBits: while
// the tree grows too deep the counts are halved (a used symbol keeps 1),
// which flattens it.
std::vector<std::uint8_t> CodeLengths(std::vector<std::uint32_t> counts, int maxBits)
{
    std::vector<std::uint8_t> lengths(counts.size(), 0);
    for (;;) {
        using Node = std::pair<std::uint64_t, int>;  // weight, node
        // The smallest weight comes out first, and equal weights come out by node number, so the
        // same counts always give the same lengths.
        std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
        std::vector<int> parent;
        std::vector<int> leaf(counts.size(), -1);
        for (size_t symbol = 0; symbol < counts.size(); ++symbol)
            if (counts[symbol] != 0) {
                leaf[symbol] = static_cast<int>(parent.size());
                parent.push_back(-1);
                queue.push({counts[symbol], leaf[symbol]});
            }
        while (queue.size() > 1) {
            // The two lightest nodes are joined until one is left, the root. Counts 1, 1 and 2
            // join the two ones into a node of 2, then that with the last symbol, giving the
            // lengths 2, 2 and 1.
            const Node first = queue.top();
            queue.pop();
            const Node second = queue.top();
            queue.pop();
            const int node = static_cast<int>(parent.size());
            parent.push_back(-1);
            parent[static_cast<size_t>(first.second)] = node;
            parent[static_cast<size_t>(second.second)] = node;
            queue.push({first.first + second.first, node});
        }
        int deepest = 0;
        for (size_t symbol = 0; symbol < counts.size(); ++symbol) {
            int depth = 0;
            if (leaf[symbol] >= 0)
                for (int at = leaf[symbol]; parent[static_cast<size_t>(at)] >= 0; at = parent[static_cast<size_t>(at)])
                    ++depth;
            lengths[symbol] = static_cast<std::uint8_t>(depth);
            deepest = std::max(deepest, depth);
        }
        if (deepest <= maxBits)
            return lengths;
        // Rounding up keeps a used symbol from dropping to 0 and losing its code. The loop ends
        // because the counts at worst all become 1: 286 equal counts need 9 bits and 19 need 5,
        // within the limits of 15 and 7.
        for (std::uint32_t& count : counts)
            if (count != 0)
                count = (count + 1) / 2;
    }
}

// Gives the codes in deflate's canonical order, by length and then by symbol, so that a decoder
// can rebuild them from the lengths alone. For the lengths 2, 2 and 1 the first codes are 0 for
// one bit and 2 for two bits, and the symbols get binary 10, 11 and 0.
HuffmanCode MakeCode(std::vector<std::uint32_t> counts, int maxBits)
{
    UseTwoSymbolsAtLeast(counts);
    HuffmanCode code{CodeLengths(std::move(counts), maxBits), {}};
    std::array<int, kMaxCodeBits + 2> perLength{};
    for (std::uint8_t length : code.lengths)
        ++perLength[length];
    // Unused symbols take no code, so they must not move the first codes of the used lengths.
    perLength[0] = 0;
    std::array<std::uint32_t, kMaxCodeBits + 2> next{};
    std::uint32_t value = 0;
    for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
        value = (value + static_cast<std::uint32_t>(perLength[static_cast<size_t>(bits - 1)])) << 1;
        next[static_cast<size_t>(bits)] = value;
    }
    code.bits.resize(code.lengths.size());
    for (size_t symbol = 0; symbol < code.lengths.size(); ++symbol) {
        const int length = code.lengths[symbol];
        if (length == 0)
            continue;
        const std::uint32_t canonical = next[static_cast<size_t>(length)]++;
        std::uint32_t reversed = 0;
        // Huffman codes are sent from their highest bit while BitWriter sends the lowest first, so
        // the bits are turned round: binary 10 is kept as 01.
        for (int bit = 0; bit < length; ++bit)
            reversed |= ((canonical >> bit) & 1u) << (length - 1 - bit);
        code.bits[symbol] = static_cast<std::uint16_t>(reversed);
    }
    return code;
}

// A code length as the block header writes it: a length, or a repeat
// (16: the last length 3-6 times, 17: 3-10 zeros, 18: 11-138 zeros) with
// its count past the least.
struct LengthSymbol {
    std::uint8_t symbol;
    std::uint8_t extra;
};

std::vector<LengthSymbol> RunLengths(const std::vector<std::uint8_t>& lengths)
{
    std::vector<LengthSymbol> out;
    for (size_t i = 0; i < lengths.size();) {
        const std::uint8_t length = lengths[i];
        size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == length)
            ++run;
        if (length == 0 && run >= 3) {
            // A longer run goes on in the next round: 200 zeros become 138 and 62, both as symbol
            // 18, with the extras 127 and 51.
            const size_t take = std::min<size_t>(run, 138);
            out.push_back(take >= 11 ? LengthSymbol{18, static_cast<std::uint8_t>(take - 11)}
                                     : LengthSymbol{17, static_cast<std::uint8_t>(take - 3)});
            i += take;
            continue;
        }
        // A repeat refers to the length before it, so a run that is not zero first states its
        // length once. Nine lengths of 8 give an 8, a repeat of 6, and two more 8s from the outer
        // loop, as the 2 left over are too few for a repeat.
        out.push_back({length, 0});
        ++i;
        --run;
        for (; length != 0 && run >= 3;) {
            const size_t take = std::min<size_t>(run, 6);
            out.push_back({16, static_cast<std::uint8_t>(take - 3)});
            i += take;
            run -= take;
        }
    }
    return out;
}

// Goes through the symbols twice, since the codes must be known and sent before the first symbol:
// once to count them, once to write them.
void WriteBlock(BitWriter& out, const std::vector<Symbol>& symbols, bool last)
{
    std::vector<std::uint32_t> literalCounts(286, 0);
    std::vector<std::uint32_t> distanceCounts(kDistanceBase.size(), 0);
    for (const Symbol& symbol : symbols) {
        if (symbol.distance == 0) {
            ++literalCounts[symbol.value];
            continue;
        }
        ++literalCounts[static_cast<size_t>(kFirstLengthCode + LengthCodeOf(symbol.value))];
        ++distanceCounts[static_cast<size_t>(DistanceCodeOf(symbol.distance))];
    }
    // The end mark is written once in the block, so it needs a code even when there are no
    // symbols.
    ++literalCounts[kEndOfBlock];
    const HuffmanCode literals = MakeCode(std::move(literalCounts), kMaxCodeBits);
    const HuffmanCode distances = MakeCode(std::move(distanceCounts), kMaxCodeBits);

    // Unused codes at the end are not sent, but deflate wants at least 257 literal and length
    // codes and one distance code. If 260 is the highest used, 261 lengths go out.
    size_t literalsSent = literals.lengths.size();
    while (literalsSent > static_cast<size_t>(kFirstLengthCode) && literals.lengths[literalsSent - 1] == 0)
        --literalsSent;
    size_t distancesSent = distances.lengths.size();
    while (distancesSent > 1 && distances.lengths[distancesSent - 1] == 0)
        --distancesSent;
    std::vector<std::uint8_t> lengths(literals.lengths.begin(),
                                      literals.lengths.begin() + static_cast<std::ptrdiff_t>(literalsSent));
    // Both sets form one list, as the format has it, so a run may pass from the literals' lengths
    // into the distances'.
    lengths.insert(lengths.end(), distances.lengths.begin(),
                   distances.lengths.begin() + static_cast<std::ptrdiff_t>(distancesSent));
    const std::vector<LengthSymbol> runs = RunLengths(lengths);
    std::vector<std::uint32_t> lengthCounts(kLengthOrder.size(), 0);
    for (const LengthSymbol& run : runs)
        ++lengthCounts[run.symbol];
    const HuffmanCode lengthCode = MakeCode(std::move(lengthCounts), kMaxLengthCodeBits);
    // Trimmed in the header's own order, which puts the seldom used lengths last; at least 4 must
    // be sent.
    size_t lengthsSent = kLengthOrder.size();
    while (lengthsSent > 4 && lengthCode.lengths[kLengthOrder[lengthsSent - 1]] == 0)
        --lengthsSent;

    out.Put(last ? 1 : 0, 1);
    out.Put(2, 2);  // dynamic Huffman codes
    // The three counts are sent less their least values: at most 286 - 257 = 29, 30 - 1 = 29 and
    // 19 - 4 = 15, which fit the 5, 5 and 4 bits.
    out.Put(static_cast<std::uint32_t>(literalsSent - kFirstLengthCode), 5);
    out.Put(static_cast<std::uint32_t>(distancesSent - 1), 5);
    out.Put(static_cast<std::uint32_t>(lengthsSent - 4), 4);
    for (size_t i = 0; i < lengthsSent; ++i)
        out.Put(lengthCode.lengths[kLengthOrder[i]], 3);
    for (const LengthSymbol& run : runs) {
        lengthCode.Put(out, run.symbol);
        // The widths hold the largest extras RunLengths makes: 3 for symbol 16, 7 for symbol 17
        // and 127 for symbol 18.
        if (run.symbol >= 16)
            out.Put(run.extra, run.symbol == 16 ? 2 : run.symbol == 17 ? 3 : 7);
    }

    for (const Symbol& symbol : symbols) {
        if (symbol.distance == 0) {
            literals.Put(out, symbol.value);
            continue;
        }
        // The order is fixed: length code, its extra bits, distance code, its extra bits.
        const int length = LengthCodeOf(symbol.value);
        literals.Put(out, static_cast<size_t>(kFirstLengthCode + length));
        out.Put(symbol.value - kLengthBase[static_cast<size_t>(length)], kLengthExtra[static_cast<size_t>(length)]);
        const int distance = DistanceCodeOf(symbol.distance);
        distances.Put(out, static_cast<size_t>(distance));
        out.Put(symbol.distance - kDistanceBase[static_cast<size_t>(distance)],
                kDistanceExtra[static_cast<size_t>(distance)]);
    }
    literals.Put(out, kEndOfBlock);
}

} // namespace

// The rows are read from top on, each stride bytes after the last, so a negative stride reads a
// bottom-up picture. Each row must have width readable bytes. With height 0 the result is still a
// whole stream, holding one empty block.
std::vector<std::uint8_t> PackPngRows(const std::uint8_t* top, std::ptrdiff_t stride, size_t width, size_t height)
{
    // A 32 KB window, the fastest packing; the header's check makes it a
    // multiple of 31.
    std::vector<std::uint8_t> out{0x78, 0x01};
    out.reserve(width * height / 16 + 1024);
    BitWriter bits(out);
    // In the unpacked stream each row has its filter byte too, so the same column of the row above
    // lies width + 1 bytes back, whatever the stride is.
    const size_t rowBytes = width + 1;
    // Deflate cannot reach further back than the window, so wider rows are searched only for
    // repeats of the byte before.
    const bool searchAbove = rowBytes <= kWindow;
    static constexpr std::uint8_t kFilter = 0;
    uLong check = adler32(0L, nullptr, 0);
    std::vector<Symbol> symbols;
    const std::uint8_t* above = nullptr;
    for (size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = top + static_cast<std::ptrdiff_t>(y) * stride;
        // The filter byte starts a match when the row repeats the one above.
        size_t x = 0;
        // The 1 is the filter byte, equal in both rows, and the limit leaves room for it within
        // 258. For a row of 100 bytes like the one above, first is 101 and x becomes 100, so a
        // single symbol covers the row.
        const size_t first = above && searchAbove ? 1 + MatchLength(row, above, std::min(kMaxMatch - 1, width)) : 0;
        if (first >= kMinMatch) {
            symbols.push_back({static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(rowBytes)});
            x = first - 1;
        } else {
            symbols.push_back({kFilter, 0});
        }
        // Matches stay within the row.
        while (x < width) {
            const size_t limit = std::min(kMaxMatch, width - x);
            // Comparing the row with itself one byte back finds a run of one value; the match may
            // overlap its source, since a decoder copies byte by byte. Eight equal bytes at a
            // row's start, with no match above, give one literal and a match of 7 at distance 1.
            // At x = 0 there is no byte before in the row.
            size_t length = x >= 1 ? MatchLength(row + x, row + x - 1, limit) : 0;
            size_t distance = 1;
            // The row above is tried only if the run fell short of the limit, and must be longer
            // to win; on a tie distance 1 stays, whose code has no extra bits.
            if (above && searchAbove && length < limit) {
                const size_t up = MatchLength(row + x, above + x, limit);
                if (up > length) {
                    length = up;
                    distance = rowBytes;
                }
            }
            if (length >= kMinMatch) {
                symbols.push_back({static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)});
                x += length;
            } else {
                symbols.push_back({row[x], 0});
                ++x;
            }
        }
        // The sum covers the unpacked bytes in stream order, the filter byte before its row.
        check = Adler32(AfterZeroByte(check), row, width);
        above = row;
        // Tested after whole rows only, so a block may hold more than kBlockSymbols by part of a
        // row's symbols.
        if (symbols.size() >= kBlockSymbols) {
            WriteBlock(bits, symbols, false);
            symbols.clear();
        }
    }
    // Written even when no symbols are left, because a block must carry the mark of the last one.
    WriteBlock(bits, symbols, true);
    bits.Flush();
    // The sum starts on a whole byte, after the flush, with its highest byte first, as zlib
    // streams have it.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(check >> shift));
    return out;
}
