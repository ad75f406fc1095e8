/*
 * Converts between VARIANTs and the QVariants that Qt D-Bus sends and receives. Incoming values go
 * through VariantFromDBusVariant, which picks the VARTYPE from the Qt type; VariantFromDBus then
 * holds the result against the parameter's code. Outgoing values go through DBusFromVariant, which
 * hands arrays to DBusFromArray and single values to DBusFromScalar. Arrays of variants recurse
 * into these same functions, so nested values follow the same rules. Object references are
 * exchanged for paths through the caller's IDBusObjectTable.
 */
#include "dbusvalues.h"

#include "dispatchmap.h"
#include "safearray.h"

#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>

namespace platform::com {

namespace {

BSTR BstrFromQString(const QString& text)
{
    // The length is passed explicitly, so a NUL character inside the text does not cut it short.
    return SysAllocStringLen(reinterpret_cast<LPCOLESTR>(text.utf16()), static_cast<UINT>(text.size()));
}

QString QStringFromBstr(BSTR text)
{
    // A null BSTR is a valid empty string: SysStringLen gives 0 for it, and the literal stands in
    // for the pointer.
    return QString::fromUtf16(text ? text : u"", static_cast<qsizetype>(SysStringLen(text)));
}

template <class T>
bool ArrayFromList(const QList<T>& items, VARTYPE vt, VARIANT* out)
{
    SAFEARRAY* array = SafeArrayCreateVector(vt, 0, static_cast<ULONG>(items.size()));
    if (!array)
        return false;
    for (LONG i = 0; i < items.size(); ++i) {
        // SafeArrayPutElement takes a pointer to non-const data, hence the local copy of the
        // list's element.
        T item = items[i];
        SafeArrayPutElement(array, &i, &item);
    }
    out->vt = VT_ARRAY | vt;
    out->parray = array;
    return true;
}

bool ArrayFromDBus(const QDBusArgument& argument, IDBusObjectTable& objects, VARIANT* out)
{
    // The signature alone selects the element type, so an empty list still gives an array of the
    // right VARTYPE. A signature not listed here, such as "ay", is refused with out left empty.
    const QString signature = argument.currentSignature();
    if (signature == QLatin1String("ai"))
        return ArrayFromList(qdbus_cast<QList<int>>(argument), VT_I4, out);
    if (signature == QLatin1String("ad"))
        return ArrayFromList(qdbus_cast<QList<double>>(argument), VT_R8, out);
    if (signature == QLatin1String("an"))
        return ArrayFromList(qdbus_cast<QList<short>>(argument), VT_I2, out);
    if (signature == QLatin1String("as")) {
        const QStringList items = qdbus_cast<QStringList>(argument);
        SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(items.size()));
        if (!array)
            return false;
        for (LONG i = 0; i < items.size(); ++i) {
            BSTR item = BstrFromQString(items[i]);
            // For a BSTR array the element is passed as the BSTR itself, not its address. The
            // array stores its own copy, so this one is freed right after.
            SafeArrayPutElement(array, &i, item);
            SysFreeString(item);
        }
        out->vt = VT_ARRAY | VT_BSTR;
        out->parray = array;
        return true;
    }
    if (signature != QLatin1String("av"))
        return false;
    const QVariantList items = qdbus_cast<QVariantList>(argument);
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(items.size()));
    if (!array)
        return false;
    for (LONG i = 0; i < items.size(); ++i) {
        VARIANT item;
        VariantInit(&item);
        // An element may come still wrapped in a QDBusVariant or already as the plain value; both
        // end up as the plain value.
        const QVariant inner = items[i].canConvert<QDBusVariant>() ? items[i].value<QDBusVariant>().variant()
                                                                      : items[i];
        if (!VariantFromDBusVariant(inner, objects, &item)) {
            // Destroying the array also clears the elements stored so far, with the strings and
            // object references they own.
            SafeArrayDestroy(array);
            return false;
        }
        SafeArrayPutElement(array, &i, &item);
        VariantClear(&item);
    }
    out->vt = VT_ARRAY | VT_VARIANT;
    out->parray = array;
    return true;
}

template <class T>
QList<T> ListFromArray(SAFEARRAY* array)
{
    QList<T> items;
    // These starting bounds make the loop run zero times if no bounds can be read, just as for an
    // empty vector, whose upper bound is one below its lower. An array with bounds 1 to 3 gives
    // three items.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        T item{};
        // SafeArrayGetElement hands out a copy: for BSTR and VARIANT elements the caller of
        // ListFromArray owns each item and must free or clear it.
        SafeArrayGetElement(array, &i, &item);
        items.append(item);
    }
    return items;
}

// Takes only element types with a list form here; an array of another type, or a null one, gives
// false.
bool DBusFromArray(SAFEARRAY* array, IDBusObjectTable& objects, QVariant* out)
{
    VARTYPE vt = VT_EMPTY;
    if (!array || FAILED(SafeArrayGetVartype(array, &vt)))
        return false;
    switch (vt) {
    case VT_I2: *out = QVariant::fromValue(ListFromArray<SHORT>(array)); return true;
    case VT_I4: *out = QVariant::fromValue(ListFromArray<int>(array)); return true;
    case VT_R8: *out = QVariant::fromValue(ListFromArray<double>(array)); return true;
    case VT_BSTR: {
        QStringList items;
        for (BSTR item : ListFromArray<BSTR>(array)) {
            items.append(QStringFromBstr(item));
            SysFreeString(item);
        }
        *out = items;
        return true;
    }
    case VT_VARIANT: {
        QVariantList items;
        bool converted = true;
        // The loop runs on after a failed item, because each remaining copy still has to be
        // cleared; only the conversion itself is skipped.
        for (VARIANT item : ListFromArray<VARIANT>(array)) {
            QVariant value;
            converted = converted && DBusFromVariant(item, VT_VARIANT, objects, &value);
            // Converting as VT_VARIANT yields a QDBusVariant. It is unwrapped because Qt wraps
            // each element of a QVariantList itself when sending it as "av"; otherwise each would
            // be wrapped twice.
            items.append(value.value<QDBusVariant>().variant());
            VariantClear(&item);
        }
        *out = items;
        return converted;
    }
    default: return false;
    }
}

// The D-Bus value of a variant that already holds the type (not a VARIANT).
bool DBusFromScalar(const VARIANT& value, IDBusObjectTable& objects, QVariant* out)
{
    // R4 is widened to double, as D-Bus has no single-precision type. For an object, PathOf may
    // begin serving it, so this conversion can change the object table.
    switch (value.vt) {
    case VT_I2: *out = QVariant::fromValue(static_cast<short>(value.iVal)); return true;
    case VT_I4: *out = QVariant::fromValue(static_cast<int>(value.lVal)); return true;
    case VT_R4: *out = QVariant::fromValue(static_cast<double>(value.fltVal)); return true;
    case VT_R8: *out = QVariant::fromValue(value.dblVal); return true;
    case VT_BOOL: *out = QVariant::fromValue(value.boolVal != VARIANT_FALSE); return true;
    case VT_BSTR: *out = QStringFromBstr(value.bstrVal); return true;
    case VT_DISPATCH: *out = QVariant::fromValue(QDBusObjectPath(objects.PathOf(value.pdispVal))); return true;
    default: return false;
    }
}

} // namespace

bool VariantFromDBusVariant(const QVariant& inner, IDBusObjectTable& objects, VARIANT* out)
{
    // Initializes without clearing, so out must not own anything on entry. On failure it is still
    // VT_EMPTY, since the type is set only once a value is there.
    VariantInit(out);
    switch (inner.typeId()) {
    case QMetaType::Short:
        out->vt = VT_I2;
        out->iVal = inner.value<short>();
        return true;
    case QMetaType::Int:
        out->vt = VT_I4;
        out->lVal = inner.toInt();
        return true;
    case QMetaType::Double:
        out->vt = VT_R8;
        out->dblVal = inner.toDouble();
        return true;
    case QMetaType::Bool:
        out->vt = VT_BOOL;
        out->boolVal = inner.toBool() ? VARIANT_TRUE : VARIANT_FALSE;
        return true;
    case QMetaType::QString:
        out->vt = VT_BSTR;
        out->bstrVal = BstrFromQString(inner.toString());
        return true;
    default: break;
    }
    if (inner.canConvert<QDBusObjectPath>() && inner.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
        IDispatch* object = nullptr;
        if (!objects.ObjectAt(inner.value<QDBusObjectPath>().path(), &object))
            return false;
        // ObjectAt only lends the pointer; the added reference makes the VARIANT an owner, so that
        // VariantClear balances it. The path "/" gives a VT_DISPATCH holding null.
        if (object)
            object->AddRef();
        out->vt = VT_DISPATCH;
        out->pdispVal = object;
        return true;
    }
    // An array that Qt has not unpacked arrives as a QDBusArgument, to be read by its signature.
    if (inner.metaType() == QMetaType::fromType<QDBusArgument>())
        return ArrayFromDBus(inner.value<QDBusArgument>(), objects, out);
    return false;
}

bool VariantFromDBus(const QVariant& value, char vtsCode, IDBusObjectTable& objects, VARIANT* out)
{
    VariantInit(out);
    // The number of a by-value VTS code is used directly as its VARTYPE.
    const VARTYPE vt = static_cast<VARTYPE>(vtsCode);
    // A VARIANT parameter demands a D-Bus variant: a bare "i" is refused here, though the same
    // integer inside a "v" is accepted.
    if (vt == VT_VARIANT)
        return value.metaType() == QMetaType::fromType<QDBusVariant>() &&
               VariantFromDBusVariant(value.value<QDBusVariant>().variant(), objects, out);
    if (!VariantFromDBusVariant(value, objects, out))
        return false;
    // R4 travels as a double; interfaces as paths.
    if (vt == VT_R4 && out->vt == VT_R8)
        return SUCCEEDED(VariantChangeType(out, out, 0, VT_R4));
    // Only the tag changes: the union holds the same pointer, an IDispatch is an IUnknown, and the
    // reference already taken carries over.
    if (vt == VT_UNKNOWN && out->vt == VT_DISPATCH) {
        out->vt = VT_UNKNOWN;
        return true;
    }
    // Nothing is widened or narrowed here: a short ("n") for a VT_I4 parameter gives VT_I2, does
    // not match and is refused. The clear then frees any string, array or reference the value
    // brought.
    if (out->vt == vt)
        return true;
    VariantClear(out);
    return false;
}

bool DBusFromVariant(const VARIANT& value, VARTYPE vt, IDBusObjectTable& objects, QVariant* out)
{
    // A variant that refers to another is followed one step, so the tests below see the type of
    // the value itself.
    const VARIANT& held = (value.vt == (VT_BYREF | VT_VARIANT)) ? *value.pvarVal : value;
    if (vt == VT_VARIANT) {
        QVariant inner;
        if (held.vt & VT_ARRAY) {
            if (!DBusFromArray(held.parray, objects, &inner))
                return false;
        } else if (held.vt == VT_EMPTY || held.vt == VT_NULL || held.vt == VT_ERROR) {
            // D-Bus has no empty value: nothing is an empty list.
            inner = QVariantList();
        } else if (!DBusFromScalar(held, objects, &inner)) {
            return false;
        }
        *out = QVariant::fromValue(QDBusVariant(inner));
        return true;
    }
    if (held.vt == vt)
        return DBusFromScalar(held, objects, out);
    // The conversion goes into a separate variant, leaving the caller's value untouched. An I2 of
    // 5 wanted as VT_R8 becomes 5.0 and travels as "d".
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, &held, 0, vt)))
        return false;
    const bool done = DBusFromScalar(converted, objects, out);
    // Cleared only after the D-Bus value is made, which has its own copy of any text.
    VariantClear(&converted);
    return done;
}

} // namespace platform::com
