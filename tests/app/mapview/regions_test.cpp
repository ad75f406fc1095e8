// The program on the sample atlas with a second, smaller area listed as a
// user area: the area menu lists both, switching reloads the title, the
// layer menu and the layer bar, and a place the area shown cannot show
// is shown in the other area once the user agrees.

#include "databaseatlasmachine.h"
#include "sampleprogramtest.h"
#include "smallarea.h"

#include "app/menuholding.h"
#include "app/menuuser.h"
#include "app/overlays/mapshape.h"
#include "app/search/urlresultlists.h"
#include "app/shell/docsearchhost.h"
#include "app/shell/resourceids.h"
#include "app/shell/navigationdlgs.h"
#include "app/shell/searchbars.h"
#include "foundation/arcmsec.h"
#include "platform/com/cocreate.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "support/dialogdriver.h"
#include "support/menuchooser.h"
#include "support/probecmdui.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace programtest;
using platform::text::Cp932ToUtf8;

class RegionsTest : public SampleProgramTest {
protected:
    RegionsTest() = default;
    explicit RegionsTest(std::unique_ptr<SampleProgramMachine> machine) : SampleProgramTest(std::move(machine)) {}

    void SetUp() override
    {
        WriteSmallArea(*m_machine);
        ASSERT_TRUE(Start(m_run));
    }

    std::vector<std::string> LayerBar() const
    {
        std::vector<std::string> labels;
        for (int i = 0; i < m_frame->m_wndHierarchyBar.GetCount(); ++i)
            labels.push_back(Cp932ToUtf8(m_frame->m_wndHierarchyBar.GetButtonText(i).view()));
        return labels;
    }
    std::string Title() const { return Cp932ToUtf8(m_doc->m_strTitleBase.view()); }

    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
    ProgramRun m_run;
};

TEST_F(RegionsTest, TheAreaMenuSwitchesBetweenTheAtlasAndTheUserArea)
{
    ASSERT_EQ(Map().GetAreaCode(), "KIV900");
    EXPECT_EQ(MenuHolding(m_frame, 40940), (std::vector<std::string>{"40940 &1 サンプル地図帳 関東", "-", "40941 &2 房総沖"}));
    EXPECT_EQ(Title(), "サンプル地図帳 関東");
    EXPECT_EQ(LayerBar().size(), 4u);

    m_frame->SendMessage(WM_COMMAND, 40941);
    EXPECT_EQ(Map().GetAreaCode(), "KIV990");
    EXPECT_EQ(Title(), "房総沖");
    EXPECT_EQ(MenuHolding(m_frame, kMainLayerFirst), std::vector<std::string>{"40960 &1 房総沖"});
    EXPECT_EQ(LayerBar(), std::vector<std::string>{" 房総沖 "});
    EXPECT_TRUE(m_doc->m_bAddedBook);

    m_frame->SendMessage(WM_COMMAND, 40940);
    EXPECT_EQ(Map().GetAreaCode(), "KIV900");
    EXPECT_EQ(Title(), "サンプル地図帳 関東");
    EXPECT_EQ(LayerBar().size(), 4u);
    EXPECT_FALSE(m_doc->m_bAddedBook);
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

// A change of area through the area menu ends what belonged to the area
// before: the object chosen on the map, the search windows and the
// geographic dictionary.
TEST_F(RegionsTest, AnAreaChangeEndsTheChosenObjectTheSearchWindowsAndTheDictionary)
{
    CRect client;
    Map().GetClientRect(&client);
    const POINT centre{client.Width() / 2, client.Height() / 2};
    const POINT ground = GroundAt(centre);
    // What a search left on the map, chosen by a click.
    m_doc->SetDispShape(std::make_unique<CMapShape>(MsecToLatLong(ground.x, ground.y),
                                                    CString(platform::text::Cp932Literal("検索語").c_str()), 1)
                            .get());
    Map().UpdateWindow();
    const POINT onText = PixelWhere(
        centre, [&](CPoint at) { return m_doc->m_pDispText->HitTestInWindow(at, &Map(), &Map()) != FALSE; });
    ASSERT_GE(onText.x, 0);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(onText.x, onText.y));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(onText.x, onText.y));
    ASSERT_NE(m_doc->GetInputHandler(), nullptr) << "the search text chosen";
    ASSERT_TRUE(ChooseMenuRow(m_frame, 32855));
    ASSERT_TRUE(m_frame->m_pSearchConditionDlg && m_frame->m_pSearchConditionDlg->GetSafeHwnd());
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_GEO_DICTIONARY));
    ASSERT_TRUE(m_frame->m_pGeoDictionaryDlg && m_frame->m_pGeoDictionaryDlg->GetSafeHwnd());

    ASSERT_TRUE(ChooseMenuRow(m_frame, 40941));
    ASSERT_EQ(Map().GetAreaCode(), "KIV990");
    EXPECT_EQ(m_doc->GetInputHandler(), nullptr);
    EXPECT_EQ(m_frame->m_pSearchConditionDlg->GetSafeHwnd(), HWND(0));
    EXPECT_FALSE(m_frame->m_pGeoDictionaryDlg->GetSafeHwnd() && m_frame->m_pGeoDictionaryDlg->IsWindowVisible());
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

// A restart opens on the user area where the program was left: the area
// the control showed before the settings were read was never the user's
// place, so Back stays grey until the user moves, and then leads back to
// the user area.
TEST_F(RegionsTest, ARestartOnTheUserAreaStartsItsPlacesThere)
{
    const auto enabled = [&](UINT nID) {
        ProbeCmdUI ui;
        ui.m_nID = nID;
        m_frame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui.enabled;
    };
    ASSERT_TRUE(ChooseMenuRow(m_frame, 40941));
    ASSERT_EQ(Map().GetAreaCode(), "KIV990");
    m_run.Close();

    ProgramRun again;
    ASSERT_TRUE(Start(again));
    ASSERT_EQ(Map().GetAreaCode(), "KIV990");
    EXPECT_FALSE(enabled(32874)) << "the place shown is the first";
    EXPECT_FALSE(enabled(32875));
    m_doc->MoveToRoundedPosition(kSmallAreaCentre.latitude + 0.01, kSmallAreaCentre.longitude);
    Map().UpdateWindow();
    ASSERT_TRUE(enabled(32874));
    ASSERT_TRUE(ChooseMenuRow(m_frame, 32874));
    Map().UpdateWindow();
    EXPECT_EQ(Map().GetAreaCode(), "KIV990");
    EXPECT_FALSE(enabled(32874));
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    again.Close();
}

// Tokyo Station lies outside the small area: the program asks through its
// question whether to switch, and on Yes shows the station in the atlas.
TEST_F(RegionsTest, APlaceOutsideTheAreaShownAsksAndSwitches)
{
    m_frame->SendMessage(WM_COMMAND, 40941);
    ASSERT_EQ(Map().GetAreaCode(), "KIV990");
    std::string question;
    wintest::WhileModal({[&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "地域切り替えの確認");
        question = wintest::Find<QLabel>(dialog, CAreaChangeConfirmDlg::IDC_MESSAGE)->text().toStdString();
        wintest::Click(dialog, IDOK);
    }});
    const CLatLong station(kTokyoStation.latitude, kTokyoStation.longitude);
    EXPECT_TRUE(m_doc->ShowPoint(&station, lmMostNarrow));
    EXPECT_EQ(question, "このポイントは、地図を切り替えないと表示できません。地域を切り替えますか？");
    EXPECT_EQ(Map().GetAreaCode(), "KIV900");
    LONG latitude = 0, longitude = 0;
    ASSERT_TRUE(m_doc->GetCenterMsec(&latitude, &longitude));
    EXPECT_LE(std::abs(latitude - DegreesToMsec(kTokyoStation.latitude)), 100);
    EXPECT_LE(std::abs(longitude - DegreesToMsec(kTokyoStation.longitude)), 100);
    EXPECT_EQ(m_boxes, std::vector<std::string>{});

    // No: the area stays and nothing moves.
    m_frame->SendMessage(WM_COMMAND, 40941);
    wintest::WhileModal({[&](QWidget* dialog) { wintest::Click(dialog, IDCANCEL); }});
    EXPECT_FALSE(m_doc->ShowPoint(&station, lmMostNarrow));
    EXPECT_EQ(Map().GetAreaCode(), "KIV990");
}

} // namespace

namespace {

// The atlas with a search database of its own (with internet links), the
// small area with none.
class RegionsWithSearchTest : public RegionsTest {
protected:
    RegionsWithSearchTest() : RegionsTest(std::make_unique<DatabaseAtlasMachine>()) {}

    size_t LinkMarks() const
    {
        IOverlayLayer* layer = m_doc->m_pSearchHost->GetInternetGenreList()->GetLayer();
        size_t count = 0;
        layer->MoveFirst();
        while (layer->GetNext())
            ++count;
        return count;
    }
    int Genres() const { return m_frame->m_wndInfoBar.m_genreCombo.GetCount(); }
};

// An area without search data shows nothing of the area before's internet
// links: their marks go, the genre bar and the genre menu keep none of its
// genres, and showing the links again shows none; back in the atlas its
// own links come back.
TEST_F(RegionsWithSearchTest, AnAreaWithoutSearchDataKeepsNoLinkOfTheAreaBefore)
{
    ASSERT_TRUE(ChooseMenuRow(m_frame, 102)) << "ｲﾝﾀｰﾈｯﾄ情報を地図上に表示";
    ASSERT_GT(LinkMarks(), 50u);
    const int genres = Genres();
    ASSERT_GT(genres, 1);
    const size_t genreRows = MenuHolding(m_frame, kInternetGenreAll).size();

    ASSERT_TRUE(ChooseMenuRow(m_frame, 40941));
    ASSERT_EQ(Map().GetAreaCode(), "KIV990");
    EXPECT_EQ(LinkMarks(), 0u);
    EXPECT_FALSE(m_doc->m_pSearchHost->GetInternetGenreList()->IsVisible());
    EXPECT_EQ(Genres(), 1) << "＜全ジャンル＞ alone";
    EXPECT_LT(MenuHolding(m_frame, kInternetGenreAll).size(), genreRows);
    ChooseMenuRow(m_frame, 102);
    EXPECT_EQ(LinkMarks(), 0u) << "the links shown again are none";

    ASSERT_TRUE(ChooseMenuRow(m_frame, 40940));
    EXPECT_EQ(Genres(), genres);
    if (!m_doc->m_pSearchHost->GetInternetGenreList()->IsVisible()) {
        ASSERT_TRUE(ChooseMenuRow(m_frame, 102));
    }
    EXPECT_GT(LinkMarks(), 50u);
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

// An area whose search database opens but holds none of the search's
// tables (a sound SQLite file without them) is an area without search
// data: the person is told once, the area before's links and genres go,
// and the search's menu rows are grayed and Enter in the keyword box says
// there is no data.
TEST_F(RegionsWithSearchTest, AnAreaWhoseSearchDataCannotBeReadKeepsNoLinkOfTheAreaBefore)
{
    const std::filesystem::path database = m_machine->Native("C:\\CUT\\DATA\\Search.mdb");
    std::filesystem::create_directories(database.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 1;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    ASSERT_TRUE(ChooseMenuRow(m_frame, 102)) << "ｲﾝﾀｰﾈｯﾄ情報を地図上に表示";
    ASSERT_GT(LinkMarks(), 50u);
    ASSERT_GT(Genres(), 1);
    const size_t genreRows = MenuHolding(m_frame, kInternetGenreAll).size();
    ASSERT_TRUE(MenuRow(m_frame, ID_SEARCH_CONDITIONS)->isEnabled());

    ASSERT_TRUE(ChooseMenuRow(m_frame, 40941));
    ASSERT_EQ(Map().GetAreaCode(), "KIV990");
    EXPECT_EQ(m_boxes, std::vector<std::string>{"この地域の検索データを読み込めません。"});
    EXPECT_EQ(LinkMarks(), 0u);
    EXPECT_FALSE(m_doc->m_pSearchHost->GetInternetGenreList()->IsVisible());
    EXPECT_EQ(Genres(), 1) << "＜全ジャンル＞ alone";
    EXPECT_LT(MenuHolding(m_frame, kInternetGenreAll).size(), genreRows);
    EXPECT_FALSE(MenuRow(m_frame, ID_SEARCH_CONDITIONS)->isEnabled());

    m_recorder.Clear();
    auto* keyword = qobject_cast<QComboBox*>(m_frame->m_wndSearchBar.m_keywordCombo.GetWidget());
    ASSERT_NE(keyword, nullptr);
    keyword->lineEdit()->setText(QString::fromUtf8("みなとみらい"));
    EXPECT_FALSE(MenuRow(m_frame, ID_SEARCH_START)->isEnabled());
    QTest::keyClick(keyword->lineEdit(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_boxes, std::vector<std::string>{"この地域には検索データがありません。"});
    EXPECT_TRUE(m_frame->m_pSearchResultDlg == nullptr || m_frame->m_pSearchResultDlg->GetSafeHwnd() == 0u);
}

} // namespace

namespace {

// The small area installed beside the atlas, not listed as a user area: the
// map's menu then lists both areas.
class InstalledAreasTest : public SampleProgramTest {
protected:
    void SetUp() override
    {
        // The map control reads the installed books once a process: the
        // module an earlier program of this process loaded goes first.
        CoFreeUnusedLibraries();
        WriteUserArea(*m_machine, SmallAreaPlan(), "C:\\BOSO");
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegFile(
                      HKEY_LOCAL_MACHINE,
                      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30\\KV99-Boso\\Directories]\r\n" +
                          RegValue("inifile", "C:\\BOSO\\Kiv.ini"),
                      error),
                  ERROR_SUCCESS)
            << error;
        ASSERT_TRUE(Start(m_run));
    }
    // The module goes again with this program: the next test's books are
    // not this one's.
    void TearDown() override
    {
        m_run.Close();
        CoFreeUnusedLibraries();
    }

    // The commands of the map's menu as a right click on the map shows it,
    // 0 for a separator.
    std::vector<UINT> MapMenu() const
    {
        std::vector<wintest::MenuItem> shown;
        wintest::ChooseWhenShown(1, shown);  // no row: the menu is closed
        const QPoint at(200, 150);
        Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at);
        Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, at);
        QCoreApplication::sendPostedEvents();
        std::vector<UINT> ids;
        for (const wintest::MenuItem& item : shown)
            ids.push_back(item.id);
        return ids;
    }

    ProgramRun m_run;
};

// Each change of area fills the map's menu with the areas and layers of the
// area shown anew: back in the first area it is the menu of the start,
// with no separator left over from the fills before.
TEST_F(InstalledAreasTest, TheMapMenuIsTheSameBackInTheFirstArea)
{
    // Centring, the two areas, the atlas's four layers, the location map.
    const std::vector<UINT> atlas{32895, 0, 41250, 41251, 0, 41000, 41001, 41002, 41003, 0, 32776};
    EXPECT_EQ(MapMenu(), atlas);

    ASSERT_TRUE(ChooseMenuRow(m_frame, 40941));
    ASSERT_EQ(Map().GetAreaCode(), "KIV990");
    EXPECT_EQ(MapMenu(), (std::vector<UINT>{32895, 0, 41250, 41251, 0, 41000, 0, 32776}));

    ASSERT_TRUE(ChooseMenuRow(m_frame, 40940));
    ASSERT_EQ(Map().GetAreaCode(), "KIV900");
    EXPECT_EQ(MapMenu(), atlas);
}

} // namespace
