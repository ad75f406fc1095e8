#pragma once
// The scripted modem (tools/modem_peer) on a pseudo-terminal of its own,
// started for one test. The test program defines KIV_MODEM_PEER as the
// peer's path.

#include "support/modemdevice.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <poll.h>
#include <string>
#include <unistd.h>

class ModemPeer {
public:
    // script: the peer's script (tools/modem_peer/peerscript.h); limitMs:
    // how long the peer waits for each line of the host and for its
    // hang-up, long enough for a busy machine unless the test wants the
    // peer to give up.
    explicit ModemPeer(const std::string& script, int limitMs = wintest::kWaitBoundMs) : m_limitMs(limitMs)
    {
        m_folder.Write("script", script);
        m_process.start(QStringLiteral(KIV_MODEM_PEER),
                        {QString::fromStdString(m_folder / "script"), QString::fromStdString(m_folder / "record"),
                         QString::number(limitMs)});
        while (!m_process.canReadLine() && m_process.waitForReadyRead(wintest::kWaitBoundMs)) {
        }
        m_path = m_process.readLine().trimmed().toStdString();
        EXPECT_FALSE(m_path.empty()) << "the modem peer did not start";
    }
    ~ModemPeer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    ModemPeer(const ModemPeer&) = delete;
    ModemPeer& operator=(const ModemPeer&) = delete;

    // The terminal the host dials on.
    const std::string& Path() const { return m_path; }

    // Waits for the peer to end: 0 when all went as the script says (see
    // tools/modem_peer/main.cpp for the others), -1 when it did not end
    // even after its own limit.
    int Finish()
    {
        if (!m_process.waitForFinished(m_limitMs + wintest::kWaitBoundMs) && m_process.state() != QProcess::NotRunning) {
            m_errors = "the modem peer never ended";
            return -1;
        }
        if (m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        m_errors = m_process.readAllStandardError().toStdString();
        return m_process.exitCode();
    }
    // What the peer said went wrong.
    const std::string& Errors() const { return m_errors; }

    // Every byte the host sent so far.
    std::string Received() const { return m_folder.Read("record"); }

private:
    TempFolder m_folder;
    int m_limitMs;
    QProcess m_process;
    std::string m_path;
    std::string m_errors;
};

// The script of a modem that takes the initialisation, answers the dial
// command with the reply and hangs up when told.
inline std::string ModemDialScript(const std::string& dial, const std::string& reply)
{
    return "expect ATE0V1\nreply OK\nexpect " + dial + "\nreply " + reply + "\nexpect ATH\nreply OK\n";
}

// What the port gives, up to and with the end; what came when the end
// never does.
inline std::string ReadPortUntil(int fd, const std::string& end)
{
    std::string read;
    while (read.find(end) == std::string::npos) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, wintest::kWaitBoundMs) <= 0)
            break;
        char buffer[64];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0)
            break;
        read.append(buffer, static_cast<size_t>(count));
    }
    return read;
}
