// Books built from their description: the INI file, the layer and layer
// group lists, the map list and the page lists, with tiny block image files,
// all on a machine whose drives C: and D: are folders of the test.

#include "foundation/blrfile.h"
#include "foundation/inifile.h"
#include "foundation/kivbook.h"
#include "foundation/kivbookdescription.h"
#include "foundation/kivbookreadcontext.h"
#include "foundation/projection.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/text/cp932.h"
#include "support/decimalcommalocale.h"
#include "support/kivbookbytes.h"
#include "support/kivbookcompare.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Degrees times this give the integer units a sheet's position is stored in. 180 degrees make
// 648,000,000, so a longitude fits a signed 32-bit number.
constexpr std::int32_t kMsec = 3600000;

// Keeps the percentages in the order they arrive, so a test can compare the whole sequence and
// notice a step that is missing, repeated or out of order.
class CRecordedProgress : public CKivBookProgress {
public:
    void OnMapListProgress(int percent) override { percents.push_back(percent); }
    std::vector<int> percents;
};

// Walks the pages from head to tail and keeps their order, because the callers check how the build
// sorted them. GetNext moves pos on, which is why the loop has no step of its own.
std::vector<CString> PageNames(const CKivLayerBlock& block)
{
    std::vector<CString> names;
    for (POSITION pos = block.m_pages.GetHeadPosition(); pos;)
        names.push_back(block.m_pages.GetNext(pos)->m_strName);
    return names;
}

// The index counts from 0 at the head of the list and has to be below the layer count. Nothing
// here checks it, and the result is dereferenced at once.
const CKivLayer& LayerAt(const CKivBook& book, int index)
{
    return *book.m_layers.GetAt(book.m_layers.FindIndex(index));
}

// A test changes m_book, m_environ or the files first and calls Build last. The INI file is
// written from the two lists inside Build, so a change made after it has no effect on that book.
class KivBookDescriptionTest : public ::testing::Test {
protected:
    KivBookDescriptionTest()
    {
        const std::string root = m_machine.Path().string();
        // The values must name the same folders c and d under m_machine that NativeOf and Write
        // use. Otherwise the build would look for the stored paths somewhere else than where the
        // files were written.
        m_registry.Folder().Write("HKEY_LOCAL_MACHINE.reg",
                                  "REGEDIT4\r\n"
                                  "\r\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Drives]\r\n"
                                  "\"C:\"=\"" + root + "/c\"\r\n"
                                  "\"D:\"=\"" + root + "/d\"\r\n");
        WriteDefaults();
    }

    // The book of the short form, with an INI file as m_book and m_environ
    // say.
    void WriteDefaults()
    {
        // Assigned as a whole rather than added to, so a loop that calls WriteDefaults for each
        // case also gets rid of the keys the case before added or erased.
        m_book = {
            {"title", "Kanto"},           {"subtitle", "1:25000"},  {"creator", "maker"},
            {"details", "roads"},         {"version", "2.00"},      {"projecode", "0"},
            {"projelat", "36/0/0"},       {"projelong", "139/50/0"}, {"projefactor", "0.9999"},
            {"defscale", "25000"},        {"deflat", "35/40/0"},    {"deflong", "139/45/0"},
            {"pixel", "96"},
        };
        // Without multimode and layergrouplist the book has no group list. A LayerGrp.Lst left
        // over from an earlier case may therefore stay on the disk, as no key names it any more.
        m_environ = {
            {"layerlist", "C:\\KIV\\Book\\Layer.Lst"},
            {"maplistpath", "C:\\KIV\\Book\\Maps"},
            {"blrpath", "C:\\KIV\\Data"},
        };
        // The list has to end with a layer line. A comment after the last one makes m_bShortList
        // false and changes the thresholds, as ThresholdsFollowOnlyAListThatEndsShort shows.
        Write("C:\\KIV\\Book\\Layer.Lst",
              "# Kanto, short form\r\n"
              "2500 detail detail.lst\r\n"
              "10000 middle middle.lst\r\n"
              "25000 main main.lst\r\n");
        // The western page a comes first here, the reverse of the order expected in the block, so
        // a build that merely kept the file's order would be noticed.
        Write("C:\\KIV\\Book\\Maps\\detail.lst", "# pages\r\n533945 0 a.blr\r\n533946 0 b.blr\r\n");
        Write("C:\\KIV\\Book\\Maps\\middle.lst", "5339 0 m.blr\r\n");
        Write("C:\\KIV\\Book\\Maps\\main.lst", "53 0 w.blr\r\n");
        // b lies about 1000 m east of a, in the same row.
        WriteSheet("C:\\KIV\\Data\\a.blr", 35.9, 139.8, "a");
        WriteSheet("C:\\KIV\\Data\\b.blr", 35.9, 139.811, "b");
        // The sheets of the three layers start at different corners: w at 35.5/139.5, m at
        // 35.8/139.7, a at 35.9/139.8. The south and west edges of a bounds rectangle thus tell
        // which blocks went into it.
        WriteSheet("C:\\KIV\\Data\\m.blr", 35.8, 139.7, "m");
        WriteSheet("C:\\KIV\\Data\\w.blr", 35.5, 139.5, "w");
    }

    // Where a stored path of drive C: or D: lies on this machine.
    std::filesystem::path NativeOf(const std::string& stored) const
    {
        // Drops the drive letter, the colon and the first backslash: "D:\maps\w.blr" becomes
        // "maps/w.blr" below the folder d. A letter other than D ends up in c, and a path shorter
        // than three characters throws.
        std::string native = stored.substr(3);
        std::replace(native.begin(), native.end(), '\\', '/');
        return m_machine.Path() / (stored[0] == 'D' ? "d" : "c") / native;
    }

    // Removing a file that does not exist is no error, so a misspelt path shows up later, when a
    // build that should have failed succeeds.
    void Remove(const std::string& stored) const { std::filesystem::remove(NativeOf(stored)); }

    // Writes a file at a stored path of drive C: or D:.
    void Write(const std::string& stored, const std::string& bytes) const
    {
        // The same mapping as in NativeOf, but relative, since m_machine.Write puts its own root
        // in front. The two must change together, or Remove and the expected messages would mean
        // other files than those written here.
        std::string native = stored.substr(3);
        std::replace(native.begin(), native.end(), '\\', '/');
        m_machine.Write(std::string(stored[0] == 'D' ? "d/" : "c/") + native, bytes);
    }

    void WriteSheet(const std::string& stored, double latitude, double longitude, const std::string& title) const
    {
        // The position is the sheet's south-west corner. Rounding matters because a product such
        // as 139.811 * 3600000 may come out just below 503319600, and cutting it off would shift
        // the sheet by one unit.
        const std::vector<std::uint8_t> bytes =
            PlacedSheet(static_cast<std::int32_t>(std::lround(latitude * kMsec)),
                        static_cast<std::int32_t>(std::lround(longitude * kMsec)), 0, title);
        Write(stored, std::string(bytes.begin(), bytes.end()));
    }

    // Writes the keys in the order of the lists, so a key that a test appends comes last in its
    // section. It replaces the INI file of an earlier Build.
    void WriteIni() const
    {
        std::string text = "[kivbook]\r\n";
        for (const auto& [key, value] : m_book)
            text += key + "=" + value + "\r\n";
        text += "[environ]\r\n";
        for (const auto& [key, value] : m_environ)
            text += key + "=" + value + "\r\n";
        Write(kIni, text);
    }

    // Exceptions of the constructor pass through to the caller, which is how the tests of damaged
    // input see them. The INI object is gone when the book is returned, so the book may not refer
    // to it later.
    std::unique_ptr<CKivBook> Build(CKivBookProgress* progress = nullptr) const
    {
        WriteIni();
        const CINIFile ini(kIni);
        return std::make_unique<CKivBook>(ini, progress);
    }

    static constexpr const char* kIni = "C:\\KIV\\Book\\kivbook.ini";

    ScopedRegistryFolder m_registry;
    TempFolder m_machine;
    // Lists of pairs instead of a map, so that the keys keep the order in which they are written.
    // Tests append with emplace_back and drop a key with erase_if.
    std::vector<std::pair<std::string, std::string>> m_book;
    std::vector<std::pair<std::string, std::string>> m_environ;
};

TEST_F(KivBookDescriptionTest, AShortFormDescriptionBuildsTheBook)
{
    const std::unique_ptr<CKivBook> book = Build();

    EXPECT_EQ(book->m_nMarker, -1);
    EXPECT_EQ(book->m_strTitle, "Kanto");
    EXPECT_EQ(book->m_strSubtitle, "1:25000");
    EXPECT_EQ(book->m_strCreator, "maker");
    EXPECT_EQ(book->m_strDetails, "roads");
    EXPECT_EQ(book->m_strVersion, "2.00");
    EXPECT_EQ(book->m_nPaperBook, 1);
    EXPECT_EQ(book->m_nPixel, 96);
    EXPECT_EQ(book->m_dDefScale, 25000.0);
    EXPECT_EQ(book->m_dScrollRangeScale, 0.0);
    // The INI file gives degrees, minutes and seconds: 35/40/0 is 35 + 40/60, about 35.6667, and
    // 139/45/0 is 139 + 45/60 = 139.75.
    EXPECT_DOUBLE_EQ(book->m_defPos.latitude, 35.0 + 40.0 / 60.0);
    EXPECT_DOUBLE_EQ(book->m_defPos.longitude, 139.75);
    // Built from the same four values as the INI file: code 0, origin 36/0/0 and 139/50/0, factor
    // 0.9999. The blocks of the short form are compared with it too, as their list lines name no
    // projection.
    const auto bookProjection = CreateKivProjection(0, CLatLong(36.0, 139.0 + 50.0 / 60.0), 0.9999);
    ExpectSameProjection(book->m_pProjection.get(), bookProjection.get());
    EXPECT_TRUE(book->m_bShortList);

    // One layer per line of the list, each with its block; every block
    // knows the scales of the layers before it.
    ASSERT_EQ(book->m_layers.GetCount(), 3);
    // The default layer is the one whose scale is defscale: 25000 is the third line of the list.
    EXPECT_EQ(book->m_pDefLayer, &LayerAt(*book, 2));
    const char* names[] = {"detail", "middle", "main"};
    const double scales[] = {2500.0, 10000.0, 25000.0};
    // The first number is the scale of the layer before, the second that of the layer before that,
    // and 1 stands where there is none. For main these are 10000 and 2500.
    const double upper[][2] = {{1.0, 1.0}, {2500.0, 1.0}, {10000.0, 2500.0}};
    for (int i = 0; i < 3; ++i) {
        const CKivLayer& layer = LayerAt(*book, i);
        SCOPED_TRACE(names[i]);
        const CKivLayerBlock* block = ExpectOneBlockLayer(layer, names[i], scales[i], upper[i][0], upper[i][1], *bookProjection);
        ASSERT_NE(block, nullptr);
        // The path is maplistpath, a backslash and the file name from the layer's line. The image
        // folder is blrpath unchanged.
        EXPECT_EQ(block->m_strPageList, ("C:\\KIV\\Book\\Maps\\" + std::string(names[i]) + ".lst").c_str());
        EXPECT_EQ(block->m_strImageDir, "C:\\KIV\\Data");
        EXPECT_EQ(block->m_nBuildMode, 0);
    }

    // The pages of a row go east to west; each knows its image file.
    const CKivLayerBlock& detail = *LayerAt(*book, 0).m_blocks.GetHead();
    EXPECT_EQ(PageNames(detail), (std::vector<CString>{"533946", "533945"}));
    const CKivPage& east = *detail.m_pages.GetHead();
    EXPECT_EQ(east.m_strTitle, "b");
    EXPECT_EQ(east.m_pImage->m_strPath, "C:\\KIV\\Data\\b.blr");
    EXPECT_EQ(east.m_outline.GetSize(), 5);
    const CDblPoint origin = bookProjection->LatLongToPlane(CLatLong(35.9, 139.811));
    EXPECT_NEAR(east.m_rcBounds.left, origin.x, 1e-6);
    EXPECT_NEAR(east.m_rcBounds.right, origin.x + 1000.0, 1e-6);
    // The plane's y grows to the north, so bottom, the larger y, is the north edge of the sheet,
    // 750 m above its origin.
    EXPECT_NEAR(east.m_rcBounds.bottom, origin.y + 750.0, 1e-6);
    const CKivPage& west = *detail.m_pages.GetTail();
    // The block's rectangle reaches from the left edge of its western page to the right edge of
    // its eastern one.
    EXPECT_EQ(detail.m_rcPlane.left, west.m_rcBounds.left);
    EXPECT_EQ(detail.m_rcPlane.right, east.m_rcBounds.right);

    // The book's bounds hold every sheet; with no scroll-range scale every
    // block counts for scrolling.
    EXPECT_NEAR(book->m_rcBounds.south, 35.5, 1e-6);
    EXPECT_NEAR(book->m_rcBounds.west, 139.5, 1e-6);
    // 750 m are about 0.0068 degrees of latitude, and 1000 m about 0.0111 degrees of longitude
    // here. The metres per degree are rough figures, hence the wider tolerance than for south and
    // west, which are sheet corners.
    EXPECT_NEAR(book->m_rcBounds.north, 35.9 + 750.0 / 111000.0, 1e-3);
    EXPECT_NEAR(book->m_rcBounds.east, 139.811 + 1000.0 / 90000.0, 1e-3);
    EXPECT_EQ(book->m_rcScrollBounds.south, book->m_rcBounds.south);
    EXPECT_EQ(book->m_rcScrollBounds.east, book->m_rcBounds.east);

    // Positions find their layers and pages.
    EXPECT_EQ(LayerAt(*book, 0).m_blocks.GetHead()->FindPage(bookProjection->LatLongToPlane(CLatLong(35.901, 139.801))),
              detail.m_pages.GetTail());
    // 0.001 degrees are about 100 m, so the point lies just inside the corner of w. No other sheet
    // reaches that far south-west, which leaves main as the layer to find.
    EXPECT_EQ(book->FindLayer(bookProjection->LatLongToPlane(CLatLong(35.501, 139.501))), &LayerAt(*book, 2));
}

// A host whose locale has a decimal comma (a German desktop) loads a book
// with the projection its description gives, not one of factor 0.
TEST_F(KivBookDescriptionTest, AHostWithADecimalCommaLocaleBuildsTheSameProjection)
{
    // Has to stay alive during Build, since the numbers are parsed there. A parser that follows
    // the locale would stop at the point of "0.9999" and return 0.
    const DecimalCommaLocale german;
    if (!german.IsSet())
        GTEST_SKIP() << german.Why();
    const std::unique_ptr<CKivBook> book = Build();
    const auto bookProjection = CreateKivProjection(0, CLatLong(36.0, 139.0 + 50.0 / 60.0), 0.9999);
    ExpectSameProjection(book->m_pProjection.get(), bookProjection.get());
}

TEST_F(KivBookDescriptionTest, TheBookEqualsTheOneReadFromTheArchiveItWrote)
{
    const std::unique_ptr<CKivBook> built = Build();
    TempFolder folder;
    const std::string path = folder / "Kivbook.srl";
    {
        // The inner block closes the file before it is opened again for reading, and ar.Close
        // writes out what the archive still buffers.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        built->Serialize(ar);
        ar.Close();
    }
    CFile file(path.c_str(), CFile::modeRead);
    // The format is read from the file itself, before an archive is put on it. The loading archive
    // then starts where this call left the file.
    const int format = ReadKivBookFormat(file);
    EXPECT_EQ(format, CKivBookReadContext::format2);
    CArchive ar(&file, CArchive::load);
    // Set up before the book is read and kept in scope while it is, although the book's
    // constructor gets the archive alone.
    const CKivBookReadContext context(ar, format);
    const CKivBook read(ar);
    ExpectSameBook(read, *built);
}

TEST_F(KivBookDescriptionTest, ThresholdsFollowOnlyAListThatEndsShort)
{
    Write("C:\\KIV\\Book\\Layer.Lst",
          "2500 detail detail.lst\r\n"
          "10000 middle middle.lst\r\n"
          "25000 main main.lst\r\n"
          "# end of the list\r\n");
    const std::unique_ptr<CKivBook> book = Build();
    EXPECT_FALSE(book->m_bShortList);
    // Compared with the list that ends on a layer line, a single value differs: the second
    // threshold of main is 1 instead of 2500. The first thresholds still follow the layer before.
    const double upper[][2] = {{1.0, 1.0}, {2500.0, 1.0}, {10000.0, 1.0}};
    for (int i = 0; i < 3; ++i) {
        const CKivLayerBlock& block = *LayerAt(*book, i).m_blocks.GetHead();
        EXPECT_EQ(block.m_dUpperScale, upper[i][0]) << i;
        EXPECT_EQ(block.m_dUpperScale2, upper[i][1]) << i;
    }
}

// A number of the lists past 32 bits holds the range's end, as the long
// form's numbers do, instead of low bits that make another scale or mode.
TEST_F(KivBookDescriptionTest, NumbersPastThirtyTwoBitsHoldTheRangesEnd)
{
    struct Case {
        const char* what;
        const char* groupList;  // none when null
        const char* layerList;
        const char* pageList;   // of the layer "detail"
        double scale;           // of the layer "detail"
        LONG mode;              // of its page 533945
    };
    // The numbers are 2^32 plus a plausible value: 4294969796 is 2^32 + 2500, 4294972296 is 2^32 +
    // 5000 and 4294967297 is 2^32 + 1. Keeping the low 32 bits would give the harmless-looking
    // 2500, 5000 and 1, while the range's end is 2147483647.
    const Case cases[] = {
        {"a scale of the short list", nullptr, "4294969796 detail detail.lst\r\n25000 main main.lst\r\n",
         "533945 0 a.blr\r\n", 2147483647.0, 0},
        {"scales of the group list", "4294969796 1000 4294972296 detail\r\n25000 5000 50000 main\r\n",
         "4294969796 detail detail.lst\r\n25000 main main.lst\r\n", "533945 0 a.blr\r\n", 2147483647.0, 0},
        {"a page's mode, not 1", nullptr, "2500 detail detail.lst\r\n25000 main main.lst\r\n",
         "533945 4294967297 a.blr\r\n", 2500.0, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDefaults();
        if (c.groupList) {
            m_environ.emplace_back("multimode", "1");
            m_environ.emplace_back("layergrouplist", "C:\\KIV\\Book\\LayerGrp.Lst");
            Write("C:\\KIV\\Book\\LayerGrp.Lst", c.groupList);
        }
        Write("C:\\KIV\\Book\\Layer.Lst", c.layerList);
        Write("C:\\KIV\\Book\\Maps\\detail.lst", c.pageList);
        const std::unique_ptr<CKivBook> book = Build();
        // Looked up by name and not by index, because two of the cases give detail a scale far
        // above that of main.
        const CKivLayer* detail = nullptr;
        for (POSITION pos = book->m_layers.GetHeadPosition(); pos;) {
            const CKivLayer* layer = book->m_layers.GetNext(pos);
            if (layer->m_strName == "detail")
                detail = layer;
        }
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->m_dScale, c.scale);
        ASSERT_EQ(detail->m_blocks.GetCount(), 1);
        const CKivLayerBlock& block = *detail->m_blocks.GetHead();
        EXPECT_EQ(block.m_dScale, c.scale);
        ASSERT_EQ(block.m_pages.GetCount(), 1);
        EXPECT_EQ(block.m_pages.GetHead()->m_nMode, c.mode);
    }
}

TEST_F(KivBookDescriptionTest, ProgressGoesToTheReporterBlockByBlock)
{
    Write("C:\\KIV\\Book\\Layer.Lst",
          "2500 detail detail.lst\r\n"
          "; a comment is no line of the list\r\n"
          "10000 middle middle.lst\r\n"
          "25000 main main.lst\r\n"
          "200000 wide main.lst\r\n");
    CRecordedProgress progress;
    const std::unique_ptr<CKivBook> book = Build(&progress);
    // Four layer lines make steps of a quarter. If the comment line were counted, the total would
    // be five and the steps would start at 20.
    EXPECT_EQ(progress.percents, (std::vector<int>{25, 50, 75, 100}));
    EXPECT_EQ(book->m_layers.GetCount(), 4);
}

// A line longer than its list takes is read by its head; the rest of it is
// no line of its own, though it begins with a digit as a layer, block or
// page line does (it would name a sheet or a list the book has not).
TEST_F(KivBookDescriptionTest, TheRestOfATooLongLineIsNoLineOfItsOwn)
{
    // The head padded to the longest line the list takes, then the rest.
    const auto tooLong = [](const std::string& head, size_t longest, const std::string& rest) {
        // The blanks make the rest start right after the longest part that is read: "533945 0
        // a.blr" has 14 characters and gets 241 blanks for 255. The head must not be longer than
        // that, or the unsigned subtraction wraps around.
        return head + std::string(longest - head.size(), ' ') + rest + "\r\n";
    };
    m_environ.emplace_back("multimode", "1");
    m_environ.emplace_back("layergrouplist", "C:\\KIV\\Book\\LayerGrp.Lst");
    Write("C:\\KIV\\Book\\LayerGrp.Lst", "2500 2500 2500 detail\r\n" +
                                             tooLong("10000 10000 10000 middle", 255, "5000 5000 5000 none") +
                                             "25000 25000 25000 main\r\n");
    // Here the overlong line is a comment, and its rest looks like a layer line. Taken as a line,
    // it would ask for none.lst, which does not exist. This list takes 511 characters, the other
    // two 255.
    Write("C:\\KIV\\Book\\Layer.Lst", tooLong("# blocks", 511, "5000 none none.lst") +
                                          "2500 detail detail.lst\r\n"
                                          "10000 middle middle.lst\r\n"
                                          "25000 main main.lst\r\n");
    Write("C:\\KIV\\Book\\Maps\\detail.lst", tooLong("533945 0 a.blr", 255, "9 0 none.blr") + "533946 0 b.blr\r\n");
    CRecordedProgress progress;
    const std::unique_ptr<CKivBook> book = Build(&progress);
    std::vector<CString> layers;
    for (int i = 0; i < book->m_layers.GetCount(); ++i)
        layers.push_back(LayerAt(*book, i).m_strName);
    EXPECT_EQ(layers, (std::vector<CString>{"detail", "middle", "main"}));
    EXPECT_EQ(PageNames(*LayerAt(*book, 0).m_blocks.GetHead()), (std::vector<CString>{"533946", "533945"}));
    // Three lines counted and three blocks read: 100/3 and 200/3 are cut to 33 and 66. A rest
    // counted as a fourth line would give steps of 25.
    EXPECT_EQ(progress.percents, (std::vector<int>{33, 66, 100}));
}

TEST_F(KivBookDescriptionTest, ScrollBoundsLeaveOutBlocksBeyondTheScrollRangeScale)
{
    m_book.emplace_back("scrollrangescale", "10000");
    const std::unique_ptr<CKivBook> book = Build();
    EXPECT_EQ(book->m_dScrollRangeScale, 10000.0);
    // The main block (25000) lies furthest south-west; the others not.
    EXPECT_NEAR(book->m_rcBounds.south, 35.5, 1e-6);
    // The limit itself still counts: middle at 10000 stays in and sets the south and west edges
    // with m. The north edge comes from the detail sheets, so it equals that of the whole book.
    EXPECT_NEAR(book->m_rcScrollBounds.south, 35.8, 1e-6);
    EXPECT_NEAR(book->m_rcScrollBounds.west, 139.7, 1e-6);
    EXPECT_EQ(book->m_rcScrollBounds.north, book->m_rcBounds.north);
}

TEST_F(KivBookDescriptionTest, ALongFormListWithLayerGroups)
{
    m_environ.emplace_back("multimode", "1");
    m_environ.emplace_back("layergrouplist", "C:\\KIV\\Book\\LayerGrp.Lst");
    Write("C:\\KIV\\Book\\LayerGrp.Lst",
          "# scale min max name\r\n"
          "2500 1000 5000 detail\r\n"
          "25000 5000 50000 main\r\n");
    // Fields are separated by tabs: scale, name, page list, projection code, origin, factor, three
    // numbers, two thresholds and the image folder. The folder is empty, relative to blrpath or
    // complete with a drive, one line for each form. The line "broken" ends after the first
    // threshold and is passed over, so main gets two blocks.
    Write("C:\\KIV\\Book\\Layer.Lst",
          "2500\td1\tdetail.lst\t0\t36/0/0\t139/50/0\t0.9999\t7\t8\t9\t1\t1\t\r\n"
          "25000\tm1\tmiddle.lst\t1\t35/0/0\t135/0/0\t1.0\t17\t18\t19\t2500\t1\tmaps\r\n"
          "25000\tm2\tmain.lst\t0\t35/30/0\t139/30/0\t0.9999\t27\t28\t29\t10000\t2500\tD:\\maps\r\n"
          "25000\tbroken\tmain.lst\t0\t35/30/0\t139/30/0\t0.9999\t27\t28\t29\t10000\r\n"
          "100000\tlost\tlost.lst\t0\t35/30/0\t139/30/0\t0.9999\t1\t2\t3\t25000\t10000\tD:\\maps\r\n");
    // The scale 100000 is neither a group's scale nor within a group's range. Its page list and
    // sheet must exist all the same, because they are read before the block is dropped.
    Write("C:\\KIV\\Book\\Maps\\lost.lst", "99 0 far.blr\r\n");
    WriteSheet("C:\\KIV\\Data\\maps\\m.blr", 35.8, 139.7, "m in maps");
    // A w.blr with the title "w" also lies in C:\KIV\Data, so the title "w on D" proves which
    // folder the image came from.
    WriteSheet("D:\\maps\\w.blr", 35.5, 139.5, "w on D");
    WriteSheet("D:\\maps\\far.blr", 34.0, 139.0, "far");

    const std::unique_ptr<CKivBook> book = Build();
    EXPECT_FALSE(book->m_bShortList);
    ASSERT_EQ(book->m_layers.GetCount(), 2);
    const CKivLayer& detail = LayerAt(*book, 0);
    const CKivLayer& main = LayerAt(*book, 1);
    EXPECT_EQ(detail.m_strName, "detail");
    EXPECT_EQ(detail.m_dMinScale, 1000.0);
    EXPECT_EQ(detail.m_dMaxScale, 5000.0);
    EXPECT_EQ(main.m_strName, "main");
    EXPECT_EQ(book->m_pDefLayer, &main);

    ASSERT_EQ(detail.m_blocks.GetCount(), 1);
    const CKivLayerBlock& d1 = *detail.m_blocks.GetHead();
    EXPECT_EQ(d1.m_strName, "d1");
    EXPECT_EQ(d1.m_strImageDir, "C:\\KIV\\Data");  // the empty field 12
    EXPECT_EQ(d1.m_nBuildMode, 1);
    EXPECT_EQ(d1.m_nParam7, 7);
    EXPECT_EQ(d1.m_nParam8, 8);
    EXPECT_EQ(d1.m_nParam9, 9);

    // Equal scales keep the list's order; the last block added is current.
    ASSERT_EQ(main.m_blocks.GetCount(), 2);
    const CKivLayerBlock& m1 = *main.m_blocks.GetHead();
    const CKivLayerBlock& m2 = *main.m_blocks.GetTail();
    EXPECT_EQ(main.m_pCurBlock, &m2);
    EXPECT_EQ(m1.m_strImageDir, "C:\\KIV\\Data\\maps");
    EXPECT_EQ(m2.m_strImageDir, "D:\\maps");
    EXPECT_EQ(m2.m_pages.GetHead()->m_strTitle, "w on D");
    // In the long form the thresholds are the values of the line itself and are not derived from
    // the neighbouring layers.
    EXPECT_EQ(m1.m_dUpperScale, 2500.0);
    EXPECT_EQ(m1.m_dUpperScale2, 1.0);
    EXPECT_EQ(m2.m_dUpperScale, 10000.0);
    EXPECT_EQ(m2.m_dUpperScale2, 2500.0);

    // Each block has its own projection and places its pages with it.
    const auto* mercator = dynamic_cast<const CKivMercatorProjection*>(m1.m_pProjection.get());
    ASSERT_NE(mercator, nullptr);
    EXPECT_EQ(mercator->ellipsoid, 0);
    EXPECT_EQ(mercator->origin.latitude, 35.0);
    EXPECT_EQ(mercator->origin.longitude, 135.0);
    // The longitude 139.7 is 4.7 degrees east of this block's origin but about 0.13 degrees west
    // of the book's. Pages placed with the book's projection would miss this value by far.
    const CDblPoint origin = mercator->LatLongToPlane(CLatLong(35.8, 139.7));
    EXPECT_NEAR(m1.m_pages.GetHead()->m_rcBounds.left, origin.x, 1e-6);
    EXPECT_EQ(m2.m_pProjection->origin.latitude, 35.5);
    EXPECT_EQ(m2.m_pProjection->scale, 0.9999);

    // The block no layer takes is gone, but it widened the bounds first.
    EXPECT_NEAR(book->m_rcBounds.south, 34.0, 1e-6);
    EXPECT_NEAR(book->m_rcBounds.west, 139.0, 1e-6);
}

TEST_F(KivBookDescriptionTest, WhatIsMissingOrDamagedStopsTheBuildNamingIt)
{
    // Two exception types report a failure: CINIFileException with a cause for a missing page list
    // or image, CFileException for a missing layer list and for damaged contents.
    struct Case {
        const char* what;
        const char* file;  // written as given, or removed when bytes is null
        const char* bytes;
        const char* named;  // the file the exception names
        int cause;          // of CINIFileException, or -1 for the file exception
        const char* says;   // after the file's path on this machine
    };
    const char* const missing = "ファイルが見つかりません";
    const char* const damaged = "内容が壊れています: 項目の足りない行があります";
    const Case cases[] = {
        {"page list missing", "C:\\KIV\\Book\\Maps\\middle.lst", nullptr, "C:\\KIV\\Book\\Maps\\middle.lst",
         CINIFileException::fileNotFound, missing},
        {"image file missing", "C:\\KIV\\Data\\m.blr", nullptr, "C:\\KIV\\Data\\m.blr", CINIFileException::fileNotFound,
         missing},
        {"image file damaged", "C:\\KIV\\Data\\m.blr", "KORUKIVB", "C:\\KIV\\Data\\m.blr", -1,
         "ファイルが途中で切れています: 1368バイトのヘッダより短いファイルです"},
        {"layer list missing", "C:\\KIV\\Book\\Layer.Lst", nullptr, "C:\\KIV\\Book\\Layer.Lst", -1, missing},
        {"page line short", "C:\\KIV\\Book\\Maps\\middle.lst", "5339 0\r\n", "C:\\KIV\\Book\\Maps\\middle.lst", -1,
         damaged},
        {"page mode no number", "C:\\KIV\\Book\\Maps\\middle.lst", "5339 m m.blr\r\n",
         "C:\\KIV\\Book\\Maps\\middle.lst", -1, damaged},
        {"map line short", "C:\\KIV\\Book\\Layer.Lst", "2500 detail\r\n", "C:\\KIV\\Book\\Layer.Lst", -1, damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDefaults();
        if (c.bytes)
            Write(c.file, c.bytes);
        else
            Remove(c.file);
        // The message starts with the path on this machine, while the exception's file member
        // holds the stored path with its drive letter; both are checked. The text is converted to
        // code page 932, the encoding of the message.
        const std::string told = NativeOf(c.named).string() + ": " + platform::text::Cp932Literal(c.says);
        try {
            Build();
            ADD_FAILURE() << "built";
        } catch (const CINIFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_strFile, c.named);
            EXPECT_EQ(std::string(e.what()), told);
        } catch (const CFileException& e) {
            // Fails when a file exception arrives in a case that expects a cause of
            // CINIFileException.
            EXPECT_EQ(c.cause, -1);
            EXPECT_EQ(e.m_strFileName, c.named);
            EXPECT_EQ(std::string(e.what()), told);
        }
    }

    // A required key that is missing names the INI file and the key.
    for (const char* key : {"title", "projefactor", "deflong", "pixel"}) {
        SCOPED_TRACE(key);
        WriteDefaults();
        // Takes out one key at a time. WriteDefaults has put back the one removed in the round
        // before, so the exception can name no other key.
        std::erase_if(m_book, [key](const auto& entry) { return entry.first == key; });
        try {
            Build();
            ADD_FAILURE() << "built";
        } catch (const CINIFileException& e) {
            EXPECT_EQ(e.m_cause, CINIFileException::valueMissing);
            EXPECT_EQ(e.m_strKey, key);
        }
    }
}

TEST_F(KivBookDescriptionTest, DamagedListsNeverBreakOut)
{
    const std::string layerList = m_machine.Read("c/KIV/Book/Layer.Lst");
    const std::string pageList = m_machine.Read("c/KIV/Book/Maps/detail.lst");
    int built = 0;
    int refused = 0;
    // The two exception types are the accepted ways to refuse a list. Another type leaves the
    // lambda uncaught and fails the test.
    const auto attempt = [&] {
        try {
            Build();
            ++built;
        } catch (const CINIFileException&) {
            ++refused;
        } catch (const CFileException&) {
            ++refused;
        }
    };
    // Cut at the end and in the middle of every line.
    const auto cuts = [](const std::string& text) {
        // Gives two lengths per line. "# Kanto, short form" has its line feed at 20, so the text
        // is cut to 10 characters and to 20, the latter keeping the carriage return.
        std::vector<size_t> ends;
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            ends.push_back((start + end) / 2);
            ends.push_back(end);
        }
        return ends;
    };
    for (size_t end : cuts(layerList)) {
        Write("C:\\KIV\\Book\\Layer.Lst", layerList.substr(0, end));
        attempt();
    }
    // The layer list is made whole again before the page list is cut, so each attempt has damage
    // in one file.
    Write("C:\\KIV\\Book\\Layer.Lst", layerList);
    for (size_t end : cuts(pageList)) {
        Write("C:\\KIV\\Book\\Maps\\detail.lst", pageList.substr(0, end));
        attempt();
    }
    // Changed anywhere.
    std::mt19937 random(612);
    for (int round = 0; round < 24; ++round) {
        std::string layers = layerList;
        std::string pages = pageList;
        // Odd rounds damage the layer list and even rounds the page list, twelve each.
        std::string& target = round % 2 ? layers : pages;
        // The string has 17 characters, so index 17 is its terminating zero, and a zero byte can
        // be written into the list as well.
        for (int i = 0; i < 3; ++i)
            target[random() % target.size()] = "0123456789 \t/\r\n#x"[random() % 18];
        Write("C:\\KIV\\Book\\Layer.Lst", layers);
        Write("C:\\KIV\\Book\\Maps\\detail.lst", pages);
        attempt();
    }
    // Both outcomes must occur. Otherwise the damage would be so slight or so heavy that one of
    // the two paths went untried.
    EXPECT_GT(built, 0);
    EXPECT_GT(refused, 0);
}

TEST(KivBookDescription, CountListLinesCountsLinesThatBeginWithADigit)
{
    TempFolder folder;
    // The counted lines are "1 a", "3" and the 300 fours. The comment, the empty line and " 2 c",
    // which begins with a blank, are not.
    folder.Write("list.lst", "1 a\r\n# b\r\n\r\n 2 c\r\n3\r\n" + std::string(300, '4') + "\r\n");
    // The long line is one line, as the map list's pass reads it.
    EXPECT_EQ(CountListLines((folder / "list.lst").c_str()), 3);
    // A missing list is an error and not a count of 0.
    EXPECT_THROW(CountListLines((folder / "none.lst").c_str()), CFileException);
}

} // namespace
