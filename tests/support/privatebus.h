/*
 * Writes a bus configuration into a temporary folder, runs dbus-daemon on it as a child process
 * and connects to the address the daemon prints. The constructor does all of this in order, since
 * each step needs the result of the one before. Connection() and WaitForName() use the connection
 * it opens last, so they need a constructor that ran to its end. The destructor goes backwards:
 * connection first, then daemon.
 */
#pragma once
// A session bus of the test's own: a dbus-daemon started on a socket in a
// temporary folder, which starts the services whose files lie in that
// folder's "services" and is stopped when the test ends. Clients reach it
// at Address(); Connection() is this process's connection to it.

#include "support/tempfolder.h"
#include "support/winsupport.h"

#include <QtCore/QProcess>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

class PrivateBus {
public:
    PrivateBus()
    {
        std::filesystem::create_directories(ServiceFolder());
        const std::string config = (m_folder.Path() / "bus.conf").string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the daemon reads it.
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>session</type>"
                                 "<listen>unix:dir="
                              << m_folder.Path().string() << "</listen><servicedir>" << ServiceFolder().string()
                              << "</servicedir><policy context=\"default\"><allow send_destination=\"*\"/>"
                                 "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n";
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        // Without forking, the daemon stays the process that m_daemon started, so terminate() and
        // kill() reach it. The address goes to descriptor 1, its standard output.
        m_daemon.setArguments({QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                               QStringLiteral("--config-file=") + QString::fromStdString(config)});
        // Keeps warnings on standard error out of the line read as the address.
        m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
        m_daemon.start();
        if (!m_daemon.waitForStarted(wintest::kWaitBoundMs) || !m_daemon.waitForReadyRead(wintest::kWaitBoundMs)) {
            ADD_FAILURE() << "dbus-daemon did not start";
            return;
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        // Qt keeps connections by name within the process, so each bus takes a new one:
        // test-bus-1, then test-bus-2.
        static int counter = 0;
        m_name = QStringLiteral("test-bus-%1").arg(++counter);
        m_connection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_address, m_name));
    }
    ~PrivateBus()
    {
        // Qt closes a connection only once no QDBusConnection object refers to it, so this copy
        // goes before the name is dropped.
        m_connection.reset();
        QDBusConnection::disconnectFromBus(m_name);
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished();
        }
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& Address() const { return m_address; }
    QDBusConnection& Connection() const { return *m_connection; }
    std::filesystem::path ServiceFolder() const { return m_folder.Path() / "services"; }

    // Waits (bounded; a program under the sanitizers starts slowly) until
    // someone owns the name.
    bool WaitForName(const QString& name, int milliseconds = wintest::kWaitBoundMs) const
    {
        // Asks every 50 ms; a bound of zero or less returns false without asking.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            if (m_connection->interface()->isServiceRegistered(name))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    // Declared first and so destroyed last, after the process that uses the folder.
    TempFolder m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_name;
    std::unique_ptr<QDBusConnection> m_connection;
};
