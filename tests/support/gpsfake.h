#pragma once
// gpsfake, the GPS service's own test feeder: a gpsd of its own on a free
// port of 127.0.0.1, fed once from a recorded NMEA file. It ends with the
// object.

#include "support/scopedenvironment.h"

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

inline quint16 FreePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

class GpsFake {
public:
    GpsFake() : m_port(FreePort())
    {
        // gpsd lies in the administrator's folders.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", environment.value("PATH") + ":/usr/sbin:/sbin");
        m_process.setProcessEnvironment(environment);
    }
    ~GpsFake()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    // What GPSDRVR_GPSD names for a driver that reads this gpsd.
    std::string Address() const { return "localhost:" + std::to_string(m_port); }
    // Starts feeding the file, a sentence every 0.2 s; false when gpsfake
    // did not start within the bound.
    bool Start(const std::string& nmea, int boundMs)
    {
        m_process.start("gpsfake", {"-q", "-1", "-P", QString::number(m_port), "-c", "0.2", QString::fromStdString(nmea)});
        return m_process.waitForStarted(boundMs);
    }

private:
    quint16 m_port;
    QProcess m_process;
};

// The GPS driver the build made (KIV_GPSDRVR), found on PATH by its Linux
// name as the program looks for it, for as long as the object lives.
inline std::unique_ptr<ScopedEnvironment> GpsDriverOnPath()
{
    const std::string tools = std::filesystem::path(KIV_GPSDRVR).parent_path().string();
    const char* path = std::getenv("PATH");
    return std::make_unique<ScopedEnvironment>("PATH", tools + ":" + (path ? path : "/usr/bin:/bin"));
}
