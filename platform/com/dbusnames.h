#pragma once
// How automation names and types read on D-Bus: the bus and interface name
// of a ProgID, the error name of an HRESULT, and the D-Bus type of each
// parameter code (VTS) and result type (VARTYPE). Pure functions.

#include "variant.h"

#include <QtCore/QString>

namespace platform::com {

// The interface that handed-out objects answer besides their own: a
// client gives its hold on the object back with "Release".
inline constexpr const char* kDBusObjectInterface = "Kiv.Automation.Object";
// Refused calls that carry no HRESULT of their own.
inline constexpr const char* kDBusInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
inline constexpr const char* kDBusUnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";
inline constexpr const char* kDBusUnknownProperty = "org.freedesktop.DBus.Error.UnknownProperty";

// D-Bus names allow letters, digits and "_" in elements that do not begin
// with a digit: "Vstrn.Map.1" gives "Vstrn.Map1" (a version number joins
// the element before it), other characters become "_".
QString DBusNameFromProgID(const char* progId);
// "Kiv.Automation.Error.E800A0141".
QString DBusErrorName(HRESULT hr);
// The type of a VTS parameter code, by-reference codes giving the type of
// the value written back; empty for a code D-Bus cannot carry.
QString DBusSignatureOfParam(char vtsCode);
// The type of a result or property; empty for VT_EMPTY (no result).
QString DBusSignatureOfType(VARTYPE vt);

} // namespace platform::com
