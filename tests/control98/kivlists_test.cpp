// The overlay lists: ownership and identities, drawing and picking order,
// and the text list's file, written, read back and read damaged.

#include "overlaysupport.h"

#include "support/tempfolder.h"

#include "control98/kivfigurelist.h"
#include "control98/kivtextlist.h"
#include "control98/mapshape.h"
#include "control98/userpointfigure.h"

#include "platform/files/atomicfile.h"
#include "platform/gdi/dc.h"
#include "platform/text/cp932.h"
#include "platform/win/wnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace control98;
using namespace overlaytest;

// Binary mode keeps the CR LF pairs as they lie on disk, which the comparisons below count on. A
// file that cannot be opened gives an empty string, so such a comparison fails instead of
// throwing.
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // The temporary stream is flushed and closed at the end of this statement, so a Load on the
    // next line sees the whole file. Opening truncates, which lets the loops below write one name
    // again and again.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Placement 1, no leader and no data. The caller holds the bare pointer until a list's Add or
// SetCurrentText takes it over; one that is never handed on would leak.
CMapShape* Text(const CLatLong& position, const char* title)
{
    return new CMapShape(position, CString(title), 1, nullptr, nullptr);
}

// Every text of the list as title|latitude|longitude|placement|leader|data,
// head first.
std::vector<std::string> Describe(CKivTextList& list)
{
    // The list must hold nothing but CMapShape objects, as the cast is used without a check. Own
    // positions are printed with seven decimals and leader points with the six of std::to_string,
    // so 35.5 shows as 35.5000000 in one and 35.500000 in the other.
    std::vector<std::string> texts;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* text = dynamic_cast<CMapShape*>(list.GetNext(pos));
        CLatLong leader;
        const BOOL hasLeader = text->GetLeader(&leader);
        char line[512];
        // The string built for the leader is a temporary that lives until this call has ended, so
        // its c_str() stays valid while it is printed. A text too long for the 512 bytes is cut,
        // not written past the end.
        std::snprintf(line, sizeof line, "%s|%.7f|%.7f|%u|%s|%s", text->GetTitle().GetString(),
                      text->GetPosition().latitude, text->GetPosition().longitude, text->GetPlacement(),
                      hasLeader ? (std::to_string(leader.latitude) + "," + std::to_string(leader.longitude)).c_str()
                                : "-",
                      text->GetData().GetString());
        texts.push_back(line);
    }
    return texts;
}

class ListTest : public ::testing::Test {
protected:
    CString PathOf(const char* name) const { return CString((m_folder.Path() / name).string().c_str()); }

    TempFolder m_folder;
    CFlatProjection m_projection;
    CMapCoord m_mapper = MakeMapper();
};

// Follows identities from Add to removal. An object that is not listed answers 0, and a removed
// one can no longer be found by its identity. Since Remove and RemoveAll delete, the identities
// are saved first and the pointers to deleted texts are not used again.
TEST_F(ListTest, TheListOwnsItsObjectsAndGivesEachAnIdentity)
{
    CKivTextList list;
    CMapShape* const first = Text(At(50, 50), "a");
    CMapShape* const second = Text(At(60, 60), "b");
    EXPECT_TRUE(list.Add(first));
    EXPECT_TRUE(list.Add(second));
    EXPECT_FALSE(list.Add(nullptr));
    const DWORD firstId = list.GetObjectId(first);
    const DWORD secondId = list.GetObjectId(second);
    EXPECT_NE(firstId, 0u);
    EXPECT_NE(firstId, secondId);
    EXPECT_EQ(list.FromObjectId(secondId), second);

    // This text lives on the stack, so a Remove that deleted what it did not find in the list
    // would free memory that never came from new.
    CMapShape stranger(At(0, 0), CString("c"), 1, nullptr, nullptr);
    EXPECT_FALSE(list.Remove(&stranger)) << "not listed: nothing deleted";
    EXPECT_EQ(list.GetObjectId(&stranger), 0u);
    EXPECT_TRUE(list.Remove(first));
    EXPECT_EQ(list.FromObjectId(firstId), nullptr) << "an identity ends with its object";
    EXPECT_EQ(list.GetCount(), 1);
    // The new text may be allocated at the address the deleted one had, so an identity made from
    // the address alone could repeat and an old identity would then find the wrong object.
    CMapShape* const third = Text(At(70, 70), "c");
    list.Add(third);
    EXPECT_NE(list.GetObjectId(third), firstId) << "not handed out again at once";
    EXPECT_TRUE(list.RemoveAll());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.FromObjectId(secondId), nullptr);

    list.SetHideNewTexts(TRUE);
    CMapShape* const hidden = Text(At(70, 70), "d");
    list.Add(hidden);
    EXPECT_TRUE(hidden->IsHidden()) << "new texts take the list's hidden state";
    list.SetCurrentText(Text(At(80, 80), "current"));  // deleted with the list
}

// After the calls to Add and Remove the order is top, below, far. Drawing has to end with the head
// for it to lie on top, while picking has to begin with it, so that a click hits the text the user
// sees.
TEST_F(ListTest, TheHeadIsDrawnOnTopAndPickedFirst)
{
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "map", WS_POPUP | WS_VISIBLE, 0, 0, kViewSize, kViewSize, 0, 0));
    CKivTextList list;
    // Same title and same place, so whichever text is drawn later covers the other completely.
    // That is why the check below can ask for no green pixel at all rather than for fewer of them.
    CMapShape* const top = Text(At(100, 100), "AAAA");
    CMapShape* const below = Text(At(100, 100), "AAAA");
    CMapShape* const disabled = Text(At(100, 100), "AAAA");
    top->SetTextColor(RGB(0, 0, 255));
    below->SetTextColor(RGB(0, 255, 0));
    disabled->SetTextColor(RGB(255, 0, 255));
    disabled->SetEnabled(FALSE);
    list.Add(disabled);
    list.Add(top);
    list.Add(below);
    // The head is the disabled text; the enabled head is the blue one.
    list.Remove(disabled);
    list.Add(Text(At(10, 10), "far"));

    QImage image = Canvas();
    CDC dc(&image);
    list.Draw(&dc, &m_projection, &m_mapper);
    EXPECT_FALSE(BoundsOf(image, 0xFF0000FF).isNull()) << "the head's text on top";
    EXPECT_TRUE(BoundsOf(image, 0xFF00FF00).isNull()) << "covered by the head";

    EXPECT_EQ(list.Pick(POINT{120, 100}, &window, &m_projection, &m_mapper), top);
    // pos carries the search from call to call. TRUE starts at the head whatever pos holds, and
    // FALSE goes on behind the last hit: first top, then below, then null, because the far text is
    // not under the point.
    POSITION pos = nullptr;
    EXPECT_EQ(list.FindNext(POINT{120, 100}, &window, &m_projection, &m_mapper, pos, TRUE), top);
    EXPECT_EQ(list.FindNext(POINT{120, 100}, &window, &m_projection, &m_mapper, pos, FALSE), below);
    EXPECT_EQ(list.FindNext(POINT{120, 100}, &window, &m_projection, &m_mapper, pos, FALSE), nullptr);
    EXPECT_EQ(list.Pick(POINT{190, 190}, &window, &m_projection, &m_mapper), nullptr);

    top->SetEnabled(FALSE);
    EXPECT_EQ(list.Pick(POINT{120, 100}, &window, &m_projection, &m_mapper), below) << "disabled: not picked";
    list.SetVisible(FALSE);
    image.fill(kBackground);
    list.Draw(&dc, &m_projection, &m_mapper);
    EXPECT_TRUE(BoundsOf(image, 0xFF00FF00).isNull()) << "a hidden list draws nothing";
    window.DestroyWindow();
}

// The order is the reverse of the text list's: the head is drawn first, so the tail ends on top.
// Both figures run through the same points, and the pixel they share tells which came last.
TEST_F(ListTest, FigureListsDrawHeadFirstWithTheEnginesStyle)
{
    CKivFigureList list;
    // Values are milliseconds of arc, 3,600,000 to a degree: 126000000 is 35 degrees and 486000000
    // is 135. The 180000 to either side are 0.05 degree, or 50 pixels at 3,600 a pixel.
    const LONG latitudes[] = {126000000, 126000000};
    const LONG longitudes[] = {486000000 - 180000, 486000000 + 180000};  // x 50 to 150 on the middle row
    auto first = CUserPointFigure::Create(latitudes, longitudes, 2);
    auto second = CUserPointFigure::Create(latitudes, longitudes, 2);
    CGenreStyle own;
    own.m_crPen = RGB(0, 255, 0);
    second->SetOwnStyle(TRUE, &own);
    // release() passes ownership to the list; were the smart pointer to keep the figure, it would
    // be deleted twice.
    list.Add(first.release());
    list.Add(second.release());
    CGenreStyle engine;
    engine.m_crPen = RGB(0, 0, 255);
    QImage image = Canvas();
    CDC dc(&image);
    list.DrawStyled(&dc, &m_projection, &m_mapper, &engine);
    EXPECT_EQ(image.pixel(100, 100), 0xFF00FF00) << "the tail, with its own style, drawn last";
    EXPECT_EQ(dc.GetCurrentObject(OBJ_PEN), GetStockObject(BLACK_PEN)) << "the engine's style taken off again";

    // Figures have no line in a text file: parsing gives no object and formatting refuses, unlike
    // in the text list.
    CString line("anything");
    EXPECT_EQ(list.ParseLine(line), nullptr);
    POSITION head = list.GetHeadPosition();
    EXPECT_FALSE(list.FormatLine(list.GetNext(head), line));
}

TEST_F(ListTest, TheTextFileHoldsOneTabSeparatedTextALine)
{
    CKivTextList list;
    CMapShape* const plain = Text(CLatLong(35.5, 139.75), "");
    plain->SetTitle(CString(platform::text::Cp932Literal("東京 駅").c_str()));
    CMapShape* const led = Text(CLatLong(-33.25, -70.5), "Santiago");
    led->SetPlacement(0);
    const CLatLong leaderPoint(-33.0, -70.0);
    led->SetLeader(TRUE, &leaderPoint);
    led->SetData(CString("note with\ttab"));
    list.Add(plain);
    list.Add(led);
    list.SetPath(PathOf("texts.txt"));
    ASSERT_TRUE(list.Save());
    const std::string expected = platform::text::Cp932Literal("東京 駅") +
                                 "\t35/30/0\t139/45/0\t1\t0\t35/30/0\t139/45/0\r\n"
                                 "Santiago\t-33/-15/0\t-70/-30/0\t0\t1\t-33/0/0\t-70/0/0\tnote with tab\r\n";
    EXPECT_EQ(ReadBytes(m_folder.Path() / "texts.txt"), expected);

    CKivTextList back;
    back.SetPath(list.GetPath());
    ASSERT_TRUE(back.Load());
    // The file holds a blank where the original data had a tab. The original is brought to the
    // same form, or the two descriptions would differ in that one character.
    led->SetData(CString("note with tab"));  // as written
    EXPECT_EQ(Describe(back), Describe(list)) << "the title keeps its blank";
    POSITION head = back.GetHeadPosition();
    const auto* reread = dynamic_cast<CMapShape*>(back.GetNext(head));
    CLatLong leader;
    EXPECT_FALSE(reread->GetLeader(&leader));
    EXPECT_EQ(leader.latitude, reread->GetPosition().latitude) << "no leader: the leader point is the position";
    ASSERT_TRUE(back.Save());
    EXPECT_EQ(ReadBytes(m_folder.Path() / "texts.txt"), expected) << "saving again writes the same";

    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.GetCount(), 4) << "loading appends";
}

// The last part of an angle counts milliseconds, not seconds: 0.9999 of a millisecond past 35
// degrees is written as 35/0/1. Cutting off instead of rounding would give 35/0/0, and could lose
// one more unit with each load and save.
TEST_F(ListTest, APositionBetweenMillisecondsReadsBackWithoutDrifting)
{
    CKivTextList list;
    list.Add(Text(CLatLong(35.0 + 1.0 / 3600000.0 * 0.9999, 135.0), "a"));
    list.SetPath(PathOf("drift.txt"));
    ASSERT_TRUE(list.Save());
    const std::string once = ReadBytes(m_folder.Path() / "drift.txt");
    EXPECT_EQ(once, "a\t35/0/1\t135/0/0\t1\t0\t35/0/1\t135/0/0\r\n");
    CKivTextList back;
    back.SetPath(list.GetPath());
    back.Load();
    back.Save();
    EXPECT_EQ(ReadBytes(m_folder.Path() / "drift.txt"), once);
}

// A leader point read from the file has its longitude folded into
// -180..180 as the text's own position has, and is written back so.
TEST_F(ListTest, ALeaderLongitudeReadIsFoldedAsThePositionIs)
{
    struct Case { const char* longitude; const char* read; const char* written; };
    // One turn is added or taken away: -190 + 360 = 170, 190 - 360 = -170, 359 - 360 = -1. Both
    // 180 and -180 are within the range and stay as they are, so neither is turned into the other.
    const Case cases[] = {
        {"-190/0/0", "a|35.0000000|170.0000000|1|36.000000,170.000000|", "170/0/0"},
        {"190/0/0", "a|35.0000000|-170.0000000|1|36.000000,-170.000000|", "-170/0/0"},
        {"359/0/0", "a|35.0000000|-1.0000000|1|36.000000,-1.000000|", "-1/0/0"},
        {"180/0/0", "a|35.0000000|180.0000000|1|36.000000,180.000000|", "180/0/0"},
        {"-180/0/0", "a|35.0000000|-180.0000000|1|36.000000,-180.000000|", "-180/0/0"},
        {"-70/-30/0", "a|35.0000000|-70.5000000|1|36.000000,-70.500000|", "-70/-30/0"},
    };
    // The same longitude goes into the position and the leader point, so a fold applied to just
    // one of them shows as a difference. The latitudes 35 and 36 keep the two apart in the
    // description.
    const auto line = [](const char* longitude) {
        return std::string("a\t35/0/0\t") + longitude + "\t1\t1\t36/0/0\t" + longitude + "\r\n";
    };
    for (const Case& c : cases) {
        WriteBytes(m_folder.Path() / "leader.txt", line(c.longitude));
        CKivTextList list;
        list.SetPath(PathOf("leader.txt"));
        ASSERT_TRUE(list.Load());
        EXPECT_EQ(Describe(list), std::vector<std::string>{c.read}) << c.longitude;
        ASSERT_TRUE(list.Save());
        EXPECT_EQ(ReadBytes(m_folder.Path() / "leader.txt"), line(c.written)) << c.longitude;
    }
}

// Load still succeeds when it drops lines, and the good ones keep the order of the file. A bad
// line must not take its neighbours with it, so good lines stand before, between and after the
// damaged ones.
TEST_F(ListTest, ADamagedFileLosesOnlyItsBadLines)
{
    const std::string good = "good\t35/30/0\t139/45/0\t1\t0\t35/30/0\t139/45/0";
    struct Line { std::string text; bool kept; const char* what; };
    // A readable line has seven fields, or eight with data. The leader fields are read if the flag
    // is 1, so empty ones pass with flag 0. Placement 7 is kept as a mark but brought into range.
    // The explicit length 8 keeps the zero byte, at which a plain literal would end.
    const Line lines[] = {
        {good, true, "a good line"},
        {"short\t35/30/0\t139/45/0\t1", false, "four fields"},
        {good + "\tdata\textra", false, "nine fields"},
        {"", false, "an empty line"},
        {"bad lat\t35.5\t139/45/0\t1\t0\t35/30/0\t139/45/0", false, "a latitude in another form"},
        {"bad lat\t95/0/0\t139/45/0\t1\t0\t35/30/0\t139/45/0", false, "a latitude beyond the pole"},
        {"bad lon\t35/30/0\t139/45\t1\t0\t35/30/0\t139/45/0", false, "two parts"},
        {"bad placement\t35/30/0\t139/45/0\tleft\t0\t35/30/0\t139/45/0", false, "a word for a number"},
        {"bad leader\t35/30/0\t139/45/0\t1\t1\t35/30/0\tx", false, "an unreadable leader point"},
        {"unused leader\t35/30/0\t139/45/0\t1\t0\t\t", true, "leader fields unread with the flag 0"},
        {"placement 7\t35/30/0\t139/45/0\t7\t0\t35/30/0\t139/45/0", true, "stands right"},
        {"long " + std::string(5000, 'x') + "\t35/30/0\t139/45/0\t1\t0\t35/30/0\t139/45/0", false,
         "longer than the reader's line"},
        {"two  blanks  kept\t35/30/0\t139/45/0\t1\t0\t35/30/0\t139/45/0\tdata with blanks", true, "blanks"},
        {std::string("nul\0byte", 8), false, "a zero byte in the title"},
        {good, true, "a good line after the damage"},
    };
    std::string file;
    std::vector<std::string> keptTitles;
    for (const Line& line : lines) {
        file += line.text + "\r\n";
        if (line.kept)
            keptTitles.push_back(line.text.substr(0, line.text.find('\t')));
    }
    // The last line has no line end and must be read all the same.
    WriteBytes(m_folder.Path() / "damaged.txt", file + "last\t35/30/0\t139/45/0\t1\t0\t35/30/0\t139/45/0");
    keptTitles.push_back("last");

    CKivTextList list;
    list.SetPath(PathOf("damaged.txt"));
    ASSERT_TRUE(list.Load());
    std::vector<std::string> titles;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        titles.push_back(dynamic_cast<CMapMark*>(list.GetNext(pos))->GetTitle().GetString());
    EXPECT_EQ(titles, keptTitles);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* mark = dynamic_cast<CMapMark*>(list.GetNext(pos));
        // This catches the line with placement 7, which is kept although no mark may come out of
        // Load with a placement above 1.
        EXPECT_LE(mark->GetPlacement(), 1u);
        if (mark->GetTitle() == CString("two  blanks  kept")) {
            EXPECT_EQ(mark->GetData(), CString("data with blanks"));
        }
    }
}

// A line written by hand with blanks between its fields reads as the
// controls have always scanned it, and blanks around a number or after the
// line do not cost the mark, nor stay in its data; a line whose title or
// data would have to hold a blank to read so is refused, not read shifted.
TEST_F(ListTest, ALineWithBlanksBetweenItsFieldsReadsAsTheScanDid)
{
    struct Case { const char* line; const char* read; };
    // Split at blanks, the first line gives the seven fields. "New York" would push York into the
    // place of the latitude, and "two words" would make nine fields, so both are refused. With
    // tabs between the fields, blanks inside a title or the data are kept, and those at the end of
    // the line are dropped.
    const Case cases[] = {
        {"Tokyo 35/30/0 139/45/0 1 0 35/30/0 139/45/0", "Tokyo|35.5000000|139.7500000|1|-|"},
        {"  Tokyo  35/30/0\t139/45/0 0 1 -33/0/0   -70/0/0 note", "Tokyo|35.5000000|139.7500000|0|-33.000000,-70.000000|note"},
        {"Tokyo Station\t35/30/0\t139/45/0\t1\t0\t35/30/0\t139/45/0  ", "Tokyo Station|35.5000000|139.7500000|1|-|"},
        {"Tokyo Station\t35/30/0\t139/45/0\t1\t0\t35/30/0\t139/45/0\thttp://x/a  ",
         "Tokyo Station|35.5000000|139.7500000|1|-|http://x/a"},
        {"Tokyo\t35/30/0\t139/45/0\t1\t0\t35/30/0\t139/45/0\ttwo  words \v\f", "Tokyo|35.5000000|139.7500000|1|-|two  words"},
        {"Tokyo\t35/30/0\t139/45/0\t1\t0\t35/30/0\t139/45/0\t   ", "Tokyo|35.5000000|139.7500000|1|-|"},
        {"Tokyo\t 35/30/0 \t139/45/0\t 1\t0 \t35/30/0\t139/45/0", "Tokyo|35.5000000|139.7500000|1|-|"},
        {"Tokyo 35/30/0 139/45/0 1", nullptr},
        {"New York 40/42/0 -74/0/0 1 0 40/42/0 -74/0/0", nullptr},
        {"Tokyo 35/30/0 139/45/0 1 0 35/30/0 139/45/0 two words", nullptr},
        {"Tokyo 35.5 139/45/0 1 0 35/30/0 139/45/0", nullptr},
    };
    for (const Case& c : cases) {
        WriteBytes(m_folder.Path() / "hand.txt", std::string(c.line) + "\r\n");
        CKivTextList list;
        list.SetPath(PathOf("hand.txt"));
        ASSERT_TRUE(list.Load());
        // A null read stands for a refused line: the list stays empty although Load itself
        // reported success.
        EXPECT_EQ(Describe(list), c.read ? std::vector<std::string>{c.read} : std::vector<std::string>{}) << c.line;
    }
}

// The new content has to be complete before it takes the place of the old file; written straight
// over it, a failure halfway would lose both.
TEST_F(ListTest, AFailedSaveLeavesTheOldFileWholeAndAMissingFileLoadsNothing)
{
    const std::string old = "old\t35/30/0\t139/45/0\t1\t0\t35/30/0\t139/45/0\r\n";
    WriteBytes(m_folder.Path() / "keep.txt", old);
    CKivTextList list;
    list.Add(Text(CLatLong(35.0, 135.0), std::string(200, 'n').c_str()));
    list.SetPath(PathOf("keep.txt"));
    platform::files::testing::FailTemporaryFilesAfter(10);
    EXPECT_FALSE(list.Save());
    // The failure setting outlives the call to Save, so it is taken back before anything else is
    // written; later saves in the same process would otherwise fail too.
    platform::files::testing::FailTemporaryFilesAfter(-1);
    EXPECT_EQ(ReadBytes(m_folder.Path() / "keep.txt"), old);

    CKivTextList missing;
    missing.SetPath(PathOf("none.txt"));
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(missing.GetCount(), 0);
    // With no path set, both Load and Save refuse.
    CKivTextList unnamed;
    EXPECT_FALSE(unnamed.Load());
    EXPECT_FALSE(unnamed.Save());
}

} // namespace
