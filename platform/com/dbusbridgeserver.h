#pragma once
// CDBusBridgeServer: the D-Bus side of CDBusDispatchBridge (which says what
// it serves and how), kept out of the bridge's header so that its users
// need no D-Bus headers. User-interface thread only.

#include "idispatch.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusVirtualObject>

#include <functional>
#include <map>
#include <memory>

class QDBusServiceWatcher;

class CDBusBridgeServer final : public QDBusVirtualObject {
public:
    explicit CDBusBridgeServer(const QDBusConnection& connection);
    ~CDBusBridgeServer() override;

    bool Export(const QString& path, IDispatch* object, const char* progId);
    bool RequestName(const QString& name);
    void SetClientsGoneHandler(std::function<void()> handler, int firstClientWaitMs);

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

    struct CServed;
    class CEventSink;

private:
    CServed* Serve(const QString& path, IDispatch* object, const QString& interfaceName, bool handedOut);
    void Remove(CServed* served);
    void ClientLeft(const QString& client);
    // The caller holds what it calls from now on, until it gives it back or
    // leaves the bus.
    void Hold(CServed& served, const QString& client);
    // Whether some client holds an exported object.
    bool ExportedHeld() const;
    // After an exported object lost a holder: once no client holds one, the
    // handler hears of it (after this call, so that it may end the bridge).
    void TellIfClientsGone();
    // An event of the object as its signal.
    void Emit(CServed& served, DISPID dispid, const DISPPARAMS* params);

    bool CallMethod(CServed& served, const QDBusMessage& message);
    bool CallProperties(CServed& served, const QDBusMessage& message);

    QDBusConnection m_connection;
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
    std::map<QString, std::shared_ptr<CServed>> m_byPath;
    std::map<IUnknown*, CServed*> m_byIdentity;
    // The sender of the call being answered, who holds what it hands out.
    QString m_caller;
    QStringList m_names;
    std::function<void()> m_onClientsGone;
    // Whether a client ever held an exported object.
    bool m_bHeld = false;
    unsigned m_nextObject = 1;

    friend class CBridgeObjectTable;
};
