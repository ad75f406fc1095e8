#pragma once
// One call by dispatch identifier that gives one value, made alike on the
// window object of a hosted control and on a dispatch driver (both offer
// GetProperty and InvokeHelper with the same arguments).

#include "platform/com/dispatchmap.h"

template <class T, class Target>
T GetDispatchProperty(const Target& target, DISPID dispid, VARTYPE vt)
{
    T result{};
    target.GetProperty(dispid, vt, &result);
    return result;
}

template <class T, class Target, class... Args>
T CallDispatchMethod(const Target& target, DISPID dispid, VARTYPE vtRet, const char* params, const Args&... args)
{
    T result{};
    target.InvokeHelper(dispid, DISPATCH_METHOD, vtRet, &result, params, args...);
    return result;
}
