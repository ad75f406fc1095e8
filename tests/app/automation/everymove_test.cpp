// Every way the person moves the map is a place of the history, whoever
// made the move: the mouse, the keys and the bars on the map, the search,
// a bookmark, the linked location map, the latitude/longitude dialog, the
// GPS (a real gpsd that gpsfake feeds), another program over D-Bus and the
// toll dialog; Alt+Left then steps back through them all in order. The
// program runs in this process, on the test program's own bus
// (automation_test.cpp sets it up for the whole program).

#include "app/mapview/databaseatlasmachine.h"
#include "app/mapview/sampleprogramtest.h"
#include "app/latlongentry.h"
#include "app/menuuser.h"

#include "app/points/placehistory.h"
#include "app/search/kivsearchdb.h"
#include "app/search/searchresultdlg.h"
#include "app/shell/searchbars.h"
#include "app/shell/navigationdlgs.h"
#include "app/shell/resourceids.h"
#include "app/traffic/highwaytolldlg.h"
#include "foundation/arcmsec.h"
#include "platform/text/cp932.h"
#include "support/dialogdriver.h"
#include "support/listchoice.h"
#include "support/gpsfake.h"
#include "support/nmeadrive.h"
#include "support/sampleatlas.h"
#include "support/scopedenvironment.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include <QtCore/QProcess>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtGui/QWheelEvent>
#include <QtNetwork/QTcpServer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace programtest;
using platform::text::Cp932Literal;

// Upper limit in milliseconds for the waits that depend on another process or on the bus: gpsfake
// coming up, the map reaching the GPS position, and the service name being registered.
constexpr int kBoundMs = 60000;
// The bookmark the person jumps to: the first entry of the file's folder.
constexpr UINT kBookmark = 42201;
// Feeds the simulated drive and is also the position the map is checked against, so changing it
// here keeps both sides in step.
const NmeaFix kGpsPlace{35.7100, 139.8100};

// The environment file names a bookmark file with one place.
void InstallBookmark(const SampleProgramMachine& machine)
{
    std::string ini = ReadSampleFile("Kiv.ini");
    // The header text is nine characters long, so the key goes in directly behind it and the
    // leading line break puts it on a line of its own, as the first key of that section. The
    // sample ini has to contain the header.
    ini.insert(ini.find("[environ]") + 9, "\r\nbookmarkfile=C:\\KIV\\Bookmark.txt");
    machine.Write("C:\\KIV\\Kiv.ini", ini);
    // The names are encoded as CP932, and the coordinates are whole numbers from Msec(), latitude
    // before longitude.
    machine.Write("C:\\KIV\\Bookmark.txt", "Vistrano98 Bookmark File\n\n{\n\tFOLDERNAME:" +
                                               Cp932Literal("ﾒｲﾝ ﾌﾞｯｸﾏｰｸ") + "\n\tLOCATION:" +
                                               Cp932Literal("浅草") + "," + std::to_string(Msec(35.7148)) + "," +
                                               std::to_string(Msec(139.7967)) + ",0,\n}\n");
}

class EveryMoveTest : public SampleProgramTest {
protected:
    // The bookmark file and the GPS driver's path are put in place here because SetUp starts the
    // program, and both have to exist by then.
    EveryMoveTest() : SampleProgramTest(std::make_unique<DatabaseAtlasMachine>())
    {
        InstallBookmark(*m_machine);
        m_path = GpsDriverOnPath();
    }
    void SetUp() override
    {
        ASSERT_TRUE(Start(m_run));
        ASSERT_EQ(Map().GetAreaCode(), "KIV900");
        m_doc->m_pSearchDB->m_bSearchNotice = FALSE;  // the question before a search has its own test
        // A fixed starting view makes the later moves repeatable. Whether this move enters the
        // history doesn't matter to the test, which counts relative to what is there before each
        // step.
        ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
        Map().UpdateWindow();
    }

    // The map's centre in Msec() units, with the latitude in x and the longitude in y. The GPS
    // comparison and PixelOf() receive points in this order, so swapping the two breaks both.
    POINT Centre() const
    {
        LONG latitude = 0, longitude = 0;
        EXPECT_TRUE(m_doc->GetCenterMsec(&latitude, &longitude));
        return POINT{latitude, longitude};
    }
    // The middle of the client area in pixels: the place where the wheel turns and the drags
    // begin, and where a place must appear again after stepping back.
    QPoint Middle() const
    {
        CRect client;
        Map().GetClientRect(&client);
        return QPoint(client.Width() / 2, client.Height() / 2);
    }
    // Delivers the events still queued and then paints, so that the centre, the scale and the
    // history count are read after the move has taken effect and not halfway through it.
    void Settle() const
    {
        QCoreApplication::sendPostedEvents();
        Map().UpdateWindow();
    }

    // The person's ways, each a step of its own.
    void Wheel() const
    {
        const QPoint at = Middle();
        // An angle delta of -120 is one notch of an ordinary wheel, turned towards the person. The
        // event can live on the stack because sendEvent delivers it before returning.
        QWheelEvent wheel(at, Widget()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Widget(), &wheel);
    }
    void ScrollBarPage() const
    {
        // The first visible vertical bar is paged once and ends the search; the failure below is
        // reached only when there is none. Paging goes through the bar's own action, so its
        // signals fire as they do for a person.
        for (QScrollBar* bar : Widget()->findChildren<QScrollBar*>())
            if (bar->orientation() == Qt::Vertical && bar->isVisible())
                return bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        ADD_FAILURE() << "the map shows no vertical scroll bar";
    }
    void LayerTab(const char* title) const
    {
        for (QToolButton* button : m_frame->m_wndHierarchyBar.GetWidget()->findChildren<QToolButton*>())
            if (button->text().trimmed() == QString::fromUtf8(title))
                return button->click();
        ADD_FAILURE() << "no layer tab " << title;
    }
    // Finds the list by its object name, which is the control id written in decimal. Gives null
    // while the dialog doesn't exist or has no window, so callers check the result before using
    // it.
    QTreeWidget* ResultList() const
    {
        CSearchResultDlg* dialog = m_frame->m_pSearchResultDlg.get();
        return dialog && dialog->GetSafeHwnd()
                   ? dialog->GetWidget()->findChild<QTreeWidget*>(QString::number(CSearchResultDlg::IDC_LIST))
                   : nullptr;
    }
    // Types the keyword into the bar's edit field and presses Return. The results dialog stays
    // open afterwards, and the steps for Enter and for the dialog's buttons depend on that.
    void SearchKeyword(const char* keyword) const
    {
        CSearchKeywordBar& bar = m_frame->m_wndSearchBar;
        bar.m_itemCombo.SetCurSel(0);
        auto* combo = qobject_cast<QComboBox*>(bar.m_keywordCombo.GetWidget());
        ASSERT_NE(combo, nullptr);
        combo->lineEdit()->setText(QString::fromUtf8(keyword));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_NE(ResultList(), nullptr) << "the search opened no results";
        // At least two rows are needed: row 0 is double-clicked, and row 1 is opened with Enter in
        // a later step.
        ASSERT_GT(ResultList()->topLevelItemCount(), 1);
    }
    void DoubleClickResult(int row) const
    {
        QTreeWidget* list = ResultList();
        ASSERT_NE(list, nullptr);
        // visualItemRect() answers in viewport coordinates, so the click has to go to the viewport
        // and not to the list itself.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                           list->visualItemRect(list->topLevelItem(row)).center());
    }
    void EnterOnResult(int row) const
    {
        QTreeWidget* list = ResultList();
        ASSERT_NE(list, nullptr);
        list->setCurrentItem(list->topLevelItem(row));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
    }
    void ClickResultButton(int nID) const
    {
        ASSERT_NE(ResultList(), nullptr);
        m_frame->m_pSearchResultDlg->GetWidget()->findChild<QPushButton*>(QString::number(nID))->click();
    }
    // A drag on the location map, linked to the main map, as the person
    // drags it.
    void DragLinkedLocationMap() const
    {
        // Both menu rows are chosen only if the wanted state isn't there yet, because choosing one
        // blindly could switch off a link or a window that is already on. The assertions after
        // them confirm the state.
        if (!m_frame->m_bSubWindowLinked) {
            ASSERT_TRUE(ChooseMenuRow(m_frame, 32784));
        }
        ASSERT_TRUE(m_frame->m_bSubWindowLinked);
        CKivSubWindow& sub = m_frame->m_wndSubWindow;
        if (!sub.GetSafeHwnd() || !sub.IsWindowVisible()) {
            ASSERT_TRUE(ChooseMenuRow(m_frame, 32799));
        }
        ASSERT_TRUE(sub.IsWindowVisible());
        sub.m_map.UpdateWindow();
        QApplication::setActiveWindow(sub.GetWidget());
        QWidget* map = sub.m_map.GetWidget();
        const QPoint from(60, 50), to(20, 20);
        PointerMouse(map, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, from);
        PointerMouse(map, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        for (int step = 1; step <= 4; ++step) {
            // Moves in four equal parts with the left button held: the whole way is (-40, -30), so
            // step 2 is at (40, 35) and step 4 at (20, 20). That is also the release point, so
            // letting go adds no further movement.
            PointerMouse(map, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + (to - from) * step / 4);
            QCoreApplication::processEvents();
        }
        PointerMouse(map, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
        QCoreApplication::processEvents();
        // The row that shows the location map is chosen again to put it away, and the main window
        // is made active for the steps that follow.
        ASSERT_TRUE(ChooseMenuRow(m_frame, 32799));
        QApplication::setActiveWindow(m_frame->GetWidget());
    }
    void LatitudeLongitudeDialog() const
    {
        ASSERT_TRUE(ChooseMenuRow(m_frame, 32872));
        ASSERT_NE(m_doc->m_pLatLongDlg, nullptr);
        QWidget* dialog = m_doc->m_pLatLongDlg->GetWidget();
        // Degrees, minutes and seconds, latitude first: 35°30'0" and 139°54'0". OK and then Cancel
        // are both clicked, and together they may add only one place to the history.
        TypeLatLong(dialog, {"35", "30", "0", "139", "54", "0"});
        wintest::Click(dialog, IDOK);
        wintest::Click(dialog, IDCANCEL);
    }
    // The GPS operation on a drive that waits at one place, until the map
    // stands there; then the operation ends.
    void GpsFix()
    {
        const std::string nmea = (m_folder.Path() / "wait.nmea").string();
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before gpsfake reads it. Eight equal fixes make a drive that stands still,
        // and all of them together must count as one place.
        std::ofstream(nmea, std::ios::binary) << DriveNmea(std::vector<NmeaFix>(8, kGpsPlace), 100);
        GpsFake gpsfake;
        // Set before the GPS operation starts, so that the address is already in the environment
        // then. It stays set until this function returns, after the operation has been stopped.
        const ScopedEnvironment source("GPSDRVR_GPSD", gpsfake.Address());
        ASSERT_TRUE(ChooseMenuRow(m_frame, ID_GPS_START));
        ASSERT_TRUE(gpsfake.Start(nmea, kBoundMs)) << "gpsfake never started";
        const POINT place{Msec(kGpsPlace.latitude), Msec(kGpsPlace.longitude)};
        const bool there = wintest::PumpUntil(
            [&] {
                const POINT centre = Centre();
                // Near enough means less than 1000 Msec() units off in both latitude (x) and
                // longitude (y).
                return std::abs(centre.x - place.x) < 1000 && std::abs(centre.y - place.y) < 1000;
            },
            kBoundMs);
        // Only an expectation, so that the GPS operation is still stopped when the position was
        // never reached; an assertion would return with it running and disturb the later steps.
        EXPECT_TRUE(there) << "the map never came to the GPS position";
        EXPECT_TRUE(ChooseMenuRow(m_frame, ID_GPS_STOP));
    }
    // Another program's MoveTo over the bus.
    void AutomationMoveTo() const
    {
        const QString address = QString::fromUtf8(std::getenv("DBUS_SESSION_BUS_ADDRESS"));
        // A connection with its own name stands in for the other program, so the call travels over
        // the bus although caller and callee share a process.
        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("every-move-client"));
        ASSERT_TRUE(wintest::PumpUntil(
            [&] { return bus.interface()->isServiceRegistered(QStringLiteral("Vstrn.Map1")).value(); }, kBoundMs))
            << "the program serves no document on the bus";
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("Vstrn.Map1"), QStringLiteral("/Document"),
                                                           QStringLiteral("Vstrn.Map1"), QStringLiteral("MoveTo"));
        call << QStringLiteral("35/35/00000") << QStringLiteral("139/40/00000");
        // The program answers on this same thread, so events must keep running while the caller
        // waits. A plain blocking call would hold up the very code that has to reply until the
        // time limit of 120000 ms.
        const QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, 120000);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // An error reply may carry no arguments; value(0) then gives an invalid variant, which
        // reads as false and fails here without indexing past the end.
        EXPECT_TRUE(reply.arguments().value(0).toBool());
        // Qt keeps connections by name, so without this a later connectToBus with the same name
        // would be handed the old one.
        QDBusConnection::disconnectFromBus(QStringLiteral("every-move-client"));
    }
    // The toll dialog's departure interchange, with no arrival chosen.
    void TollInterchange() const
    {
        ASSERT_TRUE(ChooseMenuRow(m_frame, ID_TOLL_DIALOG));
        CHighwayTollDlg* dialog = m_doc->m_pTollHost->GetTollDialog();
        ASSERT_NE(dialog, nullptr);
        QWidget* window = dialog->GetWidget();
        // The road is chosen before the interchange. Choosing the interchange is what has to move
        // the map; the dialog is then left with Cancel.
        wintest::ChooseLine(wintest::Find<QComboBox>(window, CHighwayTollDlg::IDC_DEPARTURE_ROAD),
                            QString::fromUtf8("東名高速道路"));
        wintest::ChooseLine(wintest::Find<QListWidget>(window, CHighwayTollDlg::IDC_DEPARTURE_IC),
                            QString::fromUtf8("東京"));
        wintest::Find<QPushButton>(window, IDCANCEL)->click();
    }

    TempFolder m_folder;
    // Declared ahead of m_run, so the run is destroyed first, while the changed environment is
    // still in force.
    std::unique_ptr<ScopedEnvironment> m_path;
    ProgramRun m_run;
};

struct Way {
    const char* name;
    // Returns nothing, as the fatal assertions inside the steps require. Such an assertion leaves
    // only the step itself; the test goes on to its count check.
    std::function<void()> move;
};

// What the map showed right after a move, kept to be compared when Back returns there.
struct Place {
    const char* way;
    POINT centre;
    LONG scale;
};

TEST_F(EveryMoveTest, BackStepsThroughEveryPlaceTheMapWasMovedTo)
{
    const QPoint middle = Middle();
    // The order matters. The Enter and 全件表示 steps use the results dialog that the double-click
    // step opened, and 全件表示 closes it. The two drags at the end check that dragging is still
    // recorded after moves that came from dialogs, the GPS and the bus.
    const Way ways[] = {
        {"drag", [&] { Drag(middle, middle + QPoint(-40, -60)); }},
        {"arrow key", [&] { Key(Qt::Key_Down); }},
        {"scroll bar", [&] { ScrollBarPage(); }},
        {"wheel", [&] { Wheel(); }},
        {"layer tab", [&] { LayerTab("関東地方"); }},
        {"search result by double click",
         [&] {
             SearchKeyword("みなとみらい");
             DoubleClickResult(0);
         }},
        {"search result by Enter", [&] { EnterOnResult(1); }},
        {"全件表示",
         [&] {
             ClickResultButton(CSearchResultDlg::IDC_SHOW_ALL);
             ClickResultButton(IDCANCEL);
         }},
        {"bookmark", [&] { ASSERT_TRUE(ChooseMenuRow(m_frame, kBookmark)); }},
        {"linked location map", [&] { DragLinkedLocationMap(); }},
        {"latitude/longitude dialog", [&] { LatitudeLongitudeDialog(); }},
        {"GPS fix", [&] { GpsFix(); }},
        {"automation MoveTo", [&] { AutomationMoveTo(); }},
        {"toll interchange", [&] { TollInterchange(); }},
        {"first drag after", [&] { Drag(middle, middle + QPoint(50, 40)); }},
        {"second drag after", [&] { Drag(middle, middle + QPoint(-30, 70)); }},
    };
    std::vector<Place> places;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const int before = m_doc->m_pHistory->GetCount();
        way.move();
        Settle();
        // Exactly one more entry: this catches a move that isn't recorded as well as one recorded
        // twice. It is fatal because the way back pairs one Back with each place, and a missing or
        // extra entry would shift all the later comparisons.
        ASSERT_EQ(m_doc->m_pHistory->GetCount(), before + 1) << way.name << " is no place of the history";
        places.push_back({way.name, Centre(), Map().GetLayerScale()});
    }

    // The map already stands at the last place, so the walk begins at the one before it: sixteen
    // places take fifteen steps, with n running from 14 down to 0.
    for (size_t n = places.size() - 1; n-- > 0;) {
        const Place& place = places[n];
        SCOPED_TRACE(place.way);
        PressKey(m_frame, Qt::Key_Left, Qt::AltModifier);
        Settle();
        // A place shows at its layer, or at the next wider one where its
        // layer has no sheet there (the linked location map moves the main
        // map at its layer wherever it goes).
        EXPECT_GE(Map().GetLayerScale(), place.scale) << "Back to " << place.way;
        // The remembered centre is turned into pixels of the view now shown and must lie within
        // two pixels of the middle, which leaves room for rounding.
        const POINT shown = PixelOf(place.centre);
        EXPECT_LE(std::abs(shown.x - Middle().x()), 2) << "Back to " << place.way;
        EXPECT_LE(std::abs(shown.y - Middle().y()), 2) << "Back to " << place.way;
    }
    // After sixteen moves with, say, 17 entries, the current index starts at 16 and fifteen steps
    // back bring it to 1, which is 17 - 16. Had Back added entries, the count would have grown and
    // the two sides would differ.
    EXPECT_EQ(m_doc->m_pHistory->GetCurrent(), m_doc->m_pHistory->GetCount() - static_cast<int>(places.size()))
        << "stepping back recorded places of its own";
}

} // namespace
