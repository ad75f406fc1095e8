#pragma once
// Where the GPS driver's fixes come from: the Linux GPS service (gpsd) over
// its JSON protocol, NMEA 0183 from a serial device, or a recorded NMEA
// file replayed at its own pace. Each hands what it reads to the driver as
// GpsReadings; one that loses its service or device tries again a little
// later. Event-loop thread only.

#include "gpsfix.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;
class QTcpSocket;

using GpsReadingSink = std::function<void(const GpsReading&)>;

class CGpsSource {
public:
    virtual ~CGpsSource() = default;
    virtual void Start() = 0;

protected:
    explicit CGpsSource(GpsReadingSink sink) : m_sink(std::move(sink)) {}
    // Hands each whole line of the bytes to read, keeping a partial last one.
    void TakeLines(const QByteArray& bytes, GpsReading (*read)(std::string_view));

    GpsReadingSink m_sink;
    QByteArray m_partial;
};

class CGpsdSource : public CGpsSource {
public:
    CGpsdSource(QString host, quint16 port, GpsReadingSink sink);
    ~CGpsdSource() override;
    void Start() override;

private:
    std::unique_ptr<QTcpSocket> m_pSocket;
    QString m_host;
    quint16 m_port;
    QTimer m_retry;
};

class CSerialSource : public CGpsSource {
public:
    CSerialSource(QString device, int baud, GpsReadingSink sink);
    ~CSerialSource() override;
    void Start() override;

private:
    void Close();
    void OnReadable();

    QString m_device;
    int m_baud;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
    QTimer m_retry;
};

class CReplaySource : public CGpsSource {
public:
    CReplaySource(QString file, GpsReadingSink sink);
    void Start() override;

private:
    // Hands on the next sentence, after the time between its fix and the
    // one before.
    void Next();

    QString m_file;
    std::vector<QByteArray> m_lines;
    size_t m_next = 0;
    double m_lastTime = -1;
    QTimer m_step;
};
