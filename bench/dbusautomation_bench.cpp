// A D-Bus call of the document's NumLayer, served by the automation bridge
// of the program on the sample atlas, against a D-Bus call of an empty
// method of a plain QtDBus adaptor served by the same program process, both
// from this process over one private bus, in the same run.
//
// This program is both sides: run plainly it starts a private bus and
// itself with "serve" as the program's process, then times the calls.
//
// Ratio to read off: BM_NumLayer / BM_EmptyPlainMethod.

#include "app/programrun.h"
#include "app/sampleprogrammachine.h"
#include "support/privatebus.h"

#include <benchmark/benchmark.h>

#include <QtCore/QProcess>
#include <QtCore/QSocketNotifier>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtWidgets/QApplication>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include <unistd.h>

// The plain adaptor: one method that does nothing.
class CPlainBenchObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Bench.Plain")
public slots:
    void Empty() {}
};

namespace {

const QString kProgram = QStringLiteral("Vstrn.Map1");
const QString kPlain = QStringLiteral("Bench.Plain");

// The program's side: the program on the sample atlas serving its document,
// and the plain object on the same connection, until its input closes; it
// then closes the program and removes the machine's folders.
int Serve()
{
    SampleProgramMachine machine;
    ProgramRun run;
    if (!run.Start()) {
        std::cerr << "the program did not start\n";
        return 1;
    }
    CPlainBenchObject plain;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/Plain"), &plain, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(kPlain)) {
        std::cerr << "the plain object is not served\n";
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char byte;
        if (::read(STDIN_FILENO, &byte, 1) <= 0) {
            input.setEnabled(false);
            QApplication::quit();
        }
    });
    return QApplication::exec();
}

PrivateBus* g_bus = nullptr;

void TimeCall(benchmark::State& state, const QDBusMessage& call)
{
    for (auto _ : state) {
        const QDBusMessage reply = g_bus->Connection().call(call);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            state.SkipWithError(reply.errorMessage().toStdString().c_str());
            return;
        }
    }
}

void BM_NumLayer(benchmark::State& state)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kProgram, QStringLiteral("/Document"),
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << kProgram << QStringLiteral("NumLayer");
    TimeCall(state, call);
}
BENCHMARK(BM_NumLayer);

void BM_EmptyPlainMethod(benchmark::State& state)
{
    TimeCall(state, QDBusMessage::createMethodCall(kPlain, QStringLiteral("/Plain"), kPlain, QStringLiteral("Empty")));
}
BENCHMARK(BM_EmptyPlainMethod);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "serve") == 0)
        return Serve();
    PrivateBus bus;
    g_bus = &bus;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8().constData(), 1);
    QProcess server;
    server.setProgram(QCoreApplication::applicationFilePath());
    server.setArguments({QStringLiteral("serve")});
    server.setProcessChannelMode(QProcess::ForwardedChannels);
    server.start();
    if (!bus.WaitForName(kProgram) || !bus.WaitForName(kPlain)) {
        std::cerr << "the program's process serves nothing\n";
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    server.closeWriteChannel();
    if (!server.waitForFinished(30000)) {
        std::cerr << "the program's process did not end when told\n";
        server.kill();
        server.waitForFinished();
    }
    return 0;
}

#include "dbusautomation_bench.moc"
