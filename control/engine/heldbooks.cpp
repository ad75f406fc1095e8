#include "heldbooks.h"

#include "kivmapsite.h"

namespace vstrnct2 {

CKivBook* CHeldBooks::Open(const char* code)
{
    // Books of a shelf that has gone went with it.
    if (m_module.GetShelfSerial() != m_nShelf) {
        m_codes.clear();
        m_nShelf = m_module.GetShelfSerial();
    }
    CKivBook* const book = m_module.OpenBook(code);
    if (book)
        m_codes.emplace_back(code);
    return book;
}

void CHeldBooks::ReleaseAll()
{
    if (m_module.GetShelfSerial() == m_nShelf)
        for (const CString& code : m_codes)
            m_module.ReleaseBook(code);
    m_codes.clear();
}

} // namespace vstrnct2
