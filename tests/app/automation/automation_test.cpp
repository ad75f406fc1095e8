// Other programs drive the running map over D-Bus: the document of the
// program on the sample atlas, served on a bus of the test's own, called as
// any client calls it; the program in another process (started by the
// test, or by a call to its name), or in this one where the test presses
// on its map or reads its pixels.

#include "app/mapseen.h"
#include "app/menuuser.h"
#include "app/programprocess.h"
#include "app/programrun.h"
#include "app/sampleprogrammachine.h"

#include "app/overlays/rulerscale.h"
#include "app/shell/kivdoc.h"
#include "app/shell/mainframe.h"
#include "app/shell/splashwnd.h"
#include "support/imagecheck.h"
#include "support/privatebus.h"
#include "support/widgetinput.h"
#include "support/winsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>
#include <QtGui/QCursor>
#include <QtGui/QDesktopServices>
#include <QtGui/QImage>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace {

const QString kName = QStringLiteral("Vstrn.Map1");
const QString kDocument = QStringLiteral("/Document");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kControlInterface = QStringLiteral("VSTRNMAP.VstrnMap1");
constexpr LONG kMsec = 3600000;

// One bus for the whole program: the program in this process keeps the
// session bus it first found.
PrivateBus* g_bus = nullptr;

class BusEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        g_bus = new PrivateBus;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", g_bus->Address().toUtf8().constData(), 1);
        std::filesystem::copy_file(KIV_SERVICE_FILE, g_bus->ServiceFolder() / "Vstrn.Map1.service");
    }
    void TearDown() override
    {
        delete g_bus;
        g_bus = nullptr;
    }
};
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new BusEnvironment);

// A client of the document and of the objects it hands out. With the
// program in this process, a call waits with this process's windows
// served, so that the program can answer.
class Client {
public:
    explicit Client(bool programHere) : m_mode(programHere ? QDBus::BlockWithGui : QDBus::Block) {}

    QDBusMessage Call(const QString& path, const QString& interfaceName, const QString& member,
                      const QVariantList& arguments = {}) const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kName, path, interfaceName, member);
        call.setArguments(arguments);
        return g_bus->Connection().call(call, m_mode, 120000);
    }
    QDBusMessage Doc(const QString& member, const QVariantList& arguments = {}) const
    {
        return Call(kDocument, kName, member, arguments);
    }
    // The first value of a reply that must succeed.
    QVariant DocValue(const QString& member, const QVariantList& arguments = {}) const
    {
        return First(Doc(member, arguments));
    }
    QVariant Property(const QString& path, const QString& interfaceName, const QString& name) const
    {
        const QDBusMessage reply = Call(path, kProperties, QStringLiteral("Get"), {interfaceName, name});
        return First(reply).value<QDBusVariant>().variant();
    }
    QDBusMessage SetProperty(const QString& name, const QVariant& value) const
    {
        return Call(kDocument, kProperties, QStringLiteral("Set"),
                    {kName, name, QVariant::fromValue(QDBusVariant(value))});
    }
    static QVariant First(const QDBusMessage& reply)
    {
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorName().toStdString() << ": "
                                                            << reply.errorMessage().toStdString();
        return reply.arguments().value(0);
    }

private:
    QDBus::CallMode m_mode;
};

QVariant Short(int value) { return QVariant::fromValue(static_cast<short>(value)); }

// A question to the bus itself.
QDBusMessage AskBus(const QString& member, const QVariant& argument)
{
    return g_bus->Connection().call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                                   QStringLiteral("/org/freedesktop/DBus"),
                                                                   QStringLiteral("org.freedesktop.DBus"), member)
                                    << argument);
}

// The bus starts programs with its own environment: this machine's.
void LetTheBusStartTheProgram()
{
    QMap<QString, QString> environment;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const QString& key : system.keys())
        environment.insert(key, system.value(key));
    qDBusRegisterMetaType<QMap<QString, QString>>();
    const QDBusMessage updated = AskBus(QStringLiteral("UpdateActivationEnvironment"), QVariant::fromValue(environment));
    ASSERT_EQ(updated.type(), QDBusMessage::ReplyMessage) << updated.errorMessage().toStdString();
}

// A script to hand to the program.
QString WriteScript(const SampleProgramMachine& machine)
{
    machine.Write("C:\\TOUR\\tour.mps", "zazodoraz script;\r\npoint pos=\"35.681,139.767\" str=\"A\";\r\n");
    return QString::fromStdString(machine.Native("C:\\TOUR\\tour.mps"));
}

// A client with a connection of its own, which it can give up.
class LeavingClient {
public:
    LeavingClient()
        : m_name(QStringLiteral("leaving-client-%1").arg(++s_count)),
          m_connection(QDBusConnection::connectToBus(g_bus->Address(), m_name)),
          m_unique(m_connection->baseService())
    {
    }
    ~LeavingClient() { Leave(); }
    LeavingClient(const LeavingClient&) = delete;
    LeavingClient& operator=(const LeavingClient&) = delete;

    short NumLayer() const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kName, kDocument, kProperties, QStringLiteral("Get"));
        call << kName << QStringLiteral("NumLayer");
        const QDBusMessage reply = m_connection->call(call, QDBus::Block, 120000);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply.arguments().value(0).value<QDBusVariant>().variant().value<short>();
    }
    // Gives the document back, as a client does when it is done with it.
    void Release() const
    {
        const QDBusMessage reply = m_connection->call(QDBusMessage::createMethodCall(
            kName, kDocument, QStringLiteral("Kiv.Automation.Object"), QStringLiteral("Release")));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    // Leaves the bus without a word, as a client that ends or breaks does,
    // and waits until the bus has seen it go.
    void Leave()
    {
        if (!m_connection)
            return;
        m_connection.reset();
        QDBusConnection::disconnectFromBus(m_name);
        EXPECT_TRUE(wintest::PumpUntil(
            [this] { return !AskBus(QStringLiteral("NameHasOwner"), m_unique).arguments().value(0).toBool(); }, 30000));
    }

private:
    static inline int s_count = 0;
    QString m_name;
    std::optional<QDBusConnection> m_connection;
    QString m_unique;
};

// Ends whatever program the bus started for the name.
void KillNameOwner()
{
    const QDBusMessage reply = g_bus->Connection().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"))
                                                            << kName);
    if (reply.type() == QDBusMessage::ReplyMessage)
        ::kill(static_cast<pid_t>(reply.arguments().value(0).toUInt()), SIGKILL);
}

TEST(Automation, AnotherProgramReadsTheLayersMovesTheMapAndAddsTexts)
{
    SampleProgramMachine machine;
    ProgramProcess program({});
    ASSERT_TRUE(g_bus->WaitForName(kName));
    const Client client(false);

    const QVariant layers = client.Property(kDocument, kName, QStringLiteral("NumLayer"));
    ASSERT_EQ(layers.metaType(), QMetaType::fromType<short>());
    const short count = layers.value<short>();
    ASSERT_GT(count, 1);
    EXPECT_EQ(client.DocValue(QStringLiteral("LayerName"), {Short(-1)}).toString(), QString());
    EXPECT_EQ(client.DocValue(QStringLiteral("LayerName"), {Short(count)}).toString(), QString());
    const QString first = client.DocValue(QStringLiteral("LayerName"), {Short(0)}).toString();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_TRUE(client.DocValue(QStringLiteral("ChangeLayer"), {first}).toBool());
    EXPECT_FALSE(client.DocValue(QStringLiteral("ChangeLayer"), {QStringLiteral("no such layer")}).toBool());

    // The map moves: the point moved to is at the centre, and after a second
    // move the centre shows the second point.
    EXPECT_TRUE(client.DocValue(QStringLiteral("MoveTo"), {QStringLiteral("35/40/00000"), QStringLiteral("139/45/00000")})
                    .toBool());
    const QString map = client.Property(kDocument, kName, QStringLiteral("Map")).value<QDBusObjectPath>().path();
    ASSERT_TRUE(map.startsWith(QStringLiteral("/Objects/"))) << map.toStdString();
    const QDBusMessage centre = client.Call(map, kControlInterface, QStringLiteral("GetLogPoint"),
                                            {35 * kMsec + 40 * 60000, 139 * kMsec + 45 * 60000});
    ASSERT_EQ(centre.arguments().size(), 3) << centre.errorMessage().toStdString();
    ASSERT_TRUE(centre.arguments()[0].toBool());
    const int x = centre.arguments()[1].toInt(), y = centre.arguments()[2].toInt();
    EXPECT_TRUE(client.DocValue(QStringLiteral("MoveTo"), {QStringLiteral("35/41/00000"), QStringLiteral("139/46/00000")})
                    .toBool());
    const QDBusMessage ground = client.Call(map, kControlInterface, QStringLiteral("GetLatLongPoint"), {x, y});
    ASSERT_EQ(ground.arguments().size(), 3) << ground.errorMessage().toStdString();
    EXPECT_TRUE(ground.arguments()[0].toBool());
    EXPECT_NEAR(ground.arguments()[1].toInt(), 35 * kMsec + 41 * 60000, 2000);
    EXPECT_NEAR(ground.arguments()[2].toInt(), 139 * kMsec + 46 * 60000, 2000);
    // A position that is not three numbers, or lies off the globe, moves nothing.
    const char* const offTheMap[][2] = {
        {"35/40", "139/45/00000"},
        {"99/00/00000", "139/45/00000"},
        {"35/40/00000", "181/00/00000"},
    };
    for (const auto& position : offTheMap) {
        EXPECT_FALSE(client.DocValue(QStringLiteral("MoveTo"), {QString::fromUtf8(position[0]),
                                                                QString::fromUtf8(position[1])})
                         .toBool())
            << position[0] << " " << position[1];
        const QDBusMessage still = client.Call(map, kControlInterface, QStringLiteral("GetLatLongPoint"), {x, y});
        EXPECT_EQ(still.arguments().value(1).toInt(), ground.arguments()[1].toInt()) << position[0];
        EXPECT_EQ(still.arguments().value(2).toInt(), ground.arguments()[2].toInt()) << position[1];
    }
    // A longitude past 180 is folded: 220°15' west is 139°45' east.
    EXPECT_TRUE(client.DocValue(QStringLiteral("MoveTo"), {QStringLiteral("35/40/00000"), QStringLiteral("-220/15/00000")})
                    .toBool());
    const QDBusMessage folded = client.Call(map, kControlInterface, QStringLiteral("GetLatLongPoint"), {x, y});
    EXPECT_NEAR(folded.arguments().value(1).toInt(), 35 * kMsec + 40 * 60000, 2000);
    EXPECT_NEAR(folded.arguments().value(2).toInt(), 139 * kMsec + 45 * 60000, 2000);

    const QVariantList text = {QStringLiteral("35/41/00000"), QStringLiteral("139/46/00000"), QStringLiteral("東京"),
                               Short(1), false, QStringLiteral("35/41/00000"), QStringLiteral("139/46/00000")};
    const int id = client.DocValue(QStringLiteral("AddTextEx"), text).toInt();
    EXPECT_NE(id, 0);
    EXPECT_TRUE(client.DocValue(QStringLiteral("DeleteText"), {id}).toBool());
    EXPECT_FALSE(client.DocValue(QStringLiteral("DeleteText"), {id}).toBool());

    // A read-only property refuses a set with the framework's error.
    const QDBusMessage refused = client.SetProperty(QStringLiteral("MarkLatitude"), QStringLiteral("35/00/00000"));
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(refused.errorName(), QStringLiteral("Kiv.Automation.Error.E800A017F"));
    // Wrong types and counts reach nothing.
    for (const QVariantList& wrong : {QVariantList{QStringLiteral("0")}, QVariantList{Short(0), Short(1)}, QVariantList{}}) {
        const QDBusMessage reply = client.Doc(QStringLiteral("LayerName"), wrong);
        EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    }

    const QDBusMessage introspection =
        client.Call(kDocument, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    const QString listed = Client::First(introspection).toString();
    for (const char* member : {"NumLayer", "EnableAddedText", "EnableMark", "MarkLatitude", "MarkLongitude",
                               "hwndMain", "hwndMap", "Map", "ShowWindow", "LayerName", "ChangeLayer", "MoveTo",
                               "DispText", "DispTextEx", "AddTextEx", "DeleteText", "SetEventWindow", "EventMessage"})
        EXPECT_TRUE(listed.contains(QStringLiteral("name=\"%1\"").arg(QLatin1String(member)))) << member;
    EXPECT_TRUE(listed.contains(QStringLiteral("<property name=\"MarkLatitude\" type=\"s\" access=\"read\"/>")));
    EXPECT_TRUE(listed.contains(QStringLiteral("<property name=\"EnableMark\" type=\"b\" access=\"readwrite\"/>")));
}

// On a desktop whose session announces no bus, a start for other programs
// ends at once, and ends clean: the bus library is never asked to start a
// bus through the display, whose failure it would leave for a sanitizer
// build's leak check to report as the program's end status.
TEST(Automation, WithoutASessionBusAStartForOtherProgramsEndsClean)
{
    SampleProgramMachine machine;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9999"));  // no display there
    ProgramProcess program({QStringLiteral("/Automation")}, environment);
    ASSERT_TRUE(program.WaitForEnd()) << "the start never ended";
    EXPECT_EQ(program.ExitCode(), 0);
}

TEST(Automation, ACallToTheNameStartsAHiddenProgramThatShowWindowShows)
{
    SampleProgramMachine machine;
    LetTheBusStartTheProgram();
    ASSERT_FALSE(g_bus->Connection().interface()->isServiceRegistered(kName));

    // The call waits while the bus starts the program; the program in this
    // process shows that such a start stays hidden until ShowWindow.
    const Client client(false);
    EXPECT_GT(client.Property(kDocument, kName, QStringLiteral("NumLayer")).value<short>(), 0);
    EXPECT_TRUE(g_bus->Connection().interface()->isServiceRegistered(kName));
    EXPECT_NE(client.Property(kDocument, kName, QStringLiteral("hwndMain")).toInt(), 0);
    EXPECT_EQ(client.Doc(QStringLiteral("ShowWindow")).type(), QDBusMessage::ReplyMessage);
    KillNameOwner();
}

// A program the bus started for its clients ends once the last of them
// has given the document back or left the bus, however many came; then a
// script started by the user opens in a window of its own, instead of
// being handed to a program nobody sees.
TEST(Automation, AStartForClientsEndsWhenTheLastHasGoneAndAScriptThenOpensInAWindow)
{
    SampleProgramMachine machine;
    LetTheBusStartTheProgram();
    struct Way {
        const char* what;
        std::function<void(LeavingClient&)> go;
    };
    const Way ways[] = {
        {"leaving the bus", [](LeavingClient& client) { client.Leave(); }},
        {"giving the document back", [](LeavingClient& client) { client.Release(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        LeavingClient first;
        LeavingClient second;
        ASSERT_GT(first.NumLayer(), 0) << "the call starts the program";
        const QString program = AskBus(QStringLiteral("GetNameOwner"), kName).arguments().value(0).toString();
        const auto pid = static_cast<pid_t>(
            AskBus(QStringLiteral("GetConnectionUnixProcessID"), kName).arguments().value(0).toUInt());
        ASSERT_FALSE(program.isEmpty());
        ASSERT_GT(second.NumLayer(), 0);

        way.go(first);
        // The second client still has the program the bus started: a call
        // to an ended one would have started another.
        EXPECT_GT(second.NumLayer(), 0);
        EXPECT_GT(second.NumLayer(), 0);
        EXPECT_EQ(AskBus(QStringLiteral("GetNameOwner"), kName).arguments().value(0).toString(), program);

        way.go(second);
        EXPECT_TRUE(wintest::PumpUntil(
            [&] {
                return !AskBus(QStringLiteral("NameHasOwner"), program).arguments().value(0).toBool() &&
                       ::kill(pid, 0) != 0;
            },
            60000))
            << "the program ends";
        if (::kill(pid, 0) == 0)
            ::kill(pid, SIGKILL);
    }

    const QString script = WriteScript(machine);
    ProgramRun run({CString(script.toStdString().c_str())});
    ASSERT_TRUE(run.Start()) << "not handed to a program nobody sees";
    ASSERT_NE(run.Frame(), nullptr);
    EXPECT_TRUE(run.Frame()->IsWindowVisible());
    auto* doc = dynamic_cast<CKivDoc*>(run.Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    // Opened once the frame is on the screen, as a file opened after the start.
    EXPECT_TRUE(wintest::PumpUntil([&] { return doc->GetPathName() == CString(script.toStdString().c_str()); }))
        << doc->GetPathName().str();
    EXPECT_TRUE(wintest::PumpUntil([doc] { return doc->m_pScript != nullptr; }, 30000)) << "the script runs";
}

// The program in this process, on the same bus.
class AutomationHere : public ::testing::Test {
protected:
    bool Start(ProgramRun& run)
    {
        if (!run.Start())
            return false;
        m_frame = run.Frame();
        m_doc = dynamic_cast<CKivDoc*>(m_frame->GetActiveDocument());
        return m_doc && g_bus->WaitForName(kName);
    }
    QWidget* Map() const { return m_doc->m_map.GetWidget(); }
    // The pixel of a position given as the interface's texts.
    QPoint PixelOf(const char* latitude, const char* longitude) const
    {
        const auto msec = [](const char* text) {
            int d = 0, m = 0, ms = 0;
            std::sscanf(text, "%d/%d/%d", &d, &m, &ms);
            return static_cast<LONG>(d * kMsec + m * 60000 + ms);
        };
        LONG x = 0, y = 0;
        EXPECT_TRUE(m_doc->m_map.GetLogPoint(msec(latitude), msec(longitude), &x, &y));
        return QPoint(x, y);
    }
    QRgb Pixel(QPoint at) const
    {
        m_doc->m_map.UpdateWindow();
        return m_doc->m_map.GetBackingImage()->pixel(at);
    }
    void Press(QPoint at) const
    {
        QCursor::setPos(Map()->mapToGlobal(at));
        wintest::SendMouse(Map(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        wintest::SendMouse(Map(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    }

    SampleProgramMachine m_machine;
    CFrameWnd* m_frame = nullptr;
    CKivDoc* m_doc = nullptr;
    const Client m_client{true};
};

TEST_F(AutomationHere, DispTextShowsOneTextAtATime)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    // A text of blanks: the box without ink, 20 pixels right of its point.
    const QString blanks(10, ' ');
    const QPoint offset(20, 0);
    ASSERT_TRUE(m_client.DocValue(QStringLiteral("MoveTo"), {QStringLiteral("35/40/00000"), QStringLiteral("139/45/00000")})
                    .toBool());
    ASSERT_TRUE(m_client.DocValue(QStringLiteral("DispText"), {QStringLiteral("35/40/00000"),
                                                                 QStringLiteral("139/45/00000"), blanks})
                    .toBool());
    const QPoint shown = PixelOf("35/40/00000", "139/45/00000") + offset;
    EXPECT_EQ(Pixel(shown), qRgb(192, 192, 192));
    ASSERT_TRUE(m_client.DocValue(QStringLiteral("DispText"), {QStringLiteral("35/40/03000"),
                                                                 QStringLiteral("139/45/00000"), blanks})
                    .toBool());
    const QPoint gone = PixelOf("35/40/00000", "139/45/00000") + offset;
    const QPoint second = PixelOf("35/40/03000", "139/45/00000") + offset;
    ASSERT_GT(std::abs(gone.y() - second.y()), 30) << "the two texts would overlap";
    EXPECT_EQ(Pixel(second), qRgb(192, 192, 192));
    EXPECT_NE(Pixel(gone), qRgb(192, 192, 192));
    // Texts that are not positions show nothing new.
    EXPECT_FALSE(m_client.DocValue(QStringLiteral("DispText"), {QStringLiteral("35/40"),
                                                                  QStringLiteral("139/45/00000"), blanks})
                     .toBool());
    EXPECT_EQ(Pixel(second), qRgb(192, 192, 192));
}

// A text added where the layer shown has another block leaves the map as
// it was: Tokyo Station at 1:30,000 shows central Tokyo's block, and the
// text goes to Yokohama, in the layer's other block, outside the window.
TEST_F(AutomationHere, ATextAddedInAnotherBlockLeavesTheMapAsItWas)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    ASSERT_TRUE(m_client.DocValue(QStringLiteral("MoveTo"), {QStringLiteral("35/40/52442"), QStringLiteral("139/46/01650")})
                    .toBool());
    ASSERT_EQ(m_doc->m_map.GetLayerScale(), 30000);
    m_doc->m_map.UpdateWindow();
    const QImage before = m_doc->m_map.GetBackingImage()->copy();

    const QVariantList text = {QStringLiteral("35/27/57000"), QStringLiteral("139/37/22001"), QStringLiteral("横浜"),
                               Short(1), false, QStringLiteral("35/27/57000"), QStringLiteral("139/37/22001")};
    EXPECT_NE(m_client.DocValue(QStringLiteral("AddTextEx"), text).toInt(), 0);
    m_doc->m_map.Invalidate(FALSE);
    m_doc->m_map.UpdateWindow();
    EXPECT_TRUE(m_doc->m_map.GetBackingImage()->copy() == before);
}

TEST_F(AutomationHere, AStartForAutomationStaysHiddenUntilShowWindow)
{
    ProgramRun run({"/Automation"});
    ASSERT_TRUE(Start(run));
    EXPECT_FALSE(m_frame->IsWindowVisible());
    EXPECT_EQ(m_client.Doc(QStringLiteral("ShowWindow")).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(m_frame->IsWindowVisible());
}

// Takes the pages the desktop is handed.
class PageCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> m_urls;
public slots:
    void Catch(const QUrl& url) { m_urls << url; }
};

// A script or a link to a place handed over to the program started hidden
// shows its window with what it was handed, set up as a shown window is
// (its help key opens the environment's help page); the user has seen the
// window now, and it stays when its client gives the document back.
TEST_F(AutomationHere, WhatIsHandedToTheHiddenProgramShowsItsWindowWhichOutlivesItsClient)
{
    m_machine.Write("C:\\KIV\\help.html", "<html></html>");
    // "environ" is the file's last section.
    m_machine.Write("C:\\KIV\\Kiv.ini", m_machine.Read("C:\\KIV\\Kiv.ini") + "helpfile=C:\\KIV\\help.html\r\n");
    const QString script = WriteScript(m_machine);
    struct Case {
        const char* what;
        QString handed;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a script", script,
         [&] {
             EXPECT_EQ(m_doc->GetPathName(), CString(script.toStdString().c_str()));
             EXPECT_TRUE(wintest::PumpUntil([this] { return m_doc->m_pScript != nullptr; }, 30000)) << "it runs";
         }},
        {"a link to a place", QCoreApplication::applicationDirPath() + "/Kiv.rdd#,KIV900,600000, 35/41/18.60,139/45/23.40",
         [&] { EXPECT_EQ(m_doc->m_map.GetLayerScale(), 600000) << "the place's layer"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run({"/Automation"});
        ASSERT_TRUE(Start(run));
        ASSERT_GT(m_client.Property(kDocument, kName, QStringLiteral("NumLayer")).value<short>(), 0);
        ASSERT_FALSE(m_frame->IsWindowVisible());

        ProgramProcess starter({c.handed});
        ASSERT_TRUE(starter.WaitForEnd());
        EXPECT_EQ(starter.ExitCode(), 0) << "handed over";
        EXPECT_TRUE(m_frame->IsWindowVisible());
        c.check();
        PageCatcher desktop;
        QDesktopServices::setUrlHandler("file", &desktop, "Catch");
        programtest::PressKey(run.Frame(), Qt::Key_F1);
        QDesktopServices::unsetUrlHandler("file");
        ASSERT_EQ(desktop.m_urls.size(), 1);
        EXPECT_EQ(desktop.m_urls[0].toLocalFile().toStdString(), m_machine.Native("C:\\KIV\\help.html"));

        EXPECT_EQ(m_client.Call(kDocument, QStringLiteral("Kiv.Automation.Object"), QStringLiteral("Release")).type(),
                  QDBusMessage::ReplyMessage);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(run.m_app.m_pMainWnd, m_frame) << "the window stays";
    }
}

// A start for other programs that no client calls (the caller went, or
// only looked at the document) ends once the wait for the first is over;
// a client that calls in time keeps it until it gives the document back.
TEST_F(AutomationHere, AStartForOtherProgramsThatNoClientCallsEnds)
{
    // Long enough for this test's client to call in time on a busy machine.
    constexpr int kFirstClientWaitMs = 5000;
    {
        ProgramRun run({"/Automation"});
        run.m_app.m_nFirstClientWaitMs = kFirstClientWaitMs;
        ASSERT_TRUE(Start(run));
        EXPECT_EQ(m_client.Call(kDocument, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                QStringLiteral("Introspect"))
                      .type(),
                  QDBusMessage::ReplyMessage);
        EXPECT_TRUE(wintest::PumpUntil([&run] { return run.m_app.m_pMainWnd == nullptr; })) << "the program never ended";
    }
    ProgramRun run({"/Automation"});
    run.m_app.m_nFirstClientWaitMs = kFirstClientWaitMs;
    ASSERT_TRUE(Start(run));
    ASSERT_GT(m_client.Property(kDocument, kName, QStringLiteral("NumLayer")).value<short>(), 0);
    ASSERT_TRUE(wintest::PumpPastATimerDueIn(kFirstClientWaitMs)) << "the probe's timer never ticked";
    EXPECT_EQ(run.m_app.m_pMainWnd, m_frame) << "its client holds it";
    EXPECT_EQ(m_client.Call(kDocument, QStringLiteral("Kiv.Automation.Object"), QStringLiteral("Release")).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_TRUE(wintest::PumpUntil([&run] { return run.m_app.m_pMainWnd == nullptr; })) << "the program never ended";
}

// A client subscribed to the document's signals: gdbus, as a user would
// watch them.
class SignalWatcher {
public:
    SignalWatcher()
    {
        m_monitor.setProgram(QStringLiteral("gdbus"));
        m_monitor.setArguments({QStringLiteral("monitor"), QStringLiteral("--address"), g_bus->Address(),
                                QStringLiteral("--dest"), kName, QStringLiteral("--object-path"), kDocument});
        m_monitor.start();
        // It tells whom it watches once it listens.
        wintest::PumpUntil([this] { return Read().contains(QStringLiteral("is owned by")); }, 30000);
    }
    ~SignalWatcher()
    {
        m_monitor.kill();
        m_monitor.waitForFinished();
    }
    const QString& Read()
    {
        m_text += QString::fromUtf8(m_monitor.readAllStandardOutput());
        return m_text;
    }
    int Count(const QString& what) { return static_cast<int>(Read().count(what)); }

private:
    QProcess m_monitor;
    QString m_text;
};

// A move made over D-Bus to another layer shows on the frame as a
// person's move does: the rulers read that layer's scale and its tab is
// the one checked, without the person touching the program.
TEST_F(AutomationHere, AMoveToAnotherLayerShowsOnTheRulerAndTheLayerTabs)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    auto* frame = dynamic_cast<CMainFrame*>(m_frame);
    ASSERT_NE(frame, nullptr);
    frame->ShowScaleRulers(TRUE);
    auto* tabs = qobject_cast<QToolBar*>(frame->m_wndHierarchyBar.GetWidget());
    ASSERT_NE(tabs, nullptr);
    // What the ruler reads: its first label and unit; the layer tab checked.
    const auto ruler = [&] {
        const CRulerScale& scale = frame->m_rulerHorz.GetScale();
        return std::to_string(RulerLabelValue(10, scale)) + scale.strUnitLabel.str();
    };
    const auto checkedTab = [&] {
        QString checked;
        for (QAction* action : tabs->actions())
            if (action->isChecked() && action->isEnabled())
                checked += action->text().trimmed();
        return checked.toStdString();
    };
    // The ruler of a map: the ground under 10 pixels at its centre.
    const auto rulerOfMap = [&] {
        CRect client;
        m_doc->m_map.GetClientRect(&client);
        const CPoint centre = client.CenterPoint();
        LONG ax = 0, ay = 0, bx = 0, by = 0;
        m_doc->m_map.GetLatLongPoint(centre.x, centre.y, &ax, &ay);
        m_doc->m_map.GetLatLongPoint(centre.x + 10, centre.y, &bx, &by);
        const CRulerScale scale = RulerScaleFor(m_doc->m_map.GetDistance(ax, ay, bx, by));
        return std::to_string(RulerLabelValue(10, scale)) + scale.strUnitLabel.str();
    };
    const auto tabOfMap = [&] {
        for (int i = 0; i < frame->m_wndHierarchyBar.GetCount(); ++i)
            if (static_cast<LONG>(frame->m_wndHierarchyBar.GetButtonData(i)) == m_doc->m_map.GetLayerScale())
                return tabs->actions().at(i)->text().trimmed().toStdString();
        return std::string("no tab of the layer");
    };
    // The program standing as the person finds it: the opening picture gone
    // (its timer would bring the bars in step by itself) and the bars
    // showing the map.
    ASSERT_TRUE(wintest::PumpUntil([&] { return !CSplashWnd::GetSplashWnd(); }, 30000)) << "the opening picture stays";
    ASSERT_TRUE(wintest::PumpUntil([&] { return ruler() == rulerOfMap() && checkedTab() == tabOfMap(); }, 30000))
        << "at the start the ruler reads " << ruler() << " and " << checkedTab() << " is checked";

    struct Call {
        const char* member;
        QVariantList arguments;
    };
    const Call calls[] = {
        // Yokohama's west, in the most detailed layer.
        {"MoveTo", {QStringLiteral("35/27/00000"), QStringLiteral("139/36/00000")}},
        {"ChangeLayer", {QString::fromUtf8("関東地方")}},
        {"DispTextEx", {QStringLiteral("35/40/00000"), QStringLiteral("139/45/00000"), QStringLiteral("A"), Short(1),
                        false, QStringLiteral("35/40/00000"), QStringLiteral("139/45/00000")}},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.member);
        const LONG before = m_doc->m_map.GetLayerScale();
        const std::string rulerBefore = ruler();
        ASSERT_TRUE(m_client.DocValue(QString::fromUtf8(call.member), call.arguments).toBool());
        ASSERT_NE(m_doc->m_map.GetLayerScale(), before) << "the call stays in the layer it started in";
        ASSERT_NE(rulerOfMap(), rulerBefore);
        EXPECT_TRUE(wintest::PumpUntil([&] { return ruler() == rulerOfMap() && checkedTab() == tabOfMap(); }, 30000))
            << "the ruler reads " << ruler() << " for " << rulerOfMap() << "; the tab checked: " << checkedTab()
            << " for " << tabOfMap();
    }
}

TEST_F(AutomationHere, APressOnTheMapIsSignalledUntilTheEventWindowIsCleared)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    SignalWatcher watcher;
    const QPoint at(Map()->width() / 2, Map()->height() / 2);
    const QString signal = QStringLiteral("EventMessage (7, int16 1124)");
    ASSERT_TRUE(m_client.DocValue(QStringLiteral("SetEventWindow"), {7, Short(1124)}).toBool());
    Press(at);
    EXPECT_TRUE(wintest::PumpUntil([&] { return watcher.Count(signal) == 1; }, 30000)) << watcher.Read().toStdString();
    // Cleared, a press tells nothing: only the press after the next
    // SetEventWindow comes, as the second signal.
    ASSERT_TRUE(m_client.DocValue(QStringLiteral("SetEventWindow"), {0, Short(1124)}).toBool());
    Press(at);
    ASSERT_TRUE(m_client.DocValue(QStringLiteral("SetEventWindow"), {7, Short(1124)}).toBool());
    Press(at);
    EXPECT_TRUE(wintest::PumpUntil([&] { return watcher.Count(signal) == 2; }, 30000)) << watcher.Read().toStdString();
    EXPECT_EQ(watcher.Count(QStringLiteral("EventMessage")), 2);
}

// With the mark on, as another program sets it, the red dot follows each
// press on the map: after every press the map shows what a fresh paint of
// it shows, the dot where the press was and nowhere before.
TEST_F(AutomationHere, TheMarkMovesWithEachPressOnTheMap)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    ASSERT_EQ(m_client.SetProperty(QStringLiteral("EnableMark"), true).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(m_client.Property(kDocument, kName, QStringLiteral("EnableMark")).toBool());
    const QRgb red = qRgb(255, 0, 0);
    const QPoint a(Map()->width() / 2 - 80, Map()->height() / 2);
    const QPoint b(Map()->width() / 2 + 80, Map()->height() / 2);
    const QRect dotA(a - QPoint(6, 6), QSize(13, 13));
    const QRect dotB(b - QPoint(6, 6), QSize(13, 13));
    const auto seen = [this] { return programtest::SeenMap(m_doc->m_map); };
    const auto repainted = [this] { return programtest::RepaintedMap(m_doc->m_map); };
    const QImage bare = repainted();
    struct Step {
        const char* what;
        QPoint at;
    };
    for (const Step& step : {Step{"A", a}, Step{"B", b}, Step{"A again", a}}) {
        SCOPED_TRACE(step.what);
        Press(step.at);
        const QImage shown = seen();
        const QImage fresh = repainted();
        const QRect here = step.at == a ? dotA : dotB;
        const QRect there = step.at == a ? dotB : dotA;
        EXPECT_GT(CountOf(shown.copy(here), red), CountOf(bare.copy(here), red));
        EXPECT_EQ(CountOf(shown.copy(there), red), CountOf(bare.copy(there), red))
            << SavedAs(shown, "automation-mark");
        EXPECT_EQ(DifferingPixels(shown, fresh), 0) << SavedAs(shown, "automation-mark");
    }
}

} // namespace

#include "automation_test.moc"
