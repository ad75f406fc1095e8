#pragma once
// Automation values as D-Bus carries them, both ways: I2 as "n", I4 as
// "i", R4 and R8 as "d", BOOL as "b", BSTR (UTF-16) as "s", an object as
// the path it is served at ("o", "/" for none), a VARIANT as "v" holding
// one of those or an array ("ai", "ad", "an", "as", "av") for a SAFEARRAY.
// Pure conversions, apart from the object table that knows the paths.

#include "variant.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace platform::com {

// The objects a connection serves, by path.
class IDBusObjectTable {
public:
    // The path an object is served at, exporting it for the current caller
    // when it is not yet; "/" for null.
    virtual QString PathOf(IDispatch* object) = 0;
    // The object served at path (borrowed), null for "/"; false for a path
    // that serves nothing.
    virtual bool ObjectAt(const QString& path, IDispatch** object) = 0;

protected:
    ~IDBusObjectTable() = default;
};

// A D-Bus argument for a parameter of VTS code vtsCode (by value), into an
// owned VARIANT; false when it is not of that code's D-Bus type.
bool VariantFromDBus(const QVariant& value, char vtsCode, IDBusObjectTable& objects, VARIANT* out);
// The value inside a D-Bus variant, by its own type.
bool VariantFromDBusVariant(const QVariant& inner, IDBusObjectTable& objects, VARIANT* out);
// A value as a D-Bus value of type vt (VT_VARIANT: a D-Bus variant of the
// value's own type); false when it does not convert.
bool DBusFromVariant(const VARIANT& value, VARTYPE vt, IDBusObjectTable& objects, QVariant* out);

} // namespace platform::com
