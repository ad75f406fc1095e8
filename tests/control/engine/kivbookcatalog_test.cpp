// The second-edition control's books over a machine of the test's own
// (drive C: fixed, E: a CD-ROM drive): a book's settings by its version,
// filing, replacing and removing books, data roots and drive changes, the
// registry walk, the CD-ROM request, and the shelf's environment.

#include "control/engine/kivbookcatalog.h"
#include "control/engine/kivbooksettings.h"
#include "control/engine/kivbookshelf.h"
#include "control/engine/kivcatalogentry.h"

#include "foundation/inifile.h"
#include "foundation/kivbook.h"
#include "platform/profile/profile.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"
#include "support/cataloguenames.h"
#include "support/kivfiles.h"
#include "support/messageboxrecorder.h"
#include "support/secondeditionbook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vstrnct2;

// A book that isn't filed gives "none", so the comparison fails with a readable text instead of a
// null pointer being followed.
std::string TitleOf(const CKivBookInfo* info) { return info ? info->m_strTitle.str() : "none"; }

// Each test starts with a new machine, writes its books there as INI files with what they name,
// and hands the INI paths to a catalogue or shelf of its own. No filed book, open count or
// registry key passes from one test to the next.
class BookCatalogTest : public ::testing::Test {
protected:
    // Writes the book and returns the path of its INI file, ready for AddEntry. The defaults give
    // a version 2.1 book with complete search values; a test passes its own environ lines to leave
    // some out or to move a file to another drive.
    std::string Book(const std::string& folder, const std::string& title, const std::string& environ = kSearchFiles,
                     const std::string& version = "2.1") const
    {
        return SecondEditionBook(m_machine, folder, title, environ, version);
    }

    // The kinds matter as much as the letters: paths on E: give a book a data root, paths on C:
    // don't, and a letter outside the two stands for a drive that doesn't exist.
    TestMachine m_machine{{{'C', "fixed"}, {'E', "cdrom"}}};
};

TEST_F(BookCatalogTest, SettingsReadTheSearchValuesOfTheBooksVersion)
{
    const struct {
        const char* version;
        const char* environ;
        int major;
        int minor;
        const char* searchFile;
        const char* searchDbFile;
        bool setUpAgain;
    } kCases[] = {
        {"3.0", kSearchDatabase, 3, 0, "", "C:\\MAP\\Search.mdb", true},
        {"2.1", kSearchFiles, 2, 1, "C:\\MAP\\Search.dat", "", false},
        {"2.0", kSearchFiles, 2, 0, "C:\\MAP\\Search.dat", "", true},
        // Past 32 bits: the range's end, not the 2 or 1 of the low bits.
        {"4294967298.1", kSearchDatabase, 2147483647, 1, "", "C:\\MAP\\Search.mdb", true},
        {"2.4294967297", kSearchFiles, 2, 2147483647, "C:\\MAP\\Search.dat", "", true},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.version);
        // The file is written anew with the flag at 1 for each case, so a 0 found afterwards was
        // put there by the settings and isn't left over from the case before.
        m_machine.Write("C:\\MAP\\Kiv.ini", std::string("[kivbook]\r\nversion=") + test.version +
                                                "\r\n[environ]\r\nusersetupflag=1\r\n" + test.environ);
        const CKivBookSettings settings("C:\\MAP\\Kiv.ini");
        EXPECT_EQ(settings.m_nVersionMajor, test.major);
        EXPECT_EQ(settings.m_nVersionMinor, test.minor);
        EXPECT_EQ(settings.m_strSearchFile.str(), test.searchFile);
        EXPECT_EQ(settings.m_strSearchDbFile.str(), test.searchDbFile);
        EXPECT_EQ(settings.m_strInternetGenre.IsEmpty(), test.major >= 3);
        // From major version 3 on the search path is the database, below that the search file; the
        // other of the two stays empty.
        EXPECT_EQ(settings.GetSearchPath().str(), test.major >= 3 ? test.searchDbFile : test.searchFile);
        // Reading the settings can write to the file. Only 2.1 keeps the flag at 1: 2.0 and the
        // clamped 2.x case are reset too, so the minor number counts as well as the major.
        const std::string written = m_machine.Read("C:\\MAP\\Kiv.ini");
        EXPECT_EQ(written.find("usersetupflag=0") != std::string::npos, test.setUpAgain) << written;
    }
}

TEST_F(BookCatalogTest, SettingsWithoutTheVersionsSearchValuesAreRefused)
{
    // The last row writes "version=" with nothing after it, so an empty value is refused in the
    // same way as an absent one.
    const struct {
        const char* version;
        const char* environ;
    } kCases[] = {
        {"2.1", kSearchDatabase},                                                   // no search file
        {"2.1", "searchfile=a\r\ninternetlist=b\r\n"},                              // no internet genre
        {"3.0", kSearchFiles},                                                      // no search database
        {"", kSearchFiles},                                                         // no version
    };
    for (const auto& test : kCases) {
        m_machine.Write("C:\\MAP\\Kiv.ini",
                        std::string("[kivbook]\r\nversion=") + test.version + "\r\n[environ]\r\n" + test.environ);
        try {
            CKivBookSettings settings("C:\\MAP\\Kiv.ini");
            // Reached only if the constructor returns, which would mean that incomplete settings
            // were accepted.
            ADD_FAILURE() << test.environ;
        } catch (const CINIFileException& e) {
            // The cause is checked too, so an INI failure of another kind doesn't pass for a
            // missing value.
            EXPECT_EQ(e.m_cause, CINIFileException::valueMissing);
        }
    }
}

TEST_F(BookCatalogTest, BooksAreFiledUnderTheirUpperCasedCodeOnce)
{
    CKivBookCatalog catalogue;
    // Filed as "kiv20", listed as "KIV20" and found as "Kiv20": the code is folded both when
    // filing and when looking up.
    EXPECT_TRUE(catalogue.AddEntry("kiv20", Book("C:\\A", "first").c_str()));
    EXPECT_EQ(CatalogueNames(catalogue), (std::vector<std::string>{"KIV20"}));
    EXPECT_EQ(TitleOf(catalogue.GetEntryData("Kiv20")), "first");

    // Filed again: the newer book in its place, the code still once.
    EXPECT_TRUE(catalogue.AddEntry("KIV20", Book("C:\\B", "second").c_str()));
    EXPECT_EQ(catalogue.GetCount(), 1);
    EXPECT_EQ(TitleOf(catalogue.GetEntryData("KIV20")), "second");
    // The entry's info is the path of its INI file, so it must change along with the title when a
    // book is replaced.
    EXPECT_EQ(catalogue.GetEntryInfo("KIV20")->str(), "C:\\B\\Kiv.ini");

    // Not while the book filed under it is open: its users keep it.
    ASSERT_NE(catalogue.OpenBook("KIV20"), nullptr);
    EXPECT_FALSE(catalogue.AddEntry("KIV20", Book("C:\\C", "third").c_str()));
    EXPECT_EQ(TitleOf(catalogue.GetEntryData("KIV20")), "second");
    EXPECT_FALSE(catalogue.RemoveEntry("KIV20"));
    // Brings the open count back to 0; without this the removal below would be refused like the
    // one before.
    EXPECT_TRUE(catalogue.CloseBook("KIV20"));

    EXPECT_TRUE(catalogue.RemoveEntry("kiv20"));
    EXPECT_FALSE(catalogue.RemoveEntry("kiv20"));
    EXPECT_EQ(catalogue.GetCount(), 0);
    // Starts with text in it, so the test can tell that a failed GetName empties the string and
    // doesn't just leave it alone.
    CString name = "left";
    EXPECT_FALSE(catalogue.GetName(0, name));
    EXPECT_TRUE(name.IsEmpty());
}

TEST_F(BookCatalogTest, BooksThatCannotBeReadAreNotFiled)
{
    // The version and search values are complete, so the settings alone would be accepted; the
    // refusal has to come from the lack of any book behind them.
    m_machine.Write("C:\\NODESC\\Kiv.ini", "[kivbook]\r\nversion=2.1\r\n[environ]\r\n" + std::string(kSearchFiles));
    const struct {
        const char* name;
        std::string ini;
    } kCases[] = {
        {"no INI file", "C:\\NONE\\Kiv.ini"},
        {"no internet genre", Book("C:\\D", "d", "searchfile=a\r\ninternetlist=b\r\n")},
        {"no archive and no description", "C:\\NODESC\\Kiv.ini"},
    };
    CKivBookCatalog catalogue;
    // With KIV10 already filed, each unreadable book is tried both as a replacement and under a
    // new code. The catalogue is shared by all cases, so damage done by one would show in those
    // after it.
    ASSERT_TRUE(catalogue.AddEntry("KIV10", Book("C:\\A", "kept").c_str()));
    for (const auto& test : kCases) {
        // A failed replacement must leave the old book filed, so the old entry may go only once
        // the new book has been read.
        EXPECT_FALSE(catalogue.AddEntry("KIV10", test.ini.c_str())) << test.name;
        EXPECT_FALSE(catalogue.AddEntry("KIV11", test.ini.c_str())) << test.name;
        EXPECT_EQ(CatalogueNames(catalogue), (std::vector<std::string>{"KIV10"})) << test.name;
        EXPECT_EQ(TitleOf(catalogue.GetEntryData("KIV10")), "kept") << test.name;
    }
}

TEST_F(BookCatalogTest, ABookOpenedTwiceIsLoadedOnceAndFreedAtTheLastClose)
{
    CKivBookCatalog catalogue;
    ASSERT_TRUE(catalogue.AddEntry("KIV10", Book("C:\\A", "a").c_str()));
    CKivBook* book = catalogue.OpenBook("kiv10");
    ASSERT_NE(book, nullptr);
    // The same pointer comes back and the open count is now 2, so two closes are needed.
    EXPECT_EQ(catalogue.OpenBook("KIV10"), book);
    EXPECT_TRUE(catalogue.CloseBook("KIV10"));
    // Lookup gives the open book without counting as an opening; if it did count, the next close
    // would not be the last. The count goes 2, 1, 0, and at 0 Lookup gives null.
    EXPECT_EQ(catalogue.Lookup("KIV10"), book);
    EXPECT_TRUE(catalogue.CloseBook("KIV10"));
    EXPECT_EQ(catalogue.Lookup("KIV10"), nullptr);
    // A close without a matching open is refused, so the count can't fall below zero and upset a
    // later open.
    EXPECT_FALSE(catalogue.CloseBook("KIV10"));
    EXPECT_EQ(catalogue.OpenBook("KIV99"), nullptr);
}

TEST_F(BookCatalogTest, DataRootsAndDriveChanges)
{
    // Either the book's folder or its search file on the CD-ROM drive is enough to give the root
    // "E:\". With everything on the fixed drive the root is an empty string.
    const struct {
        const char* name;
        std::string folder;
        std::string environ;
        const char* root;
    } kCases[] = {
        {"images on the CD-ROM", "E:\\MAP", kSearchFiles, "E:\\"},
        {"search file on the CD-ROM", "C:\\MAP", "searchfile=E:\\S.dat\r\ninternetlist=a\r\ninternetgenre=b\r\n",
         "E:\\"},
        {"all on the fixed drive", "C:\\MAP", kSearchFiles, ""},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.name);
        CKivBookCatalog catalogue;
        ASSERT_TRUE(catalogue.AddEntry("KIV10", Book(test.folder, "a", test.environ).c_str()));
        EXPECT_EQ(catalogue.GetEntryPath("KIV10")->str(), test.root);
        EXPECT_FALSE(catalogue.GetDriveChanged("KIV10"));
    }

    // The letter alone, with a colon or with a backslash all lead to the same root, "E:\". A
    // refused change leaves both the root and the changed flag as they were.
    const struct {
        const char* drive;
        BOOL changed;
        const char* root;
    } kChanges[] = {
        {"C", FALSE, ""},       // a fixed drive
        {"E", TRUE, "E:\\"},    // the CD-ROM drive
        {"E:", TRUE, "E:\\"},
        {"E:\\", TRUE, "E:\\"},
        {"Z", FALSE, ""},       // no such drive
    };
    for (const auto& test : kChanges) {
        SCOPED_TRACE(test.drive);
        CKivBookCatalog catalogue;
        // A new catalogue for every row, since a change accepted in one row would otherwise still
        // be set in the next.
        ASSERT_TRUE(catalogue.AddEntry("KIV10", Book("C:\\MAP", "a").c_str()));
        EXPECT_EQ(catalogue.ChangeDrive("KIV10", test.drive), test.changed);
        EXPECT_EQ(catalogue.GetEntryPath("KIV10")->str(), test.root);
        EXPECT_EQ(catalogue.GetDriveChanged("KIV10"), test.changed);
    }
    CKivBookCatalog empty;
    EXPECT_FALSE(empty.ChangeDrive("KIV10", "E"));
    // An unknown code gives a null pointer, while a filed book without a root gives an empty
    // string, so callers must check the pointer before reading it.
    EXPECT_EQ(empty.GetEntryPath("KIV10"), nullptr);
}

// An INI file naming its archive and images relative to itself, as the
// program and the 98 control read it too: the archive is read wherever the
// control was started, the file left as it was, and the images' disc is
// the INI file's.
TEST_F(BookCatalogTest, PathsInABooksIniFileAreTakenFromItsFolder)
{
    const std::string ini = Book("E:\\MAP", "relative");
    // These two lines replace the paths of the archive and the images with relative ones; the INI
    // file's own path stays absolute.
    WritePrivateProfileString("environ", "serialfile", "Kivbook.srl", ini.c_str());
    WritePrivateProfileString("environ", "blrpath", "BLR", ini.c_str());
    // Read after the two changes, so the comparison at the end covers only what the catalogue does
    // to the file.
    const std::string written = m_machine.Read(ini);
    CKivBookCatalog catalogue;
    ASSERT_TRUE(catalogue.AddEntry("KIV10", ini.c_str()));
    EXPECT_EQ(TitleOf(catalogue.GetEntryData("KIV10")), "relative");
    // "BLR" names no drive, so this root can only have come from the folder of the INI file.
    EXPECT_EQ(catalogue.GetEntryPath("KIV10")->str(), "E:\\");
    ASSERT_NE(catalogue.OpenBook("KIV10"), nullptr);
    EXPECT_EQ(m_machine.Read(ini), written);
}

TEST_F(BookCatalogTest, TheRegistryWalkFilesTheKvSubkeys)
{
    // The bracket is left open so that each subkey can be added before it is closed.
    const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV20";
    // Only the first subkey gives a book. "Other" has a readable book but doesn't begin with KV,
    // "kv3-broken" names an INI file that doesn't exist, and "KV2-NoValue" has no Directories key.
    // The code comes from the digits after KV with a 0 added: KV101 becomes KIV1010.
    m_machine.SetRegistry(key + "\\KV101-Kanto\\Directories]\r\n" + RegValue("inifile", Book("C:\\A", "kanto")) +
                          key + "\\Other\\Directories]\r\n" + RegValue("inifile", Book("C:\\B", "other")) + key +
                          "\\kv3-broken\\Directories]\r\n" + RegValue("inifile", "C:\\NONE\\Kiv.ini") + key +
                          "\\KV2-NoValue]\r\n\r\n");
    CKivBookCatalog catalogue;
    catalogue.Build("SOFTWARE\\KORU\\KIV20", "Directories", "inifile");
    EXPECT_EQ(CatalogueNames(catalogue), (std::vector<std::string>{"KIV1010"}));
    EXPECT_EQ(TitleOf(catalogue.GetEntryData("KIV1010")), "kanto");

    CKivBookCatalog none;
    // A root key that doesn't exist leaves the catalogue empty and raises no error.
    none.Build("SOFTWARE\\KORU\\NONE", "Directories", "inifile");
    EXPECT_EQ(none.GetCount(), 0);
}

// A book without an archive whose images are on a missing CD-ROM: the
// control's own request, which a Cancel answers by not filing the book.
TEST_F(BookCatalogTest, TheCdRomRequestIsTheControlsAndCancelFilesNothing)
{
    m_machine.Write("C:\\CD\\Kiv.ini", "[kivbook]\r\nversion=2.1\r\ntitle=Kanto\r\n[environ]\r\nblrpath=E:\\BLR\r\n" +
                                           std::string(kSearchFiles));
    // Has to be in place before AddEntry, which asks while it runs; the recorder answers with
    // Cancel and keeps the text and type of each request.
    const wintest::MessageBoxRecorder asked(IDCANCEL);
    CKivBookCatalog catalogue;
    EXPECT_FALSE(catalogue.AddEntry("KIV10", "C:\\CD\\Kiv.ini"));
    EXPECT_EQ(catalogue.GetCount(), 0);
    // Exactly one request: Cancel ends the attempt, where Retry would look for the disc again.
    ASSERT_EQ(asked.Texts().size(), 1u);
    EXPECT_EQ(asked.Texts()[0], "ｳﾞｨｽﾄﾗｰﾉ Kanto の CD-ROM を挿入後、再試行ボタンを押してください。\r\n"
                                "キャンセルボタンを押すと、この地域の読み込みをスキップします。");
    // The low four bits of a message box type hold its set of buttons; the mask leaves out the
    // icon and the other flags.
    EXPECT_EQ(asked.Types()[0] & 0xF, static_cast<UINT>(MB_RETRYCANCEL));
}

TEST_F(BookCatalogTest, TheShelfReadsItsEnvironmentAndPalettes)
{
    // Everything the shelf reads has to be written before it is built, because its constructor
    // loads the environment and the palettes and walks the registry.
    m_machine.Write("C:\\KIV\\Kiv.ini", "[kivbook]\r\nversion=2.1\r\n[environ]\r\nversion=2.1\r\n"
                                        "mpsstockfile=C:\\KIV\\Genre.stk\r\nblrpalettelist=C:\\KIV\\pal.lst\r\n");
    // The line beginning with # is not an entry, so the list gives two palettes. Their file names
    // are relative to the list's folder.
    m_machine.Write("C:\\KIV\\pal.lst", "# name, file\r\nDay day.pal\r\nNight night.pal\r\n");
    m_machine.Write("C:\\KIV\\day.pal", AsText(PaletteFileBytes({0x0000FF})));
    m_machine.Write("C:\\KIV\\night.pal", AsText(PaletteFileBytes({0xFF0000})));
    const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV20";
    // The shelf's own INI file is a value directly under the root key, while the installed books
    // hang below it in KV subkeys. KV9 is filed as KIV90.
    m_machine.SetRegistry(key + "]\r\n" + RegValue("inifile", "C:\\KIV\\Kiv.ini") + key +
                          "\\KV9-Sample\\Directories]\r\n" + RegValue("inifile", Book("C:\\A", "installed")));

    CKivBookShelf shelf("SOFTWARE\\KORU\\KIV20", "Directories", "inifile");
    EXPECT_EQ(shelf.GetPaletteCount(), 2);
    // Both sections started out with 2.1, so a 2.2 anywhere in the file was written by opening the
    // shelf.
    EXPECT_NE(m_machine.Read("C:\\KIV\\Kiv.ini").find("version=2.2"), std::string::npos)
        << "the environment is of version 2.2 once opened";
    EXPECT_EQ(TitleOf(shelf.GetEntryData("KIV90")), "installed");

    // A user's book is filed under the code given here, only upper-cased, without the conversion
    // that the KV subkeys go through. The shelf then finds, opens and closes it through the same
    // calls as an installed one.
    EXPECT_TRUE(shelf.AddBook("user1", Book("C:\\U", "user").c_str()));
    EXPECT_EQ(TitleOf(shelf.GetEntryData("USER1")), "user");
    ASSERT_NE(shelf.OpenBook("USER1"), nullptr);
    EXPECT_FALSE(shelf.RemoveBook("USER1")) << "open";
    EXPECT_TRUE(shelf.CloseBook("USER1"));
    EXPECT_TRUE(shelf.RemoveBook("USER1"));
    // Once removed, the code opens nothing, and closing it is refused as well.
    EXPECT_EQ(shelf.OpenBook("USER1"), nullptr);
    EXPECT_FALSE(shelf.CloseBook("USER1"));

    m_machine.Write("C:\\KIV\\pal.lst", "Day day.pal\r\n");
    // Loading again replaces the palettes and doesn't add to them: the count goes from 2 to 1, not
    // to 3, although night.pal is still on the disk.
    shelf.LoadPaletteList();
    EXPECT_EQ(shelf.GetPaletteCount(), 1);

    // A palette list named relative to the INI file lies beside it.
    WritePrivateProfileString("environ", "blrpalettelist", "pal.lst", "C:\\KIV\\Kiv.ini");
    // Takes a new shelf, whose constructor reads the changed setting. The list still has its one
    // line, so a count of 1 shows that it was found.
    EXPECT_EQ(CKivBookShelf("SOFTWARE\\KORU\\KIV20", "Directories", "inifile").GetPaletteCount(), 1);
}

} // namespace
