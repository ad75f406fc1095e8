/*
 * Table-driven checks of the string helpers and of the file kind lookup. Each test runs its cases
 * through one function and compares the result with the expected parts, text, count or number. The
 * split and tokenize tests pass their output arrays through a shared conversion to standard
 * strings, so that a whole list is compared at once, order and empty items included.
 */
#include "foundation/filekind.h"
#include "foundation/stringutil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "ソ" is 0x83 0x5C: its trail byte is a backslash, and "ャ" 0x83 0x2C one
// whose trail byte is a comma.
constexpr const char* kSo = "\x83\x5C";
constexpr const char* kSmallYa = "\x83\x2C";

std::vector<std::string> Strings(const CStringArray& array)
{
    std::vector<std::string> strings;
    for (const CString& item : array)
        strings.push_back(item.str());
    return strings;
}

TEST(StringSplit, CutsFromTheLeftAndKeepsTheRestInTheLastPart)
{
    const std::string so(kSo);
    struct Case { const char* separator; std::string text; int maxParts; std::vector<std::string> expect; };
    // The limit counts parts, not cuts: with 2, "a,b,c" is cut once and "b,c" stays whole, and
    // with 1 nothing is cut. Empty parts are kept, so empty text still gives one part.
    const Case cases[] = {
        {",", "a,b,c", 2, {"a", "b,c"}},
        {",", "a,b,c", 255, {"a", "b", "c"}},
        {",", "abc", 5, {"abc"}},
        {",", "a,", 255, {"a", ""}},
        {",", "", 5, {""}},
        {",", ",,", 255, {"", "", ""}},
        {"\\", "C:\\" + so + "\\x", 5, {"C:", so, "x"}},  // not inside the double-byte character
        {":", "a:b", 1, {"a:b"}},
    };
    for (const Case& c : cases) {
        CStringArray parts;
        // An item already in the array must survive, since the split appends its parts.
        parts.Add("kept");
        StringSplit(c.separator, c.text.c_str(), parts, c.maxParts);
        std::vector<std::string> expect{"kept"};
        expect.insert(expect.end(), c.expect.begin(), c.expect.end());
        EXPECT_EQ(Strings(parts), expect) << c.text << " at " << c.separator;
    }
}

TEST(StringTokenize, SkipsEmptyTokensAndNeverCutsACharacter)
{
    const std::string ya(kSmallYa);
    struct Case { std::string text; const char* delimiters; std::vector<std::string> expect; };
    // In the last case the comma byte right after 0x83 must stay in its token; only the second
    // comma cuts.
    const Case cases[] = {
        {",,a,,b,", ",", {"a", "b"}},
        {",,,", ",", {}},
        {"", ",", {}},
        {"a b\tc", " \t", {"a", "b", "c"}},
        {"x" + ya + ",y", ",", {"x" + ya, "y"}},
    };
    for (const Case& c : cases) {
        CStringArray tokens;
        // Unlike the split, tokenizing must drop what the array held, even when it finds no token
        // and returns false.
        tokens.Add("old");
        EXPECT_EQ(StringTokenize(c.text.c_str(), c.delimiters, tokens), !c.expect.empty()) << c.text;
        EXPECT_EQ(Strings(tokens), c.expect) << c.text;
    }
}

TEST(StringReplaceAll, ReplacesBytewiseWithoutOverlapping)
{
    struct Case { const char* text; const char* what; const char* with; const char* expect; int count; };
    // The search goes on behind each match, so "aaa" gives "ba" with one replacement. An empty
    // search string changes nothing and counts 0.
    const Case cases[] = {
        {"aaaa", "aa", "b", "bb", 2},
        {"aaa", "aa", "b", "ba", 1},
        {"abc", "x", "y", "abc", 0},
        {"a.b.c", ".", "::", "a::b::c", 2},
        {"abc", "", "y", "abc", 0},
        {"abab", "ab", "", "", 2},
    };
    for (const Case& c : cases) {
        CString text = c.text;
        EXPECT_EQ(StringReplaceAll(text, c.what, c.with), c.count) << c.text;
        EXPECT_EQ(text, CString(c.expect)) << c.text;
    }
}

TEST(GetFileKind, ByTheExtensionOfTheFileName)
{
    struct Case { const char* path; int kind; };
    // Letter case is ignored, and 99 is the result for an extension not recognised or absent.
    const Case cases[] = {
        {"C:\\KIV\\tour.mps", 1},
        {"/home/u/Link.RDD", 2},
        {"photo.JPEG", 3},
        {"a.jpg", 3},
        {"a.jpe", 3},
        {"a.tif", 3},
        {"a.tiff", 99},
        {"points.rdc", 10},
        {"list.Csv", 11},
        {"notes.txt", 99},
        {"README", 99},
        {"C:\\dir.mps\\file", 99},  // the folder's extension is not the file's
        {"/tmp/dir.mps/file", 99},
        {"", 99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFileKind(c.path), c.kind) << c.path;
}

} // namespace
