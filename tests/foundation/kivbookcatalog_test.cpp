// The catalogue of installed books over a registry and drives of the test's
// own: books filed by area code from the registry's subkeys, their archives
// written on the first load and read on the next, format-1 archives
// replaced, damaged archives giving way to the description, books opened
// and closed by count, the CD-ROM prompt, and books that cannot be read
// left out without harming the others.

#include "foundation/contentssettings.h"
#include "foundation/inifile.h"
#include "foundation/kivbook.h"
#include "foundation/kivbookcatalog.h"
#include "foundation/kivlayer.h"
#include "foundation/kivlayerblock.h"
#include "platform/profile/profile.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"
#include "support/inifileexception.h"
#include "support/kivbookbytes.h"
#include "support/testmachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::text::Cp932Literal;

constexpr std::int32_t kMsec = 3600000;
constexpr const char* kKiv30 = "SOFTWARE\\KORU\\KIV30";

int PageCount(const CKivBook& book)
{
    int pages = 0;
    for (POSITION l = book.m_layers.GetHeadPosition(); l;) {
        const CKivLayer* layer = book.m_layers.GetNext(l);
        for (POSITION b = layer->m_blocks.GetHeadPosition(); b;)
            pages += static_cast<int>(layer->m_blocks.GetNext(b)->m_pages.GetCount());
    }
    return pages;
}

class KivBookCatalogTest : public ::testing::Test {
protected:
    KivBookCatalogTest() : m_machine({{'C', "fixed"}, {'D', "cdrom"}}) {}
    ~KivBookCatalogTest() override { SetMessageBoxAnswerer(nullptr); }

    // A book of one layer, one block and one page described in
    // folder\book.ini, its sheets in the image folder (folder\BLR when none
    // is given); returns the INI path.
    std::string WriteBook(const std::string& folder, const std::string& title, std::string imageFolder = "") const
    {
        if (imageFolder.empty()) {
            imageFolder = folder + "\\BLR";
            WriteSheet(imageFolder);
        }
        const std::string ini = folder + "\\book.ini";
        m_machine.Write(ini, "[kivbook]\r\n"
                             "title=" + title + "\r\n"
                             "subtitle=1:25000\r\n"
                             "creator=maker\r\n"
                             "details=KV90\r\n"
                             "version=2.1\r\n"
                             "projecode=0\r\n"
                             "projelat=36/0/0\r\n"
                             "projelong=139/50/0\r\n"
                             "projefactor=0.9999\r\n"
                             "defscale=25000\r\n"
                             "deflat=35/54/0\r\n"
                             "deflong=139/48/0\r\n"
                             "pixel=96\r\n"
                             "[environ]\r\n"
                             "layerlist=" + folder + "\\Layer.Lst\r\n"
                             "maplistpath=" + folder + "\r\n"
                             "blrpath=" + imageFolder + "\r\n"
                             "searchdbfile=" + folder + "\\search.mdb\r\n"
                             "highwaytolldbfile=" + folder + "\\toll.mdb\r\n");
        m_machine.Write(folder + "\\Layer.Lst", "25000 main main.lst\r\n");
        m_machine.Write(folder + "\\main.lst", "533945 0 a.blr\r\n");
        return ini;
    }

    void WriteSheet(const std::string& imageFolder) const
    {
        m_machine.Write(imageFolder + "\\a.blr", AsText(PlacedSheet(std::lround(35.9 * kMsec), std::lround(139.8 * kMsec))));
    }

    // The key "SOFTWARE\KORU\KIV30" with one subkey per book, each naming
    // its INI file in "Directories"; a null INI path leaves the value out.
    void Register(const std::vector<std::pair<std::string, const char*>>& books)
    {
        std::string text = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30]\r\n" + RegValue("inifile", "C:\\KIV\\Kiv.ini");
        for (const auto& [subkey, ini] : books) {
            text += "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30\\" + subkey + "\\Directories]\r\n";
            if (ini)
                text += RegValue("inifile", ini);
        }
        m_machine.SetRegistry(text);
    }

    // Kanto (KIV1010) and Tokyo (KIV30) installed afresh; Kanto's INI path.
    std::string InstallKantoAndTokyo()
    {
        m_machine.Remove("C:\\Books");
        const std::string kanto = WriteBook("C:\\Books\\Kanto", "Kanto");
        const std::string tokyo = WriteBook("C:\\Books\\Tokyo", "Tokyo");
        Register({{"KV101-Kanto", kanto.c_str()}, {"KV3-Tokyo", tokyo.c_str()}});
        return kanto;
    }

    static std::unique_ptr<CKivBookCatalog> Build()
    {
        auto catalog = std::make_unique<CKivBookCatalog>();
        catalog->Build(kKiv30, "Directories", "inifile");
        return catalog;
    }

    static std::vector<CString> Names(const CKivBookCatalog& catalog)
    {
        CStringArray names;
        catalog.CopyNames(names);
        return {names.begin(), names.end()};
    }

    std::string SerialFile(const std::string& ini) const
    {
        char buffer[256];
        GetPrivateProfileString("environ", "serialfile", "(none)", buffer, sizeof buffer, ini.c_str());
        return buffer;
    }

    // The first word of an archive: 0xFFFFFFFF for format 2.
    std::string FirstWord(const std::string& stored) const { return m_machine.Read(stored).substr(0, 4); }

    TestMachine m_machine;
};

TEST_F(KivBookCatalogTest, BooksAreFiledUnderTheAreaCodeOfTheirSubkey)
{
    const std::string kanto = WriteBook("C:\\Books\\Kanto", "Kanto");
    const std::string tokyo = WriteBook("C:\\Books\\Tokyo", "Tokyo");
    Register({{"KV101-Kanto atlas", kanto.c_str()},
              {"kv3-tokyo", tokyo.c_str()},
              {"KV12", tokyo.c_str()},        // no hyphen: the rest of the name
              {"Update", kanto.c_str()},      // no "kv": not a book
              {"Drivers", tokyo.c_str()}});
    const auto catalog = Build();

    // In the order the registry lists its subkeys.
    EXPECT_EQ(Names(*catalog), (std::vector<CString>{"KIV1010", "KIV120", "KIV30"}));
    CString name;
    EXPECT_TRUE(catalog->GetName(2, name));
    EXPECT_EQ(name, "KIV30");
    for (int outside : {-1, 3}) {
        name = "stale";
        EXPECT_FALSE(catalog->GetName(outside, name));
        EXPECT_EQ(name, "");
    }

    ASSERT_NE(catalog->GetEntryData("KIV1010"), nullptr);
    EXPECT_EQ(catalog->GetEntryData("KIV1010")->m_strTitle, "Kanto");
    EXPECT_EQ(catalog->GetEntryData("KIV30")->m_strTitle, "Tokyo");
    ASSERT_NE(catalog->GetEntryInfo("KIV30"), nullptr);
    EXPECT_EQ(*catalog->GetEntryInfo("KIV30"), tokyo.c_str());
    EXPECT_EQ(catalog->GetEntryData("KIV990"), nullptr);
    EXPECT_EQ(catalog->GetEntryInfo("KIV990"), nullptr);
    EXPECT_EQ(catalog->m_entries.at("KIV30")->m_strCdRoot, "");

    // Without the key, the catalogue is empty.
    m_machine.SetRegistry("");
    EXPECT_TRUE(Names(*Build()).empty());
}

TEST_F(KivBookCatalogTest, TheArchiveIsWrittenOnTheFirstLoadAndReadOnTheNext)
{
    const std::string ini = WriteBook("C:\\Books\\Kanto", "Kanto");
    Register({{"KV101-Kanto", ini.c_str()}});
    ASSERT_EQ(SerialFile(ini), "(none)");

    Build();
    EXPECT_EQ(SerialFile(ini), "C:\\Books\\Kanto\\Kivbook.srl");
    EXPECT_EQ(FirstWord("C:\\Books\\Kanto\\Kivbook.srl"), std::string(4, '\xFF'));

    // The description is gone: only the archive can give the book now.
    m_machine.Remove("C:\\Books\\Kanto\\main.lst");
    m_machine.Remove("C:\\Books\\Kanto\\BLR");
    const auto catalog = Build();
    ASSERT_EQ(Names(*catalog), (std::vector<CString>{"KIV1010"}));
    EXPECT_EQ(catalog->GetEntryData("KIV1010")->m_strTitle, "Kanto");
    const CKivBook* book = catalog->OpenBook("KIV1010");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->m_strTitle, "Kanto");
    EXPECT_EQ(PageCount(*book), 1);
}

// An INI file that names its archive and sheets relative to itself, as one
// written by hand or moved with its book: the archive is read wherever the
// program was started, and the file is left as it was (on a read-only disc
// it could not be rewritten at every start).
TEST_F(KivBookCatalogTest, PathsInABooksIniFileAreTakenFromItsFolder)
{
    const std::string ini = WriteBook("C:\\Books\\Kanto", "Kanto");
    Register({{"KV101-Kanto", ini.c_str()}});
    Build();
    ASSERT_EQ(SerialFile(ini), "C:\\Books\\Kanto\\Kivbook.srl");
    WritePrivateProfileString("environ", "serialfile", "Kivbook.srl", ini.c_str());
    WritePrivateProfileString("environ", "blrpath", "BLR", ini.c_str());
    const std::string written = m_machine.Read(ini);
    m_machine.Remove("C:\\Books\\Kanto\\main.lst");

    auto catalog = Build();
    ASSERT_NE(catalog->GetEntryData("KIV1010"), nullptr);
    EXPECT_EQ(catalog->GetEntryData("KIV1010")->m_strTitle, "Kanto");
    EXPECT_EQ(m_machine.Read(ini), written);
    const CKivBook* book = catalog->OpenBook("KIV1010");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(PageCount(*book), 1);
    EXPECT_EQ(m_machine.Read(ini), written);
    catalog->CloseBook("KIV1010");

    // Built from its description, the book finds its sheets beside the INI
    // file; on a CD-ROM that folder's root is the disc's.
    m_machine.Write("C:\\Books\\Kanto\\main.lst", "533945 0 a.blr\r\n");
    m_machine.Remove("C:\\Books\\Kanto\\Kivbook.srl");
    catalog = Build();
    book = catalog->OpenBook("KIV1010");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(PageCount(*book), 1);
    const std::string disc = WriteBook("D:\\Kanto", "Kanto");
    WritePrivateProfileString("environ", "blrpath", "BLR", disc.c_str());
    Register({{"KV101-Kanto", disc.c_str()}});
    EXPECT_EQ(Build()->m_entries.at("KIV1010")->m_strCdRoot, "D:\\");
}

TEST_F(KivBookCatalogTest, ABookIsLoadedByTheFirstOpenAndFreedByTheLastClose)
{
    const std::string ini = WriteBook("C:\\Books\\Kanto", "Kanto");
    Register({{"KV101-Kanto", ini.c_str()}});
    const auto catalog = Build();
    EXPECT_EQ(catalog->Lookup("KIV1010"), nullptr);

    CKivBook* first = catalog->OpenBook("KIV1010");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(catalog->OpenBook("kiv1010"), first) << "the second open shares the book";
    EXPECT_EQ(catalog->m_entries.at("KIV1010")->m_nRefs, 2);
    EXPECT_EQ(catalog->Lookup("KIV1010"), first);

    EXPECT_TRUE(catalog->CloseBook("KIV1010"));
    EXPECT_EQ(catalog->Lookup("KIV1010"), first) << "still open once";
    EXPECT_TRUE(catalog->CloseBook("KIV1010"));
    EXPECT_EQ(catalog->Lookup("KIV1010"), nullptr);
    EXPECT_EQ(catalog->m_entries.at("KIV1010")->m_pBook, nullptr);
    EXPECT_FALSE(catalog->CloseBook("KIV1010"));

    EXPECT_EQ(catalog->OpenBook("KIV990"), nullptr);
    EXPECT_FALSE(catalog->CloseBook("KIV990"));
}

TEST_F(KivBookCatalogTest, AFormat1ArchiveIsReplacedByAFormat2ArchiveBeforeItIsDeleted)
{
    BookBytes old;
    old.title = "Old atlas";
    LayerBytes layer;
    BlockBytes block;
    block.pages = {SquarePage("533945", 0.0, 0.0, 1000.0)};
    layer.blocks = {block};
    old.layers = {layer};
    const std::string format1 = AsText(BookArchiveWriter().Format1(old));

    struct Case {
        const char* archive;  // the format-1 archive's name
        bool writable;        // whether "Kivbook.srl" can be written
    };
    const Case cases[] = {{"old.srl", true}, {"Kivbook.srl", true}, {"KIVBOOK.SRL", true}, {"old.srl", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.archive) + (c.writable ? "" : ", archive not writable"));
        m_machine.Remove("C:\\Books");
        const std::string ini = WriteBook("C:\\Books\\Old", "Old atlas");
        const std::string archive = std::string("C:\\Books\\Old\\") + c.archive;
        m_machine.Write(archive, format1);
        CContentsSettings(ini.c_str()).SetSerialFile(archive.c_str());
        if (!c.writable)
            std::filesystem::create_directories(m_machine.Native("C:\\Books\\Old\\Kivbook.srl"));

        const std::unique_ptr<CKivBookInfo> info = CKivBookCatalog::LoadBook(ini.c_str());
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->m_strTitle, "Old atlas");

        std::vector<std::string> archives;
        for (const auto& entry : std::filesystem::directory_iterator(m_machine.Native("C:\\Books\\Old")))
            if (entry.path().extension() == ".srl" || entry.path().extension() == ".SRL")
                archives.push_back(entry.path().filename().string());
        if (c.writable) {
            EXPECT_EQ(SerialFile(ini), "C:\\Books\\Old\\Kivbook.srl");
            ASSERT_EQ(archives.size(), 1u) << "the format-1 archive is gone";
            const std::string stored = "C:\\Books\\Old\\" + archives[0];
            EXPECT_EQ(FirstWord(stored), std::string(4, '\xFF'));
            // The replacement is a whole book.
            const std::unique_ptr<CKivBook> book = CKivBookCatalog::LoadBookFile(ini.c_str());
            EXPECT_EQ(book->m_strTitle, "Old atlas");
            EXPECT_EQ(PageCount(*book), 1);
        } else {
            // Nothing is lost: the old archive stays, and stays named.
            EXPECT_EQ(SerialFile(ini), archive);
            EXPECT_EQ(m_machine.Read(archive), format1);
        }
    }
}

TEST_F(KivBookCatalogTest, ABookWhoseArchiveCannotBeWrittenStillOpensFromItsDescription)
{
    const std::string ini = WriteBook("C:\\Books\\Kanto", "Kanto");
    std::filesystem::create_directories(m_machine.Native("C:\\Books\\Kanto\\Kivbook.srl"));
    Register({{"KV101-Kanto", ini.c_str()}});

    const auto catalog = Build();
    ASSERT_NE(catalog->GetEntryData("KIV1010"), nullptr);
    EXPECT_EQ(SerialFile(ini), "");
    const CKivBook* book = catalog->OpenBook("KIV1010");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(PageCount(*book), 1);
}

TEST_F(KivBookCatalogTest, TheCdRomPromptRetriesUntilTheDiscIsInAndItsCancelSkipsTheBook)
{
    const std::string title = Cp932Literal("関東");
    const std::string ini = WriteBook("C:\\Books\\Kanto", title, "D:\\KANTO\\BLR");
    const std::string other = WriteBook("C:\\Books\\Tokyo", "Tokyo");
    Register({{"KV101-Kanto", ini.c_str()}, {"KV3-Tokyo", other.c_str()}});
    const std::string expected = Cp932Literal("ｳﾞｨｽﾄﾗｰﾉ98 関東 の CD-ROM を挿入後、再試行ボタンを押してください。\n"
                                              "キャンセルボタンを押すと、この地域の読み込みをスキップします。");

    // Retry twice, the disc going in before the second.
    std::vector<CMessageBoxRequest> prompts;
    SetMessageBoxAnswerer([&](const CMessageBoxRequest& request) {
        prompts.push_back(request);
        if (prompts.size() == 2)
            WriteSheet("D:\\KANTO\\BLR");
        return IDRETRY;
    });
    const auto catalog = Build();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].text, expected.c_str());
    EXPECT_EQ(prompts[0].nType & 0x0F, static_cast<UINT>(MB_RETRYCANCEL));
    EXPECT_EQ(Names(*catalog), (std::vector<CString>{"KIV1010", "KIV30"}));
    EXPECT_EQ(catalog->m_entries.at("KIV1010")->m_strCdRoot, "D:\\");
    EXPECT_EQ(catalog->m_entries.at("KIV30")->m_strCdRoot, "");

    // Cancel skips the book, and only that book.
    m_machine.Remove("C:\\Books\\Kanto\\Kivbook.srl");
    m_machine.Remove("D:\\KANTO");
    prompts.clear();
    SetMessageBoxAnswerer([&](const CMessageBoxRequest& request) {
        prompts.push_back(request);
        return IDCANCEL;
    });
    const auto cancelled = INIFileExceptionOf([&] { CKivBookCatalog::LoadBook(ini.c_str()); });
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->m_cause, 7);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Names(*Build()), (std::vector<CString>{"KIV30"}));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("kv101-kanto"), std::string::npos);
    EXPECT_EQ(prompts.size(), 2u);
}

// A damaged or unreadable archive costs only a rebuild: the book is built
// from its description, which the archive was made from, and the archive
// written anew in place of the bad one; where no archive can be written
// the book is built from its description at each start.
TEST_F(KivBookCatalogTest, ADamagedArchiveGivesWayToTheDescriptionAndIsReplaced)
{
    const std::string archive = "C:\\Books\\Kanto\\Kivbook.srl";
    struct Case {
        const char* what;
        std::function<void(const TestMachine&)> damage;  // of the archive the first load wrote
        bool replaced;                                   // whether an archive can be written in its place
    };
    const Case cases[] = {
        {"bytes after the first word damaged",
         [&](const TestMachine& machine) { machine.Write(archive, std::string(4, '\xFF') + "\x02"); }, true},
        {"too short for its first word", [&](const TestMachine& machine) { machine.Write(archive, "ab"); }, true},
        {"cut short",
         [&](const TestMachine& machine) { machine.Write(archive, machine.Read(archive).substr(0, 40)); }, true},
        {"a folder in its place",
         [&](const TestMachine& machine) {
             machine.Remove(archive);
             std::filesystem::create_directories(machine.Native(archive));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string ini = InstallKantoAndTokyo();
        Build();
        ASSERT_EQ(SerialFile(ini), archive);
        c.damage(m_machine);

        for (int start = 0; start < 2; ++start) {
            ::testing::internal::CaptureStderr();
            const auto catalog = Build();
            const std::string report = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(Names(*catalog), (std::vector<CString>{"KIV1010", "KIV30"}));
            EXPECT_EQ(catalog->GetEntryData("KIV1010")->m_strTitle, "Kanto");
            const CKivBook* book = catalog->OpenBook("KIV1010");
            ASSERT_NE(book, nullptr);
            EXPECT_EQ(PageCount(*book), 1);
            if (c.replaced) {
                EXPECT_EQ(start == 0, report.find("Kivbook.srl") != std::string::npos) << report;
                EXPECT_EQ(SerialFile(ini), archive);
                EXPECT_EQ(FirstWord(archive), std::string(4, '\xFF'));
            } else {
                EXPECT_EQ(SerialFile(ini), "") << "the next start builds the book again";
                EXPECT_TRUE(std::filesystem::is_directory(m_machine.Native(archive)));
            }
        }
        if (c.replaced) {
            // The replacement is the whole book: it opens without the description.
            m_machine.Remove("C:\\Books\\Kanto\\main.lst");
            const std::unique_ptr<CKivBook> book = CKivBookCatalog::LoadBookFile(ini.c_str());
            EXPECT_EQ(PageCount(*book), 1);
        }
    }
}

TEST_F(KivBookCatalogTest, ABookThatCannotBeReadIsLeftOutAndTheOthersStay)
{
    struct Case {
        const char* what;
        std::function<void(const TestMachine&, const std::string& ini)> damage;
        const char* reason;  // in the report on standard error
    };
    const Case cases[] = {
        {"damaged page list",
         [](const TestMachine& machine, const std::string&) { machine.Write("C:\\Books\\Kanto\\main.lst", "533945\r\n"); },
         "main.lst"},
        {"required key missing",
         [](const TestMachine&, const std::string& ini) {
             WritePrivateProfileString("environ", "searchdbfile", nullptr, ini.c_str());
         },
         "searchdbfile"},
        {"INI file missing",
         [](const TestMachine& machine, const std::string& ini) { machine.Remove(ini); }, "book.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string ini = InstallKantoAndTokyo();
        c.damage(m_machine, ini);

        ::testing::internal::CaptureStderr();
        const auto catalog = Build();
        const std::string report = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Names(*catalog), (std::vector<CString>{"KIV30"}));
        EXPECT_NE(report.find("kv101-kanto"), std::string::npos) << report;
        EXPECT_NE(report.find(c.reason), std::string::npos) << report;
        ASSERT_NE(catalog->OpenBook("KIV30"), nullptr);
    }

    // A subkey without its "inifile" value is left out the same way.
    const std::string other = WriteBook("C:\\Books\\Tokyo", "Tokyo");
    Register({{"KV101-Kanto", nullptr}, {"KV3-Tokyo", other.c_str()}});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Names(*Build()), (std::vector<CString>{"KIV30"}));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("kv101-kanto"), std::string::npos);
}

TEST_F(KivBookCatalogTest, AnArchiveDamagedAfterTheListingGivesWayToTheDescription)
{
    InstallKantoAndTokyo();
    const auto catalog = Build();
    const std::string archive = m_machine.Read("C:\\Books\\Kanto\\Kivbook.srl");
    m_machine.Write("C:\\Books\\Kanto\\Kivbook.srl", archive.substr(0, archive.size() - 20));

    ::testing::internal::CaptureStderr();
    const CKivBook* book = catalog->OpenBook("KIV1010");
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Kivbook.srl"), std::string::npos);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(PageCount(*book), 1);
    EXPECT_TRUE(catalog->CloseBook("KIV1010"));
    EXPECT_EQ(m_machine.Read("C:\\Books\\Kanto\\Kivbook.srl"), archive) << "the damaged archive was replaced";

    // With the description gone as well, the open fails and leaves the book
    // closed; the other book opens.
    m_machine.Write("C:\\Books\\Kanto\\Kivbook.srl", archive.substr(0, archive.size() - 20));
    m_machine.Remove("C:\\Books\\Kanto\\main.lst");
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(catalog->OpenBook("KIV1010"), CINIFileException);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(catalog->m_entries.at("KIV1010")->m_nRefs, 0);
    EXPECT_EQ(catalog->Lookup("KIV1010"), nullptr);
    EXPECT_FALSE(catalog->CloseBook("KIV1010"));
    EXPECT_NE(catalog->OpenBook("KIV30"), nullptr);
}

TEST_F(KivBookCatalogTest, AddedBooksAreFiledUnderTheUpperCasedCodeOnce)
{
    const std::string kanto = WriteBook("C:\\Books\\Kanto", "Kanto");
    const std::string tokyo = WriteBook("C:\\Books\\Tokyo", "Tokyo");
    CKivBookCatalog catalog;
    EXPECT_TRUE(catalog.AddEntry("kiv900", kanto.c_str()));
    EXPECT_EQ(Names(catalog), (std::vector<CString>{"KIV900"}));
    EXPECT_EQ(catalog.GetEntryData("KIV900")->m_strTitle, "Kanto");

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(catalog.AddEntry("KIV910", "C:\\Books\\None\\book.ini"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(catalog.GetEntryInfo("KIV910"), nullptr);

    // A code filed again takes the new book while the old one is closed,
    // and is refused while it is open.
    ASSERT_NE(catalog.OpenBook("KIV900"), nullptr);
    EXPECT_FALSE(catalog.AddEntry("KIV900", tokyo.c_str()));
    EXPECT_EQ(catalog.GetEntryData("KIV900")->m_strTitle, "Kanto");
    EXPECT_TRUE(catalog.CloseBook("KIV900"));
    EXPECT_TRUE(catalog.AddEntry("KIV900", tokyo.c_str()));
    EXPECT_EQ(catalog.GetEntryData("KIV900")->m_strTitle, "Tokyo");
    EXPECT_EQ(Names(catalog), (std::vector<CString>{"KIV900"}));
}

} // namespace
