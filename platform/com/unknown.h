#pragma once
// The root interface of every component object, and the class factory that
// a module hands out for each class it can create. Interfaces are abstract
// classes; an object lives while references to it are held and deletes
// itself when the last one is released, so it is never deleted through an
// interface pointer.

#include "guid.h"

inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IUnknown {
public:
    // The interface named by iid with one reference added, or
    // E_NOINTERFACE and a null pointer.
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
public:
    // A new object of the factory's class; outer must be null (objects are
    // not aggregated).
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    // Keeps the module loaded while locked, whether or not objects exist.
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() = default;
};

// QueryInterface of an object that has one interface besides IUnknown, at
// the address of self.
inline HRESULT QuerySingleInterface(IUnknown* self, REFIID own, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == own) {
        self->AddRef();
        *object = self;
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}
