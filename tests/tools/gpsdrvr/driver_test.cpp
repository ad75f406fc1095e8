// The GPS driver in a process of its own, as a client of its service sees
// it: a replayed recording, NMEA from a serial device (a pseudo-terminal),
// and gpsd not there; a source that stops sending leaves the last
// position with a status of no fix, and the driver keeps answering.

#include "support/scopedenvironment.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include "platform/dde/ddeclient.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcess>
#include <QtNetwork/QTcpServer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using wintest::kWaitBoundMs;

const std::string kNoFix = "RID=1\r\nSTS=0\r\n";

std::string Block(const char* status, const char* latitude, const char* longitude)
{
    return std::string("RID=1\r\nSTS=") + status + "\r\nLAT=" + latitude + "\r\nLON=" + longitude + "\r\n";
}

class DriverTest : public ::testing::Test {
protected:
    DriverTest() { ::chmod(m_runtime.Path().c_str(), 0700); }
    ~DriverTest() override
    {
        m_conversation.reset();
        m_driver.kill();
        m_driver.waitForFinished(5000);
    }

    // Starts the driver and holds a hot link on its position, once it
    // serves.
    bool Start(const QStringList& arguments)
    {
        m_driver.start(KIV_GPSDRVR, arguments);
        if (!m_driver.waitForStarted(kWaitBoundMs))
            return false;
        const QDeadlineTimer bound(kWaitBoundMs);
        while (!m_conversation && !bound.hasExpired()) {
            m_conversation = CDdeConversation::Initiate("GPSDRVR", "CURRENT_DATA", 0, kWaitBoundMs);
            if (!m_conversation)
                ::usleep(20000);
        }
        return m_conversation && m_conversation->Post(CDdeFrame{WM_DDE_ADVISE, DDE_FACKREQ, CF_TEXT, "POSITION", ""}) &&
               m_conversation->WaitFor({WM_DDE_ACK}, kWaitBoundMs);
    }
    // The blocks advised until one equals the last wanted; what came when
    // it never does.
    std::vector<std::string> BlocksUntil(const std::string& last)
    {
        std::vector<std::string> blocks;
        while (blocks.empty() || blocks.back() != last) {
            const std::optional<CDdeFrame> data = m_conversation->WaitFor({WM_DDE_DATA}, kWaitBoundMs);
            if (!data)
                break;
            blocks.push_back(data->data);
        }
        return blocks;
    }
    std::string Request()
    {
        m_conversation->Post(CDdeFrame{WM_DDE_REQUEST, 0, CF_TEXT, "POSITION", ""});
        const std::optional<CDdeFrame> data = m_conversation->WaitFor({WM_DDE_DATA}, kWaitBoundMs);
        return data ? data->data : "(none)";
    }

    TempFolder m_runtime;
    ScopedEnvironment m_runtimeVariable{"XDG_RUNTIME_DIR", m_runtime.Path().string()};
    TempFolder m_folder;
    QProcess m_driver;
    std::unique_ptr<CDdeConversation> m_conversation;
};

TEST_F(DriverTest, ARecordingIsReplayedThenTheFixIsLost)
{
    const std::string file = (m_folder.Path() / "drive.nmea").string();
    std::ofstream(file, std::ios::binary)
        << "$GPRMC,120000.00,A,3541.0000,N,13945.5000,E,10.0,90.0,121226,,*30\r\n"
           "$GPGSV,3,1,11,03,03,111,00*4A\r\n"
           "$GPRMC,120000.60,A,3541.0500,N,13945.5500,E,10.0,90.0,121226,,\r\n"
           "$GPRMC,120000.70,A,3541.1000,N,13945.6000,E,10.0,90.0,121226,,\r\n";
    ASSERT_TRUE(Start({"--file", QString::fromStdString(file), "--stale", "1"}));
    // The replay keeps the recording's pace from the driver's start: what
    // went before the client listened (on a busy machine, any of the fixes)
    // is not told again; the rest follow in order, then the fix is lost.
    const std::string last = Block("0", "N35:41:06.000", "E139:45:36.000");
    const std::vector<std::string> drive = {Block("2", "N35:41:00.000", "E139:45:30.000"),
                                            Block("2", "N35:41:03.000", "E139:45:33.000"),
                                            Block("2", "N35:41:06.000", "E139:45:36.000"), last};
    const std::vector<std::string> blocks = BlocksUntil(last);
    ASSERT_FALSE(blocks.empty()) << "the lost fix never came";
    ASSERT_LE(blocks.size(), drive.size());
    EXPECT_EQ(blocks, std::vector<std::string>(drive.end() - static_cast<std::ptrdiff_t>(blocks.size()), drive.end()));
    EXPECT_EQ(Request(), last) << "the driver still answers";
}

TEST_F(DriverTest, NmeaFromASerialDevice)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string device = ::ptsname(master);
    ASSERT_TRUE(Start({"--device", QString::fromStdString(device), "--baud", "4800", "--stale", "0.3"}));
    const std::string sentence = "$GPGGA,120000,3541.0000,N,13945.5000,E,1,08,1.0,10.0,M,40.0,M,,\r\n";
    ASSERT_EQ(::write(master, sentence.data(), sentence.size()), static_cast<ssize_t>(sentence.size()));
    const std::string fix = Block("2", "N35:41:00.000", "E139:45:30.000");
    const std::string lost = Block("0", "N35:41:00.000", "E139:45:30.000");
    EXPECT_EQ(BlocksUntil(lost), (std::vector<std::string>{fix, lost}));
    ::close(master);
}

TEST_F(DriverTest, WithoutGpsdThereIsNoFix)
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    ASSERT_TRUE(Start({"--gpsd", QString("localhost:%1").arg(port)}));
    EXPECT_EQ(Request(), kNoFix);
}

} // namespace
