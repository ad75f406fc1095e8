/*
 * Turns a position's two stored 32-bit values into a CLatLong; the overload for row fields turns
 * nulls away, then hands over to the integer one.
 */
#include "storedposition.h"

#include "foundation/arcmsec.h"
#include "foundation/dblatlong.h"
#include "platform/dao/daofields.h"

bool DecodeStoredPosition(DWORD first, DWORD second, CLatLong& position)
{
    ULONGLONG decoded = 0;
    if (!DecodeDbLatLong(first, second, decoded))
        return false;
    // The low half of the decoded value is passed first, the high half second.
    position = MsecToLatLong(static_cast<LONG>(decoded & 0xFFFFFFFF), static_cast<LONG>(decoded >> 32));
    return true;
}

bool DecodeStoredPosition(const COleVariant& first, const COleVariant& second, CLatLong& position)
{
    if (first.vt == VT_NULL || second.vt == VT_NULL)
        return false;
    return DecodeStoredPosition(static_cast<DWORD>(FieldLong(first)), static_cast<DWORD>(FieldLong(second)), position);
}
