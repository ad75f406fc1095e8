// The map-server script writer: templates written here, the program's own
// template read back by the script interpreter, and the errors.

#include "genrefixture.h"

#include "support/tempfolder.h"

#include "app/overlays/mapgeorect.h"
#include "app/overlays/mapshape.h"
#include "app/overlays/userfigure.h"
#include "app/points/mpsscript.h"
#include "app/points/mpsscriptwriter.h"
#include "app/points/programversion.h"
#include "platform/files/atomicfile.h"
#include "platform/text/cp932.h"

#include <ctime>
#include <string>
#include <vector>

namespace {

// Expected texts here are typed with bare line feeds, while the writer ends its lines in CR LF, so
// each '\n' gets a '\r' before it. The input must hold no "\r\n" already, since that would come
// out as "\r\r\n".
std::string WithCrLf(const std::string& text)
{
    std::string bytes;
    for (const char ch : text) {
        if (ch == '\n')
            bytes += '\r';
        bytes += ch;
    }
    return bytes;
}

// The form $DATE$ is filled with: year/month/day without leading zeros. tm_year counts from 1900
// and tm_mon from 0, so a tm_mon of 2 gives "3" for March, not "03".
std::string TodayInUtc()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return std::to_string(utc.tm_year + 1900) + "/" + std::to_string(utc.tm_mon + 1) + "/" +
           std::to_string(utc.tm_mday);
}

class ScriptWriterTest : public GenreBoxTest {
protected:
    // The failure setting is not a member of the fixture and would outlast a test that an ASSERT
    // ends early, so it is switched back here for the tests that follow.
    void TearDown() override
    {
        platform::files::testing::FailTemporaryFilesAfter(-1);
        GenreBoxTest::TearDown();
    }

    // The object goes to the list, which holds its objects by smart pointer. The raw pointer
    // returned lets a test set further fields afterwards, such as m_nLayout or m_strInfo1. A point
    // has no figure, and an object may go without a mark.
    CGenreObject* Add(int kind, LONGLONG id, LONGLONG genre, CMapObject* figure, CMapShape* mark,
                      CGenreObjectList& list)
    {
        auto* object = new CGenreObject;
        object->Init(kind, figure, mark);
        object->m_llId = id;
        object->m_llGenre = genre;
        list.AddTail(object);
        return object;
    }
    CGenreObject* Add(int kind, LONGLONG id, LONGLONG genre, CMapObject* figure, CMapShape* mark)
    {
        return Add(kind, id, genre, figure, mark, m_list);
    }
    // Genre 3.1 in a style of its own in every field.
    void AddRailStyle()
    {
        // Numbers and colours differ as far as possible from field to field, so a placeholder
        // filled from the wrong field shows in the output. The text style keeps its constructed
        // value, which is written as "frame#2".
        auto* rail = new CGenreStyle;
        rail->m_strName = "Rail";
        rail->m_crText = RGB(1, 2, 3);
        rail->m_crLine = RGB(4, 5, 6);
        rail->m_crArea = RGB(7, 8, 9);
        rail->m_crBorder = RGB(10, 11, 12);
        rail->m_nLineStyle = 2;
        rail->m_nAreaStyle = kGenreAreaFill;
        rail->m_nBorderStyle = 4;
        rail->m_strMarkName = "mark#3";
        rail->m_nMarkNumber = 3;
        rail->m_nIconSize = 24;
        rail->m_nLineWidth = 3;
        rail->m_nBorderWidth = 1;
        // A genre code holds its second level in the low byte: 259 = 3 * 256 + 1, written as
        // "3.1".
        m_table.SetAt(rail, 259);
    }
    static CUserFigure* Figure(int kind, const std::vector<CLatLong>& points)
    {
        auto* figure = new CUserFigure;
        figure->m_nKind = kind;
        for (const CLatLong& point : points)
            figure->AddPoint(point);
        return figure;
    }
    static CMapGeoRect* Circle(const CLatLong& centre, double radius)
    {
        auto* circle = new CMapGeoRect;
        circle->SetCircle(centre, radius);
        return circle;
    }
    // The default placement is the one written as "right" for $STRFORMAT$.
    static CMapShape* Mark(const CLatLong& position, const char* text, int placement = CMapMark::kRight)
    {
        auto* mark = new CMapShape(position, text, 0);
        mark->m_nPlacement = placement;
        return mark;
    }

    // Generates into "out.mps"; the error code.
    int Generate(const std::string& templateText, std::string* output = nullptr)
    {
        // The template is rewritten on every call, so a test can try several templates one after
        // another in the same folder.
        m_folder.Write("wizard.tpl", templateText);
        return GenerateFrom(m_folder / "wizard.tpl", output);
    }
    int GenerateFrom(const std::string& templatePath, std::string* output = nullptr)
    {
        CMPSScriptWriter writer;
        // The code starts at -1, so a Generate that succeeds without setting it is noticed by the
        // comparison below.
        int error = -1;
        const BOOL written = writer.Generate(templatePath.c_str(), (m_folder / "out.mps").c_str(), m_list, error);
        // Return value and error code must agree: TRUE exactly when the code is kNoError. BOOL is
        // an integer compared with a bool here, so a non-zero value other than 1 would fail too.
        EXPECT_EQ(written, error == CMPSScriptWriter::kNoError);
        // The output is read whatever the result was; callers assert the error code before they
        // look at the text.
        if (output)
            *output = m_folder.Read("out.mps");
        return error;
    }

    // GoogleTest builds a new fixture for each test, so every test begins with a folder of its
    // own.
    TempFolder m_folder;
};

TEST(ScriptWriterFormat, WritesPositionsInDegreesMinutesAndTenthsOfSeconds)
{
    struct Case { double latitude; double longitude; const char* text; };
    // Rounding happens on the whole position, not on the seconds alone: 35.999999 is 35 degrees
    // and 3599.9964 seconds, which rounds to 3600.0 and so becomes 36/00/00.0 instead of
    // 35/59/60.0. With 59.94 seconds the result is 59.9 and nothing carries. Degrees are padded to
    // two places with a space, and a value between -1 and 0 still shows its sign through the
    // letter, as in W0/30.
    const Case cases[] = {
        {35 + 9 / 60.0 + 5 / 3600.0, 139.5, "35/09/05.0,139/30/00.0"},
        {35.999999, 139.25, "36/00/00.0,139/15/00.0"},      // 59.95 s and more carry to the degree
        {5.0, 9.0 + 59.94 / 3600.0, " 5/00/00.0, 9/00/59.9"},
        {-33.5, -70.25, "S33/30/00.0,W70/15/00.0"},
        {-5.5, -0.5, "S5/30/00.0,W0/30/00.0"},              // the prefix takes the padding's place
        {0.0, 0.0, " 0/00/00.0, 0/00/00.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMPSScriptWriter::FormatLatLong(CLatLong(c.latitude, c.longitude)), c.text) << c.text;

    // Longitudes beyond 180 degrees are west of the date line.
    CLatLong beyond;
    // 190 degrees east is 360 - 190 = 170 degrees west, hence W170.
    beyond.latitude = 10.0;
    beyond.longitude = 190.0;
    EXPECT_EQ(CMPSScriptWriter::FormatLatLong(beyond), "10/00/00.0,W170/00/00.0");
}

TEST(ScriptWriterFormat, NamesEachErrorCode)
{
    // The index is the error code, so the order of the texts matters. Code 0 has no text, and 6,
    // one past the last code with a text, must give an empty string as well. GetErrorText answers
    // in code page 932, so its text is converted before it is compared with these literals.
    const char* const texts[] = {"", "テンプレートファイルオープンエラー", "コマンド作成エラー", "グループ作成エラー",
                                 "ＭＰＳファイル作成エラー", "情報スタックエラー", ""};
    for (int code = 0; code <= 6; ++code)
        EXPECT_EQ(platform::text::Cp932ToUtf8(CMPSScriptWriter::GetErrorText(code).str()), texts[code]) << code;
}

// Names in any case, blank lines and lines outside blocks, a nested block
// in a top-level block and command blocks in a level-1 block, fields only
// where they belong, and the last line without its line end.
const char kTemplate[] =
    "a line outside every block\r\n"
    "//{{%header%\r\n"
    "// $PROGRAMVER$ $DATE$ $VER$\r\n"
    "//}}\r\n"
    "\r\n"
    "//{{%Script% of the wizard\r\n"
    "zazodoraz script ver=$VER$ $DATE$;\r\n"
    "//{{%body%\r\n"
    "//{{%group%\r\n"
    "group $GID$ $GNAME$ $TEXTRGB$ $LINERGB$ $AREARGB$ $BODRRGB$\r\n"
    "  $TEXTSTYLE$ $LINESTYLE$ $AREASTYLE$ $ICONSTYLE$ $BODRSTYLE$ $ICONSIZE$ $LWIDTH$ $BODRWIDTH$;\r\n"
    "//}}\r\n"
    "   \t\r\n"
    "//{{%Point%\r\npoint $OID$ $GID$ $STR$ $URL$ $INFO$ $POS$ $STRFORMAT$;\r\n//}}\r\n"
    "//{{%LINE%\r\nline $OID$ $GID$ $STR$ $POSARAY$;\r\n//}}\r\n"
    "//{{%AREA%\r\narea $OID$ $GID$ $STR$ $POSARAY$;\r\n//}}\r\n"
    "//{{%CIRCLE%\r\ncircle $OID$ $GID$ $STR$ $POS$ $RAD$ $STRPOS$;\r\n//}}\r\n"
    "//{{%RECT%\r\nrect $OID$ $GID$ $STR$ $POSARAY$ $STRPOS$;\r\n//}}\r\n"
    "//{{%disp%\r\ndisp $OID$;\r\n//}}\r\n"
    "//{{%theme%\r\ntheme $STR$;\r\n//}}\r\n"
    "//{{%message%\r\nmessage $STR$;\r\n//}}\r\n"
    "//}}\r\n"
    "\r\n"
    "zazodoraz end;\r\n"
    "//}}";

// One object of each kind goes through kTemplate and the whole file is compared. Placeholders are
// filled only in the blocks they belong to, so some of them stand unchanged in the expected text.
TEST_F(ScriptWriterTest, FillsEachBlockAndPutsTheCommandsInTheirOrder)
{
    AddRailStyle();

    CGenreObject* point = Add(CGenreObject::kPoint, 7, 0, nullptr, Mark(CLatLong(35.5, 139.25), "Station"));
    point->m_strInfo1 = "http://x/";
    point->m_strInfo2 = "a\r\nb";
    std::vector<CLatLong> eleven;
    // Positions are written five to a row. Eleven points give rows of 5, 5 and 1, which shows the
    // break twice and a last row with no comma after it.
    for (int i = 0; i <= 10; ++i)
        eleven.emplace_back(35 + i / 60.0, 139.0);
    Add(CGenreObject::kLine, 8, 259, Figure(CUserFigure::kLine, eleven), Mark(CLatLong(35.1, 139), "River"));
    // This area has no mark, so its $STR$ must come out as an empty quoted text.
    Add(CGenreObject::kArea, 9, 259,
        Figure(CUserFigure::kArea, {CLatLong(35, 139), CLatLong(35, 140), CLatLong(36, 140)}), nullptr);
    // The radius loses its fraction and is not rounded: 1500.9 is written as "1500". Layout 1 is
    // written as "top".
    Add(CGenreObject::kCircle, 10, 0, Circle(CLatLong(-33.5, -70.25), 1500.9), Mark(CLatLong(-33.5, -70.25), "Ring"))
        ->m_nLayout = 1;
    // The identifier is written as a signed 32-bit number: the low 32 bits of 0x1FFFFFFFF are all
    // ones, which gives "-1". Of the four corners only the first and third are written, being
    // opposite each other. Layout 7 is written as "bottomleft".
    Add(CGenreObject::kRect, 0x1FFFFFFFFLL, 0,
        Figure(CUserFigure::kArea, {CLatLong(35, 139), CLatLong(35, 139.5), CLatLong(35.5, 139.5), CLatLong(35.5, 139)}),
        Mark(CLatLong(35, 139), "Block"))
        ->m_nLayout = 7;
    // A line break inside a quoted text is written as a backslash and an n, so the command keeps
    // to its line.
    m_list.m_strTheme = "Tour\r\nday";
    m_list.m_strMessage = "a\r\nb";

    std::string output;
    ASSERT_EQ(Generate(kTemplate, &output), CMPSScriptWriter::kNoError);
    const std::string version = std::to_string(kProgramVersion[0]) + "." + std::to_string(kProgramVersion[1]) +
                                "." + std::to_string(kProgramVersion[2]) + "." + std::to_string(kProgramVersion[3]);
    // Lines outside the blocks and blank lines are gone, and the last line has gained a line end.
    // $VER$ stays as it is in the header block and $DATE$ in the script block. Genre 0 is met
    // first, at the point, and 3.1 next, at the line, so 3.1 comes first here; the later objects
    // that use them add no second group.
    const std::string expected =
        "//{{%header%\n"
        "// \"" + version + "\" \"" + TodayInUtc() + "\" $VER$\n"
        "//}}\n"
        "//{{%Script% of the wizard\n"
        "zazodoraz script ver=\"1.0\" $DATE$;\n"
        "//{{%body%\n"
        // MESSAGE, THEME, the groups (the last used first), the objects
        // (the last first), DISP.
        "//{{%message%\nmessage \"a\\nb\";\n//}}\n"
        "//{{%theme%\ntheme \"Tour\\nday\";\n//}}\n"
        "//{{%group%\n"
        "group \"3.1\" \"Rail\" \"1,2,3\" \"4,5,6\" \"7,8,9\" \"10,11,12\"\n"
        "  \"frame#2\" \"line#2\" \"fill\" \"mark#3\" \"line#4\" \"24\" \"3\" \"1\";\n"
        "//}}\n"
        "//{{%group%\n"
        "group \"0\" \"Default\" \"255,0,0\" \"0,0,255\" \"0,0,255\" \"0,0,255\"\n"
        "  \"frame#2\" \"line#0\" \"hatch#3\" \"none\" \"line#0\" \"32\" \"2\" \"2\";\n"
        "//}}\n"
        "//{{%RECT%\nrect \"-1\" \"0\" \"Block\" \"35/00/00.0,139/00/00.0,35/30/00.0,139/30/00.0\" \"bottomleft\";\n"
        "//}}\n"
        "//{{%CIRCLE%\ncircle \"10\" \"0\" \"Ring\" \"S33/30/00.0,W70/15/00.0\" \"1500\" \"top\";\n//}}\n"
        "//{{%AREA%\narea \"9\" \"3.1\" \"\" \"35/00/00.0,139/00/00.0,35/00/00.0,140/00/00.0,36/00/00.0,140/00/00.0\";\n"
        "//}}\n"
        "//{{%LINE%\nline \"8\" \"3.1\" \"River\" \"35/00/00.0,139/00/00.0,35/01/00.0,139/00/00.0,"
        "35/02/00.0,139/00/00.0,35/03/00.0,139/00/00.0,35/04/00.0,139/00/00.0,\n"
        "35/05/00.0,139/00/00.0,35/06/00.0,139/00/00.0,35/07/00.0,139/00/00.0,35/08/00.0,139/00/00.0,"
        "35/09/00.0,139/00/00.0,\n"
        "35/10/00.0,139/00/00.0\";\n//}}\n"
        "//{{%Point%\npoint \"7\" \"0\" \"Station\" \"http://x/\" \"a\\nb\" \"35/30/00.0,139/15/00.0\" \"right\";\n"
        "//}}\n"
        "//{{%disp%\ndisp \"1\";\n//}}\n"
        "//}}\n"
        "zazodoraz end;\n"
        "//}}\n";
    EXPECT_EQ(output, WithCrLf(expected));
}

// Command blocks are patterns, copied once for each command, so with no objects the GROUP block
// leaves nothing behind. Message and theme are written even when empty. The template has bare line
// feeds, yet the output still has CR LF.
TEST_F(ScriptWriterTest, AnEmptyListStillWritesMessageThemeAndDisplay)
{
    std::string output;
    ASSERT_EQ(Generate("//{{%S%\n//{{%B%\n"
                       "//{{%GROUP%\ngroup $GID$;\n//}}\n"
                       "//{{%MESSAGE%\nmessage $STR$;\n//}}\n//{{%THEME%\ntheme $STR$;\n//}}\n"
                       "//{{%DISP%\ndisp $OID$;\n//}}\n//}}\n//}}\n",
                       &output),
              CMPSScriptWriter::kNoError);
    EXPECT_EQ(output, WithCrLf("//{{%S%\n//{{%B%\n"
                               "//{{%MESSAGE%\nmessage \"\";\n//}}\n//{{%THEME%\ntheme \"\";\n//}}\n"
                               "//{{%DISP%\ndisp \"1\";\n//}}\n//}}\n//}}\n"));
}

// A template of the command blocks but the one left out.
std::string TemplateWithout(const std::string& missing, const std::string& extra = "")
{
    // Each block holds just its name and a semicolon, with no placeholders, so a failure can come
    // only from the block left out or from the extra text. An empty name matches no block and
    // gives the complete template.
    std::string text = "//{{%SCRIPT%\n//{{%BODY%\n";
    for (const char* block : {"GROUP", "POINT", "LINE", "AREA", "CIRCLE", "RECT", "DISP", "THEME", "MESSAGE"})
        if (missing != block)
            text += std::string("//{{%") + block + "%\n" + block + ";\n//}}\n";
    return text + "//}}\n//}}\n" + extra;
}

TEST_F(ScriptWriterTest, AFailureNamesItsCauseAndLeavesTheOldScriptWhole)
{
    // A single point of genre 0 makes the writer need both the GROUP and the POINT block, so
    // leaving out either one must fail.
    Add(CGenreObject::kPoint, 0, 0, nullptr, Mark(CLatLong(35, 139), "P"));
    struct Case { const char* what; std::string templateText; int error; };
    const Case cases[] = {
        {"no POINT", TemplateWithout("POINT"), CMPSScriptWriter::kCommandFailed},
        {"no GROUP", TemplateWithout("GROUP"), CMPSScriptWriter::kGroupFailed},
        {"no DISP", TemplateWithout("DISP"), CMPSScriptWriter::kCommandFailed},
        {"no THEME", TemplateWithout("THEME"), CMPSScriptWriter::kCommandFailed},
        {"no MESSAGE", TemplateWithout("MESSAGE"), CMPSScriptWriter::kCommandFailed},
        // A placeholder that names no block ends the output instead of
        // being looked for again and again.
        {"unknown block", TemplateWithout("", "//{{%TAIL%\n<NOSUCH<\n//}}\n"), CMPSScriptWriter::kCommandFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old script is laid down again for each case, so one case cannot pass on what another
        // left behind.
        m_folder.Write("out.mps", "old script");
        EXPECT_EQ(Generate(c.templateText), c.error);
        EXPECT_EQ(m_folder.Read("out.mps"), "old script");
    }

    // A template that cannot be read.
    EXPECT_EQ(GenerateFrom(m_folder / "none.tpl"), CMPSScriptWriter::kTemplateUnreadable);
    EXPECT_EQ(m_folder.Read("out.mps"), "old script");

    // A disk that fills while writing.
    platform::files::testing::FailTemporaryFilesAfter(8);
    EXPECT_EQ(Generate(TemplateWithout("")), CMPSScriptWriter::kScriptNotWritten);
    // The failure is lifted before the next Generate, which would otherwise fail for the disk and
    // not for the object's kind.
    platform::files::testing::FailTemporaryFilesAfter(-1);
    EXPECT_EQ(m_folder.Read("out.mps"), "old script");
    // The exact list of names also shows that the failed writing left no temporary file in the
    // folder.
    EXPECT_EQ(m_folder.Names(), (std::vector<std::string>{"out.mps", "wizard.tpl"}));

    // An object of no kind the template knows.
    Add(CGenreObject::kPoint, 0, 0, nullptr, Mark(CLatLong(35, 139), "Q"))->m_nKind = 7;
    EXPECT_EQ(Generate(TemplateWithout("")), CMPSScriptWriter::kCommandFailed);
    // The writer reports through its error code alone; none of the failures above has put anything
    // in m_boxes.
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(ScriptWriterTest, AScriptInAFolderThatDoesNotExistIsNotWritten)
{
    m_folder.Write("wizard.tpl", TemplateWithout(""));
    CMPSScriptWriter writer;
    // The code starts at 0 so that the expected error must really have been set. The helper is
    // passed over because it writes to the test's own folder, which exists.
    int error = 0;
    EXPECT_FALSE(writer.Generate((m_folder / "wizard.tpl").c_str(), (m_folder / "none/out.mps").c_str(), m_list,
                                 error));
    EXPECT_EQ(error, CMPSScriptWriter::kScriptNotWritten);
}

// Objects of every kind through the program's own template, read back by
// the interpreter as the wizard reads a script it edits.
TEST_F(ScriptWriterTest, TheProgramsTemplateReadsBackAsTheSameObjects)
{
    // Three genres are in use: 259 with nearly every field set, 2 with a few fields set, and 0
    // with the defaults, so both set and default values make the round trip.
    AddRailStyle();
    auto* park = new CGenreStyle;
    park->m_strName = "Park";
    park->m_nAreaStyle = 2;
    park->m_nLineWidth = 3;
    m_table.SetAt(park, 2);

    Add(CGenreObject::kPoint, 0, 259, nullptr, Mark(CLatLong(35.5, 139.25), "Station"))->m_strInfo2 = "a\r\nb";
    // 1/36000 of a degree is 0.1 second, the smallest step the format can hold: the latitude is
    // written as S34/30/00.1.
    Add(CGenreObject::kPoint, 0, 0, nullptr, Mark(CLatLong(-34.5 - 1 / 36000.0, -58.75), "Cape", CMapMark::kLeft))
        ->m_strInfo1 = "http://x/";
    std::vector<CLatLong> river;
    // Seven points pass the break after five, so the interpreter has to read a list of positions
    // that runs over two rows. The steps are one minute of latitude and six seconds of longitude,
    // which tenths of a second hold without loss.
    for (int i = 0; i < 7; ++i)
        river.emplace_back(35 + i / 60.0, 139.0 + i / 600.0);
    Add(CGenreObject::kLine, 0, 259, Figure(CUserFigure::kLine, river), Mark(CLatLong(35.05, 139.05), "River"));
    Add(CGenreObject::kArea, 0, 2,
        Figure(CUserFigure::kArea, {CLatLong(35, 139), CLatLong(35, 139.1), CLatLong(35.1, 139.1)}),
        Mark(CLatLong(35.05, 139.05), "Park"));
    Add(CGenreObject::kCircle, 0, 259, Circle(CLatLong(-33.5, -70.25), 1500.0),
        Mark(CLatLong(-33.5, -70.25), "Ring"))
        ->m_nLayout = 3;
    // The rectangle lies across both the equator and the zero meridian, so its two written corners
    // differ in sign: S and W for the first, no letter for the other.
    Add(CGenreObject::kRect, 0, 2,
        Figure(CUserFigure::kArea,
               {CLatLong(-1, -2), CLatLong(-1, 0.5), CLatLong(0.25, 0.5), CLatLong(0.25, -2)}),
        Mark(CLatLong(-1, -2), "Block"))
        ->m_nLayout = 6;
    m_list.m_strTheme = "Tour";
    m_list.m_strMessage = "a\r\nb";

    ASSERT_EQ(GenerateFrom(KIV_WIZARD_TEMPLATE), CMPSScriptWriter::kNoError);

    // The script is read into a table and a list of its own, so whatever is found there came from
    // the file and not from the fixture. The list is given the table's address, so the table is
    // declared first and destroyed last.
    CGenreTable table{""};
    CGenreObjectList list{&table, &m_host};
    CMPSScript script((m_folder / "out.mps").c_str(), &list, &m_host, TRUE);
    script.RunAll();
    EXPECT_TRUE(script.m_bScriptSeen);
    EXPECT_EQ(list.m_strTheme, "Tour");
    EXPECT_EQ(list.m_strMessage, "a\r\nb");

    // Positions to the tenth of a second written.
    auto expectNear = [](const CLatLong& actual, const CLatLong& expected) {
        EXPECT_NEAR(actual.latitude, expected.latitude, 0.05 / 3600) << expected.latitude;
        EXPECT_NEAR(actual.longitude, expected.longitude, 0.05 / 3600) << expected.longitude;
    };
    // The cast is to a reference, so a figure of another type throws and fails the test instead of
    // being read wrongly. A null figure must not be passed. The points come back as a copy.
    auto pointsOf = [](const CMapObject* figure) {
        return dynamic_cast<const CUserFigure&>(*figure).GetPoints();
    };
    ASSERT_EQ(list.GetObjects().size(), m_list.GetObjects().size());
    for (const auto& original : m_list.GetObjects()) {
        // Objects are paired by name, because the identifiers are all 0 here and the writer puts
        // the last object first. Each name in this test must therefore stay unique.
        const CGenreObject* read = nullptr;
        for (const auto& candidate : list.GetObjects())
            if (candidate->m_strName == original->m_strName)
                read = candidate.get();
        ASSERT_NE(read, nullptr) << original->m_strName.GetString();
        SCOPED_TRACE(original->m_strName.GetString());
        EXPECT_EQ(read->m_llId, original->m_llId);
        EXPECT_EQ(read->m_llGenre, original->m_llGenre);
        EXPECT_EQ(read->m_strInfo1, original->m_strInfo1);
        EXPECT_EQ(read->m_strInfo2, original->m_strInfo2);
        switch (original->m_nKind) {
        case CGenreObject::kPoint:
            EXPECT_EQ(read->m_nKind, CGenreObject::kPoint);
            expectNear(read->m_pMark->GetPosition(), original->m_pMark->GetPosition());
            EXPECT_EQ(read->m_pMark->m_nPlacement, original->m_pMark->m_nPlacement);
            break;
        case CGenreObject::kLine:
        case CGenreObject::kArea: {
            EXPECT_EQ(read->m_nKind, original->m_nKind);
            const std::vector<CLatLong> expected = pointsOf(original->m_pFigure);
            const std::vector<CLatLong> actual = pointsOf(read->m_pFigure);
            ASSERT_EQ(actual.size(), expected.size());
            for (size_t i = 0; i < actual.size(); ++i)
                expectNear(actual[i], expected[i]);
            break;
        }
        case CGenreObject::kCircle: {
            EXPECT_EQ(read->m_nKind, CGenreObject::kCircle);
            CLatLong expectedCentre, actualCentre;
            double expectedRadius = 0, actualRadius = 0;
            dynamic_cast<const CMapGeoRect&>(*original->m_pFigure).GetCenter(expectedCentre, expectedRadius);
            dynamic_cast<const CMapGeoRect&>(*read->m_pFigure).GetCenter(actualCentre, actualRadius);
            expectNear(actualCentre, expectedCentre);
            // The radius is compared exactly: 1500.0 has no fraction for the writer to drop.
            EXPECT_EQ(actualRadius, expectedRadius);
            EXPECT_EQ(read->m_nLayout, original->m_nLayout);
            break;
        }
        // Only rectangles get here. Their kind is not compared, since they come back as areas.
        default: {
            // The interpreter makes a rectangle an area from its corners.
            const std::vector<CLatLong> expected = pointsOf(original->m_pFigure);
            const std::vector<CLatLong> actual = pointsOf(read->m_pFigure);
            // The original has four points and the area read back has five. Points 0 and 2 are
            // checked because they are the opposite corners the script carries.
            ASSERT_EQ(actual.size(), 5u);
            expectNear(actual[0], expected[0]);
            expectNear(actual[2], expected[2]);
            EXPECT_EQ(read->m_nLayout, original->m_nLayout);
            break;
        }
        }
    }
    for (const LONGLONG code : {0LL, 2LL, 259LL}) {
        SCOPED_TRACE(code);
        // This shows that a group command made the genre, 0 included, before its fields are looked
        // up.
        ASSERT_TRUE(table.Contains(code));
        const CGenreStyle& expected = m_table.Lookup(code);
        const CGenreStyle& actual = table.Lookup(code);
        EXPECT_EQ(actual.m_strName, expected.m_strName);
        EXPECT_EQ(actual.m_crText, expected.m_crText);
        EXPECT_EQ(actual.m_crLine, expected.m_crLine);
        EXPECT_EQ(actual.m_crArea, expected.m_crArea);
        EXPECT_EQ(actual.m_crBorder, expected.m_crBorder);
        EXPECT_EQ(actual.m_nTextStyle, expected.m_nTextStyle);
        EXPECT_EQ(actual.m_nLineStyle, expected.m_nLineStyle);
        EXPECT_EQ(actual.m_nAreaStyle, expected.m_nAreaStyle);
        EXPECT_EQ(actual.m_nBorderStyle, expected.m_nBorderStyle);
        EXPECT_EQ(actual.m_strMarkName, expected.m_strMarkName);
        EXPECT_EQ(actual.m_nMarkNumber, expected.m_nMarkNumber);
        EXPECT_EQ(actual.m_nIconSize, expected.m_nIconSize);
        EXPECT_EQ(actual.m_nLineWidth, expected.m_nLineWidth);
        EXPECT_EQ(actual.m_nBorderWidth, expected.m_nBorderWidth);
    }
}

// Every text the writer quotes reads back as it was: the language has no
// escape for a double quote, which is written full-width (the one change
// the wizard tells of), and a backslash is doubled, never the second byte
// of a double-byte character. The point's link and tip after such a title
// read back too. A title that is not Shift-JIS (a point read from a UTF-8
// file) keeps its bytes, its quote made full-width like any other.
TEST_F(ScriptWriterTest, TextsWithQuotesCommentsAndBackslashesReadBackAsWritten)
{
    using platform::text::Cp932Literal;
    struct Case { const char* title; const char* read; bool bBytes = false; };
    // Each title aims at one way to misread a text. An unchanged quote in the first would end the
    // string and leave the semicolon and the comment marks to be read as script. In C:\temp a
    // single backslash could be taken together with the t as a tab. In the last, the UTF-8 bytes
    // E9 A7 85 stand before the quote; 85 could open a double-byte character, yet the quote must
    // still be found.
    const Case cases[] = {
        {"q\"; // x", "q＂; // x"},
        {"a;b", "a;b"},
        {"x // y", "x // y"},
        {"C:\\temp", "C:\\temp"},
        {"tab\\there\\", "tab\\there\\"},
        {"real\ttab", "real\ttab"},
        {"表ソ能", "表ソ能"},        // second bytes 0x5C
        {"表\"能\\", "表＂能\\"},
        {"東京駅 丸の内口", "東京駅 丸の内口"},
        {"駅\"x", "駅\xFA\x57x", true},  // UTF-8 bytes, the last of 駅 in the lead range
    };
    auto* style = new CGenreStyle;
    style->m_strName = Cp932Literal("\"駅\" \\ 表").c_str();
    m_table.SetAt(style, 5);
    // The serial number starts at 1 and becomes the object's identifier, by which the case is
    // found again after reading.
    int serial = 0;
    for (const Case& c : cases) {
        ++serial;
        CGenreObject* point = Add(CGenreObject::kPoint, serial, 5, nullptr,
                                  Mark(CLatLong(35, 139 + serial / 100.0),
                                       c.bBytes ? c.title : Cp932Literal(c.title).c_str()));
        point->m_strInfo1.Format("http://x/%d?a=\"b\"", serial);
        // Here a backslash before an n, a real line break and a character ending in byte 5C
        // followed by a backslash and an n stand together. All must stay apart: only the real
        // break may come back as one.
        point->m_strInfo2 = Cp932Literal("C:\\new\r\n表\\n").c_str();
    }
    m_list.m_strTheme = Cp932Literal("C:\\new \"t\"").c_str();
    m_list.m_strMessage = Cp932Literal("a\r\nb\\n\tc").c_str();

    // The writer is made here and not through the helper, because its count of replaced quotes is
    // asked for afterwards.
    CMPSScriptWriter writer;
    int error = -1;
    ASSERT_TRUE(writer.Generate(KIV_WIZARD_TEMPLATE, (m_folder / "out.mps").c_str(), m_list, error)) << error;
    // Three in the titles, two in each link, two in the genre's name and in the theme.
    EXPECT_EQ(writer.GetReplacedQuotes(), 3 + 2 * 10 + 2 + 2);

    CGenreTable table{""};
    CGenreObjectList list{&table, &m_host};
    CMPSScript script((m_folder / "out.mps").c_str(), &list, &m_host, FALSE);
    script.RunAll();
    EXPECT_EQ(platform::text::Cp932ToUtf8(list.m_strTheme.str()), "C:\\new ＂t＂");
    EXPECT_EQ(platform::text::Cp932ToUtf8(list.m_strMessage.str()), "a\r\nb\\n\tc");
    EXPECT_EQ(platform::text::Cp932ToUtf8(table.Lookup(5).m_strName.str()), "＂駅＂ \\ 表");
    ASSERT_EQ(list.GetObjects().size(), std::size(cases));
    for (const auto& read : list.GetObjects()) {
        // The objects come back in another order than the cases, so the identifier picks the case:
        // 1 stands for cases[0].
        const Case& c = cases[read->m_llId - 1];
        SCOPED_TRACE(c.title);
        // A title kept as raw bytes is not valid in code page 932, so it is compared as it is,
        // without conversion.
        EXPECT_EQ(c.bBytes ? read->m_strName.str() : platform::text::Cp932ToUtf8(read->m_strName.str()), c.read);
        CString link;
        // The cast is needed because %d takes an int, while the identifier is a LONGLONG.
        link.Format("http://x/%d?a=＂b＂", static_cast<int>(read->m_llId));
        EXPECT_EQ(platform::text::Cp932ToUtf8(read->m_strInfo1.str()), link.str());
        EXPECT_EQ(platform::text::Cp932ToUtf8(read->m_strInfo2.str()), "C:\\new\r\n表\\n");
    }
}

} // namespace
