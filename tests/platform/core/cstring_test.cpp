/*
 * Checks CString on text that mixes single bytes with CP932 double-byte characters, whose second
 * byte can equal an ASCII character such as the backslash. Searches, edits and case changes
 * therefore have to step by whole characters, while lengths and results stay in bytes. Further
 * tests cover clamped cuts, comparison order, formatting and direct writes into the buffer.
 */
#include "platform/core/cstring.h"

#include <gtest/gtest.h>

namespace {

// "表" is 0x95 0x5C: its trail byte is a backslash. "ソ" is 0x83 0x5C.
const char kHyou[] = "\x95\x5C";

TEST(CString, CutsClampAsTheFrameworkDid)
{
    struct Case { const char* what; CString result; const char* expect; };
    const CString abc("abcdef");
    // Out-of-range arguments are clamped, not refused: a negative start counts as 0, a negative
    // count gives an empty string, and Mid(4, 9) yields the two characters that remain.
    const Case cases[] = {
        {"Mid(2)", abc.Mid(2), "cdef"},
        {"Mid(-1)", abc.Mid(-1), "abcdef"},
        {"Mid(9)", abc.Mid(9), ""},
        {"Mid(1,2)", abc.Mid(1, 2), "bc"},
        {"Mid(4,9)", abc.Mid(4, 9), "ef"},
        {"Mid(1,-1)", abc.Mid(1, -1), ""},
        {"Left(3)", abc.Left(3), "abc"},
        {"Left(99)", abc.Left(99), "abcdef"},
        {"Left(-1)", abc.Left(-1), ""},
        {"Right(2)", abc.Right(2), "ef"},
        {"Right(99)", abc.Right(99), "abcdef"},
        {"SpanIncluding", CString("aabxa").SpanIncluding("ab"), "aab"},
        {"SpanExcluding", CString("key=value").SpanExcluding("=;"), "key"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expect) << c.what;
}

TEST(CString, SearchesNeverMatchInsideADoubleByteCharacter)
{
    const CString path = CString("C:\\") + kHyou + "\\a.txt";  // C:\表\a.txt
    struct Case { const char* what; int result; int expect; };
    // Byte offsets are C 0, colon 1, backslash 2, the double-byte character 3 and 4, backslash 5.
    // A search from 3 must pass over the 0x5C at 4 and answer 5.
    const Case cases[] = {
        {"Find backslash", path.Find('\\'), 2},
        {"Find backslash after the first", path.Find('\\', 3), 5},
        {"ReverseFind backslash", path.ReverseFind('\\'), 5},
        {"Find string", path.Find("\\a"), 5},
        {"Find missing", path.Find("zz"), -1},
        {"Find empty", path.Find(""), 0},
        {"Find past end", path.Find('a', 50), -1},
        {"FindOneOf", path.FindOneOf(".\\"), 2},
        {"trail byte alone", CString(kHyou).Find('\\'), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expect) << c.what;
}

TEST(CString, EditsRespectDoubleByteCharacters)
{
    CString text = CString("a") + kHyou + "\\b";
    EXPECT_EQ(text.Replace('\\', '/'), 1);
    EXPECT_EQ(text, CString("a") + kHyou + "/b");

    CString upper = CString("ab") + "\x83\x61" + "c";  // the trail byte of ソ-like 0x83 0x61 is 'a'
    upper.MakeUpper();
    EXPECT_EQ(upper, CString("AB") + "\x83\x61" + "C");

    CString trimmed = CString("  x") + kHyou + "  ";
    trimmed.Trim();
    EXPECT_EQ(trimmed, CString("x") + kHyou);

    CString trail = CString("x") + kHyou;
    trail.TrimRight('\\');
    EXPECT_EQ(trail, CString("x") + kHyou) << "a trail byte is not a trailing backslash";

    CString removed = CString(kHyou) + "\\\\";
    EXPECT_EQ(removed.Remove('\\'), 2);
    EXPECT_EQ(removed, kHyou);

    CString reversed = CString("a") + kHyou + "b";
    reversed.MakeReverse();
    EXPECT_EQ(reversed, CString("b") + kHyou + "a");

    CString replaced("a.lst.lst");
    EXPECT_EQ(replaced.Replace(".lst", ".pal"), 2);
    EXPECT_EQ(replaced, "a.pal.pal");
}

TEST(CString, ComparesByUnsignedBytesAndWithoutCase)
{
    // 'z' is 0x7A and sorts before 0x81 only as unsigned bytes; as a signed char 0x81 would be
    // negative and sort first.
    EXPECT_LT(CString("z").Compare("\x81\x40"), 0);
    EXPECT_EQ(CString("Layer.Lst").CompareNoCase("LAYER.LST"), 0);
    EXPECT_GT(CString("b").CompareNoCase("A"), 0);
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE(CString("abc") == "abc");
}

TEST(CString, FormatAndBuffers)
{
    CString text;
    text.Format("%s=%05.1f;%d", "x", 3.14159, -7);
    EXPECT_EQ(text, "x=003.1;-7");
    text.Format("%s", std::string(5000, 'y').c_str());
    EXPECT_EQ(text.GetLength(), 5000);

    CString buffer;
    // Ten characters are asked for and the terminator has room beyond them, hence the 11 below.
    // ReleaseBuffer without a length takes it from the terminator, here 3.
    char* p = buffer.GetBuffer(10);
    std::snprintf(p, 11, "%s", "abc");
    buffer.ReleaseBuffer();
    EXPECT_EQ(buffer, "abc");
    EXPECT_EQ(buffer.GetLength(), 3);
}

} // namespace
