#pragma once
// What the module probe (moduleprobe_ids.h) answers alike in both modules,
// compiled into each: the shared data built, and an area's book opened and
// released through the module object, with the count of its openings read
// from the shelf's entry. Probed gives the module object (Object()) and an
// area's entry on its shelf (Entry(code): m_nRefs, m_pBook; null for an
// unknown area or no shelf). The module's own probe adds what only its
// edition has, and lists MODULE_PROBE_METHODS in its dispatch map.

#include "controlcore/module/moduleprobe_ids.h"

#include "platform/com/automationobject.h"

#include <algorithm>
#include <vector>

template <class Probed>
class CModuleProbeBase : public CAutomationObject {
protected:
    BOOL InitSharedData() { return Probed::Object().InitSharedData(); }
    LONG OpenBook(LPCTSTR code)
    {
        const void* book = Probed::Object().OpenBook(code);
        if (!book)
            return 0;
        auto seen = std::find(m_books.begin(), m_books.end(), book);
        if (seen == m_books.end())
            seen = m_books.insert(m_books.end(), book);
        return static_cast<LONG>(seen - m_books.begin()) + 1;
    }
    BOOL ReleaseBook(LPCTSTR code) { return Probed::Object().ReleaseBook(code); }
    LONG BookOpenings(LPCTSTR code)
    {
        const auto* entry = Probed::Entry(code);
        return entry ? entry->m_nRefs : -1;
    }
    BOOL BookLoaded(LPCTSTR code)
    {
        const auto* entry = Probed::Entry(code);
        return entry && entry->m_pBook;
    }

private:
    std::vector<const void*> m_books;  // in the order first seen
};

#define MODULE_PROBE_METHODS(theClass)                                                                             \
    DISP_FUNCTION_ID(theClass, "InitSharedData", dispidInitSharedData, InitSharedData, VT_BOOL, VTS_NONE)          \
    DISP_FUNCTION_ID(theClass, "OpenBook", dispidOpenBook, OpenBook, VT_I4, VTS_BSTR)                              \
    DISP_FUNCTION_ID(theClass, "ReleaseBook", dispidReleaseBook, ReleaseBook, VT_BOOL, VTS_BSTR)                   \
    DISP_FUNCTION_ID(theClass, "BookOpenings", dispidBookOpenings, BookOpenings, VT_I4, VTS_BSTR)                  \
    DISP_FUNCTION_ID(theClass, "BookLoaded", dispidBookLoaded, BookLoaded, VT_BOOL, VTS_BSTR)
