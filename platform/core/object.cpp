/*
 * Implements the run-time class tests and the per-module tables behind them. Registration fills
 * hash maps of classes, strings and resources, where a later entry replaces an earlier one with
 * the same key, and lookups return null on a miss. Kind tests start from an object's virtual
 * GetRuntimeClass and follow base pointers up to CObject, whose base is null.
 */
#include "object.h"

#include "platform/text/cp932.h"

#include <cstring>

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // The walk begins with the class itself, so a class counts as derived from itself. Descriptors
    // are compared by address, not by name.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return TRUE;
    return FALSE;
}

void CModuleState::AddClass(const CRuntimeClass* runtimeClass)
{
    m_classes[runtimeClass->m_lpszClassName] = runtimeClass;
}

const CRuntimeClass* CModuleState::FindClass(const char* className) const
{
    auto found = m_classes.find(className);
    return found == m_classes.end() ? nullptr : found->second;
}

void CModuleState::AddStrings(const CStringTableEntry* entries, size_t count)
{
    // Converting here lets FindString return a pointer into the stored text, with no conversion
    // per lookup.
    for (size_t i = 0; i < count; ++i)
        m_strings[entries[i].m_nID] = platform::text::Utf8ToCp932(entries[i].m_lpszUtf8);
}

const char* CModuleState::FindString(UINT id) const
{
    auto found = m_strings.find(id);
    return found == m_strings.end() ? nullptr : found->second.c_str();
}

namespace {

// The type fills the upper 32 bits and the identifier the lower: type 3, identifier 5 gives
// 0x0000000300000005.
ULONGLONG ResourceKey(UINT type, UINT id) { return (static_cast<ULONGLONG>(type) << 32) | id; }

} // namespace

void CModuleState::AddResources(const CResourceEntry* entries, size_t count)
{
    // The entry is copied but its m_pData pointer is shared, so the bytes must outlive the table.
    for (size_t i = 0; i < count; ++i)
        m_resources[ResourceKey(entries[i].m_nType, entries[i].m_nID)] = entries[i];
}

const CResourceEntry* CModuleState::FindResource(UINT type, UINT id) const
{
    auto found = m_resources.find(ResourceKey(type, id));
    return found == m_resources.end() ? nullptr : &found->second;
}

// The hidden function resolves to the copy in the module that contains this code, which is why
// other modules must call this wrapper.
CModuleState& AfxGetPlatformModuleState() { return AfxGetModuleState(); }

const CRuntimeClass* AfxFindRuntimeClass(const CModuleState& module, const char* className)
{
    if (const CRuntimeClass* found = module.FindClass(className))
        return found;
    return AfxGetPlatformModuleState().FindClass(className);
}

const CRuntimeClass* CObject::GetThisClass()
{
    static const CRuntimeClass runtimeClass{"CObject", static_cast<int>(sizeof(CObject)), kNoSchema, nullptr,
                                            nullptr};
    return &runtimeClass;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return GetThisClass(); }

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != kNoSchema; }
