#pragma once
// CConnectionPoint: the connection point of one outgoing interface of an
// object, belonging to that object (its references are the object's). It holds
// the advised sinks and calls them when the object fires an event (an event
// interface) or tells of a change (IPropertyNotifySink).
// User-interface thread only, as the objects that fire events.

#include "iconnectionpoint.h"

#include <vector>

class CConnectionPoint final : public IConnectionPoint {
public:
    CConnectionPoint(IConnectionPointContainer& container, REFIID iid);
    // Releases the sinks still advised.
    ~CConnectionPoint();
    CConnectionPoint(const CConnectionPoint&) = delete;
    CConnectionPoint& operator=(const CConnectionPoint&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;

    // Calls call(sink) for each sink advised when the call starts, as the
    // interface I the point is for, in the order they were advised; a sink
    // may unadvise itself or others meanwhile.
    template <class I, class Call>
    void ForEachSink(Call call)
    {
        for (IUnknown* sink : HoldSinks()) {
            // Every interface's IUnknown lies at its start.
            call(static_cast<I*>(sink));
            sink->Release();
        }
    }
    // Invoke(dispid, DISPATCH_METHOD, params) on each sink of an event
    // interface. What the sinks answer is not looked at.
    void Fire(DISPID dispid, DISPPARAMS* params);

private:
    struct Connection {
        DWORD cookie;
        IUnknown* sink;  // as the interface the point is for
    };

    // The sinks of this moment, each with a reference added.
    std::vector<IUnknown*> HoldSinks() const;

    IConnectionPointContainer& m_container;
    const IID m_iid;
    std::vector<Connection> m_connections;
    DWORD m_nextCookie = 1;
};
