/*
 * Presents a module's type library table as an ITypeLib whose entries are the table's
 * enumerations. The library object copies nothing: it keeps a reference to the table and locks the
 * module until its last release. GetTypeInfo passes table and index to CTypeInfo::ForEnum, and the
 * object that comes back can lead to a new library object over the module's table.
 */
#include "typelib.h"

#include "typeinfo.h"

#include "platform/text/cp932.h"

namespace platform::com {

void HandOutTexts(const char* name, const char* docString, BSTR* nameOut, BSTR* docStringOut)
{
    // A null text becomes a null BSTR, not an empty one. The strings are new, so the caller frees
    // them.
    const auto bstr = [](const char* utf8) { return utf8 ? BstrFromCString(text::Utf8ToCp932(utf8)) : nullptr; };
    if (nameOut)
        *nameOut = bstr(name);
    if (docStringOut)
        *docStringOut = bstr(docString);
}

} // namespace platform::com

CTypeLib::CTypeLib(const CTypeLibTable& table, COleModuleState& module) : m_table(table), m_module(module)
{
    m_module.Lock();
}

CTypeLib::~CTypeLib() { m_module.Unlock(); }

ITypeLib* CTypeLib::Of(const CTypeLibTable& table, COleModuleState& module) { return new CTypeLib(table, module); }

HRESULT CTypeLib::QueryInterface(REFIID iid, void** object)
{
    return QuerySingleInterface(static_cast<ITypeLib*>(this), IID_ITypeLib, iid, object);
}

ULONG CTypeLib::AddRef() { return ++m_nRefs; }

ULONG CTypeLib::Release()
{
    const ULONG refs = --m_nRefs;
    if (refs == 0)
        delete this;
    return refs;
}

UINT CTypeLib::GetTypeInfoCount() { return static_cast<UINT>(m_table.enums.size()); }

HRESULT CTypeLib::GetTypeInfo(UINT index, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    if (index >= m_table.enums.size())
        return TYPE_E_ELEMENTNOTFOUND;
    *info = CTypeInfo::ForEnum(m_table, index, m_module);
    return S_OK;
}

HRESULT CTypeLib::GetTypeInfoType(UINT index, TYPEKIND* kind)
{
    if (!kind)
        return E_POINTER;
    if (index >= m_table.enums.size())
        return TYPE_E_ELEMENTNOTFOUND;
    *kind = TKIND_ENUM;
    return S_OK;
}

HRESULT CTypeLib::GetDocumentation(INT index, BSTR* name, BSTR* docString)
{
    // -1 stands for the library itself; 0 and up are enumerations, so with 2 of them the valid
    // range is -1 to 1.
    if (index == -1) {
        platform::com::HandOutTexts(m_table.name, m_table.helpString, name, docString);
        return S_OK;
    }
    if (index < 0 || static_cast<size_t>(index) >= m_table.enums.size())
        return TYPE_E_ELEMENTNOTFOUND;
    const CTypeLibEnum& described = m_table.enums[static_cast<size_t>(index)];
    platform::com::HandOutTexts(described.name, described.helpString, name, docString);
    return S_OK;
}
