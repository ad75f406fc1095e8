// The book shelf: the environment INI named in the registry, the palettes of
// its palette list, the installed books and the books added at run time.

#include "foundation/inifile.h"
#include "foundation/kivbook.h"
#include "foundation/kivbookcatalog.h"
#include "foundation/kivbookshelf.h"
#include "foundation/kivpalettefile.h"
#include "platform/gdi/palette.h"
#include "support/kivbookbytes.h"
#include "support/testbook.h"
#include "support/testmachine.h"

#include "platform/profile/profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The same path stands under HKEY_LOCAL_MACHINE in WriteMachine's registry text. The two spellings
// must agree, or the shelf looks under a key that the fixture never filled.
constexpr const char* kKiv30 = "SOFTWARE\\KORU\\KIV30";

// Entry 0 of a palette, as 0x00RRGGBB.
std::uint32_t FirstColour(const CKivPaletteFile& palette)
{
    // Zeroed first, so a call that copies no entry yields 0, which matches none of the colours
    // expected here.
    PALETTEENTRY entry{};
    palette.m_pPalette->GetPaletteEntries(0, 1, &entry);
    // Red goes into the highest byte, the reverse of a COLORREF: 0x10, 0x20 and 0x30 join to
    // 0x102030.
    return std::uint32_t{entry.peRed} << 16 | std::uint32_t{entry.peGreen} << 8 | entry.peBlue;
}

// GoogleTest makes a new fixture for each test, so each one starts from what WriteMachine writes,
// whatever another test replaced or removed.
class KivBookShelfTest : public ::testing::Test {
protected:
    KivBookShelfTest() { WriteMachine(); }

    // The environment, its palettes, two books and the registry naming the
    // environment and the first book.
    void WriteMachine()
    {
        // The palette list has an absolute path here; ARelativePaletteListLiesBesideTheIniFile
        // covers the relative form.
        m_machine.Write("C:\\KIV\\Kiv.ini", "[environ]\r\n"
                                            "version=2.2\r\n"
                                            "mpsstockfile=C:\\KIV\\stock.mps\r\n"
                                            "blrpalettelist=C:\\KIV\\Palette\\Palette.lst\r\n");
        // No day.pal is written beside this list, so a reader that took the "#Day" line for an
        // entry would ask for a missing file. The blank line before Night shows that reading goes
        // on after it.
        m_machine.Write("C:\\KIV\\Palette\\Palette.lst", "# name file\r\n"
                                                         "Normal Normal.pal\r\n"
                                                         "#Day day.pal\r\n"
                                                         "\r\n"
                                                         "Night night.pal\r\n");
        // The two files differ in their first colour, so a test can tell which file each palette
        // was loaded from.
        m_machine.Write("C:\\KIV\\Palette\\Normal.pal", AsText(PaletteFileBytes({0x102030})));
        m_machine.Write("C:\\KIV\\Palette\\night.pal", AsText(PaletteFileBytes({0x405060})));
        WriteTestBook(m_machine, "C:\\Books\\Kanto", "Kanto");
        // Tokyo gets its files but no registry key. It is thus not installed, and the tests can
        // add it at run time.
        WriteTestBook(m_machine, "C:\\Books\\Tokyo", "Tokyo");
        // The value "inifile" appears twice: on the KIV30 key it names the environment's INI, and
        // under a book's Directories key that book's own INI. The constructor arguments
        // "Directories" and "inifile" must match this text.
        m_machine.SetRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30]\r\n" +
                              RegValue("inifile", "C:\\KIV\\Kiv.ini") +
                              "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30\\KV101-Kanto\\Directories]\r\n" +
                              RegValue("inifile", "C:\\Books\\Kanto\\book.ini"));
    }

    TestMachine m_machine;
};

TEST_F(KivBookShelfTest, TheShelfHoldsTheListedPalettesAndTheInstalledBooks)
{
    // Construction alone does the reading: paths, palettes and installed books are checked below
    // with no further call.
    CKivBookShelf shelf(kKiv30, "Directories", "inifile");
    EXPECT_EQ(shelf.m_strIniPath, "C:\\KIV\\Kiv.ini");
    EXPECT_EQ(shelf.m_strPaletteList, "C:\\KIV\\Palette\\Palette.lst");

    // Comment and blank lines pass; each file lies beside the list.
    ASSERT_EQ(shelf.m_palettes.size(), 2u);
    EXPECT_EQ(shelf.m_palettes[0]->m_strName, "Normal");
    EXPECT_EQ(FirstColour(*shelf.m_palettes[0]), 0x102030u);
    EXPECT_EQ(shelf.m_palettes[1]->m_strName, "Night");
    EXPECT_EQ(FirstColour(*shelf.m_palettes[1]), 0x405060u);

    ASSERT_NE(shelf.GetEntryData("KIV1010"), nullptr);
    EXPECT_EQ(shelf.GetEntryData("KIV1010")->m_strTitle, "Kanto");
    EXPECT_EQ(shelf.m_pAdded->m_names.GetSize(), 0);
    EXPECT_FALSE(shelf.IsAddedBook("KIV1010"));

    // An added book goes to a catalog of its own: GetEntryData finds it, while m_pInstalled still
    // has no entry for it.
    EXPECT_TRUE(shelf.AddBook("KIV30", "C:\\Books\\Tokyo\\book.ini"));
    EXPECT_TRUE(shelf.IsAddedBook("KIV30"));
    EXPECT_EQ(shelf.GetEntryData("KIV30")->m_strTitle, "Tokyo");
    EXPECT_EQ(shelf.m_pInstalled->GetEntryInfo("KIV30"), nullptr);
    // A name in neither catalog gives null and does not count as added.
    EXPECT_EQ(shelf.GetEntryData("KIV990"), nullptr);
    EXPECT_FALSE(shelf.IsAddedBook("KIV990"));

    // A book both installed and added counts as installed.
    EXPECT_TRUE(shelf.AddBook("KIV1010", "C:\\Books\\Tokyo\\book.ini"));
    EXPECT_FALSE(shelf.IsAddedBook("KIV1010"));
    // The installed entry wins the lookup: AddBook succeeded with Tokyo's INI under this name, yet
    // the title is still Kanto.
    EXPECT_EQ(shelf.GetEntryData("KIV1010")->m_strTitle, "Kanto");
}

// A palette list named relative to the environment's INI file lies beside
// it, for the program as for both map controls.
TEST_F(KivBookShelfTest, ARelativePaletteListLiesBesideTheIniFile)
{
    // Changes this one key and leaves the others in place. It has to come before the shelf is
    // built, since the constructor reads the INI.
    WritePrivateProfileString("environ", "blrpalettelist", "Palette\\Palette.lst", "C:\\KIV\\Kiv.ini");
    CKivBookShelf shelf(kKiv30, "Directories", "inifile");
    EXPECT_EQ(shelf.m_strPaletteList, "C:\\KIV\\Palette\\Palette.lst");
    EXPECT_EQ(shelf.m_palettes.size(), 2u);
}

TEST_F(KivBookShelfTest, APaletteFileIsFoundInTheListsFolder)
{
    m_machine.Write("C:\\data\\pal.lst", "Day day.pal\r\n");
    m_machine.Write("C:\\data\\day.pal", AsText(PaletteFileBytes({0xABCDEF})));
    CKivBookShelf shelf(kKiv30, "Directories", "inifile");
    shelf.m_strPaletteList = "C:\\data\\pal.lst";
    // The constructor has already loaded Normal and Night. A single palette afterwards shows that
    // a second reading replaces the earlier palettes; appending would give three.
    shelf.ReadPaletteList();
    ASSERT_EQ(shelf.m_palettes.size(), 1u);
    EXPECT_EQ(shelf.m_palettes[0]->m_strName, "Day");
    EXPECT_EQ(FirstColour(*shelf.m_palettes[0]), 0xABCDEFu);
}

TEST_F(KivBookShelfTest, WhatTheShelfCannotDoWithoutStopsTheStart)
{
    struct Case {
        const char* what;
        std::string registry;  // empty: as set up
        const char* file;      // a file to replace
        const char* bytes;     // its bytes; null removes it
        const char* named;     // what the exception names
    };
    // Each case spoils one thing only. The INI without blrpalettelist, for example, keeps its
    // other two keys, so the error can only be about the missing one. The first case names
    // nothing: an empty string is found in every message, so there only the exception itself
    // counts.
    const Case cases[] = {
        {"no registry value", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30]\r\n", nullptr, nullptr, ""},
        {"no environment file", "", "C:\\KIV\\Kiv.ini", nullptr, "Kiv.ini"},
        {"no palette list key", "", "C:\\KIV\\Kiv.ini", "[environ]\r\nversion=2.2\r\nmpsstockfile=s.mps\r\n",
         "blrpalettelist"},
        {"no palette list", "", "C:\\KIV\\Palette\\Palette.lst", nullptr, "Palette.lst"},
        {"no palette file", "", "C:\\KIV\\Palette\\night.pal", nullptr, "night.pal"},
        {"a name without a file", "", "C:\\KIV\\Palette\\Palette.lst", "Normal Normal.pal\r\nNight\r\n",
         "Palette.lst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the damage of the case before. Without it, night.pal, removed in the fifth case,
        // would still be missing in the sixth, where the error must name the list instead.
        WriteMachine();
        if (!c.registry.empty())
            m_machine.SetRegistry(c.registry);
        if (c.file && c.bytes)
            m_machine.Write(c.file, c.bytes);
        else if (c.file)
            m_machine.Remove(c.file);
        try {
            CKivBookShelf shelf(kKiv30, "Directories", "inifile");
            ADD_FAILURE() << "no exception";
        } catch (const CException& e) {
            // Only a part of the message is compared, so its wording may change as long as it
            // still names the file or key at fault.
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

} // namespace
