#include "tileencoder.h"
#include "tiledecoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::vector<BYTE> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Tiles of the kinds a map sheet has, and the edges of the scheme's ranges.
std::vector<std::pair<std::string, std::vector<BYTE>>> Tiles()
{
    std::vector<std::pair<std::string, std::vector<BYTE>>> tiles;
    tiles.emplace_back("one byte", Bytes("a"));
    tiles.emplace_back("two bytes", Bytes("ab"));
    tiles.emplace_back("nine literals, one over a run", Bytes("abcdefghi"));
    tiles.emplace_back("a repeat of exactly three", Bytes("abcabc"));
    tiles.emplace_back("a run longer than one copy", std::vector<BYTE>(100, 7));
    tiles.emplace_back("a flat tile", std::vector<BYTE>(256 * 256, 1));

    std::vector<BYTE> shore(256 * 256);
    for (size_t i = 0; i < shore.size(); ++i)
        shore[i] = (i % 256) < 80 + (i / 256) % 17 ? 0 : 1;
    tiles.emplace_back("two colours with a ragged edge", shore);

    // A repeat exactly 2048 bytes back (the farthest a copy reaches), and
    // one 2049 back, which must not be taken as a copy.
    std::mt19937 random(8);
    std::vector<BYTE> noise(2100);
    for (BYTE& value : noise)
        value = static_cast<BYTE>(random());
    std::vector<BYTE> far = noise;
    far.insert(far.end(), noise.begin(), noise.begin() + 40);
    tiles.emplace_back("a repeat from the far end of the window", far);
    std::vector<BYTE> tooFar(noise.begin(), noise.begin() + 2049);
    tooFar.insert(tooFar.end(), noise.begin(), noise.begin() + 40);
    tiles.emplace_back("a repeat from beyond the window", tooFar);

    std::vector<BYTE> random256(256 * 256);
    for (BYTE& value : random256)
        value = static_cast<BYTE>(random() % 5);
    tiles.emplace_back("noise of five colours", random256);
    return tiles;
}

TEST(TileEncoder, Method3DecodesToTheTile)
{
    for (const auto& [name, tile] : Tiles()) {
        SCOPED_TRACE(name);
        const std::vector<BYTE> data = EncodeTileMethod3(tile.data(), tile.size());
        const auto decoded = DecodeMethod3(data);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(tile, *decoded);
    }
}

TEST(TileEncoder, Method4DecodesToTheTile)
{
    for (const auto& [name, tile] : Tiles()) {
        SCOPED_TRACE(name);
        const auto decoded = DecodeMethod4(EncodeTileMethod4(tile.data(), tile.size()), tile.size());
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(tile, *decoded);
    }
}

TEST(TileEncoder, Method3UsesTheLongestCopies)
{
    // Literal 'x', then copies of 33 bytes from 1 back: 0xF8 0x00 each.
    const std::vector<BYTE> run(1 + 33 * 3, 'x');
    const std::vector<BYTE> expect = {0x00, 'x', 0xF8, 0x00, 0xF8, 0x00, 0xF8, 0x00};
    EXPECT_EQ(expect, EncodeTileMethod3(run.data(), run.size()));

    // A flat 256 x 256 tile takes about two bytes per 33.
    const std::vector<BYTE> flat(256 * 256, 3);
    EXPECT_LT(EncodeTileMethod3(flat.data(), flat.size()).size(), 256u * 256 * 2 / 33 + 16);
}

TEST(TileEncoder, Method3WritesTheExampleOfTheFormat)
{
    // abc then five bytes from three back.
    const std::vector<BYTE> tile = Bytes("abcabcab");
    const std::vector<BYTE> expect = {0x02, 'a', 'b', 'c', 0x18, 0x02};
    EXPECT_EQ(expect, EncodeTileMethod3(tile.data(), tile.size()));
}

} // namespace
