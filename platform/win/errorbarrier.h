#pragma once
// The error barrier. Wherever the layer calls the program's code (window
// procedures and message maps, command and update handlers, timer
// callbacks, posted and sent messages, dialog data exchange, the event
// sinks of hosted controls, pre-translation and idle processing, worker
// functions), it calls it through AfxCallHandler, so that nothing the code
// throws reaches Qt's event loop or ends the program: the exception is
// reported and the layer goes on as if the handler had returned.
//
// The report is the framework's default one: the exception's own error
// message (CException::ReportError) in a message box with the exclamation
// icon, through the one message-box function, so tests answer it. A
// CUserException is not reported: it means the user was told already (a
// failed validation). Wait cursors the code began and left on when it
// threw are ended. An exception of a worker thread is reported on the
// user-interface thread, once its event loop runs.
// Any thread.

#include "winmsg.h"

#include <concepts>
#include <memory>
#include <type_traits>

// A callable taken by reference, so that the barrier neither copies nor
// allocates for the handler of each message. It must outlive the call.
class CHandlerRef {
public:
    template <class Handler>
        requires(!std::same_as<std::remove_cvref_t<Handler>, CHandlerRef> && std::invocable<Handler&>)
    CHandlerRef(Handler&& handler)
        : m_pHandler(const_cast<void*>(static_cast<const void*>(std::addressof(handler)))),
          m_pfnCall([](void* pHandler) { (*static_cast<std::remove_reference_t<Handler>*>(pHandler))(); })
    {
    }

    void operator()() const { m_pfnCall(m_pHandler); }

private:
    void* m_pHandler;
    void (*m_pfnCall)(void*);
};

// Calls the handler: TRUE when it returned, FALSE when it threw (and the
// exception was reported).
BOOL AfxCallHandler(CHandlerRef handler);
