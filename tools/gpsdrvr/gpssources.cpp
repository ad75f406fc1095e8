/*
 * Feeds the driver's sink with readings from a socket, a serial descriptor or a recording. The two
 * live sources share one pattern: Start opens the input, Qt signals bring bytes to TakeLines,
 * which cuts them into lines for the parser, and a lost input tells the sink of no fix and arms a
 * single-shot timer that calls Start again. The replay loads its file whole and paces itself with
 * its own timer. Live readings come from the event loop, but the replay may call the sink from
 * within Start.
 */
#include "gpssources.h"

#include <QtCore/QFile>
#include <QtCore/QSocketNotifier>
#include <QtNetwork/QTcpSocket>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kRetryMs = 500;
// A gap in a recording longer than this is not waited for whole.
constexpr double kLongestReplayGap = 10.0;

// A rate not listed falls back to 4800, so a baud of 0, which toInt gives for text that is no
// number, still yields B4800.
speed_t BaudConstant(int baud)
{
    switch (baud) {
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B4800;
    }
}

} // namespace

void CGpsSource::TakeLines(const QByteArray& bytes, GpsReading (*read)(std::string_view))
{
    // Bytes arrive in arbitrary pieces: "$GPG" and then "GA,1\n$G" give the one line "$GPGGA,1"
    // and leave "$G" waiting. A CR before the newline stays in the line.
    m_partial += bytes;
    for (qsizetype end; (end = m_partial.indexOf('\n')) >= 0;) {
        const QByteArray line = m_partial.left(end);
        m_partial.remove(0, end + 1);
        const GpsReading reading = read(std::string_view(line.constData(), static_cast<size_t>(line.size())));
        if (reading.told)
            m_sink(reading);
    }
    // A line that never ends is no sentence.
    if (m_partial.size() > 4096)
        m_partial.clear();
}

CGpsdSource::CGpsdSource(QString host, quint16 port, GpsReadingSink sink)
    : CGpsSource(std::move(sink)), m_host(std::move(host)), m_port(port)
{
    m_retry.setSingleShot(true);
    QObject::connect(&m_retry, &QTimer::timeout, [this] { Start(); });
}

CGpsdSource::~CGpsdSource()
{
    // The socket tells of its closing as it goes; nobody listens by then.
    if (m_pSocket)
        QObject::disconnect(m_pSocket.get(), nullptr, nullptr, nullptr);
}

// Replacing m_pSocket destroys the socket before it. Retries come through the timer, so this does
// not happen inside one of the old socket's own signals.
void CGpsdSource::Start()
{
    m_partial.clear();
    m_pSocket = std::make_unique<QTcpSocket>();
    QTcpSocket* socket = m_pSocket.get();
    QObject::connect(socket, &QTcpSocket::connected,
                     [socket] { socket->write("?WATCH={\"enable\":true,\"json\":true}\n"); });
    QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { TakeLines(socket->readAll(), ReadGpsdReport); });
    // A service that is not there or goes away is asked again later; the
    // driver meanwhile tells that it has no fix.
    QObject::connect(socket, &QTcpSocket::disconnected, [this] {
        m_sink(GpsReading{true, std::nullopt});
        m_retry.start(kRetryMs);
    });
    // A refused connection never raises disconnected, so its retry starts here. The isActive check
    // keeps a further error from prolonging a wait already running.
    QObject::connect(socket, &QTcpSocket::errorOccurred, [this, socket](QAbstractSocket::SocketError) {
        if (socket->state() != QAbstractSocket::ConnectedState && !m_retry.isActive())
            m_retry.start(kRetryMs);
    });
    socket->connectToHost(m_host, m_port);
}

CSerialSource::CSerialSource(QString device, int baud, GpsReadingSink sink)
    : CGpsSource(std::move(sink)), m_device(std::move(device)), m_baud(baud)
{
    m_retry.setSingleShot(true);
    QObject::connect(&m_retry, &QTimer::timeout, [this] { Start(); });
}

CSerialSource::~CSerialSource() { Close(); }

void CSerialSource::Start()
{
    Close();
    // O_NONBLOCK keeps the open from waiting for a carrier and lets OnReadable drain the device
    // until EAGAIN.
    m_fd = ::open(m_device.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        m_retry.start(kRetryMs);
        return;
    }
    termios settings{};
    // An input that is no terminal, such as a pipe, fails here and is read as it is.
    if (::tcgetattr(m_fd, &settings) == 0) {
        ::cfmakeraw(&settings);
        settings.c_cflag |= CLOCAL | CREAD;
        ::cfsetispeed(&settings, BaudConstant(m_baud));
        ::cfsetospeed(&settings, BaudConstant(m_baud));
        ::tcsetattr(m_fd, TCSANOW, &settings);
    }
    m_pNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, [this] { OnReadable(); });
}

void CSerialSource::Close()
{
    // Close can run inside the notifier's own activated signal, by way of OnReadable, so the
    // notifier is switched off before its descriptor closes and deleted later from the event loop.
    if (m_pNotifier) {
        m_pNotifier->setEnabled(false);
        m_pNotifier.release()->deleteLater();
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_partial.clear();
}

void CSerialSource::OnReadable()
{
    char chunk[512];
    for (;;) {
        const ssize_t read = ::read(m_fd, chunk, sizeof chunk);
        if (read > 0) {
            TakeLines(QByteArray(chunk, static_cast<qsizetype>(read)), ReadNmeaSentence);
            continue;
        }
        // A read of 0 bytes, the end of the input, passes both checks and counts as a lost device.
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // The device went (a receiver unplugged): open it again later.
        Close();
        m_sink(GpsReading{true, std::nullopt});
        m_retry.start(kRetryMs);
        return;
    }
}

CReplaySource::CReplaySource(QString file, GpsReadingSink sink) : CGpsSource(std::move(sink)), m_file(std::move(file))
{
    m_step.setSingleShot(true);
    QObject::connect(&m_step, &QTimer::timeout, [this] { Next(); });
}

void CReplaySource::Start()
{
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : file.readAll().split('\n'))
        m_lines.push_back(line);
    m_next = 0;
    m_lastTime = -1;
    Next();
}

void CReplaySource::Next()
{
    while (m_next < m_lines.size()) {
        const QByteArray& line = m_lines[m_next];
        const GpsReading reading = ReadNmeaSentence(std::string_view(line.constData(), static_cast<size_t>(line.size())));
        const double time = reading.fix ? reading.fix->time : -1;
        // The wait leaves m_next where it is but moves m_lastTime on, so the timer's call reads
        // the same line again, finds no gap and hands it over. Fixes at 100.0 and 101.5 are 1500
        // ms apart. A time that goes back, as at midnight, is handed on at once.
        if (time >= 0 && m_lastTime >= 0 && time > m_lastTime) {
            const double gap = std::min(time - m_lastTime, kLongestReplayGap);
            m_lastTime = time;
            m_step.start(static_cast<int>(gap * 1000));
            return;
        }
        if (time >= 0)
            m_lastTime = time;
        ++m_next;
        if (reading.told)
            m_sink(reading);
    }
}
