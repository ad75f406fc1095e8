#pragma once
// CPropertyBag: a property bag in memory, the place where a host keeps a
// control's saved properties (IPersistPropertyBag) between a Save and a
// Load. Names compare without regard to case and keep the case they were
// first written with. Its owner keeps it (on the stack or as a member):
// references to it are not counted and never delete it. One thread at a
// time.

#include "ipersist.h"
#include "olevariant.h"

#include "platform/core/cstring.h"

#include <utility>
#include <vector>

class CPropertyBag : public IPropertyBag {
public:
    CPropertyBag() = default;
    CPropertyBag(const CPropertyBag&) = delete;
    CPropertyBag& operator=(const CPropertyBag&) = delete;
    ~CPropertyBag() = default;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT Read(LPCOLESTR name, VARIANT* value) override;
    HRESULT Write(LPCOLESTR name, VARIANT* value) override;

    // The value kept under the name (CP932), or null.
    const VARIANT* Find(LPCTSTR name) const;

private:
    std::vector<std::pair<CString, COleVariant>> m_values;
};
