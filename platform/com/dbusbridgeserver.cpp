/*
 * Puts Automation objects on D-Bus: bus calls become IDispatch calls, and the objects' events go
 * out as signals. Serve registers an object under a path, reads its members from its type
 * information and listens to its events; handleMessage then passes each call on to CallMethod or
 * CallProperties, which convert the values both ways and reply. An object met while converting a
 * value gets a path of its own and is held for the client being answered, whose name stands in
 * m_caller. Handed-out objects go when their last holder releases them or leaves the bus, while
 * exported ones stay until the server ends.
 */
#include "dbusbridgeserver.h"

#include "classesroot.h"
#include "dbusnames.h"
#include "dbusvalues.h"
#include "dispatchmap.h"
#include "iconnectionpoint.h"

#include <QtCore/QTimer>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusServiceWatcher>
#include <QtDBus/QDBusVariant>

#include <set>
#include <vector>

namespace {

using namespace platform::com;

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// A type information's members, kept with it.
struct CMembers {
    // Holds the one reference that Take was given, which the destructor releases. Copying is
    // deleted because two copies would release it twice.
    ITypeInfo* info = nullptr;
    std::vector<FUNCDESC> funcs;

    CMembers() = default;
    CMembers(const CMembers&) = delete;
    CMembers& operator=(const CMembers&) = delete;
    ~CMembers()
    {
        if (info)
            info->Release();
    }
    // Takes over the caller's reference, so the caller must not release it; null is accepted and
    // leaves funcs empty. Meant to be called once per CMembers, since a second call would
    // overwrite info without releasing it. A member whose description cannot be read is skipped,
    // so an index in funcs need not be the type information's own index.
    void Take(ITypeInfo* typeInfo)
    {
        info = typeInfo;
        TYPEATTR attr{};
        if (!info || FAILED(info->GetTypeAttr(&attr)))
            return;
        for (UINT i = 0; i < attr.cFuncs; ++i) {
            FUNCDESC desc{};
            if (SUCCEEDED(info->GetFuncDesc(i, &desc)))
                funcs.push_back(desc);
        }
    }
    // A method and a property are looked for separately: with property true, any kind other than
    // INVOKE_FUNC matches. The name must match in case too, the first match wins, and the pointer
    // stays good only while funcs is unchanged.
    const FUNCDESC* Find(const QString& name, bool property) const
    {
        for (const FUNCDESC& desc : funcs)
            if ((desc.invkind != INVOKE_FUNC) == property && name == QLatin1String(desc.lpszName))
                return &desc;
        return nullptr;
    }
};

bool IsByRef(char code) { return (code & kVtsByRef) != 0; }

// What a method takes and what it gives back, as D-Bus signatures; empty
// in when a parameter cannot travel.
struct CSignatures {
    QString in;
    QString out;
    // Turns false once one parameter has no D-Bus type. Callers must test this and not an empty
    // in, which a method without by-value parameters has as well.
    bool carried = true;
};

// The return type opens out and the by-reference parameters follow in declared order; by-value
// parameters make up in. With parameters a, b by reference and c, in is the types of a and c, and
// out is the return type and then the type of b. CallMethod builds its replies in this same order.
CSignatures SignaturesOf(const FUNCDESC& desc)
{
    CSignatures result;
    result.out = DBusSignatureOfType(desc.vtReturn);
    for (const char* code = desc.lpszParams; *code; ++code) {
        const QString type = DBusSignatureOfParam(*code);
        result.carried = result.carried && !type.isEmpty();
        (IsByRef(*code) ? result.out : result.in) += type;
    }
    return result;
}

// The class's ProgID, from the registry, for an object that names its class.
QString ProgIdInterfaceName(IDispatch* object)
{
    IProvideClassInfo* provider = nullptr;
    if (FAILED(object->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&provider))) || !provider)
        return {};
    ITypeInfo* classInfo = nullptr;
    TYPEATTR attr{};
    const bool known = SUCCEEDED(provider->GetClassInfo(&classInfo)) && classInfo &&
                       SUCCEEDED(classInfo->GetTypeAttr(&attr));
    if (classInfo)
        classInfo->Release();
    provider->Release();
    if (!known)
        return {};
    const auto progId = QueryClassesString("CLSID\\" + GuidToString(attr.guid) + "\\ProgID");
    return progId ? DBusNameFromProgID(progId->c_str()) : QString();
}

QString InterfaceIdName(const CMembers& members)
{
    TYPEATTR attr{};
    if (!members.info || FAILED(members.info->GetTypeAttr(&attr)))
        return {};
    QString hex = QString::fromStdString(GuidToString(attr.guid));
    hex.remove('{').remove('}').remove('-');
    return QStringLiteral("Kiv.Automation.I") + hex;
}

// The enumerations of the type library the members belong to, as
// annotations of the interface: "Kiv.Automation.Enum.<name>" with the
// constants ("fsSolid=0,fsNull=1"), "Kiv.Automation.EnumHelp.<name>" with
// the help string where it has one.
QString EnumerationAnnotations(const CMembers& members)
{
    ITypeLib* library = nullptr;
    if (!members.info || FAILED(members.info->GetContainingTypeLib(&library, nullptr)) || !library)
        return {};
    // Copies the text and frees the BSTR, so a string passed here must not be used again. A null
    // BSTR gives an empty string: the length is then 0 and not -1, which would mean reading up to
    // a terminator.
    const auto take = [](BSTR text) {
        const QString value = QString::fromUtf16(reinterpret_cast<const char16_t*>(text), text ? -1 : 0);
        SysFreeString(text);
        return value;
    };
    const auto annotation = [](const QString& name, const QString& value) {
        return QStringLiteral("  <annotation name=\"%1\" value=\"%2\"/>\n").arg(name, value.toHtmlEscaped());
    };
    QString xml;
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        BSTR name = nullptr;
        BSTR help = nullptr;
        ITypeInfo* info = nullptr;
        if (FAILED(library->GetDocumentation(static_cast<INT>(i), &name, &help)) ||
            FAILED(library->GetTypeInfo(i, &info)) || !info) {
            // The names may already have been handed over when GetTypeInfo is what failed, so both
            // are freed here; SysFreeString accepts null.
            SysFreeString(name);
            SysFreeString(help);
            continue;
        }
        const QString enumName = take(name);
        const QString helpString = take(help);
        TYPEATTR attr{};
        QStringList constants;
        if (SUCCEEDED(info->GetTypeAttr(&attr)))
            for (UINT c = 0; c < attr.cVars; ++c)
                if (VARDESC desc{}; SUCCEEDED(info->GetVarDesc(c, &desc)))
                    constants << QStringLiteral("%1=%2").arg(QLatin1String(desc.lpszName)).arg(desc.varValue.lVal);
        info->Release();
        xml += annotation(QStringLiteral("Kiv.Automation.Enum.") + enumName, constants.join(','));
        if (!helpString.isEmpty())
            xml += annotation(QStringLiteral("Kiv.Automation.EnumHelp.") + enumName, helpString);
    }
    library->Release();
    return xml;
}

// The event interface of an object that tells one, with its members.
bool FindEvents(IDispatch* object, IID* iid, CMembers& events)
{
    IProvideClassInfo2* provider = nullptr;
    if (FAILED(object->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&provider))) || !provider)
        return false;
    ITypeInfo* classInfo = nullptr;
    bool found = SUCCEEDED(provider->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, iid)) &&
                 SUCCEEDED(provider->GetClassInfo(&classInfo)) && classInfo;
    provider->Release();
    if (!found)
        return false;
    found = false;
    int flags = 0;
    for (UINT i = 0; !found && SUCCEEDED(classInfo->GetImplTypeFlags(i, &flags)); ++i) {
        ITypeInfo* info = nullptr;
        if ((flags & IMPLTYPEFLAG_FSOURCE) && SUCCEEDED(classInfo->GetRefTypeInfoOfImplType(i, &info))) {
            // Take keeps the reference from GetRefTypeInfoOfImplType, so info is not released
            // here.
            events.Take(info);
            found = true;
        }
    }
    classInfo->Release();
    return found;
}

// Turns a failed HRESULT into a D-Bus error. For DISP_E_EXCEPTION the object's own code replaces
// it, scode before wCode: a wCode of 1004 (0x3EC) becomes 0x800A03EC. Without a description the
// text is then "automation error 0x800a03ec". The exception's strings are freed here, so the
// caller must not use them afterwards; with another HRESULT info is left alone.
QDBusMessage ErrorReply(const QDBusMessage& message, HRESULT hr, EXCEPINFO* info)
{
    QString text;
    if (hr == DISP_E_EXCEPTION && info) {
        if (info->scode)
            hr = info->scode;
        else if (info->wCode)
            hr = MAKE_SCODE(SEVERITY_ERROR, FACILITY_CONTROL, info->wCode);
        if (info->bstrDescription)
            text = QString::fromUtf16(info->bstrDescription, SysStringLen(info->bstrDescription));
        ClearExcepInfo(info);
    }
    if (text.isEmpty())
        text = QStringLiteral("automation error 0x%1").arg(static_cast<DWORD>(hr), 8, 16, QChar('0'));
    return message.createErrorReply(DBusErrorName(hr), text);
}

void ClearAll(std::vector<VARIANT>& values)
{
    for (VARIANT& value : values)
        VariantClear(&value);
}

} // namespace

// One object on the bus. m_byPath owns it through a shared pointer, which handleMessage shares
// during a call, while m_byIdentity and the event sink have plain pointers to it. Once served it
// must leave through Remove, because the destructor releases neither the connection point nor the
// sink.
struct CDBusBridgeServer::CServed {
    QString path;
    QString interfaceName;
    IDispatch* object = nullptr;
    // The object's IUnknown, which COM keeps the same however the object is reached, so it serves
    // as the key in m_byIdentity. It is not counted; the reference in object keeps it valid.
    IUnknown* identity = nullptr;
    CMembers members;
    CMembers events;
    // True for an object that was first met as a value and lives only as long as it has holders;
    // false for one given to Export.
    bool handedOut = false;
    // Bus names of the clients that hold the object. This is a set and not a count: a client that
    // was given the same object three times lets go of it with a single Release.
    std::set<QString> holders;
    // Null when the object has no events or refused the connection; cookie means something only
    // while this is set.
    IConnectionPoint* point = nullptr;
    DWORD cookie = 0;
    CEventSink* sink = nullptr;

    CServed() = default;
    CServed(const CServed&) = delete;
    CServed& operator=(const CServed&) = delete;
    ~CServed()
    {
        if (object)
            object->Release();
    }
};

// Hears the events of one served object and sends them on as signals.
class CDBusBridgeServer::CEventSink final : public IDispatch {
public:
    CEventSink(CDBusBridgeServer* bridge, CServed* served, REFIID iid) : m_bridge(bridge), m_served(served), m_iid(iid)
    {
    }
    // Called by Remove before the served object goes. The event source may keep its reference to
    // the sink for longer, and an event that still arrives then does nothing; m_served is no
    // longer looked at.
    void Detach() { m_bridge = nullptr; }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // The event interface's own identifier is answered as well, because a connection point may
        // ask the sink for exactly that interface. It is a dispatch interface, so the same pointer
        // serves.
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != m_iid)
            return E_NOINTERFACE;
        AddRef();
        *object = static_cast<IDispatch*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override
    {
        const ULONG refs = --m_nRefs;
        if (refs == 0)
            delete this;
        return refs;
    }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (count)
            *count = 0;
        return count ? S_OK : E_POINTER;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        if (m_bridge)
            m_bridge->Emit(*m_served, dispid, params);
        return S_OK;
    }

private:
    ~CEventSink() = default;

    CDBusBridgeServer* m_bridge;
    CServed* m_served;
    const IID m_iid;
    // Starts at 1 for the reference the bridge holds and gives back in Remove; whoever else keeps
    // the sink adds its own.
    ULONG m_nRefs = 1;
};

// The bridge's objects as the value conversions see them: what a member
// hands out is held for the caller being answered.
class CBridgeObjectTable final : public IDBusObjectTable {
public:
    explicit CBridgeObjectTable(CDBusBridgeServer& bridge) : m_bridge(bridge) {}

    // Gives the object's path and serves the object first if it is new. "/" stands for no object,
    // as ObjectAt reads it back, and is also the answer when the object cannot be served. An
    // object already on the bus keeps its path, so a client can tell that two values are the same
    // object.
    QString PathOf(IDispatch* object) override
    {
        if (!object)
            return QStringLiteral("/");
        IUnknown* identity = nullptr;
        if (FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))) || !identity)
            return QStringLiteral("/");
        // From here on the pointer is only a key to compare; the caller's object, or the served
        // entry's reference, keeps it valid.
        identity->Release();
        CDBusBridgeServer::CServed* served = nullptr;
        if (const auto it = m_bridge.m_byIdentity.find(identity); it != m_bridge.m_byIdentity.end()) {
            served = it->second;
        } else {
            // The number is used up even when Serve refuses: after /Objects/7 the next object gets
            // /Objects/8 in either case.
            const QString path = QStringLiteral("/Objects/%1").arg(m_bridge.m_nextObject++);
            QString name = ProgIdInterfaceName(object);
            served = m_bridge.Serve(path, object, name, true);
            if (!served)
                return QStringLiteral("/");
        }
        // An exported object is not held by being returned, only by being called (see
        // handleMessage). During an event m_caller is empty, and Hold then does nothing.
        if (served->handedOut)
            m_bridge.Hold(*served, m_bridge.m_caller);
        return served->path;
    }

    // False means that no object has this path, which differs from "/", a valid null object. The
    // pointer is handed out without adding a reference.
    bool ObjectAt(const QString& path, IDispatch** object) override
    {
        *object = nullptr;
        if (path == QLatin1String("/"))
            return true;
        const auto it = m_bridge.m_byPath.find(path);
        if (it == m_bridge.m_byPath.end())
            return false;
        *object = it->second->object;
        return true;
    }

private:
    CDBusBridgeServer& m_bridge;
};

CDBusBridgeServer::CDBusBridgeServer(const QDBusConnection& connection)
    : m_connection(connection),
      m_watcher(std::make_unique<QDBusServiceWatcher>())
{
    m_watcher->setConnection(connection);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(m_watcher.get(), &QDBusServiceWatcher::serviceUnregistered, this,
                     [this](const QString& client) { ClientLeft(client); });
}

// Names go first, so that no new client finds the service while its objects are taken down. The
// loop takes the first entry afresh each time because Remove erases it from the map.
CDBusBridgeServer::~CDBusBridgeServer()
{
    for (const QString& name : m_names)
        m_connection.unregisterService(name);
    while (!m_byPath.empty())
        Remove(m_byPath.begin()->second.get());
}

bool CDBusBridgeServer::RequestName(const QString& name)
{
    if (!m_connection.registerService(name))
        return false;
    m_names.append(name);
    return true;
}

// Fails for a null object, for a path already in use and when Serve refuses. If the ProgID gives
// an empty name, the interface is named by its identifier.
bool CDBusBridgeServer::Export(const QString& path, IDispatch* object, const char* progId)
{
    return object && !m_byPath.count(path) && Serve(path, object, DBusNameFromProgID(progId), false);
}

// Puts the object on the bus, or returns null and keeps nothing. The object's reference is taken
// only after the path is registered, so an earlier return has none to give back. Events are
// optional: an object without them, or one that refuses the connection, is served all the same.
CDBusBridgeServer::CServed* CDBusBridgeServer::Serve(const QString& path, IDispatch* object,
                                                           const QString& interfaceName, bool handedOut)
{
    auto served = std::make_shared<CServed>();
    ITypeInfo* info = nullptr;
    if (FAILED(object->GetTypeInfo(0, 0, &info)) || !info)
        return nullptr;
    served->members.Take(info);
    if (FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&served->identity))))
        return nullptr;
    served->identity->Release();
    served->interfaceName = interfaceName.isEmpty() ? InterfaceIdName(served->members) : interfaceName;
    // SingleNode limits the registration to this exact path, so paths below it are not answered
    // through this object.
    if (!m_connection.registerVirtualObject(path, this, QDBusConnection::SingleNode))
        return nullptr;
    served->path = path;
    served->handedOut = handedOut;
    served->object = object;
    object->AddRef();
    IID eventIid{};
    IConnectionPointContainer* container = nullptr;
    if (FindEvents(object, &eventIid, served->events) &&
        SUCCEEDED(object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) &&
        container) {
        if (SUCCEEDED(container->FindConnectionPoint(eventIid, &served->point)) && served->point) {
            served->sink = new CEventSink(this, served.get(), eventIid);
            // On failure only the connection point is dropped. The sink stays until Remove, which
            // detaches and releases it whether or not it was connected.
            if (FAILED(served->point->Advise(served->sink, &served->cookie))) {
                served->point->Release();
                served->point = nullptr;
            }
        }
        container->Release();
    }
    CServed* result = served.get();
    m_byIdentity[served->identity] = result;
    m_byPath[path] = std::move(served);
    return result;
}

// Takes the object off the bus and ends its events before the entry goes. The path is copied first
// and m_byPath erased last, because that erase may destroy served, and the object may go with it.
// During a call, handleMessage's shared pointer puts that off until the call has ended.
void CDBusBridgeServer::Remove(CServed* served)
{
    const QString path = served->path;
    m_connection.unregisterObject(path);
    if (served->point) {
        served->point->Unadvise(served->cookie);
        served->point->Release();
    }
    if (served->sink) {
        served->sink->Detach();
        served->sink->Release();
    }
    m_byIdentity.erase(served->identity);
    m_byPath.erase(path);
}

void CDBusBridgeServer::ClientLeft(const QString& client)
{
    // Collected first and removed after the loop, because Remove erases from the map being walked.
    std::vector<CServed*> released;
    bool exportedLost = false;
    for (auto& [path, served] : m_byPath) {
        if (!served->holders.erase(client))
            continue;
        if (!served->handedOut)
            exportedLost = true;
        else if (served->holders.empty())
            released.push_back(served.get());
    }
    for (CServed* served : released)
        Remove(served);
    m_watcher->removeWatchedService(client);
    if (exportedLost)
        TellIfClientsGone();
}

void CDBusBridgeServer::SetClientsGoneHandler(std::function<void()> handler, int firstClientWaitMs)
{
    m_onClientsGone = std::move(handler);
    // A caller that went before its first call, or only looked at the
    // objects, leaves no client whose going would be heard.
    QTimer::singleShot(firstClientWaitMs, this, [this] {
        if (!m_bHeld && m_onClientsGone)
            m_onClientsGone();
    });
}

// Records the client as a holder and watches for its leaving. One watch serves all the objects a
// client holds, and ClientLeft ends it. An empty name or a client that already holds the object
// changes nothing. Only holding an exported object sets m_bHeld, which stops the first-client
// timer from calling the handler.
void CDBusBridgeServer::Hold(CServed& served, const QString& client)
{
    if (client.isEmpty() || !served.holders.insert(client).second)
        return;
    if (!served.handedOut)
        m_bHeld = true;
    if (m_watcher->watchedServices().contains(client))
        return;
    m_watcher->addWatchedService(client);
    // A client that left before the watch began is never heard of again:
    // asked after the watch, the bus tells of it now.
    if (!m_connection.interface()->isServiceRegistered(client))
        QMetaObject::invokeMethod(this, [this, client] { ClientLeft(client); }, Qt::QueuedConnection);
}

// Handed-out objects do not count: a client that holds only those does not put off the
// clients-gone handler.
bool CDBusBridgeServer::ExportedHeld() const
{
    for (const auto& [path, served] : m_byPath)
        if (!served->handedOut && !served->holders.empty())
            return true;
    return false;
}

// The handler is queued, so it runs from the event loop and not inside the ClientLeft or
// handleMessage that led to it. The state is therefore tested twice, now and when the handler is
// due.
void CDBusBridgeServer::TellIfClientsGone()
{
    if (!m_onClientsGone || ExportedHeld())
        return;
    // A client that came meanwhile holds on.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_onClientsGone && !ExportedHeld())
                m_onClientsGone();
        },
        Qt::QueuedConnection);
}

// Sends one event as a signal on the served object's path. An event identifier that the event
// interface does not list is dropped.
void CDBusBridgeServer::Emit(CServed& served, DISPID dispid, const DISPPARAMS* params)
{
    const FUNCDESC* event = nullptr;
    for (const FUNCDESC& desc : served.events.funcs)
        if (desc.memid == dispid)
            event = &desc;
    if (!event)
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(served.path, served.interfaceName, QLatin1String(event->lpszName));
    CBridgeObjectTable objects(*this);
    // A signal answers no particular client, so m_caller is emptied during the conversion and
    // objects among the arguments are held for nobody. It is put back afterwards because an event
    // can arise in the middle of a client's call.
    const QString caller = std::exchange(m_caller, QString());
    QVariantList arguments;
    // Automation stores arguments last first, so counting down restores the declared order: with
    // three arguments i takes 2, 1 and 0. With null params or no arguments the body never runs.
    for (UINT i = params ? params->cArgs : 0; i-- > 0;) {
        const VARIANT& argument = params->rgvarg[i];
        QVariant value;
        // An argument that cannot be converted is replaced by a variant with an empty list and not
        // left out, so that the later arguments keep their positions.
        if (!DBusFromVariant(argument, argument.vt, objects, &value))
            value = QVariant::fromValue(QDBusVariant(QVariantList()));
        arguments.append(value);
    }
    m_caller = caller;
    signal.setArguments(arguments);
    m_connection.send(signal);
}

// Returning false leaves the message to QtDBus, which answers introspection with the help of
// introspect(). The other calls to a served path get their reply here, and calling an exported
// object is what makes the caller its holder.
bool CDBusBridgeServer::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    const auto it = m_byPath.find(message.path());
    if (message.type() != QDBusMessage::MethodCallMessage || it == m_byPath.end())
        return false;
    const QString interfaceName = message.interface();
    if (interfaceName == QLatin1String("org.freedesktop.DBus.Introspectable") ||
        interfaceName == QLatin1String("org.freedesktop.DBus.Peer"))
        return false;
    // The object stays while its call runs, whoever gives it back meanwhile.
    const std::shared_ptr<CServed> held = it->second;
    CServed& served = *held;
    // Saved and put back at the end, because another message can be handled while an object's call
    // is still running; the outer call must go on holding objects for its own client.
    const QString caller = std::exchange(m_caller, message.service());
    const bool release = interfaceName == QLatin1String(kDBusObjectInterface) &&
                         message.member() == QLatin1String("Release") && message.signature().isEmpty();
    if (!served.handedOut && !release)
        Hold(served, message.service());
    bool handled = true;
    if (interfaceName == kProperties) {
        handled = CallProperties(served, message);
    } else if (release) {
        // The answer is sent even to a client that does not hold the object, and it goes out
        // before Remove can take the path off the bus.
        m_connection.send(message.createReply());
        if (served.holders.erase(message.service())) {
            if (!served.handedOut)
                TellIfClientsGone();
            else if (served.holders.empty())
                Remove(&served);
        }
    } else if (!interfaceName.isEmpty() && interfaceName != served.interfaceName) {
        m_connection.send(message.createErrorReply(QLatin1String(kDBusUnknownMethod), interfaceName));
    } else {
        handled = CallMethod(served, message);
    }
    m_caller = caller;
    return handled;
}

bool CDBusBridgeServer::CallMethod(CServed& served, const QDBusMessage& message)
{
    const FUNCDESC* desc = served.members.Find(message.member(), false);
    if (!desc) {
        m_connection.send(message.createErrorReply(QLatin1String(kDBusUnknownMethod), message.member()));
        return true;
    }
    const CSignatures signatures = SignaturesOf(*desc);
    // The exact match ensures one given value for each by-value parameter, so given[next++] below
    // stays in range.
    if (!signatures.carried || message.signature() != signatures.in) {
        m_connection.send(message.createErrorReply(
            QLatin1String(kDBusInvalidArgs),
            QStringLiteral("%1 takes (%2), not (%3)").arg(message.member(), signatures.in, message.signature())));
        return true;
    }
    const int count = desc->cParams;
    std::vector<VARIANT> arguments(count);
    // Storage for the by-reference parameters, at the same index as in arguments. For parameters
    // a, b by reference and c, a and c take given[0] and given[1], while arguments[1] points into
    // outs[1].
    std::vector<VARIANT> outs(count);
    for (VARIANT& value : arguments)
        VariantInit(&value);
    for (VARIANT& value : outs)
        VariantInit(&value);
    CBridgeObjectTable objects(*this);
    const QVariantList given = message.arguments();
    int next = 0;
    bool converted = true;
    for (int i = 0; i < count && converted; ++i) {
        const char code = desc->lpszParams[i];
        if (!IsByRef(code)) {
            converted = VariantFromDBus(given[next++], code, objects, &arguments[i]);
            continue;
        }
        const VARTYPE vt = static_cast<VARTYPE>(code & ~kVtsByRef);
        arguments[i].vt = VT_BYREF | vt;
        if (vt == VT_VARIANT) {
            arguments[i].pvarVal = &outs[i];
        } else {
            outs[i].vt = vt;
            // Clears the eight bytes of the value, so the object finds a zero or a null pointer
            // whichever type it writes there.
            outs[i].dblVal = 0;
            arguments[i].byref = &outs[i].dblVal;
        }
    }
    if (!converted) {
        ClearAll(arguments);
        m_connection.send(message.createErrorReply(QLatin1String(kDBusInvalidArgs), message.member()));
        return true;
    }
    // Automation takes the arguments last first.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(count), 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info{};
    UINT argumentError = 0;
    const HRESULT hr =
        served.object->Invoke(desc->memid, IID_NULL, 0, DISPATCH_METHOD, &params, &result, &info, &argumentError);
    for (int i = 0; i < count; ++i)
        if (!IsByRef(desc->lpszParams[i]))
            VariantClear(&arguments[i]);
    QVariantList replies;
    bool replied = SUCCEEDED(hr);
    if (replied && desc->vtReturn != VT_EMPTY) {
        QVariant value;
        // Must come before the clearing below: an object in the result is served here, and Serve
        // takes its own reference, so the object outlives VariantClear.
        replied = DBusFromVariant(result, desc->vtReturn, objects, &value);
        replies.append(value);
    }
    for (int i = 0; i < count && replied; ++i) {
        const char code = desc->lpszParams[i];
        if (!IsByRef(code))
            continue;
        QVariant value;
        replied = DBusFromVariant(outs[i], static_cast<VARTYPE>(code & ~kVtsByRef), objects, &value);
        replies.append(value);
    }
    VariantClear(&result);
    ClearAll(outs);
    if (FAILED(hr))
        m_connection.send(ErrorReply(message, hr, &info));
    else if (!replied)
        m_connection.send(ErrorReply(message, DISP_E_TYPEMISMATCH, nullptr));
    else
        m_connection.send(message.createReply(replies));
    return true;
}

// Answers Get, Set and GetAll of the standard properties interface. The signature is checked
// before anything else, so the later uses of given[0], given[1] and given[2] are in range. An
// empty interface name is accepted as the object's own.
bool CDBusBridgeServer::CallProperties(CServed& served, const QDBusMessage& message)
{
    const QString member = message.member();
    const QString signature = message.signature();
    const QVariantList given = message.arguments();
    const bool known = (member == QLatin1String("Get") && signature == QLatin1String("ss")) ||
                       (member == QLatin1String("Set") && signature == QLatin1String("ssv")) ||
                       (member == QLatin1String("GetAll") && signature == QLatin1String("s"));
    if (!known) {
        m_connection.send(message.createErrorReply(QLatin1String(kDBusInvalidArgs), member));
        return true;
    }
    const QString interfaceName = given[0].toString();
    if (!interfaceName.isEmpty() && interfaceName != served.interfaceName) {
        m_connection.send(message.createErrorReply(QLatin1String(kDBusUnknownProperty), interfaceName));
        return true;
    }
    CBridgeObjectTable objects(*this);
    // One property got: its D-Bus value, or the refusal's HRESULT.
    const auto get = [&](const FUNCDESC& desc, QVariant* value, EXCEPINFO* info) {
        VARIANT result;
        VariantInit(&result);
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        UINT argumentError = 0;
        HRESULT hr = served.object->Invoke(desc.memid, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, info,
                                           &argumentError);
        if (SUCCEEDED(hr) && !DBusFromVariant(result, desc.vtReturn, objects, value))
            hr = DISP_E_TYPEMISMATCH;
        VariantClear(&result);
        return hr;
    };
    if (member == QLatin1String("GetAll")) {
        QVariantMap all;
        for (const FUNCDESC& desc : served.members.funcs) {
            QVariant value;
            EXCEPINFO info{};
            // A property that the object refuses or that has no D-Bus value is left out, so one
            // failure does not spoil the whole answer.
            if (desc.invkind != INVOKE_FUNC && SUCCEEDED(get(desc, &value, &info)))
                all.insert(QLatin1String(desc.lpszName), value);
            ClearExcepInfo(&info);
        }
        m_connection.send(message.createReply(QVariant::fromValue(all)));
        return true;
    }
    const FUNCDESC* desc = served.members.Find(given[1].toString(), true);
    if (!desc) {
        m_connection.send(message.createErrorReply(QLatin1String(kDBusUnknownProperty), given[1].toString()));
        return true;
    }
    EXCEPINFO info{};
    if (member == QLatin1String("Get")) {
        QVariant value;
        const HRESULT hr = get(*desc, &value, &info);
        if (FAILED(hr))
            m_connection.send(ErrorReply(message, hr, &info));
        else
            m_connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
        return true;
    }
    VARIANT value;
    if (!VariantFromDBusVariant(given[2].value<QDBusVariant>().variant(), objects, &value)) {
        m_connection.send(message.createErrorReply(QLatin1String(kDBusInvalidArgs), given[1].toString()));
        return true;
    }
    // Automation requires the new value of a property put to be a named argument with this
    // identifier. A read-only property is not turned away here; the object's answer to Invoke
    // decides.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    UINT argumentError = 0;
    const HRESULT hr =
        served.object->Invoke(desc->memid, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, &info, &argumentError);
    VariantClear(&value);
    m_connection.send(FAILED(hr) ? ErrorReply(message, hr, &info) : message.createReply());
    return true;
}

// Describes the object's interface from the same member lists that the calls use. Methods and
// properties whose parameters cannot travel are left out. Events become signals, and the Release
// interface is added for every object. An unknown path gives an empty string.
QString CDBusBridgeServer::introspect(const QString& path) const
{
    const auto it = m_byPath.find(path);
    if (it == m_byPath.end())
        return {};
    const CServed& served = *it->second;
    QString xml = QStringLiteral("<interface name=\"%1\">\n").arg(served.interfaceName);
    for (const FUNCDESC& desc : served.members.funcs) {
        const QString name = QLatin1String(desc.lpszName);
        const CSignatures signatures = SignaturesOf(desc);
        if (!signatures.carried)
            continue;
        if (desc.invkind != INVOKE_FUNC) {
            xml += QStringLiteral("  <property name=\"%1\" type=\"%2\" access=\"%3\"/>\n")
                       .arg(name, signatures.out,
                            (desc.invkind & INVOKE_PROPERTYPUT) ? QStringLiteral("readwrite") : QStringLiteral("read"));
            continue;
        }
        xml += QStringLiteral("  <method name=\"%1\">\n").arg(name);
        for (const QChar type : signatures.in)
            xml += QStringLiteral("    <arg type=\"%1\" direction=\"in\"/>\n").arg(type);
        for (const QChar type : signatures.out)
            xml += QStringLiteral("    <arg type=\"%1\" direction=\"out\"/>\n").arg(type);
        xml += QStringLiteral("  </method>\n");
    }
    for (const FUNCDESC& desc : served.events.funcs) {
        xml += QStringLiteral("  <signal name=\"%1\">\n").arg(QLatin1String(desc.lpszName));
        for (const char* code = desc.lpszParams; *code; ++code)
            xml += QStringLiteral("    <arg type=\"%1\"/>\n").arg(DBusSignatureOfParam(*code));
        xml += QStringLiteral("  </signal>\n");
    }
    xml += EnumerationAnnotations(served.members);
    xml += QStringLiteral("</interface>\n");
    xml += QStringLiteral("<interface name=\"%1\">\n  <method name=\"Release\"/>\n</interface>\n")
                   .arg(QLatin1String(kDBusObjectInterface));
    return xml;
}
