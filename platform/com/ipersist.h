#pragma once
// Property persistence: an object saves its properties to a property bag,
// by name, and loads them from one (IPersistPropertyBag); the bag belongs
// to whoever keeps the data. These interfaces are shaped after the original
// platform's but keep only what this system needs.

#include "unknown.h"
#include "variant.h"

inline constexpr IID IID_IPropertyBag{0x55272A00, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
inline constexpr IID IID_IPersistPropertyBag{
    0x37D84F60, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};

class IPropertyBag : public IUnknown {
public:
    // A copy of the named value into value (VariantInit'ed by the caller);
    // E_INVALIDARG when the bag has none.
    virtual HRESULT Read(LPCOLESTR name, VARIANT* value) = 0;
    // Keeps a copy of the value under the name.
    virtual HRESULT Write(LPCOLESTR name, VARIANT* value) = 0;

protected:
    ~IPropertyBag() = default;
};

class IPersistPropertyBag : public IUnknown {
public:
    // The properties take their defaults.
    virtual HRESULT InitNew() = 0;
    // A property refused while loading gives its error; those before it
    // stay loaded.
    virtual HRESULT Load(IPropertyBag* bag) = 0;
    // clearDirty: the object counts as unchanged afterwards. Every property
    // is written, whatever saveAll asks.
    virtual HRESULT Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) = 0;
    // S_OK when the object changed since it was loaded, made or saved with
    // clearDirty; S_FALSE otherwise.
    virtual HRESULT IsDirty() = 0;

protected:
    ~IPersistPropertyBag() = default;
};
