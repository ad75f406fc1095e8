/*
 * Writes palette files into a temporary folder and loads them through the constructor of
 * CKivPaletteFile, which either yields a filled object or throws a CFileException. The layout
 * relied on is 8 bytes of magic, a header up to byte 44, 256 entries of 4 bytes up to byte 1068
 * and an info block of 300 bytes, 1368 in all. One test marks single bytes and looks for them in
 * the object's fields; the other spoils a file and checks cause, system error, file name and
 * message.
 */
#include "foundation/kivpalettefile.h"
#include "platform/core/exceptions.h"
#include "platform/gdi/palette.h"
#include "support/kivfiles.h"
#include "support/tempfolder.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(PaletteFile, MakesAPaletteOfTheFilesEntries)
{
    TempFolder folder;
    std::vector<std::uint8_t> bytes = PaletteFileBytes({});
    const std::uint8_t entry0[] = {10, 20, 30, 0};
    // An entry is stored blue first: 10, 20, 30 must come back as red 30, green 20, blue 10.
    std::copy(std::begin(entry0), std::end(entry0), bytes.begin() + 44);
    // Byte 1066, the third byte of the last entry; finding it shows that the table is read to its
    // end.
    bytes[44 + 4 * 255 + 2] = 0xEE;  // entry 255: red
    bytes[20] = 0x5A;                // somewhere in the header
    bytes[1068 + 299] = 0xA5;        // the info block's last byte
    folder.Write("day.pal", AsText(bytes));
    const std::string path = folder / "day.pal";

    const CKivPaletteFile file(path.c_str(), "Day");
    EXPECT_EQ(file.m_strName, "Day");
    ASSERT_NE(file.m_pPalette, nullptr);
    EXPECT_EQ(file.m_pPalette->GetEntryCount(), 256);
    PALETTEENTRY entries[256];
    ASSERT_EQ(file.m_pPalette->GetPaletteEntries(0, 256, entries), 256u);
    EXPECT_EQ(entries[0].peRed, 30);
    EXPECT_EQ(entries[0].peGreen, 20);
    EXPECT_EQ(entries[0].peBlue, 10);
    EXPECT_EQ(entries[0].peFlags, 0);
    EXPECT_EQ(entries[255].peRed, 0xEE);
    EXPECT_EQ(file.m_magic[4], 'P');
    // m_header starts after the 8 bytes of magic, so file byte 20 is its element 12.
    EXPECT_EQ(file.m_header[20 - 8], 0x5A);
    EXPECT_EQ(file.m_info[299], 0xA5);
}

TEST(PaletteFile, RefusesWhatIsNotAPaletteFile)
{
    TempFolder folder;
    std::vector<std::uint8_t> shortFile = PaletteFileBytes({});
    // Byte 1000 lies between 44 and 1068: magic and header are whole and the entries break off.
    shortFile.resize(1000);
    std::vector<std::uint8_t> wrongMaker = PaletteFileBytes({});
    wrongMaker[3] = 'X';
    // What the error says after the file's name.
    const char* const notPalette = "ヘッダが正しくありません: \"KORUPAL1\" で始まっていません";
    const char* const cut = "ファイルが途中で切れています: 1368バイトのヘッダより短いファイルです";
    struct Case { const char* name; std::vector<std::uint8_t> bytes; const char* says; };
    // The first two files are given a wrong beginning, while the cut one keeps the right one. The
    // empty file has no magic either, but must be reported as too short.
    const Case cases[] = {
        {"block image file", PaletteFileBytes({}, "KIVB"), notPalette},
        {"wrong maker", wrongMaker, notPalette},
        {"cut in the palette", shortFile, cut},
        {"empty", {}, cut},
    };
    for (const Case& c : cases) {
        folder.Write(c.name, AsText(c.bytes));
        const std::string path = folder / c.name;
        try {
            CKivPaletteFile file(path.c_str(), "x");
            ADD_FAILURE() << c.name << " was loaded";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::generic) << c.name;
            // The file could be opened and its content is at fault, so there is no system error;
            // the missing file below carries ENOENT instead.
            EXPECT_EQ(e.m_lOsError, -1) << c.name;
            EXPECT_EQ(e.m_strFileName, path.c_str()) << c.name;
            // The message is in code page 932, so the expected text is converted before the
            // comparison.
            EXPECT_EQ(std::string(e.what()), path + ": " + platform::text::Cp932Literal(c.says)) << c.name;
        }
    }

    const std::string missing = folder / "missing.pal";
    try {
        CKivPaletteFile file(missing.c_str(), "x");
        ADD_FAILURE() << "a missing file was loaded";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_lOsError, ENOENT);
        EXPECT_EQ(e.m_strFileName, missing.c_str());
        EXPECT_EQ(std::string(e.what()), missing + ": " + platform::text::Cp932Literal("ファイルが見つかりません"));
    }
}

} // namespace
