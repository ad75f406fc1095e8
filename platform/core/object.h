#pragma once
// CObject and run-time classes: a class's name, schema and factory, so that
// an archive can write an object with its class and create it again by name.
//
// Run-time classes are registered per module (the program and each control
// module keep their own registry), because the program and the controls
// define different classes of the same name. Lookups by name search the
// calling module's registry and then the platform's own.

#include "wintypes.h"

#include <string>
#include <unordered_map>

class CArchive;
class CObject;

// Accept every stored schema and leave it to Serialize (GetObjectSchema).
constexpr UINT VERSIONABLE_SCHEMA = 0x80000000;
// Schema of a class that is not serialisable.
constexpr UINT kNoSchema = 0xFFFF;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

// One text of a module's string table as the build compiles it in: UTF-8,
// turned into the system's CP932 when it is registered.
struct CStringTableEntry {
    UINT m_nID;
    const char* m_lpszUtf8;
};

// One binary resource of a module as the build compiles it in: its type
// (RT_ICON, RT_GROUP_ICON, ...), identifier and bytes.
struct CResourceEntry {
    UINT m_nType;
    UINT m_nID;
    const BYTE* m_pData;
    DWORD m_nSize;
};

// What a module keeps for itself: its run-time classes by name, its string
// table and its binary resources by identifier (the program and the control
// modules have their own, and some identifiers differ between them).
// Filled while the module's static objects are built, read-only afterwards.
class CModuleState {
public:
    void AddClass(const CRuntimeClass* runtimeClass);
    const CRuntimeClass* FindClass(const char* className) const;

    void AddStrings(const CStringTableEntry* entries, size_t count);
    // The CP932 text, or null when the table has no such identifier.
    const char* FindString(UINT id) const;

    void AddResources(const CResourceEntry* entries, size_t count);
    // The resource, or null when the module has none of that type and
    // identifier.
    const CResourceEntry* FindResource(UINT type, UINT id) const;

private:
    std::unordered_map<std::string, const CRuntimeClass*> m_classes;
    std::unordered_map<UINT, std::string> m_strings;
    std::unordered_map<ULONGLONG, CResourceEntry> m_resources;
};

// The state of the module that calls it: hidden, so every shared object and
// the program get their own copy of the function and of its state.
[[gnu::visibility("hidden")]] inline CModuleState& AfxGetModuleState()
{
    static CModuleState state;
    return state;
}

// The platform library's own module state (its collection classes).
CModuleState& AfxGetPlatformModuleState();

// Finds a class by name in the given module, then in the platform's.
const CRuntimeClass* AfxFindRuntimeClass(const CModuleState& module, const char* className);

// Registers a class in the module whose code constructs this object; hidden
// for the same reason as AfxGetModuleState.
struct [[gnu::visibility("hidden")]] CClassRegistration {
    explicit CClassRegistration(const CRuntimeClass* runtimeClass) { AfxGetModuleState().AddClass(runtimeClass); }
};

// Registers a module's string table, built by the string-table generator
// into the module whose static objects run this; hidden as above.
struct [[gnu::visibility("hidden")]] CStringTableRegistration {
    CStringTableRegistration(const CStringTableEntry* entries, size_t count)
    {
        AfxGetModuleState().AddStrings(entries, count);
    }
};

// Registers a module's binary resources, built by the build's resource
// generators into the module whose static objects run this; hidden as above.
struct [[gnu::visibility("hidden")]] CResourceRegistration {
    CResourceRegistration(const CResourceEntry* entries, size_t count)
    {
        AfxGetModuleState().AddResources(entries, count);
    }
};

class CObject {
public:
    virtual ~CObject() = default;

    static const CRuntimeClass* GetThisClass();
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);

    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;
    BOOL IsSerializable() const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static const CRuntimeClass* GetThisClass();                                                    \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define KIV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, factory)                   \
    const CRuntimeClass* class_name::GetThisClass()                                                \
    {                                                                                              \
        static const CRuntimeClass runtimeClass{#class_name, static_cast<int>(sizeof(class_name)), \
                                                schema, factory, RUNTIME_CLASS(base_class_name)};  \
        return &runtimeClass;                                                                      \
    }                                                                                              \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return GetThisClass(); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    KIV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, kNoSchema, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject* class_name::CreateObject() { return new class_name; }                                 \
    KIV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, kNoSchema, &class_name::CreateObject)  \
    static const CClassRegistration kivClassRegistration_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                                      \
    CObject* class_name::CreateObject() { return new class_name; }                                 \
    KIV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, &class_name::CreateObject)     \
    static const CClassRegistration kivClassRegistration_##class_name(RUNTIME_CLASS(class_name));
