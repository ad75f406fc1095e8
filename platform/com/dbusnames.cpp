/*
 * Builds D-Bus names and type signatures from automation identifiers by plain text and table
 * mapping, keeping no state. An empty signature is the answer for a type without a mapping, so
 * callers must test for it.
 */
#include "dbusnames.h"

#include "dispatchmap.h"

namespace platform::com {

// A dot is only remembered, and written once the next element turns out not to begin with a digit.
// "A.2b-c" gives "A2b_c", "A..B" gives "A.B" and "1.Map" gives "_1.Map"; null gives an empty name.
QString DBusNameFromProgID(const char* progId)
{
    QString name;
    bool elementStart = true;
    for (const char* p = progId ? progId : ""; *p; ++p) {
        const char ch = *p;
        if (ch == '.') {
            elementStart = true;
            continue;
        }
        const bool digit = ch >= '0' && ch <= '9';
        const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
        if (elementStart) {
            if (!digit && !name.isEmpty())
                name += '.';
            else if (digit && name.isEmpty())
                name += '_';
            elementStart = false;
        }
        name += digit || letter ? QChar(ch) : QChar('_');
    }
    return name;
}

QString DBusErrorName(HRESULT hr)
{
    // The cast to DWORD keeps a negative HRESULT from printing with a minus sign; padding makes 1
    // read "E00000001".
    return QStringLiteral("Kiv.Automation.Error.E") +
           QString::number(static_cast<DWORD>(hr), 16).toUpper().rightJustified(8, QChar('0'));
}

QString DBusSignatureOfType(VARTYPE vt)
{
    switch (vt) {
    case VT_I2: return QStringLiteral("n");
    case VT_I4: return QStringLiteral("i");
    case VT_R4:
    case VT_R8: return QStringLiteral("d");
    case VT_BSTR: return QStringLiteral("s");
    case VT_DISPATCH:
    case VT_UNKNOWN: return QStringLiteral("o");
    case VT_BOOL: return QStringLiteral("b");
    case VT_VARIANT: return QStringLiteral("v");
    default: return {};
    }
}

QString DBusSignatureOfParam(char vtsCode)
{
    return DBusSignatureOfType(static_cast<VARTYPE>(vtsCode & ~kVtsByRef));
}

} // namespace platform::com
