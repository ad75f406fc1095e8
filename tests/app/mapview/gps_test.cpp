// The GPS operation of the program on the sample atlas with the real map
// control: the driver (tools/gpsdrvr) found on PATH and started by the
// program, reading a drive through Tokyo from a real gpsd that gpsfake
// feeds, and once more replaying the drive from its NMEA file. The map
// follows the positions and draws the trail until the operation stops; a
// driver that cannot be found is given up at the user's word. A mark record
// naming an icon strip makes the current position show the strip's image,
// whatever form of BMP file the strip is.

#include "sampleprogramtest.h"

#include "app/menuuser.h"

#include "app/shell/gpslink.h"
#include "app/shell/gpsrecord.h"
#include "app/shell/resourceids.h"
#include "platform/dde/ddeclient.h"
#include "platform/text/cp932.h"
#include "support/bmpbytes.h"
#include "support/imagecheck.h"
#include "support/messageboxrecorder.h"
#include "support/gpsfake.h"
#include "support/nmeadrive.h"
#include "support/sampleatlas.h"
#include "support/scopedddewait.h"
#include "support/scopedenvironment.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include <QtCore/QProcess>
#include <QtNetwork/QTcpServer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace programtest;
using wintest::kWaitBoundMs;
using wintest::PumpUntil;

constexpr QRgb kTrailRed = 0xFFFF0000;

using Fix = NmeaFix;

// A drive east through Tokyo: a wait at the station, then ten fixes on.
constexpr size_t kWaitingFixes = 5;

std::vector<Fix> Drive()
{
    std::vector<Fix> fixes(kWaitingFixes, Fix{kTokyoStation.latitude, kTokyoStation.longitude});
    for (int i = 1; i <= 10; ++i)
        fixes.push_back({kTokyoStation.latitude + i * 0.0004, kTokyoStation.longitude + i * 0.0012});
    return fixes;
}

class GpsTest : public SampleProgramTest {
protected:
    GpsTest() : m_fixes(Drive())
    {
        // gpsd reports a fix at each new second of the receiver's time;
        // the recording is replayed as fast as it was made.
        m_nmea = (m_folder.Path() / "drive.nmea").string();
        std::ofstream(m_nmea, std::ios::binary) << DriveNmea(m_fixes, 100);
        m_fastNmea = (m_folder.Path() / "fastdrive.nmea").string();
        std::ofstream(m_fastNmea, std::ios::binary) << DriveNmea(m_fixes, 20);
        m_path = GpsDriverOnPath();
    }
    void SetUp() override
    {
        ASSERT_TRUE(Start(m_run));
        ASSERT_EQ(Map().GetAreaCode(), "KIV900");
        // The most detailed layer here, then a wide one to start from.
        ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmMostNarrow, 0));
        m_mostDetailed = Map().GetLayerScale();
        ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 600000));
        ASSERT_NE(m_mostDetailed, 600000);
        Map().UpdateWindow();
    }
    void Command(UINT nID) const { m_frame->SendMessage(WM_COMMAND, nID); }
    bool Running() const
    {
        return m_doc->GetTitle().Find(platform::text::Cp932Literal("[GPS実行中]").c_str()) >= 0;
    }
    bool AtTheLastFix() const
    {
        double latitude = 0, longitude = 0;
        return m_doc->m_pGpsStations->Lookup(latitude, longitude) &&
               std::fabs(latitude - m_fixes.back().latitude) < 1e-6 &&
               std::fabs(longitude - m_fixes.back().longitude) < 1e-6;
    }
    std::string Where() const
    {
        double latitude = 0, longitude = 0;
        const bool found = m_doc->m_pGpsStations->Lookup(latitude, longitude);
        const CTrackPointList* unit = m_doc->m_pGpsStations->GetUnit(1);
        return std::to_string(found) + " " + std::to_string(latitude) + " " + std::to_string(longitude) + " points " +
               std::to_string(unit ? unit->GetCount() : -1);
    }
    int TrailPixelsAt(const Fix& fix) const
    {
        LONG x = 0, y = 0;
        if (!Map().GetLogPoint(Msec(fix.latitude), Msec(fix.longitude), &x, &y))
            return 0;
        return CountOf(Map().GetBackingImage()->copy(x - 4, y - 4, 9, 9), kTrailRed);
    }
    // Around the fixes after the wait: the current-position mark covers
    // the newest of them, and on a coarse layer more.
    int TrailPixels() const
    {
        int pixels = 0;
        for (size_t i = kWaitingFixes; i < m_fixes.size(); ++i)
            pixels += TrailPixelsAt(m_fixes[i]);
        return pixels;
    }

    // Starts the operation (and then the source), follows the drive to
    // its end, stops it: the title, the map's place and layer and the
    // trail along the way.
    void FollowTheDrive(LONG expectedScale, const std::function<void()>& startSource = [] {})
    {
        Command(ID_GPS_START);
        ASSERT_TRUE(Running()) << "the title shows the operation";
        startSource();
        ASSERT_TRUE(PumpUntil([this] { return AtTheLastFix(); })) << "the positions came: " << Where();
        Map().UpdateWindow();
        EXPECT_EQ(Map().GetLayerScale(), expectedScale);
        CRect client;
        Map().GetClientRect(&client);
        const POINT last = PixelOf(POINT{Msec(m_fixes.back().latitude), Msec(m_fixes.back().longitude)});
        EXPECT_LE(std::abs(last.x - client.Width() / 2), 2) << "the map follows";
        EXPECT_LE(std::abs(last.y - client.Height() / 2), 2);
        const int trail = TrailPixels();
        EXPECT_GT(trail, 0) << SavedAs(Map().GetBackingImage()->copy(), "gps-trail");

        Command(ID_GPS_STOP);
        EXPECT_FALSE(Running());
        EXPECT_EQ(m_doc->m_pGpsStations->GetUnitCount(), 0);
        Map().UpdateWindow();
        // What stays red there is the map's own.
        EXPECT_LT(TrailPixels(), trail) << SavedAs(Map().GetBackingImage()->copy(), "gps-cleared");
        // The driver started for the program ends with its conversation.
        EXPECT_TRUE(PumpUntil([] { return !IsDdeServiceServed("GPSDRVR"); }));
    }

    // Hands the block to the program as the GPS link hands on what the
    // driver sends: record by record, to the main window.
    void Deliver(const std::string& block) const
    {
        ParseGpsBlock(block.c_str(), block.size(), [this](const GpsRecord& record) {
            m_frame->SendMessage(WM_GPS_RECORD, 0, reinterpret_cast<LPARAM>(&record));
        });
    }
    // The driver's position lines for the fix: degrees, minutes, seconds.
    static std::string PositionBlock(const Fix& fix)
    {
        const auto dms = [](double degrees, char hemisphere) {
            const long long total = std::llround(degrees * 3600000.0);
            char text[32];
            std::snprintf(text, sizeof text, "%c%lld:%02lld:%02lld.%03lld", hemisphere, total / 3600000,
                          total / 60000 % 60, total / 1000 % 60, total % 1000);
            return std::string(text);
        };
        return "RID=1\r\nLAT=" + dms(fix.latitude, 'N') + "\r\nLON=" + dms(fix.longitude, 'E') + "\r\nSTS=2\r\n";
    }

    TempFolder m_folder;
    std::vector<Fix> m_fixes;
    std::string m_nmea;
    std::string m_fastNmea;
    std::unique_ptr<ScopedEnvironment> m_path;
    // The program waits this long for the driver it starts to serve.
    ScopedDdeWait m_driverWait;
    ProgramRun m_run;
    LONG m_mostDetailed = 0;
};

TEST_F(GpsTest, TheMapFollowsADriverReadingGpsd)
{
    GpsFake gpsfake;
    const ScopedEnvironment source("GPSDRVR_GPSD", gpsfake.Address());
    // gpsfake feeds from its start, and gpsd reads the receiver only once
    // a client watches: the driver is waiting for gpsd before it comes,
    // and gpsd takes the first sentences it reads to learn the receiver.
    FollowTheDrive(m_mostDetailed, [&] {
        ASSERT_TRUE(gpsfake.Start(m_nmea, kWaitBoundMs)) << "gpsfake never started";
    });
}

TEST_F(GpsTest, TheMapFollowsARecordedDriveKeepingItsLayer)
{
    // At the pace gpsd gives it: the hot link hands over the newest block,
    // and a busy program that takes the blocks of a faster replay together
    // draws fewer trail points than the test looks at.
    const ScopedEnvironment source("GPSDRVR_FILE", m_nmea);
    Command(ID_GPS_DETAIL);
    ASSERT_FALSE(m_doc->m_bGpsDetail);
    FollowTheDrive(600000);
}

TEST_F(GpsTest, WithoutADriverTheQuestionAnsweredNoChangesNothing)
{
    const ScopedEnvironment path("PATH", m_folder.Path().string());
    const wintest::MessageBoxRecorder asked(IDNO);
    const CString title = m_doc->GetTitle();
    Command(ID_GPS_START);
    EXPECT_EQ(asked.Texts(), std::vector<std::string>{"ＧＰＳドライバが見つかりません。\n自分で探しますか？"});
    EXPECT_EQ(m_doc->GetTitle(), title);
    EXPECT_FALSE(m_doc->m_pGpsStations->IsRunning());
    EXPECT_FALSE(m_doc->GetGpsLink()->IsConnected());
    EXPECT_EQ(Map().GetLayerScale(), 600000);
}

// A driver with no receiver and no gpsd behind it tells nothing: within
// its bound the program says so, and how to stop; the operation goes on
// until the person stops it.
TEST_F(GpsTest, ADriverWithNoReceiverIsToldWithTheWayToStop)
{
    const ScopedEnvironment source("GPSDRVR_GPSD", "127.0.0.1:1");
    const wintest::MessageBoxRecorder told;
    ASSERT_TRUE(programtest::ChooseMenuRow(m_frame, ID_GPS_START));
    ASSERT_TRUE(Running());
    ASSERT_TRUE(PumpUntil([&] { return !told.Texts().empty(); }, 4 * CKivDoc::kGpsAnswerBoundMs))
        << "nothing tells that no position comes";
    ASSERT_EQ(told.Texts().size(), 1u);
    EXPECT_NE(told.Texts()[0].find("GPS受信機から応答がありません。"), std::string::npos) << told.Texts()[0];
    EXPECT_NE(told.Texts()[0].find("「ＧＰＳ終了」"), std::string::npos) << told.Texts()[0];
    EXPECT_EQ(told.Types(), std::vector<UINT>{MB_ICONEXCLAMATION});
    EXPECT_TRUE(Running());
    ASSERT_TRUE(programtest::ChooseMenuRow(m_frame, ID_GPS_STOP));
    EXPECT_FALSE(Running());
    EXPECT_TRUE(PumpUntil([] { return !IsDdeServiceServed("GPSDRVR"); }));
}

// The current position shows the first image of a strip of two that a
// mark record names (heading north: a new mark has no heading yet), at the
// last fix of the drive, which the driver keeps telling: its coloured
// quarters over the map, whichever header and bit count the file has.
TEST_F(GpsTest, TheCurrentPositionShowsTheIconStripAMarkRecordNames)
{
    const ScopedEnvironment source("GPSDRVR_FILE", m_fastNmea);
    Command(ID_GPS_START);
    ASSERT_TRUE(Running());
    ASSERT_TRUE(PumpUntil([this] { return AtTheLastFix(); })) << "the positions came: " << Where();
    const Fix& last = m_fixes.back();
    const bmptest::DibForm forms[] = {
        {"16 colours", 40, 4},
        {"true colour, 12-byte header", 12, 24},
        {"256 colours, 12-byte header", 12, 8},
    };
    for (const bmptest::DibForm& form : forms) {
        const std::string name = "strip" + std::to_string(form.bitCount) + ".bmp";
        m_folder.Write(name, bmptest::StripFile(form));
        Deliver("MRK=2,2,\"" + (m_folder / name) + "\"\r\n");
        Deliver(PositionBlock(last));
        const bmptest::Picture strip = bmptest::StripPicture(form.bitCount);
        // The pixels of the image the mark does not leave clear, where they
        // should be and are not.
        const auto wrongPixels = [&] {
            const POINT at = PixelOf(POINT{Msec(last.latitude), Msec(last.longitude)});
            const QImage& shown = Shown();
            int wrong = 0;
            for (int y = 0; y < bmptest::kStripImage; ++y)
                for (int x = 0; x < bmptest::kStripImage; ++x)
                    if (const QRgb colour = strip.ColourAt(x, y); colour != bmptest::kStripWhite)
                        wrong += shown.pixel(at.x - 16 + x, at.y - 16 + y) != colour ? 1 : 0;
            return wrong;
        };
        EXPECT_TRUE(PumpUntil([&] { return wrongPixels() == 0; }))
            << form.name << ": " << wrongPixels() << " pixels; " << SavedAs(Shown().copy(), "gps-strip");
    }
    Command(ID_GPS_STOP);
    EXPECT_TRUE(PumpUntil([] { return !IsDdeServiceServed("GPSDRVR"); }));
}

// Counts the paints a widget is sent.
class CPaintCounter : public QObject {
public:
    int m_nPaints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_nPaints;
        return QObject::eventFilter(watched, event);
    }
};

// The first fix has the main window repaint the view and the map; the map
// control, to which the trail has its marks drawn, has no handler for it.
TEST_F(GpsTest, TheFirstFixRepaintsTheView)
{
    const ScopedEnvironment source("GPSDRVR_FILE", m_fastNmea);
    CView* view = m_frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    QCoreApplication::processEvents();
    view->ValidateRect(nullptr);
    CPaintCounter paints;
    view->GetWidget()->installEventFilter(&paints);
    Command(ID_GPS_START);
    ASSERT_TRUE(Running());
    EXPECT_TRUE(PumpUntil([&] { return paints.m_nPaints > 0 || view->GetUpdateRect(nullptr); }))
        << "the view was not repainted: " << Where();
    Command(ID_GPS_STOP);
    view->GetWidget()->removeEventFilter(&paints);
    EXPECT_TRUE(PumpUntil([] { return !IsDdeServiceServed("GPSDRVR"); }));
}

} // namespace
