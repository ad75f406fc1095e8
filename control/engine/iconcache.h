#pragma once
// The second-edition control's icon caches: the foundation's caches, with
// the control's ways into them. A cache is made with or without a notify
// window (nothing is posted until one is set); hosts enumerate the icons by
// position in the ascending id list; an icon is chosen by the wanted size
// as the nearest, smaller images included (the program's cache passes over
// images smaller both ways); there is no fetch by image index.
// Owned by the control's icon collection and its engine; user-interface
// thread only.

#include "foundation/iconcache.h"

#include <concepts>

namespace vstrnct2 {

template <typename Base>
class CControlIconCache : public Base {
public:
    CControlIconCache() : Base(nullptr) {}
    explicit CControlIconCache(CWnd* pNotifyWnd) : Base(pNotifyWnd) {}

    // The id at the position of the ascending id list; 0 for a position
    // outside it.
    DWORD GetIconID(int nPosition) const
    {
        if (nPosition < 0 || static_cast<size_t>(nPosition) >= this->m_aIconIds.size())
            return 0;
        return this->m_aIconIds[static_cast<size_t>(nPosition)];
    }

    // The record of the image nearest to cx by cy by whole distance, the
    // earlier winning ties; the default record while the icons are not
    // made; null for an unknown id.
    const CIconRecord* GetIcon(DWORD nIconId, int cx, int cy, SIZE* pSize = nullptr)
    {
        return this->GetNearestIcon(nIconId, cx, cy, pSize, FALSE);
    }

    // The same for the id a name stands for; null for an unknown name.
    const CIconRecord* GetIcon(const char* lpszName, int cx, int cy, SIZE* pSize = nullptr)
        requires std::derived_from<Base, ::CNamedIconCache>
    {
        const auto found = this->m_mapNames.find(lpszName ? lpszName : "");
        return found == this->m_mapNames.end() ? nullptr : GetIcon(found->second, cx, cy, pSize);
    }

private:
    using Base::GetBestIcon;
};

using CIconCache = CControlIconCache<::CIconCache>;
using CNamedIconCache = CControlIconCache<::CNamedIconCache>;

} // namespace vstrnct2
