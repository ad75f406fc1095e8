// The map cut-out's engine on a tiny book written for the test (two layers,
// three blocks: one under the area, one beside it, one of 1:5,000,000 over
// it, each with its own image folder): the candidates, every file the
// cut-out writes byte for byte, the copy opening as a book again, and what
// a full disk, a taken folder and a half-failed delete leave.

#include "app/export/cutoutstate.h"

#include "foundation/contentssettings.h"
#include "foundation/inifile.h"
#include "foundation/kivbook.h"
#include "foundation/kivlayer.h"
#include "foundation/kivlayerblock.h"
#include "foundation/projection.h"
#include "platform/files/atomicfile.h"
#include "platform/files/drives.h"
#include "platform/files/nativepath.h"
#include "platform/profile/profile.h"
#include "platform/text/cp932.h"
#include "support/kivbookbytes.h"
#include "support/testmachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::text::Cp932Literal;

// One degree is 60 * 60 * 1000 = 3,600,000 milliseconds of arc, the unit of the selection's
// corners and of the third part of a place text: 35.902 degrees is "35/54/7200".
constexpr double kMsec = 3600000;

// A key that is missing gives an empty text, so a comparison with the expected value fails rather
// than raises.
std::string Profile(const std::string& file, const char* section, const char* key)
{
    // The buffer's size is passed along, so a value of 512 characters or more would come back cut
    // short.
    char value[512] = {};
    GetPrivateProfileString(section, key, "", value, sizeof value, file.c_str());
    return value;
}

// The main frame's area list and what a cut-out registers.
class CRecordingHost : public ICutOutHost {
public:
    int GetAreaCount() const override { return static_cast<int>(areas.size()); }
    void GetAreaEntry(int n, CString& name, CString& folder) const override
    {
        name = areas[n].first;
        folder = areas[n].second;
    }
    // An emptied areaInfo stands for a host without settings to copy; the failure test uses this
    // to make a cut-out stop at Kiv.ini.
    const CString* GetAreaInfo() const override { return areaInfo.IsEmpty() ? nullptr : &areaInfo; }
    void RegisterArea(const char* name, const char* folder, const char* iniPath) override
    {
        // The three arguments are joined into one text so that a single comparison covers them
        // all. The area also joins the list, as it must for a later default name to count it.
        registered.push_back(std::string(name) + "|" + folder + "|" + iniPath);
        areas.emplace_back(name, folder);
    }

    std::vector<std::pair<CString, CString>> areas;
    CString areaInfo = "C:\\BOOK\\Kiv.ini";
    std::vector<std::string> registered;
};

// Every test starts from the same written book with its candidates already built. A test that
// changes the book's lists has to call OpenBook again, because the state holds pointers into the
// book that was read before.
class CutOutTest : public ::testing::Test {
protected:
    CutOutTest()
    {
        m_machine.Write("C:\\BOOK\\Kiv.ini", "[kivbook]\r\ntitle=Tiny\r\nsubtitle=s\r\ncreator=c\r\ndetails=KV90\r\n"
                                             "version=2.1\r\nprojecode=0\r\nprojelat=36/0/0\r\nprojelong=139/50/0\r\n"
                                             "projefactor=0.9999\r\ndefscale=25000\r\ndeflat=35/54/0\r\n"
                                             "deflong=139/48/0\r\npixel=96\r\n"
                                             "[environ]\r\nmultimode=1\r\nlayerlist=C:\\BOOK\\Layer.Lst\r\n"
                                             "layergrouplist=C:\\BOOK\\LayerGrp.Lst\r\nmaplistpath=C:\\BOOK\r\n"
                                             "blrpath=C:\\BOOK\r\nsearchdbfile=search.mdb\r\nhighwaytolldbfile=toll.mdb\r\n");
        m_machine.Write("C:\\BOOK\\LayerGrp.Lst", "25000 10000 50000 Town\r\n5000000 1000000 9000000 Japan\r\n");
        // The last column names the block's image folder under C:\BOOK. Both east and japan own an
        // a.blr, in E and in J, so a cut-out of both must settle a clash of file names.
        m_machine.Write("C:\\BOOK\\Layer.Lst",
                        "25000\teast\teast.lst\t0\t35/30/0\t139/45/0\t0.9999\t7\t8\t0\t10000\t1\tE\r\n"
                        "25000\tfar\tfar.lst\t0\t35/30/0\t139/45/0\t0.9999\t7\t8\t0\t10000\t1\tF\r\n"
                        "5000000\tjapan\tjapan.lst\t0\t30/1/0\t137/30/0\t1.0\t17\t18\t1\t25000\t1\tJ\r\n");
        m_machine.Write("C:\\BOOK\\east.lst", "101 0 a.blr\r\n102 0 b.blr\r\n");
        m_machine.Write("C:\\BOOK\\far.lst", "201 0 far.blr\r\n");
        m_machine.Write("C:\\BOOK\\japan.lst", "301 1 a.blr\r\n");
        // The area runs from 35.88 to 35.924 degrees north and from 139.79 to 139.83 east. The
        // places given for east's two sheets and for japan's lie within it; far's, at 34.0 and
        // 139.0, lies well outside.
        Sheet("C:\\BOOK\\E\\a.blr", 35.9, 139.8, "east a");
        Sheet("C:\\BOOK\\E\\b.blr", 35.9, 139.811, "east b");
        Sheet("C:\\BOOK\\F\\far.blr", 34.0, 139.0, "far");
        Sheet("C:\\BOOK\\J\\a.blr", 35.9, 139.8, "japan a");
        m_state.m_strName = m_name;
        m_state.m_strSaveDir = "C:\\CUT";
        m_machine.Write("C:\\CUT\\.keep", "");
        // Writing the file and removing it again leaves C:\CUT as an existing, empty save
        // directory.
        std::filesystem::remove(m_machine.Native("C:\\CUT\\.keep"));
        OpenBook();
    }

    // The book read from its lists, and the area's candidates in it.
    void OpenBook()
    {
        // The candidates point at blocks of the old book, which the next line destroys, so they
        // have to go first.
        m_state.FreeCandidates();
        m_book = std::make_unique<CKivBook>(CINIFile("C:\\BOOK\\Kiv.ini"), nullptr);
        m_state.m_pBook = m_book.get();
        // The corners are south, west, north, east. Their centre is 35.902 and 139.81 degrees,
        // which gives the texts "35/54/7200" and "139/48/36000" that the tests expect. Rounding,
        // not truncating, keeps a product that falls just under a whole number from losing a
        // millisecond.
        const LONG area[4] = {static_cast<LONG>(std::lround(35.88 * kMsec)), static_cast<LONG>(std::lround(139.79 * kMsec)),
                              static_cast<LONG>(std::lround(35.924 * kMsec)), static_cast<LONG>(std::lround(139.83 * kMsec))};
        std::copy(std::begin(area), std::end(area), m_state.m_selected);
        // The area is worked out from m_selected and the candidates are looked up in m_pBook, so
        // both are set before these two calls.
        m_state.ComputeArea();
        m_state.BuildCandidates();
    }

    // The titles differ from sheet to sheet so that a copy of E\a.blr can be told from one of
    // J\a.blr when the bytes are compared.
    void Sheet(const std::string& stored, double latitude, double longitude, const std::string& title)
    {
        const std::vector<std::uint8_t> bytes = PlacedSheet(static_cast<std::int32_t>(std::lround(latitude * kMsec)),
                                                            static_cast<std::int32_t>(std::lround(longitude * kMsec)), 0, title);
        m_machine.Write(stored, std::string(bytes.begin(), bytes.end()));
    }
    // Gives -1 when no candidate has the name, so a comparison with an expected position fails.
    // The position matters in itself: the cut-out's map lists are numbered from it.
    int IndexOf(const char* blockName) const
    {
        for (size_t i = 0; i < m_state.m_blocks.size(); ++i)
            if (m_state.m_blocks[i].pBlock->m_strName == blockName)
                return static_cast<int>(i);
        return -1;
    }
    // Files of the cut-out's folder, whose name is CP932 as stored paths are.
    static std::string Read(const std::string& stored)
    {
        // Binary mode keeps line ends as they were written, which the expected texts depend on. A
        // file that is not there reads as an empty text, so Exists is needed to tell it from an
        // empty file.
        std::ifstream in(platform::files::NativePath(stored), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool Exists(const std::string& stored) { return std::filesystem::exists(platform::files::NativePath(stored)); }
    // Without a file this is the folder itself with no separator at the end, the form in which the
    // host is told of it and in which a refused folder is reported.
    std::string Folder(const std::string& file = "") const
    {
        return "C:\\CUT\\" + std::string(m_name.GetString()) + (file.empty() ? "" : "\\" + file);
    }

    TestMachine m_machine;
    // Declared ahead of m_state and so destroyed after it: the state's candidates point into this
    // book.
    std::unique_ptr<CKivBook> m_book;
    CCutOutState m_state;
    // A name outside ASCII takes the folder, the settings and the registration through CP932 in
    // nearly every test.
    const CString m_name{Cp932Literal("横浜港").c_str()};
    CRecordingHost m_host;
};

TEST_F(CutOutTest, TheBlocksUnderTheAreaAreCandidatesTheLargeScaleOneUnchosen)
{
    // The block beside the area keeps its place in the list although nothing of it can be cut, so
    // the positions of the others do not shift.
    ASSERT_EQ(m_state.m_blocks.size(), 3u);
    // Layers last to first, blocks last to first: the list numbers follow.
    EXPECT_EQ(IndexOf("japan"), 0);
    EXPECT_EQ(IndexOf("far"), 1);
    EXPECT_EQ(IndexOf("east"), 2);
    // State 0 is a block with no page under the area, 1 one that has pages but is not chosen, and
    // 2 one that will be cut out.
    EXPECT_EQ(m_state.m_blocks[0].nState, 1);
    EXPECT_EQ(m_state.m_blocks[1].nState, 0);
    EXPECT_EQ(m_state.m_blocks[2].nState, 2);
    // A block without pages under the area has no page list at all, not an empty one, so code that
    // walks m_pages has to test the pointer.
    EXPECT_EQ(m_state.m_pages[1], nullptr);
    ASSERT_TRUE(m_state.m_pages[0] && m_state.m_pages[2]);
    ASSERT_EQ(m_state.m_pages[0]->size(), 1u);
    EXPECT_EQ((*m_state.m_pages[0])[0].bChosen, 0);
    ASSERT_EQ(m_state.m_pages[2]->size(), 2u);
    const ULONGLONG sheet = std::filesystem::file_size(m_machine.Native("C:\\BOOK\\E\\a.blr"));
    EXPECT_EQ(m_state.m_nSize, 3 * sheet) << "the unchosen block's pages count too";
    EXPECT_EQ(m_state.m_strDefLatitude, CString("35/54/7200"));
    EXPECT_EQ(m_state.m_strDefLongitude, CString("139/48/36000"));
}

// The new book opens on the area's centre: one on a whole minute is
// written with 0 milliseconds, not as a minute less and 59,999.
TEST_F(CutOutTest, TheDefaultPlaceIsTheAreasCentreToTheMillisecond)
{
    struct Case {
        double latitude, longitude;
        const char* latitudeText;
        const char* longitudeText;
    };
    const Case cases[] = {
        {35.0 + 41.0 / 60, 139.0 + 46.0 / 60, "35/41/0", "139/46/0"},
        {35.0 + 54.0 / 60, 139.0 + 48.0 / 60, "35/54/0", "139/48/0"},
        {35.902, 139.81, "35/54/7200", "139/48/36000"},
        {-33.0 - 52.0 / 60, -151.0 - 12.0 / 60, "-33/-52/0", "208/48/0"},  // west of -30 east of 180
    };
    for (const Case& c : cases) {
        // The centre is rounded to a whole millisecond before the corners are set at equal
        // distances from it, so halving their sum gives it back exactly. For 35 degrees 41 minutes
        // that is 128,460,000, and the text must be "35/41/0".
        const LONG latitude = std::lround(c.latitude * kMsec), longitude = std::lround(c.longitude * kMsec);
        const LONG area[4] = {latitude - 40000, longitude - 50000, latitude + 40000, longitude + 50000};
        std::copy(std::begin(area), std::end(area), m_state.m_selected);
        m_state.ComputeArea();
        EXPECT_EQ(m_state.m_strDefLatitude, CString(c.latitudeText)) << c.latitude;
        EXPECT_EQ(m_state.m_strDefLongitude, CString(c.longitudeText)) << c.longitude;
    }
}

TEST_F(CutOutTest, ACutOutWritesItsFilesAndOpensAsABook)
{
    // The detail dialog chose the large-scale block and its page too.
    m_state.m_blocks[0].nState = 2;
    (*m_state.m_pages[0])[0].bChosen = 1;
    // Receives the full path of the file or folder at which a cut-out stopped; streamed into the
    // assertion, it tells where a run went wrong.
    CString failed;
    ASSERT_TRUE(m_state.RunCutOut(m_host, &failed)) << failed.GetString();

    // The lines keep the book's order, though the candidates run the other way. The image folder's
    // column is dropped, since all images now share one folder. The eleventh column comes out as 1
    // for east, whose tenth is 0, while japan, with 1 there, keeps its 25000.
    EXPECT_EQ(Read(Folder("Layer.Lst")),
              "25000\teast\tcut0003.map\t0\t35/30/0\t139/45/0\t0.9999\t7\t8\t0\t1\t1\n"
              "5000000\tjapan\tcut0001.map\t0\t30/1/0\t137/30/0\t1.0000\t17\t18\t1\t25000\t1\n");
    // The pages in the block's order.
    EXPECT_EQ(Read(Folder("cut0003.map")), "102\t0\tb.blr\n101\t0\ta.blr\n");
    // The second a.blr, from another folder, is copied under a name of its own.
    EXPECT_EQ(Read(Folder("cut0001.map")), "301\t1\ta_2.blr\n");
    // List numbers are the candidate's position plus one: japan at 0 has cut0001.map and east at 2
    // has cut0003.map. The number of far stays a gap.
    EXPECT_FALSE(Exists(Folder("cut0002.map")));
    EXPECT_EQ(Read(Folder("a.blr")), m_machine.Read("C:\\BOOK\\E\\a.blr"));
    EXPECT_EQ(Read(Folder("a_2.blr")), m_machine.Read("C:\\BOOK\\J\\a.blr"));
    // The scale groups come out in the reverse of the book's order, unlike the layers.
    EXPECT_EQ(Read(Folder("LayerGrp.Lst")), "5000000\t1000000\t9000000\tJapan\n25000\t10000\t50000\tTown\n");

    const auto value = [&](const char* section, const char* key) { return Profile(Folder("Kiv.ini"), section, key); };
    EXPECT_EQ(value("kivbook", "title"), m_name.GetString());
    EXPECT_EQ(value("kivbook", "deflat"), "35/54/7200");
    EXPECT_EQ(value("kivbook", "deflong"), "139/48/36000");
    // The source book says 25000. With the 1:5,000,000 block chosen as well, the copy opens at
    // that scale instead.
    EXPECT_EQ(value("kivbook", "defscale"), "5000000");
    // These entries must name the new folder. Left as copied, they would send a reader of the
    // cut-out back to the atlas's own lists and images.
    EXPECT_EQ(value("environ", "layerlist"), Folder("Layer.Lst"));
    EXPECT_EQ(value("environ", "layergrouplist"), Folder("LayerGrp.Lst"));
    EXPECT_EQ(value("environ", "maplistpath"), Folder());
    EXPECT_EQ(value("environ", "blrpath"), Folder());
    EXPECT_EQ(value("environ", "Profile"), Folder("Profile.prf"));
    EXPECT_EQ(value("environ", "serialfile"), Folder("Kivbook.srl"));
    EXPECT_TRUE(Exists(Folder("Kivbook.srl")));
    ASSERT_EQ(m_host.registered.size(), 1u);
    EXPECT_EQ(m_host.registered[0], std::string(m_name.GetString()) + "|" + Folder() + "|" + Folder("Kiv.ini"));
    // A finished cut-out lets its candidates go, so another run needs BuildCandidates again.
    EXPECT_FALSE(m_state.HasCandidates());

    // The copy is a book of its own, read from its own lists.
    const CKivBook copy(CContentsSettings(Folder("Kiv.ini").c_str()), nullptr);
    // Two of the three layers remain, as the one of far had nothing chosen.
    ASSERT_EQ(copy.m_layers.GetCount(), 2);
    const CKivLayer* town = copy.m_layers.GetHead();
    ASSERT_EQ(town->m_blocks.GetCount(), 1);
    EXPECT_EQ(town->m_blocks.GetHead()->m_pages.GetCount(), 2);
}

TEST_F(CutOutTest, OnlyChosenBlocksAreWrittenAndTheDefaultScaleIsTheirs)
{
    CString failed;
    ASSERT_TRUE(m_state.RunCutOut(m_host, &failed)) << failed.GetString();
    // The file is still cut0003.map with one block written: numbers follow the candidate list, not
    // the count of blocks chosen.
    EXPECT_EQ(Read(Folder("Layer.Lst")), "25000\teast\tcut0003.map\t0\t35/30/0\t139/45/0\t0.9999\t7\t8\t0\t1\t1\n");
    EXPECT_EQ(Read(Folder("LayerGrp.Lst")), "25000\t10000\t50000\tTown\n");
    EXPECT_EQ(Profile(Folder("Kiv.ini"), "kivbook", "defscale"), "25000");
}

// A block whose origin lies off whole minutes (35.6581 degrees, 139 degrees
// 44 minutes 30 seconds): the cut-out writes it as the book reader reads
// it, so that the cut-out's own book has the origin of its source to the
// millisecond of arc and opens where its source does.
TEST_F(CutOutTest, ABlockOriginOffWholeMinutesReadsBackFromTheCutOut)
{
    m_machine.Write("C:\\BOOK\\Layer.Lst",
                    "25000\teast\teast.lst\t0\t35/39/29160\t139/44/30000\t0.9999\t7\t8\t0\t10000\t1\tE\r\n"
                    "25000\tfar\tfar.lst\t0\t35/30/0\t139/45/0\t0.9999\t7\t8\t0\t10000\t1\tF\r\n"
                    "5000000\tjapan\tjapan.lst\t0\t30/1/0\t137/30/0\t1.0\t17\t18\t1\t25000\t1\tJ\r\n");
    OpenBook();
    // Checked by assertion because the next lines use position 2 directly.
    ASSERT_EQ(IndexOf("east"), 2);
    ASSERT_EQ(m_state.m_blocks[2].nState, 2);
    const CLatLong source = m_state.m_blocks[2].pBlock->m_pProjection->origin;
    // The source is checked first, so that a fault in reading the atlas is not taken for one in
    // writing the copy. 0.6581 degrees is 39.486 minutes, and 0.486 minutes is 29,160
    // milliseconds.
    ASSERT_NEAR(source.latitude * kMsec, 35.6581 * kMsec, 0.001);

    CString failed;
    ASSERT_TRUE(m_state.RunCutOut(m_host, &failed)) << failed.GetString();
    EXPECT_EQ(Read(Folder("Layer.Lst")),
              "25000\teast\tcut0003.map\t0\t35/39/29160\t139/44/30000\t0.9999\t7\t8\t0\t1\t1\n");
    const CKivBook copy(CContentsSettings(Folder("Kiv.ini").c_str()), nullptr);
    ASSERT_EQ(copy.m_layers.GetCount(), 1);
    const CKivLayer* town = copy.m_layers.GetHead();
    ASSERT_EQ(town->m_blocks.GetCount(), 1);
    const CLatLong origin = town->m_blocks.GetHead()->m_pProjection->origin;
    EXPECT_NEAR(origin.latitude * kMsec, source.latitude * kMsec, 1.0);
    EXPECT_NEAR(origin.longitude * kMsec, source.longitude * kMsec, 1.0);
}

TEST_F(CutOutTest, AFailedCutOutLeavesNoFolderAndRegistersNothing)
{
    // Measured from the file, so that the limit follows the settings text when the fixture's book
    // is changed.
    const auto iniSize = static_cast<long long>(m_machine.Read("C:\\BOOK\\Kiv.ini").size());
    struct Case {
        const char* what;
        std::function<void(CRecordingHost&)> arrange;
        std::string failedFile;  // relative to the folder, "" for the folder
    };
    const Case cases[] = {
        {"a disk full part-way", [](CRecordingHost&) { platform::files::testing::FailTemporaryFilesAfter(0); }, "Layer.Lst"},  // the images that did not fit are left out first
        {"no settings of the area shown", [](CRecordingHost& host) { host.areaInfo.Empty(); }, "Kiv.ini"},
        // The lists and the copy of the area's settings fit; the copy, still
        // naming the atlas's lists, cannot be written back.
        {"a disk full at the book's settings",
         [iniSize](CRecordingHost&) { platform::files::testing::FailTemporaryFilesAfter(iniSize); }, "Kiv.ini"},
    };
    for (const Case& c : cases) {
        // Each case builds a state of its own from the fixture's selection, so nothing a failed
        // run leaves in one can affect the next.
        CCutOutState state;
        state.m_pBook = m_book.get();
        std::copy(std::begin(m_state.m_selected), std::end(m_state.m_selected), state.m_selected);
        state.m_strName = m_name;
        state.m_strSaveDir = "C:\\CUT";
        state.ComputeArea();
        state.BuildCandidates();
        // Put back for each case, because the one without settings empties it.
        m_host.areaInfo = "C:\\BOOK\\Kiv.ini";
        // The failure is arranged after the candidates are built, so that it can strike only in
        // RunCutOut.
        c.arrange(m_host);
        CString failed;
        EXPECT_FALSE(state.RunCutOut(m_host, &failed)) << c.what;
        // The limit is not tied to the state and would carry over into later cases and tests. The
        // check above is an EXPECT, so this line is reached even when that check fails.
        platform::files::testing::FailTemporaryFilesAfter(-1);
        EXPECT_EQ(std::string(failed.GetString()), c.failedFile.empty() ? Folder() : Folder(c.failedFile)) << c.what;
        // A folder left behind with files in it would make a second try under the same name be
        // refused.
        EXPECT_FALSE(Exists(Folder())) << c.what;
        EXPECT_TRUE(m_host.registered.empty()) << c.what;
    }
}

TEST_F(CutOutTest, AFolderThatHoldsFilesIsNotCutInto)
{
    std::filesystem::create_directories(platform::files::NativePath(Folder()));
    std::ofstream(platform::files::NativePath(Folder("mine.blr"))) << "the user's";
    CString failed;
    EXPECT_FALSE(m_state.RunCutOut(m_host, &failed));
    // The folder itself is reported, not a file in it: the refusal is about the place, before any
    // list is written.
    EXPECT_EQ(std::string(failed.GetString()), Folder());
    // A failed cut-out clears away its folder, but that must not reach a folder that was there
    // with files before it.
    EXPECT_EQ(Read(Folder("mine.blr")), "the user's");
    EXPECT_FALSE(Exists(Folder("Layer.Lst")));
}

TEST_F(CutOutTest, DeletingRemovesTheCutOutsOwnFilesOrStopsAtTheFirstFailure)
{
    CString failed;
    ASSERT_TRUE(m_state.RunCutOut(m_host, &failed));
    // The settings name this file as the cut-out's profile. It is added here so that the delete
    // has to remove it too; otherwise the folder could not go.
    std::ofstream(platform::files::NativePath(Folder("Profile.prf"))) << "[x]\r\n";
    // A half-failed delete: the layer list that cannot go stops it, the
    // rest stays; once it can go, the delete finishes.
    std::filesystem::remove(platform::files::NativePath(Folder("LayerGrp.Lst")));
    // A folder with something in it, under the list's name, cannot be removed as a file.
    std::filesystem::create_directories(platform::files::NativePath(Folder("LayerGrp.Lst\\stuck")));
    EXPECT_FALSE(CCutOutState::DeleteCutOut(Folder().c_str()));
    // The order shows here: Layer.Lst goes before LayerGrp.Lst, while the settings and the images
    // come after it and are still there when the delete stops.
    EXPECT_FALSE(Exists(Folder("Layer.Lst")));
    EXPECT_TRUE(Exists(Folder("Kiv.ini")));
    EXPECT_TRUE(Exists(Folder("a.blr")));
    std::filesystem::remove_all(platform::files::NativePath(Folder("LayerGrp.Lst")));
    // Layer.Lst and LayerGrp.Lst are both gone by now, so a file that is already missing must not
    // count as a failure. Without that, a delete that stopped once could never be finished.
    EXPECT_TRUE(CCutOutState::DeleteCutOut(Folder().c_str()));
    EXPECT_FALSE(Exists(Folder()));
    EXPECT_TRUE(m_machine.Exists("C:\\BOOK\\E\\a.blr"));
}

TEST_F(CutOutTest, TheIndexListsEveryAreaWithCrLfAndTheDefaultNameCountsOn)
{
    m_host.areas = {{Cp932Literal("切り出し1").c_str(), "C:\\CUT\\one"},
                    {"Other", "C:\\CUT\\other"},
                    {Cp932Literal("切り出し3").c_str(), "C:\\CUT\\three"}};
    m_machine.Write("C:\\KIV\\cut.lst", "");
    CCutOutState::WriteIndex(m_host, "C:\\KIV\\cut.lst");
    EXPECT_EQ(m_machine.Read("C:\\KIV\\cut.lst"), Cp932Literal("\"切り出し1\"\t\"C:\\CUT\\one\"\r\n"
                                                               "\"Other\"\t\"C:\\CUT\\other\"\r\n"
                                                               "\"切り出し3\"\t\"C:\\CUT\\three\"\r\n"));
    // One above the highest number, 3, and not the free 2 in between.
    EXPECT_EQ(CCutOutState::DefaultName(m_host), CString(Cp932Literal("切り出し4").c_str()));
    m_host.areas = {{Cp932Literal("切り出し").c_str(), "C:\\CUT\\bare"}};
    // The bare word without a number counts as 0, so the next name gets 1.
    EXPECT_EQ(CCutOutState::DefaultName(m_host), CString(Cp932Literal("切り出し1").c_str()));
    // An index that cannot be written is an error; the old one stays whole.
    platform::files::testing::FailTemporaryFilesAfter(0);
    // The host now holds only the area without a number. Finding "three" in the file afterwards
    // therefore proves that the earlier index was kept.
    EXPECT_THROW(CCutOutState::WriteIndex(m_host, "C:\\KIV\\cut.lst"), CFileException);
    platform::files::testing::FailTemporaryFilesAfter(-1);
    EXPECT_NE(m_machine.Read("C:\\KIV\\cut.lst").find("C:\\CUT\\three"), std::string::npos);
}

TEST(CutOutTexts, SizesOriginsAndNames)
{
    struct Grouped {
        ULONGLONG value;
        const char* text;
    };
    // 5,000,000,000 does not fit in 32 bits, so it would show a value narrowed on the way. Shifted
    // right by 10 it is 4,882,812, with the half dropped.
    for (const Grouped& c : {Grouped{0, "0"}, Grouped{999, "999"}, Grouped{1000, "1,000"}, Grouped{1234567, "1,234,567"},
                             Grouped{5000000000ULL >> 10, "4,882,812"}, Grouped{5000000000ULL, "5,000,000,000"}})
        EXPECT_EQ(FormatGrouped(c.value), CString(c.text)) << c.value;

    struct Origin {
        double degrees;
        const char* text;
    };
    // A sixtieth of a degree has no exact binary form, so truncating could turn "30/1/0" into
    // "30/0/59999". Below zero, degrees and minutes both carry the sign.
    for (const Origin& c : {Origin{35.5, "35/30/0"}, Origin{30.0 + 1.0 / 60, "30/1/0"}, Origin{36.0, "36/0/0"},
                            Origin{139.75, "139/45/0"}, Origin{35.6581, "35/39/29160"},
                            Origin{139.0 + 44.5 / 60, "139/44/30000"}, Origin{-35.5, "-35/-30/0"}})
        EXPECT_EQ(FormatOriginText(c.degrees), CString(c.text)) << c.degrees;

    struct Name {
        std::string name;
        BOOL valid;
    };
    // A blank is allowed inside a name but not at either end, and control characters are refused
    // along with the characters Windows keeps out of file names.
    const Name names[] = {
        {Cp932Literal("横浜港"), TRUE}, {Cp932Literal("ソフト"), TRUE},  // a trail byte 0x5C is no separator
        {"Tokyo Bay", TRUE},            {"", FALSE},
        {".", FALSE},                   {"..", FALSE},
        {"a\\b", FALSE},                {"a/b", FALSE},
        {"a:b", FALSE},                 {"a*", FALSE},
        {"a?", FALSE},                  {"\"a\"", FALSE},
        {"<a>", FALSE},                 {"a|b", FALSE},
        {"a\tb", FALSE},                {"a\x01", FALSE},
        {" Tokyo Bay", FALSE},          {"Tokyo Bay ", FALSE},  // the settings would drop the blank
    };
    for (const Name& c : names)
        EXPECT_EQ(IsValidCutOutName(c.name.c_str()), c.valid) << c.name;
}

TEST(CutOutFreeSpace, FreeSpaceAbove4GiBIsKept)
{
    TestMachine machine;
    machine.Write("C:\\CUT\\x", "");
    CCutOutState state;
    platform::files::testing::SetFreeSpace(6ULL << 30);
    // 6 GiB is 6,442,450,944 bytes; held in 32 bits it would shrink to 2 GiB.
    EXPECT_EQ(state.UpdateFreeSpace("C:\\CUT"), 6ULL << 30);
    platform::files::testing::SetFreeSpace(std::nullopt);
    // A directory whose free space cannot be read counts as having none, not as an error.
    EXPECT_EQ(state.UpdateFreeSpace("C:\\NOWHERE\\AT\\ALL"), 0u);
}

} // namespace
