/*
 * Answers questions about a module's interfaces, classes and enumerations from its constant
 * tables. Three factory functions build the same class but fill different pointers: a member map,
 * up to two interface maps, or one enumeration, and the methods choose their answer by which of
 * these is set. An indexed question that does not fit the object's kind meets a null pointer or a
 * zero count and gives TYPE_E_ELEMENTNOTFOUND. Type information and library objects reached from
 * here are made new on request and lock the module themselves.
 */
#include "typeinfo.h"

#include "platform/text/cp932.h"

CTypeInfo::CTypeInfo(TYPEKIND kind, REFGUID guid, COleModuleState& module)
    : m_kind(kind), m_guid(guid), m_module(module)
{
    m_module.Lock();
}

CTypeInfo::~CTypeInfo() { m_module.Unlock(); }

ITypeInfo* CTypeInfo::ForInterface(const CDispatchMap& members, COleModuleState& module)
{
    auto* info = new CTypeInfo(TKIND_DISPATCH, members.m_iid, module);
    info->m_pMembers = &members;
    return info;
}

// The order of the two slots is a rule: GetImplTypeFlags takes index 0 for the dispatch interface
// and the one after it for the event source.
ITypeInfo* CTypeInfo::ForClass(REFCLSID clsid, const CDispatchMap& dispatch, const CDispatchMap* events,
                               COleModuleState& module)
{
    auto* info = new CTypeInfo(TKIND_COCLASS, clsid, module);
    info->m_pInterfaces[info->m_nInterfaces++] = &dispatch;
    if (events)
        info->m_pInterfaces[info->m_nInterfaces++] = events;
    return info;
}

// The index is used unchecked, so the caller must keep it below enums.size(), as
// CTypeLib::GetTypeInfo does.
ITypeInfo* CTypeInfo::ForEnum(const CTypeLibTable& library, UINT index, COleModuleState& module)
{
    auto* info = new CTypeInfo(TKIND_ENUM, GUID_NULL, module);
    info->m_pEnum = &library.enums[index];
    info->m_nEnumIndex = index;
    return info;
}

HRESULT CTypeInfo::QueryInterface(REFIID iid, void** object)
{
    return QuerySingleInterface(static_cast<ITypeInfo*>(this), IID_ITypeInfo, iid, object);
}

ULONG CTypeInfo::AddRef() { return ++m_nRefs; }

ULONG CTypeInfo::Release()
{
    // The count is taken once from the decrement itself: after delete, m_nRefs no longer exists,
    // and before it another thread may change it.
    const ULONG refs = --m_nRefs;
    if (refs == 0)
        delete this;
    return refs;
}

HRESULT CTypeInfo::GetTypeAttr(TYPEATTR* attr)
{
    if (!attr)
        return E_POINTER;
    *attr = {m_guid, m_kind, static_cast<WORD>(m_pMembers ? m_pMembers->m_nCount : 0),
             static_cast<WORD>(m_nInterfaces), static_cast<WORD>(m_pEnum ? m_pEnum->constants.size() : 0)};
    return S_OK;
}

HRESULT CTypeInfo::GetFuncDesc(UINT index, FUNCDESC* desc)
{
    if (!desc)
        return E_POINTER;
    if (!m_pMembers || index >= m_pMembers->m_nCount)
        return TYPE_E_ELEMENTNOTFOUND;
    *desc = m_pMembers->m_pEntries[index].Describe();
    return S_OK;
}

HRESULT CTypeInfo::GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids)
{
    if (m_pMembers)
        return m_pMembers->GetIDsOfNames(names, count, ids);
    if (!ids)
        return E_INVALIDARG;
    // An enumeration's constants by name, without regard to case.
    if (m_pEnum && count > 0 && names && names[0]) {
        const CString wanted = platform::com::CStringFromBstr(names[0]);
        for (size_t i = 0; i < m_pEnum->constants.size(); ++i) {
            if (wanted.CompareNoCase(platform::text::Utf8ToCp932(m_pEnum->constants[i].name).c_str()) == 0) {
                // The id is the constant's position, which GetVarDesc takes back as index and
                // GetDocumentation as memid. Further names cannot belong to a constant, so three
                // names give its position, then DISPID_UNKNOWN twice, with DISP_E_UNKNOWNNAME.
                ids[0] = static_cast<MEMBERID>(i);
                for (UINT j = 1; j < count; ++j)
                    ids[j] = DISPID_UNKNOWN;
                return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
            }
        }
    }
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT CTypeInfo::GetImplTypeFlags(UINT index, int* flags)
{
    if (!flags)
        return E_POINTER;
    if (index >= m_nInterfaces)
        return TYPE_E_ELEMENTNOTFOUND;
    *flags = index == 0 ? IMPLTYPEFLAG_FDEFAULT : IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE;
    return S_OK;
}

HRESULT CTypeInfo::GetRefTypeInfoOfImplType(UINT index, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    if (index >= m_nInterfaces)
        return TYPE_E_ELEMENTNOTFOUND;
    *info = ForInterface(*m_pInterfaces[index], m_module);
    return S_OK;
}

HRESULT CTypeInfo::GetVarDesc(UINT index, VARDESC* desc)
{
    if (!desc)
        return E_POINTER;
    if (!m_pEnum || index >= m_pEnum->constants.size())
        return TYPE_E_ELEMENTNOTFOUND;
    const CTypeLibConstant& constant = m_pEnum->constants[index];
    desc->memid = static_cast<MEMBERID>(index);
    // The name points into the module's table and is not a copy, so it is good only while the
    // module stays loaded and must not be freed.
    desc->lpszName = constant.name;
    VariantInit(&desc->varValue);
    desc->varValue.vt = VT_I4;
    desc->varValue.lVal = constant.value;
    return S_OK;
}

HRESULT CTypeInfo::GetDocumentation(MEMBERID memid, BSTR* name, BSTR* docString)
{
    // MEMBERID_NIL asks about the type itself. It is -1, so it must be tested before the range
    // check below, which refuses negative ids.
    if (memid == MEMBERID_NIL) {
        if (!m_pEnum)
            return TYPE_E_ELEMENTNOTFOUND;
        platform::com::HandOutTexts(m_pEnum->name, m_pEnum->helpString, name, docString);
        return S_OK;
    }
    if (m_pEnum) {
        if (memid < 0 || static_cast<size_t>(memid) >= m_pEnum->constants.size())
            return TYPE_E_ELEMENTNOTFOUND;
        platform::com::HandOutTexts(m_pEnum->constants[static_cast<size_t>(memid)].name, nullptr, name, docString);
        return S_OK;
    }
    const CDispatchEntry* entry = m_pMembers ? m_pMembers->Find(memid) : nullptr;
    if (!entry)
        return TYPE_E_ELEMENTNOTFOUND;
    if (name)
        *name = platform::com::BstrFromCString(entry->m_lpszName);
    if (docString)
        *docString = nullptr;
    return S_OK;
}

HRESULT CTypeInfo::GetContainingTypeLib(ITypeLib** library, UINT* index)
{
    if (!library)
        return E_POINTER;
    *library = nullptr;
    const CTypeLibTable* table = m_module.GetTypeLib();
    if (!table)
        return TYPE_E_LIBNOTREGISTERED;
    *library = CTypeLib::Of(*table, m_module);
    // An interface or class is not in the library's list, so it reports the position one past the
    // end: with 3 enumerations that is 3, which CTypeLib::GetTypeInfo refuses.
    if (index)
        *index = m_pEnum ? m_nEnumIndex : static_cast<UINT>(table->enums.size());
    return S_OK;
}
