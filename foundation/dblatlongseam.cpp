#include "dblatlongseam.h"

// SEAM: a byte substitution of its own (x XOR 0x5A) in place of the
// format's tables, with the byte order of the format.

namespace {

BYTE Substitute(BYTE x) { return static_cast<BYTE>(x ^ 0x5A); }
BYTE Byte(DWORD value, int index) { return static_cast<BYTE>(value >> (8 * index)); }
DWORD Join(BYTE b3, BYTE b2, BYTE b1, BYTE b0)
{
    return (DWORD(b3) << 24) | (DWORD(b2) << 16) | (DWORD(b1) << 8) | b0;
}

} // namespace

bool DecodeDbLatLong(DWORD a, DWORD b, ULONGLONG& decoded)
{
    const BYTE A3 = Substitute(Byte(a, 3)), A2 = Substitute(Byte(a, 2)), A1 = Substitute(Byte(a, 1)),
               A0 = Substitute(Byte(a, 0));
    const BYTE B3 = Substitute(Byte(b, 3)), B2 = Substitute(Byte(b, 2)), B1 = Substitute(Byte(b, 1)),
               B0 = Substitute(Byte(b, 0));
    decoded = Join(A0, B1, A2, B3) | (ULONGLONG(Join(A1, B2, B0, A3)) << 32);
    return true;
}

bool EncodeDbLatLong(DWORD first, DWORD second, DWORD& a, DWORD& b)
{
    // first = A0 B1 A2 B3, second = A1 B2 B0 A3 (bytes from the most
    // significant); the substitution is its own inverse.
    const BYTE A0 = Byte(first, 3), B1 = Byte(first, 2), A2 = Byte(first, 1), B3 = Byte(first, 0);
    const BYTE A1 = Byte(second, 3), B2 = Byte(second, 2), B0 = Byte(second, 1), A3 = Byte(second, 0);
    a = Join(Substitute(A3), Substitute(A2), Substitute(A1), Substitute(A0));
    b = Join(Substitute(B3), Substitute(B2), Substitute(B1), Substitute(B0));
    return true;
}
