#pragma once
// CDBusDispatchBridge: serves automation objects on a D-Bus connection,
// each from its type information alone. Every method of an object's
// dispatch interface becomes a D-Bus method and every property a D-Bus
// property of one interface named after the object's ProgID (or, for an
// object of no registered class, after its interface identifier); the
// events of its event interface become signals. Parameters passed by
// reference come back as further results after the member's own. A
// refused call gets a D-Bus error named after its HRESULT (DBusErrorName),
// whose text is the member's description of the refusal; a call of the
// wrong argument types or count gets InvalidArgs and reaches no object.
//
// An object a member hands out is served at a path of its own ("/Objects/
// <n>") from then on, for the clients it was handed to; it is released
// when each of them gave it back ("Release" of kDBusObjectInterface) or
// left the bus. The objects exported with Export stay until the bridge goes;
// a client that calls one holds it too, until it gives it back ("Release")
// or leaves the bus, and the bridge tells its owner when the last client
// holding an exported object has gone.
//
// The bridge holds a reference on every object it serves. It lives on the
// user-interface thread, where the calls arrive and the objects expect them.

#include "idispatch.h"

#include <functional>
#include <memory>
#include <string>

class CDBusBridgeServer;

class CDBusDispatchBridge {
public:
    // A bridge on the session bus, or on the bus at a D-Bus address; null
    // when that bus cannot be reached.
    static std::unique_ptr<CDBusDispatchBridge> OnSessionBus();
    static std::unique_ptr<CDBusDispatchBridge> OnBus(const std::string& address);
    // For a program, before it makes its first connection (the toolkit's
    // accessibility makes one to the session bus as soon as a window
    // shows): where the session announces no bus (no address in the
    // environment, no user bus in the runtime folder), this process and
    // what it starts have none, instead of having one started through the
    // X display. Where that start fails, as on a machine without a session
    // bus, the bus library loses what it read of the failure, which a
    // sanitizer build's leak check reports at the program's end.
    static void KeepToTheAnnouncedSessionBus();
    ~CDBusDispatchBridge();
    CDBusDispatchBridge(const CDBusDispatchBridge&) = delete;
    CDBusDispatchBridge& operator=(const CDBusDispatchBridge&) = delete;

    // Serves object at path under the interface named after progId; false
    // when the path is taken or the object has no type information.
    bool Export(const char* path, IDispatch* object, const char* progId);
    // Owns the well-known name made from progId (DBusNameFromProgID) while
    // the bridge lives; false when another program owns it.
    bool RequestName(const char* progId);
    // Called, from the user-interface thread's event loop, once no client
    // holds an exported object any more (and one did), or when none has
    // held one within firstClientWaitMs.
    void SetClientsGoneHandler(std::function<void()> handler, int firstClientWaitMs);

private:
    explicit CDBusDispatchBridge(std::unique_ptr<CDBusBridgeServer> server);

    std::unique_ptr<CDBusBridgeServer> m_server;
};
