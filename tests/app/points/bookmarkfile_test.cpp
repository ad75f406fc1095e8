// The bookmark file against text written by hand.

#include "fakeplacehost.h"

#include "app/points/bookmarklist.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"
#include "support/messageboxrecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::text::Cp932Literal;

std::string Sjis(std::string_view utf8) { return Cp932Literal(utf8); }

// The lines as the document hands them over: carriage returns and empty
// lines dropped.
CStringArray LinesOf(const std::string& bytes)
{
    // The text is cut at '\n' bytes before any decoding. That cannot split a Japanese character,
    // because the second byte of a CP932 character is never as low as 0x0A.
    CStringArray lines;
    size_t start = 0;
    // The test is <= because a text ending in '\n' gives one last pass with start equal to the
    // size, where substr still accepts the position and returns an empty line. The next start is
    // size + 1, which ends the loop.
    while (start <= bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        // Every carriage return in the line goes, not just the last one, so a stray CR inside a
        // title would vanish here without a trace instead of coming back as a blank.
        std::erase(line, '\r');
        if (!line.empty())
            lines.Add(line.c_str());
        start = end + 1;
    }
    return lines;
}

// Nothing is put between the lines, so each line from WriteFile has to carry its own '\n' for the
// expected texts to match.
std::string Joined(const CStringArray& lines)
{
    std::string bytes;
    for (int i = 0; i < lines.GetSize(); ++i)
        bytes += lines[i].GetString();
    return bytes;
}

class BookmarkFileTest : public ::testing::Test {
protected:
    FakePlaceHost host;
    // Declared after host, whose address it takes. Members are destroyed in reverse order, so the
    // list goes while its host still exists.
    CBookmarkList list{&host};
    wintest::MessageBoxRecorder m_recorder;
    // A reference to the recorder's own texts, so it shows messages as they arrive. It has to stay
    // below m_recorder, which must be constructed first.
    const std::vector<std::string>& messages = m_recorder.Texts();
};

TEST_F(BookmarkFileTest, ReadsNestedFoldersTheThreeKindsAndLooseSpacing)
{
    // Five of these lines become items of the root. The MPS line with one field, the LOCATION line
    // with two, the NOTE line and the text after the root's closing brace are passed over. The
    // keyword is matched without regard to case or to the blanks before its colon.
    const std::string file = "Vistrano98 Bookmark File\r\n\r\n{\r\n"
                             "\tFOLDERNAME:" + Sjis("ﾒｲﾝ ﾌﾞｯｸﾏｰｸ") + "\r\n"
                             "\tLOCATION:" + Sjis("東京駅") + ",128898000,503766000,25000,tokyo\r\n"
                             " location \t:T , 1 , 2 \r\n"
                             "\tLOCATION:four,3600000,-3600000,500\r\n"
                             "\tPOINT:five,7200000,684000000,100,area,with,commas\r\n"
                             "\tMPS:" + Sjis("道") + ",C:\\KIV\\a.mps\r\n"
                             "\tMPS:only one field\r\n"
                             "\tLOCATION:too,few\r\n"
                             "\tNOTE:ignored,1,2\r\n"
                             "\t{\r\n\t\tFOLDERNAME:sub: one\r\n\t\t{\r\n\t\t\tfoldername:deeper\r\n"
                             "\t\t\tPOINT:p,0,0\r\n\t\t}\r\n\t}\r\n}\r\nafter,the,root:ignored\r\n";
    list.LoadLines(LinesOf(file));

    CBookmarkFolder* root = list.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), Sjis("ﾒｲﾝ ﾌﾞｯｸﾏｰｸ").c_str());
    const std::vector<CPlaceItem*> items = root->ListedItems();
    ASSERT_EQ(items.size(), 5u);

    struct Expected {
        int kind;
        std::string title;
        double latitude, longitude;
        LONG scale;
        std::string area;
    };
    // File coordinates are degrees times 3600000, so 128898000 reads as 35.805 and 503766000 as
    // 139.935. In "five", 684000000 is 190 degrees, and 190 - 360 gives -170. "T " keeps its
    // trailing blank, and its missing fourth field reads as scale 0.
    const Expected expected[] = {
        {kPlaceLocation, Sjis("東京駅"), 35.805, 139.935, 25000, "tokyo"},
        {kPlaceLocation, "T ", 1 / 3600000.0, 2 / 3600000.0, 0, ""},
        {kPlaceLocation, "four", 1.0, -1.0, 500, ""},
        // 190 degrees east is stored as 170 west.
        {kPlacePoint, "five", 2.0, -170.0, 100, "area,with,commas"},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        // The cast is not checked at run time, so the table may list only items that hold a
        // position. The script, at index 4, is examined separately below.
        const auto* place = static_cast<const CLocationPlace*>(items[i]);
        EXPECT_EQ(place->GetKind(), expected[i].kind);
        EXPECT_EQ(place->GetTitle(), expected[i].title.c_str());
        EXPECT_NEAR(place->m_position.latitude, expected[i].latitude, 1e-9);
        EXPECT_NEAR(place->m_position.longitude, expected[i].longitude, 1e-9);
        EXPECT_EQ(place->m_nScale, expected[i].scale);
        EXPECT_EQ(place->m_strArea, expected[i].area.c_str());
    }
    const auto* script = static_cast<const CScriptPlace*>(items[4]);
    EXPECT_EQ(script->GetKind(), kPlaceScript);
    EXPECT_EQ(script->GetTitle(), Sjis("道").c_str());
    EXPECT_EQ(script->m_strPath, "C:\\KIV\\a.mps");

    ASSERT_EQ(root->m_subfolders.size(), 1u);
    const CBookmarkFolder& sub = *root->m_subfolders[0];
    // Only the first colon divides keyword from value; the second one belongs to the name.
    EXPECT_EQ(sub.GetName(), "sub: one");
    ASSERT_EQ(sub.m_subfolders.size(), 1u);
    EXPECT_EQ(sub.m_subfolders[0]->GetName(), "deeper");
    EXPECT_EQ(sub.m_subfolders[0]->ListedItems().size(), 1u);
    // Folders are numbered as they are met in the file: root 1, "sub: one" 2, "deeper" 3. The
    // command is 42456 plus that number.
    EXPECT_EQ(list.GetFolderByCommand(42456 + 3), sub.m_subfolders[0].get());
    EXPECT_TRUE(messages.empty());
}

TEST_F(BookmarkFileTest, WritesWhatItReadInTheFileLayout)
{
    // The odd -1800001 checks rounding. The position is held in degrees, about -0.50000028, and
    // has to be written back as the same whole number, where cutting off the fraction could give
    // -1800000. The script path holds a comma, so only the first comma of an MPS line may separate
    // fields.
    const std::string file = "Vistrano98 Bookmark File\n\n{\n\tFOLDERNAME:" + Sjis("ﾒｲﾝ ﾌﾞｯｸﾏｰｸ") + "\n"
                             "\tLOCATION:a,-1800001, 503766000 ,25000, x y \n"
                             "\tPOINT:b,1,2,3\n"
                             "\tMPS:c,C:\\a,b.mps\n"
                             "\t{\n\t\tFOLDERNAME:sub\n\t\t{\n\t\t\tFOLDERNAME:deeper\n\t\t}\n\t}\n}\n";
    list.LoadLines(LinesOf(file));
    CStringArray written;
    list.WriteFile(written);
    // The numbers lose their blanks on reading, the area only those round
    // it: "x y" is a cut-out's name.
    const std::string expected = "Vistrano98 Bookmark File\n\n{\n\tFOLDERNAME:" + Sjis("ﾒｲﾝ ﾌﾞｯｸﾏｰｸ") + "\n"
                                 "\tLOCATION:a,-1800001,503766000,25000,x y\n"
                                 "\tPOINT:b,1,2,3\n"
                                 "\tMPS:c,C:\\a,b.mps\n"
                                 "\t{\n\t\tFOLDERNAME:sub\n\t\t{\n\t\t\tFOLDERNAME:deeper\n\t\t}\n\t}\n}\n";
    EXPECT_EQ(Joined(written), expected);

    // A second list reads the written text and has to write the same again, which shows that one
    // pass already reaches the final form. LinesOf drops the empty line after the header, and
    // WriteFile puts it back.
    CBookmarkList again(&host);
    again.LoadLines(LinesOf(Joined(written)));
    CStringArray rewritten;
    again.WriteFile(rewritten);
    EXPECT_EQ(Joined(rewritten), expected);
}

TEST_F(BookmarkFileTest, ACommaInATitleIsWrittenFullWidthSoTheLineReadsBackWhole)
{
    list.LoadLines(LinesOf("Vistrano98 Bookmark File\n{\nFOLDERNAME:r\n}\n"));
    auto* place = new CLocationPlace(&host, 35.0, 139.0, 100, "a");
    place->SetTitle("one, two");
    ASSERT_EQ(list.AddItem(42457, place), 1);
    CStringArray written;
    list.WriteFile(written);
    // Index 4 follows the header, the empty line, the brace and the folder name, each an element
    // of its own. 35 * 3600000 is 126000000 and 139 * 3600000 is 500400000.
    EXPECT_EQ(std::string(written[4].GetString()), "\tLOCATION:one" + Sjis("，") + " two,126000000,500400000,100,a\n");

    CBookmarkList again(&host);
    again.LoadLines(LinesOf(Joined(written)));
    const auto* read = static_cast<const CLocationPlace*>(again.GetItemByCommand(42201));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTitle(), ("one" + Sjis("，") + " two").c_str());
    // With a plain comma the title would end at "one", every later field would move up by one, and
    // 500400000 would be read as the scale.
    EXPECT_EQ(read->m_nScale, 100);
}

// A line break in a title or a folder name, pasted into the one-line edit
// box, is written as the blank the box shows: the line reads back whole,
// and a "}" after the break no longer closes the folder before its items.
TEST_F(BookmarkFileTest, ALineBreakInATitleOrAFolderNameIsWrittenAsABlank)
{
    struct Case {
        const char* typed;
        const char* read;
    };
    // CR LF has to become one blank, not two, and a CR alone also gives one. LinesOf removes CRs,
    // so one left in the text would show up as "twothree".
    const Case cases[] = {
        {"one\n}", "one }"},
        {"one\r\ntwo\rthree", "one two three"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CBookmarkList typed(&host);
        typed.LoadLines(LinesOf("Vistrano98 Bookmark File\n{\nFOLDERNAME:r\n}\n"));
        // AddFolder returns the new folder's number, not its command, so the base is added again
        // before the number is used in AddItem.
        const int folder = typed.AddFolder(ID_BOOKMARK_FIRST_FOLDER + 1, c.typed);
        auto* place = new CLocationPlace(&host, 35.0, 139.0, 100, "a");
        place->SetTitle(c.typed);
        ASSERT_GT(typed.AddItem(ID_BOOKMARK_FIRST_FOLDER + folder, place), 0);
        CStringArray written;
        typed.WriteFile(written);

        CBookmarkList again(&host);
        again.LoadLines(LinesOf(Joined(written)));
        ASSERT_EQ(again.GetRoot()->m_subfolders.size(), 1u);
        const CBookmarkFolder& read = *again.GetRoot()->m_subfolders[0];
        EXPECT_EQ(read.GetName(), CString(c.read));
        const std::vector<CPlaceItem*> items = read.ListedItems();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->GetTitle(), CString(c.read));
        EXPECT_EQ(static_cast<const CLocationPlace*>(items[0])->m_nScale, 100);
    }
}

TEST_F(BookmarkFileTest, AHeaderWithoutAFolderGetsTheDefaultRoot)
{
    list.LoadLines(LinesOf("Vistrano98 Bookmark File\nLOCATION:a,1,2\n"));
    ASSERT_NE(list.GetRoot(), nullptr);
    EXPECT_EQ(list.GetRoot()->GetName(), Sjis("ﾒｲﾝ ﾌﾞｯｸﾏｰｸ").c_str());
    // 42456 + 1: the default root takes folder number 1, just like a root read from a file.
    EXPECT_EQ(list.GetRoot()->GetCommand(), 42457u);
    EXPECT_FALSE(MenuItems(host.bookmarkMenu).empty());
}

TEST_F(BookmarkFileTest, ItemsAndFoldersPastTheCommandRangesAreLeftOutWithOneMessage)
{
    std::string file = "Vistrano98 Bookmark File\n{\nFOLDERNAME:r\n";
    for (int i = 1; i <= 300; ++i)
        file += "LOCATION:t" + std::to_string(i) + ",1,2\n";
    // Counting starts at 2 because the root is already folder 1, so the file asks for 300 folders
    // in all.
    for (int i = 2; i <= 300; ++i)
        file += "{\nFOLDERNAME:f" + std::to_string(i) + "\nLOCATION:in folder,1,2\n}\n";
    file += "}\n";
    list.LoadLines(LinesOf(file));
    EXPECT_EQ(list.GetItemCounter(), 255u);
    EXPECT_NE(list.GetItemByCommand(42200 + 255), nullptr);
    // 42456 would be item 256. It lies between the last item command, 42455, and the first folder
    // command, 42457, and must find nothing.
    EXPECT_EQ(list.GetItemByCommand(42456), nullptr);
    // 255 folder numbers less the one the root uses.
    EXPECT_EQ(list.GetRoot()->m_subfolders.size(), 254u);
    EXPECT_NE(list.GetFolderByCommand(42456 + 255), nullptr);
    // 45 of the root's items and 45 folders find no number, yet the whole load gives a single
    // message.
    EXPECT_EQ(messages, std::vector<std::string>{"ﾌﾞｯｸﾏｰｸは255個以上登録できません"});
}

}  // namespace
