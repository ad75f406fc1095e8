#pragma once
// COleObjectFactory: the class factory of one creatable class of a module,
// a static object that registers itself in its module's state. It creates
// the class's objects for DllGetClassObject's callers and writes or removes
// the class's registry entries (UpdateRegistry, which each class writes
// with the registration helpers of registration.h). References to a factory
// keep its module loaded.
//
//   class CMyCtrl : public CAutomationObject {
//       DECLARE_OLECREATE_EX(CMyCtrl)
//       ...
//   };
//   IMPLEMENT_OLECREATE_EX(CMyCtrl, "MYCTRL.MyCtrl.1", CLSID_MyCtrl)
//   BOOL CMyCtrl::CMyCtrlFactory::UpdateRegistry(BOOL bRegister) { ... }

#include "olemodule.h"
#include "unknown.h"

#include "platform/core/cstring.h"

class COleObjectFactory : public IClassFactory {
public:
    // create gives a new object with one reference, as its IUnknown.
    using PfnCreateObject = IUnknown* (*)();

    COleObjectFactory(REFCLSID clsid, PfnCreateObject create, LPCTSTR progID,
                      COleModuleState& module = AfxGetOleModuleState());
    virtual ~COleObjectFactory();
    COleObjectFactory(const COleObjectFactory&) = delete;
    COleObjectFactory& operator=(const COleObjectFactory&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT LockServer(BOOL lock) override;

    REFCLSID GetClassID() const { return m_clsid; }
    LPCTSTR GetProgID() const { return m_strProgID; }

    // Writes (TRUE) or removes (FALSE) the class's registry entries.
    virtual BOOL UpdateRegistry(BOOL bRegister) = 0;
    // Every factory of the module, in the order they were built; stops at
    // the first that fails.
    static BOOL UpdateRegistryAll(BOOL bRegister, COleModuleState& module = AfxGetOleModuleState());

protected:
    COleModuleState& m_module;
    const CLSID m_clsid;
    const PfnCreateObject m_pfnCreate;
    const CString m_strProgID;
};

#define DECLARE_OLECREATE_EX(class_name)                                                           \
public:                                                                                            \
    class class_name##Factory : public COleObjectFactory {                                         \
    public:                                                                                        \
        using COleObjectFactory::COleObjectFactory;                                                \
        BOOL UpdateRegistry(BOOL bRegister) override;                                              \
    };                                                                                             \
    static class_name##Factory factory;                                                            \
    static IUnknown* CreateOleObject();                                                            \
    BOOL GetClassID(CLSID* clsid) const override;

#define IMPLEMENT_OLECREATE_EX(class_name, external_name, clsid)                                   \
    IUnknown* class_name::CreateOleObject() { return static_cast<IDispatch*>(new class_name); }    \
    class_name::class_name##Factory class_name::factory(clsid, &class_name::CreateOleObject, external_name); \
    BOOL class_name::GetClassID(CLSID* pClsid) const                                               \
    {                                                                                              \
        *pClsid = factory.GetClassID();                                                            \
        return TRUE;                                                                               \
    }
