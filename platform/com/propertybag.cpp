/*
 * Stores named variants in a vector searched from the front. Read and Write turn the UTF-16 name
 * into CP932 before comparing; Read copies a value out, and Write replaces the match or appends.
 */
#include "propertybag.h"

#include "platform/text/cp932.h"

#include <algorithm>

HRESULT CPropertyBag::QueryInterface(REFIID iid, void** object)
{
    return QuerySingleInterface(static_cast<IPropertyBag*>(this), IID_IPropertyBag, iid, object);
}

const VARIANT* CPropertyBag::Find(LPCTSTR name) const
{
    for (const auto& [key, value] : m_values)
        if (key.CompareNoCase(name) == 0)
            return &value;
    return nullptr;
}

HRESULT CPropertyBag::Read(LPCOLESTR name, VARIANT* value)
{
    if (!name || !value)
        return E_POINTER;
    const VARIANT* found = Find(platform::text::Utf16ToCp932(name).c_str());
    return found ? VariantCopy(value, found) : E_INVALIDARG;
}

HRESULT CPropertyBag::Write(LPCOLESTR name, VARIANT* value)
{
    if (!name || !value)
        return E_POINTER;
    const std::string key = platform::text::Utf16ToCp932(name);
    // Copied before the slot is touched, so a failed copy leaves the old value in place.
    COleVariant copy;
    if (HRESULT hr = VariantCopy(&copy, value); FAILED(hr))
        return hr;
    auto slot = std::find_if(m_values.begin(), m_values.end(),
                             [&](const auto& entry) { return entry.first.CompareNoCase(key.c_str()) == 0; });
    if (slot == m_values.end())
        slot = m_values.emplace(m_values.end(), CString(key.c_str()), COleVariant());
    slot->second.Clear();
    // The cast picks plain bitwise assignment, which takes over the detached string; hence the
    // Clear before it.
    static_cast<VARIANT&>(slot->second) = copy.Detach();
    return S_OK;
}
