// The module probe (moduleprobe_ids.h), compiled into vstrnct2.ocx in test
// builds: the module object's operations by dispatch identifier, for a
// test host that has only the module's entry points.

#include "control/module/moduleprobe_ids.h"

#include "control/automation/kivcontrolmodule.h"
#include "control/engine/kivareaholder.h"
#include "control/engine/kivbookcatalog.h"
#include "control/engine/kivbookshelf.h"
#include "control/engine/kivcatalogentry.h"

#include "foundation/kivbook.h"
#include "platform/com/automationobject.h"
#include "platform/com/objectfactory.h"

#include <algorithm>
#include <vector>

namespace vstrnct2 {

class CKivModuleProbe : public CAutomationObject, private CKivAreaHolder {
    DECLARE_OLECREATE_EX(CKivModuleProbe)
    DECLARE_DISPATCH_MAP()
public:
    ~CKivModuleProbe() override
    {
        if (m_strHeld.IsEmpty())
            return;
        Module().RemoveAreaHolder(this);
        CloseArea();
    }

private:
    static CKivControlModule& Module() { return *GetControlModule(); }

    static CKivCatalogEntry* Entry(const CString& code)
    {
        const CKivBookShelf* shelf = Module().GetBookShelf();
        if (!shelf)
            return nullptr;
        CKivCatalogEntry* entry = shelf->m_pInstalled->Find(code);
        return entry ? entry : shelf->m_pAdded->Find(code);
    }

    BOOL InitSharedData() { return Module().InitSharedData(); }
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
        const CKivCatalogEntry* entry = Entry(code);
        return entry ? entry->m_nRefs : -1;
    }
    BOOL BookLoaded(LPCTSTR code)
    {
        const CKivCatalogEntry* entry = Entry(code);
        return entry && entry->m_pBook;
    }
    void SetEdition(LPCTSTR name) { Module().SetEdition(name); }
    void ReloadSharedData() { Module().ReloadSharedData(); }
    CString InstalledAreas()
    {
        CString codes;
        if (const CKivBookShelf* shelf = Module().GetBookShelf()) {
            CStringArray names;
            shelf->m_pInstalled->CopyNames(names);
            for (const CString& name : names)
                codes += name + " ";
        }
        return codes;
    }
    BOOL HoldArea(LPCTSTR code)
    {
        if (!m_strHeld.IsEmpty())
            return FALSE;
        m_strHeld = code;
        Module().AddAreaHolder(this);
        ReopenArea();
        return m_pHeld != nullptr;
    }
    CString HeldTitle() { return m_pHeld ? m_pHeld->m_strTitle : CString(); }

    void CloseArea() override
    {
        if (m_pHeld)
            Module().ReleaseBook(m_strHeld);
        m_pHeld = nullptr;
    }
    void ReopenArea() override { m_pHeld = Module().OpenBook(m_strHeld); }

    std::vector<const CKivBook*> m_books;  // in the order first seen
    CString m_strHeld;
    CKivBook* m_pHeld = nullptr;
};

BEGIN_DISPATCH_MAP(CKivModuleProbe, IID_DKivModuleProbe2)
    DISP_FUNCTION_ID(CKivModuleProbe, "InitSharedData", dispidInitSharedData, InitSharedData, VT_BOOL, VTS_NONE)
    DISP_FUNCTION_ID(CKivModuleProbe, "OpenBook", dispidOpenBook, OpenBook, VT_I4, VTS_BSTR)
    DISP_FUNCTION_ID(CKivModuleProbe, "ReleaseBook", dispidReleaseBook, ReleaseBook, VT_BOOL, VTS_BSTR)
    DISP_FUNCTION_ID(CKivModuleProbe, "BookOpenings", dispidBookOpenings, BookOpenings, VT_I4, VTS_BSTR)
    DISP_FUNCTION_ID(CKivModuleProbe, "BookLoaded", dispidBookLoaded, BookLoaded, VT_BOOL, VTS_BSTR)
    DISP_FUNCTION_ID(CKivModuleProbe, "SetEdition", dispidSetEdition, SetEdition, VT_EMPTY, VTS_BSTR)
    DISP_FUNCTION_ID(CKivModuleProbe, "ReloadSharedData", dispidReloadSharedData, ReloadSharedData, VT_EMPTY,
                     VTS_NONE)
    DISP_FUNCTION_ID(CKivModuleProbe, "InstalledAreas", dispidInstalledAreas, InstalledAreas, VT_BSTR, VTS_NONE)
    DISP_FUNCTION_ID(CKivModuleProbe, "HoldArea", dispidHoldArea, HoldArea, VT_BOOL, VTS_BSTR)
    DISP_FUNCTION_ID(CKivModuleProbe, "HeldTitle", dispidHeldTitle, HeldTitle, VT_BSTR, VTS_NONE)
END_DISPATCH_MAP()

IMPLEMENT_OLECREATE_EX(CKivModuleProbe, "KIVTEST.ModuleProbe2", CLSID_KivModuleProbe2)

// Never registered, so that the module's registration is what it ships.
BOOL CKivModuleProbe::CKivModuleProbeFactory::UpdateRegistry(BOOL) { return TRUE; }

} // namespace vstrnct2
