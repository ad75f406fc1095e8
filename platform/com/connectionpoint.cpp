/*
 * Keeps the sinks advised for one outgoing interface and calls them when an event is fired. Advise
 * stores a sink with a counted reference under a cookie, Unadvise and the destructor give that
 * reference back, and a call runs over a copy of the list taken by HoldSinks. The lifetime is the
 * container's, since the counting is passed on to it.
 */
#include "connectionpoint.h"

CConnectionPoint::CConnectionPoint(IConnectionPointContainer& container, REFIID iid)
    : m_container(container), m_iid(iid)
{
}

CConnectionPoint::~CConnectionPoint()
{
    for (const Connection& connection : m_connections)
        connection.sink->Release();
}

HRESULT CConnectionPoint::QueryInterface(REFIID iid, void** object)
{
    return QuerySingleInterface(static_cast<IConnectionPoint*>(this), IID_IConnectionPoint, iid, object);
}

ULONG CConnectionPoint::AddRef() { return m_container.AddRef(); }

ULONG CConnectionPoint::Release() { return m_container.Release(); }

HRESULT CConnectionPoint::GetConnectionInterface(IID* iid)
{
    if (!iid)
        return E_POINTER;
    *iid = m_iid;
    return S_OK;
}

HRESULT CConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (!container)
        return E_POINTER;
    m_container.AddRef();
    *container = &m_container;
    return S_OK;
}

HRESULT CConnectionPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    void* events = nullptr;
    if (!sink || FAILED(sink->QueryInterface(m_iid, &events)) || !events)
        return CONNECT_E_CANNOTCONNECT;
    // The reference that QueryInterface added is the one the list keeps. Cookies rise from 1, so 0
    // is left for a failed advise: two sinks get 1 and 2, and after Unadvise(1) the next gets 3.
    m_connections.push_back({m_nextCookie, static_cast<IUnknown*>(events)});
    *cookie = m_nextCookie++;
    return S_OK;
}

HRESULT CConnectionPoint::Unadvise(DWORD cookie)
{
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->cookie == cookie) {
            IUnknown* sink = it->sink;
            // Taken out before the release, which may run the sink's own code and so come back
            // into this list while the iterator is in use.
            m_connections.erase(it);
            sink->Release();
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

std::vector<IUnknown*> CConnectionPoint::HoldSinks() const
{
    // Held, so that an unadvise during a call neither skips nor frees a sink
    // that is still to be called.
    std::vector<IUnknown*> sinks;
    sinks.reserve(m_connections.size());
    for (const Connection& connection : m_connections) {
        connection.sink->AddRef();
        sinks.push_back(connection.sink);
    }
    return sinks;
}

void CConnectionPoint::Fire(DISPID dispid, DISPPARAMS* params)
{
    // An event interface is a dispatch interface.
    ForEachSink<IDispatch>([&](IDispatch* sink) {
        sink->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, params, nullptr, nullptr, nullptr);
    });
}
