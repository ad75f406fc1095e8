#pragma once
// The DDE peer program (tools/dde_peer) started for one test under a
// service name of its own, with its log in a folder of the test's; ended
// when the test ends. The test program defines KIV_DDE_PEER, the peer's path.

#include "support/tempfolder.h"
#include "support/winsupport.h"

#include "platform/dde/ddeclient.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>

namespace ddetest {

using wintest::kWaitBoundMs;
using wintest::PumpUntil;

// Pumps the events for a while, so that what would come has come.
inline void PumpFor(int milliseconds)
{
    PumpUntil([] { return false; }, milliseconds);
}

// A unique service name for the test: "<prefix>-<pid>-<n>".
inline std::string UniqueService(const char* prefix)
{
    static int counter = 0;
    return std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

class DdePeer {
public:
    explicit DdePeer(std::string service, const std::string& windowInfo = "") : m_service(std::move(service))
    {
        m_log = (m_folder.Path() / "peer.log").string();
        m_process.setProcessEnvironment(Environment(m_service, m_log, windowInfo));
        m_process.start(KIV_DDE_PEER, {});
        EXPECT_TRUE(m_process.waitForStarted(kWaitBoundMs)) << "the peer never started";
        EXPECT_TRUE(PumpUntil([this] { return Log().find("serving") != std::string::npos; }))
            << "the peer serves " << m_service;
    }
    // Killed, the peer leaves its socket behind: it goes with the peer.
    ~DdePeer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
        ::unlink(platform::dde::ServiceSocketPath(m_service.c_str()).c_str());
    }
    DdePeer(const DdePeer&) = delete;
    DdePeer& operator=(const DdePeer&) = delete;

    // What a peer started by the program under test needs to serve this
    // service and write this log.
    static QProcessEnvironment Environment(const std::string& service, const std::string& log,
                                           const std::string& windowInfo = "")
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KIV_DDE_PEER_SERVICE", QString::fromStdString(service));
        environment.insert("KIV_DDE_PEER_LOG", QString::fromStdString(log));
        environment.insert("KIV_DDE_PEER_WINDOWINFO", QString::fromStdString(windowInfo));
        return environment;
    }

    const std::string& Service() const { return m_service; }
    std::string Log() const { return ReadLog(m_log); }
    static std::string ReadLog(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    // Runs a command on the peer's control topic; whether it was taken.
    bool Control(const std::string& command) const
    {
        auto control = CDdeConversation::Initiate(m_service.c_str(), "CONTROL", 0, kWaitBoundMs);
        if (!control || !control->Post(CDdeFrame{WM_DDE_EXECUTE, 0, CF_TEXT, "", command}))
            return false;
        const std::optional<CDdeFrame> ack = control->WaitFor({WM_DDE_ACK}, kWaitBoundMs);
        control->Post(CDdeFrame{WM_DDE_TERMINATE, 0, CF_TEXT, "", ""});
        return ack && (ack->status & DDE_FACK);
    }

private:
    TempFolder m_folder;
    std::string m_service;
    std::string m_log;
    QProcess m_process;
};

} // namespace ddetest
