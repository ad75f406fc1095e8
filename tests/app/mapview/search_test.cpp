// The search on the sample atlas in the started program with the real map
// control: the document opens the atlas's search database when the area is
// shown, and finds a town by its reading and by its postal code at the
// position of its municipality, where the map can go.

#include "app/programrun.h"
#include "app/sampleprogrammachine.h"

#include "app/search/kivsearchdb.h"
#include "app/search/searchfields.h"
#include "app/shell/kivdoc.h"
#include "app/shell/placehistory.h"
#include "foundation/arcmsec.h"
#include "foundation/dblatlong.h"
#include "platform/dao/daorecordset.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

// 横浜市西区's position (its ward office, in the Tokyo datum), which its
// towns take, as the atlas's search sources give it.
const CLatLong kNishiWard(35.452234, 139.621917);

// Drive K: as the program sees it here: the atlas's folder with its own
// copies of the search database (which each program opens exclusively,
// so that programs of other tests running at the same time are no
// hindrance) and of its settings (which a test changes).
class SearchAtlasMachine : public SampleProgramMachine {
public:
    SearchAtlasMachine()
    {
        namespace fs = std::filesystem;
        const fs::path atlas = m_drive.Path() / "sample";
        fs::create_directories(atlas / "DATA");
        for (const auto& entry : fs::directory_iterator(KIV_SAMPLE_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name == "Sample.ini")
                fs::copy_file(entry.path(), atlas / name);
            else if (name != "DATA")
                fs::create_symlink(entry.path(), atlas / name);
        }
        fs::copy_file(KIV_SAMPLE_DIR "/DATA/Search.mdb", atlas / "DATA/Search.mdb");
        std::string error;
        EXPECT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE,
                                                    "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Drives]\r\n"
                                                    "\"K:\"=\"fixed|" + m_drive.Path().string() + "\"\r\n",
                                                    error),
                  ERROR_SUCCESS)
            << error;
    }

    // The atlas's settings without the line that names its search database.
    void DropSearchDatabase() const
    {
        std::string ini = m_drive.Read("sample/Sample.ini");
        const size_t line = ini.find("searchdbfile=");
        ini.erase(line, ini.find('\n', line) + 1 - line);
        m_drive.Write("sample/Sample.ini", ini);
    }

private:
    TempFolder m_drive;
};

class SearchProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_run.Start());
        m_doc = dynamic_cast<CKivDoc*>(m_run.Frame()->GetActiveDocument());
        ASSERT_NE(m_doc, nullptr);
        ASSERT_EQ(m_doc->m_map.GetAreaCode(), "KIV900");
    }

    // The kept row named みなとみらい, with its address and position.
    struct Found {
        bool found = false;
        std::string address;
        LONG latitude = 0;
        LONG longitude = 0;
    };
    Found Search(LONG kind, const char* keyword)
    {
        CKivSearchDB& search = *m_doc->m_pSearchDB;
        search.SetKeyword(kind, Cp932Literal(keyword).c_str(), {});
        std::vector<SearchResultItem> results;
        std::unique_ptr<CDaoRecordset> set(search.Search(results));
        Found found;
        for (const SearchResultItem& item : results) {
            set->SetAbsolutePosition(item.position);
            if (Cp932ToUtf8(FieldText(set->GetFieldValue(Cp932Literal("町大字名").c_str())).view()) != "みなとみらい")
                continue;
            found.found = true;
            found.address = Cp932ToUtf8(item.address.view());
            DWORD a = item.latitude, b = item.longitude;
            if (kind == 1) {
                a = static_cast<DWORD>(FieldLong(set->GetFieldValue(Cp932Literal("緯度").c_str())));
                b = static_cast<DWORD>(FieldLong(set->GetFieldValue(Cp932Literal("経度").c_str())));
            } else {
                EXPECT_EQ(item.hasPosition, 1);
            }
            ULONGLONG decoded = 0;
            EXPECT_TRUE(DecodeDbLatLong(a, b, decoded));
            found.latitude = static_cast<LONG>(decoded & 0xFFFFFFFF);
            found.longitude = static_cast<LONG>(decoded >> 32);
        }
        return found;
    }

    SearchAtlasMachine m_machine;
    ProgramRun m_run;
    CKivDoc* m_doc = nullptr;
};

TEST_F(SearchProgramTest, TheAtlasFindsATownByItsReadingAndByItsPostalCode)
{
    EXPECT_TRUE(m_doc->m_pSearchHost->m_bSearchAvailable) << "the database opens with the first area";
    EXPECT_EQ(m_doc->m_pSearchDB->m_condition.m_categories.size(), 5u);
    struct Case {
        LONG kind;
        const char* keyword;
    };
    for (const Case& c : {Case{1, "ﾐﾅﾄﾐﾗｲ"}, Case{1, "みなとみらい"}, Case{2, "2200012"}}) {
        const Found found = Search(c.kind, c.keyword);
        ASSERT_TRUE(found.found) << c.keyword;
        EXPECT_EQ(found.address, "神奈川県横浜市西区") << c.keyword;
        EXPECT_LE(std::abs(found.latitude - DegreesToMsec(kNishiWard.latitude)), 1) << c.keyword;
        EXPECT_LE(std::abs(found.longitude - DegreesToMsec(kNishiWard.longitude)), 1) << c.keyword;
        EXPECT_TRUE(m_doc->MoveMapTo(MsecToLatLong(found.latitude, found.longitude), lmNoChange, 0)) << c.keyword;
    }
}

TEST_F(SearchProgramTest, AnAreaWithoutASearchDatabaseCannotSearch)
{
    ASSERT_TRUE(m_doc->m_pSearchHost->m_bSearchAvailable);
    m_machine.DropSearchDatabase();
    m_doc->OnMapEvent2("KIV900", "KIV900");
    EXPECT_FALSE(m_doc->m_pSearchHost->m_bSearchAvailable);
}

// An area without a search database is still an area: as the first one
// it makes the map ready for scripts (so that a script waiting for it
// runs) and gives the place history its first place.
TEST_F(SearchProgramTest, AnAreaWithoutASearchDatabaseIsReadyForScripts)
{
    m_machine.DropSearchDatabase();
    m_doc->m_bScriptsReady = FALSE;
    m_doc->m_bNoPlaceYet = TRUE;
    const int places = m_doc->m_pHistory->GetCount();
    m_doc->OnMapEvent2("", "KIV900");
    EXPECT_FALSE(m_doc->m_pSearchHost->m_bSearchAvailable);
    EXPECT_TRUE(m_doc->m_bScriptsReady);
    EXPECT_EQ(m_doc->m_pHistory->GetCount(), places + 1);
    EXPECT_FALSE(m_doc->m_bNoPlaceYet);
}

} // namespace
