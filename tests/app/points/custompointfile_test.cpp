// The user point file against bytes written by hand: the ".rdc" archive in
// its three layouts and damaged, and the CSV lines.

#include "support/blrexercise.h"
#include "support/messageboxrecorder.h"
#include "support/ordinaryuser.h"
#include "support/pointrecordbytes.h"
#include "support/tempfolder.h"

#include "app/points/custompointfile.h"
#include "platform/text/cp932.h"
#include "platform/win/filedialog.h"
#include "platform/win/messagebox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <string>

namespace {

using platform::text::Cp932Literal;
using namespace std::string_literals;

std::string Sjis(std::string_view utf8) { return Cp932Literal(utf8); }

std::string Bytes(const ByteWriter& w) { return std::string(w.bytes().begin(), w.bytes().end()); }

const PointBytes kTokyo{7, 3, 127800000, 503228000, Sjis("東京駅"), 0, 1, 127810000, 503238000, "memo", 0, ""};
const PointBytes kOsaka{2, 0, 124200000, 487800000, "Osaka", 1, 0, 0, 0, "", 0, ""};

class CustomPointFileTest : public ::testing::Test {
protected:
    int Open(const std::string& name)
    {
        return file.ImportDialog(CString((folder / name).c_str()));
    }
    std::string Titles() const
    {
        std::string titles;
        for (int i = 0; i < file.GetCount(); ++i)
            titles += platform::text::Cp932ToUtf8(file.PointAt(i)->GetTitle().str()) + ";";
        return titles;
    }

    TempFolder folder;
    CKivCustomPointFile file{nullptr};
    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& messages = m_recorder.Texts();
};

// The extension the file dialogs offer is that of the file's name, never
// the rest of a folder named with a dot.
TEST(PathExtension, IsTakenFromTheFilesName)
{
    struct Case {
        const char* path;
        const char* extension;
    };
    const Case cases[] = {
        {"*.rdc", "rdc"},
        {"C:\\KIV\\points.csv", "csv"},
        {"C:\\my.data\\points", ""},
        {"/home/u/v1.2/*", ""},
        {"C:\\予定.表\\能.rdc", "rdc"},
        {"points", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathExtension(Sjis(c.path).c_str()), CString(c.extension)) << c.path;
}

TEST_F(CustomPointFileTest, ReadsTheEarlierLayoutWithEveryGenreShown)
{
    ByteWriter w;
    w.i32(2).i32(0);
    ArchiveString(w, "").u32(0x00FF00).i32(9);
    ArchiveString(w, Sjis("お店")).u32(0x0000FF);
    w.i32(2);
    WritePoint(w, kTokyo);
    WritePoint(w, kOsaka);
    folder.Write("old.rdc", Bytes(w));

    ASSERT_EQ(Open("old.rdc"), 1);
    ASSERT_EQ(file.m_genres.size(), 2u);
    EXPECT_EQ(file.m_genres[1].code, 9);
    EXPECT_EQ(file.m_genres[1].name, CString(Sjis("お店").c_str()));
    EXPECT_EQ(file.m_genres[1].visible, 1);
    EXPECT_EQ(file.m_nNextGenre, 10);
    EXPECT_EQ(file.m_nNextID, 8);
    EXPECT_EQ(Titles(), "東京駅;Osaka;");
    // Genre 3 is not in the list: drawn with the first entry's colour, kept.
    EXPECT_EQ(file.PointAt(0)->m_nGenre, 3);
    EXPECT_EQ(file.PointAt(0)->m_crFrame, 0x00FF00u);
    EXPECT_DOUBLE_EQ(file.PointAt(0)->GetPosition().latitude, 35.5);
    CLatLong label;
    EXPECT_EQ(file.PointAt(0)->GetLabelPosition(&label), 1);
    EXPECT_NEAR(label.longitude, 503238000 / 3600000.0, 1e-9);
    EXPECT_EQ(file.PointAt(0)->m_nPlacement, 0);
    EXPECT_EQ(file.PointAt(0)->GetMemo(), CString("memo"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(CustomPointFileTest, ReadsVersionOneAndOtherVersionsWithoutGenres)
{
    ByteWriter v1;
    v1.i32(-1).i32(1).i32(1).i32(4);
    ArchiveString(v1, "g").u32(0x123456).i32(0);
    v1.i32(1);
    WritePoint(v1, kOsaka);
    folder.Write("v1.rdc", Bytes(v1));
    ASSERT_EQ(Open("v1.rdc"), 1);
    ASSERT_EQ(file.m_genres.size(), 1u);
    EXPECT_EQ(file.m_genres[0].visible, 0);
    EXPECT_EQ(file.m_genres[0].color, 0x123456u);
    EXPECT_EQ(file.m_nNextGenre, 5);

    ByteWriter v2;
    v2.i32(-1).i32(2).i32(1);
    WritePoint(v2, kTokyo);
    folder.Write("v2.rdc", Bytes(v2));
    ASSERT_EQ(Open("v2.rdc"), 1);
    // No genre read: the default entry is added.
    ASSERT_EQ(file.m_genres.size(), 1u);
    EXPECT_EQ(file.m_genres[0].code, 0);
    EXPECT_EQ(file.m_nNextGenre, 1);
    EXPECT_EQ(Titles(), "東京駅;");
}

TEST_F(CustomPointFileTest, ACountOfZeroOrLessOrAMissingFileGivesAnEmptyList)
{
    for (const std::int32_t count : {0, -5}) {
        ByteWriter w;
        w.i32(-1).i32(1).i32(0).i32(count);
        folder.Write("empty.rdc", Bytes(w));
        ASSERT_EQ(Open("empty.rdc"), 1) << count;
        EXPECT_EQ(file.GetCount(), 0);
    }
    ASSERT_EQ(Open("none.rdc"), 1);
    EXPECT_EQ(file.GetCount(), 0);
    ASSERT_EQ(file.m_genres.size(), 1u);
    EXPECT_EQ(file.m_genres[0].code, 0);
    EXPECT_EQ(file.m_genres[0].color, 0x00FF00u);
    EXPECT_EQ(file.m_genres[0].visible, 1);
    EXPECT_EQ(file.m_nNextGenre, 1);
    EXPECT_TRUE(messages.empty());
}

// Only a file that is not there starts a new list: one that is there but
// out of reach, for a person who may not read every file, is told with its
// name, and the list read before stays.
TEST_F(CustomPointFileTest, AFileOutOfReachIsToldAndTheListBeforeKept)
{
    ByteWriter good;
    good.i32(-1).i32(1).i32(1).i32(0);
    ArchiveString(good, "").u32(0x00FF00).i32(1).i32(1);
    WritePoint(good, kTokyo);
    folder.Write("good.rdc", Bytes(good));
    folder.Write("locked/points.rdc", Bytes(good));
    folder.Write("unreadable.csv", "\"A\",\"35/30/0\",\"139/45/0\",1,0,\"\",\"\",\"\"\r\n");
    std::filesystem::create_directory(folder / "folder.csv");
    const OrdinaryFileUser person({folder.Path()});
    ASSERT_EQ(::chmod((folder / "locked").c_str(), 0), 0);
    ASSERT_EQ(::chmod((folder / "unreadable.csv").c_str(), 0), 0);
    for (const char* name : {"locked/points.rdc", "unreadable.csv", "folder.csv", "missing.csv"}) {
        ASSERT_EQ(Open("good.rdc"), 1);
        m_recorder.Clear();
        EXPECT_EQ(Open(name), 0) << name;
        EXPECT_EQ(messages, std::vector<std::string>{"ﾌｧｲﾙ: " + (folder / name) + " の読み込みに失敗しました。"});
        EXPECT_EQ(Titles(), "東京駅;") << name;
        EXPECT_EQ(file.GetFileName(), CString((folder / "good.rdc").c_str())) << name;
    }
    ::chmod((folder / "locked").c_str(), 0755);
}

TEST_F(CustomPointFileTest, WritesVersionOneByteForByte)
{
    file.m_genres = {PointGenre{0, "", 0x00FF00, 1}, PointGenre{4, Sjis("駅").c_str(), 0x0000FF, 0}};
    auto* point = new CPointRecord(CLatLong(35.5, 139.75), Sjis("東京駅").c_str(), 1, 1, "a.htm", "", "");
    point->SetLink(1, "a.htm", "loc", Sjis("東京駅").c_str());
    point->m_nGenre = 4;
    point->m_nPlacement = 0;
    point->SetMemo("m\r\n2");
    file.m_nNextID = 3;
    file.AssignIdAndAdd(point);
    file.SetFileName((folder / "out.rdc").c_str());
    ASSERT_EQ(file.Save(), 1);

    ByteWriter w;
    w.i32(-1).i32(1).i32(2).i32(0);
    ArchiveString(w, "").u32(0x00FF00).i32(1).i32(4);
    ArchiveString(w, Sjis("駅")).u32(0x0000FF).i32(0);
    w.i32(1).i32(3).i32(4).i32(127800000).i32(503100000);
    ArchiveString(w, Sjis("東京駅")).i32(1).i32(0).i32(0).i32(127800000).i32(503100000);
    ArchiveString(w, "m\r\n2").i32(1);
    ArchiveString(w, "a.htm");
    ArchiveString(w, "loc");
    ArchiveString(w, Sjis("東京駅"));
    EXPECT_EQ(folder.Read("out.rdc"), Bytes(w));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.rdc"});
}

// Truncations at every byte, counts far beyond the bytes, and seeded
// mutations: the message names the file, and the list read before stays.
TEST_F(CustomPointFileTest, ADamagedFileIsToldAndTheListBeforeKept)
{
    ByteWriter good;
    good.i32(-1).i32(1).i32(1).i32(0);
    ArchiveString(good, "").u32(0x00FF00).i32(1).i32(2);
    WritePoint(good, kTokyo);
    WritePoint(good, kOsaka);
    folder.Write("good.rdc", Bytes(good));
    ASSERT_EQ(Open("good.rdc"), 1);

    std::vector<std::string> damaged;
    const std::string whole = Bytes(good);
    for (size_t size = 1; size < whole.size(); ++size)
        damaged.push_back(whole.substr(0, size));
    ByteWriter huge;
    huge.i32(-1).i32(1).i32(0x7FFFFFFF);
    damaged.push_back(Bytes(huge));
    ByteWriter hugePoints;
    hugePoints.i32(-1).i32(2).i32(0x7FFFFFFF);
    WritePoint(hugePoints, kOsaka);
    damaged.push_back(Bytes(hugePoints));
    std::mt19937 random(30);
    for (int i = 0; i < 300; ++i) {
        const std::vector<std::uint8_t> mutated = Mutate(good.bytes(), random);
        damaged.emplace_back(mutated.begin(), mutated.end());
    }

    for (const std::string& bytes : damaged) {
        folder.Write("bad.rdc", bytes);
        m_recorder.Clear();
        const int read = Open("bad.rdc");
        if (read) {
            // A mutation may still be a whole file.
            EXPECT_TRUE(messages.empty());
            ASSERT_EQ(Open("good.rdc"), 1);
            continue;
        }
        ASSERT_EQ(messages.size(), 1u) << bytes.size();
        EXPECT_EQ(messages[0], "ﾌｧｲﾙ: " + (folder / "bad.rdc") + " の読み込みに失敗しました。");
        EXPECT_EQ(Titles(), "東京駅;Osaka;");
        EXPECT_EQ(file.GetFileName(), CString((folder / "good.rdc").c_str()));
        EXPECT_EQ(file.m_genres.size(), 1u);
    }
}

TEST_F(CustomPointFileTest, ASaveThatCannotBeWrittenKeepsTheFileAndTellsIt)
{
    folder.Write("blocker", "not a folder");
    for (const char* name : {"blocker/x.rdc", "blocker/x.csv"}) {
        m_recorder.Clear();
        file.SetFileName((folder / name).c_str());
        EXPECT_EQ(file.Save(), 0) << name;
        ASSERT_EQ(messages.size(), 1u) << name;
        EXPECT_EQ(messages[0], "ﾌｧｲﾙ: " + (folder / name) + " の保存に失敗しました。");
    }
    EXPECT_EQ(folder.Read("blocker"), "not a folder");
}

struct CsvReadCase {
    const char* line;
    const char* title;
    double latitude;
    double longitude;
    int placement;
    int labelMode;
    const char* memo;
};

const CsvReadCase kCsvReads[] = {
    // A quote alone inside a field: every quote dropped wherever it stands.
    {"\"Ta\"g\",\"35/30/0\",\"139/45/0\",0,0,\"35/30/0\",\"139/45/0\",\"m\"\n", "Tag", 35.5, 139.75, 0, 0, "m"},
    // ... and then a comma still ends the field.
    {"\"a\"b,c\",\"35/30/0\",\"139/45/0\",1,0,\"\",\"\",\"\"\n", "ab", 0.0, 35.5, 139, 1, ""},
    // Quoted as the program writes them: commas kept, doubled quotes one.
    {"\"a,b\",\"35/30/0\",\"139/45/0\",1,0,\"\",\"\",\"say \"\"hi\"\", x\"\n", "a,b", 35.5, 139.75, 1, 0,
     "say \"hi\", x"},
    // "^" comes back as a line break.
    {"t,35/0/0,139/0/0,1,1,36/0/0,140/0/0,x^y^\n", "t", 35.0, 139.0, 1, 1, "x\r\ny\r\n"},
    // Negative angles: minutes and thousandths count away from zero.
    {"s,-33/52/30000,-70/30/0,1,0,,,\n", "s", -(33 + 52 / 60.0 + 30 / 3600.0), -70.5, 1, 0, ""},
    // A short line leaves the missing fields empty.
    {"only", "only", 0.0, 0.0, 0, 0, ""},
};

TEST_F(CustomPointFileTest, CsvLinesReadTheProgramsQuotedFieldsWholeAndOthersAsTheyWere)
{
    for (const CsvReadCase& c : kCsvReads) {
        std::unique_ptr<CMapObject> object(file.ParseLine(c.line));
        auto* point = static_cast<CPointRecord*>(object.get());
        EXPECT_EQ(point->GetTitle(), CString(c.title)) << c.line;
        EXPECT_NEAR(point->GetPosition().latitude, c.latitude, 1e-9) << c.line;
        EXPECT_NEAR(point->GetPosition().longitude, c.longitude, 1e-9) << c.line;
        EXPECT_EQ(point->m_nPlacement, c.placement) << c.line;
        EXPECT_EQ(point->GetLabelPosition(nullptr), c.labelMode) << c.line;
        EXPECT_EQ(point->GetMemo(), CString(c.memo)) << c.line;
        EXPECT_EQ(point->m_nGenre, 0);
        EXPECT_EQ(point->m_crFrame, 0x00FF00u);
        EXPECT_EQ(point->m_bPointer, 1);
    }
}

// A NUL byte inside a line would leave a point made of what stood before
// it (at 0°N 0°E): the file is refused with its name and the line, and the
// list read before stays, however far into the file or a long line it is.
TEST_F(CustomPointFileTest, ACsvLineWithANulByteIsToldAndTheListBeforeKept)
{
    const std::string good = "\"A\",\"35/30/0\",\"139/45/0\",1,0,\"\",\"\",\"\"\r\n";
    folder.Write("good.csv", good);
    ASSERT_EQ(Open("good.csv"), 1);
    struct Case {
        std::string bytes;
        int line;
    };
    const Case cases[] = {
        {"\"B\0\",\"35/0/0\",\"139/0/0\",1,0,,,\r\n"s, 1},
        {good + good + "\"C\",\"35/0/0\0\"\r\n"s, 3},
        // Past the first piece of a line longer than a piece.
        {good + "\"" + std::string(5000, 'x') + "\0\"\r\n"s, 2},
    };
    for (const Case& c : cases) {
        folder.Write("bad.csv", c.bytes);
        m_recorder.Clear();
        EXPECT_EQ(Open("bad.csv"), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "ﾌｧｲﾙ: " + (folder / "bad.csv") + " の " + std::to_string(c.line) +
                                   " 行目を読み込めません。");
        EXPECT_EQ(Titles(), "A;");
        EXPECT_EQ(file.GetFileName(), CString((folder / "good.csv").c_str()));
    }
}

TEST_F(CustomPointFileTest, CsvIdsCountOnFromTheNextId)
{
    file.m_nNextID = 5;
    std::unique_ptr<CMapObject> first(file.ParseLine("a"));
    std::unique_ptr<CMapObject> second(file.ParseLine("b"));
    EXPECT_EQ(static_cast<CPointRecord*>(first.get())->m_nID, 5);
    EXPECT_EQ(static_cast<CPointRecord*>(second.get())->m_nID, 6);
    EXPECT_EQ(file.m_nNextID, 7);
}

TEST_F(CustomPointFileTest, CsvFieldsAreCutAtTheirLimitOnACharacterBoundary)
{
    const std::string kanji = Sjis("駅");
    // 254 bytes, then a double-byte character that would end at 256.
    const std::string title = std::string(254, 'x') + kanji;
    const std::string memo = std::string(4094, 'm') + kanji + "^";
    // Fields without quotes, as files written elsewhere hold them.
    std::unique_ptr<CMapObject> object(file.ParseLine(CString((title + ",,,,,,," + memo).c_str())));
    auto* point = static_cast<CPointRecord*>(object.get());
    EXPECT_EQ(point->GetTitle().str(), std::string(254, 'x'));
    EXPECT_EQ(point->GetMemo().str(), std::string(4094, 'm'));
    // A "^" as the second byte of a character stays that character.
    const std::string caretTrail = Sjis("タ");
    ASSERT_EQ(caretTrail[1], '^');
    std::unique_ptr<CMapObject> kana(file.ParseLine(CString(("t,,,,,,," + caretTrail).c_str())));
    EXPECT_EQ(static_cast<CPointRecord*>(kana.get())->GetMemo().str(), caretTrail);
}

TEST_F(CustomPointFileTest, CsvLinesAreWrittenWithCrLf)
{
    auto* plain = new CPointRecord(CLatLong(35.5, 139.75), "A", 1, 0, "", "", "");
    plain->SetMemo("x\r\ny");
    file.Add(plain);
    auto* south = new CPointRecord(CLatLong(-33.875, -70.5), Sjis("駅").c_str(), 1, 0, "", "", "");
    south->m_nPlacement = 0;
    south->SetLabelPosition(1, CLatLong(-33.0, -70.0));
    file.Add(south);
    file.SetFileName((folder / "out.csv").c_str());
    ASSERT_EQ(file.Save(), 1);
    EXPECT_EQ(folder.Read("out.csv"),
              "\"A\",\"35/30/0\",\"139/45/0\",1,0,\"35/30/0\",\"139/45/0\",\"x^y\"\r\n\"" + Sjis("駅") +
                  "\",\"-33/52/30000\",\"-70/30/0\",0,1,\"-33/0/0\",\"-70/0/0\",\"\"\r\n");

    // Read back: no genre, green, IDs from the file's next ID.
    CKivCustomPointFile back{nullptr};
    ASSERT_EQ(back.ImportDialog((folder / "out.csv").c_str()), 1);
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.PointAt(0)->GetMemo(), CString("x\r\ny"));
    EXPECT_NEAR(back.PointAt(1)->GetPosition().latitude, -33.875, 1e-9);
    EXPECT_EQ(back.PointAt(1)->m_nID, 1);
}

// A point within a degree of the equator or the meridian comes back on its
// own side: the sign of "-0/30/0" is that of its degrees' text.
TEST_F(CustomPointFileTest, PointsNearZeroDegreesKeepTheirSideThroughCsv)
{
    file.Add(new CPointRecord(CLatLong(0.5, -0.25), "a", 1, 0, "", "", ""));
    file.Add(new CPointRecord(CLatLong(-0.5, 0.25), "b", 1, 0, "", "", ""));
    file.SetFileName((folder / "zero.csv").c_str());
    ASSERT_EQ(file.Save(), 1);
    EXPECT_EQ(folder.Read("zero.csv"), "\"a\",\"0/30/0\",\"-0/15/0\",1,0,\"0/30/0\",\"-0/15/0\",\"\"\r\n"
                                       "\"b\",\"-0/30/0\",\"0/15/0\",1,0,\"-0/30/0\",\"0/15/0\",\"\"\r\n");
    CKivCustomPointFile back{nullptr};
    ASSERT_EQ(back.ImportDialog((folder / "zero.csv").c_str()), 1);
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_DOUBLE_EQ(back.PointAt(0)->GetPosition().latitude, 0.5);
    EXPECT_DOUBLE_EQ(back.PointAt(0)->GetPosition().longitude, -0.25);
    EXPECT_DOUBLE_EQ(back.PointAt(1)->GetPosition().latitude, -0.5);
    EXPECT_DOUBLE_EQ(back.PointAt(1)->GetPosition().longitude, 0.25);
}

struct TypedCase {
    const char* what;
    std::string title;
    std::string memo;
    std::string titleRead;
    std::string memoRead;
};

// What a person may type in a title or a memo, saved to CSV and read back
// by the program: every point at its place with its title and memo whole;
// a line break comes back as the edit box writes one (CR LF), and in a
// title, which has no second line, as a blank.
TEST_F(CustomPointFileTest, CsvSavedTitlesAndMemosReadBackWhole)
{
    const std::string longTitle = [] {
        std::string text;
        for (int i = 0; i < 300; ++i)
            text += Sjis("駅");
        return text;
    }();
    const std::string longMemo = std::string(5000, 'm') + ",\"end\"";
    const TypedCase cases[] = {
        {"commas", Sjis("東京駅, 丸の内口"), Sjis("南口, 東口の間"), Sjis("東京駅, 丸の内口"), Sjis("南口, 東口の間")},
        {"quotes", "\"Yaesu\" gate", "say \"hi\"", "\"Yaesu\" gate", "say \"hi\""},
        {"a quote alone", "\"", "5\"", "\"", "5\""},
        {"blanks and nothing", "  a  ", "", "  a  ", ""},
        {"nothing and blanks", "", " ", "", " "},
        // The second bytes of ソ, 表, ポ, タ and 能 are "\\", "|" and "^".
        {"second bytes", Sjis("ソ表ポ"), Sjis("タ能"), Sjis("ソ表ポ"), Sjis("タ能")},
        {"line breaks", "up\ndown", "one\r\ntwo\nthree\rfour", "up down", "one\r\ntwo\r\nthree\r\nfour"},
        {"long", longTitle, longMemo, longTitle, longMemo},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto* point = new CPointRecord(CLatLong(35.0 + 0.125 * i, 139.0 + 0.25 * i), cases[i].title.c_str(), 1, 0, "",
                                       "", "");
        point->SetMemo(cases[i].memo.c_str());
        file.Add(point);
    }
    file.SetFileName((folder / "typed.csv").c_str());
    ASSERT_EQ(file.Save(), 1);

    CKivCustomPointFile back{nullptr};
    ASSERT_EQ(back.ImportDialog((folder / "typed.csv").c_str()), 1);
    ASSERT_EQ(back.GetCount(), static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const CPointRecord& point = *back.PointAt(static_cast<int>(i));
        EXPECT_EQ(point.GetTitle().str(), cases[i].titleRead) << cases[i].what;
        EXPECT_EQ(point.GetMemo().str(), cases[i].memoRead) << cases[i].what;
        EXPECT_NEAR(point.GetPosition().latitude, 35.0 + 0.125 * i, 1e-9) << cases[i].what;
        EXPECT_NEAR(point.GetPosition().longitude, 139.0 + 0.25 * i, 1e-9) << cases[i].what;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(CustomPointFileTest, ExportGivesTheSaveResultAndZeroWhenCancelled)
{
    SetFileDialogAnswerer([](const CFileDialogRequest&, CString&) { return IDCANCEL; });
    EXPECT_EQ(file.ExportDialog(TRUE, "*.rdc"), 0);
    const std::string target = folder / "chosen.rdc";
    SetFileDialogAnswerer([&](const CFileDialogRequest&, CString& path) {
        path = target.c_str();
        return IDOK;
    });
    EXPECT_EQ(file.ExportDialog(TRUE, "*.rdc"), 1);
    EXPECT_TRUE(std::filesystem::exists(target));
    SetFileDialogAnswerer(nullptr);
}

struct DmsCase {
    double latitude;
    double longitude;
    const char* text;
};

const DmsCase kDmsTexts[] = {
    {35.5, 139.75, "北緯35度30分00秒 東経139度45分00秒"},
    {-(1 + 59 / 60.0 + 59.96 / 3600), -0.5, "南緯 2度00分00秒 西経 0度30分00秒"},
    {0.0, 190.0, "北緯 0度00分00秒 西経170度00分00秒"},
};

TEST(FormatLatLongDmsTest, CarriesNearlyWholeMinutes)
{
    for (const DmsCase& c : kDmsTexts) {
        CLatLong position;
        position.latitude = c.latitude;
        position.longitude = c.longitude;
        EXPECT_EQ(platform::text::Cp932ToUtf8(FormatLatLongDms(position).str()), c.text);
    }
}

} // namespace
