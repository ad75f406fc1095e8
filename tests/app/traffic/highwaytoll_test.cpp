// The highway toll calculator, its dialog, the result dialog and the
// interchange marks, on a toll database built with tools/kivdb.

#include "tolltestsupport.h"

#include "app/overlays/overlaystyles.h"
#include "app/traffic/interchangemarks.h"
#include "app/traffic/tollchain.h"
#include "app/traffic/tollresultdlg.h"

#include "support/dialogdriver.h"
#include "support/listchoice.h"

#include "platform/text/cp932.h"
#include "platform/win/winmsg.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

#include <gtest/gtest.h>

namespace {

using platform::text::Cp932ToUtf8;
using platform::text::Utf8ToCp932;
using wintest::ChooseLine;
using wintest::Find;
using wintest::Lines;

// The toll tests work from the inside outwards. First the free functions that cut a toll chain and
// word distance and time are checked without a database. TollLookups then asks the dialog object
// for names, keys, routes and tolls on open recordsets but without a window, and TollDialog drives
// the real window against a fake document that records map moves, regions, picks, closes and
// overlay layers. Both fixtures build the same toll database. Its text is CP932, so Sjis and Utf8
// convert on the way in and out.
CString Sjis(const char* utf8) { return CString(Utf8ToCp932(utf8).c_str()); }
std::string Utf8(const CString& text) { return Cp932ToUtf8(text.GetString()); }

TEST(TollChain, CutsSpacedAndPackedChainsAlike)
{
    struct Case { const char* chain; std::vector<std::string> tokens; };
    // A packed chain starts with a token of seven digits, goes on with tokens of ten while more
    // than seven digits are left, and ends with the rest. The 24 digits of the fourth case thus
    // fall into 7, 10 and 7. The last case has 13 digits after the first token, which give 10 and
    // a remainder of 3. In a spaced chain the spaces decide, and runs of them count as one.
    const Case cases[] = {
        {"1010005 0011020", {"1010005", "0011020"}},
        {"10100050011020", {"1010005", "0011020"}},
        {"1010005  0011020002   0058000", {"1010005", "0011020002", "0058000"}},
        {"101000500110200020058000", {"1010005", "0011020002", "0058000"}},
        {"1010005 9000 0011020", {"1010005", "9000", "0011020"}},
        {"  9000 ", {"9000"}},
        {"", {}},
        {"10100059999999999999", {"1010005", "9999999999", "999"}},  // cut within its bounds
    };
    for (const Case& c : cases) {
        std::vector<std::string> tokens;
        for (const CString& token : SplitTollChain(c.chain))
            tokens.push_back(token.GetString());
        EXPECT_EQ(tokens, c.tokens) << c.chain;
    }
}

TEST(TollResultTexts, DistanceAndTimeInWholeMinutes)
{
    struct Case { LONG distance; const char* distanceText; const char* timeText; };
    // Distances are in tenths, and the expected minutes are distance * 6 / 70 cut down to a whole
    // number: 70 gives 6, 770 gives 66, shown as 1 hour 6, and 1234 gives 105 from 105.77. The
    // product for the largest distance no longer fits 32 bits. Zero stands for no distance and
    // gives dashes, while 5 is a real distance of 0 minutes.
    const Case cases[] = {
        {70, "   7.0", "約 6 分"},  // a floating-point reckoning loses this minute
        {770, "  77.0", "約 1 時間 6 分"},
        {1234, " 123.4", "約 1 時間 45 分"},
        {5, "   0.5", "約 0 分"},
        {0, "---", "---"},
        // A damaged row's largest distance is shown, not reckoned past
        // what the distance's own width holds.
        {2147483647, "214748364.7", "約 3067833 時間 46 分"},
    };
    for (const Case& c : cases) {
        CString distance, time;
        FormatTollDistanceAndTime(c.distance, distance, time);
        EXPECT_EQ(distance.GetString(), std::string(c.distanceText)) << c.distance;
        EXPECT_EQ(Utf8(time), c.timeText) << c.distance;
    }
}

// The calculator on an open database, without its window.
class TollLookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The steps build on one another: path, database, table definitions, recordsets. A fatal
        // failure in SetUp makes gtest skip the test body, so no look-up runs on a half-open
        // database.
        m_dialog.SetDbPath(BuildTollFixture(m_db).c_str());
        ASSERT_TRUE(m_dialog.OpenTollDatabase());
        ASSERT_TRUE(m_dialog.OpenTableDefs());
        ASSERT_TRUE(m_dialog.OpenRecordsets());
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // dialog goes while the document it points to and the database folder still exist.
    KivDbFixture m_db{"toll/schema.txt", "Toll.mdb"};
    FakeTollDocument m_document;
    CHighwayTollDlg m_dialog{&m_document};
};

TEST_F(TollLookups, RoadGroupsAreNamedByTheirFirstRow)
{
    struct Case { const char* roadNo; const char* name; };
    // The cases sit on the edges of the groups: 8039 still takes the name of 8000 while 8040 has
    // its own, and 7699 takes that of 7600 while 7700 does not. Road 5555 gives an empty text
    // instead of a neighbour's name.
    const Case cases[] = {
        {"8000", "首都高"}, {"8039", "首都高"}, {"8040", "湾岸"}, {"7099", "グループ7000"},
        {"7600", "グループ7600"}, {"7650", "グループ7600"}, {"7699", "グループ7600"}, {"7700", "道路7700"},
        {"1010", "東名"}, {"5555", ""},
        // Past 32 bits: no road of the group its low bits (8000) would name.
        {"4294975296", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(m_dialog.GetRoadName(c.roadNo)), c.name) << c.roadNo;
    // The way back from a name to a road number is checked on a road that has a row of its own.
    EXPECT_EQ(m_dialog.GetRoadNo(Sjis("中央")), "1020");
}

TEST_F(TollLookups, InterchangeNamesStayOnTheirRoad)
{
    // An interchange number has meaning only together with its road: 003 is 調布 on 1020 and nothing
    // on 1010.
    EXPECT_EQ(Utf8(m_dialog.GetIcName("1020", "003")), "調布");
    EXPECT_EQ(Utf8(m_dialog.GetIcName("1010", "005")), "東京JCT");
    EXPECT_EQ(Utf8(m_dialog.GetIcName("1010", "003")), "") << "not the 003 of the next road";
    EXPECT_EQ(Utf8(m_dialog.GetIcName("8039", "001")), "");
    // A key is the four digits of the road followed by the three of the interchange, so 調布, number
    // 003 on road 1020, has the key 1020003.
    EXPECT_EQ(m_dialog.GetIcKey(Sjis("調布")), "1020003");
    EXPECT_EQ(m_dialog.GetIcKey(Sjis("大井")), "8039010");

    double latitude = 0, longitude = 0;
    EXPECT_TRUE(m_dialog.GetIcPosition(Sjis("調布"), latitude, longitude));
    EXPECT_NEAR(latitude, 35.65, 1e-6);
    EXPECT_NEAR(longitude, 139.54, 1e-6);
    // Callers have to look at the return value, since a name without a usable position is reported
    // by false and not by special coordinates.
    EXPECT_FALSE(m_dialog.GetIcPosition(Sjis("代々木"), latitude, longitude));
}

TEST_F(TollLookups, RouteTextsReadTheChainBothWays)
{
    struct Case { const char* departure; const char* arrival; const char* chain; bool reverse; const char* text; };
    // In the first chain 1010005 is road 1010 left at interchange 005, and 0011020 is interchange
    // 001 leading onto road 1020. A ten-digit token such as 0011020002 is entry, road and exit.
    // Four digits name a road alone: 7000 gets a line of its own between the ends, 9000 adds none.
    // Read in reverse, the tokens are taken from the last to the first and the parts of each are
    // swapped as well.
    const Case cases[] = {
        {"東京", "調布", "1010005 9000 0011020", false,
         "東京→（東名）→東京JCT\r\n→高井戸JCT→（中央）→調布"},
        {"調布", "東京", "1010005 9000 0011020", true,
         "調布→（中央）→高井戸JCT\r\n→東京JCT→（東名）→東京"},
        {"川崎", "調布", "10100050011020", false,
         "川崎→（東名）→東京JCT\r\n→高井戸JCT→（中央）→調布"},
        {"調布", "川崎", "10100050011020", true,
         "調布→（中央）→高井戸JCT\r\n→東京JCT→（東名）→川崎"},
        {"東京", "霞が関", "1010005  0011020002 0058000", false,
         "東京→（東名）→東京JCT\r\n→高井戸JCT→（中央）→大橋JCT\r\n→大橋JCT→（首都高）→霞が関"},
        {"霞が関", "東京", "1010005  0011020002 0058000", true,
         "霞が関→（首都高）→大橋JCT\r\n→大橋JCT→（中央）→高井戸JCT\r\n→東京JCT→（東名）→東京"},
        {"東京", "調布", "1010005 7000 0011020", false,
         "東京→（東名）→東京JCT\r\n→（グループ7000）\r\n→高井戸JCT→（中央）→調布"},
        {"東京", "調布", "1010 1020", false, "東京→（東名）\r\n→（中央）→調布"},
        {"東京", "調布", "1010005 12345 0011020", false,  // a token of no form is left out
         "東京→（東名）→東京JCT\r\n→高井戸JCT→（中央）→調布"},
    };
    for (const Case& c : cases) {
        // The chain holds roads and junctions but not the two ends, so the names must be set
        // before BuildRoute puts them at the start and the finish.
        m_dialog.SetDepartureName(Sjis(c.departure));
        m_dialog.SetArrivalName(Sjis(c.arrival));
        m_dialog.BuildRoute(c.chain, c.reverse);
        EXPECT_EQ(Utf8(m_dialog.GetRouteText()), c.text) << c.chain << (c.reverse ? " reversed" : "");
    }
}

TEST_F(TollLookups, TollsOfMissingAndEmptyPairsAreRefused)
{
    // The key looked up is two interchange keys in a row, here 1010001 and 1020003. A hit leaves
    // its toll and distance in the dialog's members.
    EXPECT_TRUE(m_dialog.LookupToll("10100011020003"));
    EXPECT_EQ(m_dialog.m_lToll, 1000);
    EXPECT_EQ(m_dialog.m_lDistance, 200);
    EXPECT_FALSE(m_dialog.LookupToll("10100021020004")) << "toll and distance both 0";
    // This pair has no row to find, and the caller sees the same false as for the empty row above.
    EXPECT_FALSE(m_dialog.LookupToll("10100028000001"));
}

// The dialog as its user meets it.
class TollDialog : public wintest::BoxAnsweringTest {
protected:
    void SetUp() override
    {
        // The document must know the area file before Open, since that file is how the dialog gets
        // to the toll database.
        BoxAnsweringTest::SetUp();
        const std::string path = BuildTollFixture(m_db);
        WriteArea(path);
        m_document.m_strArea = (m_db.Folder() / "Area.ini").c_str();
    }
    void TearDown() override
    {
        // Some tests have already closed the dialog, so the window is destroyed only if there
        // still is one, and before the base class ends the box recording.
        if (m_dialog.GetSafeHwnd())
            m_dialog.DestroyWindow();
        BoxAnsweringTest::TearDown();
    }

    // The area's settings naming the toll database.
    void WriteArea(const std::string& tollDb)
    {
        // A second call before Open replaces the file, which is how the failure tests point the
        // dialog at another database.
        m_db.Folder().Write("Area.ini", "[kivbook]\r\ndetails=KV90\r\nversion=2.1\r\n[environ]\r\n"
                                        "searchdbfile=Search.mdb\r\nhighwaytolldbfile=" + tollDb + "\r\n");
    }

    void Open() { ASSERT_TRUE(m_dialog.Create(CHighwayTollDlg::IDD, nullptr)); }
    QWidget* Window() const { return m_dialog.GetWidget(); }
    QListWidget* List(int id) const { return Find<QListWidget>(Window(), id); }
    QComboBox* Combo(int id) const { return Find<QComboBox>(Window(), id); }
    QString Label(int id) const { return Find<QLabel>(Window(), id)->text(); }
    bool Enabled(int id) const { return Find<QWidget>(Window(), id)->isEnabled(); }

    void Choose(int roadId, const char* road, int listId, const char* ic)
    {
        // The road comes first because choosing it fills the list from which the interchange is
        // then taken.
        ChooseLine(Combo(roadId), QString::fromUtf8(road));
        ChooseLine(List(listId), QString::fromUtf8(ic));
    }

    // "料金計算", and the result dialog's fields when one opens.
    std::map<int, QString> Calculate()
    {
        std::map<int, QString> fields;
        // The reading of the result is arranged before the button is clicked, as the click does
        // not return until the result dialog is closed. The fields are captured by reference and
        // are filled in by the time they are returned.
        wintest::WhileModal({[&fields](QWidget* result) {
            for (int id : {CTollResultDlg::IDC_TOLL, CTollResultDlg::IDC_DISTANCE, CTollResultDlg::IDC_TIME})
                fields[id] = Find<QLineEdit>(result, id)->text();
            // The route is accepted in either kind of text widget. Both give line ends back as a
            // single \n, which is why the routes expected from here on differ from the \r\n of
            // BuildRoute.
            if (auto* route = Find<QPlainTextEdit>(result, CTollResultDlg::IDC_ROUTE))
                fields[CTollResultDlg::IDC_ROUTE] = route->toPlainText();
            else if (auto* text = Find<QTextEdit>(result, CTollResultDlg::IDC_ROUTE))
                fields[CTollResultDlg::IDC_ROUTE] = text->toPlainText();
            for (int id : {CTollResultDlg::IDC_DEPARTURE, CTollResultDlg::IDC_ARRIVAL})
                fields[id] = Find<QLabel>(result, id)->text();
            // Closing the result dialog is what lets the click below return.
            wintest::Click(result, IDCANCEL);
        }});
        Find<QPushButton>(Window(), IDOK)->click();
        return fields;
    }
    // "料金計算" where a message stops the calculation.
    void CalculateRefused() { Find<QPushButton>(Window(), IDOK)->click(); }

    // The mark at a position, from the topmost layer down, and its layer's
    // order; the popup a right click there opens.
    IOverlayObject* MarkAt(const CLatLong& at, int* order = nullptr)
    {
        // The container keeps one reading position, so the walk has to begin with MoveFirst.
        // Layers come topmost first and the first hit ends the search, so a covered mark is not
        // found. On a miss the result is null and order keeps its old value.
        COverlayContainer& overlays = m_document.m_overlays;
        const CPoint point = m_document.m_adapter.LatLongToPoint(at);
        overlays.MoveFirst();
        while (IOverlayLayer* layer = overlays.GetNext())
            if (IOverlayObject* mark =
                    OverlayQuery<IOverlayLayerView>(layer)->HitTest(point, &m_document.m_adapter, false)) {
                if (order)
                    *order = overlays.GetOrder(layer);
                return mark;
            }
        return nullptr;
    }
    CMenu* MenuAt(const CLatLong& at)
    {
        // The position goes through the same adapter as in MarkAt, so both look at the same point
        // of the map. Opening a menu also leaves the name of the interchange in the document's
        // m_strPicked.
        return m_document.m_overlays.ContextMenuAt(m_document.m_adapter.LatLongToPoint(at), &m_document.m_adapter);
    }
    // The layers from the topmost down: the endpoints' (20), then the
    // marks of all interchanges (21).
    IOverlayLayer* Layer(int index)
    {
        m_document.m_overlays.MoveFirst();
        IOverlayLayer* layer = m_document.m_overlays.GetNext();
        // For index 1 the loop steps once, from the endpoints' layer to the next. If there are
        // fewer layers the result is null, so callers check it before use.
        while (layer && index-- > 0)
            layer = m_document.m_overlays.GetNext();
        return layer;
    }

    KivDbFixture m_db{"toll/schema.txt", "Toll.mdb"};
    FakeTollDocument m_document;
    // The dialog is declared after the document and the database because it points to the former
    // and has files open in the latter's folder, and so must be destroyed before them.
    CHighwayTollDlg m_dialog{&m_document};
};

TEST_F(TollDialog, OpensWithTheListedRoadsAndTheirInterchanges)
{
    Open();
    EXPECT_EQ(Window()->windowTitle(), QString::fromUtf8("高速道路料金"));
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(m_dialog.IsDatabaseOpen());
    QStringList roads;
    for (int i = 0; i < Combo(CHighwayTollDlg::IDC_DEPARTURE_ROAD)->count(); ++i)
        roads << Combo(CHighwayTollDlg::IDC_DEPARTURE_ROAD)->itemText(i);
    // The roads 湾岸 and グループ7000 have names in the same database but are not offered for choice.
    EXPECT_EQ(roads, QString::fromUtf8("東名,中央,首都高").split(','));
    // The first road is already chosen when the dialog opens, so its interchanges are listed
    // without any action. 東京JCT, number 005 on that road, is not among them.
    EXPECT_EQ(Lines(List(CHighwayTollDlg::IDC_DEPARTURE_IC)), QString::fromUtf8("東京,川崎").split(','));
    // With neither end chosen there is nothing to calculate and nothing to clear.
    EXPECT_FALSE(Enabled(IDOK));
    EXPECT_FALSE(Enabled(CHighwayTollDlg::IDC_CLEAR));

    ChooseLine(Combo(CHighwayTollDlg::IDC_ARRIVAL_ROAD), QString::fromUtf8("首都高"));
    EXPECT_EQ(Lines(List(CHighwayTollDlg::IDC_ARRIVAL_IC)), QString::fromUtf8("霞が関,渋谷").split(','))
        << "an interchange without a position is not listed";
}

TEST_F(TollDialog, ChoosingBothEndsMovesTheMapAndEnablesTheCalculation)
{
    Open();
    Choose(CHighwayTollDlg::IDC_DEPARTURE_ROAD, "東名", CHighwayTollDlg::IDC_DEPARTURE_IC, "川崎");
    EXPECT_EQ(Label(CHighwayTollDlg::IDC_DEPARTURE_NAME), QString::fromUtf8("川崎"));
    // With a single end chosen the map moves to that interchange. The region that shows both
    // follows with the second choice.
    ASSERT_EQ(m_document.m_moves.size(), 1u);
    EXPECT_NEAR(m_document.m_moves[0][0], 35.5, 1e-6);
    EXPECT_FALSE(Enabled(IDOK));

    Choose(CHighwayTollDlg::IDC_ARRIVAL_ROAD, "中央", CHighwayTollDlg::IDC_ARRIVAL_IC, "調布");
    EXPECT_TRUE(Enabled(IDOK));
    EXPECT_TRUE(Enabled(CHighwayTollDlg::IDC_CLEAR));
    ASSERT_EQ(m_document.m_regions.size(), 1u);
    // The four numbers are the latitude and longitude of 川崎 and then those of 調布.
    EXPECT_EQ(m_document.m_regions[0], (std::vector<double>{35.5, 139.5, 35.65, 139.54}));

    auto fields = Calculate();
    EXPECT_EQ(fields[CTollResultDlg::IDC_TOLL], "1100");
    // The stored distance is 214 tenths, and 214 * 6 / 70 is 18.3, which gives the 18 minutes
    // below.
    EXPECT_EQ(fields[CTollResultDlg::IDC_DISTANCE], "  21.4");
    EXPECT_EQ(fields[CTollResultDlg::IDC_TIME], QString::fromUtf8("約 18 分"));
    EXPECT_EQ(fields[CTollResultDlg::IDC_ROUTE],
              QString::fromUtf8("川崎→（東名）→東京JCT\n→高井戸JCT→（中央）→調布"));
    EXPECT_EQ(fields[CTollResultDlg::IDC_DEPARTURE], QString::fromUtf8("川崎"));
    EXPECT_EQ(fields[CTollResultDlg::IDC_ARRIVAL], QString::fromUtf8("調布"));
    EXPECT_TRUE(m_boxes.empty());

    // Clearing takes back both ends at once, and with them the right to calculate.
    Find<QPushButton>(Window(), CHighwayTollDlg::IDC_CLEAR)->click();
    EXPECT_EQ(Label(CHighwayTollDlg::IDC_DEPARTURE_NAME), "");
    EXPECT_EQ(Label(CHighwayTollDlg::IDC_ARRIVAL_NAME), "");
    EXPECT_FALSE(Enabled(IDOK));
}

// A click on a listed interchange takes it, whichever row it is: the
// first row of a list just filled, and after "クリア" the rows chosen
// before, which no list shows as chosen until then.
TEST_F(TollDialog, AClickOnAnyRowOfAnInterchangeListTakesIt)
{
    Open();
    // The ASSERT in this lambda leaves the lambda alone, not the test. The label checks after each
    // call catch a click that never took place.
    const auto click = [&](int listId, const char* ic) {
        QListWidget* list = List(listId);
        const auto found = list->findItems(QString::fromUtf8(ic), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << ic;
        // A row already selected would not change the selection when clicked, so the click could
        // pass unnoticed. The row must look unchosen beforehand.
        EXPECT_FALSE(found.front()->isSelected()) << ic << " looks chosen before it is";
        // visualItemRect gives coordinates of the viewport, so the mouse events are sent to the
        // viewport and not to the list itself.
        const QPoint at = list->visualItemRect(found.front()).center();
        wintest::SendMouse(list->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        // The buttons argument is the state after the event, hence none on release and the left
        // one on press.
        wintest::SendMouse(list->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    };
    click(CHighwayTollDlg::IDC_DEPARTURE_IC, "東京");
    EXPECT_EQ(Label(CHighwayTollDlg::IDC_DEPARTURE_NAME), QString::fromUtf8("東京"));
    EXPECT_EQ(m_document.m_moves.size(), 1u) << "the map goes to the departure";
    ChooseLine(Combo(CHighwayTollDlg::IDC_ARRIVAL_ROAD), QString::fromUtf8("首都高"));
    click(CHighwayTollDlg::IDC_ARRIVAL_IC, "霞が関");
    EXPECT_EQ(Label(CHighwayTollDlg::IDC_ARRIVAL_NAME), QString::fromUtf8("霞が関"));
    EXPECT_TRUE(Enabled(IDOK));

    Find<QPushButton>(Window(), CHighwayTollDlg::IDC_CLEAR)->click();
    // The road boxes are not touched after clearing, so the lists still hold the same rows and the
    // same two are clicked again.
    click(CHighwayTollDlg::IDC_DEPARTURE_IC, "東京");
    EXPECT_EQ(Label(CHighwayTollDlg::IDC_DEPARTURE_NAME), QString::fromUtf8("東京"));
    click(CHighwayTollDlg::IDC_ARRIVAL_IC, "霞が関");
    EXPECT_EQ(Label(CHighwayTollDlg::IDC_ARRIVAL_NAME), QString::fromUtf8("霞が関"));
    EXPECT_TRUE(Enabled(IDOK));
}

TEST_F(TollDialog, EitherOrderGivesTheSameRowAndARouteFromTheDeparture)
{
    Open();
    // This is the trip from 川崎 to 調布 with its ends exchanged. The toll must be the same 1100,
    // while the route has to be turned round to start at 調布.
    Choose(CHighwayTollDlg::IDC_DEPARTURE_ROAD, "中央", CHighwayTollDlg::IDC_DEPARTURE_IC, "調布");
    Choose(CHighwayTollDlg::IDC_ARRIVAL_ROAD, "東名", CHighwayTollDlg::IDC_ARRIVAL_IC, "川崎");
    auto fields = Calculate();
    EXPECT_EQ(fields[CTollResultDlg::IDC_TOLL], "1100");
    EXPECT_EQ(fields[CTollResultDlg::IDC_ROUTE],
              QString::fromUtf8("調布→（中央）→高井戸JCT\n→東京JCT→（東名）→川崎"));
    // A direction of 1 goes with a chain that is read backwards for the route.
    EXPECT_EQ(m_dialog.GetDirection(), 1);
}

TEST_F(TollDialog, AHalfInterchangePairIsReadDepartureFirstAndWarned)
{
    Open();
    Choose(CHighwayTollDlg::IDC_DEPARTURE_ROAD, "中央", CHighwayTollDlg::IDC_DEPARTURE_IC, "稲城");
    Choose(CHighwayTollDlg::IDC_ARRIVAL_ROAD, "東名", CHighwayTollDlg::IDC_ARRIVAL_IC, "東京");
    auto fields = Calculate();
    // The pair is looked up with the departure's key in front before the other order is tried, and
    // that row holds 950.
    EXPECT_EQ(fields[CTollResultDlg::IDC_TOLL], "950") << "the row of the departure's key first";
    EXPECT_EQ(fields[CTollResultDlg::IDC_ROUTE],
              QString::fromUtf8("稲城→（中央）→高井戸JCT\n→東京JCT→（東名）→東京"));
    // The warning does not stop the calculation: the result fields above were filled and there is
    // one box besides.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "ハーフインターが選択されました。\nハーフインターを選択した場合、"
                          "不適切な経由地で計算される場合があります。");

    // The next pair is judged on its own.
    m_recorder.Clear();
    // The arrival stays 東京, so changing the departure alone gives a new pair. An empty box list
    // then shows that the earlier warning was not carried over.
    ChooseLine(List(CHighwayTollDlg::IDC_DEPARTURE_IC), QString::fromUtf8("調布"));
    fields = Calculate();
    EXPECT_EQ(fields[CTollResultDlg::IDC_TOLL], "1000");
    EXPECT_TRUE(m_boxes.empty());

    // A failed lookup shows no warning.
    ChooseLine(List(CHighwayTollDlg::IDC_DEPARTURE_IC), QString::fromUtf8("稲城"));
    // The boxes were cleared before the last successful calculation, so the single box below is
    // the refusal and nothing else.
    ChooseLine(List(CHighwayTollDlg::IDC_ARRIVAL_IC), QString::fromUtf8("川崎"));
    CalculateRefused();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "指定された区間では料金の計算ができません。\n他の区間を指定してください。");
}

TEST_F(TollDialog, SameInterchangeAndOneRoad)
{
    Open();
    // The same interchange at both ends is accepted here: the pair has a toll of 700 with distance
    // 0. A look-up is refused when both are 0, so this one passes, and the missing distance
    // appears as dashes.
    Choose(CHighwayTollDlg::IDC_DEPARTURE_ROAD, "首都高", CHighwayTollDlg::IDC_DEPARTURE_IC, "霞が関");
    Choose(CHighwayTollDlg::IDC_ARRIVAL_ROAD, "首都高", CHighwayTollDlg::IDC_ARRIVAL_IC, "霞が関");
    auto fields = Calculate();
    EXPECT_EQ(fields[CTollResultDlg::IDC_TOLL], "700");
    EXPECT_EQ(fields[CTollResultDlg::IDC_DISTANCE], "---");
    EXPECT_EQ(fields[CTollResultDlg::IDC_TIME], "---");
    EXPECT_EQ(fields[CTollResultDlg::IDC_ROUTE], QString::fromUtf8("霞が関→（首都高）→霞が関"));

    Choose(CHighwayTollDlg::IDC_DEPARTURE_ROAD, "東名", CHighwayTollDlg::IDC_DEPARTURE_IC, "東京");
    Choose(CHighwayTollDlg::IDC_ARRIVAL_ROAD, "東名", CHighwayTollDlg::IDC_ARRIVAL_IC, "東京");
    // For 東京 at both ends the message names the real cause, not the general one about a section
    // without a toll.
    CalculateRefused();
    EXPECT_EQ(m_boxes, std::vector<std::string>{"出発と到着が同一のインターチェンジです。"});

    ChooseLine(List(CHighwayTollDlg::IDC_ARRIVAL_IC), QString::fromUtf8("川崎"));
    fields = Calculate();
    // Both ends lie on one road, so the route is a single line with the road named once.
    EXPECT_EQ(fields[CTollResultDlg::IDC_ROUTE], QString::fromUtf8("東京→（東名）→川崎"));
    EXPECT_EQ(fields[CTollResultDlg::IDC_TIME], QString::fromUtf8("約 6 分"));
}

// A road box turned to another road after both interchanges are chosen
// chooses no other interchange: the route runs between the two chosen, on
// their roads.
TEST_F(TollDialog, TheRouteFollowsTheChosenInterchangesWhateverTheRoadBoxesShow)
{
    const struct {
        const char* departureRoad;
        const char* departure;
        const char* arrivalRoad;
        const char* arrival;
        int turnedBox;
        const char* turnedTo;
        const char* route;
    } kTrips[] = {
        {"東名", "川崎", "中央", "調布", CHighwayTollDlg::IDC_DEPARTURE_ROAD, "中央",
         "川崎→（東名）→東京JCT\n→高井戸JCT→（中央）→調布"},
        {"東名", "東京", "東名", "川崎", CHighwayTollDlg::IDC_ARRIVAL_ROAD, "首都高", "東京→（東名）→川崎"},
        {"東名", "東京", "東名", "川崎", CHighwayTollDlg::IDC_DEPARTURE_ROAD, "中央", "東京→（東名）→川崎"},
    };
    Open();
    // The trips share one open dialog, so each also shows that nothing is left over from the one
    // before, whose last act was to turn a road box away.
    for (const auto& trip : kTrips) {
        SCOPED_TRACE(trip.route);
        Choose(CHighwayTollDlg::IDC_DEPARTURE_ROAD, trip.departureRoad, CHighwayTollDlg::IDC_DEPARTURE_IC,
               trip.departure);
        Choose(CHighwayTollDlg::IDC_ARRIVAL_ROAD, trip.arrivalRoad, CHighwayTollDlg::IDC_ARRIVAL_IC, trip.arrival);
        const auto chosen = Calculate();
        EXPECT_EQ(chosen.at(CTollResultDlg::IDC_ROUTE), QString::fromUtf8(trip.route));

        // Turning the box refills its list with another road's interchanges. If the route took its
        // roads from the boxes, the first trip would begin on 中央 although 川崎 lies on 東名.
        ChooseLine(Combo(trip.turnedBox), QString::fromUtf8(trip.turnedTo));
        EXPECT_EQ(Label(CHighwayTollDlg::IDC_DEPARTURE_NAME), QString::fromUtf8(trip.departure));
        EXPECT_EQ(Label(CHighwayTollDlg::IDC_ARRIVAL_NAME), QString::fromUtf8(trip.arrival));
        const auto again = Calculate();
        EXPECT_EQ(again.at(CTollResultDlg::IDC_ROUTE), QString::fromUtf8(trip.route));
        // Toll and distance are compared with the first calculation, so the look-up too has to use
        // the kept interchanges.
        EXPECT_EQ(again.at(CTollResultDlg::IDC_TOLL), chosen.at(CTollResultDlg::IDC_TOLL));
        EXPECT_EQ(again.at(CTollResultDlg::IDC_DISTANCE), chosen.at(CTollResultDlg::IDC_DISTANCE));
        EXPECT_TRUE(m_boxes.empty());
    }
}

TEST_F(TollDialog, AMissingDatabaseClosesTheDialogAfterItsMessage)
{
    // The area file is rewritten before Open, so the dialog looks for a database that does not
    // exist.
    WriteArea(m_db.Folder() / "none.mdb");
    Open();
    // The close reaches the document through the message loop, so the test has to pump messages
    // before it can count it.
    ASSERT_TRUE(wintest::PumpUntil([this] { return m_document.m_nCloses > 0; })) << "the dialog never closed";
    EXPECT_EQ(m_boxes, std::vector<std::string>{"高速道路料金データが見つかりません"});
    EXPECT_EQ(m_document.m_nCloses, 1);
    EXPECT_FALSE(m_dialog.IsDatabaseOpen());
}

TEST_F(TollDialog, ATableThatCannotBeOpenedClosesTheDialogAndPicksDoNothing)
{
    // A database without the toll tables.
    KivDbFixture other{"search/schema.txt", "Other.mdb"};
    // This database exists and can be opened, so the failure comes one step later than with a
    // missing file. The dialog closes without a message of its own.
    WriteArea(other.Build());
    Open();
    ASSERT_TRUE(wintest::PumpUntil([this] { return m_document.m_nCloses > 0; })) << "the dialog never closed";
    EXPECT_EQ(m_document.m_nCloses, 1);
    EXPECT_TRUE(m_boxes.empty());
    // A pick from the map can still arrive after the failure. It must leave the arrival empty
    // instead of searching tables that were never opened.
    m_dialog.SetArrivalIC(Sjis("東京"));
    EXPECT_EQ(m_dialog.GetArrivalName(), "");
}

TEST_F(TollDialog, MarksOfAllInterchangesAndThePickFromTheMap)
{
    Open();
    Choose(CHighwayTollDlg::IDC_DEPARTURE_ROAD, "東名", CHighwayTollDlg::IDC_DEPARTURE_IC, "東京");
    const CLatLong tokyo(35.6, 139.6), chofu(35.65, 139.54), kasumigaseki(35.67, 139.75);
    // Only the departure mark, in its own blue style, which gives no menu
    // while the marks are hidden.
    int order = 0;
    // A hit at the departure's position also sets order, which tells the endpoints' layer from the
    // one with the marks of all interchanges.
    IOverlayObject* departure = MarkAt(tokyo, &order);
    ASSERT_NE(departure, nullptr);
    EXPECT_EQ(Utf8(OverlayQuery<IOverlayText>(departure)->GetLabel()), "東京");
    EXPECT_EQ(departure->GetData(), kDepartureMark);
    const auto* style = OverlayQuery<CTextStyle>(OverlayQuery<IOverlayText>(departure)->GetAttribute());
    ASSERT_NE(style, nullptr);
    // A COLORREF holds blue in its highest colour byte, so 0xFF0000 is blue and not red.
    EXPECT_EQ(style->GetTextColor(), 0xFF0000u);
    COLORREF border = 0;
    EXPECT_EQ(style->GetFrame(nullptr, &border, nullptr, nullptr), 1);
    EXPECT_EQ(border, 0xFF0000u);
    EXPECT_EQ(order, 20);
    EXPECT_EQ(MenuAt(tokyo), nullptr);
    // Other interchanges have no mark until the button below is pressed.
    EXPECT_EQ(MarkAt(chofu), nullptr);

    // One button both shows and hides the marks, and its caption names what the next click will
    // do.
    Find<QPushButton>(Window(), CHighwayTollDlg::IDC_SHOW_IC_MARKS)->click();
    EXPECT_EQ(Find<QPushButton>(Window(), CHighwayTollDlg::IDC_SHOW_IC_MARKS)->text(), QString::fromUtf8("ＩＣを非表示"));
    EXPECT_TRUE(Enabled(CHighwayTollDlg::IDC_MARK_ICON));
    IOverlayObject* mark = MarkAt(chofu, &order);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(Utf8(OverlayQuery<IOverlayText>(mark)->GetLabel()), "調布");
    EXPECT_EQ(mark->GetData(), kAllIcMark);
    // The number 21 puts these marks beneath the endpoints' layer with 20, as the walk from the
    // top shows further down.
    EXPECT_EQ(order, 21);
    CMenu* menu = MenuAt(chofu);
    ASSERT_NE(menu, nullptr);
    // Menu positions count from 0, so this is the second entry.
    EXPECT_EQ(menu->GetMenuItemID(1), 32877u);
    EXPECT_EQ(Utf8(m_document.m_strPicked), "調布");

    // "到着(&E)": the arrival and its road follow the pick.
    m_dialog.SetArrivalIC(m_document.m_strPicked);
    EXPECT_EQ(Label(CHighwayTollDlg::IDC_ARRIVAL_NAME), QString::fromUtf8("調布"));
    EXPECT_EQ(Combo(CHighwayTollDlg::IDC_ARRIVAL_ROAD)->currentText(), QString::fromUtf8("中央"));
    EXPECT_EQ(List(CHighwayTollDlg::IDC_ARRIVAL_IC)->currentItem()->text(), QString::fromUtf8("調布"));
    EXPECT_TRUE(Enabled(IDOK));
    // Now the departure mark answers too, lying over the mark of all
    // interchanges at the same place; placing it again leaves one.
    departure = MarkAt(tokyo, &order);
    ASSERT_NE(departure, nullptr);
    EXPECT_EQ(departure->GetData(), kDepartureMark);
    EXPECT_EQ(order, 20) << "the endpoint marks lie over the others";
    EXPECT_NE(MenuAt(tokyo), nullptr);
    EXPECT_EQ(Utf8(m_document.m_strPicked), "東京");
    // The two marks are 東京 and 調布. Had the departure been added again instead of replaced, there
    // would be three.
    EXPECT_EQ(Layer(0)->GetCount(), 2);

    // "アイコン" and "文字" switch the draw mode of the marks of all
    // interchanges.
    ASSERT_NE(Layer(1), nullptr);
    EXPECT_EQ(Layer(1)->GetDrawMode(), kDrawAll);
    // The layer must stay the same one through these clicks, since just its draw mode changes. The
    // text button leads back to drawing everything, not to text without icons.
    Find<QAbstractButton>(Window(), CHighwayTollDlg::IDC_MARK_ICON)->click();
    EXPECT_EQ(Layer(1)->GetDrawMode(), kDrawIconsOnly);
    Find<QAbstractButton>(Window(), CHighwayTollDlg::IDC_MARK_TEXT)->click();
    EXPECT_EQ(Layer(1)->GetDrawMode(), kDrawAll);
    // 霞が関 is neither departure nor arrival, so it shows whether the marks of all interchanges are
    // there. The same look-up must fail after they are hidden.
    EXPECT_NE(MarkAt(kasumigaseki), nullptr);

    // Hiding the marks of all interchanges keeps the endpoints.
    Find<QPushButton>(Window(), CHighwayTollDlg::IDC_SHOW_IC_MARKS)->click();
    ASSERT_NE(MarkAt(chofu), nullptr);
    // At 調布 two marks lay over each other. With the lower one gone, the one found carries the
    // arrival's tag.
    EXPECT_EQ(MarkAt(chofu)->GetData(), kArrivalMark);
    EXPECT_EQ(MarkAt(kasumigaseki), nullptr);
    // The layer itself is taken out of the container, not merely emptied, which leaves the
    // endpoints' layer alone.
    EXPECT_EQ(m_document.m_overlays.GetCount(), 1);

    // "終了" closes the database and removes every mark.
    Find<QPushButton>(Window(), IDCANCEL)->click();
    EXPECT_EQ(m_document.m_overlays.GetCount(), 0);
    // Ending the dialog by its button tells the document once.
    EXPECT_EQ(m_document.m_nCloses, 1);
}

} // namespace
