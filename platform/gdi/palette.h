#pragma once
// A logical palette: a table of up to 256 colours that 8-bit pictures index.
// There is no palette hardware here, so a palette is only its table;
// realising one changes nothing.
// One thread at a time per object.

#include "gdiobject.h"

#include <vector>

class CPalette : public CGdiObject {
public:
    // Version 0x300 with 1 to 256 entries; anything else is refused.
    BOOL CreatePalette(const LOGPALETTE* logPalette);
    BOOL DeleteObject() override;

    bool IsCreated() const { return !m_entries.empty(); }
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    // Copies up to count entries from start; returns how many were copied.
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;

private:
    std::vector<PALETTEENTRY> m_entries;
};
