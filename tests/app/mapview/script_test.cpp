// A map-server script opened in the program on the sample atlas: its
// point label, arrowed line, hatched area, circle and rectangle drawn on
// the map's own pixels in the styles of their genres; the map moved to its
// objects in its colour, the bar and message window filled, and the mouse
// on its objects (tips, links, pick and input queries).

#include "sampleprogramtest.h"

#include "app/menuholding.h"
#include "app/points/mpshovertips.h"
#include "app/points/steprundialog.h"
#include "app/shell/mainframe.h"
#include "app/shell/mpscontroler.h"
#include "app/shell/resourceids.h"

#include "foundation/iconcache.h"
#include "platform/text/cp932.h"
#include "support/dialogdriver.h"
#include "support/iconbytes.h"
#include "support/layoutcheck.h"
#include "support/sampleatlas.h"
#include "support/testhttpserver.h"
#include "support/winsupport.h"

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace programtest;
using platform::text::Cp932Literal;

constexpr QRgb kMagenta = 0xFFFF00FF;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kCyan = 0xFF00FFFF;

// What the program hands the desktop to open; pages on this machine are
// fetched as a browser would.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler("http", this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("http"); }
    std::vector<QUrl> m_urls;
public slots:
    void open(const QUrl& url)
    {
        m_urls.push_back(url);
        if (url.host() == "127.0.0.1")
            connect(m_browser.get(QNetworkRequest(url)), &QNetworkReply::finished, this, [] {});
    }

private:
    QNetworkAccessManager m_browser;
};

class ScriptOnMapTest : public SampleProgramTest {
protected:
    // The map repainted, with the program's marks over it.
    const QImage& Shown() const
    {
        QCoreApplication::sendPostedEvents();
        Map().UpdateWindow();
        return *Map().GetBackingImage();
    }
    // The ground under a pixel as the script writes it.
    std::string At(int x, int y) const
    {
        const POINT ground = GroundAt(POINT{x, y});
        char text[64];
        std::snprintf(text, sizeof text, "%.7f,%.7f", ground.x / double(kMsec), ground.y / double(kMsec));
        return text;
    }
    static int CountIn(const QImage& image, QRect area, QRgb colour)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixel(x, y) == colour;
        return count;
    }

    // Each test checks that its script told the user nothing.
    wintest::MessageBoxRecorder m_boxes;
    ProgramRun m_run;
};

TEST_F(ScriptOnMapTest, AnOpenedScriptDrawsItsObjectsInTheirGenresStyles)
{
    ASSERT_TRUE(Start(m_run));
    // An opened script shows the map-server bar, which takes room from the
    // view: shown first, the map keeps its place when the script opens.
    AfxGetMainWnd()->SendMessage(WM_KIV_SHOWMESSAGEBAR, 1, 0);
    ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
    Map().UpdateWindow();
    const QImage before = Shown().copy();

    const std::string script =
        "zazodoraz script;\r\n"
        "group gid=\"1\" textrgb=\"255,0,255\" textstyle=\"frame#1\";\r\n"
        "group gid=\"2\" linergb=\"0,255,0\" linewidth=\"3\";\r\n"
        "group gid=\"3\" areargb=\"0,0,255\" bodrrgb=\"0,0,255\" areastyle=\"hatch#4\" bodrwidth=\"1\";\r\n"
        "group gid=\"4\" areargb=\"255,255,0\" bodrrgb=\"255,255,0\" areastyle=\"fill\";\r\n"
        "group gid=\"5\" areargb=\"0,255,255\" bodrrgb=\"0,255,255\" areastyle=\"fill\";\r\n"
        "point pos=\"" + At(60, 40) + "\" str=\"Station\" gid=\"1\";\r\n"
        "line pos=\"" + At(40, 150) + "," + At(140, 150) + ">\" gid=\"2\";\r\n"
        "area pos=\"" + At(200, 40) + "," + At(300, 40) + "," + At(300, 120) + "," + At(200, 120) + "," +
        At(200, 40) + "\" gid=\"3\";\r\n"
        "circle pos=\"" + At(250, 200) + "\" r=\"2km\" rmax=\"20\" gid=\"4\";\r\n"
        "rect pos=\"" + At(60, 200) + "," + At(120, 240) + "\" gid=\"5\"\r\n";
    m_machine->Write("C:\\TOUR\\tour.mps", script);
    ASSERT_TRUE(m_doc->OnOpenDocument(m_machine->Native("C:\\TOUR\\tour.mps").c_str()));
    ASSERT_NE(m_doc->m_pScript, nullptr);
    ASSERT_EQ(m_doc->m_pGenreObjects->GetObjects().size(), 5u);
    // The sample atlas's style file gives six genres; the script's groups
    // change the first five.
    EXPECT_TRUE(m_boxes.Texts().empty());
    EXPECT_TRUE(m_doc->m_pGenreTable->Contains(6));
    EXPECT_EQ(m_doc->m_pGenreTable->GetName(6), m_doc->m_pGenreTable2->GetName(6));
    EXPECT_EQ(m_doc->m_pGenreTable->GetName(1), "Group 1");

    const QImage& shown = Shown();
    // The label's frame in the text colour, right of the point.
    EXPECT_EQ(CountIn(before, QRect(60, 25, 100, 30), kMagenta), 0);
    EXPECT_GT(CountIn(shown, QRect(60, 25, 100, 30), kMagenta), 20);
    // The line, 3 pixels wide, and its arrowhead beyond its last point.
    for (const QPoint point : {QPoint(90, 150), QPoint(90, 151), QPoint(143, 150)}) {
        EXPECT_NE(before.pixel(point), kGreen);
        EXPECT_EQ(shown.pixel(point), kGreen) << point.x() << "," << point.y();
    }
    EXPECT_EQ(shown.pixel(90, 155), before.pixel(90, 155));
    // The area, closed by its last point, in a cross hatch that keeps the
    // map between its lines.
    const int hatched = CountIn(shown, QRect(210, 50, 80, 60), kBlue);
    EXPECT_GT(hatched, 300);
    EXPECT_LT(hatched, 80 * 60 / 2);
    // The circle, capped to 20 pixels, filled; the rectangle filled.
    EXPECT_EQ(shown.pixel(250, 200), kYellow);
    EXPECT_EQ(shown.pixel(250, 215), kYellow);
    EXPECT_EQ(shown.pixel(250, 225), before.pixel(250, 225));
    EXPECT_EQ(shown.pixel(90, 220), kCyan);
    EXPECT_EQ(shown.pixel(55, 220), before.pixel(55, 220));

    // Closing the script takes its objects off the map.
    m_doc->CloseScript();
    EXPECT_TRUE(m_doc->m_pGenreObjects->GetObjects().empty());
    EXPECT_EQ(Shown().pixel(250, 200), before.pixel(250, 200));
}

TEST_F(ScriptOnMapTest, ARunningScriptShowsItsPlaceInItsColourAndAnswersTheMouse)
{
    ASSERT_TRUE(Start(m_run));
    UrlCatcher desktop;
    nettest::CTestHttpServer server;
    for (int i = 0; i < 2; ++i)
        server.Answer(nettest::Whole(200, "ok"));
    ASSERT_TRUE(Map().MoveTo(Msec(kMiddleOfTokyoBay.latitude), Msec(kMiddleOfTokyoBay.longitude), lmNoChange, 150000));
    const int places = m_doc->GetHistory()->GetCount();
    ASSERT_EQ(Map().GetPaletteID(), 0);

    char positions[160];
    std::snprintf(positions, sizeof positions, "%.6f,%.6f\" oid=\"7\" url=\"http://pages.test/a.html\" info=\"Tip A",
                  kTokyoStation.latitude, kTokyoStation.longitude);
    const std::string script = std::string("zazodoraz script;\r\n") + "point pos=\"" + positions + "\" str=\"A\";\r\n" +
                               "point pos=\"35.70,139.74\" str=\"B\" oid=\"8\";\r\n"
                               "disp mapcolor=\"gray\" area=\"current\" scale=\"150000\";\r\n"
                               "theme str=\"Trains\"; message str=\"Hello\";\r\n"
                               "input type=\"point\" str=\"Where\" cgi=\"" + server.Url("/in") +
                               "\" format=\"1\";\r\n"
                               "pick str=\"Choose\" cgi=\"" + server.Url("/pick") + "\" param=\"k=v\"\r\n";
    m_machine->Write("C:\\TOUR\\tour.mps", script);
    ASSERT_TRUE(m_doc->OnOpenDocument(m_machine->Native("C:\\TOUR\\tour.mps").c_str()));
    CMPSControler* runner = m_doc->m_pScript.get();
    ASSERT_NE(runner, nullptr);
    QCoreApplication::sendPostedEvents();

    // The map shows the middle of the objects, in the gray colours; the
    // move is the script's, recorded once as its place.
    CRect client;
    Map().GetClientRect(&client);
    const POINT centre = GroundAt(POINT{client.Width() / 2, client.Height() / 2});
    EXPECT_NEAR(centre.x, Msec((kTokyoStation.latitude + 35.70) / 2), 2000);
    EXPECT_NEAR(centre.y, Msec((kTokyoStation.longitude + 139.74) / 2), 2000);
    EXPECT_EQ(Map().GetPaletteID(), 1);
    EXPECT_EQ(m_doc->GetHistory()->GetCount(), places + 1);

    // The bar: title, theme, the input's mode button; the last text (the
    // pick's) in the message window over the map's corner.
    CMessageDialogBar& bar = m_frame->m_wndMessageBar;
    EXPECT_TRUE(bar.IsVisible());
    CString text;
    bar.GetDlgItemText(CMessageDialogBar::IDC_THEME, text);
    EXPECT_EQ(text, CString("Trains"));
    bar.GetDlgItemText(CMessageDialogBar::IDC_TITLE, text);
    EXPECT_EQ(text, CString(m_machine->Native("C:\\TOUR\\tour.mps").c_str()));
    EXPECT_TRUE(bar.GetDlgItem(CMessageDialogBar::IDC_MODE)->IsWindowVisible());
    ASSERT_TRUE(bar.GetMessageWindow().IsWindowVisible());
    bar.GetMessageWindow().GetDlgItemText(CMPSMessageDialog::IDC_MESSAGE, text);
    EXPECT_EQ(text, CString("Choose"));

    // A mouse resting on the station shows its tip, which goes once the
    // mouse has left it.
    const POINT station = PixelOf(POINT{Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude)});
    QApplication::setActiveWindow(m_frame->GetWidget());
    CMPSHoverTips* tips = runner->GetHoverTips();
    ASSERT_NE(tips, nullptr);
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(station.x, station.y));
    for (int i = 0; i < CMPSHoverTips::kRestsBeforeLookUp && !tips->IsTipShown(); ++i)
        tips->Step();
    EXPECT_TRUE(tips->IsTipShown());
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(station.x + 150, station.y + 150));
    EXPECT_EQ(tips->Step(), CMPSHoverTips::kHideDelayMs);
    tips->Step();
    EXPECT_FALSE(tips->IsTipShown());

    // In pick mode a double click sends the object to the pick page; then
    // the next one opens its link.
    const auto doubleClick = [this](POINT at) {
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(at.x, at.y));
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(at.x, at.y));
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(at.x, at.y));
        Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(at.x, at.y));
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(at.x, at.y));
    };
    doubleClick(station);
    ASSERT_EQ(desktop.m_urls.size(), 1u);
    EXPECT_TRUE(wintest::PumpUntil([&] { return !server.m_requests.empty(); })) << "the pick never reached the server";
    ASSERT_EQ(server.m_requests.size(), 1u);
    EXPECT_EQ(server.m_requests[0], "GET /pick?k=v&oid=7 HTTP/1.1");
    EXPECT_FALSE(runner->IsPickMode());
    // The double click may have centred the map there.
    doubleClick(PixelOf(POINT{Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude)}));
    ASSERT_EQ(desktop.m_urls.size(), 2u);
    EXPECT_EQ(desktop.m_urls[1].toString(), "http://pages.test/a.html");

    // The point input: a click, then the bar's mode button.
    const POINT moved = PixelOf(POINT{Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude)});
    const POINT clicked{moved.x - 40, moved.y + 30};
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(clicked.x, clicked.y));
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(clicked.x, clicked.y));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(clicked.x, clicked.y));
    m_frame->SendMessage(WM_COMMAND, CMessageDialogBar::IDC_MODE);
    ASSERT_EQ(desktop.m_urls.size(), 3u);
    EXPECT_TRUE(wintest::PumpUntil([&] { return server.m_requests.size() == 2; })) << "the point never reached the server";
    ASSERT_EQ(server.m_requests.size(), 2u);
    const QUrl input("http://127.0.0.1" + server.m_requests[1].split(' ').value(1));
    EXPECT_EQ(input.path(), "/in");
    const QUrlQuery query(input);
    const POINT ground = GroundAt(clicked);
    EXPECT_EQ(query.queryItemValue("num"), "1");
    EXPECT_NEAR(query.queryItemValue("lat").toDouble(), ground.x / double(kMsec), 1e-5);
    EXPECT_NEAR(query.queryItemValue("long").toDouble(), ground.y / double(kMsec), 1e-5);
    EXPECT_FALSE(runner->IsInputWaiting());
    EXPECT_FALSE(bar.GetDlgItem(CMessageDialogBar::IDC_MODE)->IsWindowVisible());

    // Widened to the screen, the row's room goes to the script's path: the
    // whole path and the theme show.
    QWidget* window = m_frame->GetWidget();
    const auto* path = wintest::Find<QLineEdit>(bar.GetWidget(), CMessageDialogBar::IDC_TITLE);
    const int narrow = path->width();
    window->resize(QGuiApplication::primaryScreen()->availableGeometry().width(), window->height());
    ASSERT_TRUE(wintest::PumpUntil([&] { return path->width() > narrow; })) << "the path's field never grew with its row";
    for (const int field : {CMessageDialogBar::IDC_TITLE, CMessageDialogBar::IDC_THEME}) {
        const auto* edit = wintest::Find<QLineEdit>(bar.GetWidget(), field);
        EXPECT_TRUE(wintest::ShowsWholeText(edit)) << field << ": " << edit->text().toStdString() << " in " << edit->width() << " px";
    }

    // "表示終了" closes the script: the normal colours come back, the bar
    // and message go.
    m_frame->SendMessage(WM_COMMAND, CMessageDialogBar::IDC_END);
    EXPECT_EQ(m_doc->m_pScript, nullptr);
    EXPECT_TRUE(m_doc->m_strScriptPath.IsEmpty());
    EXPECT_EQ(Map().GetPaletteID(), 0);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_FALSE(bar.GetMessageWindow().IsWindowVisible());
    EXPECT_TRUE(m_boxes.Texts().empty());
}

// A line or an area the script gives no position makes nothing: the map
// shows the script's real objects, not an extent stretched to 0 degrees
// north and east.
TEST_F(ScriptOnMapTest, ShapesWithoutAPositionMakeNothingAndTheMapShowsTheRest)
{
    ASSERT_TRUE(Start(m_run));
    ASSERT_TRUE(Map().MoveTo(Msec(kMiddleOfTokyoBay.latitude), Msec(kMiddleOfTokyoBay.longitude), lmNoChange, 150000));
    char station[64];
    std::snprintf(station, sizeof station, "%.6f,%.6f", kTokyoStation.latitude, kTokyoStation.longitude);
    m_machine->Write("C:\\TOUR\\nowhere.mps", std::string("point pos=\"") + station + "\" str=\"A\";\r\n"
                                                "point pos=\"35.70,139.74\" str=\"B\";\r\n"
                                                "line str=\"no way\";\r\n"
                                                "area pos=\"\" str=\"nowhere\";\r\n"
                                                "disp area=\"current\" scale=\"150000\"\r\n");
    ASSERT_TRUE(m_doc->OnOpenDocument(m_machine->Native("C:\\TOUR\\nowhere.mps").c_str()));
    ASSERT_NE(m_doc->m_pScript, nullptr);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_doc->m_pGenreObjects->GetObjects().size(), 2u);
    CRect client;
    Map().GetClientRect(&client);
    const POINT centre = GroundAt(POINT{client.Width() / 2, client.Height() / 2});
    EXPECT_NEAR(centre.x, Msec((kTokyoStation.latitude + 35.70) / 2), 2000);
    EXPECT_NEAR(centre.y, Msec((kTokyoStation.longitude + 139.74) / 2), 2000);
    m_doc->CloseScript();
    EXPECT_TRUE(m_boxes.Texts().empty());
}

// A press on a script object draws its label over the others'.
TEST_F(ScriptOnMapTest, APressedObjectsLabelComesToTheTop)
{
    ASSERT_TRUE(Start(m_run));
    AfxGetMainWnd()->SendMessage(WM_KIV_SHOWMESSAGEBAR, 1, 0);
    ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
    Shown();
    m_machine->Write("C:\\TOUR\\two.mps", "point pos=\"" + At(80, 230) + "\" str=\"A\";\r\n"
                                            "point pos=\"" + At(200, 230) + "\" str=\"B\"\r\n");
    ASSERT_TRUE(m_doc->OnOpenDocument(m_machine->Native("C:\\TOUR\\two.mps").c_str()));
    const auto& objects = m_doc->m_pGenreObjects->GetObjects();
    ASSERT_EQ(objects.size(), 2u);
    CMapObject* const first = objects.front()->m_pMark;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(m_doc->m_pGenreObjects->GetVisible().back(), first);
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(80, 230));
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(80, 230));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(80, 230));
    EXPECT_EQ(m_doc->m_pGenreObjects->GetVisible().back(), first);
    m_doc->CloseScript();
    EXPECT_TRUE(m_boxes.Texts().empty());
}

// In debug mode the script waits in its step dialog: each step shows on the
// map, and rewinding takes everything off it again.
TEST_F(ScriptOnMapTest, TheDebugModeStepsTheScriptOnTheMapAndRewindingEmptiesIt)
{
    ASSERT_TRUE(Start(m_run));
    AfxGetMainWnd()->SendMessage(WM_KIV_SHOWMESSAGEBAR, 1, 0);
    ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
    const QImage before = Shown().copy();
    m_doc->m_bScriptDebug = TRUE;
    m_machine->Write("C:\\TOUR\\steps.mps",
                     "group gid=\"5\" areargb=\"0,255,255\" bodrrgb=\"0,255,255\" areastyle=\"fill\";\r\n"
                     "rect pos=\"" + At(60, 200) + "," + At(120, 240) + "\" gid=\"5\";\r\n"
                     "theme str=\"Steps\"\r\n");
    ASSERT_TRUE(m_doc->OnOpenDocument(m_machine->Native("C:\\TOUR\\steps.mps").c_str()));
    ASSERT_NE(m_doc->m_pScript, nullptr);
    CStepRunDialog& dialog = m_doc->m_pScript->GetStepDialog();
    ASSERT_TRUE(dialog.GetSafeHwnd());
    EXPECT_EQ(Shown().pixel(90, 220), before.pixel(90, 220)) << "nothing runs before the first step";

    wintest::Click(dialog.GetWidget(), CStepRunDialog::IDC_STEP);
    wintest::Click(dialog.GetWidget(), CStepRunDialog::IDC_STEP);
    EXPECT_EQ(Shown().pixel(90, 220), kCyan);
    wintest::Click(dialog.GetWidget(), CStepRunDialog::IDC_RUN_ALL);
    CString theme;
    m_frame->m_wndMessageBar.GetDlgItemText(CMessageDialogBar::IDC_THEME, theme);
    EXPECT_EQ(theme, CString("Steps"));

    wintest::Click(dialog.GetWidget(), CStepRunDialog::IDC_REWIND);
    EXPECT_TRUE(m_doc->m_pGenreObjects->GetObjects().empty());
    EXPECT_EQ(Shown().pixel(90, 220), before.pixel(90, 220));
    m_doc->CloseScript();
    m_doc->m_bScriptDebug = FALSE;
    EXPECT_TRUE(m_boxes.Texts().empty());
}

// A rectangle for the script: the mode button starts the selection, the
// user drags it, and the button sends its corners to the input page.
TEST_F(ScriptOnMapTest, ASelectedRectangleGoesToTheInputPage)
{
    ASSERT_TRUE(Start(m_run));
    UrlCatcher desktop;
    ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
    m_machine->Write("C:\\TOUR\\rect.mps",
                     "input type=\"rect\" str=\"Which area?\" cgi=\"http://q.test/r\" param=\"k=v\" format=\"2\"\r\n");
    ASSERT_TRUE(m_doc->OnOpenDocument(m_machine->Native("C:\\TOUR\\rect.mps").c_str()));
    CMessageDialogBar& bar = m_frame->m_wndMessageBar;
    CString caption;
    bar.GetDlgItemText(CMessageDialogBar::IDC_MODE, caption);
    EXPECT_EQ(caption, CString(Cp932Literal("選択開始").c_str()));

    m_frame->SendMessage(WM_COMMAND, CMessageDialogBar::IDC_MODE);
    bar.GetDlgItemText(CMessageDialogBar::IDC_MODE, caption);
    EXPECT_EQ(caption, CString(Cp932Literal("決定").c_str()));
    const QPoint from(100, 80);
    const QPoint to(220, 180);
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, from);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    m_frame->SendMessage(WM_COMMAND, CMessageDialogBar::IDC_MODE);

    ASSERT_EQ(desktop.m_urls.size(), 1u);
    EXPECT_EQ(desktop.m_urls[0].toString(QUrl::RemoveQuery), "http://q.test/r");
    const QUrlQuery query(desktop.m_urls[0]);
    EXPECT_EQ(query.queryItemValue("k"), "v");
    EXPECT_EQ(query.queryItemValue("num"), "2");
    const QStringList corners = query.queryItemValue("pnt").split(',');
    ASSERT_EQ(corners.size(), 4);
    const POINT first = GroundAt(POINT{from.x(), from.y()});
    const POINT second = GroundAt(POINT{to.x(), to.y()});
    EXPECT_NEAR(corners[0].toDouble(), first.x / double(kMsec), 1e-4);
    EXPECT_NEAR(corners[1].toDouble(), first.y / double(kMsec), 1e-4);
    EXPECT_NEAR(corners[2].toDouble(), second.x / double(kMsec), 1e-4);
    EXPECT_NEAR(corners[3].toDouble(), second.y / double(kMsec), 1e-4);
    EXPECT_FALSE(m_doc->m_pScript->IsInputWaiting());
    EXPECT_FALSE(bar.GetDlgItem(CMessageDialogBar::IDC_MODE)->IsWindowVisible());
    m_doc->CloseScript();
    EXPECT_TRUE(m_boxes.Texts().empty());
}

// The pixels near a place in the colours of the 16-pixel test icon.
int IconPixelsNear(const QImage& image, POINT at)
{
    return icontest::PaletteColoursNear(image, QPoint(at.x, at.y), 24, icontest::Image16());
}

// A script whose icon comes from a server that keeps its answer back opens
// at once; the user moves the map meanwhile, and the point shows the icon
// where it now lies once the server answers.
TEST_F(ScriptOnMapTest, AnIconFromASlowServerComesWhileTheUserMovesTheMap)
{
    nettest::CTestHttpServer server;
    bool answer = false;
    server.Answer(nettest::WholeWhen([&] { return answer; }, 200,
                                     icontest::Served(icontest::IconFile({icontest::Image16().AsEntry()}))));
    ASSERT_TRUE(Start(m_run));
    AfxGetMainWnd()->SendMessage(WM_KIV_SHOWMESSAGEBAR, 1, 0);
    ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
    Map().UpdateWindow();
    const POINT place = GroundAt(POINT{150, 120});

    m_machine->Write("C:\\TOUR\\late.mps", "zazodoraz script;\r\n"
                                            "icon name=\"late\" file=\"" + server.Url("/late.ico") + "\";\r\n"
                                            "group gid=\"1\" pointstyle=\"late\" iconsize=\"16\";\r\n"
                                            "point pos=\"" + At(150, 120) + "\" gid=\"1\"\r\n");
    ASSERT_TRUE(m_doc->OnOpenDocument(m_machine->Native("C:\\TOUR\\late.mps").c_str()));
    ASSERT_EQ(m_doc->m_pGenreObjects->GetObjects().size(), 1u);
    EXPECT_LT(IconPixelsNear(Shown(), PixelOf(place)), 20) << "no icon yet";

    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(200, 150));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(230, 170));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(260, 190));
    Map().UpdateWindow();
    const POINT moved = PixelOf(place);
    EXPECT_LE(std::abs(moved.x - 210), 1);
    EXPECT_LE(std::abs(moved.y - 160), 1);
    EXPECT_LT(IconPixelsNear(Shown(), moved), 20) << "the server has not answered";

    answer = true;
    EXPECT_TRUE(wintest::PumpUntil([&] { return IconPixelsNear(Shown(), moved) > 200; }));
    EXPECT_TRUE(m_boxes.Texts().empty());
}

// A point styled with the icon its script's own "icon" statement brings,
// by the icon's name or by its number, from a server that keeps its answer
// back and from a local file: the point shows the icon once it has come.
TEST_F(ScriptOnMapTest, APointShowsTheIconItsScriptBringsByNameOrNumber)
{
    const icontest::Bytes file = icontest::IconFile({icontest::Image16().AsEntry()});
    nettest::CTestHttpServer server;
    bool answer = false;
    for (int i = 0; i < 2; ++i)
        server.Answer(nettest::WholeWhen([&] { return answer; }, 200, icontest::Served(file)));
    ASSERT_TRUE(Start(m_run));
    AfxGetMainWnd()->SendMessage(WM_KIV_SHOWMESSAGEBAR, 1, 0);
    m_machine->Write("C:\\ICONS\\pin.ico", std::string(file.begin(), file.end()));
    ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
    Map().UpdateWindow();
    const POINT place = GroundAt(POINT{150, 120});
    // The id the next "icon" statement gets: the lowest one no icon has.
    const auto nextIconId = [&] {
        DWORD id = 1;
        while (m_doc->m_pIconCache->m_mapUsedIds.contains(id))
            ++id;
        return id;
    };
    const struct {
        const char* name;
        bool byNumber;
        std::string file;
        bool held;  // the server keeps its answer back until the point is drawn
    } cases[] = {
        {"by number from a URL", true, server.Url("/pin.ico"), true},
        {"by number from a local file", true, "C:\\ICONS\\pin.ico", false},
        {"by name from a URL", false, server.Url("/pin.ico"), true},
        {"by name from a local file", false, "C:\\ICONS\\pin.ico", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer = false;
        const std::string style = c.byNumber ? "mark#" + std::to_string(nextIconId()) : "pin";
        m_machine->Write("C:\\TOUR\\pin.mps", "zazodoraz script;\r\n"
                                                 "icon name=\"pin\" file=\"" + c.file + "\";\r\n"
                                                 "group gid=\"1\" pointstyle=\"" + style + "\" iconsize=\"16\";\r\n"
                                                 "point pos=\"" + At(150, 120) + "\" gid=\"1\"\r\n");
        ASSERT_TRUE(m_doc->OnOpenDocument(m_machine->Native("C:\\TOUR\\pin.mps").c_str()));
        ASSERT_EQ(m_doc->m_pGenreObjects->GetObjects().size(), 1u);
        if (c.held) {
            EXPECT_LT(IconPixelsNear(Shown(), PixelOf(place)), 20) << "no icon yet";
            answer = true;
        }
        EXPECT_TRUE(wintest::PumpUntil([&] { return IconPixelsNear(Shown(), PixelOf(place)) > 200; }));
    }
    EXPECT_TRUE(m_boxes.Texts().empty());
}

// An add-on script: listed in the add-on menu once it has run, and reloaded
// from its server after the user confirms the download, its rectangle
// drawn where the new version puts it.
TEST_F(ScriptOnMapTest, AnAddOnScriptReloadedFromItsServerRedrawsTheMap)
{
    std::string ini = m_machine->Read("C:\\KIV\\Kiv.ini");
    ini.insert(ini.find("[environ]\r\n") + 11, "addondirectory=C:\\ADDON\r\naddonlistfile=addon.lst\r\n");
    m_machine->Write("C:\\KIV\\Kiv.ini", ini);
    nettest::CTestHttpServer server;
    ASSERT_TRUE(Start(m_run));
    AfxGetMainWnd()->SendMessage(WM_KIV_SHOWMESSAGEBAR, 1, 0);
    ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
    Map().UpdateWindow();
    const QImage before = Shown().copy();

    const std::string url = server.Url("/tour.mps");
    const auto script = [&](int x) {
        return "addon url=\"" + url + "\" title=\"Tour\" updatable=\"yes\";\r\n"
               "group gid=\"5\" areargb=\"0,255,255\" bodrrgb=\"0,255,255\" areastyle=\"fill\";\r\n"
               "rect pos=\"" + At(x, 200) + "," + At(x + 60, 240) + "\" gid=\"5\"\r\n";
    };
    m_machine->Write("C:\\TOUR\\tour.mps", script(60));
    ASSERT_TRUE(m_doc->OnOpenDocument(m_machine->Native("C:\\TOUR\\tour.mps").c_str()));
    EXPECT_EQ(Shown().pixel(90, 220), kCyan);
    EXPECT_EQ(MenuHolding(m_frame, ID_ADDON_EDIT),
              (std::vector<std::string>{"42729 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの編集 ...", "32892 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの設定 ...", "-", "42713 Tour"}));

    server.Answer(nettest::Whole(200, QByteArray::fromStdString(script(200))));
    QString asked;
    wintest::WhileModal({[&](QWidget* window) {
        asked = wintest::Find<QLineEdit>(window, 1087)->text();
        wintest::Click(window, IDOK);
    }});
    m_frame->SendMessage(WM_COMMAND, 32773);
    EXPECT_EQ(asked.toStdString(), url);
    ASSERT_TRUE(wintest::PumpUntil([&] { return m_doc->m_strScriptPath.Find("temp") >= 0; }));
    const QImage& shown = Shown();
    EXPECT_EQ(shown.pixel(230, 220), kCyan);
    EXPECT_EQ(shown.pixel(90, 220), before.pixel(90, 220)) << "the old version's rectangle is gone";
    EXPECT_TRUE(m_boxes.Texts().empty());
}

} // namespace

#include "script_test.moc"
