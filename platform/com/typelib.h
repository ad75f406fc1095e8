#pragma once
// A module's type library: the table a module declares (its name, help
// string and enumerations, each with its help string and its constants in
// the library's order) and CTypeLib, the ITypeLib a host reaches from any
// of the module's type information (ITypeInfo::GetContainingTypeLib).
// The tables are constant and live as long as the module; CTypeLib holds
// the module while it lives. Reference counted; safe to release from any
// thread.

#include "idispatch.h"
#include "olemodule.h"

#include <atomic>
#include <span>

// Texts are UTF-8, as the sources write them.
struct CTypeLibConstant {
    const char* name;
    LONG value;
};

struct CTypeLibEnum {
    const char* name;
    const char* helpString;  // null: none
    std::span<const CTypeLibConstant> constants;
};

struct CTypeLibTable {
    const char* name;
    const char* helpString;
    std::span<const CTypeLibEnum> enums;
};

// Made among the module's static objects: the module's type library is the
// table from then on.
class CTypeLibDeclaration {
public:
    explicit CTypeLibDeclaration(const CTypeLibTable& table, COleModuleState& module = AfxGetOleModuleState())
    {
        module.SetTypeLib(&table);
    }
};

class CTypeLib final : public ITypeLib {
public:
    // A new object with one reference.
    static ITypeLib* Of(const CTypeLibTable& table, COleModuleState& module);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    UINT GetTypeInfoCount() override;
    HRESULT GetTypeInfo(UINT index, ITypeInfo** info) override;
    HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) override;
    HRESULT GetDocumentation(INT index, BSTR* name, BSTR* docString) override;

private:
    CTypeLib(const CTypeLibTable& table, COleModuleState& module);
    ~CTypeLib();

    const CTypeLibTable& m_table;
    COleModuleState& m_module;
    std::atomic<ULONG> m_nRefs{1};
};

namespace platform::com {

// A name and a help string (UTF-8, null for none) handed out as BSTRs where
// the caller asked for them.
void HandOutTexts(const char* name, const char* docString, BSTR* nameOut, BSTR* docStringOut);

} // namespace platform::com
