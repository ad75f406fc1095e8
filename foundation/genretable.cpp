#include "genretable.h"

void CGenreTable::Reset()
{
    m_records.clear();
    m_records[0] = std::make_unique<CGenreStyle>();
}

LONGLONG CGenreTable::FindParent(LONGLONG code) const
{
    for (int k = 6; k >= 1; --k) {
        const LONGLONG modulus = LONGLONG{1} << (8 * k);
        if (modulus > code)
            continue;
        if (Exists(code % modulus))
            return code % modulus;
    }
    return 0;
}

CGenreStyle* CGenreTable::Lookup(LONGLONG code) const
{
    auto found = m_records.find(code);
    if (found == m_records.end())
        found = m_records.find(FindParent(code));
    return found == m_records.end() ? nullptr : found->second.get();
}

void CGenreTable::SetAt(std::unique_ptr<CGenreStyle> record, LONGLONG code)
{
    record->m_nCode = code;
    m_records[code] = std::move(record);
}
