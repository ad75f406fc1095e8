// The second-edition control module's shared data over a machine of the
// test's own: the editions and the installations they read, the user area
// list, building once, and area holders kept safe while books are freed.
//
// The installations: below KIV20 the books KIV10 "a" and KIV20 "b", and in
// its subkey Drovanix KIV10 "a'" and KIV20 "b'"; below KIV30 the books
// KIV20 "b30" and KIV30 "c". Each installation names its user area list.

#include "control/automation/kivcollections.h"
#include "control/automation/kivcontrolmodule.h"

#include "control/engine/kivareaholder.h"
#include "control/engine/kivbookcatalog.h"
#include "control/engine/kivbookshelf.h"
#include "control/engine/kivcatalogentry.h"
#include "foundation/kivbook.h"
#include "platform/com/dispatchdriver.h"
#include "support/cataloguenames.h"
#include "support/dispatchcalls.h"
#include "support/kivfiles.h"
#include "support/secondeditionbook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vstrnct2;

std::string Title(const CKivBookCatalog& catalogue, const char* code)
{
    const CKivBookInfo* info = catalogue.GetEntryData(code);
    return info ? info->m_strTitle.str() : "none";
}

// An engine as far as the module sees it: it holds one area's book.
class CHolder : public CKivAreaHolder {
public:
    CHolder(CKivControlModule& module, const char* code) : m_module(module), m_strCode(code)
    {
        m_pBook = m_module.OpenBook(m_strCode);
        m_module.AddAreaHolder(this);
    }
    ~CHolder()
    {
        m_module.RemoveAreaHolder(this);
        CloseArea();
    }

    void CloseArea() override
    {
        if (m_pBook)
            m_module.ReleaseBook(m_strCode);
        m_pBook = nullptr;
        ++m_nClosed;
    }
    void ReopenArea() override { m_pBook = m_module.OpenBook(m_strCode); }

    // What a paint reads of the book: freed, the sanitizer says so.
    std::string Title() const { return m_pBook ? m_pBook->m_strTitle.str() : "none"; }

    CKivControlModule& m_module;
    CString m_strCode;
    CKivBook* m_pBook = nullptr;
    int m_nClosed = 0;
};

class ControlModuleTest : public ::testing::Test {
protected:
    ControlModuleTest()
    {
        m_module.InitInstance();
        Installation("KIV20", "C:\\KIV20", {{"KV1-A", "a"}, {"KV2-B", "b"}});
        Installation("KIV20\\Drovanix", "C:\\DROV", {{"KV1-A", "a'"}, {"KV2-B", "b'"}});
        Installation("KIV30", "C:\\KIV30", {{"KV2-B", "b30"}, {"KV3-C", "c"}});
        m_machine.SetRegistry(m_registry);
    }
    ~ControlModuleTest() override { m_module.ExitInstance(); }

    // The installation's environment (naming its user area list User.lst,
    // which it does not write) and its books, each in a folder of its own.
    void Installation(const std::string& key, const std::string& folder,
                      const std::vector<std::pair<std::string, std::string>>& books)
    {
        const std::string path = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\" + key;
        m_machine.Write(folder + "\\Kiv.ini", "[environ]\r\nversion=2.2\r\nmpsstockfile=C:\\Genre.stk\r\n"
                                              "blrpalettelist=" + folder + "\\Palette.Lst\r\ncutfile=" + folder +
                                              "\\User.lst\r\n");
        m_machine.Write(folder + "\\Palette.Lst", "Day day.pal\r\n");
        m_machine.Write(folder + "\\day.pal", AsText(PaletteFileBytes({0xFF})));
        m_registry += path + "]\r\n" + RegValue("inifile", folder + "\\Kiv.ini");
        for (const auto& [subkey, title] : books)
            m_registry += path + "\\" + subkey + "\\Directories]\r\n" +
                          RegValue("inifile", SecondEditionBook(m_machine, folder + "\\" + subkey, title));
    }

    // A user area's book, as the list names its directory.
    std::string UserBook(const std::string& folder, const std::string& title) const
    {
        SecondEditionBook(m_machine, folder, title);
        return "\"" + title + "\" \"" + folder + "\"\r\n";
    }

    const CKivBookCatalog& Installed() const { return *m_module.GetBookShelf()->m_pInstalled; }
    const CKivBookCatalog& User() const { return *m_module.GetBookShelf()->m_pAdded; }

    TestMachine m_machine;
    std::string m_registry;
    CKivControlModule m_module;
};

TEST_F(ControlModuleTest, EditionsAreChosenByTheirExactName)
{
    const struct {
        const char* name;
        LONG expect;
    } kCases[] = {{"WGZM23", 1}, {"wgzm23", 1}, {"", 0}, {"WGZM23 ", 0}, {"other", 0}};
    for (const auto& test : kCases) {
        m_module.SetEdition(test.name);
        EXPECT_EQ(m_module.GetEdition(), test.expect) << test.name;
        EXPECT_EQ(m_module.GetEditionName().str(), test.expect ? "WGZM23" : "") << test.name;
    }
}

TEST_F(ControlModuleTest, TheSharedDataIsBuiltOnce)
{
    ASSERT_TRUE(m_module.InitSharedData());
    const CKivBookShelf* shelf = m_module.GetBookShelf();
    ASSERT_NE(shelf, nullptr);
    EXPECT_NE(m_module.GetMediaDlg(), nullptr);
    EXPECT_EQ(CatalogueNames(Installed()), (std::vector<std::string>{"KIV10", "KIV20"}));
    EXPECT_EQ(Title(Installed(), "KIV20"), "b");
    EXPECT_EQ(shelf->GetPaletteCount(), 1);

    EXPECT_FALSE(m_module.InitSharedData());
    EXPECT_EQ(m_module.GetBookShelf(), shelf);

    m_module.FreeSharedData();
    EXPECT_EQ(m_module.GetBookShelf(), nullptr);
    EXPECT_EQ(m_module.GetMediaDlg(), nullptr);
    EXPECT_TRUE(m_module.InitSharedData());
}

TEST_F(ControlModuleTest, WithoutAnInstallationThereIsNoShelf)
{
    m_machine.SetRegistry("");
    EXPECT_FALSE(m_module.InitSharedData());
    EXPECT_EQ(m_module.GetBookShelf(), nullptr);
    EXPECT_EQ(m_module.OpenBook("KIV10"), nullptr);
    EXPECT_FALSE(m_module.ReleaseBook("KIV10"));
}

TEST_F(ControlModuleTest, TheMergingEditionListsAnAreaOfBothInstallationsOnce)
{
    const struct {
        const char* name;
        bool drovanix;
        std::vector<std::string> names;
        const char* kiv10;
    } kCases[] = {
        {"the edition's subkey, the other installation merged in", true, {"KIV10", "KIV20", "KIV30"}, "a'"},
        {"the other installation alone", false, {"KIV20", "KIV30"}, "none"},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.name);
        if (!test.drovanix) {
            m_registry.clear();
            Installation("KIV20", "C:\\KIV20", {{"KV1-A", "a"}, {"KV2-B", "b"}});
            Installation("KIV30", "C:\\KIV30", {{"KV2-B", "b30"}, {"KV3-C", "c"}});
            m_machine.SetRegistry(m_registry);
        }
        m_module.SetEdition("WGZM23");
        m_module.ReloadSharedData();
        ASSERT_NE(m_module.GetBookShelf(), nullptr);
        EXPECT_EQ(CatalogueNames(Installed()), test.names);
        EXPECT_EQ(Title(Installed(), "KIV10"), test.kiv10);
        EXPECT_EQ(Title(Installed(), "KIV20"), "b30");
        EXPECT_EQ(Title(Installed(), "KIV30"), "c");
    }
}

// The user area lists, written by hand: one of the installation in place
// of the user's books, and with the merging edition the other's beside them.
TEST_F(ControlModuleTest, UserAreasComeFromTheListsTheInstallationsName)
{
    m_machine.Write("C:\\KIV20\\User.lst", "# code, directory\r\n" + UserBook("C:\\U1", "USR1") +
                                               "\"USR2\" \"C:\\U2\r\n\"USR3\" \"\"\r\n\"USR4\"\r\n "
                                               "\"USR5\" \"C:\\U5\"\r\n\"NONE\" \"C:\\NONE\"\r\n" +
                                               UserBook("C:\\U6", "usr6"));
    ASSERT_TRUE(m_module.InitSharedData());
    EXPECT_EQ(CatalogueNames(User()), (std::vector<std::string>{"USR1", "USR6"}));
    EXPECT_EQ(User().GetEntryInfo("USR1")->str(), "C:\\U1\\Kiv.ini");

    m_machine.Write("C:\\KIV30\\User.lst", UserBook("C:\\V1", "USR1") + UserBook("C:\\V7", "USR7"));
    m_module.SetEdition("WGZM23");
    m_module.ReloadSharedData();
    // A code of both lists is taken out and filed again, the other's.
    EXPECT_EQ(CatalogueNames(User()), (std::vector<std::string>{"USR6", "USR1", "USR7"}));
    EXPECT_EQ(User().GetEntryInfo("USR1")->str(), "C:\\V1\\Kiv.ini");

    // A list that exists but cannot be read as a file.
    m_machine.Remove("C:\\KIV20\\User.lst");
    m_machine.Write("C:\\KIV20\\User.lst\\inside", "");
    EXPECT_THROW(m_module.LoadUserAreas(*m_module.GetBookShelf()->m_pAdded, "C:\\KIV20\\User.lst", FALSE),
                 CFileException);
    m_module.LoadUserAreas(*m_module.GetBookShelf()->m_pAdded, "", FALSE);
    EXPECT_EQ(User().GetCount(), 0);
}

TEST_F(ControlModuleTest, TheModuleOpensBooksByAreaCode)
{
    ASSERT_TRUE(m_module.InitSharedData());
    CKivBook* book = m_module.OpenBook("kiv10");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(m_module.OpenBook("KIV10"), book);
    EXPECT_TRUE(m_module.ReleaseBook("KIV10"));
    EXPECT_EQ(Installed().Lookup("KIV10"), book);
    EXPECT_TRUE(m_module.ReleaseBook("KIV10"));
    EXPECT_EQ(Installed().Lookup("KIV10"), nullptr);
    EXPECT_FALSE(m_module.ReleaseBook("KIV10"));
    EXPECT_EQ(m_module.OpenBook("KIV99"), nullptr);
}

// Books an engine holds are never freed under it: it closes its area first
// and reopens it afterwards where the area still exists.
TEST_F(ControlModuleTest, HoldersCloseTheirAreasWhileBooksAreFreed)
{
    m_machine.Write("C:\\KIV20\\User.lst", UserBook("C:\\U1", "USR1"));
    ASSERT_TRUE(m_module.InitSharedData());
    CHolder installed(m_module, "KIV20");
    CHolder user(m_module, "USR1");
    ASSERT_EQ(installed.Title(), "b");
    ASSERT_EQ(user.Title(), "USR1");

    m_module.SetEdition("WGZM23");
    m_module.ReloadSharedData();
    EXPECT_EQ(installed.m_nClosed, 1);
    EXPECT_EQ(installed.Title(), "b30");
    EXPECT_EQ(user.Title(), "USR1");
    EXPECT_EQ(Installed().Find("KIV20")->m_nRefs, 1);

    // The user's list loaded afresh without the area: it stays closed, and
    // a user-area collection a host holds lists it no more.
    COleDispatchDriver users(
        (new CKivUserAreaCollection(std::make_shared<CKivObjectLink>(nullptr, &m_module, nullptr)))
            ->GetIDispatch(FALSE));
    ASSERT_EQ(dispatchtest::Call<LONG>(users, 1, VT_I4), 1);
    m_machine.Write("C:\\KIV20\\User.lst", UserBook("C:\\U2", "USR2"));
    m_module.LoadUserAreas(*m_module.GetBookShelf()->m_pAdded, "C:\\KIV20\\User.lst", FALSE);
    EXPECT_EQ(dispatchtest::Call<LONG>(users, 1, VT_I4), 0);
    EXPECT_EQ(user.m_nClosed, 2);
    EXPECT_EQ(user.Title(), "none");
    EXPECT_EQ(installed.Title(), "b30");
    EXPECT_EQ(CatalogueNames(User()), (std::vector<std::string>{"USR2"}));
}

} // namespace
