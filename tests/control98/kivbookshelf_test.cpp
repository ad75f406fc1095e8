// The installation tables over a registry and INI files of the test's own:
// installed areas from the registry, user areas, palettes, the book cache,
// its old format and damaged caches, the CD-ROM request, and opening and
// closing books.

#include "control98/kivbookcache.h"
#include "control98/kivbookcatalog.h"
#include "control98/kivbookentry.h"
#include "control98/kivbookshelf.h"

#include "foundation/inifile.h"
#include "foundation/kivbook.h"
#include "platform/win/messagebox.h"
#include "support/kivbookbytes.h"
#include "support/kivfiles.h"
#include "support/testmachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace control98;

// The registry path below HKEY_LOCAL_MACHINE. InstallationKeys writes under it and the shelves are
// constructed with it, so both must use this one constant.
constexpr const char* kKey = "SOFTWARE\\KORU\\KIV30";
// Milliseconds of arc in one degree: 60 * 60 * 1000.
constexpr std::int32_t kMsec = 3600000;

// The iterator range carries zero bytes over too, which a conversion through a C string would cut
// off.
std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The installation key with its INI file and one subkey per area: (subkey,
// the area's INI file, or empty for a subkey without its value group).
std::string InstallationKeys(const std::vector<std::pair<std::string, std::string>>& areas)
{
    std::string keys = std::string("[HKEY_LOCAL_MACHINE\\") + kKey + "]\r\n" + RegValue("inifile", "C:\\KIV\\Kiv.ini") +
                       "\r\n";
    for (const auto& [subkey, ini] : areas) {
        // The subkey's own section is written even when ini is empty, so {"kv4-novalue", ""}
        // yields a subkey that exists but has no Directories group below it.
        keys += std::string("[HKEY_LOCAL_MACHINE\\") + kKey + "\\" + subkey + "]\r\n\r\n";
        if (!ini.empty())
            keys += std::string("[HKEY_LOCAL_MACHINE\\") + kKey + "\\" + subkey + "\\Directories]\r\n" +
                    RegValue("inifile", ini) + "\r\n";
    }
    return keys;
}

// Keeps the order in which the catalogue hands out its names, so the tests that compare the result
// check order as well as content.
std::vector<std::string> Names(const CKivBookCatalog& catalogue)
{
    CStringArray names;
    catalogue.CopyNames(names);
    std::vector<std::string> codes;
    for (const CString& name : names)
        codes.push_back(name.str());
    return codes;
}

// Null becomes "none", so a missing entry shows up as a readable mismatch instead of a crash. No
// area in these tests may therefore be titled "none".
std::string TitleOf(const CKivBookInfo* info) { return info ? info->m_strTitle.str() : "none"; }

class BookShelfTest : public ::testing::Test {
protected:
    // The answerers set by the tests capture local variables by reference. Clearing them here,
    // which happens even after a failed ASSERT, keeps a later message box from calling into a
    // finished test.
    void TearDown() override { SetMessageBoxAnswerer(nullptr); }

    // An area whose INI file names its cache, a book archive of the current
    // format with the title and no layers.
    std::string CachedArea(const std::string& folder, const std::string& title, const std::string& environ = "") const
    {
        const std::string ini = folder + "\\kivbook.ini";
        // The environ text goes last because it must land in the [environ] section. No layerlist
        // is named here, so unless the caller adds one the cache is the only source for the book's
        // layers.
        m_machine.Write(ini, "[kivbook]\r\nversion=2.1\r\ntitle=" + title +
                                 "\r\n[environ]\r\nsearchdbfile=search.mdb\r\nhighwaytolldbfile=toll.mdb\r\n"
                                 "serialfile=Kivbook.srl\r\nblrpath=C:\\KIV\\Data\r\n" + environ);
        BookBytes book;
        book.title = title;
        m_machine.Write(folder + "\\Kivbook.srl", Text(BookArchiveWriter().Format2(book)));
        return ini;
    }

    // An area without a cache: its description, one layer of one page,
    // whose sheet lies in the data folder (left out when writeSheet is
    // false).
    std::string DescribedArea(const std::string& folder, const std::string& title, const std::string& dataFolder,
                              bool writeSheet = true, const std::string& environ = "") const
    {
        const std::string ini = folder + "\\kivbook.ini";
        // No serialfile is named unless environ brings one. The default position matches the sheet
        // from WriteSheet: 35/54/0 is 35 + 54/60 = 35.9 degrees and 139/48/0 is 139.8.
        m_machine.Write(ini, "[kivbook]\r\ntitle=" + title +
                                 "\r\nsubtitle=s\r\ncreator=c\r\ndetails=d\r\nversion=2.1\r\nprojecode=0\r\n"
                                 "projelat=36/0/0\r\nprojelong=139/50/0\r\nprojefactor=0.9999\r\ndefscale=25000\r\n"
                                 "deflat=35/54/0\r\ndeflong=139/48/0\r\npixel=96\r\n"
                                 "[environ]\r\nlayerlist=" + folder + "\\Layer.Lst\r\nmaplistpath=" + folder +
                                 "\\Maps\r\nblrpath=" + dataFolder +
                                 "\r\nsearchdbfile=search.mdb\r\nhighwaytolldbfile=toll.mdb\r\n" + environ);
        // The files form a chain: layerlist names Layer.Lst, its line names main.lst under
        // maplistpath, and that names a.blr under blrpath. Renaming one means changing the file
        // that points to it.
        m_machine.Write(folder + "\\Layer.Lst", "25000 main main.lst\r\n");
        m_machine.Write(folder + "\\Maps\\main.lst", "533945 0 a.blr\r\n");
        if (writeSheet)
            WriteSheet(dataFolder);
        return ini;
    }

    // Kept apart from DescribedArea so that a test can supply the sheet later, as the CD-ROM test
    // does from inside its message box answerer.
    void WriteSheet(const std::string& dataFolder) const
    {
        // 35.9 and 139.8 have no exact binary form, so the products are rounded, not truncated.
        // They come to 129240000 and 503280000, well within 32 bits.
        m_machine.Write(dataFolder + "\\a.blr",
                        Text(PlacedSheet(static_cast<std::int32_t>(std::lround(35.9 * kMsec)),
                                         static_cast<std::int32_t>(std::lround(139.8 * kMsec)))));
    }

    // googletest builds a new fixture for each test, so files and registry entries don't carry
    // over between them. Q is the CD-ROM drive that the disc test relies on.
    TestMachine m_machine{{{'C', "fixed"}, {'Q', "cdrom"}}};
};

TEST_F(BookShelfTest, InstalledAreasComeFromTheRegistryInTheOrderOfTheirSubkeys)
{
    // The areas are listed out of order on purpose, since the result must follow the subkeys. The
    // digits after "kv" up to the hyphen, with a 0 appended, make the code: kv101-xyz becomes
    // KIV1010. Of the seven subkeys three give nothing and two share KIV30, which leaves three
    // names. KIV1010 stands before KIV30 because the order is by text, not by number.
    m_machine.SetRegistry(InstallationKeys({
        {"kv3-b", CachedArea("C:\\KIV\\Area3b", "Area 3b")},  // after kv3-a, the same code
        {"kv3-a", CachedArea("C:\\KIV\\Area3", "Area 3")},
        {"KV1-B", CachedArea("C:\\KIV\\Area1", "Area 1")},
        {"kv101-xyz", CachedArea("C:\\KIV\\Area101", "Area 101")},
        {"other", CachedArea("C:\\KIV\\Other", "Other")},  // no "kv"
        {"kv2-broken", "C:\\KIV\\None\\kivbook.ini"},      // no INI file
        {"kv4-novalue", ""},                               // no value group
    }));
    m_machine.Write("C:\\KIV\\Kiv.ini", "[environ]\r\nblrpalettelist=Palette.lst\r\n");
    // A line longer than 255 bytes is read whole, as the program reads it.
    const std::string far = "Pal\\" + std::string(250, 'f') + "\\far.pal";
    // Only day, night and far may survive: the first night line is commented out, lost.pal is
    // never written, and "alone" has no file name. The far line is 4 + 262 = 266 characters long,
    // past the 255 mark.
    m_machine.Write("C:\\KIV\\Palette.lst",
                    "# name file\r\nday day.pal\r\n#night night.pal\r\nnight Pal\\night.pal\r\nlost lost.pal\r\n"
                    "\r\nalone\r\nfar " + far + "\r\n");
    m_machine.Write("C:\\KIV\\day.pal", Text(PaletteFileBytes({0x102030})));
    m_machine.Write("C:\\KIV\\Pal\\night.pal", Text(PaletteFileBytes({0x405060})));
    m_machine.Write("C:\\KIV\\" + far, Text(PaletteFileBytes({0x708090})));

    // The registry, INI files, caches and palettes are all in place before this, because the
    // constructor does the listing.
    const CKivBookShelf shelf(kKey, "Directories", "inifile");
    EXPECT_EQ(shelf.m_strIniFile, "C:\\KIV\\Kiv.ini");
    EXPECT_EQ(Names(*shelf.m_pInstalled), (std::vector<std::string>{"KIV10", "KIV1010", "KIV30"}));
    EXPECT_EQ(Names(*shelf.m_pUser), std::vector<std::string>{});
    EXPECT_EQ(TitleOf(shelf.GetEntryData("KIV10")), "Area 1");
    EXPECT_EQ(TitleOf(shelf.GetEntryData("KIV1010")), "Area 101");
    EXPECT_EQ(TitleOf(shelf.GetEntryData("KIV30")), "Area 3b") << "one name a code, the last subkey's area";
    EXPECT_EQ(TitleOf(shelf.GetEntryData("kiv30")), "none") << "codes are looked up as they are kept";
    EXPECT_EQ(TitleOf(shelf.GetEntryData("KIV20")), "none");

    EXPECT_EQ(shelf.m_strPaletteListFile, "C:\\KIV\\Palette.lst");
    std::vector<std::string> palettes;
    // GetNext returns the current palette and moves pos on; pos becomes null after the last one,
    // which ends the loop.
    for (POSITION pos = shelf.GetPaletteList().GetHeadPosition(); pos;)
        palettes.push_back(shelf.GetPaletteList().GetNext(pos)->m_strName.str());
    EXPECT_EQ(palettes, (std::vector<std::string>{"day", "night", "far"}));
}

TEST_F(BookShelfTest, WithoutTheInstallationNothingIsKnown)
{
    // No registry has been set, so the key itself is absent. The shelf must still construct, with
    // an empty installed table rather than a null one.
    const CKivBookShelf empty(kKey, "Directories", "inifile");
    EXPECT_EQ(empty.m_strIniFile, "");
    EXPECT_TRUE(empty.GetPaletteList().IsEmpty());
    EXPECT_EQ(Names(*empty.m_pInstalled), std::vector<std::string>{});

    // The key without its INI file: areas, but no palettes.
    m_machine.SetRegistry(InstallationKeys({{"kv3-a", CachedArea("C:\\KIV\\Area3", "Area 3")}}));
    // The key still has its inifile value naming C:\KIV\Kiv.ini, but that file was not written.
    // The areas don't depend on it.
    CKivBookShelf shelf(kKey, "Directories", "inifile");
    EXPECT_TRUE(shelf.GetPaletteList().IsEmpty());
    EXPECT_EQ(Names(*shelf.m_pInstalled), std::vector<std::string>{"KIV30"});
    // An unknown code is answered by null and false, not by an exception.
    EXPECT_EQ(shelf.OpenBook("KIV99"), nullptr);
    EXPECT_FALSE(shelf.CloseBook("KIV99"));
}

TEST_F(BookShelfTest, AnAreaWithoutACacheIsBuiltFromItsDescriptionAndCachedOnce)
{
    // gone.srl is named but never written, so the listing has to fall back on the description.
    const std::string ini =
        DescribedArea("C:\\KIV\\Area5", "Area 5", "C:\\KIV\\Area5\\Data", true, "serialfile=gone.srl\r\n");
    m_machine.SetRegistry(InstallationKeys({{"kv5-d", ini}}));
    {
        // The inner block ends this shelf's life before the second one is made, so the second can
        // draw only on what was left on disk.
        CKivBookShelf shelf(kKey, "Directories", "inifile");
        EXPECT_EQ(TitleOf(shelf.GetEntryData("KIV50")), "Area 5");
        EXPECT_NE(m_machine.Read(ini).find("serialfile=C:\\KIV\\Area5\\Kivbook.srl"), std::string::npos)
            << "the named cache that was gone is replaced by the new one";
        // Four 0xFF bytes at the start mark the current cache format. The old-format test uses the
        // same check to see that a file was really rewritten.
        EXPECT_EQ(m_machine.Read("C:\\KIV\\Area5\\Kivbook.srl").substr(0, 4), std::string(4, '\xFF'));
        CKivBook* book = shelf.OpenBook("KIV50");
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->m_layers.GetCount(), 1);
        EXPECT_TRUE(shelf.CloseBook("KIV50"));
    }

    // The next time the cache is read and the description not needed.
    m_machine.Remove("C:\\KIV\\Area5\\Layer.Lst");
    CKivBookShelf shelf(kKey, "Directories", "inifile");
    EXPECT_EQ(TitleOf(shelf.GetEntryData("KIV50")), "Area 5");
    ASSERT_NE(shelf.OpenBook("KIV50"), nullptr);
}

TEST_F(BookShelfTest, ACacheOfTheOldFormatIsReplacedOnceTheNewOneIsWritten)
{
    struct Case {
        const char* oldName;
        bool oldRemains;
    };
    // The new cache is written as Kivbook.srl. An old.srl beside it is then removed, whereas an
    // old Kivbook.srl is overwritten in place, so its name still exists afterwards although its
    // old contents are gone.
    const Case cases[] = {{"old.srl", false}, {"Kivbook.srl", true}};
    BookBytes book;
    book.title = "Old";
    LayerBytes layer;
    layer.blocks = {BlockBytes()};
    book.layers = {layer};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldName);
        const std::string ini = "C:\\KIV\\Old\\kivbook.ini";
        // No title is given here, so the title "Old" expected below can come only from the
        // archive.
        m_machine.Write(ini, std::string("[kivbook]\r\nversion=2.1\r\n[environ]\r\nsearchdbfile=s\r\n"
                                         "highwaytolldbfile=t\r\nserialfile=") +
                                 c.oldName + "\r\n");
        const std::string oldCache = std::string("C:\\KIV\\Old\\") + c.oldName;
        m_machine.Write(oldCache, Text(BookArchiveWriter().Format1(book)));

        // Loading the information alone is enough to trigger the conversion. LoadBook below then
        // reads the new file, and its one layer shows that the layers were carried over.
        EXPECT_EQ(TitleOf(LoadBookInfo(ini.c_str()).get()), "Old");
        EXPECT_NE(m_machine.Read(ini).find("serialfile=C:\\KIV\\Old\\Kivbook.srl"), std::string::npos);
        EXPECT_EQ(m_machine.Read("C:\\KIV\\Old\\Kivbook.srl").substr(0, 4), std::string(4, '\xFF'));
        EXPECT_EQ(m_machine.Exists(oldCache), c.oldRemains);
        const std::unique_ptr<CKivBook> loaded = LoadBook(ini.c_str());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->m_layers.GetCount(), 1);
        m_machine.Remove("C:\\KIV\\Old\\Kivbook.srl");
    }
}

// A damaged or unreadable cache costs only a rebuild, whether the listing
// or the first opening finds it: the book is built from its description
// and the cache written anew in place of the bad one. Where no cache can
// be written the INI file names none and the book is built from its
// description at each listing and opening.
TEST_F(BookShelfTest, ADamagedCacheGivesWayToTheDescriptionAndIsReplaced)
{
    const std::string cache = "C:\\KIV\\Area5\\Kivbook.srl";
    struct Case {
        const char* what;
        bool atListing;  // damaged before the listing, else between it and the opening
        std::function<void(const TestMachine&)> damage;
        bool replaced;  // whether a cache can be written in its place
    };
    // Ten bytes keep the four 0xFF bytes of the format mark, so the file still starts like a
    // current cache and fails only further in.
    const auto cutShort = [&](const TestMachine& machine) { machine.Write(cache, machine.Read(cache).substr(0, 10)); };
    // A folder under the cache's name can be neither read nor written as a file. Native gives the
    // host path that create_directories needs.
    const auto folder = [&](const TestMachine& machine) {
        machine.Remove(cache);
        std::filesystem::create_directories(machine.Native(cache));
    };
    const Case cases[] = {
        {"cut short before the listing", true, cutShort, true},
        {"cut short after the listing", false, cutShort, true},
        {"a folder in its place", true, folder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left behind, so each case starts without a cache.
        m_machine.Remove("C:\\KIV\\Area5");
        const std::string ini = DescribedArea("C:\\KIV\\Area5", "Area 5", "C:\\KIV\\Area5\\Data");
        m_machine.SetRegistry(InstallationKeys({{"kv5-d", ini}}));
        // This first load builds and writes the undamaged cache, whose bytes are kept to compare
        // with the rebuilt one.
        ASSERT_EQ(TitleOf(LoadBookInfo(ini.c_str()).get()), "Area 5");
        const std::string good = m_machine.Read(cache);
        if (c.atListing)
            c.damage(m_machine);
        // The damage is reported by the constructor or by OpenBook, depending on the case, so one
        // capture spans both. It is collected before the ASSERT, which could otherwise leave the
        // test with the capture still running.
        testing::internal::CaptureStderr();
        CKivBookShelf shelf(kKey, "Directories", "inifile");
        if (!c.atListing)
            c.damage(m_machine);
        EXPECT_EQ(TitleOf(shelf.GetEntryData("KIV50")), "Area 5");
        CKivBook* book = shelf.OpenBook("KIV50");
        const std::string report = testing::internal::GetCapturedStderr();
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->m_layers.GetCount(), 1);
        if (c.replaced) {
            EXPECT_NE(report.find("Kivbook.srl"), std::string::npos) << report;
            // Building twice from the same description must give the same bytes, so anything
            // variable in the archive would break this comparison.
            EXPECT_EQ(m_machine.Read(cache), good);
            EXPECT_NE(m_machine.Read(ini).find("serialfile=" + cache), std::string::npos);
        } else {
            EXPECT_NE(m_machine.Read(ini).find("serialfile=\r\n"), std::string::npos);
            // Closing the only opening drops the book, so the next OpenBook has to build a new one
            // instead of handing back the old.
            EXPECT_TRUE(shelf.CloseBook("KIV50"));
            EXPECT_NE(shelf.OpenBook("KIV50"), nullptr) << "built again";
        }
    }
}

TEST_F(BookShelfTest, BooksAreLoadedAtTheFirstOpeningAndDeletedAtTheLast)
{
    m_machine.SetRegistry(InstallationKeys({{"kv3-a", CachedArea("C:\\KIV\\Area3", "Area 3")}}));
    CKivBookShelf shelf(kKey, "Directories", "inifile");
    // The entry is held through all openings and closings below: these change its count and its
    // book but leave the entry itself in the catalogue.
    const CKivBookEntry* entry = shelf.m_pInstalled->Lookup("KIV30");
    ASSERT_NE(entry, nullptr);

    CKivBook* first = shelf.OpenBook("KIV30");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_strTitle, "Area 3");
    EXPECT_EQ(shelf.OpenBook("KIV30"), first);
    EXPECT_EQ(entry->m_nRefs, 2);
    EXPECT_TRUE(shelf.CloseBook("KIV30"));
    EXPECT_EQ(entry->m_pBook.get(), first) << "still open once";
    EXPECT_TRUE(shelf.CloseBook("KIV30"));
    EXPECT_EQ(entry->m_pBook, nullptr);
    // A close without a matching opening is refused, so the count can't fall below zero.
    EXPECT_FALSE(shelf.CloseBook("KIV30"));
    EXPECT_EQ(shelf.OpenBook("kiv30"), nullptr);

    // A cache that cannot be read: nothing opens and nothing is counted, so
    // the next opening tries again.
    const std::string cache = m_machine.Read("C:\\KIV\\Area3\\Kivbook.srl");
    // Unlike the areas made by DescribedArea, this one has no layer list to rebuild from, so the
    // damaged cache makes the opening fail.
    m_machine.Write("C:\\KIV\\Area3\\Kivbook.srl", cache.substr(0, 10));
    testing::internal::CaptureStdout();
    EXPECT_EQ(shelf.OpenBook("KIV30"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "KivBook Serial in Exception\n");
    EXPECT_EQ(entry->m_nRefs, 0);
    EXPECT_FALSE(shelf.CloseBook("KIV30"));
    m_machine.Write("C:\\KIV\\Area3\\Kivbook.srl", cache);
    EXPECT_NE(shelf.OpenBook("KIV30"), nullptr);
    // One, not two: the failed attempt left no trace in the count.
    EXPECT_EQ(entry->m_nRefs, 1);
}

TEST_F(BookShelfTest, UserAreasAreFiledOncePerCodeAndNotChangedWhileOpen)
{
    m_machine.SetRegistry(InstallationKeys({{"kv3-a", CachedArea("C:\\KIV\\Area3", "Area 3")}}));
    const std::string north = CachedArea("C:\\KIV\\North", "North");
    const std::string south = CachedArea("C:\\KIV\\South", "South");
    CKivBookShelf shelf(kKey, "Directories", "inifile");
    CKivBookCatalog& user = *shelf.m_pUser;

    // The code is given in lower case and filed as KIV70. AddBook and RemoveBook fold case, while
    // lookups and openings take the code as it is.
    EXPECT_TRUE(shelf.AddBook("kiv70", north.c_str()));
    EXPECT_TRUE(shelf.AddBook("KIV80", south.c_str()));
    EXPECT_EQ(Names(user), (std::vector<std::string>{"KIV70", "KIV80"}));
    EXPECT_EQ(TitleOf(shelf.GetEntryData("KIV70")), "North");

    // Again under a code already filed: in its place, listed once.
    EXPECT_TRUE(shelf.AddBook("Kiv70", south.c_str()));
    EXPECT_EQ(Names(user), (std::vector<std::string>{"KIV70", "KIV80"}));
    EXPECT_EQ(TitleOf(shelf.GetEntryData("KIV70")), "South");

    // An installed code is answered by the installed area.
    EXPECT_TRUE(shelf.AddBook("KIV30", north.c_str()));
    EXPECT_EQ(TitleOf(shelf.GetEntryData("KIV30")), "Area 3");

    // While open, the area is neither replaced nor removed.
    ASSERT_NE(shelf.OpenBook("KIV70"), nullptr);
    EXPECT_FALSE(shelf.AddBook("KIV70", north.c_str()));
    EXPECT_FALSE(shelf.RemoveBook("kiv70"));
    EXPECT_EQ(TitleOf(shelf.GetEntryData("KIV70")), "South");
    EXPECT_TRUE(shelf.CloseBook("KIV70"));

    EXPECT_TRUE(shelf.RemoveBook("kiv70"));
    EXPECT_EQ(Names(user), (std::vector<std::string>{"KIV80", "KIV30"}));
    EXPECT_EQ(TitleOf(shelf.GetEntryData("KIV70")), "none");
    EXPECT_FALSE(shelf.RemoveBook("KIV70"));

    // An INI file that cannot be read changes nothing.
    EXPECT_THROW(shelf.AddBook("KIV80", "C:\\KIV\\None\\kivbook.ini"), CINIFileException);
    EXPECT_EQ(TitleOf(shelf.GetEntryData("KIV80")), "South");
}

TEST_F(BookShelfTest, AnAreaOnACdRomWaitsForTheDiscOrIsSkipped)
{
    // The sheet is left out, so Q:\DATA does not exist yet, as if the disc were not in the drive.
    const std::string ini = DescribedArea("C:\\KIV\\Disc", "Disc area", "Q:\\DATA", false);
    CKivBookShelf shelf(kKey, "Directories", "inifile");

    std::vector<CMessageBoxRequest> asked;
    SetMessageBoxAnswerer([&asked](const CMessageBoxRequest& request) {
        asked.push_back(request);
        return IDCANCEL;
    });
    try {
        // Cancel must surface as an exception; a normal return reaches FAIL.
        shelf.AddBook("KIVCD", ini.c_str());
        FAIL() << "added";
    } catch (const CINIFileException& e) {
        EXPECT_EQ(e.m_cause, 7);
    }
    // Exactly one request: Cancel ends the matter without asking again.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.Find("Disc area"), -1);
    EXPECT_NE(asked[0].text.Find("CD-ROM"), -1);
    // The low four bits of the type hold the button set; the mask drops icon and default-button
    // flags.
    EXPECT_EQ(asked[0].nType & 0xF, static_cast<UINT>(MB_RETRYCANCEL));
    EXPECT_EQ(Names(*shelf.m_pUser), std::vector<std::string>{});

    // Retry asks again until the data folder is there.
    asked.clear();
    // The request is recorded before the count is tested. The first Retry finds the folder still
    // missing, and during the second request the sheet is written, so that Retry succeeds after
    // two requests in all.
    SetMessageBoxAnswerer([this, &asked](const CMessageBoxRequest& request) {
        asked.push_back(request);
        if (asked.size() == 2)
            WriteSheet("Q:\\DATA");
        return IDRETRY;
    });
    EXPECT_TRUE(shelf.AddBook("KIVCD", ini.c_str()));
    EXPECT_EQ(asked.size(), 2u);
    const CKivBookEntry* entry = shelf.m_pUser->Lookup("KIVCD");
    ASSERT_NE(entry, nullptr);
    // The entry keeps only the root of the drive, taken from the data folder Q:\DATA.
    EXPECT_EQ(entry->m_strCdDrive, "Q:\\");
    EXPECT_EQ(TitleOf(entry->m_pBookInfo.get()), "Disc area");
}

} // namespace
