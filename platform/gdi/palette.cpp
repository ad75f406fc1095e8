/*
 * Holds a palette as a plain vector of entries, where an empty vector means not created.
 */
#include "palette.h"

#include <algorithm>

BOOL CPalette::CreatePalette(const LOGPALETTE* logPalette)
{
    // The bound on palNumEntries keeps the copy inside the palPalEntry array.
    if (IsCreated() || !logPalette || logPalette->palVersion != 0x300 || logPalette->palNumEntries == 0 ||
        logPalette->palNumEntries > std::size(logPalette->palPalEntry))
        return FALSE;
    m_entries.assign(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
    return TRUE;
}

BOOL CPalette::DeleteObject()
{
    const bool created = IsCreated();
    m_entries.clear();
    return created ? TRUE : FALSE;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const
{
    if (!entries || start >= m_entries.size())
        return 0;
    // The check above keeps this subtraction from wrapping; with 256 entries, start 250 and count
    // 10 copy 6.
    const UINT copied = std::min<UINT>(count, static_cast<UINT>(m_entries.size()) - start);
    std::copy_n(m_entries.begin() + start, copied, entries);
    return copied;
}
