// The pieces an area is cut into, the position and title texts of a piece
// and the "[ZMAP]" index beside it, as the handheld's viewer reads them.

#include "app/export/zmaplayout.h"

#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

// The pieces are compared by index, so their order counts: left to right in a row, rows from the
// top down.
struct GeometryCase {
    CRect area;
    std::vector<CRect> pieces;
};

TEST(ZmapLayoutTest, AreasAreWidenedAndCutIntoWholeAndHalfPieces)
{
    // Far larger than any of the areas, so that widening alone decides the pieces and the edge of
    // the data plays no part.
    const CRect extent(-100000, -100000, 100000, 100000);
    const GeometryCase cases[] = {
        // 700 across: widened to 960 (130 each side), one full and one half.
        {{0, 0, 700, 480}, {{-130, 0, 510, 480}, {510, 0, 830, 480}}},
        // 100 across: widened to 320 (110 each side), one half piece.
        {{0, 0, 100, 240}, {{-110, 0, 210, 240}}},
        // An odd extra pixel goes to the right and bottom.
        {{0, 0, 319, 239}, {{0, 0, 320, 240}}},
        // 960 down: two rows, the second of half pieces.
        {{0, 0, 640, 720}, {{0, 0, 640, 480}, {0, 480, 640, 720}}},
    };
    for (const GeometryCase& c : cases) {
        const std::vector<CRect> pieces = zmap::CutPieces(c.area, extent);
        // A fatal check, because the loop below indexes the expected pieces with the size of the
        // actual ones.
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.area.right;
        for (size_t i = 0; i < pieces.size(); ++i)
            EXPECT_TRUE(pieces[i] == c.pieces[i]) << c.area.right << " piece " << i << ": " << pieces[i].left << ","
                                                  << pieces[i].top << "," << pieces[i].right << ","
                                                  << pieces[i].bottom;
    }
}

TEST(ZmapLayoutTest, ABandAtTheEdgeOfTheDataMovesInsideAndASmallRemainderIsDropped)
{
    // One half piece high at the top of the data: moved down, not cut.
    std::vector<CRect> pieces = zmap::CutPieces({0, -50, 640, 150}, {-1000, 0, 1000, 1000});
    // The band is 200 high, so widening to 240 gives -70 to 170; it is then shifted down by 70
    // until its top lies on the data's edge at 0.
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(pieces[0] == CRect(0, 0, 640, 240));
    // Cut by the data's right edge to 200 pixels: less than half, dropped.
    pieces = zmap::CutPieces({0, 0, 1200, 480}, {0, 0, 840, 480});
    // 1200 across widens to 1280, from -40 to 1240, and moves right to start at 0. The data ends
    // at 840, so the second piece keeps 200 pixels, under the 320 of a half piece.
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(pieces[0] == CRect(0, 0, 640, 480));
    // An area that does not touch the data at all gives an empty list.
    EXPECT_TRUE(zmap::CutPieces({0, 0, 700, 700}, {5000, 5000, 6000, 6000}).empty());
}

// Seconds of 59.96 and 59.97 already count as a full minute, and the carry runs on: 33 degrees 59
// minutes 59.96 prints as 34.00.00.000. The sign picks the letter, with zero taken as N and E, and
// longitude has three digits of degrees.
TEST(ZmapLayoutTest, PositionsPrintWithTheirCarry)
{
    const struct {
        double latitude, longitude;
        const char* text;
    } cases[] = {
        {35 + 40 / 60.0 + 12.3456 / 3600, 139 + 45 / 60.0 + 59.97 / 3600, "N:35.40.12.346,E:139.46.00.000"},
        {-(33 + 59 / 60.0 + 59.96 / 3600), -(70 + 5 / 3600.0), "S:34.00.00.000,W:070.00.05.000"},
        {0, 0, "N:00.00.00.000,E:000.00.00.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zmap::FormatPosition(c.latitude, c.longitude).str(), c.text);
}

// The scale loses its "１／" and whatever follows "万". The page name loses a leading bracket and the
// part from the parenthesis on, while a closing "＞" stays. Without a "万" scale there is no prefix
// and the page name is left whole.
TEST(ZmapLayoutTest, TitlesTakeTheScaleAndTheTidiedPageName)
{
    const struct {
        const char* scaleText;
        const char* page;  // null: no page under the piece
        const char* title;
    } cases[] = {
        {"１／２万５千", "横浜", "２万:横浜"},
        {"１／２０万", "関東地方図", "２０万:日本広域図"},
        {"１／５万", "＜東京＞(北部)", "５万:東京＞"},
        {"１／５万", "<東京 （区部）", "５万:東京"},
        {"１／５万", nullptr, "５万補:既定"},
        {"全図", "東京(北部)", "東京(北部)"},
        {"全図", nullptr, "補:既定"},
    };
    for (const auto& c : cases) {
        // A named object, because MakeTitle takes the page by pointer; the empty text stands in
        // when null is passed instead.
        const CString page = c.page ? Cp932Literal(c.page).c_str() : "";
        const CString title = zmap::MakeTitle(Cp932Literal(c.scaleText).c_str(), c.page ? &page : nullptr,
                                              Cp932Literal("既定").c_str());
        EXPECT_EQ(Cp932ToUtf8(title.view()), c.title) << c.scaleText << " " << (c.page ? c.page : "-");
    }
}

TEST(ZmapLayoutTest, PieceTitlesAreCutOnCharacterBoundariesAndNumbered)
{
    // 40 bytes, so both limits bite: 32 for an unnumbered title, and 30 plus two digits for a
    // numbered one.
    const CString forty("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");
    EXPECT_EQ(zmap::PieceTitle(forty, 0).str(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    EXPECT_EQ(zmap::PieceTitle(forty, 1).str(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123" "01");
    EXPECT_EQ(zmap::PieceTitle(forty, 2).str(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123" "02");
    // A double-byte character across byte 32 or 30 is left out whole.
    const CString kanji = CString("A") + Cp932Literal("東京都横浜市川崎区鶴見町大黒埠頭").c_str();
    // The text is 1 + 16 * 2 = 33 bytes. Within 32 fit the "A" and 15 characters, 31 bytes; within
    // 30 fit 14 characters, 29 bytes, before the two digits.
    EXPECT_EQ(zmap::PieceTitle(kanji, 0).GetLength(), 31);
    EXPECT_EQ(zmap::PieceTitle(kanji, 1).GetLength(), 29 + 2);
}

TEST(ZmapLayoutTest, TheIndexIsTheGoldenText)
{
    zmap::IndexFields fields;
    fields.title = Cp932Literal("２万:東京").c_str();
    fields.date = "20261212 093005";
    fields.leftTop = "N:35.41.00.000,E:139.45.00.000";
    fields.rightBottom = "N:35.40.00.000,E:139.46.00.000";
    fields.rightTop = "N:35.41.00.000,E:139.46.00.000";
    fields.leftBottom = "N:35.40.00.000,E:139.45.00.000";
    // The sizes are cut, not rounded: 1507.9 prints as 1507 and the scale 30000.6 as 30000.
    // "Scale" agrees with the uncut width over the picture's 640 pixels, times 1000: 1507.9 / 640
    // * 1000 = 2356, where 1507 would give 2354.
    fields.groundWidth = 1507.9;
    fields.groundHeight = 1850.2;
    fields.scale = 30000.6;
    const std::string golden = "[ZMAP]\r\n"
                               "Version=1.0\r\n"
                               "AppliName=Vistrano98\r\n"
                               "Title=２万:東京\r\n"
                               "Date=20261212 093005\r\n"
                               "LTPos=N:35.41.00.000,E:139.45.00.000\r\n"
                               "RBPos=N:35.40.00.000,E:139.46.00.000\r\n"
                               "RTPos=N:35.41.00.000,E:139.46.00.000\r\n"
                               "LBPos=N:35.40.00.000,E:139.45.00.000\r\n"
                               "Projection=Mercator\r\n"
                               "ProjOption=\r\n"
                               "PixMapSize=640X480\r\n"
                               "MapSize=1507X1850(m)\r\n"
                               "Scale=2356\r\n"
                               "VScale=30000\r\n"
                               "Creator=株式会社コル社\r\n";
    // The index is in code page 932 and this source in UTF-8, so the text is converted before it
    // is compared.
    EXPECT_EQ(Cp932ToUtf8(zmap::FormatIndex(fields).view()), golden);

    fields.bMercator = FALSE;
    fields.projOption = "E:139.50.00.000,0.9999";
    const std::string gauss = Cp932ToUtf8(zmap::FormatIndex(fields).view());
    // Both lines are searched as one string, which also checks that the option directly follows
    // the projection.
    EXPECT_NE(gauss.find("Projection=GaussKruger\r\nProjOption=E:139.50.00.000,0.9999\r\n"), std::string::npos);
}

} // namespace
