// Copying the map and places, and hyperlinks to places, in the program on
// the sample atlas with the real map control: the copied selection against
// the map's own pixels, a place's hyperlink against bytes written out here,
// navigation to a linked place (from this process and handed over by a
// second start), the paste of a link, and the opening of links.

#include "databaseatlasmachine.h"
#include "sampleprogramtest.h"

#include "app/menuuser.h"

#include "app/overlays/mapshape.h"
#include "app/points/custompointfile.h"
#include "app/points/pointregisterdlg.h"
#include "app/search/kivsearchdb.h"
#include "app/search/searchresultdlg.h"
#include "app/search/searchresultlist.h"
#include "app/programprocess.h"
#include "app/shell/mainframe.h"
#include "foundation/environsettings.h"
#include "platform/text/cp932.h"
#include "platform/win/commandids.h"
#include "platform/win/filedialog.h"
#include "platform/win/hyperlinkclipboard.h"
#include "platform/win/messagebox.h"
#include "platform/dao/daodatabase.h"
#include "support/dialogdriver.h"
#include "support/imagecheck.h"
#include "support/menuchooser.h"
#include "support/messageboxrecorder.h"
#include "support/sampleatlas.h"
#include "support/fakebrowser.h"
#include "support/tempfolder.h"
#include "support/widgetinput.h"
#include "support/winsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace programtest;
using platform::text::Cp932Literal;

constexpr QRgb kLinkMagenta = qRgb(255, 0, 255);
// The Imperial Palace's East Gardens as a location names it, at 1:600,000.
constexpr char kGardensPlace[] = "KIV900,600000, 35/41/18.60,139/45/23.40";

QString Utf8(const CString& cp932) { return QString::fromStdString(platform::text::Cp932ToUtf8(cp932.view())); }

std::string Counted(const std::string& utf8)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((utf8.size() >> (8 * i)) & 0xFF));
    return bytes + utf8;
}

class HyperlinkProgramTest : public SampleProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start(m_run));
        ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
        Map().UpdateWindow();
        CEnvironSettings environment(AppIniFile());
        environment.SetFriendlyName(Cp932Literal("東京駅").c_str());
        environment.SetHlinkMapTitle(Cp932Literal("リンク").c_str());
    }
    void TearDown() override
    {
        SetFileDialogAnswerer(nullptr);
    }

    CKivView* View() const { return dynamic_cast<CKivView*>(m_frame->GetActiveView()); }
    void Command(UINT nID) const { m_frame->SendMessage(WM_COMMAND, nID); }
    // The map and its marks as the window shows them.
    QImage Shown() const
    {
        View()->InvalidateAll(FALSE);
        Map().UpdateWindow();
        return Map().GetBackingImage()->copy();
    }
    // The point mark at Tokyo Station, then the copy command.
    void SetMarkAndCopy() const
    {
        const CLatLong place(kTokyoStation.latitude, kTokyoStation.longitude);
        m_doc->SetMarkPosition(TRUE, &place);
        Command(ID_EDIT_COPY);
    }
    // A band selected at 1:150,000 ending a little above the window's
    // centre, then the layer bar's most detailed layer, as its button
    // chooses it: the band reaches past the window there. The part of the
    // band the window shows.
    CRect HoldABandIntoTheMostDetailedLayer() const
    {
        CKivView* view = View();
        view->SendMessage(WM_COMMAND, 32791);
        CRect window;
        Map().GetClientRect(&window);
        const QPoint centre(window.Width() / 2, window.Height() / 2);
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, centre + QPoint(-200, -180));
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, centre + QPoint(-100, -100));
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, centre + QPoint(0, -20));

        CMapHierarchyBar& bar = m_frame->m_wndHierarchyBar;
        LONG detailed = Map().GetLayerScale();
        for (int i = 0; i < bar.GetCount(); ++i)
            detailed = std::min(detailed, static_cast<LONG>(bar.GetButtonData(i)));
        EXPECT_LT(detailed, Map().GetLayerScale());
        m_doc->SetLayerScale(detailed);
        CRect selected;
        view->GetSelectionRect(selected);
        CRect visible;
        visible.IntersectRect(selected, window);
        EXPECT_NE(visible, selected) << "the band reaches past the window";
        EXPECT_FALSE(visible.IsRectEmpty());
        return visible;
    }
    // The centre of the map, in milliseconds of arc (x the latitude).
    POINT Centre() const
    {
        CRect client;
        Map().GetClientRect(&client);
        return GroundAt(POINT{client.Width() / 2, client.Height() / 2});
    }

    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
    ProgramRun m_run;
};

// A band dragged from south-east to north-west and copied: the image is the
// map's pixels of the rectangle with the view's marks (the caption aside,
// at the bottom), and the text names the north-west corner first.
TEST_F(HyperlinkProgramTest, ACopiedSelectionIsTheMapsPixelsWithTheMarksAndItsCorners)
{
    CKivView* view = View();
    const POINT marked = GroundAt(POINT{180, 120});
    view->m_bViewMark = TRUE;
    view->m_nMarkLatitude = marked.x;
    view->m_nMarkLongitude = marked.y;
    // The picture without the band, which is no mark of the map.
    const QImage shown = Shown();
    view->SendMessage(WM_COMMAND, 32791);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(300, 240));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(200, 160));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(100, 80));
    CRect selected;
    view->GetSelectionRect(selected);
    ASSERT_FALSE(selected.IsRectEmpty());

    QGuiApplication::clipboard()->clear();
    SetMarkAndCopy();
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(copied.size(), QSize(selected.Width(), selected.Height()));
    const QImage expected = shown.copy(selected.left, selected.top, selected.Width(), selected.Height() / 2);
    EXPECT_TRUE(copied.copy(0, 0, selected.Width(), selected.Height() / 2) == expected)
        << SavedAs(copied, "copied-selection") << " " << SavedAs(expected, "shown-selection");
    EXPECT_GT(CountOf(expected, qRgb(0, 0, 255)), 0) << "the view's mark lies in the copied part";

    const POINT northWest = GroundAt(POINT{selected.left, selected.top});
    const POINT southEast = GroundAt(POINT{selected.right, selected.bottom});
    CString text;
    text.Format(Cp932Literal("左上 %s\n右下 %s\n%s").c_str(),
                CKivView::FormatLatLongLines(northWest.x, northWest.y).GetString(),
                CKivView::FormatLatLongLines(southEast.x, southEast.y).GetString(),
                CKivView::FormatDistanceXY(Map(), northWest.x, northWest.y, southEast.x, southEast.y).GetString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Utf8(text));
    EXPECT_FALSE(IsHyperlinkOnClipboard()) << "the selection goes before the marked point";
}

// With the point mark set and no selection, the copy is the marked place as
// a hyperlink: the program's document beside the program, the location of
// the place (no title for the point mark) and the friendly name.
// A band selected and held into a more detailed layer spans more than the
// window there: the copy is the part of the band the window shows, never a
// picture many times the window's size.
TEST_F(HyperlinkProgramTest, ABandHeldIntoAMoreDetailedLayerCopiesWhatTheWindowShows)
{
    CKivView* view = View();
    const CRect visible = HoldABandIntoTheMostDetailedLayer();

    QGuiApplication::clipboard()->clear();
    Command(ID_EDIT_COPY);
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(copied.size(), QSize(visible.Width(), visible.Height()));
    // The window's picture without the band, which is no mark of the map.
    view->SendMessage(WM_COMMAND, 32791);
    const QImage shown = Shown();
    // The caption lies at the bottom: the top half is the window's pixels.
    const QImage expected = shown.copy(visible.left, visible.top, visible.Width(), visible.Height() / 2);
    EXPECT_TRUE(copied.copy(0, 0, visible.Width(), visible.Height() / 2) == expected)
        << SavedAs(copied, "copied-band") << " " << SavedAs(expected, "shown-band");
}

// The text copied beside that picture names the corners of the part shown,
// and their distances, not those of the whole band.
TEST_F(HyperlinkProgramTest, ABandHeldIntoAMoreDetailedLayerIsNamedAsItsPictureShowsIt)
{
    const CRect visible = HoldABandIntoTheMostDetailedLayer();
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_EDIT_COPY));
    ASSERT_EQ(QGuiApplication::clipboard()->image().size(), QSize(visible.Width(), visible.Height()));
    const POINT northWest = GroundAt(POINT{visible.left, visible.top});
    const POINT southEast = GroundAt(POINT{visible.right, visible.bottom});
    CString text;
    text.Format(Cp932Literal("左上 %s\n右下 %s\n%s").c_str(),
                CKivView::FormatLatLongLines(northWest.x, northWest.y).GetString(),
                CKivView::FormatLatLongLines(southEast.x, southEast.y).GetString(),
                CKivView::FormatDistanceXY(Map(), northWest.x, northWest.y, southEast.x, southEast.y).GetString());
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), Utf8(text).toStdString());
}

TEST_F(HyperlinkProgramTest, WithAPointMarkTheCopyIsItsPlaceAsAHyperlink)
{
    QGuiApplication::clipboard()->clear();
    SetMarkAndCopy();
    const std::string target = QCoreApplication::applicationDirPath().toStdString() + "/Kiv.rdd";
    const std::string expected = Counted(target) + Counted(",KIV900,150000, 35/40/52.45,139/46/ 1.65") +
                                 Counted("\xE6\x9D\xB1\xE4\xBA\xAC\xE9\xA7\x85");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data("application/x-kiv-hyperlink").toStdString(), expected);
    EXPECT_EQ(data->data("text/uri-list").toStdString(),
              "file://" + target + "#%2CKIV900%2C150000%2C%2035%2F40%2F52.45%2C139%2F46%2F%201.65\r\n");
}

// Another program's link shows its area, layer and place with the magenta
// mark, titled "hlinkmaptitle" when the location has no title; a location
// that names no place changes nothing.
TEST_F(HyperlinkProgramTest, NavigationShowsTheLinkedPlaceAndItsMark)
{
    ASSERT_EQ(CountOf(Shown(), kLinkMagenta), 0);
    const POINT before = Centre();
    for (const char* damaged : {"", ",KIV900,abc, 35/41/18.60,139/45/23.40", ",NOAREA,600000, 35/41/18.60,139/45/23.40",
                                ",KIV900,600000,north,139/45/23.40"}) {
        EXPECT_FALSE(m_doc->NavigateToLocation(damaged)) << damaged;
        EXPECT_EQ(Map().GetLayerScale(), 150000);
        EXPECT_EQ(Centre().y, before.y);
        EXPECT_EQ(m_doc->m_pLinkTarget, nullptr);
    }
    EXPECT_EQ(CountOf(Shown(), kLinkMagenta), 0);

    m_doc->Navigate(CString(",") + kGardensPlace);
    EXPECT_EQ(Map().GetLayerScale(), 600000);
    const POINT gardens{Msec(35 + 41 / 60.0 + 18.6 / 3600), Msec(139 + 45 / 60.0 + 23.4 / 3600)};
    const POINT centre = Centre();
    EXPECT_LE(std::abs(PixelOf(gardens).x - PixelOf(centre).x), 1);
    EXPECT_LE(std::abs(PixelOf(gardens).y - PixelOf(centre).y), 1);
    ASSERT_NE(m_doc->m_pLinkTarget, nullptr);
    EXPECT_EQ(m_doc->m_pLinkTarget->GetText(), CString(Cp932Literal("リンク").c_str()));
    const QRect mark = BoundsOf(Shown(), kLinkMagenta);
    EXPECT_FALSE(mark.isEmpty());
    EXPECT_LE(std::abs(mark.left() - (PixelOf(gardens).x + 12)), 2) << "beside the place";
}

TEST_F(HyperlinkProgramTest, APasteNeedsThePointMarkAndAsksForThePointFile)
{
    SetHyperlinkClipboard({"/srv/pages/index.html", "top", Cp932Literal("案内").c_str()});
    Command(32790);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"先に地図上での場所を指定してください"});
    m_recorder.Clear();
    const CLatLong place(kTokyoStation.latitude, kTokyoStation.longitude);
    m_doc->SetMarkPosition(TRUE, &place);
    m_recorder.Answer(IDCANCEL);
    Command(32790);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"このポイントを保存するポイント登録ファイルを指定してください"});
    EXPECT_FALSE(m_frame->m_pPointRegisterDlg->GetSafeHwnd()) << "cancelled";
    QGuiApplication::clipboard()->clear();
    m_recorder.Clear();
    Command(32790);
    EXPECT_TRUE(m_boxes.empty()) << "nothing to paste";
}

// A pasted link becomes a point of the point file chosen at the mark, not
// at the link's own place, carrying the link; with the registration dialog
// open, the next paste joins its list. The program then closes with the
// dialog open, its title being edited, and the changes not saved.
TEST_F(HyperlinkProgramTest, APastedLinkBecomesAPointAtTheMark)
{
    const TempFolder folder;
    const std::string file = folder.Path() / "links.rdc";
    SetFileDialogAnswerer([&](const CFileDialogRequest&, CString& path) {
        path = file.c_str();
        return IDOK;
    });
    const CString location = CString(",") + kGardensPlace;
    const CKivCustomPointFile& points = *m_doc->GetUserPoints();
    const CLatLong places[] = {{kTokyoStation.latitude, kTokyoStation.longitude},
                               {kTokyoStation.latitude + 0.01, kTokyoStation.longitude - 0.01}};
    for (const CLatLong& place : places) {
        m_doc->SetMarkPosition(TRUE, &place);
        SetHyperlinkClipboard({"/srv/pages/index.html", location, Cp932Literal("案内").c_str()});
        Command(32790);
    }
    EXPECT_EQ(m_boxes, std::vector<std::string>{"このポイントを保存するポイント登録ファイルを指定してください"})
        << "asked once, for the first paste";
    ASSERT_NE(m_frame->m_pPointRegisterDlg->GetSafeHwnd(), 0u);
    EXPECT_EQ(m_frame->m_pPointRegisterDlg->GetFilePath(), CString(file.c_str()));
    ASSERT_EQ(points.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const CPointRecord& point = *points.PointAt(i);
        EXPECT_DOUBLE_EQ(point.GetPosition().latitude, places[i].latitude) << i;
        EXPECT_DOUBLE_EQ(point.GetPosition().longitude, places[i].longitude) << i;
        EXPECT_EQ(point.GetTitle(), CString(Cp932Literal("案内").c_str())) << i;
        EXPECT_TRUE(point.GetLinkFlag()) << i;
        EXPECT_EQ(point.GetLinkTarget(), CString("/srv/pages/index.html")) << i;
        EXPECT_EQ(point.GetLinkLocation(), location) << i;
        EXPECT_EQ(point.GetLinkTitle(), CString(Cp932Literal("案内").c_str())) << i;
    }

    m_recorder.Clear();
    m_recorder.Answer(IDNO);
    m_run.Close();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].find("には変更があります保存しますか"), std::string::npos) << m_boxes[0];
    EXPECT_FALSE(std::filesystem::exists(file)) << "not saved";
}

// Takes the URLs the desktop hands it.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> m_urls;
public slots:
    void open(const QUrl& url) { m_urls << url; }
};

// A web page goes to the desktop's handler; without one the user chooses
// the browser ("ブラウザ選択"), which is started on the URL, or chooses
// none and nothing opens; "Kiv.rdd" is a place in the program itself.
TEST_F(HyperlinkProgramTest, OpeningLinks)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    m_doc->OpenHyperlink("http://example.org/page.html", "");
    QDesktopServices::unsetUrlHandler("http");
    ASSERT_EQ(catcher.m_urls.size(), 1);
    EXPECT_EQ(catcher.m_urls[0].toString(), "http://example.org/page.html");

    std::vector<CString> titles;
    SetFileDialogAnswerer([&](const CFileDialogRequest& request, CString&) {
        titles.push_back(request.title);
        return IDCANCEL;
    });
    m_doc->OpenHyperlink("http://example.org/none.html", "");
    EXPECT_EQ(titles, std::vector<CString>{Cp932Literal("ブラウザ選択").c_str()});
    EXPECT_EQ(m_doc->m_strBrowser, CString());

    const FakeBrowser fakeBrowser;
    const std::filesystem::path& browser = fakeBrowser.Program();
    const std::filesystem::path& opened = fakeBrowser.Opened();
    SetFileDialogAnswerer([&](const CFileDialogRequest&, CString& path) {
        path = browser.c_str();
        return IDOK;
    });
    m_doc->OpenHyperlink("http://example.org/chosen.html", "");
    ASSERT_TRUE(wintest::PumpUntil([&] { return std::filesystem::exists(opened); }));
    std::ifstream file(opened);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "http://example.org/chosen.html");
    EXPECT_EQ(m_doc->m_strBrowser, CString(browser.c_str()));

    m_doc->OpenHyperlink("/elsewhere/KIV.RDD", CString(Cp932Literal("庭園").c_str()) + "," + kGardensPlace);
    EXPECT_EQ(Map().GetLayerScale(), 600000);
    ASSERT_NE(m_doc->m_pLinkTarget, nullptr);
    EXPECT_EQ(m_doc->m_pLinkTarget->GetText(), CString(Cp932Literal("庭園").c_str()));
}

// A second start for a link hands it to the running program and ends; the
// first shows the place of another layer with the mark titled
// "hlinkmaptitle". A location that names no place changes nothing.
TEST_F(HyperlinkProgramTest, ASecondStartHandsItsLinkToTheRunningProgram)
{
    const QString document = QCoreApplication::applicationDirPath() + "/Kiv.rdd";
    const POINT before = Centre();
    {
        ProgramProcess damaged({document + "#,KIV900,600000,north,139/45/23.40"});
        ASSERT_TRUE(damaged.WaitForEnd());
        EXPECT_EQ(damaged.ExitCode(), 0);
    }
    EXPECT_EQ(Map().GetLayerScale(), 150000);
    EXPECT_EQ(Centre().y, before.y);
    EXPECT_EQ(m_doc->m_pLinkTarget, nullptr);

    ProgramProcess second({document + "#," + kGardensPlace});
    ASSERT_TRUE(second.WaitForEnd());
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_EQ(Map().GetLayerScale(), 600000);
    const POINT gardens{Msec(35 + 41 / 60.0 + 18.6 / 3600), Msec(139 + 45 / 60.0 + 23.4 / 3600)};
    EXPECT_LE(std::abs(PixelOf(gardens).x - PixelOf(Centre()).x), 1);
    ASSERT_NE(m_doc->m_pLinkTarget, nullptr);
    EXPECT_EQ(m_doc->m_pLinkTarget->GetText(), CString(Cp932Literal("リンク").c_str()));
    EXPECT_GT(CountOf(Shown(), kLinkMagenta), 0);
}

// Started for a link with no program running, the program shows the place
// once its map is ready, its frame shown and active.
TEST_F(SampleProgramTest, AStartForALinkShowsThePlaceOnceTheMapIsReady)
{
    const std::string document = QCoreApplication::applicationDirPath().toStdString() + "/Kiv.rdd";
    ProgramRun run({CString((document + "#" + Cp932Literal("庭園") + "," + kGardensPlace).c_str())});
    ASSERT_TRUE(Start(run));
    EXPECT_EQ(m_doc->GetPathName(), CString()) << "no file opened";
    EXPECT_TRUE(m_doc->m_bFirstNavigation);
    EXPECT_FALSE(m_doc->OnIdle());
    EXPECT_FALSE(m_doc->m_bFirstNavigation);
    EXPECT_EQ(Map().GetLayerScale(), 600000);
    ASSERT_NE(m_doc->m_pLinkTarget, nullptr);
    EXPECT_EQ(m_doc->m_pLinkTarget->GetText(), CString(Cp932Literal("庭園").c_str()));
    EXPECT_TRUE(m_frame->IsWindowVisible());
}

// A place found by the search whose name holds a comma: its copied link
// leads a second start of the program to the place, titled with the whole
// name.
class PlaceNameLinkTest : public SampleProgramTest {
protected:
    PlaceNameLinkTest() : SampleProgramTest(std::make_unique<DatabaseAtlasMachine>()) {}
    void SetUp() override
    {
        AddTown("東京,駅", "丸の内");
        AddTown("Cafe, Tokyo", "八重洲");
        ASSERT_TRUE(Start(m_run));
        m_doc->m_pSearchDB->m_bSearchNotice = FALSE;
    }
    // A town of the atlas's search data named name, where the town at lies;
    // its reading is the name too, which a keyword of single-byte letters
    // is taken for.
    static void AddTown(const char* name, const char* at)
    {
        CDaoDatabase database;
        database.Open("K:\\SAMPLE\\DATA\\Search.mdb", FALSE, FALSE, ";PWD=QRMWZPLDXBNJ4");
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(database.GetConnection(),
                                     "INSERT INTO 町大字専用テーブル SELECT ?1, ?1, 緯度, 経度, 県コード, 市区町村コード, "
                                     "メッシュコード, 表示順序 FROM 町大字専用テーブル WHERE 町大字名 = ?2",
                                     -1, &insert, nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(insert, 1, name, -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, at, -1, SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
        EXPECT_EQ(sqlite3_changes(database.GetConnection()), 1) << at;
    }
    // The name typed into the search bar and Enter pressed, its one hit
    // shown; the hit's mark, none when the search did not find it alone.
    IOverlayObject* FindAndShow(const char* name) const
    {
        CSearchKeywordBar& bar = m_frame->m_wndSearchBar;
        bar.m_itemCombo.SetCurSel(0);
        auto* keyword = qobject_cast<QComboBox*>(bar.m_keywordCombo.GetWidget());
        keyword->lineEdit()->setText(QString::fromUtf8(name));
        wintest::SendKey(keyword->lineEdit(), Qt::Key_Return);
        CSearchResultDlg* results = m_frame->m_pSearchResultDlg.get();
        if (!results || !results->GetSafeHwnd())
            return nullptr;
        wintest::Click(results->GetWidget(), CSearchResultDlg::IDC_SHOW_ONE);
        if (results->GetResultCount() != 1)
            return nullptr;
        IOverlayLayer* layer = results->GetResultList()->GetLayer();
        layer->MoveFirst();
        return layer->GetNext();
    }

    ProgramRun m_run;
};

TEST_F(PlaceNameLinkTest, APlaceNamedWithCommasIsFollowedFromItsCopiedLink)
{
    wintest::MessageBoxRecorder boxes;
    for (const char* name : {"東京,駅", "Cafe, Tokyo"}) {
        SCOPED_TRACE(name);
        IOverlayObject* mark = FindAndShow(name);
        ASSERT_NE(mark, nullptr);
        const CLatLong place = OverlayQuery<IOverlayAnchored>(mark)->GetPosition();
        const LONG scale = Map().GetLayerScale();
        Shown();
        IOverlayLayerView* marks = OverlayQuery<IOverlayLayerView>(m_frame->m_pSearchResultDlg->GetResultList()->GetLayer());
        const POINT onMark = PixelWhere(PixelOf(POINT{Msec(place.latitude), Msec(place.longitude)}), [&](CPoint at) {
            return marks->HitTest(POINT{at.x, at.y}, m_run.m_app.m_pCoordAdapter.get(), false) == mark;
        });
        ASSERT_GE(onMark.x, 0) << "the hit is drawn near its place";

        // The result's menu copies it.
        QGuiApplication::clipboard()->clear();
        std::vector<wintest::MenuItem> shown;
        wintest::ChooseWhenShown(32879, shown);
        Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(onMark.x, onMark.y));
        Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(onMark.x, onMark.y));
        QCoreApplication::sendPostedEvents();
        const QByteArray uri = QGuiApplication::clipboard()->mimeData()->data("text/uri-list").trimmed();
        ASSERT_FALSE(uri.isEmpty());
        wintest::Click(m_frame->m_pSearchResultDlg->GetWidget(), IDCANCEL);

        // Elsewhere, the link followed by a second start.
        ASSERT_TRUE(m_doc->MoveMapTo(CLatLong(35.455, 139.635), lmNoChange, 600000));
        ProgramProcess second({QString::fromUtf8(uri)});
        ASSERT_TRUE(second.WaitForEnd());
        EXPECT_EQ(second.ExitCode(), 0);
        EXPECT_EQ(Map().GetLayerScale(), scale);
        CRect client;
        Map().GetClientRect(&client);
        const POINT centre{client.Width() / 2, client.Height() / 2};
        const POINT linked = PixelOf(POINT{Msec(place.latitude), Msec(place.longitude)});
        EXPECT_LE(std::abs(linked.x - centre.x), 1);
        EXPECT_LE(std::abs(linked.y - centre.y), 1);
        ASSERT_NE(m_doc->m_pLinkTarget, nullptr);
        EXPECT_EQ(platform::text::Cp932ToUtf8(m_doc->m_pLinkTarget->GetText().view()), name);
    }
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
}

// A found place clicked on the map, with no point marked, is what Ctrl+C
// copies: a hyperlink named after the place, to the place.
TEST_F(PlaceNameLinkTest, AFoundPlaceClickedOnTheMapIsCopiedByCtrlC)
{
    const char* name = "Cafe, Tokyo";
    IOverlayObject* mark = FindAndShow(name);
    ASSERT_NE(mark, nullptr);
    const CLatLong place = OverlayQuery<IOverlayAnchored>(mark)->GetPosition();
    Shown();
    IOverlayLayerView* marks = OverlayQuery<IOverlayLayerView>(m_frame->m_pSearchResultDlg->GetResultList()->GetLayer());
    const POINT onMark = PixelWhere(PixelOf(POINT{Msec(place.latitude), Msec(place.longitude)}), [&](CPoint at) {
        return marks->HitTest(POINT{at.x, at.y}, m_run.m_app.m_pCoordAdapter.get(), false) == mark;
    });
    ASSERT_GE(onMark.x, 0) << "the hit is drawn near its place";
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(onMark.x, onMark.y));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(onMark.x, onMark.y));
    QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(m_doc->GetMarkPosition(nullptr)) << "no point marked";

    QGuiApplication::clipboard()->clear();
    PressKey(m_frame, Qt::Key_C, Qt::ControlModifier);
    CHyperlinkData link;
    ASSERT_TRUE(GetHyperlinkClipboard(link));
    EXPECT_EQ(link.m_strFriendlyName, CString(name));
    CMapLinkMark copied(link.m_strLocation);
    EXPECT_EQ(copied.GetText(), CString(name));
    EXPECT_NEAR(copied.GetPosition().latitude, place.latitude, 0.0001);
    EXPECT_NEAR(copied.GetPosition().longitude, place.longitude, 0.0001);
}

} // namespace

#include "hyperlink_test.moc"
