// The control's reader of map-server scripts, on scripts written by hand
// (CP932 text): how a file becomes statements, how a statement's keys and
// values are read with their escapes, the values of positions, lists,
// colours and genre codes, the objects the commands file, and the two
// messages of a file that cannot be loaded.

#include "control/automation/mpsscript.h"

#include "control/engine/mapshape.h"
#include "control/engine/mpsobjectlist.h"
#include "control/engine/userfigure.h"

#include "foundation/genretable.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"
#include "support/messageboxrecorder.h"
#include "support/mpsscriptreadings.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace vstrnct2;
using platform::text::Cp932ToUtf8;
using platform::text::Utf8ToCp932;

std::string Cp932(const char* utf8) { return Utf8ToCp932(utf8); }

// A script of the lines, read through the file and nothing else: no map,
// no area to take on.
class ScriptTest : public ::testing::Test {
protected:
    ScriptTest()
    {
    }

    CMPSScript& Load(const std::string& text)
    {
        m_folder.Write("s.mps", text);
        m_script = std::make_unique<CMPSScript>((m_folder / "s.mps").c_str(), &m_list, nullptr);
        return *m_script;
    }
    // The statement run on a script of no other.
    CMPSScript& Run(const std::string& statement)
    {
        CMPSScript& script = Load(statement);
        script.ExecuteLine(CString(statement.c_str()));
        return script;
    }
    // The box that refuses the loaded script at the line.
    std::vector<std::string> LineRefused(int line) const
    {
        return {"ﾌｧｲﾙ: " + (m_folder / "s.mps") + " の " + std::to_string(line) + " 行目を読み込めません。"};
    }
    // The statements the script holds, each run in turn.
    static std::vector<std::string> StatementsRun(CMPSScript& script)
    {
        std::vector<std::string> statements;
        for (const CString& statement : script.m_statements)
            statements.emplace_back(statement.view());
        while (script.StepLine() != -1) {
        }
        return statements;
    }

    // Loads the text and checks how it reads: refused at the line given,
    // else (0) loaded, running the statements given to the message given
    // with no box; the script when it loaded.
    CMPSScript* ExpectRead(const std::string& text, int unreadableLine, const std::vector<std::string>& statements,
                           const std::string& message)
    {
        m_recorder.Clear();
        CMPSScript& script = Load(text);
        if (unreadableLine) {
            EXPECT_FALSE(script.m_bLoaded);
            EXPECT_EQ(m_messages, LineRefused(unreadableLine));
            return nullptr;
        }
        EXPECT_TRUE(script.m_bLoaded) << (m_messages.empty() ? "" : m_messages.front());
        if (!script.m_bLoaded)
            return nullptr;
        EXPECT_EQ(StatementsRun(script), statements);
        EXPECT_EQ(script.m_strMessage.str(), message);
        EXPECT_TRUE(m_messages.empty());
        return &script;
    }

    TempFolder m_folder;
    CGenreTable m_genres{CString()};
    CMPSObjectList m_list{nullptr, &m_genres};
    std::unique_ptr<CMPSScript> m_script;
    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_messages = m_recorder.Texts();
};

std::vector<std::string> Statements(const std::vector<std::string>& lines)
{
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    std::vector<std::string> statements;
    for (const CString& statement : CMPSScript::PrepareStatements(views))
        statements.push_back(statement.str());
    return statements;
}

TEST(ScriptStatements, CutOutsideQuotesAndJoinedAcrossLines)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> statements;
    };
    const Case cases[] = {
        {"';' in quotes, several per line",
         {"message str=\"a;b\";", "theme str=\"x\" ; disp"},
         {"message str=\"a;b\"", " theme str=\"x\" ", " disp"}},
        {"comment lines go, '//' in quotes stays",
         {"// a comment", "point pos=\"N35,E139\" url=\"a//b\"; // cut"},
         {"point pos=\"N35,E139\" url=\"a//b\"", " "}},  // what follows the last ";" counts, blank or not
        {"an unbalanced quote keeps a later '//'", {"message str=\"a // b"}, {"message str=\"a // b"}},
        {"a statement over lines, tabs become blanks", {"point\tpos=\"N35,E139\"", "str=\"x\""},
         {"point pos=\"N35,E139\" str=\"x\""}},
        {"only comments: nothing", {"// one", "", "//two"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Statements(c.lines), c.statements) << c.what;
}

// Keys and values of one statement, read into the message; the last case
// is a value ending in a double-byte character whose second byte is "\".
TEST_F(ScriptTest, ValuesWithTheirEscapes)
{
    struct Case {
        std::string statement;
        std::string message;
    };
    const Case cases[] = {
        {"message str=\"plain text\"", "plain text"},
        {"message str=\"say \\\"hi\\\"\"", "say \"hi\""},
        {"message str=\"a\\\\b\"", "a\\b"},
        {"message str=\"one\\ntwo\"", "one\r\ntwo"},
        {"message str=unquoted", ""},
        {"  message   str=\"a=b c\" other=\"1\"", "a=b c"},
        {Cp932("message str=\"地図表\" x=\"1\""), Cp932("地図表")},
        {Cp932("message str=\"表\\n\""), Cp932("表\r\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.statement).m_strMessage.str(), c.message) << Cp932ToUtf8(c.statement);

    const MPSParameters flags = CMPSScript::ParseParameters("str=value next=\"2\" last");
    EXPECT_EQ(flags.at("str"), "");
    EXPECT_EQ(flags.at("value"), "") << "an unquoted value is a key of its own";
    EXPECT_EQ(flags.at("next"), "2");
    EXPECT_EQ(flags.at("last"), "");
}

TEST_F(ScriptTest, CommandWordsAndQueries)
{
    EXPECT_EQ(CMPSScript::CommandNumber("point"), 9);
    EXPECT_EQ(CMPSScript::CommandNumber("init"), 24);
    EXPECT_EQ(CMPSScript::CommandNumber("Point"), 25) << "case counts";
    EXPECT_EQ(CMPSScript::CommandNumber(""), 0);

    CMPSScript& rect = Run("input type=\"rect\" str=\"Drag\" cgi=\"http://q/in\" param=\"a=1\"");
    EXPECT_EQ(rect.m_strInputType, "rect");
    EXPECT_EQ(rect.m_nInputFormat, 0) << "no format: the pnt form, as the program's runner";
    EXPECT_EQ(rect.m_strInputParam, "a=1");
    EXPECT_EQ(Run("input format=\"1\"").m_nInputFormat, 1);
    EXPECT_EQ(Run("input format=\"1\"").m_strInputType, "point");
    CMPSScript& pick = Run("pick str=\"Pick one\" cgi=\"http://q/pick\"");
    EXPECT_EQ(pick.m_strPickMessage, "Pick one");
    EXPECT_EQ(pick.m_strPickURL, "http://q/pick");
    EXPECT_EQ(Run("theme str=\"a\\nb\"").m_strTheme, "a\r\nb");
    EXPECT_EQ(m_list.m_strTheme, "a\r\nb");
}

TEST(ScriptValues, GenreCodesAndColours)
{
    EXPECT_EQ(CMPSScript::ParseGenreCode(""), 0);
    EXPECT_EQ(CMPSScript::ParseGenreCode("1.2.3"), 0x030201);
    EXPECT_EQ(CMPSScript::ParseGenreCode("2.5"), 0x0502);
    EXPECT_EQ(CMPSScript::ParseGenreCode("1.1.1.1.1.1.1.9"), 0x01010101010101LL) << "seven fields at most";

    const std::pair<const char*, COLORREF> colours[] = {
        {"255,0,0", 0x0000FF}, {"0,128,255", 0xFF8000}, {"256,0,0", 0}, {"1,2", 0}, {"", 0}, {"-1,0,0", 0},
    };
    for (const auto& [text, colour] : colours)
        EXPECT_EQ(CMPSScript::ParseRGB(text), colour) << text;
}

TEST(ScriptValues, PositionsAndCoordinateLists)
{
    struct Position {
        const char* text;
        BOOL parsed;
        LONG latitude;
        LONG longitude;
    };
    const Position positions[] = {
        {"N35/40/30,E139/45/00", TRUE, 128430000, 503100000},
        {"S0/30/0,W1.5", TRUE, -1800000, -5399999},  // + 0.5 truncated toward zero
        {"0/30/0,139", TRUE, 1800000, 500400000},  // half a degree north, as the program writes it
        {"-0/30/0,0/0/1", TRUE, -1800000, 1000},
        {"n35,e139", TRUE, 126000000, 500400000},
        {"35.5,", FALSE, 0, 0},
        {"35.5", FALSE, 0, 0},
    };
    for (const Position& p : positions) {
        LONG latitude = 0;
        LONG longitude = 0;
        EXPECT_EQ(CMPSScript::ParsePosition(p.text, latitude, longitude), p.parsed) << p.text;
        if (p.parsed) {
            EXPECT_EQ(latitude, p.latitude) << p.text;
            EXPECT_EQ(longitude, p.longitude) << p.text;
        }
    }

    std::vector<LONG> latitudes;
    std::vector<LONG> longitudes;
    EXPECT_TRUE(CMPSScript::ParseCoordList("35.1,139.2&35.2, 139.3", latitudes, longitudes));
    EXPECT_EQ(latitudes, (std::vector<LONG>{126360000, 126720000}));
    EXPECT_EQ(longitudes, (std::vector<LONG>{501120000, 501480000}));
    EXPECT_TRUE(CMPSScript::ParseCoordList("S1,W2", latitudes, longitudes));
    EXPECT_EQ(latitudes, std::vector<LONG>{-3599999});
    EXPECT_EQ(longitudes, std::vector<LONG>{-7199999});
    for (const char* refused : {"35.1,139.2,35.2", "n35,e139", "35;139", ""})
        EXPECT_FALSE(CMPSScript::ParseCoordList(refused, latitudes, longitudes)) << refused;
}

TEST_F(ScriptTest, SteppingToTheEnd)
{
    CMPSScript& script = Load("theme str=\"t\";\r\n// note\r\nmessage str=\"m\"; disp\r\n");
    ASSERT_TRUE(script.m_bLoaded);
    EXPECT_EQ(script.m_statements.size(), 3u);
    EXPECT_EQ(script.GetNextCommand(), "theme");
    EXPECT_EQ(script.StepLine(), 5);
    EXPECT_EQ(script.StepLine(), 6);
    EXPECT_EQ(script.GetNextNumber(), 3);
    EXPECT_EQ(script.StepLine(), 16);
    EXPECT_TRUE(script.m_bEnd);
    EXPECT_EQ(script.GetNextLine(), "End of File");
    EXPECT_EQ(script.GetNextCommand(), "");
    EXPECT_EQ(script.GetNextNumber(), 0);
    EXPECT_EQ(script.StepLine(), -1);

    script.Rewind();
    EXPECT_FALSE(script.m_bEnd);
    EXPECT_EQ(script.m_strMessage, "");
    EXPECT_EQ(script.GetNextLine(), "theme str=\"t\"");
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ScriptTest, FilesThatDoNotLoad)
{
    const std::string missing = m_folder / "none.mps";
    CMPSScript absent(missing.c_str(), &m_list, nullptr);
    EXPECT_FALSE(absent.m_bLoaded);
    std::filesystem::create_directories(m_folder.Path() / "folder.mps");
    const std::string folder = m_folder / "folder.mps";
    CMPSScript unreadable(folder.c_str(), &m_list, nullptr);
    EXPECT_FALSE(unreadable.m_bLoaded);
    EXPECT_EQ(m_messages, (std::vector<std::string>{missing + "が見つかりません。",
                                                    folder + "がオープンできませんでした。"}));
    m_recorder.Clear();
    EXPECT_FALSE(Load("// nothing but a comment\r\n").m_bLoaded);
    EXPECT_TRUE(m_messages.empty()) << "no statements: not loaded, no message";
}

// The control reads the scripts the program reads, byte by byte, and
// refuses the same files naming the same line.
TEST_F(ScriptTest, ReadsAFileByteByByteOrNamesTheLineItCannotRead)
{
    for (const mpsreadings::ScriptReading& c : mpsreadings::ScriptReadings()) {
        SCOPED_TRACE(c.what);
        ExpectRead(c.text, c.unreadableLine, c.statements, c.message);
    }
}

// The control's own escape, a backslash before a double quote, neither opens
// nor closes a value where the file is cut into statements and comments,
// as the value reader takes it; a backslash that is the second byte of a
// double-byte character is no escape, and a doubled backslash is an escaped
// backslash, so the quote after it ends the value.
TEST_F(ScriptTest, AnEscapedQuoteNeitherOpensNorClosesAValue)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> statements;
        std::string message;
        std::string theme;
        int unreadableLine = 0;
    };
    const Case cases[] = {
        {"one escaped quote in the last statement", "theme str=\"t\";\r\nmessage str=\"5\\\" screen\"",
         {"theme str=\"t\"", " message str=\"5\\\" screen\""}, "5\" screen", "t"},
        {"one escaped quote, another statement after it", "message str=\"5\\\" screen\";\r\ntheme str=\"t\"",
         {"message str=\"5\\\" screen\"", " theme str=\"t\""}, "5\" screen", "t"},
        {"one escaped quote, a comment after it", "message str=\"5\\\" screen\"; // a 15\" one\r\ntheme str=\"t\"",
         {"message str=\"5\\\" screen\"", "  theme str=\"t\""}, "5\" screen", "t"},
        {"paired escapes", "message str=\"say \\\"hi\\\"\";\r\ntheme str=\"t\"",
         {"message str=\"say \\\"hi\\\"\"", " theme str=\"t\""}, "say \"hi\"", "t"},
        {"paired escapes around a ';'", "message str=\"say \\\"a;b\\\"\"; theme str=\"t\"",
         {"message str=\"say \\\"a;b\\\"\"", " theme str=\"t\""}, "say \"a;b\"", "t"},
        {"second bytes 0x5C before a quote, then before an escaped quote",
         Cp932("message str=\"表\";\r\ntheme str=\"ソ\\\"1\""),
         {Cp932("message str=\"表\""), Cp932(" theme str=\"ソ\\\"1\"")}, Cp932("表"), Cp932("ソ\"1")},
        {"a doubled backslash before a quote", "disp area=\"C:\\\\\"; message str=\"m\"",
         {"disp area=\"C:\\\\\"", " message str=\"m\""}, "m", ""},
        {"a download cut in the middle of a value, after an escaped quote further up",
         "message str=\"a\\\"b\";\r\ntheme str=\"cut", {}, "", "", 2},
        {"a download cut right after an escaped quote", "message str=\"m\";\r\npoint pos=\"35,139\" str=\"5\\\"",
         {}, "", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (const CMPSScript* script = ExpectRead(c.text, c.unreadableLine, c.statements, c.message)) {
            EXPECT_EQ(script->m_strTheme.str(), c.theme);
        }
    }
}

// What the commands file: ids, sequences, folded longitudes, and styles
// that follow the genre's parents; a group restyles its own code only.
TEST_F(ScriptTest, ObjectsFiledAndStyled)
{
    CMPSScript& script = Load(
        "group gid=\"2\" textrgb=\"0,0,255\";\n"
        "point pos=\"35,139\" gid=\"2\";\n"
        "point pos=\"35,190\" gid=\"2.5\";\n"
        "point pos=\"36,139\" oid=\"40\" gid=\"3\";\n"
        "point pos=\"36,138\";\n"
        "group gid=\"2\" gname=\"Roads\" textrgb=\"0,255,0\";\n"
        "group gid=\"7.1\";\n"
        "line pos=\"35,139&36,140\" str=\"L\";\n"
        "line pos=\"nonsense\";\n");
    while (script.StepLine() >= 0) {
    }
    const auto& objects = m_list.GetObjects();
    ASSERT_EQ(objects.size(), 5u) << "the damaged line files nothing";
    const CMPSObject& line = *objects[0];
    EXPECT_EQ(line.m_nKind, mpsLine) << "figures go first";
    EXPECT_EQ(line.m_nId, 42);
    EXPECT_EQ(line.m_nSequence, 1);
    ASSERT_NE(line.GetMark(), nullptr);
    EXPECT_DOUBLE_EQ(line.GetMark()->GetPosition().latitude, 35.5) << "halfway along";

    std::vector<LONG> ids;
    for (size_t i = 1; i < objects.size(); ++i)
        ids.push_back(objects[i]->m_nId);
    EXPECT_EQ(ids, (std::vector<LONG>{1, 2, 40, 41}));
    EXPECT_EQ(objects[4]->m_nSequence, 4);
    EXPECT_DOUBLE_EQ(objects[2]->m_position1.longitude, -170.0);

    EXPECT_EQ(objects[1]->GetMark()->GetTextColor(), RGB(0, 255, 0)) << "restyled with its group";
    EXPECT_EQ(objects[2]->GetMark()->GetTextColor(), RGB(0, 0, 255)) << "2.5 took code 2's style when filed";
    EXPECT_EQ(objects[3]->GetMark()->GetTextColor(), RGB(255, 0, 0)) << "the default";
    EXPECT_EQ(m_genres.GetName(2), "Roads");
    EXPECT_EQ(m_genres.GetName(0x0107), "Group 7.1");
    EXPECT_EQ(m_genres.GetName(0x0507), "Default");

    script.Rewind();
    EXPECT_EQ(m_list.GetCount(), 0);
    EXPECT_FALSE(m_genres.Contains(2)) << "the styles start over";
    while (script.StepLine() >= 0) {
    }
    EXPECT_EQ(m_list.GetObjects()[1]->m_nId, 43) << "ids carry on after a rewind";
}

// Labels of figures: a line of one point labels that point; an area whose
// ring the script left open is labelled inside it; a rectangle's corners
// in either order make the same ring.
TEST_F(ScriptTest, LabelsOfFigures)
{
    CMPSScript& script = Load(
        "line pos=\"35,139\" str=\"One\";\n"
        "area pos=\"35,139,36,139,36,140\" str=\"Open\";\n"
        "rect pos=\"36,140&35,139\" strpos=\"topleft\" str=\"R\";\n"
        "rect pos=\"35,139&36,140\";\n");
    while (script.StepLine() >= 0) {
    }
    const auto& objects = m_list.GetObjects();
    ASSERT_EQ(objects.size(), 4u);
    const CLatLong one = objects[3]->GetMark()->GetPosition();
    EXPECT_DOUBLE_EQ(one.latitude, 35.0);
    EXPECT_DOUBLE_EQ(one.longitude, 139.0);
    const CLatLong inside = objects[2]->GetMark()->GetPosition();
    EXPECT_GT(inside.latitude, 35.0);
    EXPECT_LT(inside.latitude, 36.0);
    EXPECT_GT(inside.longitude, 139.0);
    EXPECT_LT(inside.longitude - 139.0, inside.latitude - 35.0) << "inside the triangle";
    const CLatLong corner = objects[1]->GetMark()->GetPosition();
    EXPECT_DOUBLE_EQ(corner.latitude, 36.0) << "topleft: the largest latitude";
    EXPECT_DOUBLE_EQ(corner.longitude, 139.0) << "and the smallest longitude";
    EXPECT_EQ(objects[0]->GetMark(), nullptr) << "no str, no label";
    EXPECT_DOUBLE_EQ(objects[0]->m_position1.latitude, objects[1]->m_position1.latitude);
    EXPECT_DOUBLE_EQ(objects[0]->m_position2.longitude, objects[1]->m_position2.longitude);
}

// Numbers beyond the integer range are held at its end instead of
// overflowing: a sized rectangle's kilometres, an angle's degrees.
TEST_F(ScriptTest, OversizedNumbersAreHeld)
{
    Run("rect pos=\"35,139\" width=\"3000000km\" height=\"99999999999km\"");
    EXPECT_EQ(m_list.GetCount(), 0) << "no map to size it on";
    LONG latitude = 0;
    LONG longitude = 0;
    ASSERT_TRUE(CMPSScript::ParsePosition("99999999999/0/0,-99999999999/0/0", latitude, longitude));
    EXPECT_EQ(latitude, INT_MAX);
    EXPECT_EQ(longitude, INT_MIN);
}

} // namespace
