// The map-server script interpreter against the fake map: statements into
// genre styles and objects, stepping, and loading.

#include "genrefixture.h"

#include "support/mpsscriptreadings.h"
#include "support/tempfolder.h"

#include "app/overlays/mapgeorect.h"
#include "app/overlays/mapiconmark.h"
#include "app/overlays/mapshape.h"
#include "app/overlays/userfigure.h"
#include "foundation/mpslanguage.h"
#include "app/points/mpsscript.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Scripts run here write into the fixture's one list and genre table, so objects and styles of an
// earlier run are still there for the next.
class MpsScriptTest : public GenreBoxTest {
protected:
    // The script of the text, run to its end.
    std::unique_ptr<CMPSScript> Run(const std::string& text, BOOL bEditMode = FALSE)
    {
        // The script works on the list through a pointer and the list owns the objects made, so a
        // test may drop the returned script and still look at them.
        auto script = std::make_unique<CMPSScript>(&m_list, &m_host, bEditMode);
        script->LoadText(text);
        script->RunAll();
        return script;
    }
};

// Group 1 has to come before 1.1, which copies it. The theme holds a semicolon inside quotes,
// which must not end the statement, and the last statement has none after it. Genre 9 is never
// defined, so its point shows the default style.
const char kEveryObject[] =
    "zazodoraz script ver=\"1.0\";\n"
    "group gid=\"1\" gname=\"Road\" textrgb=\"0,0,255\" textstyle=\"plain\" linergb=\"0,255,0\"\n"
    "  linewidth=\"4\" linestyle=\"line#2\" areargb=\"255,255,0\" areastyle=\"fill\" bodrrgb=\"1,2,3\"\n"
    "  bodrwidth=\"3\" bodrstyle=\"line#1\" iconsize=\"24\";\n"
    "group gid=\"1.1\" linergb=\"255,0,0\";\n"
    "point pos=\"35.5,139.5\" str=\"Station\" oid=\"5\" gid=\"1\" url=\"http://a/\" info=\"x\\ny\";\n"
    "line pos=\"35.0,139.0,35.4,139.0,35.2,139.0>\" str=\"River\" gid=\"1.1\";\n"
    "area pos=\"35,139,35,139.1,35.1,139.1,35.1,139\" str=\"Park\" gid=\"1\";\n"
    "circle pos=\"35.3,139.3\" r=\"1km\" str=\"Ring\" strpos=\"top\" strformat=\"center\" gid=\"1\";\n"
    "rect pos=\"35.6,139.6\" width=\"2km\" str=\"Block\" strpos=\"bottomleft\" gid=\"1\";\n"
    "point pos=\"35.7,139.7\" gid=\"9\";\n"
    "theme str=\"a;b\\nc\"; message str=\"m\"";

TEST_F(MpsScriptTest, EveryObjectCommandMakesItsObjectInItsGenresStyle)
{
    const auto script = Run(kEveryObject);
    EXPECT_TRUE(script->m_bScriptSeen);
    EXPECT_EQ(script->m_strVersion, "1.0");
    EXPECT_EQ(m_list.m_strTheme, "a;b\r\nc");
    EXPECT_EQ(m_list.m_strMessage, "m");

    // Shapes go to the head, points to the tail.
    const std::vector<const CGenreObject*> objects = Objects();
    ASSERT_EQ(objects.size(), 6u);
    struct Expected { int kind; int serial; LONGLONG id; const char* name; };
    // Station brings its own id 5, and the objects after it are numbered on from there: River 6,
    // Park 7, Ring 8, Block 9, the last point 10. Serials count by kind, and a rectangle counts as
    // an area, so Block is area 2 after Park.
    const Expected expected[] = {
        {CGenreObject::kArea, 2, 9, "Block"},   {CGenreObject::kCircle, 1, 8, "Ring"},
        {CGenreObject::kArea, 1, 7, "Park"},    {CGenreObject::kLine, 1, 6, "River"},
        {CGenreObject::kPoint, 1, 5, "Station"}, {CGenreObject::kPoint, 2, 10, ""},
    };
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(objects[i]->m_nKind, expected[i].kind);
        EXPECT_EQ(objects[i]->m_nSerial, expected[i].serial);
        EXPECT_EQ(objects[i]->m_llId, expected[i].id);
        EXPECT_EQ(objects[i]->m_strName, expected[i].name);
    }
    const CGenreObject& rect = *objects[0];
    const CGenreObject& circle = *objects[1];
    const CGenreObject& area = *objects[2];
    const CGenreObject& line = *objects[3];
    const CGenreObject& station = *objects[4];
    const CGenreObject& plain = *objects[5];
    EXPECT_EQ(station.m_strInfo1, "http://a/");
    EXPECT_EQ(station.m_strInfo2, "x\r\ny");
    // The genre code of gid "1.1" is 256 + 1 = 257, while a plain "1" is code 1. The table is
    // asked by this number.
    EXPECT_EQ(line.m_llGenre, 257);

    // The group of 1.1 copied its parent, then took its own line colour.
    EXPECT_EQ(m_table.GetName(257), "Group 1.1");
    // The icon size is not among the values copied from the parent: group 1 has 24, its subgroup
    // 0.
    EXPECT_EQ(m_table.GetIconSize(257), 0);
    EXPECT_EQ(m_table.GetIconSize(1), 24);
    const auto& lineFigure = dynamic_cast<const CScriptFigure&>(*line.m_pFigure);
    // Colours are COLORREF values with red in the lowest byte, so the script's "255,0,0" reads
    // 0x0000FF here, and the border's "1,2,3" reads 0x030201.
    EXPECT_EQ(lineFigure.m_crLine, 0x0000FFu);
    EXPECT_EQ(lineFigure.m_nLineWidth, 4);
    EXPECT_EQ(lineFigure.m_nPenStyle, 2);
    // The arrow comes from the ">" that ends the line's pos, which puts it at the last point.
    EXPECT_EQ(lineFigure.m_bArrow, 1);
    EXPECT_EQ(lineFigure.m_nArrowMode, CScriptFigure::kArrowAtLast);
    EXPECT_EQ(lineFigure.m_bVertex, 0);
    // A rectangle is drawn as an area, so both take the fill from the area keys and the outline
    // from the bodr keys, not from the line keys of the group.
    for (const CGenreObject* object : {&area, &rect}) {
        const auto& figure = dynamic_cast<const CUserFigure&>(*object->m_pFigure);
        EXPECT_EQ(figure.m_nKind, CUserFigure::kArea);
        EXPECT_EQ(figure.m_bFill, 1);
        EXPECT_EQ(figure.m_bHatch, 0);
        EXPECT_EQ(figure.m_crFill, 0x00FFFFu);
        EXPECT_EQ(figure.m_crLine, 0x030201u);
        EXPECT_EQ(figure.m_nLineWidth, 3);
        EXPECT_EQ(figure.m_nPenStyle, 1);
    }
    const auto& circleFigure = dynamic_cast<const CMapGeoRect&>(*circle.m_pFigure);
    EXPECT_EQ(circleFigure.m_bFill, 1);
    EXPECT_EQ(circleFigure.m_crFill, 0x00FFFFu);
    EXPECT_EQ(circleFigure.m_nLineWidth, 3);
    // "plain": no box; the frame in the text colour; no pointer.
    EXPECT_EQ(station.m_pMark->m_nFrameStyle, CMapShape::kNoFrame);
    EXPECT_EQ(station.m_pMark->m_crFrame, 0xFF0000u);
    EXPECT_EQ(station.m_pMark->m_bPointer, 0);
    // The default genre: a filled box; no text, so the default point icon.
    EXPECT_EQ(plain.m_pMark->m_nFrameStyle, CMapShape::kBox);
    EXPECT_EQ(plain.m_pMark->m_bFilledBox, 1);
    // The mark has an icon record although the store is empty; the handle in it is 0. A point with
    // a text, like Station, gets no record at all.
    ASSERT_NE(plain.m_pMark->GetIcon(), nullptr);
    EXPECT_EQ(*plain.m_pMark->GetIcon()->GetIconHandle(), 0u);
    EXPECT_EQ(station.m_pMark->GetIcon(), nullptr);

    // Labels: the point at its position; the line halfway along its length
    // (0.6 degrees long, so 0.3 from its start, on its first segment); the
    // circle's top 1 km north; the rectangle's south-west corner.
    EXPECT_EQ(station.m_nLabelLatitude, Ms(35.5));
    EXPECT_EQ(station.m_nLabelLongitude, Ms(139.5));
    EXPECT_NEAR(line.m_nLabelLatitude, Ms(35.3), 1);
    EXPECT_NEAR(line.m_nLabelLongitude, Ms(139.0), 1);
    EXPECT_NEAR(area.m_nLabelLatitude, Ms(35.05), 2);
    EXPECT_NEAR(area.m_nLabelLongitude, Ms(139.05), 2);
    // 1 km is 1000 / 0.0308842, about 32,379 ms of latitude, on the fake map. The label may be 2
    // ms off, some 6 cm.
    EXPECT_NEAR(circle.m_nLabelLatitude - Ms(35.3), 1000 / kMetresPerMsec, 2);
    EXPECT_NEAR(circle.m_nLabelLongitude, Ms(139.3), 1);
    EXPECT_EQ(circle.m_nLayout, 1);
    EXPECT_EQ(circle.m_pMark->m_nPlacement, CMapMark::kCentred);
    EXPECT_EQ(rect.m_pMark->m_nPlacement, CMapMark::kRight);
    EXPECT_EQ(rect.m_nLayout, 7);
    // m_corner1 is the south-west corner and m_corner2 the north-east one, so the differences
    // below come out positive.
    EXPECT_EQ(rect.m_nLabelLatitude, DegreesToMsec(rect.m_corner1.latitude));
    EXPECT_EQ(rect.m_nLabelLongitude, DegreesToMsec(rect.m_corner1.longitude));
    // A 2 km square round its centre on the map's plane.
    const double north = (DegreesToMsec(rect.m_corner2.latitude) - DegreesToMsec(rect.m_corner1.latitude)) *
                         kMetresPerMsec;
    // The cosine is that of 36 degrees, not of the rectangle's own 35.6. With the latter the width
    // would come to about 2,010 m, far outside the tolerance.
    const double east = (DegreesToMsec(rect.m_corner2.longitude) - DegreesToMsec(rect.m_corner1.longitude)) *
                        kMetresPerMsec * std::cos(36.0 * 3.14159265358979323846 / 180.0);
    EXPECT_NEAR(north, 2000.0, 0.1);
    EXPECT_NEAR(east, 2000.0, 0.1);
    EXPECT_NEAR((rect.m_corner1.latitude + rect.m_corner2.latitude) / 2, 35.6, 1e-6);

    // The figures under every mark; the marks in list order.
    const std::vector<CMapObject*> visible(m_list.GetVisible().begin(), m_list.GetVisible().end());
    // Figures run against the list order, marks along it. Each new shape goes to the head of the
    // list but is drawn over the earlier shapes, so the rectangle, made last, lies on top of the
    // other figures.
    const std::vector<CMapObject*> drawing = {
        line.m_pFigure, area.m_pFigure, circle.m_pFigure, rect.m_pFigure,
        rect.m_pMark,   circle.m_pMark, area.m_pMark,     line.m_pMark,   station.m_pMark, plain.m_pMark,
    };
    EXPECT_EQ(visible, drawing);
    // The extent covers points as well as shapes: its south-west comes from the line and the area,
    // its north-east from the point at 35.7, 139.7.
    EXPECT_DOUBLE_EQ(m_list.GetSouthWest().latitude, 35.0);
    EXPECT_DOUBLE_EQ(m_list.GetSouthWest().longitude, 139.0);
    EXPECT_DOUBLE_EQ(m_list.GetNorthEast().latitude, 35.7);
    EXPECT_DOUBLE_EQ(m_list.GetNorthEast().longitude, 139.7);
}

TEST_F(MpsScriptTest, AGroupRestylesTheObjectsOfItsCodeAlready)
{
    // Both points exist before their group does, so they start in the default style and the group
    // statement has to reach back to them.
    Run("point pos=\"35,139\" str=\"a\" gid=\"3\"; point pos=\"35,139\" str=\"b\" gid=\"3.1\";"
        "group gid=\"3\" textstyle=\"frame#1\" textrgb=\"0,255,0\" pointstyle=\"mark#12\"");
    const std::vector<const CGenreObject*> objects = Objects();
    // "frame#1" keeps the box but takes away its fill; the default style, still seen on the second
    // point, is a filled box.
    EXPECT_EQ(objects[0]->m_pMark->m_nFrameStyle, CMapShape::kBox);
    EXPECT_EQ(objects[0]->m_pMark->m_bFilledBox, 0);
    EXPECT_EQ(objects[0]->m_pMark->m_crFrame, 0x00FF00u);
    // An icon number the store does not hold shows the default icon.
    ASSERT_NE(objects[0]->m_pMark->GetIcon(), nullptr);
    EXPECT_EQ(*objects[0]->m_pMark->GetIcon()->GetIconHandle(), 0u);
    EXPECT_EQ(m_table.GetMarkNumber(3), 12);
    EXPECT_EQ(m_table.GetMarkName(3), "mark#12");
    // Only the code itself is restyled when its group comes later.
    EXPECT_EQ(objects[1]->m_pMark->m_bFilledBox, 1);
}

TEST_F(MpsScriptTest, GroupValuesFollowTheirRules)
{
    struct Case { const char* group; BOOL edit; int textStyle; int lineWidth; int markNumber; const char* markName; };
    // Values that cannot be used leave the default: "frame#9" stays style 2, widths "16" and "x"
    // stay 2, while 15 is still taken. A named icon has number -1; "mark#3mark#" gives 3 but keeps
    // its whole name. In edit mode the text and point styles are not taken, and width 4 becomes 5
    // while 3 stays.
    const Case cases[] = {
        {"textstyle=\"frame#1\" linewidth=\"15\" pointstyle=\"pin\"", FALSE, 1, 15, -1, "pin"},
        {"textstyle=\"frame#9\" linewidth=\"16\" pointstyle=\"none\"", FALSE, 2, 2, 0, "none"},
        {"linewidth=\"x\" pointstyle=\"mark#3mark#\"", FALSE, 2, 2, 3, "mark#3mark#"},
        {"textstyle=\"plain\" linewidth=\"3\" pointstyle=\"pin\"", TRUE, 2, 3, 0, "none"},
        {"linewidth=\"4\"", TRUE, 2, 5, 0, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // A new table for each case, since all of them write genre 4 and a value left by one would
        // pass for the default in the next.
        CGenreTable table("");
        CGenreObjectList list(&table, &m_host);
        CMPSScript script(&list, &m_host, c.edit);
        script.ExecuteLine(CString("group gid=\"4\" ") + c.group);
        EXPECT_EQ(table.GetName(4), "Group 4");
        EXPECT_EQ(table.GetTextStyle(4), c.textStyle);
        EXPECT_EQ(table.GetLineWidth(4), c.lineWidth);
        EXPECT_EQ(table.GetMarkNumber(4), c.markNumber);
        EXPECT_EQ(table.GetMarkName(4), c.markName);
    }
}

TEST_F(MpsScriptTest, StatementsThatCannotBeReadMakeNothing)
{
    // In turn: a circle without a radius, an odd number of coordinates, a coordinate that is no
    // number, a rectangle without a width, a command with a capital, a point without pos and half
    // a pair.
    const auto script = Run("circle pos=\"35,139\";"
                            "line pos=\"35,139,36\";"
                            "area pos=\"n35,139\";"
                            "rect pos=\"35,139\";"
                            "Point pos=\"35,139\";"
                            "point str=\"no position\";"
                            "point pos=\"35,\"");
    EXPECT_TRUE(m_list.GetObjects().empty());
    EXPECT_EQ(script->m_pLastObject, nullptr);
    // Commands are matched by case, so "Point" is unknown. A blank statement has a result of its
    // own and is not taken for an unknown command.
    EXPECT_EQ(script->ExecuteLine("Point pos=\"35,139\""), kMpsUnknownCommand);
    EXPECT_EQ(script->ExecuteLine("  "), kMpsNoCommand);
}

// A line or an area whose "pos" is missing or empty lacks its required key
// and makes nothing; one of a single point, or of no length, is labelled
// at its first point.
TEST_F(MpsScriptTest, ALineOfOnePointIsLabelledOnItAndOneOfNoneIsNotMade)
{
    // Six statements, of which the first two make a line. Lines go to the head of the list, so
    // objects[0] is the second, "still", and objects[1] the first, "one".
    const auto script = Run("line pos=\"35.5,139.5\" str=\"one\"; line pos=\"35,139,35,139\" str=\"still\";"
                            "line pos=\"\" str=\"none\"; line str=\"none\"; area pos=\"\" str=\"none\"; area gid=\"1\"");
    const std::vector<const CGenreObject*> objects = Objects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(script->m_pLastObject, objects[0]);
    EXPECT_NEAR(objects[0]->m_nLabelLatitude, Ms(35), 1);
    EXPECT_NEAR(objects[1]->m_nLabelLatitude, Ms(35.5), 1);
    EXPECT_NEAR(objects[1]->m_nLabelLongitude, Ms(139.5), 1);
    EXPECT_EQ(m_list.GetSouthWest().latitude, 35.0);
}

TEST_F(MpsScriptTest, EditModeDrawsNoArrowsAndLoadsNoIcons)
{
    // The "<" asks for an arrow at the first point, but a script run in edit mode leaves the
    // figure without one.
    Run("icon name=\"pin\" file=\"/nowhere/pin.ico\"; line pos=\"35,139,36,140<\"", TRUE);
    const auto& figure = dynamic_cast<const CScriptFigure&>(*Objects()[0]->m_pFigure);
    EXPECT_EQ(figure.m_bArrow, 0);
    // The new line goes to the head, so Objects()[0] is now this one. The first line stays in the
    // list behind it, and with it the figure referred to above.
    Run("line pos=\"35,139,36,140<>\"");
    const auto& both = dynamic_cast<const CScriptFigure&>(*Objects()[0]->m_pFigure);
    EXPECT_EQ(both.m_bArrow, 1);
    EXPECT_EQ(both.m_nArrowMode, CScriptFigure::kArrowAtBoth);
}

// A script from the web names its local icons by their bare names in its
// own folder; any other file is refused, while a script from the user's
// own disk may still name it.
TEST_F(MpsScriptTest, AConfinedScriptReadsIconsFromItsOwnFolderOnly)
{
    TempFolder web;
    TempFolder elsewhere;
    web.Write("tour/ok.ico", "any bytes");
    // "表": its second byte in code page 932 has the value of "\\"; on disk
    // the name is UTF-8.
    web.Write("tour/表.ico", "any bytes");
    elsewhere.Write("other.ico", "any bytes");
    const std::string folder = web / "tour";
    // loaded tells whether the name "pin" reaches the icon store. The bytes of these files are no
    // icon, yet the name is entered when the file is accepted.
    struct Case { std::string file; bool loaded; };
    const Case cases[] = {
        {"ok.ico", true},
        {"\x95\x5C.ico", true},
        {elsewhere / "other.ico", false},
        {"file://" + elsewhere / "other.ico", false},
        {"../tour/ok.ico", false},
        {"sub\\ok.ico", false},
        {"C:ok.ico", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty store; otherwise "pin" from an earlier case would count
        // as loaded.
        m_host.m_icons.RemoveAll();
        CMPSScript script(&m_list, &m_host, FALSE);
        // The folder is set before the script runs, since the icon statements are carried out
        // during the run.
        script.ConfineIconsTo(folder.c_str());
        script.LoadText("icon name=\"pin\" file=\"" + c.file + "\"");
        script.RunAll();
        EXPECT_EQ(m_host.m_icons.m_mapNames.count("pin"), c.loaded ? 1u : 0u) << c.file;
    }
    m_host.m_icons.RemoveAll();
    Run("icon name=\"pin\" file=\"file://" + elsewhere / "other.ico" + "\"");
    EXPECT_EQ(m_host.m_icons.m_mapNames.count("pin"), 1u) << "a script of the user's own";
}

TEST_F(MpsScriptTest, StateStatementsSetWhatTheRunnerReads)
{
    // One script sets all the state at once. Of two themes the later one stays, and disp, coming
    // after setscale, puts the scale back to 0.
    const auto script = Run("theme str=\"first\"; theme str=\"second\"; message str=\"m\\n\";"
                            "setscale scale=\"1/25,000\"; disp mapcolor=\"night\" area=\"current\";"
                            "pick str=\"p\" cgi=\"http://p/\" param=\"x\"; input type=\"rect\" cgi=\"http://i/\";"
                            "addon url=\"http://a/\" updatable=\"2027-01-02 03:04:05\"; init file=\"i.ini\"");
    EXPECT_EQ(script->m_strTheme, "second");
    EXPECT_EQ(script->m_strMessage, "m\r\n");
    EXPECT_EQ(script->m_nScale, 0);  // "disp" without a scale
    EXPECT_EQ(script->m_strMapColor, "night");
    EXPECT_EQ(script->m_strDisplayArea, "current");
    EXPECT_TRUE(script->m_bDisplay);
    EXPECT_TRUE(script->m_bPick);
    EXPECT_EQ(script->m_strPickPage, "http://p/");
    EXPECT_TRUE(script->m_bInput);
    EXPECT_EQ(script->m_strInputType, "rect");
    // The input statement names no format, which leaves 0.
    EXPECT_EQ(script->m_nInputFormat, 0);
    EXPECT_EQ(script->m_strAddonUrl, "http://a/");
    // The parts of the update time run from the year at index 0 to the seconds at index 5.
    EXPECT_EQ(script->m_nUpdateParts[0], 2027);
    EXPECT_EQ(script->m_nUpdateParts[5], 5);
    EXPECT_NE(script->m_updateTime, DefaultMpsUpdateTime());
    EXPECT_EQ(script->m_strInitFile, "i.ini");

    // A theme without a text sends the one it has again.
    m_list.m_strTheme.Empty();
    // The list's theme was emptied just above, so "second" can only come from the copy the script
    // keeps.
    script->ExecuteLine("theme");
    EXPECT_EQ(m_list.m_strTheme, "second");
    script->ExecuteLine("setscale scale=\"1/25,000\"");
    // The scale is kept as its denominator, and the comma that groups the digits is dropped:
    // "1/25,000" gives 25000.
    EXPECT_EQ(script->m_nScale, 25000);

    // Resetting the run leaves pick, input and add-on as they are.
    script->ResetRun();
    EXPECT_TRUE(m_list.GetObjects().empty());
    EXPECT_TRUE(script->m_strTheme.IsEmpty());
    EXPECT_TRUE(script->m_bPick);
    EXPECT_EQ(script->m_strAddonUrl, "http://a/");
    EXPECT_EQ(script->m_nNextStatement, 0);
    EXPECT_FALSE(script->m_bFinished);
}

TEST_F(MpsScriptTest, SteppingKeepsTheNextStatementInsideTheScript)
{
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += "point pos=\"35," + std::to_string(139 + i) + "\";";
    // The separator after the last point is taken off, leaving ten statements with longitudes 139
    // to 148.
    text.pop_back();
    CMPSScript script(&m_list, &m_host, FALSE);
    script.LoadText(text);
    ASSERT_EQ(script.m_nStatementCount, 10);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(script.StepLine(), kMpsPoint);
    EXPECT_EQ(script.m_nNextStatement, 3);
    // RunAll goes on from where stepping stopped and returns how many statements it ran: 10 - 3 =
    // 7.
    EXPECT_EQ(script.RunAll(), 7);
    EXPECT_TRUE(script.m_bFinished);
    // After the end the index stays on the last statement, 9, and does not become 10, so it can be
    // used as an index at any time. Only m_bFinished tells that statement 9 has been run.
    EXPECT_EQ(script.m_nNextStatement, 9);
    EXPECT_EQ(script.StepLine(), 0);
    EXPECT_EQ(m_list.GetObjects().size(), 10u);

    // A reset clears the finished mark and goes back to statement 0 but keeps the loaded text, so
    // the same script can be stepped again without loading.
    script.ResetRun();
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(script.m_bFinished);
        EXPECT_EQ(script.StepLine(), kMpsPoint);
        EXPECT_GE(script.m_nNextStatement, 0);
        EXPECT_LT(script.m_nNextStatement, 10);
    }
    EXPECT_TRUE(script.m_bFinished);
    EXPECT_EQ(script.m_nNextStatement, 9);
    EXPECT_EQ(script.StepLine(), 0);
}

TEST_F(MpsScriptTest, AnEndStopsTheScript)
{
    CMPSScript script(&m_list, &m_host, FALSE);
    // Three statements, but the end in the middle finishes the run. Its step still returns the
    // command's own code; only the next step returns 0.
    script.LoadText("point pos=\"35,139\"; zazodoraz end; point pos=\"36,140\"");
    EXPECT_EQ(script.StepLine(), kMpsPoint);
    EXPECT_EQ(script.StepLine(), kMpsZazodoraz);
    EXPECT_TRUE(script.m_bFinished);
    EXPECT_EQ(script.StepLine(), 0);
    EXPECT_EQ(m_list.GetObjects().size(), 1u);

    const auto run = Run("zazodoraz end; point pos=\"36,140\"");
    // The one object is the point of the script before: a new run does not empty the list, and the
    // end keeps the second point from being made.
    EXPECT_EQ(m_list.GetObjects().size(), 1u);
    EXPECT_TRUE(run->m_bEndSeen);

    // An empty script has nothing to step.
    CMPSScript empty(&m_list, &m_host, FALSE);
    EXPECT_EQ(empty.StepLine(), 0);
    EXPECT_EQ(empty.RunAll(), 0);
    EXPECT_EQ(empty.m_nNextStatement, 0);
}

TEST_F(MpsScriptTest, LoadsAFileOrSaysWhyNot)
{
    TempFolder folder;
    folder.Write("a.mps", "zazodoraz script;\r\n// a comment\r\npoint pos=\"35,139\"\r\n");
    folder.Write("comments.mps", "// only\r\n");
    const std::string missing = folder / "missing.mps";
    CMPSScript script(&m_list, &m_host, FALSE);
    // The comment line does not count, and the last statement needs no semicolon, so two
    // statements are left.
    EXPECT_TRUE(script.LoadFile((folder / "a.mps").c_str()));
    EXPECT_EQ(script.m_nStatementCount, 2);
    // A file with no statement to run is told once, naming it.
    const std::string comments = folder / "comments.mps";
    // The same script object is loaded again after a success; having no statement makes the load
    // fail with a message box, like a missing file.
    EXPECT_FALSE(script.LoadFile(comments.c_str()));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].find(comments + "を読み込めません。"), 0u) << m_boxes[0];
    // m_boxes refers to the recorder's own texts, so clearing the recorder empties it, and the
    // count of 1 below belongs to the missing file alone.
    m_recorder.Clear();
    EXPECT_FALSE(script.LoadFile(missing.c_str()));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], missing + "が見つかりません。");
}

// Scripts that are not all Shift-JIS, or not all text, read byte by byte
// from their files; one that cannot be read whole is not run, and its line
// is named once.
TEST_F(MpsScriptTest, ReadsAFileByteByByteOrNamesTheLineItCannotRead)
{
    TempFolder folder;
    const std::string path = folder / "s.mps";
    // Each reading is written over the same file and loaded by a new script, with the boxes
    // cleared, so nothing carries over from the one before.
    for (const mpsreadings::ScriptReading& c : mpsreadings::ScriptReadings()) {
        SCOPED_TRACE(c.what);
        folder.Write("s.mps", c.text);
        m_recorder.Clear();
        CMPSScript script(&m_list, &m_host, FALSE);
        // A line number of 0 marks a reading that must succeed. Any other value is the line the
        // single message has to name, and the reading ends there without a run.
        if (c.unreadableLine) {
            EXPECT_FALSE(script.LoadFile(path.c_str()));
            EXPECT_EQ(m_boxes, std::vector<std::string>{"ﾌｧｲﾙ: " + path + " の " + std::to_string(c.unreadableLine) +
                                                        " 行目を読み込めません。"});
            continue;
        }
        ASSERT_TRUE(script.LoadFile(path.c_str()));
        // The statements are compared as bytes before the run, so a wrong split or a changed
        // character shows here and not only in the message.
        std::vector<std::string> statements;
        for (int i = 0; i < script.m_statements.GetSize(); ++i)
            statements.emplace_back(script.m_statements[i].view());
        EXPECT_EQ(statements, c.statements);
        // The message is set when its statement is carried out, not on loading, so the script has
        // to run before it is read.
        script.RunAll();
        EXPECT_EQ(script.m_strMessage.str(), c.message);
        EXPECT_TRUE(m_boxes.empty());
    }
}

} // namespace
