// The map-server script language on byte strings (CP932 where it matters:
// "\x95\x5C" is a double-byte character whose second byte is a backslash),
// with the program's defaults and the control's variants.

#include "foundation/mpslanguage.h"

#include "platform/text/textlines.h"
#include "support/mpsscriptreadings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Statements(const std::string& text)
{
    CStringArray statements;
    SplitMpsStatements(text, statements);
    std::vector<std::string> result;
    for (int i = 0; i < statements.GetSize(); ++i)
        result.emplace_back(statements[i].view());
    return result;
}

TEST(MpsLanguage, CutsTheFileIntoStatements)
{
    struct Case { const char* name; std::string text; std::vector<std::string> statements; };
    const Case cases[] = {
        {"quoted // and ; stay", "point str=\"a//b;c\"; // gone\r\ntheme str=\"x\"",
         {"point str=\"a//b;c\"", "  theme str=\"x\""}},
        {"one statement over lines", "point\n\tpos=\"35,139\"\n", {"point  pos=\"35,139\""}},
        {"empty lines dropped, blank lines kept", "a\n\n// only a comment\n  \nb", {"a    b"}},
        {"empty pieces dropped but the last", ";a;;b;", {"a", "b", ""}},
        {"the last piece stays when blank", "a; ", {"a", " "}},
        {"no line left", "// nothing\r\n\r\n", {}},
        {"empty file", "", {}},
        {"an unclosed quote hides the rest", "a str=\"x;y // z\nb;c", {"a str=\"x;y // z b;c"}},
        {"CR only at the end of a line", "a\rb\r\n", {"a\rb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Statements(c.text), c.statements);
    }
}

// Quotes, ";", "//" and "=" are read on their own bytes whatever stands
// before them, every byte of a statement is kept (a NUL too, in either
// array), and the line that cannot be read is named.
TEST(MpsLanguage, ReadsScriptsByteByByteAndNamesTheLineThatCannotBeRead)
{
    for (const mpsreadings::ScriptReading& c : mpsreadings::ScriptReadings()) {
        SCOPED_TRACE(c.what);
        CStringArray array;
        EXPECT_EQ(SplitMpsStatements(c.text, array), c.unreadableLine);
        std::vector<std::string> read;
        for (int i = 0; i < array.GetSize(); ++i)
            read.emplace_back(array[i].view());
        EXPECT_EQ(read, c.statements);

        std::vector<CString> statements;
        const std::vector<std::string_view> lines = platform::text::TextLines(c.text);
        EXPECT_EQ(JoinMpsStatements(lines, MpsLastStatement::droppedWhenEmpty, statements), c.unreadableLine);
        read.clear();
        for (const CString& statement : statements)
            read.emplace_back(statement.view());
        EXPECT_EQ(read, c.statements);
    }
}

TEST(MpsLanguage, FindsTheCommandOfAStatement)
{
    struct Case { const char* statement; const char* word; const char* parameters; int command; };
    const Case cases[] = {
        {"  point pos=\"35,139\"", "point", "pos=\"35,139\"", kMpsPoint},
        {"Point pos=\"35,139\"", "Point", "pos=\"35,139\"", kMpsUnknownCommand},
        {"zazodoraz", "zazodoraz", "", kMpsZazodoraz},
        {"init  file=\"a\"", "init", " file=\"a\"", kMpsInit},
        {"// x", "//", "x", kMpsComment},
        {"report_error", "report_error", "", kMpsReportError},
        {"   ", "", "", kMpsNoCommand},
        {"\tpoint", "\tpoint", "", kMpsUnknownCommand},  // only blanks lead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        CString word, parameters;
        SplitMpsCommand(c.statement, word, parameters);
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(parameters, c.parameters);
        EXPECT_EQ(LookupMpsCommand(word), c.command);
    }
}

TEST(MpsLanguage, ReadsKeysAndQuotedValues)
{
    using Pairs = std::map<std::string, std::string>;
    struct Case { const char* text; Pairs pairs; std::vector<const char*> absent; };
    const Case cases[] = {
        {"script ver=\"1.0\"", {{"script", ""}, {"ver", "1.0"}}, {"end"}},
        {"scale=25000", {{"scale", ""}, {"25000", ""}}, {}},
        {"str = \"a b\"  gid=\"3.1\"", {{"str", "a b"}, {"gid", "3.1"}}, {}},
        {"str=\"a;b\" str=\"c\"", {{"str", "c"}}, {}},
        {"a=b=\"c\"", {{"a", ""}, {"b", "c"}}, {}},
        {"str=\"\" end", {{"str", ""}, {"end", ""}}, {}},
        {"str=x\"y\"z", {{"str", "xyz"}}, {}},
        {"str=\"x\\ty\\\\z\\n\"", {{"str", "x\ty\\z\\n"}}, {}},
        // One pass from the left: a doubled backslash starts no other escape.
        {"str=\"C:\\\\temp\\\\\" a=\"\\\\\\t\\q\"", {{"str", "C:\\temp\\"}, {"a", "\\\t\\q"}}, {}},
        // A backslash that is a character's second byte stays where it is.
        {"str=\"\x95\x5Ct\x95\x5C\x5C\"", {{"str", "\x95\x5Ct\x95\x5C\x5C"}}, {}},
        {"", {}, {"str"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CMPSParameters parameters(c.text);
        for (const auto& [key, value] : c.pairs) {
            EXPECT_TRUE(parameters.Has(key.c_str())) << key;
            EXPECT_EQ(parameters.Get(key.c_str()), value.c_str()) << key;
        }
        for (const char* key : c.absent) {
            EXPECT_FALSE(parameters.Has(key)) << key;
            CString value = "kept";
            EXPECT_FALSE(parameters.Lookup(key, value));
            EXPECT_EQ(value, "kept");
        }
    }
    // A text that may hold line breaks reads "\n" in the same pass, so
    // that a written backslash before an "n" stays one.
    const CMPSParameters text("str=\"a\\\\nb\\nc\"");
    EXPECT_EQ(text.Get("str"), "a\\nb\\nc");
    EXPECT_EQ(text.GetText("str"), "a\\nb\r\nc");
}

// The parameter reader takes sixteen bytes at a time: a pair reads the
// same wherever its quotes, blanks and "=" fall against those blocks, and
// however many pairs and bytes a statement has.
TEST(MpsLanguage, ReadsParametersWhereverTheyStandAndHoweverMany)
{
    using Pairs = std::map<std::string, std::string>;
    struct Case { const char* text; Pairs pairs; };
    const Case cases[] = {
        {"str = \"a b\"  gid=\"3.1\"", {{"str", "a b"}, {"gid", "3.1"}}},
        {"a=b=\"c\" end", {{"a", ""}, {"b", "c"}, {"end", ""}}},
        {"str=x\"y\"z", {{"str", "xyz"}}},
        {"s=\"\"\"a\"", {{"s", "a"}}},
        {"str=\"x\\ty\\\\z\"", {{"str", "x\ty\\z"}}},
        {"str=\"\x95\x5Ct\"", {{"str", "\x95\x5Ct"}}},
        {"str=\"a;b\" str=\"c\"", {{"str", "c"}}},
        {"str=\"open b=\"c", {{"str", "open b=c"}}},
    };
    for (const Case& c : cases) {
        for (size_t pad = 0; pad <= 40; ++pad) {
            const std::string text = std::string(pad, ' ') + c.text + std::string(pad % 7, ' ');
            SCOPED_TRACE(text);
            const CMPSParameters parameters(text);
            for (const auto& [key, value] : c.pairs) {
                EXPECT_EQ(parameters.Get(key.c_str()), value.c_str()) << key;
                std::string buffer;
                EXPECT_EQ(parameters.View(key.c_str(), buffer), value) << key;
            }
        }
    }

    // Keys alike in their first eight bytes, more pairs than a statement
    // usually has (the first given again last) and a value longer than the
    // statements the reader keeps in place.
    std::string text = "pointstyle=\"a\" pointstylf=\"b\" pointsty=\"c\" k0=\"first\"";
    for (int i = 1; i < 20; ++i)
        text += " k" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    const std::string longValue(300, 'v');
    text += " k0=\"last\" long=\"" + longValue + "\\\\\"";
    const CMPSParameters parameters(text);
    EXPECT_EQ(parameters.Get("pointstyle"), "a");
    EXPECT_EQ(parameters.Get("pointstylf"), "b");
    EXPECT_EQ(parameters.Get("pointsty"), "c");
    EXPECT_FALSE(parameters.Has("pointstyl"));
    EXPECT_FALSE(parameters.Has("pointstylee"));
    EXPECT_EQ(parameters.Get("k0"), "last");
    EXPECT_EQ(parameters.Get("k19"), "19");
    EXPECT_EQ(parameters.Get("long"), (longValue + "\\").c_str());
}

// Decimal degrees are read to the nearest double, as strtod reads the
// text the position's prefix leaves, whatever the number of digits and
// whatever follows the number.
TEST(MpsLanguage, ReadsDecimalPositionsAsStrtodDoes)
{
    struct Case { const char* text; const char* latitude; const char* longitude; };
    const Case cases[] = {
        {"35.1234567890123,139.123456789012", "35.1234567890123", "139.123456789012"},
        {"35.12345678901234,139.1234567890123", "35.12345678901234", "139.1234567890123"},
        {"35.123456789012345,0.000000138888889", "35.123456789012345", "0.000000138888889"},
        {"-0.0000001388889,-0.00000013888889", "-0.0000001388889", "-0.00000013888889"},
        {"n35.,w.5", "35.", "-.5"},
        {"s-35,e-1", "--35", "-1"},
        {"35.5x,139.25x", "35.5X", "139.25X"},
        {"35.5e1,0x10", "35.5E1", "0X10"},
        {"+35, 139", "+35", " 139"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LONG latitude = 0, longitude = 0;
        ASSERT_TRUE(ParseMpsPosition(c.text, latitude, longitude));
        const auto msec = [](const char* degrees) {
            return static_cast<LONG>(std::trunc(std::strtod(degrees, nullptr) * 3600000.0 + 0.5));
        };
        EXPECT_EQ(latitude, msec(c.latitude));
        EXPECT_EQ(longitude, msec(c.longitude));
    }
}

// A number or a code read where it stands in a statement ends where its
// text does, not at the bytes after it, and reads as the CString of those
// bytes does: up to its first NUL.
TEST(MpsLanguage, ReadsNumbersAndCodesOfATextGivenWithItsLength)
{
    struct Case { std::string_view text; LONGLONG number; LONGLONG code; };
    const Case cases[] = {
        {std::string_view("1234.5", 2), 12, 12},
        {std::string_view("3.1.2", 3), 3, 259},
        {std::string_view("-99999999999999999999", 21), LLONG_MIN, INT_MIN},
        {std::string_view("12\0" "34.5", 7), 12, 12},
        {std::string_view("1.2\0" ".3", 6), 1, 0x0201},
        {std::string_view(" \t7.\x95\x5C", 6), 7, 7},
        {std::string_view("", 0), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        const CString whole{std::string(c.text)};
        EXPECT_EQ(MpsInteger64(c.text), c.number);
        EXPECT_EQ(MpsInteger64(whole), c.number);
        EXPECT_EQ(MpsInteger(c.text), static_cast<int>(std::clamp<LONGLONG>(c.number, INT_MIN, INT_MAX)));
        EXPECT_EQ(ParseGenreCode(c.text), c.code);
        EXPECT_EQ(ParseGenreCode(whole), c.code);
    }
}

// A position as scripts write nearly every one (a prefix or a minus, up to
// seven whole digits and seven decimals) is read in whole numbers; it and
// every form around it read as strtod reads the number, to the
// millisecond a half rounds up from and held inside the range: the halves
// and the hundredths of a millisecond that seven decimals reach, the ends
// of the range, and the forms just past the short one (eight digits, a
// prefix with a minus, an exponent, blanks, a text of fewer than eight
// bytes).
TEST(MpsLanguage, ReadsEveryDecimalFormOfAPositionAlike)
{
    struct Case { const char* text; const char* latitude; const char* longitude; };
    const Case cases[] = {
        {"35.00000,139.00000", "35", "139"},
        {"35.12345,139.98765", "35.12345", "139.98765"},
        {"N35.5,e139.25", "35.5", "139.25"},
        {"n-35.5,E-139.25", "-35.5", "-139.25"},
        {"S35.5,w139.25", "-35.5", "-139.25"},
        {"-35.5,-139.25", "-35.5", "-139.25"},
        {"35.,.25", "35", "0.25"},
        {"-0,-0.0000000", "-0", "-0"},
        // 1.44, 0.36 and 4.5 milliseconds, either sign.
        {"0.000004,-0.000004", "0.000004", "-0.000004"},
        {"0.0000001,-0.0000001", "0.0000001", "-0.0000001"},
        {"s0.00000125,w0.00000125", "-0.00000125", "-0.00000125"},
        {"0.00000125,0.0000012500", "0.00000125", "0.0000012500"},
        {"0000035.1234567,-000139.9999999", "35.1234567", "-139.9999999"},
        {"35.99999999,-139.99999999", "35.99999999", "-139.99999999"},
        // INT_MAX milliseconds is 596.5232352... degrees.
        {"596.5232351,-596.5232351", "596.5232351", "-596.5232351"},
        {"596.5232352,-596.5232355", "596.5232352", "-596.5232355"},
        {"596.5232353,-596.5232358", "596.5232353", "-596.5232358"},
        {"9999999.9999999,-9999999.9999999", "9999999.9999999", "-9999999.9999999"},
        {"12345678.5,-12345678", "12345678.5", "-12345678"},
        {"S-35,W-1", "--35", "--1"},
        {"3.5e1,1.39E2", "3.5e1", "1.39e2"},
        {" 35.5,139.5 ", " 35.5", "139.5"},
        {"35,139", "35", "139"},
        {"1,2", "1", "2"},
    };
    const auto msec = [](const char* degrees) {
        const double value = std::trunc(std::strtod(degrees, nullptr) * 3600000.0 + 0.5);
        return value >= INT_MAX ? INT_MAX : value <= INT_MIN ? INT_MIN : static_cast<LONG>(value);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LONG latitude = 0, longitude = 0;
        ASSERT_TRUE(ParseMpsPosition(c.text, latitude, longitude));
        EXPECT_EQ(latitude, msec(c.latitude));
        EXPECT_EQ(longitude, msec(c.longitude));
    }
    // The text ends where its view does, not at a NUL after it.
    LONG latitude = 0, longitude = 0;
    ASSERT_TRUE(ParseMpsPosition(std::string_view("35.5,139.25999", 11), latitude, longitude));
    EXPECT_EQ(longitude, msec("139.25"));
}

TEST(MpsLanguage, ReadsNumbersCodesColoursScalesAndLineBreaks)
{
    EXPECT_EQ(MpsInteger(" -12abc"), -12);
    EXPECT_EQ(MpsInteger("x"), 0);
    EXPECT_EQ(MpsInteger("99999999999"), INT_MAX);
    EXPECT_EQ(MpsInteger64("123456789012"), 123456789012LL);

    struct Code { const char* text; LONGLONG code; };
    for (const Code c : {Code{"3.1", 259}, Code{"1", 1}, Code{"", 0}, Code{"x.2", 512},
                         Code{"1.2.3.4.5.6.7.8", 0x07060504030201LL}, Code{"-1", -1}}) {
        EXPECT_EQ(ParseGenreCode(c.text), c.code) << c.text;
    }
    // Written back: zero bytes inside the code stay.
    for (const Code c : {Code{"0", 0}, Code{"3.1", 259}, Code{"3.0.1", 0x010003}, Code{"0.2", 512},
                         Code{"1.2.3.4.5.6.7", 0x07060504030201LL}}) {
        EXPECT_EQ(GenreCodeToText(c.code), c.text) << c.code;
        EXPECT_EQ(ParseGenreCode(GenreCodeToText(c.code)), c.code) << c.code;
    }

    struct Colour { const char* text; COLORREF colour; };
    for (const Colour c : {Colour{"255,0,0", 0x0000FF}, Colour{"0,0,255", 0xFF0000}, Colour{"1,2,3", 0x030201},
                           Colour{"1,2", 0}, Colour{"256,0,0", 0}, Colour{"-1,0,0", 0}, Colour{"1,2,3,4", 0},
                           Colour{"", 0}}) {
        EXPECT_EQ(ParseMpsColor(c.text), c.colour) << c.text;
    }

    struct Scale { const char* text; int scale; };
    for (const Scale c : {Scale{"1/25,000", 25000}, Scale{"25000", 25000}, Scale{"1,000,000", 1000000},
                          Scale{"1/2/3", 2}, Scale{"", 0}, Scale{"x", 0}}) {
        EXPECT_EQ(ParseMpsScale(c.text), c.scale) << c.text;
    }

    EXPECT_EQ(MpsLineBreaks("a\\nb\\n"), "a\r\nb\r\n");
    EXPECT_EQ(MpsLineBreaks("\x95\x5Cn"), "\x95\x5Cn");
}

TEST(MpsLanguage, ReadsPositions)
{
    struct Case { const char* text; bool valid; LONG latitude; LONG longitude; };
    const Case cases[] = {
        {"35/40/30.5,139/45/10", true, 128430500, 503110000},
        {"35.5,139.25", true, 127800000, 501300000},
        {"N35.5,E139.25", true, 127800000, 501300000},
        {"s35,w139", true, -125999999, -500399999},
        {"-35.5,-139.25", true, -127799999, -501299999},  // halves round up
        {"0/30/0,0/0/1.5", true, 1800000, 1500},     // no sign: north and east
        {"-0/30/0,-0/0/1.5", true, -1800000, -1500},
        {"S0/30/0,W1/0/0", true, -1800000, -3600000},
        {"35.0000001,139", true, 126000000, 500400000},
        {"99999999999,-99999999999/0/0", true, INT_MAX, INT_MIN},
        {"35,", false, 0, 0},
        {",139", false, 0, 0},
        {"35", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LONG latitude = 0, longitude = 0;
        ASSERT_EQ(ParseMpsPosition(c.text, latitude, longitude), c.valid);
        if (c.valid) {
            EXPECT_EQ(latitude, c.latitude);
            EXPECT_EQ(longitude, c.longitude);
        }
    }
}

TEST(MpsLanguage, ReadsCoordinateLists)
{
    struct Case { const char* text; bool valid; std::vector<LONG> latitudes; std::vector<LONG> longitudes; };
    const Case cases[] = {
        {"35,139,36,140", true, {126000000, 129600000}, {500400000, 504000000}},
        {" 35 ,\t139 & 36,140 ", true, {126000000, 129600000}, {500400000, 504000000}},
        {"35,,139,", true, {126000000}, {500400000}},
        {"N35,E139,S1,W1", true, {126000000, -3599999}, {500400000, -3599999}},
        {"35/40/30.5,139/45/10", true, {128430500}, {503110000}},
        {"", true, {}, {}},
        {"35,139,36", false, {}, {}},
        {"n35,139", false, {}, {}},
        {"35,139;", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<LONG> latitudes, longitudes;
        ASSERT_EQ(ParseMpsCoordinates(c.text, latitudes, longitudes), c.valid);
        if (c.valid) {
            EXPECT_EQ(latitudes, c.latitudes);
            EXPECT_EQ(longitudes, c.longitudes);
        }
    }
}

TEST(MpsLanguage, ReadsDatesAndWords)
{
    int parts[6] = {};
    time_t time = 0;
    ASSERT_TRUE(ParseMpsDateTime("2026-12-24 10:20:30", parts, time));
    const int expected[6] = {2026, 12, 24, 10, 20, 30};
    EXPECT_TRUE(std::equal(parts, parts + 6, expected));
    std::tm local{};
    localtime_r(&time, &local);
    EXPECT_EQ(local.tm_year, 126);
    EXPECT_EQ(local.tm_mday, 24);
    EXPECT_EQ(local.tm_hour, 10);
    EXPECT_EQ(local.tm_sec, 30);
    for (const char* text : {"yes", "2026-12-24", "2026-12 10:20:30", "2026-12-24 10:20", "2026-12-24-1 1:2:3"}) {
        time_t untouched = 7;
        EXPECT_FALSE(ParseMpsDateTime(text, parts, untouched)) << text;
        EXPECT_EQ(untouched, 7);
    }
    const time_t fallback = DefaultMpsUpdateTime();
    localtime_r(&fallback, &local);
    EXPECT_EQ(local.tm_year, 130);
    EXPECT_EQ(local.tm_mon, 10);
    EXPECT_EQ(local.tm_mday, 30);
    EXPECT_EQ(local.tm_hour, 0);

    EXPECT_EQ(MpsTextStyleIndex("frame#2"), 2);
    EXPECT_EQ(MpsTextStyleIndex("frame#3"), -1);
    EXPECT_EQ(MpsLineStyleIndex("line#4"), 4);
    EXPECT_EQ(MpsAreaStyleIndex("fill"), 6);
    EXPECT_EQ(MpsAreaStyleIndex("Fill"), -1);
    EXPECT_EQ(MpsLabelPositionIndex("topleft"), 8);
    EXPECT_EQ(MpsLabelPositionIndex(""), -1);
    EXPECT_STREQ(MpsTextStyleWord(0), "plain");
    EXPECT_STREQ(MpsLineStyleWord(4), "line#4");
    EXPECT_STREQ(MpsAreaStyleWord(6), "fill");
    EXPECT_STREQ(MpsAreaStyleWord(7), "");
    EXPECT_STREQ(MpsLabelPositionWord(8), "topleft");
    EXPECT_STREQ(MpsLabelPositionWord(-1), "");
    EXPECT_EQ(MpsLabelAlignment("left"), 0);
    EXPECT_EQ(MpsLabelAlignment("center"), 2);
    EXPECT_EQ(MpsLabelAlignment("right"), 1);
}

// The control drops an empty last statement, escapes quotes instead of
// TABs and reads "d/m/s" signs and colours its own way.
TEST(MpsLanguage, ReadsTheControlsVariants)
{
    struct Statement { std::vector<std::string_view> lines; MpsLastStatement last; std::vector<std::string> statements; };
    const Statement statementCases[] = {
        {{";a;;b;"}, MpsLastStatement::droppedWhenEmpty, {"a", "b"}},
        {{";a;;b;"}, MpsLastStatement::keptWhenEmpty, {"a", "b", ""}},
        {{"a; "}, MpsLastStatement::droppedWhenEmpty, {"a", " "}},
        {{"a;", "// b", "\tc"}, MpsLastStatement::droppedWhenEmpty, {"a", "  c"}},
    };
    for (const Statement& c : statementCases) {
        CStringArray statements;
        JoinMpsStatements(c.lines, c.last, statements);
        std::vector<std::string> result;
        for (int i = 0; i < statements.GetSize(); ++i)
            result.emplace_back(statements[i].view());
        EXPECT_EQ(result, c.statements) << c.lines.front();
    }

    using Pairs = std::vector<std::pair<std::string, std::string>>;
    struct Parameters { const char* text; Pairs pairs; };
    const Parameters parameterCases[] = {
        {"str=\"say \\\"hi\\\"\" x=\"1\"", {{"str", "say \"hi\""}, {"x", "1"}}},
        {"str=\"a\\tb\\\\c\\n\"", {{"str", "a\\tb\\c\\n"}}},
        {"str=\"a\tb\"", {{"str", "a\"b"}}},
        // The trail byte "\" before a closing quote escapes nothing.
        {"str=\"\x95\x5C\" x=\"1\"", {{"str", "\x95\x5C"}, {"x", "1"}}},
        {"a=\"1\" flag a=\"2\"", {{"a", "1"}, {"flag", ""}, {"a", "2"}}},
    };
    for (const Parameters& c : parameterCases) {
        Pairs result;
        for (const auto& [key, value] : ReadMpsParameters(c.text, MpsEscapes::quoteAndBackslash))
            result.emplace_back(key, value.str());
        EXPECT_EQ(result, c.pairs) << c.text;
    }

    // The program and the control read an angle alike: its sign is that of
    // a leading "-", so a position within a degree of 0 keeps its side.
    struct Angle { const char* text; LONG milliseconds; };
    const Angle angleCases[] = {
        {"0/30/0", 1800000},
        {"-0/30/0", -1800000},
        {"0/-30/0", -1800000},
        {"1/30/1.5", 5401500},
        {"-1/30/1.5", -5401500},
        {"0.5", 1800000},
        {"99999999999/0/0", INT_MAX},  // held, not overflowed
        {"-99999999999", INT_MIN},
    };
    for (const Angle& c : angleCases)
        EXPECT_EQ(ParseMpsAngle(c.text), c.milliseconds) << c.text;
    LONG latitude = 0, longitude = 0;
    ASSERT_TRUE(ParseMpsPosition("n0/30/0,W0/0/1", latitude, longitude));
    EXPECT_EQ(latitude, 1800000);
    EXPECT_EQ(longitude, -1000);
    std::vector<LONG> latitudes, longitudes;
    ASSERT_TRUE(ParseMpsCoordinates("0/30/0,1/0/0", latitudes, longitudes));
    EXPECT_EQ(latitudes, std::vector<LONG>{1800000});
    EXPECT_EQ(longitudes, std::vector<LONG>{3600000});

    struct Colour { const char* text; COLORREF colour; };
    for (const Colour c : {Colour{"1,2,3,4", 0x030201}, Colour{"1,2,3x", 0x030201}, Colour{"1,2,256,4", 0},
                           Colour{"1,2", 0}, Colour{"", 0}}) {
        EXPECT_EQ(ParseMpsColor(c.text, MpsColourTail::ignored), c.colour) << c.text;
    }
}

} // namespace
