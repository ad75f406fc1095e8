#pragma once
// CTypeInfo: type information read from a module's dispatch tables, for an
// interface (its members) or for a creatable class (its dispatch interface
// and, when it fires events, its event interface), or from its type
// library's table, for an enumeration (its constants). It holds the module
// while it lives, because its texts are the module's. Reference counted;
// safe to release from any thread.

#include "dispatchmap.h"
#include "olemodule.h"
#include "typelib.h"

#include <atomic>

class CTypeInfo final : public ITypeInfo {
public:
    // Each gives a new object with one reference.
    static ITypeInfo* ForInterface(const CDispatchMap& members, COleModuleState& module);
    static ITypeInfo* ForClass(REFCLSID clsid, const CDispatchMap& dispatch, const CDispatchMap* events,
                               COleModuleState& module);
    static ITypeInfo* ForEnum(const CTypeLibTable& library, UINT index, COleModuleState& module);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeAttr(TYPEATTR* attr) override;
    HRESULT GetFuncDesc(UINT index, FUNCDESC* desc) override;
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override;
    HRESULT GetImplTypeFlags(UINT index, int* flags) override;
    HRESULT GetRefTypeInfoOfImplType(UINT index, ITypeInfo** info) override;
    HRESULT GetVarDesc(UINT index, VARDESC* desc) override;
    HRESULT GetDocumentation(MEMBERID memid, BSTR* name, BSTR* docString) override;
    HRESULT GetContainingTypeLib(ITypeLib** library, UINT* index) override;

private:
    CTypeInfo(TYPEKIND kind, REFGUID guid, COleModuleState& module);
    ~CTypeInfo();

    const TYPEKIND m_kind;
    const GUID m_guid;
    COleModuleState& m_module;
    std::atomic<ULONG> m_nRefs{1};
    const CDispatchMap* m_pMembers = nullptr;
    // A class's interfaces: the dispatch interface, then the event interface.
    const CDispatchMap* m_pInterfaces[2] = {};
    UINT m_nInterfaces = 0;
    // An enumeration: its place in its library.
    const CTypeLibEnum* m_pEnum = nullptr;
    UINT m_nEnumIndex = 0;
};
