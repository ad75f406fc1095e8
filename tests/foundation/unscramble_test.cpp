#include "foundation/unscramble.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The scrambling the stored records were made with, the inverse of each
// unscrambling pass: key bytes first to last, each output byte chained to
// the previous output byte from '@'.
std::vector<BYTE> Scrambled(const std::string& text, const std::string& key)
{
    std::vector<BYTE> bytes(text.begin(), text.end());
    for (char keyByte : key) {
        BYTE chain = '@';
        for (BYTE& b : bytes) {
            b = static_cast<BYTE>(b ^ chain ^ static_cast<BYTE>(keyByte));
            chain = b;
        }
    }
    return bytes;
}

TEST(Unscramble, ReversesTheChain)
{
    struct Case { std::vector<BYTE> input; const char* key; std::vector<BYTE> expect; };
    const Case cases[] = {
        {{0x01, 0x02}, "A", {0x00, 0x42}},
        {{0x01, 0x02}, "AB", {0x02, 0x03}},  // 'B' first, then 'A'
        {{0x01, 0x02}, "", {0x01, 0x02}},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> buffer = c.input;
        std::vector<BYTE> work(buffer.size());
        EXPECT_EQ(UnscrambleBytes(buffer.data(), work.data(), static_cast<int>(buffer.size()), c.key,
                                  static_cast<int>(std::strlen(c.key))),
                  0);
        EXPECT_EQ(buffer, c.expect) << c.key;
    }

    const std::string record = "\x93\x8c\x8b\x9e 0 35/40/30000 139/45/45000";  // town name in CP932
    const std::string key = "0123456789ABCDEF";
    std::vector<BYTE> buffer = Scrambled(record, key);
    std::vector<BYTE> work(buffer.size());
    UnscrambleBytes(buffer.data(), work.data(), static_cast<int>(buffer.size()), key.data(),
                    static_cast<int>(key.size()));
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), record);
    EXPECT_EQ(work, buffer);
}

} // namespace
