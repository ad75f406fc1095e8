/*
 * Writes small stock files, loads them into a CGenreTable and checks the styles that come out,
 * then fills a table by hand to check lookup, removal, reset and copying. A style line gets its
 * code from its position among the lines accepted, starting at 1, and code 0 holds the default
 * style. Looking up a code that is not held walks to shorter codes and ends at code 0. The table
 * owns the styles given to it and keeps the path of its stock file, which a reset reads again.
 */
#include "foundation/genretable.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

// The order of the members matters: path is built from folder, so folder has to be declared first.
// The constructor body writes the text after both exist, so the file is in place before a test
// hands path to a table.
struct StockFile {
    TempFolder folder;
    std::string path = folder / "Genre.stk";
    explicit StockFile(const std::string& text) { folder.Write("Genre.stk", text); }
};

TEST(GenreStockFile, EntersStyleLinesUnderTheirCountedCodes)
{
    // Comments, lines not opening with a quote and a name without its
    // closing quote are passed over and not counted.
    StockFile stock("# genres\r\n"
                    "\"Road\",255,0,0,0,0,255,0,255,0,1,0,0,5,12,3\r\n"
                    "  \"indented\",1,1,1\r\n"
                    "\"River\" ; 1 , 2 , 3 / 4 /5/6 :7:8:9 ,2 ,4 ,6 ,-1 ,10 ,7\r\n"
                    "\"open name,1,2,3\r\n"
                    "\r\n"
                    "\"Park\"\r\n");
    // Of the seven lines, the comment, the indented line, the open name and the blank one take no
    // code. Road, River and Park therefore become 1, 2 and 3, and code 4 stays free.
    const CGenreTable table(stock.path.c_str());
    EXPECT_TRUE(table.GetLoadError().IsEmpty());
    EXPECT_EQ(table.GetName(1), "Road");
    EXPECT_EQ(table.GetName(2), "River");
    EXPECT_EQ(table.GetName(3), "Park");
    EXPECT_FALSE(table.Contains(4));

    const CGenreStyle& road = table.Lookup(1);
    EXPECT_EQ(road.m_llCode, 1);
    // A COLORREF holds red in its low byte, so the file's 255,0,0 reads as 0x0000FF and the line
    // colour 0,0,255 as 0xFF0000. The second colour of the line serves both line and border.
    EXPECT_EQ(road.m_crText, 0x0000FFu);
    EXPECT_EQ(road.m_crLine, 0xFF0000u);
    EXPECT_EQ(road.m_crBorder, 0xFF0000u);
    EXPECT_EQ(road.m_crArea, 0x00FF00u);
    EXPECT_EQ(road.m_nTextStyle, 1);
    EXPECT_EQ(road.m_nLineStyle, 0);
    EXPECT_EQ(road.m_nAreaStyle, 0);
    EXPECT_EQ(road.m_nMarkNumber, 5);
    // The mark name and the icon size have no field in the style line, so they show the defaults.
    EXPECT_EQ(road.m_strMarkName, "none");
    EXPECT_EQ(road.m_nIconSize, 32);
    EXPECT_EQ(road.m_nTextSize, 12);
    EXPECT_EQ(road.m_nLineWidth, 3);
    EXPECT_EQ(road.m_nBorderWidth, 3);

    // Blanks around any separator; the line style is the border style too.
    const CGenreStyle& river = table.Lookup(2);
    // Comma, semicolon, slash and colon all separate numbers here. After the nine colour values
    // come text style 2, line style 4, area style 6, mark -1, text size 10 and width 7.
    EXPECT_EQ(river.m_crText, RGB(1, 2, 3));
    EXPECT_EQ(river.m_crLine, RGB(4, 5, 6));
    EXPECT_EQ(river.m_crArea, RGB(7, 8, 9));
    EXPECT_EQ(river.m_nLineStyle, 4);
    EXPECT_EQ(river.m_nBorderStyle, 4);
    EXPECT_EQ(river.m_nAreaStyle, 6);
    EXPECT_EQ(river.m_nMarkNumber, -1);
    EXPECT_EQ(river.m_nBorderWidth, 7);

    // A name alone is a style line with every number at its default.
    const CGenreStyle& park = table.Lookup(3);
    EXPECT_EQ(park.m_crText, RGB(255, 0, 0));
    EXPECT_EQ(park.m_crArea, RGB(0, 0, 255));
    EXPECT_EQ(park.m_nTextStyle, 2);
    EXPECT_EQ(park.m_nAreaStyle, 3);
    EXPECT_EQ(park.m_nLineWidth, 2);
}

// Lines are read by their first 255 bytes; what a longer line holds past
// them neither enters a style nor takes a code from the styles after it.
TEST(GenreStockFile, TheTailOfAnOverlongLineIsNoLineOfItsOwn)
{
    struct Case { const char* what; std::string line; std::vector<std::string> names; };
    // The lengths put the cut at a telling place. A hash and 254 letters fill 255 bytes, so the
    // tail begins exactly at a quote and would look like a style line. With 253 letters the
    // closing quote is byte 255 and the name still counts. With 250 letters the name ends at byte
    // 252, leaving room for three bytes of numbers. The name of 300 bytes has no closing quote
    // within the cut, so Rail takes code 1.
    const Case cases[] = {
        {"a comment whose tail opens a quote", "#" + std::string(254, 'c') + "\"X\",9,9,9", {"Rail"}},
        {"a name of 300 bytes", "\"" + std::string(300, 'N') + "\",1,2,3", {"Rail"}},
        {"a name whose quote closes past the cut", "\"" + std::string(253, 'N') + "\"\"x\",9,9,9",
         {std::string(253, 'N'), "Rail"}},
        {"a name of 250 bytes with its numbers cut", "\"" + std::string(250, 'N') + "\",1,2,3,4,5,6",
         {std::string(250, 'N'), "Rail"}},
    };
    for (const Case& c : cases) {
        const StockFile stock(c.line + "\r\n\"Rail\",1,1,1\r\n");
        const CGenreTable table(stock.path.c_str());
        std::vector<std::string> names;
        // Code 0 is the default style, which comes from no line, so it is left out of the
        // comparison.
        for (const auto& [code, style] : table.GetStyles())
            if (code != 0)
                names.push_back(style->m_strName.str());
        EXPECT_EQ(names, c.names) << c.what;
    }
}

TEST(GenreStockFile, AnUnreadableNumberKeepsTheDefaultsFromThereOn)
{
    // Each line's values after the damage must be the defaults, not what
    // the line before it gave.
    StockFile stock("\"Full\",1,2,3,4,5,6,7,8,9,0,1,2,3,4,5\n"
                    "\"Bad blue\",10,20,30,40,50,x,70,80,90,1,1,1,1,1,1\n"
                    "\"Bad style\",10,20,30,40,50,60,70,80,90,1,,1,1,1,1\n"
                    "\"Colours wrap\",257,-1,512,1,1,1,1,1,1,1,1,1,1,1,99999999999\n");
    const CGenreTable table(stock.path.c_str());
    // The sixth number is unreadable, which spoils the blue of the line colour. The whole colour
    // stays at its default although 40 and 50 were readable, and the later 70,80,90 is not taken
    // up as the area colour.
    const CGenreStyle& blue = table.Lookup(2);
    EXPECT_EQ(blue.m_crText, RGB(10, 20, 30));
    EXPECT_EQ(blue.m_crLine, RGB(0, 0, 255));
    EXPECT_EQ(blue.m_crBorder, RGB(0, 0, 255));
    EXPECT_EQ(blue.m_crArea, RGB(0, 0, 255));
    EXPECT_EQ(blue.m_nTextStyle, 2);
    EXPECT_EQ(blue.m_nLineWidth, 2);

    // The field for the line style is empty. What stands before it is kept, and the readable 1s
    // after it are ignored, so the area style is the default 3 and not 1.
    const CGenreStyle& style = table.Lookup(3);
    EXPECT_EQ(style.m_crArea, RGB(70, 80, 90));
    EXPECT_EQ(style.m_nTextStyle, 1);
    EXPECT_EQ(style.m_nLineStyle, 0);
    EXPECT_EQ(style.m_nAreaStyle, 3);
    EXPECT_EQ(style.m_nMarkNumber, 0);

    // Colour parts keep their low byte: 257 becomes 1, -1 becomes 255 and 512 becomes 0. A width
    // too large for an int stops at INT_MAX instead of wrapping.
    const CGenreStyle& wrapped = table.Lookup(4);
    EXPECT_EQ(wrapped.m_crText, RGB(1, 255, 0));
    EXPECT_EQ(wrapped.m_nLineWidth, INT_MAX);
}

TEST(GenreStockFile, TheControlKeepsTheDefaultHatch)
{
    StockFile stock("\"Road\",1,2,3,4,5,6,7,8,9,1,2,5,6,7,8\n");
    const CGenreTable program(stock.path.c_str());
    // With StockAreaStyle::ignored the area field is still consumed, though its 5 is dropped for
    // the default 3. Otherwise the mark number after it would read 5 and not 6.
    const CGenreTable control(stock.path.c_str(), StockAreaStyle::ignored);
    EXPECT_EQ(program.GetAreaStyle(1), 5);
    EXPECT_EQ(control.GetAreaStyle(1), 3);
    EXPECT_EQ(control.GetLineStyle(1), 2);
    EXPECT_EQ(control.GetMarkNumber(1), 6);
}

TEST(GenreTable, WithoutAStockFileHoldsTheDefaultStyleOnly)
{
    TempFolder folder;
    struct Case { const char* name; std::string path; bool reported; };
    // The empty file's path is a comma expression that writes the file before yielding the path,
    // so the file exists when the table opens it. Having no file named or an empty one is no
    // error, while a path that cannot be read as a file is reported.
    const Case cases[] = {
        {"no file named", "", false},
        {"empty file", (folder.Write("empty.stk", ""), folder / "empty.stk"), false},
        {"missing file", folder / "missing.stk", true},
        {"a folder", folder.Path().string(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGenreTable table(c.path.c_str());
        EXPECT_EQ(table.GetLoadError().IsEmpty(), !c.reported);
        if (c.reported) {
            EXPECT_NE(std::string(table.GetLoadError()).find(c.path), std::string::npos);
        }
        EXPECT_FALSE(table.Contains(1));
        const CGenreStyle& style = table.Lookup(77);
        EXPECT_EQ(style.m_llCode, 0);
        EXPECT_EQ(style.m_strName, "Default");
        EXPECT_EQ(style.m_crText, RGB(255, 0, 0));
        EXPECT_EQ(style.m_crLine, RGB(0, 0, 255));
        EXPECT_EQ(style.m_crBorder, RGB(0, 0, 255));
        EXPECT_EQ(style.m_crArea, RGB(0, 0, 255));
        EXPECT_EQ(style.m_nTextStyle, 2);
        EXPECT_EQ(style.m_nAreaStyle, 3);
        EXPECT_EQ(style.m_nIconSize, 32);
        EXPECT_EQ(style.m_nLineWidth, 2);
        EXPECT_EQ(style.m_nBorderWidth, 2);
        table.ResetToDefault();
        // The reset tries the same path again, so an unreadable file is still reported afterwards.
        EXPECT_EQ(table.GetLoadError().IsEmpty(), !c.reported);
        EXPECT_EQ(table.GetName(0), "Default");
    }
}

// Holds codes of one, two and six bytes in a table without a stock file. m_table is constructed
// before the constructor body runs although it is declared below it, so SetAt has a table to work
// on.
class GenreLookup : public ::testing::Test {
protected:
    GenreLookup()
    {
        for (LONGLONG code : {0x01LL, 0x05LL, 0x0201LL, 0x060504030201LL}) {
            auto* style = new CGenreStyle;
            // The name is the code in hex without leading zeros, such as "5" for 0x05, so a test
            // can tell from the name which style answered.
            style->m_strName.Format("%llx", static_cast<long long>(code));
            m_table.SetAt(style, code);
        }
    }
    CGenreTable m_table{""};
};

TEST_F(GenreLookup, FallsBackToTheNearestAncestorHeld)
{
    struct Case { LONGLONG code; LONGLONG parent; };
    // An ancestor is found by dropping high bytes and keeping the low ones: 0x030201 is tried as
    // 0x0201 before 0x01. 0x0107 leaves 0x07, which is not held, so it ends at 0.
    const Case cases[] = {
        {0x05, 0x05},                       // held itself
        {0x0305, 0x05},
        {0x030201, 0x0201},                 // two bytes kept before one
        {0x050201, 0x0201},
        {0x0301, 0x01},
        {0x07, 0},
        {0x0107, 0},
        {0x07060504030201, 0x060504030201}, // more than six bytes
        {0x0100000000000005, 0x05},
        {-0x0201, 0},                       // no ancestor below zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(m_table.Lookup(c.code).m_llCode, c.parent);
        // A held code answers Lookup with itself, which is not its parent, so the parent is
        // compared just for codes that are not held.
        if (c.code != c.parent) {
            EXPECT_EQ(m_table.GetParentCode(c.code), c.parent);
        }
    }
}

TEST_F(GenreLookup, RemovesAndReplacesOnlyTheCodeItself)
{
    // Lookup of 0x0305 would reach 0x05, but Remove must not follow that fallback, or it would
    // delete the ancestor's style.
    EXPECT_FALSE(m_table.Remove(0x0305));
    EXPECT_EQ(m_table.GetName(0x0305), "5");
    EXPECT_FALSE(m_table.Remove(0));
    EXPECT_EQ(m_table.GetName(0), "Default");

    EXPECT_TRUE(m_table.Remove(0x0201));
    EXPECT_FALSE(m_table.Contains(0x0201));
    EXPECT_EQ(m_table.Lookup(0x030201).m_llCode, 0x01);

    auto* river = new CGenreStyle;
    river->m_strName = "River";
    m_table.SetAt(river, 0x05);
    // Comparing addresses shows that the table holds the very record it was given, and the next
    // line that SetAt wrote the code into it.
    EXPECT_EQ(&m_table.Lookup(0x0305), river);
    EXPECT_EQ(river->m_llCode, 0x05);
    m_table.SetAt(river, 0x05);  // the same record again is kept
    EXPECT_EQ(m_table.GetName(0x05), "River");
}

// The same code looked up before and after a style comes or goes: each
// answer is the table's as it stands, never the style found before (which
// may be deleted by then).
TEST_F(GenreLookup, AnswersAfterAStyleComesOrGoesAsTheTableStands)
{
    struct Case { LONGLONG code; std::function<void(CGenreTable&)> change; LONGLONG after; };
    const Case cases[] = {
        {0x0301, [](CGenreTable& t) { t.SetAt(new CGenreStyle, 0x0301); }, 0x0301},
        {0x0305, [](CGenreTable& t) { t.SetAt(new CGenreStyle, 0x0305); }, 0x0305},
        {0x05, [](CGenreTable& t) { t.SetAt(new CGenreStyle, 0x05); }, 0x05},
        {0x030201, [](CGenreTable& t) { t.Remove(0x0201); }, 0x01},
        {0x0201, [](CGenreTable& t) { t.ResetToDefault(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CGenreTable table("");
        // Each table owns its styles, so the fixture's are cloned; sharing the pointers would have
        // two owners delete them.
        for (const auto& [code, style] : m_table.GetStyles())
            table.SetAt(new CGenreStyle(*style), code);
        // The result is dropped on purpose: this call gives the table the chance to remember an
        // answer that the change then makes stale.
        table.Lookup(c.code);
        c.change(table);
        const CGenreStyle& after = table.Lookup(c.code);
        EXPECT_EQ(&after, table.GetStyles().at(c.after).get());
        EXPECT_EQ(after.m_llCode, c.after);
    }
}

TEST(GenreTable, ResetDropsEnteredStylesAndReadsTheFileAgain)
{
    StockFile stock("\"Road\"\n");
    CGenreTable table(stock.path.c_str());
    table.SetAt(new CGenreStyle, 9);
    table.GetName(0) = "Changed";
    // Rail now stands first, so Road moves from code 1 to 2, which shows that codes are counted
    // afresh on reset.
    stock.folder.Write("Genre.stk", "\"Rail\"\n\"Road\"\n");
    table.ResetToDefault();
    EXPECT_FALSE(table.Contains(9));
    EXPECT_EQ(table.GetName(0), "Default");
    EXPECT_EQ(table.GetName(1), "Rail");
    EXPECT_EQ(table.GetName(2), "Road");
}

TEST(GenreTable, ACopyStandsApartAndResetsFromTheSameStockFile)
{
    StockFile stock("\"Road\"\n\"Rail\"\n");
    CGenreTable table(stock.path.c_str());
    table.Remove(2);
    table.SetAt(new CGenreStyle, 0x0701);
    table.GetName(0x0701) = "Station";
    // The file changes before the copy is made, so a copy that read the file would show River
    // under code 1.
    stock.folder.Write("Genre.stk", "\"River\"\n");

    // Made from the styles held, not from the file as it is now.
    const std::unique_ptr<CGenreTable> copy = table.Copy();
    EXPECT_EQ(copy->GetName(1), "Road");
    EXPECT_FALSE(copy->Contains(2));
    EXPECT_EQ(copy->GetName(0x0701), "Station");
    EXPECT_EQ(copy->Lookup(0x0701).m_llCode, 0x0701);
    copy->GetName(1) = "Changed";
    EXPECT_EQ(table.GetName(1), "Road");

    copy->ResetToDefault();
    EXPECT_EQ(copy->GetName(1), "River");
    EXPECT_FALSE(copy->Contains(0x0701));
}

} // namespace
