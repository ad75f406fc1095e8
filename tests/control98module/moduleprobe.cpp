// The module probe (moduleprobe_ids.h), compiled into vstrn98.ocx in test
// builds: the module object's operations by dispatch identifier, for a
// test host that has only the module's entry points.

#include "control98module/moduleprobe_ids.h"

#include "control98/kivbookcatalog.h"
#include "control98/kivbookentry.h"
#include "control98/kivbookshelf.h"
#include "control98/kivcontrolmodule.h"

#include "platform/com/automationobject.h"
#include "platform/com/objectfactory.h"
#include "platform/win/wnd.h"

#include <algorithm>
#include <vector>

namespace control98 {

class CKivModuleProbe : public CAutomationObject {
    DECLARE_OLECREATE_EX(CKivModuleProbe)
    DECLARE_DISPATCH_MAP()

private:
    static CKivControlModule& Module() { return *GetControlModule(); }

    static CKivBookEntry* Entry(const CString& code)
    {
        const CKivBookShelf* shelf = Module().GetBookShelf();
        if (!shelf)
            return nullptr;
        CKivBookEntry* entry = shelf->m_pInstalled->Lookup(code);
        return entry ? entry : shelf->m_pUser->Lookup(code);
    }

    LONG OpenBook(LPCTSTR code)
    {
        const CKivBook* book = Module().OpenBook(code);
        if (!book)
            return 0;
        auto seen = std::find(m_books.begin(), m_books.end(), book);
        if (seen == m_books.end())
            seen = m_books.insert(m_books.end(), book);
        return static_cast<LONG>(seen - m_books.begin()) + 1;
    }
    BOOL ReleaseBook(LPCTSTR code) { return Module().ReleaseBook(code); }
    LONG BookOpenings(LPCTSTR code)
    {
        const CKivBookEntry* entry = Entry(code);
        return entry ? entry->m_nRefs : -1;
    }
    BOOL BookLoaded(LPCTSTR code)
    {
        const CKivBookEntry* entry = Entry(code);
        return entry && entry->m_pBook;
    }
    void AddControlWindow(LONG hWnd) { Module().AddControlWindow(CWnd::FromHandle(static_cast<HWND>(hWnd))); }
    void RemoveControlWindow(LONG hWnd) { Module().RemoveControlWindow(CWnd::FromHandle(static_cast<HWND>(hWnd))); }
    void BroadcastRedraw() { Module().BroadcastRedraw(); }

    std::vector<const CKivBook*> m_books;  // in the order first seen
};

BEGIN_DISPATCH_MAP(CKivModuleProbe, IID_DKivModuleProbe)
    DISP_FUNCTION_ID(CKivModuleProbe, "OpenBook", dispidOpenBook, OpenBook, VT_I4, VTS_BSTR)
    DISP_FUNCTION_ID(CKivModuleProbe, "ReleaseBook", dispidReleaseBook, ReleaseBook, VT_BOOL, VTS_BSTR)
    DISP_FUNCTION_ID(CKivModuleProbe, "BookOpenings", dispidBookOpenings, BookOpenings, VT_I4, VTS_BSTR)
    DISP_FUNCTION_ID(CKivModuleProbe, "BookLoaded", dispidBookLoaded, BookLoaded, VT_BOOL, VTS_BSTR)
    DISP_FUNCTION_ID(CKivModuleProbe, "AddControlWindow", dispidAddControlWindow, AddControlWindow, VT_EMPTY, VTS_I4)
    DISP_FUNCTION_ID(CKivModuleProbe, "RemoveControlWindow", dispidRemoveControlWindow, RemoveControlWindow, VT_EMPTY,
                     VTS_I4)
    DISP_FUNCTION_ID(CKivModuleProbe, "BroadcastRedraw", dispidBroadcastRedraw, BroadcastRedraw, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

IMPLEMENT_OLECREATE_EX(CKivModuleProbe, "KIVTEST.ModuleProbe", CLSID_KivModuleProbe)

// Never registered, so that the module's registration is what it ships.
BOOL CKivModuleProbe::CKivModuleProbeFactory::UpdateRegistry(BOOL) { return TRUE; }

} // namespace control98
