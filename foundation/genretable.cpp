/*
 * Keeps genre styles in an ordered map that owns them, with a default under code 0 and stock
 * styles from 1 up. Lookups fall back through parent codes and remember their last answer in a raw
 * pointer into the map, so whatever changes the map must clear that pointer first.
 */
#include "genretable.h"

#include "platform/core/exceptions.h"

CGenreTable::CGenreTable(const CString& stockFilePath, StockAreaStyle areaStyle)
    : m_strStockFilePath(stockFilePath), m_areaStyle(areaStyle)
{
    EnterDefault();
    LoadStockFile();
}

CGenreTable::~CGenreTable() = default;

std::unique_ptr<CGenreTable> CGenreTable::Copy() const
{
    // The empty path keeps the constructor from reading a file; the real path is set afterwards.
    auto copy = std::make_unique<CGenreTable>(CString(), m_areaStyle);
    copy->m_strStockFilePath = m_strStockFilePath;
    for (const auto& [code, style] : m_styles)
        copy->SetAt(new CGenreStyle(*style), code);
    return copy;
}

void CGenreTable::ResetToDefault()
{
    m_pLastStyle = nullptr;
    m_styles.clear();
    EnterDefault();
    LoadStockFile();
}

void CGenreTable::SetAt(CGenreStyle* style, LONGLONG code)
{
    style->m_llCode = code;
    // The remembered answer may be a borrowed ancestor's style, so even entering a new code can
    // make it wrong.
    m_pLastStyle = nullptr;
    std::unique_ptr<CGenreStyle>& entry = m_styles[code];
    // Entering the pointer already held must not delete it.
    if (entry.get() != style)
        entry.reset(style);
}

BOOL CGenreTable::Contains(LONGLONG code) const { return m_styles.count(code) != 0; }

BOOL CGenreTable::Remove(LONGLONG code)
{
    if (code == 0)
        return FALSE;
    m_pLastStyle = nullptr;
    return m_styles.erase(code) != 0;
}

CGenreStyle& CGenreTable::Lookup(LONGLONG code) const
{
    if (m_pLastStyle && m_llLastCode == code)
        return *m_pLastStyle;
    auto found = m_styles.find(code);
    // Cannot fail: the parent code is either one held or 0, and code 0 is always held.
    if (found == m_styles.end())
        found = m_styles.find(GetParentCode(code));
    m_llLastCode = code;
    m_pLastStyle = found->second.get();
    return *m_pLastStyle;
}

LONGLONG CGenreTable::GetParentCode(LONGLONG code) const
{
    for (int k = 6; k >= 1; --k) {
        const LONGLONG divisor = LONGLONG{1} << (8 * k);
        if (divisor > code)
            continue;
        // Drops high bytes first: 0x030201 tries 0x0201, then 0x01, then gives 0. A negative code
        // is below every divisor and gives 0 at once.
        if (Contains(code % divisor))
            return code % divisor;
    }
    return 0;
}

void CGenreTable::EnterDefault() { SetAt(new CGenreStyle, 0); }

void CGenreTable::LoadStockFile()
{
    m_strLoadError.Empty();
    if (m_strStockFilePath.IsEmpty())
        return;
    try {
        LONGLONG code = 1;
        // The whole file is read before the first style is entered, so a read failure leaves the
        // default alone.
        for (const CGenreStyle& style : ReadGenreStockFile(m_strStockFilePath, m_areaStyle))
            SetAt(new CGenreStyle(style), code++);
    } catch (const CFileException& error) {
        m_strLoadError = error.what();
    }
}
