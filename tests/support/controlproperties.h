#pragma once
// A map control's properties as a host reads and writes them by dispatch
// identifier, for the module tests of both editions: values as text
// (numbers as numbers, TRUE as 1, strings in UTF-8, objects as "object" or
// "null"), a fresh control's values, writes read back, and the area codes
// a control refuses.

#include "support/dispatchcalls.h"

#include "platform/text/cp932.h"
#include "platform/win/wnd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>

namespace controltest {

// What a refused area code raises: the control range's error 321.
constexpr SCODE kAreaRefused = static_cast<SCODE>(0x800A0141);

inline std::string GetText(const CWnd& map, DISPID dispid, VARTYPE vt)
{
    char text[64];
    switch (vt) {
    case VT_BSTR: {
        CString value;
        map.GetProperty(dispid, vt, &value);
        return platform::text::Cp932ToUtf8(value.str());
    }
    case VT_I2: {
        SHORT value = 0;
        map.GetProperty(dispid, vt, &value);
        return std::to_string(value);
    }
    case VT_R8: {
        double value = 0;
        map.GetProperty(dispid, vt, &value);
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    case VT_DISPATCH: {
        IDispatch* value = nullptr;
        map.GetProperty(dispid, vt, &value);
        if (!value)
            return "null";
        value->Release();
        return "object";
    }
    default: {
        LONG value = 0;
        map.GetProperty(dispid, vt, &value);
        return std::to_string(value);
    }
    }
}

inline void PutText(const CWnd& map, DISPID dispid, VARTYPE vt, const std::string& text)
{
    switch (vt) {
    case VT_BSTR: map.SetProperty(dispid, vt, platform::text::Utf8ToCp932(text).c_str()); break;
    case VT_I2: map.SetProperty(dispid, vt, static_cast<SHORT>(std::stoi(text))); break;
    case VT_R8: map.SetProperty(dispid, vt, std::stod(text)); break;
    case VT_DISPATCH: map.SetProperty(dispid, vt, static_cast<IDispatch*>(nullptr)); break;
    default: map.SetProperty(dispid, vt, static_cast<LONG>(std::stol(text))); break;
    }
}

// A property a host reads and writes, with what a fresh control has.
struct Property {
    const char* name;
    DISPID dispid;
    VARTYPE vt;
    const char* initial;  // null: not compared
    bool writable;
};

// Each property as the fresh control has it; the read-only ones refuse a
// write.
inline void ExpectFreshProperties(const CWnd& map, std::span<const Property> properties)
{
    for (const Property& property : properties) {
        if (property.initial) {
            EXPECT_EQ(GetText(map, property.dispid, property.vt), property.initial) << property.name;
        }
        if (!property.writable) {
            EXPECT_EQ(dispatchtest::RefusalOf([&] { PutText(map, property.dispid, property.vt, "0"); }).code,
                      CTL_E_SETNOTSUPPORTED)
                << property.name;
        }
    }
}

// A value written and what reading it back gives, in order.
struct Write {
    const char* name;
    DISPID dispid;
    VARTYPE vt;
    const char* put;
    const char* get;
};

inline void ExpectWritesReadBack(const CWnd& map, std::span<const Write> writes)
{
    for (const Write& write : writes) {
        SCOPED_TRACE(std::string(write.name) + " = " + write.put);
        PutText(map, write.dispid, write.vt, write.put);
        EXPECT_EQ(GetText(map, write.dispid, write.vt), write.get);
    }
}

// An area code the control refuses, with the refusal's text (UTF-8).
struct Refusal {
    const char* code;
    const char* text;
};

// Each code is refused as its text says, and the shown area stays.
inline void ExpectAreaCodesRefused(const CWnd& map, std::span<const Refusal> refusals, const char* shownArea)
{
    for (const Refusal& c : refusals) {
        const dispatchtest::Refusal refusal = dispatchtest::RefusalOf([&] { PutText(map, 1, VT_BSTR, c.code); });
        EXPECT_EQ(refusal.code, kAreaRefused) << c.code;
        EXPECT_EQ(platform::text::Cp932ToUtf8(refusal.text.str()), c.text) << c.code;
        EXPECT_EQ(GetText(map, 1, VT_BSTR), shownArea) << "the area stays";
    }
}

} // namespace controltest
