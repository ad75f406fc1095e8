#pragma once
// Stands in for the shared genre table (CGenreStyle, CGenreTable and the
// style stock file reader) until it lands in this folder.
// A genre code's bytes are a path from the lowest byte upwards; a code the
// table lacks borrows the record of its nearest parent held, in the end the
// default record under code 0. The table owns its records.
// One thread at a time.

#include "platform/core/cstring.h"
#include "platform/core/wintypes.h"

#include <map>
#include <memory>

// Pen, brush and hatch of a genre's lines or areas; fill styles as the
// control numbers them (10: hatched over what lies below).
struct CGenreDrawStyle {
    COLORREF m_crLine = RGB(0, 0, 255);
    int m_nLineWidth = 2;
    int m_nPenStyle = 0;
    COLORREF m_crFill = RGB(0, 0, 255);
    int m_nFillStyle = 10;
    COLORREF m_crHatch = RGB(0, 0, 255);
};

class CGenreStyle {
public:
    void SetName(const CString& name) { m_strName = name; }
    void SetIconName(const CString& name) { m_strIconName = name; }

    LONGLONG m_nCode = 0;
    CString m_strName = "Default";
    COLORREF m_crText = RGB(255, 0, 0);
    int m_nTextStyle = 2;
    CString m_strIconName = "none";
    int m_nIcon = 0;
    int m_nIconSize = 32;
    int m_nTextSize = 12;
    CGenreDrawStyle m_lineStyle;
    CGenreDrawStyle m_areaStyle;
};

class CGenreTable {
public:
    CGenreTable() { Reset(); }

    // Empties the table but for a new default record under code 0.
    void Reset();
    BOOL Exists(LONGLONG code) const { return m_records.count(code) != 0; }
    // The nearest parent held (code mod 256^k, k from 6 down to 1); 0 when none.
    LONGLONG FindParent(LONGLONG code) const;
    CGenreStyle* Lookup(LONGLONG code) const;
    // Takes the record, which replaces the one held for the code.
    void SetAt(std::unique_ptr<CGenreStyle> record, LONGLONG code);

private:
    std::map<LONGLONG, std::unique_ptr<CGenreStyle>> m_records;
};
