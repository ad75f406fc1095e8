// The search on the sample atlas in the started program with the real map
// control: the document opens the atlas's search database when the area is
// shown, and finds a town by its reading and by its postal code at the
// position of its municipality, where the map can go.

#include "databaseatlasmachine.h"

#include "app/programrun.h"

#include "app/search/kivsearchdb.h"
#include "app/shell/kivdoc.h"
#include "app/shell/mainframe.h"
#include "platform/win/commandids.h"
#include "app/points/placehistory.h"
#include "foundation/arcmsec.h"
#include "foundation/dblatlong.h"
#include "platform/dao/daofields.h"
#include "platform/dao/daorecordset.h"
#include "platform/text/cp932.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

// 横浜市西区's position (its ward office, in the Tokyo datum), which its
// towns take, as the atlas's search sources give it.
const CLatLong kNishiWard(35.452234, 139.621917);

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

    DatabaseAtlasMachine m_machine;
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

// A command posted while a search runs (the status bar's, chosen from the
// menu as the search began) runs once the search is over, not in the
// middle of it, where the wait window lets the window system work.
TEST_F(SearchProgramTest, ACommandPostedDuringASearchRunsAfterIt)
{
    CMainFrame* frame = m_run.Frame();
    ASSERT_TRUE(frame->m_wndStatusBar.IsWindowVisible());
    frame->PostMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    ASSERT_TRUE(Search(1, "ﾐﾅﾄﾐﾗｲ").found);
    EXPECT_TRUE(frame->m_wndStatusBar.IsWindowVisible()) << "the command waited for the search";
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(frame->m_wndStatusBar.IsWindowVisible()) << "and ran after it";
}

TEST_F(SearchProgramTest, AnAreaWithoutASearchDatabaseCannotSearch)
{
    ASSERT_TRUE(m_doc->m_pSearchHost->m_bSearchAvailable);
    m_machine.DropSetting("searchdbfile");
    m_doc->OnMapEvent2("KIV900", "KIV900");
    EXPECT_FALSE(m_doc->m_pSearchHost->m_bSearchAvailable);
}

// An area without a search database is still an area: as the first one
// it makes the map ready for scripts (so that a script waiting for it
// runs) and gives the place history its first place.
TEST_F(SearchProgramTest, AnAreaWithoutASearchDatabaseIsReadyForScripts)
{
    m_machine.DropSetting("searchdbfile");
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
