// The module probe (controlcore/module/moduleprobe.h), compiled into
// vstrnct2.ocx in test builds, with what only this edition's module object
// has: the edition that merges another installation's books, a reload of
// the shared data, and an engine's hold on an area across a reload.

#include "controlcore/module/moduleprobe.h"

#include "control/automation/kivcontrolmodule.h"
#include "control/engine/kivareaholder.h"
#include "control/engine/kivbookcatalog.h"
#include "control/engine/kivbookshelf.h"
#include "control/engine/kivcatalogentry.h"

#include "foundation/kivbook.h"
#include "platform/com/objectfactory.h"

namespace vstrnct2 {

struct CProbedModule {
    static CKivControlModule& Object() { return *GetControlModule(); }
    // An installed area hides an added one of the same code, as the added list is searched only
    // when the first search finds nothing. Null means no shelf or an unknown code.
    static CKivCatalogEntry* Entry(const CString& code)
    {
        const CKivBookShelf* shelf = Object().GetBookShelf();
        if (!shelf)
            return nullptr;
        CKivCatalogEntry* entry = shelf->m_pInstalled->Find(code);
        return entry ? entry : shelf->m_pAdded->Find(code);
    }
};

class CKivModuleProbe : public CModuleProbeBase<CProbedModule>, private CKivAreaHolder {
    DECLARE_OLECREATE_EX(CKivModuleProbe)
    DECLARE_DISPATCH_MAP()
public:
    ~CKivModuleProbe() override
    {
        // A code is kept even when its book did not open, so this tests for the registration, not
        // for a book.
        if (m_strHeld.IsEmpty())
            return;
        // The module was given a plain pointer to this probe, so it must drop it before the object
        // goes.
        Module().RemoveAreaHolder(this);
        CloseArea();
    }

private:
    static CKivControlModule& Module() { return CProbedModule::Object(); }

    void SetEdition(LPCTSTR name) { Module().SetEdition(name); }
    void ReloadSharedData() { Module().ReloadSharedData(); }
    // With KIV900 alone installed the result is "KIV900 "; no shelf and an empty one both give "".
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
    // One hold for the probe's lifetime: the code is never cleared, so a second call is refused
    // even if the first found no book.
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

    // The code stays for ReopenArea to use. Clearing the pointer makes a repeated call release
    // nothing and HeldTitle answer "" meanwhile.
    void CloseArea() override
    {
        if (m_pHeld)
            Module().ReleaseBook(m_strHeld);
        m_pHeld = nullptr;
    }
    // Overwrites the pointer without releasing it, so it must follow CloseArea or a first hold;
    // otherwise one opening would never be given back.
    void ReopenArea() override { m_pHeld = Module().OpenBook(m_strHeld); }

    CString m_strHeld;
    // Null before a hold, between close and reopen, and when the open found no book.
    CKivBook* m_pHeld = nullptr;
};

BEGIN_DISPATCH_MAP(CKivModuleProbe, IID_DKivModuleProbe)
    MODULE_PROBE_METHODS(CKivModuleProbe)
    DISP_FUNCTION_ID(CKivModuleProbe, "SetEdition", dispidSetEdition, SetEdition, VT_EMPTY, VTS_BSTR)
    DISP_FUNCTION_ID(CKivModuleProbe, "ReloadSharedData", dispidReloadSharedData, ReloadSharedData, VT_EMPTY,
                     VTS_NONE)
    DISP_FUNCTION_ID(CKivModuleProbe, "InstalledAreas", dispidInstalledAreas, InstalledAreas, VT_BSTR, VTS_NONE)
    DISP_FUNCTION_ID(CKivModuleProbe, "HoldArea", dispidHoldArea, HoldArea, VT_BOOL, VTS_BSTR)
    DISP_FUNCTION_ID(CKivModuleProbe, "HeldTitle", dispidHeldTitle, HeldTitle, VT_BSTR, VTS_NONE)
END_DISPATCH_MAP()

IMPLEMENT_OLECREATE_EX(CKivModuleProbe, "KIVTEST.ModuleProbe", CLSID_KivModuleProbe)

// Never registered, so that the module's registration is what it ships.
BOOL CKivModuleProbe::CKivModuleProbeFactory::UpdateRegistry(BOOL) { return TRUE; }

} // namespace vstrnct2
