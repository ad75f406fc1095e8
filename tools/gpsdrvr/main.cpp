// gpsdrvr: the GPS driver for Linux. It serves the DDE service "GPSDRVR",
// topic "CURRENT_DATA", item "POSITION" (hot link and request) with a
// block of RID, STS, LAT and LON lines for each fix it reads, from (in
// this order of preference) the Linux GPS service gpsd on localhost port
// 2947, NMEA 0183 from a serial device, or a recorded NMEA file replayed
// at its own pace. A source that says nothing for a while leaves the last
// position with a status of no fix.
//
//   gpsdrvr [-c] [--gpsd HOST:PORT | --device PATH [--baud N] | --file PATH] [--stale SECONDS]
//
// Without options the environment may choose: GPSDRVR_GPSD, GPSDRVR_DEVICE,
// GPSDRVR_BAUD, GPSDRVR_FILE, GPSDRVR_STALE. With -c (started by a client)
// the driver ends once its last conversation has ended.

#include "gpsfix.h"
#include "gpssources.h"

#include "platform/dde/ddeserver.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <strings.h>

namespace {

struct Options {
    bool clientStarted = false;
    QString gpsd = "localhost:2947";
    QString device;
    int baud = 4800;
    QString file;
    double staleSeconds = 3.0;
};

QString Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

bool ReadOptions(const QStringList& arguments, Options& options)
{
    if (const QString value = Environment("GPSDRVR_GPSD"); !value.isEmpty())
        options.gpsd = value;
    options.device = Environment("GPSDRVR_DEVICE");
    if (const QString value = Environment("GPSDRVR_BAUD"); !value.isEmpty())
        options.baud = value.toInt();
    options.file = Environment("GPSDRVR_FILE");
    if (const QString value = Environment("GPSDRVR_STALE"); !value.isEmpty())
        options.staleSeconds = value.toDouble();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "-c")
            options.clientStarted = true;
        else if (argument == "--gpsd" && hasValue)
            options.gpsd = arguments[++i];
        else if (argument == "--device" && hasValue)
            options.device = arguments[++i];
        else if (argument == "--baud" && hasValue)
            options.baud = arguments[++i].toInt();
        else if (argument == "--file" && hasValue)
            options.file = arguments[++i];
        else if (argument == "--stale" && hasValue)
            options.staleSeconds = arguments[++i].toDouble();
        else
            return false;
    }
    return options.staleSeconds > 0;
}

std::unique_ptr<CGpsSource> MakeSource(const Options& options, GpsReadingSink sink)
{
    if (!options.file.isEmpty())
        return std::make_unique<CReplaySource>(options.file, std::move(sink));
    if (!options.device.isEmpty())
        return std::make_unique<CSerialSource>(options.device, options.baud, std::move(sink));
    const qsizetype colon = options.gpsd.lastIndexOf(':');
    const QString host = colon < 0 ? options.gpsd : options.gpsd.left(colon);
    const quint16 port = colon < 0 ? 2947 : static_cast<quint16>(options.gpsd.mid(colon + 1).toUInt());
    return std::make_unique<CGpsdSource>(host, port, std::move(sink));
}

// The fixes as they come, the block that tells them, and the conversations
// that hear of them.
class CGpsDriver {
public:
    explicit CGpsDriver(const Options& options) : m_options(options)
    {
        m_stale.setSingleShot(true);
        QObject::connect(&m_stale, &QTimer::timeout, [this] {
            m_fixNow = false;
            Publish();
        });
        m_ending.setSingleShot(true);
        QObject::connect(&m_ending, &QTimer::timeout, [this] {
            if (m_server.Conversations().empty())
                QCoreApplication::quit();
        });
    }

    bool Serve()
    {
        CDdeServer::Handlers handlers;
        handlers.accept = [](const std::string& topic) { return ::strcasecmp(topic.c_str(), "CURRENT_DATA") == 0; };
        handlers.advise = [](CDdeServer::Conversation, const std::string& item) { return IsPositionItem(item); };
        handlers.request = [this](CDdeServer::Conversation, const std::string& item) -> std::optional<std::string> {
            if (!IsPositionItem(item))
                return std::nullopt;
            return PositionBlock(m_last, m_fixNow);
        };
        handlers.ended = [this](CDdeServer::Conversation, const std::string&) {
            if (m_options.clientStarted)
                m_ending.start(1000);
        };
        return m_server.Register("GPSDRVR", std::move(handlers));
    }

    void Take(const GpsReading& reading)
    {
        if (reading.fix)
            m_last = reading.fix;
        m_fixNow = reading.fix.has_value();
        m_stale.start(static_cast<int>(m_options.staleSeconds * 1000));
        Publish();
    }

private:
    static bool IsPositionItem(const std::string& item) { return ::strcasecmp(item.c_str(), "POSITION") == 0; }

    // Each change once: GGA and RMC of one moment tell the same.
    void Publish()
    {
        const std::string block = PositionBlock(m_last, m_fixNow);
        if (block == m_published)
            return;
        m_published = block;
        m_server.PostAdvise("POSITION", block);
    }

    Options m_options;
    CDdeServer m_server;
    std::optional<GpsFix> m_last;
    bool m_fixNow = false;
    std::string m_published;
    QTimer m_stale;
    QTimer m_ending;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Options options;
    if (!ReadOptions(application.arguments(), options)) {
        std::fprintf(stderr, "usage: gpsdrvr [-c] [--gpsd HOST:PORT | --device PATH [--baud N] | --file PATH] "
                             "[--stale SECONDS]\n");
        return 2;
    }
    CGpsDriver driver(options);
    if (!driver.Serve()) {
        std::fprintf(stderr, "gpsdrvr: cannot serve GPSDRVR\n");
        return 1;
    }
    const std::unique_ptr<CGpsSource> source = MakeSource(options, [&driver](const GpsReading& reading) {
        driver.Take(reading);
    });
    source->Start();
    return application.exec();
}
