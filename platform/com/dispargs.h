#pragma once
// The arguments of a call made from C++ values, each converted to the type
// its VTS code names (dispatchmap.h): what a dispatch driver passes to a
// member and what an object passes to its event sinks. Strings are copied
// into BSTRs the list owns; objects, variants and out values are lent for
// the call. A value that does not fit its code, or a count that does not
// match the codes, is a fault of the caller and throws COleException.
// Lives for one call, on one thread.

#include "dispatchmap.h"

#include <concepts>
#include <vector>

class CDispArgs {
public:
    explicit CDispArgs(const char* paramInfo);
    ~CDispArgs();
    CDispArgs(const CDispArgs&) = delete;
    CDispArgs& operator=(const CDispArgs&) = delete;

    template <class... Args>
    void AddAll(const Args&... args)
    {
        (Add(args), ...);
        CheckComplete();
    }

    template <std::integral T>
    void Add(T value)
    {
        AddInteger(static_cast<long long>(value));
    }
    template <std::floating_point T>
    void Add(T value)
    {
        AddReal(static_cast<double>(value));
    }
    void Add(const char* text);
    void Add(const CString& text);
    void Add(IDispatch* object);
    void Add(IUnknown* object);
    // VTS_VARIANT: the value, lent.
    void Add(const VARIANT& value);
    void Add(const VARIANT* value);
    // VTS_PVARIANT: by reference; VTS_VARIANT: the value, lent.
    void Add(VARIANT* value);
    void Add(SHORT* value);
    void Add(LONG* value);
    void Add(float* value);
    void Add(double* value);

    // Names the one argument as a property put's value.
    void NamePropertyPut();
    DISPPARAMS* Params() { return &m_params; }

private:
    // The slot of the next argument, whose code must be one of `codes`.
    VARIANT& Next(const char* codes);
    char NextCode() const;
    void AddInteger(long long value);
    void AddReal(double value);
    void AddReference(const char* code, VARTYPE vt, void* value);
    void CheckComplete() const;

    const char* m_paramInfo;
    size_t m_count;
    size_t m_added = 0;
    std::vector<VARIANT> m_args;
    std::vector<BSTR> m_strings;
    DISPID m_putName = DISPID_PROPERTYPUT;
    DISPPARAMS m_params{};
};
