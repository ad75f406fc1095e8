// The map-server wizard's own pages on the fake map: the point's title
// and mark, the radius rules, the line and area input buttons, the
// rectangle range and title targets, the data list's titles and sort.

#include "wizardfixture.h"

#include "support/tempfolder.h"
#include "support/widgetinput.h"

#include "app/overlays/mapgeorect.h"
#include "app/overlays/mapshape.h"
#include "app/overlays/userfigure.h"
#include "app/points/mpsscript.h"
#include "app/points/wizcirclepages.h"
#include "app/points/wizdatalistpage.h"
#include "app/points/wizkindpages.h"
#include "app/points/wizrectpages.h"
#include "app/points/wizshapepages.h"
#include "app/points/wizthemepages.h"
#include "platform/win/propertysheet.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <algorithm>

namespace {

using platform::text::Cp932ToUtf8;

// Makes ShowPage callable from the tests, so that they can go straight to a page without clicking
// through those before it.
class ShowingWizard : public CMPSWizard {
public:
    using CMPSWizard::ShowPage;
};

// Runs the wizard on the fake host. The helpers below look up controls in the page now shown, so
// an id such as IDC_NEXT means another button once the page has turned.
class WizardPagesTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // The host goes in before Start, so that the wizard has its map, objects and previews from
        // the first page on.
        m_wizard.SetHost(&m_wizardHost);
        ASSERT_TRUE(m_wizard.Start());
    }
    void TearDown() override
    {
        // The pages go while the host, map and object list they work on still exist.
        m_wizard.DestroyPages();
        WizardTest::TearDown();
    }
    template <class Page>
    Page& Show(int nIndex)
    {
        m_wizard.ShowPage(nIndex);
        // The cast is not checked: Page has to be the class of the page at nIndex.
        return *static_cast<Page*>(m_wizard.GetPage(nIndex));
    }
    QWidget* Current() const { return m_wizard.GetPage(m_wizard.GetCurrent())->GetWidget(); }
    bool Enabled(int nID) const { return wintest::Find<QWidget>(Current(), nID)->isEnabled(); }
    void Type(int nID, const char* utf8) const
    {
        // setText replaces the whole text and emits textChanged but not textEdited, so a page that
        // listened for the latter would not notice.
        wintest::Find<QLineEdit>(Current(), nID)->setText(QString::fromUtf8(utf8));
    }
    void Click(int nID) const { wintest::Click(Current(), nID); }
    CWizardPreviews& Previews() { return m_wizardHost.m_previews; }

    ShowingWizard m_wizard;
};

TEST_F(WizardPagesTest, APointsMarkNeedsATitleAndTakesTheMarkedPlace)
{
    CWizPointPage& page = Show<CWizPointPage>(CMPSWizard::kPointPage);
    // Without a title a position on the map makes no mark, and the page cannot be left forwards.
    page.OnMapPosition(At(100, 100));
    EXPECT_EQ(Previews().m_pMark, nullptr);
    EXPECT_FALSE(Enabled(CWizPointPage::IDC_NEXT));

    // A title with a place marked on the map: the mark stands there.
    m_wizardHost.m_mark = At(50, 60);
    m_wizardHost.m_bMarked = TRUE;
    Type(CWizPointPage::IDC_TITLE, "Gate");
    ASSERT_NE(Previews().m_pMark, nullptr);
    EXPECT_EQ(Previews().m_pMark->GetPosition().latitude, At(50, 60).latitude);
    EXPECT_EQ(Previews().m_pMark->m_nPlacement, CMapMark::kRight);
    EXPECT_TRUE(Enabled(CWizPointPage::IDC_NEXT));

    // A double click moves it; "左置き" places its text left.
    page.OnMapPosition(At(100, 100));
    EXPECT_EQ(Previews().m_pMark->GetPosition().longitude, At(100, 100).longitude);
    wintest::Find<QAbstractButton>(Current(), CWizPointPage::IDC_LEFT)->click();
    EXPECT_EQ(Previews().m_pMark->m_nPlacement, CMapMark::kLeft);

    // An emptied title takes the mark away.
    Type(CWizPointPage::IDC_TITLE, "");
    EXPECT_EQ(Previews().m_pMark, nullptr);
    EXPECT_FALSE(Enabled(CWizPointPage::IDC_NEXT));
}

TEST_F(WizardPagesTest, ARadiusThatIsNoPositiveNumberIsRefused)
{
    CWizCircleRadiusPage& page = Show<CWizCircleRadiusPage>(CMPSWizard::kCircleRadiusPage);
    // A centre is given first, so that a refusal below can come from the radius alone.
    page.SetCentre(At(200, 150));
    struct Case {
        const char* text;
        const char* unit;  // "" metres, "km"
        const char* box;
    };
    // abc and 0 share one message, a negative number has its own, and 1.5 km passes as a number
    // but not as a circle on the map.
    const Case cases[] = {
        {"abc", "", "整数値を入力してください。"},
        {"0", "", "整数値を入力してください。"},
        {"-3", "", "０以上の整数値を入力してください。"},
        // The fake map's plane is narrower east-west: a large circle is no
        // circle on it.
        {"1.5", "km", "表示可能範囲を超えています。"},
    };
    for (const Case& c : cases) {
        m_recorder.Clear();
        // An empty unit starts with the terminating null and selects metres; km selects
        // kilometres.
        wintest::Find<QComboBox>(Current(), CWizCircleRadiusPage::IDC_UNIT)
            ->setCurrentIndex(*c.unit ? CWizCircleRadiusPage::kKilometres : CWizCircleRadiusPage::kMetres);
        Type(CWizCircleRadiusPage::IDC_RADIUS, c.text);
        Click(CWizCircleRadiusPage::IDC_APPLY);
        EXPECT_EQ(m_boxes, std::vector<std::string>{c.box}) << c.text;
        EXPECT_FALSE(Enabled(CWizCircleRadiusPage::IDC_NEXT)) << c.text;
        EXPECT_EQ(Previews().m_pCircle, nullptr) << c.text;
    }
    // A circle small enough to be one.
    m_recorder.Clear();
    wintest::Find<QComboBox>(Current(), CWizCircleRadiusPage::IDC_UNIT)->setCurrentIndex(0);
    Type(CWizCircleRadiusPage::IDC_RADIUS, "5");
    Click(CWizCircleRadiusPage::IDC_APPLY);
    EXPECT_TRUE(m_boxes.empty());
    ASSERT_NE(Previews().m_pCircle, nullptr);
    CLatLong centre;
    double radius = 0;
    Previews().m_pCircle->GetCenter(centre, radius);
    // Read back in metres: 5.0 shows that the 5 typed was not scaled.
    EXPECT_EQ(radius, 5.0);
    EXPECT_TRUE(Enabled(CWizCircleRadiusPage::IDC_NEXT));
}

TEST(WizardRadiusText, AClickedRadiusSwitchesItsUnitAt1000Metres)
{
    struct Case {
        double metres;
        int unit;
        const char* text;
        int shownUnit;
    };
    const Case cases[] = {
        {999.9, CWizCircleRadiusPage::kMetres, "999.9", CWizCircleRadiusPage::kMetres},
        {1000.0, CWizCircleRadiusPage::kMetres, "1.0", CWizCircleRadiusPage::kKilometres},
        {999.9, CWizCircleRadiusPage::kKilometres, "999.9", CWizCircleRadiusPage::kMetres},
        {2500.0, CWizCircleRadiusPage::kKilometres, "2.5", CWizCircleRadiusPage::kKilometres},
    };
    for (const Case& c : cases) {
        // RadiusText changes the unit through its argument, so it gets a copy. 1000.0 is already
        // shown in kilometres, and 999.9 goes back to metres even when kilometres were chosen.
        int unit = c.unit;
        EXPECT_EQ(CWizCircleRadiusPage::RadiusText(c.metres, unit), c.text) << c.metres;
        EXPECT_EQ(unit, c.shownUnit) << c.metres;
    }
}

TEST_F(WizardPagesTest, LineAndAreaButtonsFollowThePointsGiven)
{
    CWizLinePage& line = Show<CWizLinePage>(CMPSWizard::kLinePage);
    EXPECT_FALSE(Enabled(CWizLinePage::IDC_BACK_ONE));
    // One point can be taken back but makes no line; Next waits for the second.
    line.OnMapPosition(At(10, 10));
    EXPECT_TRUE(Enabled(CWizLinePage::IDC_BACK_ONE));
    EXPECT_TRUE(Enabled(CWizLinePage::IDC_CLEAR));
    EXPECT_FALSE(Enabled(CWizLinePage::IDC_NEXT));
    line.OnMapPosition(At(50, 10));
    EXPECT_TRUE(Enabled(CWizLinePage::IDC_NEXT));
    // The first click goes back to one point, the second removes that.
    Click(CWizLinePage::IDC_BACK_ONE);
    Click(CWizLinePage::IDC_BACK_ONE);
    // The one point gone, the figure goes with it.
    EXPECT_EQ(Previews().m_pFigure, nullptr);
    EXPECT_FALSE(Enabled(CWizLinePage::IDC_BACK_ONE));
    EXPECT_FALSE(Enabled(CWizLinePage::IDC_CLEAR));

    // An area is closed once, and only when it is open.
    m_wizard.Back();
    CWizAreaPage& area = Show<CWizAreaPage>(CMPSWizard::kAreaPage);
    for (const CLatLong& point : {At(10, 10), At(90, 10), At(90, 90)})
        area.OnMapPosition(point);
    EXPECT_TRUE(Enabled(CWizAreaPage::IDC_NEXT));
    // Next closes the ring by repeating the first point: three points become four.
    Click(CWizAreaPage::IDC_NEXT);
    EXPECT_EQ(Previews().m_pFigure->GetPointCount(), 4);
    // From the title page to the area page, then to the kind page. The old points do not survive
    // this, since the four given next make a figure of four and not of eight.
    m_wizard.Back();
    m_wizard.Back();
    EXPECT_EQ(m_wizard.GetCurrent(), CMPSWizard::kKindPage);
    Show<CWizAreaPage>(CMPSWizard::kAreaPage);
    // Already closed by hand: the last point equals the first, so Next adds none and the count
    // stays 4.
    for (const CLatLong& point : {At(10, 10), At(90, 10), At(90, 90), At(10, 10)})
        area.OnMapPosition(point);
    Click(CWizAreaPage::IDC_NEXT);
    EXPECT_EQ(Previews().m_pFigure->GetPointCount(), 4);
    EXPECT_EQ(m_wizard.GetCurrent(), CMPSWizard::kAreaTitlePage);
}

TEST_F(WizardPagesTest, ADraggedRangeBecomesAClosedRectangleWithItsSizes)
{
    CWizRectRangePage& page = Show<CWizRectRangePage>(CMPSWizard::kRectRangePage);
    // No range was asked for: a band is not taken.
    page.OnMapRange(DegreesToMsec(35.9), DegreesToMsec(139.0), DegreesToMsec(35.8), DegreesToMsec(139.1));
    EXPECT_EQ(Previews().m_pFigure, nullptr);

    Click(CWizRectRangePage::IDC_START);
    EXPECT_EQ(m_wizardHost.m_nRangesBegun, 1);
    // 35.9 degrees are 129,240,000 milliseconds of arc and 139.0 are 500,400,000. The range is
    // built in whole milliseconds, so that its corners can be compared exactly.
    const LONG north = DegreesToMsec(35.9), west = DegreesToMsec(139.0);
    // 10,000 milliseconds of latitude are 308.8 m on the fake's sphere.
    page.OnMapRange(north, west, north - 10000, west + 100000);
    // One range uses up the request, and the map gets its own selection back.
    EXPECT_EQ(m_wizardHost.m_nRangesEnded, 1);
    const CUserFigure* figure = Previews().m_pFigure.get();
    ASSERT_NE(figure, nullptr);
    // Four corners and the first one again. Index 2 is the corner opposite the first, so it has
    // the eastern longitude.
    ASSERT_EQ(figure->GetPointCount(), 5);
    CLatLong first, third, last;
    figure->GetPoint(0, first);
    figure->GetPoint(2, third);
    figure->GetPoint(4, last);
    EXPECT_EQ(DegreesToMsec(first.latitude), north);
    EXPECT_EQ(DegreesToMsec(third.longitude), west + 100000);
    EXPECT_EQ(DegreesToMsec(last.longitude), DegreesToMsec(first.longitude));
    EXPECT_TRUE(Enabled(CWizRectRangePage::IDC_NEXT));
    EXPECT_EQ(wintest::Find<QLineEdit>(Current(), CWizRectRangePage::IDC_HEIGHT)->text().toStdString(), "308.8ｍ");
    // 100,000 milliseconds of latitude would be 3,088 m; at 35.9 degrees a stretch of longitude
    // shrinks by the cosine, about 0.81, to some 2,500 m.
    EXPECT_EQ(wintest::Find<QLineEdit>(Current(), CWizRectRangePage::IDC_WIDTH)->text().toStdString(), "2.5km");

    struct Length {
        double metres;
        const char* text;
    };
    // Below 1000 the text stays in metres with one decimal, so 999.94 becomes 999.9; 1000.0 is
    // already given in kilometres.
    for (const Length& c : {Length{999.94, "999.9ｍ"}, Length{1000.0, "1.0km"}, Length{0.0, "0.0ｍ"}})
        EXPECT_EQ(Cp932ToUtf8(CWizRectRangePage::FormatLength(c.metres).view()), c.text) << c.metres;
}

// A range asked for and the wizard closed before any was dragged: the
// map is given back to its own selection, as "< 戻る(&B)" gives it back.
TEST_F(WizardPagesTest, ClosingTheWizardWhileARangeIsAskedForEndsTheRubberBand)
{
    // Back comes first and leaves the wizard running, so the second pass goes on with the same
    // run. Cancel then ends it.
    for (const bool back : {true, false}) {
        SCOPED_TRACE(back ? "back" : "cancel");
        if (!m_wizard.IsRunning()) {
            ASSERT_TRUE(m_wizard.Start());
        }
        Show<CWizRectRangePage>(CMPSWizard::kRectRangePage);
        // The host lives through both passes, so its counters start again in each.
        m_wizardHost.m_nRangesBegun = m_wizardHost.m_nRangesEnded = 0;
        Click(CWizRectRangePage::IDC_START);
        ASSERT_EQ(m_wizardHost.m_nRangesBegun, 1);
        Click(back ? static_cast<int>(ID_WIZBACK) : static_cast<int>(IDCANCEL));
        EXPECT_EQ(m_wizard.IsRunning(), back);
        EXPECT_EQ(m_wizardHost.m_nRangesEnded, 1);
    }
}

TEST_F(WizardPagesTest, ARectanglesTitleNeedsATargetAndStandsWhereItSays)
{
    Show<CWizRectRangePage>(CMPSWizard::kRectRangePage);
    Click(CWizRectRangePage::IDC_START);
    const LONG north = DegreesToMsec(35.9), west = DegreesToMsec(139.0);
    // 20,000 by 40,000 milliseconds, so that the middles, 10,000 and 20,000 in, are whole numbers.
    m_wizard.GetPage(CMPSWizard::kRectRangePage)->OnMapRange(north, west, north - 20000, west + 40000);
    CWizRectTitlePage& page = Show<CWizRectTitlePage>(CMPSWizard::kRectTitlePage);
    // No title needs no target, so the page may be left. With a title typed, Next waits until a
    // target is chosen, and there is no mark until then.
    EXPECT_TRUE(Enabled(CWizRectTitlePage::IDC_NEXT));
    Type(CWizRectTitlePage::IDC_TITLE, "Box");
    EXPECT_FALSE(Enabled(CWizRectTitlePage::IDC_NEXT));
    EXPECT_EQ(Previews().m_pMark, nullptr);

    // Each target: its code, and where the title stands (milliseconds).
    struct Case {
        int target;
        int code;
        LONG latitude;
        LONG longitude;
    };
    // Targets 1 to 8 run clockwise from the north-west corner and 9 is the centre. The codes
    // follow an order of their own: target 4, the middle of the east side, has code 2.
    const Case cases[] = {
        {1, 8, north, west},
        {2, 1, north, west + 20000},
        {3, 5, north, west + 40000},
        {4, 2, north - 10000, west + 40000},
        {5, 6, north - 20000, west + 40000},
        {6, 3, north - 20000, west + 20000},
        {7, 7, north - 20000, west},
        {8, 4, north - 10000, west},
        {9, 0, north - 10000, west + 20000},
    };
    for (const Case& c : cases) {
        // Finds a pixel of the target by asking TargetAt row by row, so no layout numbers are
        // needed here. A target without a pixel gives an empty rectangle, which the assertion
        // below reports.
        const CRect box = [&] {
            for (int y = 0; y < page.GetWidget()->height(); ++y)
                for (int x = 0; x < page.GetWidget()->width(); ++x)
                    if (page.TargetAt(CPoint(x, y)) == c.target)
                        return CRect(x, y, x + 1, y + 1);
            return CRect();
        }();
        ASSERT_FALSE(box.IsRectEmpty()) << c.target;
        wintest::SendMouse(page.GetWidget(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
                           QPoint(box.left, box.top));
        EXPECT_EQ(page.GetTextPosition(), c.code) << c.target;
        ASSERT_NE(Previews().m_pMark, nullptr);
        const CLatLong at = Previews().m_pMark->GetPosition();
        // One millisecond of slack for the way through degrees in floating point.
        EXPECT_NEAR(DegreesToMsec(at.latitude), c.latitude, 1) << c.target;
        EXPECT_NEAR(DegreesToMsec(at.longitude), c.longitude, 1) << c.target;
        EXPECT_TRUE(Enabled(CWizRectTitlePage::IDC_NEXT));
    }
    // An emptied title takes the mark and the choice away.
    Type(CWizRectTitlePage::IDC_TITLE, "");
    EXPECT_EQ(Previews().m_pMark, nullptr);
    EXPECT_EQ(page.GetChosen(), 0);
    EXPECT_TRUE(Enabled(CWizRectTitlePage::IDC_NEXT));
}

TEST_F(WizardPagesTest, TheDataListNamesUnnamedObjectsAndSortsByEitherColumn)
{
    struct Case {
        int kind;
        int serial;
        const char* name;
        const char* title;
    };
    // An unnamed object is called by its kind and its serial number in two full-width digits: 3
    // gives ０３, 12 gives １２. A name of its own is taken as it is.
    const Case cases[] = {
        {CGenreObject::kPoint, 3, "", "［ポイント０３］"},
        {CGenreObject::kLine, 12, "", "［線１２］"},
        {CGenreObject::kRect, 1, "", "［四角形０１］"},
        {CGenreObject::kArea, 4, "Lake", "Lake"},
    };
    for (const Case& c : cases) {
        CGenreObject object;
        object.m_nKind = c.kind;
        object.m_nSerial = c.serial;
        object.m_strName = c.name;
        EXPECT_EQ(Cp932ToUtf8(CWizDataListPage::TitleOf(object).view()), c.title);
    }

    for (const char* name : {"beta", "Alpha", "gamma"}) {
        auto* object = new CGenreObject;
        // The name shown later comes in with the CMapShape; m_strName is not set here.
        object->Init(CGenreObject::kPoint, nullptr, new CMapShape(At(10, 10), name, 0));
        m_list.AddTail(object);
    }
    CWizDataListPage& page = Show<CWizDataListPage>(CMPSWizard::kDataListPage);
    page.Refresh();
    auto* list = wintest::Find<QTreeWidget>(Current(), CWizDataListPage::IDC_LIST);
    const auto column = [list](int n) {
        std::vector<std::string> texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts.push_back(list->topLevelItem(i)->text(n).toStdString());
        return texts;
    };
    EXPECT_EQ(column(0), (std::vector<std::string>{"beta", "Alpha", "gamma"}));
    EXPECT_TRUE(Enabled(CWizDataListPage::IDC_DELETE));

    // The direction is static and may be left over from an earlier page, so it gets a known value;
    // the first click after this sorts ascending.
    CWizDataListPage::s_bSortUp[0] = FALSE;
    NMLISTVIEW click{};
    click.hdr.idFrom = CWizDataListPage::IDC_LIST;
    click.hdr.code = LVN_COLUMNCLICK;
    // A column click concerns no item, so iItem is -1 and iSubItem names the column.
    click.iItem = -1;
    click.iSubItem = 0;
    const auto clickHeading = [&] {
        // Reaches the page the way a control notifies its parent, and is handled before
        // SendMessage returns, so the rows can be read right after.
        page.SendMessage(WM_NOTIFY, CWizDataListPage::IDC_LIST, reinterpret_cast<LPARAM>(&click));
    };
    clickHeading();
    EXPECT_EQ(column(0), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    // The marks differ from those of CSortListCtrl: here ▼ goes with the ascending order and ▲
    // with the descending one.
    EXPECT_EQ(list->headerItem()->text(0).toStdString(), "タイトル ▼");
    clickHeading();
    EXPECT_EQ(column(0), (std::vector<std::string>{"gamma", "beta", "Alpha"}));
    EXPECT_EQ(list->headerItem()->text(0).toStdString(), "タイトル ▲");

    // Deleting the selected line deletes its object.
    Click(CWizDataListPage::IDC_DELETE);
    // The row and the object behind it go together: three become two in both.
    EXPECT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(m_list.GetObjects().size(), 2u);
    Click(CWizDataListPage::IDC_SHOW_ALL);
    EXPECT_EQ(m_wizardHost.m_extents.size(), 1u);
}

// A script saved and another begun with "追加作成(&M)": the objects saved
// are gone, and the data list, reached again with "< 戻る(&B)" from the
// kind page, lists none of them (its lines would lead to objects no
// longer there).
TEST_F(WizardPagesTest, AfterAnotherScriptIsBegunTheDataListListsNoneOfTheSavedObjects)
{
    TempFolder folder;
    m_wizardHost.m_strTemplate = KIV_WIZARD_TEMPLATE;
    m_wizardHost.m_mark = At(50, 60);
    m_wizardHost.m_bMarked = TRUE;
    // With the choices left as they are, two Next clicks lead through mode and kind to the point
    // page.
    Click(ID_WIZNEXT);
    Click(ID_WIZNEXT);
    ASSERT_EQ(m_wizard.GetCurrent(), CMPSWizard::kPointPage);
    Type(CWizPointPage::IDC_TITLE, "Gate");
    Click(CWizPointPage::IDC_NEXT);
    ASSERT_EQ(m_wizard.GetCurrent(), CMPSWizard::kDataListPage);
    Click(CWizDataListPage::IDC_NEXT);
    // The answer is laid ready before the click, because the file dialog is asked for while the
    // click is handled.
    wintest::AnswerFileDialogs(folder / "first.mps");
    Click(CWizThemePage::IDC_NEXT);
    ASSERT_EQ(m_wizard.GetCurrent(), CMPSWizard::kFinishPage);

    Click(CWizFinishPage::IDC_MORE);
    ASSERT_EQ(m_wizard.GetCurrent(), CMPSWizard::kModePage);
    // Next leads from the mode page to the kind page, and Back from there goes to the data list,
    // not to the mode page.
    Click(ID_WIZNEXT);
    Click(ID_WIZBACK);
    ASSERT_EQ(m_wizard.GetCurrent(), CMPSWizard::kDataListPage);
    EXPECT_TRUE(m_list.GetObjects().empty());
    // Rows are counted apart from the objects: an empty object list alone would not show that the
    // old lines are gone.
    ASSERT_EQ(wintest::Find<QTreeWidget>(Current(), CWizDataListPage::IDC_LIST)->topLevelItemCount(), 0);
    // With no rows there is nothing to show or to save, so both buttons are off.
    EXPECT_FALSE(Enabled(CWizDataListPage::IDC_SHOW));
    EXPECT_FALSE(Enabled(CWizDataListPage::IDC_NEXT));
}

// A script of a theme and no objects opened for editing: "全体表示(&L)"
// has no extent to show and leaves the map where it is.
TEST_F(WizardPagesTest, TheWholeViewOfNoObjectsLeavesTheMapAlone)
{
    TempFolder folder;
    folder.Write("theme.mps", "zazodoraz script;\r\ntheme str=\"Tour\";\r\n");
    // Edit has to be chosen and the file answer be ready before Next, which then opens the script
    // and goes to the data list instead of the kind page.
    wintest::Find<QAbstractButton>(Current(), CWizScriptModePage::IDC_EDIT)->click();
    wintest::AnswerFileDialogs(folder / "theme.mps");
    Click(ID_WIZNEXT);
    ASSERT_EQ(m_wizard.GetCurrent(), CMPSWizard::kDataListPage);
    Click(CWizDataListPage::IDC_SHOW_ALL);
    EXPECT_TRUE(m_wizardHost.m_extents.empty());
}

// A script's rectangles opened for editing and saved again stay
// rectangles: listed as such, written with their title's place, which
// the script then shows where it was.
TEST_F(WizardPagesTest, AnEditedScriptsRectanglesKeepTheirTitlesPlace)
{
    TempFolder folder;
    // Positions are degrees/minutes/seconds: 35/54/00.0 is 35.9 degrees. The first box is 20
    // seconds high and 40 wide, with its title at the north-east corner; the second has no title.
    folder.Write("boxes.mps", "zazodoraz script;\r\n"
                              "rect pos=\"35/54/00.0,139/00/00.0,35/53/40.0,139/00/40.0\" str=\"Box\" strpos=\"topright\";\r\n"
                              "rect pos=\"35/50/00.0,139/00/00.0,35/49/40.0,139/00/40.0\";\r\n");
    m_wizardHost.m_strTemplate = KIV_WIZARD_TEMPLATE;
    wintest::Find<QAbstractButton>(Current(), CWizScriptModePage::IDC_EDIT)->click();
    wintest::AnswerFileDialogs(folder / "boxes.mps");
    Click(ID_WIZNEXT);
    ASSERT_EQ(m_wizard.GetCurrent(), CMPSWizard::kDataListPage);
    const auto* rows = wintest::Find<QTreeWidget>(Current(), CWizDataListPage::IDC_LIST);
    QStringList titles;
    for (int i = 0; i < rows->topLevelItemCount(); ++i)
        titles << rows->topLevelItem(i)->text(0);
    // The untitled rectangle is second in the script, hence serial ０２, though its row comes first.
    EXPECT_EQ(titles.join(",").toStdString(), "［四角形０２］,Box");
    Click(CWizDataListPage::IDC_NEXT);
    wintest::AnswerFileDialogs(folder / "saved.mps");
    Click(CWizThemePage::IDC_NEXT);
    ASSERT_EQ(m_wizard.GetCurrent(), CMPSWizard::kFinishPage);

    // A fresh table and list, so that what is found afterwards comes from the saved script and not
    // from the wizard's objects.
    CGenreTable table{""};
    CGenreObjectList shown{&table, &m_host};
    CMPSScript script((folder / "saved.mps").c_str(), &shown, &m_host, FALSE);
    script.RunAll();
    const auto box = std::find_if(shown.GetObjects().begin(), shown.GetObjects().end(),
                                  [](const auto& object) { return object->m_strName == "Box"; });
    ASSERT_NE(box, shown.GetObjects().end());
    const CLatLong title = (*box)->m_pMark->GetPosition();
    // topright is the northern edge at 35.9 degrees and the eastern one, 40 seconds or 40,000
    // milliseconds past 139.
    EXPECT_EQ(DegreesToMsec(title.latitude), DegreesToMsec(35.9));
    EXPECT_EQ(DegreesToMsec(title.longitude), DegreesToMsec(139.0) + 40000);
}

TEST_F(WizardPagesTest, TheDataListGrowsWithItsWindowAndKeepsItsButtonsInTheCorner)
{
    Show<CWizDataListPage>(CMPSWizard::kDataListPage);
    QWidget* page = Current();
    const QSize first = page->size();
    auto* list = wintest::Find<QTreeWidget>(page, CWizDataListPage::IDC_LIST);
    auto* next = wintest::Find<QPushButton>(page, CWizDataListPage::IDC_NEXT);
    const QSize listBefore = list->size();
    auto* text = wintest::Find<QWidget>(page, CWizDataListPage::IDC_TEXT);
    // Distance from the page's corner to the button's, taken before the resize; it has to be the
    // same afterwards.
    const QPoint cornerBefore = QPoint(page->width(), page->height()) - next->geometry().bottomRight();
    const int textBefore = page->height() - text->geometry().bottom();

    page->resize(first + QSize(200, 150));
    QCoreApplication::processEvents();
    // The list takes up the whole growth, while the button and the text keep their distance from
    // the edges.
    EXPECT_EQ(list->size(), listBefore + QSize(200, 150));
    EXPECT_EQ(QPoint(page->width(), page->height()) - next->geometry().bottomRight(), cornerBefore);
    EXPECT_EQ(page->height() - text->geometry().bottom(), textBefore);
    // Never smaller than it first was.
    page->resize(first - QSize(100, 100));
    QCoreApplication::processEvents();
    EXPECT_GE(page->width(), first.width());
    EXPECT_GE(page->height(), first.height());
}

} // namespace
