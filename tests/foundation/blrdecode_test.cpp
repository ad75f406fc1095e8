/*
 * Holds DecodeTile to the tile formats of methods 2, 3 and 4, and to giving no value for other
 * method numbers. Methods 2 and 3 are run on short streams written by hand, then on random ones
 * from RandomStream, where Reference supplies the expected bytes. Method 4 is run on what zlib's
 * compress made. These decodes go through Decode, which expects a result even from damaged input
 * or a full buffer: such a tile ends early, and the bytes before that point count.
 */
#include "foundation/blrdecode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Decodes from and into buffers of exactly their size, so that the
// sanitizer catches a read or write beyond them.
std::string Decode(DWORD method, const Bytes& input, size_t capacity)
{
    // An array of 0 bytes still has a non-null pointer, so empty input and no room at all take the
    // same path as the rest.
    const auto exactInput = std::make_unique<BYTE[]>(input.size());
    std::copy(input.begin(), input.end(), exactInput.get());
    const auto output = std::make_unique<BYTE[]>(capacity);
    const std::optional<size_t> written = DecodeTile(method, exactInput.get(), input.size(), output.get(), capacity);
    EXPECT_TRUE(written.has_value());
    EXPECT_LE(written.value_or(0), capacity);
    return std::string(reinterpret_cast<const char*>(output.get()), written.value_or(0));
}

struct DecodeCase {
    const char* what;
    DWORD method;
    Bytes input;
    size_t capacity;
    std::string expect;
};

TEST(TileDecoders, DecodeTheFormatsCodesAndStopAtDamage)
{
    // In method 3 the control 0x18 means (0x18 >> 3) + 2 = 5 bytes, and 0x02 after it a distance
    // of 2 + 1 = 3. Five bytes from 3 back read two the repeat itself has just written: abc, then
    // abcab. In method 2 the control 0x0B means 0x0B - 8 = 3 bytes, and the second byte is the
    // distance as it stands.
    const DecodeCase cases[] = {
        {"method 3: literal, then 5 bytes from 3 back", 3, {0x02, 'a', 'b', 'c', 0x18, 0x02}, 64, "abcabcab"},
        {"method 3: a literal run of 8", 3, {0x07, '1', '2', '3', '4', '5', '6', '7', '8'}, 64, "12345678"},
        {"method 3: the longest repeat, 33 bytes", 3, {0x00, 'x', 0xF8, 0x00}, 64, std::string(34, 'x')},
        {"method 3: a repeat before the start ends the tile", 3, {0x00, 'a', 0x10, 0x01, 0x00, 'b'}, 64, "a"},
        {"method 3: a repeat at the very start", 3, {0x08, 0x00, 0x00, 'b'}, 64, ""},
        {"method 3: a literal run cut short", 3, {0x03, 'a', 'b'}, 64, "ab"},
        {"method 3: a repeat without its second byte", 3, {0x00, 'a', 0x18}, 64, "a"},
        {"method 3: output beyond the buffer is dropped", 3, {0x02, 'a', 'b', 'c', 0x18, 0x02}, 5, "abcab"},
        {"method 3: a literal beyond the buffer", 3, {0x07, '1', '2', '3', '4', '5', '6', '7', '8'}, 3, "123"},
        {"method 3: no room at all", 3, {0x00, 'a'}, 0, ""},
        {"method 2: literal, then 3 bytes from 3 back", 2, {0x03, 'x', 'y', 'z', 0x0B, 0x03}, 64, "xyzxyz"},
        {"method 2: control 0x00 writes nothing", 2, {0x00, 0x02, 'a', 'b'}, 64, "ab"},
        {"method 2: a repeat of 0 bytes writes nothing", 2, {0x08, 0xFF, 0x01, 'q', 0x08, 0x00, 0x01, 'r'}, 64, "qr"},
        {"method 2: a repeat from 0 back ends the tile", 2, {0x01, 'a', 0x09, 0x00, 0x01, 'b'}, 64, "a"},
        {"method 2: a repeat before the start ends the tile", 2, {0x01, 'a', 0x0A, 0x02, 0x01, 'b'}, 64, "a"},
        {"method 2: the longest repeat, 247 bytes", 2, {0x01, 'r', 0xFF, 0x01}, 300, std::string(248, 'r')},
        {"method 2: a literal run cut short", 2, {0x05, 'a'}, 64, "a"},
        {"method 2: a repeat without its second byte", 2, {0x01, 'a', 0x0C}, 64, "a"},
        {"method 2: output beyond the buffer is dropped", 2, {0x03, 'x', 'y', 'z', 0x0B, 0x03}, 4, "xyzx"},
        {"method 2: a long repeat beyond the buffer", 2, {0x01, 'r', 0xFF, 0x01}, 40, std::string(40, 'r')},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(Decode(c.method, c.input, c.capacity), c.expect) << c.what;
}

TEST(TileDecoders, Method3ReachesBack2048Bytes)
{
    Bytes input;
    std::string expect;
    for (int i = 0; i < 256; ++i) {  // 2048 bytes of distinct literal runs
        input.push_back(0x07);
        for (int k = 0; k < 8; ++k) {
            // Each run starts one value higher than the run before, so a copy from a neighbouring
            // run would give other bytes.
            input.push_back(static_cast<BYTE>(i + k));
            expect += static_cast<char>(i + k);
        }
    }
    // The control is 0x3F: a length of 7 + 2 = 9 and a distance of (7 << 8 | 0xFF) + 1 = 2048, the
    // largest the format can name.
    input.insert(input.end(), {0x07 << 3 | 0x07, 0xFF});  // 9 bytes from 2048 back
    expect += expect.substr(0, 9);
    EXPECT_EQ(Decode(3, input, 4096), expect);
    // Room for 2052 bytes takes the 2048 literals and the first 4 of the 9 repeated ones.
    EXPECT_EQ(Decode(3, input, 2048 + 4), expect.substr(0, 2052)) << "cut at the buffer's end";
}

TEST(TileDecoders, Method4InflatesWithinTheBuffer)
{
    std::string content;
    for (int i = 0; i < 3000; ++i)
        content += static_cast<char>(i % 7 == 0 ? 'A' + i % 26 : '.');
    Bytes stream(compressBound(content.size()));
    // Holds the room in the buffer when compress is called and the length written when it returns,
    // hence the resize below.
    uLongf streamSize = stream.size();
    ASSERT_EQ(compress(stream.data(), &streamSize, reinterpret_cast<const Bytef*>(content.data()), content.size()),
              Z_OK);
    stream.resize(streamSize);

    EXPECT_EQ(Decode(4, stream, content.size()), content);
    EXPECT_EQ(Decode(4, stream, 1000), content.substr(0, 1000)) << "what does not fit is dropped";
    // How much half a stream yields is left to zlib; what does come out must be the beginning of
    // the content.
    const std::string cut = Decode(4, Bytes(stream.begin(), stream.begin() + static_cast<long>(stream.size() / 2)),
                                   content.size());
    EXPECT_EQ(cut, content.substr(0, cut.size())) << "a stream cut short gives what it holds";
    EXPECT_EQ(Decode(4, {}, 100), "");
    // A valid zlib header, then a block of the reserved type 3, which inflate refuses before any
    // output.
    EXPECT_EQ(Decode(4, {0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF}, 100), "");
}

TEST(TileDecoders, UnknownMethodDecodesNothing)
{
    BYTE output[4] = {};
    const BYTE input[] = {0x00, 'a'};
    // DecodeTile is called directly here, since Decode expects a value.
    for (DWORD method : {0u, 1u, 5u, 0xFFFFFFFFu})
        EXPECT_FALSE(DecodeTile(method, input, sizeof input, output, sizeof output).has_value()) << method;
}

// The algorithms exactly as they read, one byte at a time, to hold the
// word-copying decoders to.
std::string Reference(DWORD method, const Bytes& in, size_t capacity)
{
    std::string out;
    size_t i = 0;
    while (i < in.size()) {
        const unsigned t = in[i++];
        // A control below 8 starts a literal run: t + 1 bytes in method 3, so 0 still means one,
        // but t bytes in method 2, where 0 means none.
        if (t < 8) {
            for (unsigned n = method == 3 ? t + 1 : t; n > 0; --n) {
                // Asked before each byte, so that a run cut short or too long for the buffer keeps
                // the part that was there and fitted.
                if (i == in.size() || out.size() == capacity)
                    return out;
                out += static_cast<char>(in[i++]);
            }
            continue;
        }
        if (i == in.size())
            return out;
        const unsigned d = in[i++];
        const size_t length = method == 3 ? (t >> 3) + 2 : t - 8;
        // Method 3 takes the upper three bits of the distance from the control byte and adds 1,
        // which gives 1 to 2048. Method 2 has only the second byte, 0 to 255.
        const size_t distance = method == 3 ? ((t & 7) << 8 | d) + 1 : d;
        // Must come before the check of the distance: in method 2 the pair 08 FF repeats nothing
        // and is skipped, even where 255 back lies before the start.
        if (length == 0)
            continue;
        if (distance == 0 || distance > out.size())
            return out;
        for (size_t n = 0; n < length; ++n) {
            if (out.size() == capacity)
                return out;
            // The source moves along as the output grows, so a distance of 1 repeats the last byte
            // over and over. A copy of the whole block at once would miss the bytes written on the
            // way.
            out += out[out.size() - distance];
        }
    }
    return out;
}

// Streams like the ones tiles are made of (runs, rows repeated from above,
// short patterns), with now and then a damaged code.
Bytes RandomStream(DWORD method, std::mt19937& random, size_t outputSize)
{
    Bytes in;
    size_t produced = 0;
    while (produced < outputSize) {
        const unsigned kind = random() % 16;
        // Nothing can be repeated before something is written, so literals come first; a method 2
        // run of 0 bytes leaves the count at 0 and brings another.
        if (kind < 4 || produced == 0) {
            const unsigned n = random() % 8;
            in.push_back(static_cast<BYTE>(n));
            for (unsigned k = 0; k < (method == 3 ? n + 1 : n); ++k)
                in.push_back(static_cast<BYTE>(random() % 6));
            produced += method == 3 ? n + 1 : n;
            continue;
        }
        // Near repeats of 1 to 7 bytes back overlap their own output; the others reach up to 300
        // back within what is written, or up to 2048 whether or not that much is there.
        size_t distance = kind < 8 ? 1 + random() % 7 : kind < 12 ? 1 + random() % std::min<size_t>(produced, 300)
                                                                   : 1 + random() % 2048;
        if (kind == 15 && random() % 8 == 0)
            distance = produced + 1 + random() % 5;  // damaged: before the start
        if (method == 3) {
            const size_t length = 3 + random() % 31;
            // Keeps the distance within its 11 bits, as the 255 below does for method 2's single
            // byte. A distance before the start therefore stays one only while less has been
            // produced than the field can name.
            distance = std::min<size_t>(distance, 2048);
            // The reverse of the decoding: length 5 and distance 3 give 0x18 and 0x02.
            in.push_back(static_cast<BYTE>(((length - 2) << 3) | ((distance - 1) >> 8)));
            in.push_back(static_cast<BYTE>((distance - 1) & 0xFF));
            produced += length;
        } else {
            const size_t length = random() % 248;
            in.push_back(static_cast<BYTE>(length + 8));
            in.push_back(static_cast<BYTE>(std::min<size_t>(distance, 255)));
            produced += length;
        }
    }
    // Takes off 1 to 3 bytes but never more than there are, so the stream may end inside a literal
    // run or between the two bytes of a repeat.
    if (random() % 4 == 0)
        in.resize(in.size() - 1 - random() % std::min<size_t>(in.size(), 3));  // cut short
    return in;
}

TEST(TileDecoders, WordCopiesGiveWhatTheAlgorithmGives)
{
    // The fixed seed brings the same streams in each run, so the round named in a failure can be
    // reached again.
    std::mt19937 random(20240601);
    for (int round = 0; round < 400; ++round) {
        for (DWORD method : {2u, 3u}) {
            const size_t target = 1 + random() % 5000;
            const Bytes input = RandomStream(method, random, target);
            // About half the rounds have room for exactly the target, which the last code often
            // overruns; the others have anything from 0 to 99 bytes beyond it.
            const size_t capacity = random() % 2 ? target : random() % (target + 100);
            ASSERT_EQ(Decode(method, input, capacity), Reference(method, input, capacity))
                << "method " << method << " round " << round << " capacity " << capacity;
        }
    }
}

} // namespace
