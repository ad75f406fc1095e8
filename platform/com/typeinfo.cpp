#include "typeinfo.h"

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

ITypeInfo* CTypeInfo::ForClass(REFCLSID clsid, const CDispatchMap& dispatch, const CDispatchMap* events,
                               COleModuleState& module)
{
    auto* info = new CTypeInfo(TKIND_COCLASS, clsid, module);
    info->m_pInterfaces[info->m_nInterfaces++] = &dispatch;
    if (events)
        info->m_pInterfaces[info->m_nInterfaces++] = events;
    return info;
}

HRESULT CTypeInfo::QueryInterface(REFIID iid, void** object)
{
    return QuerySingleInterface(static_cast<ITypeInfo*>(this), IID_ITypeInfo, iid, object);
}

ULONG CTypeInfo::AddRef() { return ++m_nRefs; }

ULONG CTypeInfo::Release()
{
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
             static_cast<WORD>(m_nInterfaces)};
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
