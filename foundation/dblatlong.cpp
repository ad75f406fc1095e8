#include "dblatlong.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr DbLatLongTables kSearchDbTables = {
#include "resources/searchdb/dblatlongtables.inc"
};

constexpr int kNotFound = -1;

int SearchFrom(const DbLatLongTables& tables, BYTE stored, int first)
{
    for (int place = first; place < 256; ++place)
        if (tables.search[place] == stored)
            return place;
    return kNotFound;
}

int ProgramPlace(const DbLatLongTables& tables, BYTE stored)
{
    return SearchFrom(tables, stored, 0);
}

// Each stored byte's place as the program finds it (the first place) or
// as the control does (0 for the byte 0, else the first place after 0), so
// that decoding a column looks its bytes up instead of searching.
struct PlaceIndex {
    int place[256];
};

PlaceIndex IndexPlaces(const DbLatLongTables& tables, bool control)
{
    PlaceIndex index;
    std::fill(std::begin(index.place), std::end(index.place), kNotFound);
    for (int place = 255; place >= (control ? 1 : 0); --place)
        index.place[tables.search[place]] = place;
    if (control)
        index.place[0] = 0;
    return index;
}

// The index of the tables, kept for the system's own; scratch holds any
// other's.
const PlaceIndex& Places(const DbLatLongTables& tables, bool control, PlaceIndex& scratch)
{
    if (&tables == &kSearchDbTables) {
        static const PlaceIndex program = IndexPlaces(kSearchDbTables, false);
        static const PlaceIndex controls = IndexPlaces(kSearchDbTables, true);
        return control ? controls : program;
    }
    scratch = IndexPlaces(tables, control);
    return scratch;
}

BYTE ByteOf(DWORD value, int index)
{
    return static_cast<BYTE>(value >> (8 * index));
}

DWORD FromBytes(BYTE highest, BYTE high, BYTE low, BYTE lowest)
{
    return static_cast<DWORD>(highest) << 24 | static_cast<DWORD>(high) << 16 | static_cast<DWORD>(low) << 8 |
           lowest;
}

bool Decode(DWORD a, DWORD b, ULONGLONG& decoded, const DbLatLongTables& tables, bool control)
{
    PlaceIndex scratch;
    const PlaceIndex& places = Places(tables, control, scratch);
    // A[i] and B[i]: byte i of each column (0 the lowest), substituted.
    BYTE A[4];
    BYTE B[4];
    for (int i = 0; i < 4; ++i) {
        const int placeA = places.place[ByteOf(a, i)];
        const int placeB = places.place[ByteOf(b, i)];
        if (placeA == kNotFound || placeB == kNotFound)
            return false;
        A[i] = tables.output[placeA];
        B[i] = tables.output[placeB];
    }
    const DWORD first = FromBytes(A[0], B[1], A[2], B[3]);
    const DWORD second = FromBytes(A[1], B[2], B[0], A[3]);
    decoded = first | static_cast<ULONGLONG>(second) << 32;
    return true;
}

// The stored byte that substitutes to value: one whose first place in the
// search table holds value in the output table.
int StoredByte(const DbLatLongTables& tables, BYTE value)
{
    for (int place = 0; place < 256; ++place)
        if (tables.output[place] == value && ProgramPlace(tables, tables.search[place]) == place)
            return tables.search[place];
    return kNotFound;
}

} // namespace

const DbLatLongTables& SearchDbTables()
{
    return kSearchDbTables;
}

bool DecodeDbLatLong(DWORD a, DWORD b, ULONGLONG& decoded, const DbLatLongTables& tables)
{
    return Decode(a, b, decoded, tables, false);
}

bool DecodeDbLatLongControl(DWORD a, DWORD b, ULONGLONG& decoded, const DbLatLongTables& tables)
{
    return Decode(a, b, decoded, tables, true);
}

bool EncodeDbLatLong(DWORD first, DWORD second, DWORD& a, DWORD& b, const DbLatLongTables& tables)
{
    // The inverse of the shuffle: which byte of which column each decoded
    // byte comes from.
    const BYTE A[4] = {ByteOf(first, 3), ByteOf(second, 3), ByteOf(first, 1), ByteOf(second, 0)};
    const BYTE B[4] = {ByteOf(second, 1), ByteOf(first, 2), ByteOf(second, 2), ByteOf(first, 0)};
    BYTE storedA[4];
    BYTE storedB[4];
    for (int i = 0; i < 4; ++i) {
        const int byteA = StoredByte(tables, A[i]);
        const int byteB = StoredByte(tables, B[i]);
        if (byteA == kNotFound || byteB == kNotFound)
            return false;
        storedA[i] = static_cast<BYTE>(byteA);
        storedB[i] = static_cast<BYTE>(byteB);
    }
    a = FromBytes(storedA[3], storedA[2], storedA[1], storedA[0]);
    b = FromBytes(storedB[3], storedB[2], storedB[1], storedB[0]);
    return true;
}
