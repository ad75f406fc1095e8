#pragma once
// Event-sink maps: how windows and documents take the events of the
// controls hosted in a window, by the control's child identifier and the
// event's dispatch identifier.
//
//   BEGIN_EVENTSINK_MAP(CKivDoc, CDocument)
//       ON_EVENT(CKivDoc, 1012, 2, OnMapEvent2, VTS_BSTR VTS_BSTR)
//       ON_EVENT(CKivDoc, 1012, 11, OnMapMoved, VTS_I4 VTS_I4 VTS_I4)
//   END_EVENTSINK_MAP()
//
// with DECLARE_EVENTSINK_MAP() in the class. A hosted control's event
// reaches the window it is a child of as OnCmdMsg(id, CN_EVENT, event) and
// travels on as a command does (a view passes it to its document); the
// first entry that matches takes it, and it goes no further. The handler
// gets the arguments the control fired, whatever its type information
// lists, converted to its parameters by the entry's VTS codes
// (dispatchmap.h); when they do not convert, or their count differs, the
// handler is not called and the control is told why. The entry is checked
// against the handler's signature when the program is compiled.
// User-interface thread only.

#include "dispatchmap.h"

#include "platform/win/cmdtarget.h"

#include <iterator>

// One event on its way to the sink maps.
struct AFX_EVENT {
    DISPID m_dispid;
    DISPPARAMS* m_pDispParams;
    UINT* m_puArgError;      // where a refused argument's index goes
    HRESULT m_hResult;       // S_OK, or why the handler was not called
};

struct CEventSinkEntry {
    UINT m_nCtrlID;
    DISPID m_dispid;
    const char* m_lpszParams;
    HRESULT (*m_pfnInvoke)(CCmdTarget* target, const CEventSinkEntry& entry, AFX_EVENT* pEvent);
};

// The first entry for the control and event takes it: TRUE (with
// pHandlerInfo, only the target is told).
BOOL DispatchEventSinkMap(CCmdTarget* target, const CEventSinkEntry* entries, size_t count, UINT nCtrlID,
                          AFX_EVENT* pEvent, AFX_CMDHANDLERINFO* pHandlerInfo);

namespace platform::com::detail {

template <class T, auto Handler>
HRESULT InvokeEventHandler(CCmdTarget* target, const CEventSinkEntry& entry, AFX_EVENT* pEvent)
{
    const CDispArgReader reader(pEvent->m_pDispParams, entry.m_lpszParams, pEvent->m_puArgError);
    if (HRESULT hr = reader.CheckCounts(false); FAILED(hr))
        return hr;
    return CallMember<Handler>(static_cast<T*>(target), reader, VT_EMPTY, nullptr);
}

} // namespace platform::com::detail

// An entry: the handler returns nothing and its parameters fit the codes.
template <class T, auto Handler>
consteval CEventSinkEntry EventSinkEntry(UINT nCtrlID, DISPID dispid, const char* params)
{
    using Traits = platform::com::detail::MemberTraits<decltype(Handler)>;
    if (!std::is_void_v<typename Traits::Result>)
        throw "an event handler returns nothing";
    if (!platform::com::detail::ParamsFit(params, static_cast<typename Traits::Params*>(nullptr)))
        throw "the handler's parameters do not fit the entry's VTS codes";
    return {nCtrlID, dispid, params, &platform::com::detail::InvokeEventHandler<T, Handler>};
}

#define DECLARE_EVENTSINK_MAP()                                                                    \
protected:                                                                                         \
    BOOL OnEventSinkMap(UINT nCtrlID, AFX_EVENT* pEvent, AFX_CMDHANDLERINFO* pHandlerInfo) override;

#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                                   \
    BOOL theClass::OnEventSinkMap(UINT nCtrlID, AFX_EVENT* pEvent, AFX_CMDHANDLERINFO* pHandlerInfo) \
    {                                                                                              \
        using TheBaseClass = baseClass;                                                            \
        static constexpr CEventSinkEntry kEntries[] = {

#define END_EVENTSINK_MAP()                                                                        \
        };                                                                                         \
        return DispatchEventSinkMap(this, kEntries, std::size(kEntries), nCtrlID, pEvent, pHandlerInfo) || \
               TheBaseClass::OnEventSinkMap(nCtrlID, pEvent, pHandlerInfo);                        \
    }

#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams)                                      \
    EventSinkEntry<theClass, &theClass::pfnHandler>(id, dispid, vtsParams),
