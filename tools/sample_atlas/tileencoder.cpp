/*
 * Packs a tile's palette indices in one of two ways. Method 3 walks the tile once, looks up
 * earlier repeats through hash chains and writes the literals gathered so far before each copy.
 * Method 4 leaves the work to zlib.
 */
#include "tileencoder.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace {

// A copy's control byte is at least (3 - 2) << 3 = 8, which keeps it apart from the literal counts
// 0 to 7; a copy of two bytes would break that.
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 33;
constexpr size_t kMaxDistance = 2048;
constexpr size_t kMaxLiterals = 8;
// How many earlier positions of the same three bytes are tried: enough for
// map tiles, whose repeats are mostly runs and rows.
constexpr int kMaxChain = 64;
constexpr size_t kHashSize = 1 << 12;

size_t Hash3(const BYTE* at)
{
    return ((at[0] << 8) ^ (at[1] << 4) ^ at[2]) & (kHashSize - 1);
}

// Twenty literals go out as runs of 8, 8 and 4, under control bytes 7, 7 and 3.
void FlushLiterals(std::vector<BYTE>& out, const BYTE* begin, size_t count)
{
    while (count > 0) {
        const size_t run = std::min(count, kMaxLiterals);
        out.push_back(static_cast<BYTE>(run - 1));
        out.insert(out.end(), begin, begin + run);
        begin += run;
        count -= run;
    }
}

} // namespace

std::vector<BYTE> EncodeTileMethod3(const BYTE* tile, size_t size)
{
    std::vector<BYTE> out;
    // head[h]: the latest position whose three bytes hash to h; previous[i]:
    // the position before i with the same hash. Both hold position + 1, 0
    // meaning none.
    std::vector<size_t> head(kHashSize, 0);
    std::vector<size_t> previous(size, 0);
    const auto insert = [&](size_t at) {
        if (at + kMinMatch > size)
            return;
        const size_t h = Hash3(tile + at);
        previous[at] = head[h];
        head[h] = at + 1;
    };

    size_t literalStart = 0;
    size_t at = 0;
    while (at < size) {
        size_t bestLength = 0;
        size_t bestDistance = 0;
        if (at + kMinMatch <= size) {
            const size_t limit = std::min(kMaxMatch, size - at);
            size_t candidate = head[Hash3(tile + at)];
            for (int chain = 0; candidate != 0 && chain < kMaxChain; ++chain, candidate = previous[candidate - 1]) {
                const size_t from = candidate - 1;
                const size_t distance = at - from;
                // Chains run from the latest position backwards, so all further candidates lie
                // farther off still.
                if (distance > kMaxDistance)
                    break;
                size_t length = 0;
                // Different bytes can share a hash, so they are compared here. The source may run
                // past at: a run of one value matches at distance 1.
                while (length < limit && tile[from + length] == tile[at + length])
                    ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                    if (length == limit)
                        break;
                }
            }
        }
        if (bestLength < kMinMatch) {
            insert(at);
            ++at;
            continue;
        }
        FlushLiterals(out, tile + literalStart, at - literalStart);
        const size_t code = bestDistance - 1;
        // Length 33 at distance 2048 gives code 2047 and the bytes 255, 255.
        out.push_back(static_cast<BYTE>(((bestLength - 2) << 3) | (code >> 8)));
        out.push_back(static_cast<BYTE>(code & 0xFF));
        // Positions inside the copy are entered too, so that later repeats can start there.
        for (size_t end = at + bestLength; at < end; ++at)
            insert(at);
        literalStart = at;
    }
    FlushLiterals(out, tile + literalStart, at - literalStart);
    return out;
}

std::vector<BYTE> EncodeTileMethod4(const BYTE* tile, size_t size)
{
    // Room for the worst case; compress2 then sets length to the bytes used.
    uLongf length = compressBound(static_cast<uLong>(size));
    std::vector<BYTE> out(length);
    if (compress2(out.data(), &length, tile, static_cast<uLong>(size), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress a tile");
    out.resize(length);
    return out;
}
