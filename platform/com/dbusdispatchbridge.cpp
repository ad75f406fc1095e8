/*
 * Opens a D-Bus connection, wraps it in a CDBusBridgeServer and passes the bridge's calls on to
 * that server, turning UTF-8 text into QString on the way. Both factories go through ServerOn, so
 * a bridge exists only with a server on a connection that was up when it was made.
 * KeepToTheAnnouncedSessionBus stands apart: it changes only the process environment and must run
 * before the first connection.
 */
#include "dbusdispatchbridge.h"

#include "dbusbridgeserver.h"
#include "dbusnames.h"

#include <QtCore/QtGlobal>
#include <QtDBus/QDBusConnectionInterface>

#include <filesystem>

namespace {

std::unique_ptr<CDBusBridgeServer> ServerOn(const QDBusConnection& connection)
{
    if (!connection.isConnected())
        return nullptr;
    return std::make_unique<CDBusBridgeServer>(connection);
}

} // namespace

std::unique_ptr<CDBusDispatchBridge> CDBusDispatchBridge::OnSessionBus()
{
    auto server = ServerOn(QDBusConnection::sessionBus());
    return server ? std::unique_ptr<CDBusDispatchBridge>(new CDBusDispatchBridge(std::move(server))) : nullptr;
}

void CDBusDispatchBridge::KeepToTheAnnouncedSessionBus()
{
    // A variable that is set but empty counts as no address, so the runtime folder is still looked
    // at.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    std::error_code error;
    // With the error_code overload a missing file gives false instead of throwing.
    if (!runtime.isEmpty() && std::filesystem::is_socket(std::filesystem::path(runtime.toStdString()) / "bus", error))
        return;
    // An address of no transport: every connection to it fails at once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

std::unique_ptr<CDBusDispatchBridge> CDBusDispatchBridge::OnBus(const std::string& address)
{
    // One connection per address and process, as Qt keeps them by name.
    const QString name = QStringLiteral("kiv-bridge:") + QString::fromStdString(address);
    auto server = ServerOn(QDBusConnection::connectToBus(QString::fromStdString(address), name));
    return server ? std::unique_ptr<CDBusDispatchBridge>(new CDBusDispatchBridge(std::move(server))) : nullptr;
}

CDBusDispatchBridge::CDBusDispatchBridge(std::unique_ptr<CDBusBridgeServer> server) : m_server(std::move(server)) {}

// Defined here because unique_ptr needs the complete CDBusBridgeServer to delete it.
CDBusDispatchBridge::~CDBusDispatchBridge() = default;

bool CDBusDispatchBridge::Export(const char* path, IDispatch* object, const char* progId)
{
    return m_server->Export(QString::fromUtf8(path), object, progId);
}

bool CDBusDispatchBridge::RequestName(const char* progId)
{
    return m_server->RequestName(platform::com::DBusNameFromProgID(progId));
}

void CDBusDispatchBridge::SetClientsGoneHandler(std::function<void()> handler, int firstClientWaitMs)
{
    m_server->SetClientsGoneHandler(std::move(handler), firstClientWaitMs);
}
