/*
 * Checks substring search, replacement and byte classification on strings where a character may
 * take two bytes and the second may have the value of a backslash. Search and replacement run
 * through tables that mix such characters with real backslashes, so a plain byte scan would fail
 * them.
 */
#include "foundation/mbstring.h"

#include <gtest/gtest.h>

namespace {

// "ソ" is 0x83 0x5C: its trail byte is a backslash.
constexpr const char* kSo = "\x83\x5C";

TEST(MbsFind, MatchesOnlyAtCharacterStarts)
{
    // The bytes are a at 0, the pair at 1 and 2, the backslash at 3, b at 4 and the pair again at
    // 5 and 6. Bytes 2 and 6 also equal a backslash, so 3 is right from either end.
    const CString text = CString("a") + kSo + "\\b" + kSo;  // a ソ \ b ソ
    struct Case { const char* what; const char* string; const char* pattern; int direction; int expect; };
    const Case cases[] = {
        {"forward", text, "\\", 0, 3},
        {"backward", text, "\\", 1, 3},
        {"trail byte alone", kSo, "\\", 0, -1},
        {"trail byte alone, backward", kSo, "\\", 1, -1},
        {"first of two", "abab", "ab", 0, 0},
        {"last of two", "abab", "ab", 1, 2},
        {"at the very end", "C:\\data\\pal.lst", "pal.lst", 1, 8},
        {"empty pattern", "abc", "", 0, -1},
        {"empty string", "", "a", 0, -1},
        {"pattern longer than string", "ab", "abc", 1, -1},
        {"bad direction", "abc", "a", 2, -1},
        {"double-byte pattern", text, kSo, 1, 5},
    };
    for (const Case& c : cases) {
        const char* found = MbsFind(c.string, c.pattern, c.direction);
        EXPECT_EQ(found ? found - c.string : -1, c.expect) << c.what;
    }
}

TEST(MbsReplace, Modes)
{
    struct Case { const char* source; const char* pattern; const char* replacement; int mode; const char* expect; int count; };
    // Mode 0 replaces each match from the left without overlap, so "aaaa" holds two "aa"; mode 1
    // accepts a match only at the start and mode 2 only at the end.
    const Case cases[] = {
        {"C:\\data\\pal.lst", "pal.lst", "day.pal", 2, "C:\\data\\day.pal", 1},
        {"C:\\data\\pal.lst", "pal.lst", "day.pal", 1, "C:\\data\\pal.lst", 0},
        {"pal.lst\\pal.lst", "pal.lst", "x", 1, "x\\pal.lst", 1},
        {"pal.lst\\pal.lst", "pal.lst", "x", 2, "pal.lst\\x", 1},
        {"pal.lst.bak", "pal.lst", "x", 2, "pal.lst.bak", 0},
        {"aaa", "a", "bb", 0, "bbbbbb", 3},
        {"aaaa", "aa", "b", 0, "bb", 2},
        {"abc", "", "x", 0, "abc", 0},
        {"abc", "b", "x", 3, "abc", 0},
        {"abc", "b", "x", -1, "abc", 0},
    };
    for (const Case& c : cases) {
        // Starts non-empty so that a call with a count of 0 must still overwrite it with the
        // source.
        CString out("garbage");
        EXPECT_EQ(MbsReplace(c.source, out, c.pattern, c.replacement, c.mode), c.count) << c.source << " " << c.mode;
        EXPECT_EQ(out, c.expect) << c.source << " " << c.mode;
    }
}

TEST(MbsReplace, NeverReplacesInsideADoubleByteCharacter)
{
    // Of the two adjacent 0x5C bytes, the first belongs to the pair and must survive.
    const CString source = CString(kSo) + "\\x";
    CString out;
    EXPECT_EQ(MbsReplace(source, out, "\\", "/", 0), 1);
    EXPECT_EQ(out, CString(kSo) + "/x");
}

TEST(MbsCharLength, ClassifiesBytes)
{
    const unsigned char bytes[] = {'a', 0x81, 0xB1, 0xFD};
    EXPECT_EQ(MbsCharLength(&bytes[0]), 1);
    EXPECT_EQ(MbsCharLength(&bytes[1]), 2);
    EXPECT_EQ(MbsCharLength(&bytes[2]), 1);
    EXPECT_EQ(MbsCharLength(&bytes[3]), 0);
}

} // namespace
