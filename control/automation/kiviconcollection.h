#pragma once
// The icons of a map control as its IconCollect property hands them to
// hosts: the engine's named icon cache (built-in icons first), to which a
// host adds icon files by path or URL, whose icons it takes as icon
// handles at 16 or 32 pixels, and which it walks by position.
// The engine owns the cache; the collection reaches it through its link,
// so one a host keeps after the control ended answers 0.
// Made by the control for its engine, which holds it; reference counted,
// on the user-interface thread.

#include "kivcollection.h"

namespace vstrnct2 {

class CKivIconCollection : public CAutomationObject {
    DECLARE_DISPATCH_MAP()
public:
    explicit CKivIconCollection(CKivObjectLinkPtr link);

private:
    // The number of icons in the cache.
    LONG GetCount() const;
    // The new icon's id (the lowest free one below 10000), the file read
    // (or, for a URL, fetched in the background); 0 when it cannot be
    // opened or no id is free. A name with "://" is a URL, any other a
    // local path.
    LONG RegisterIcon(LPCTSTR iconFile);
    // The icon of the id nearest to 16 x 16 pixels (type 1, itSmall) or
    // 32 x 32 (any other type) as an icon handle, its size written out;
    // 0, the sizes untouched, for an unknown id.
    OLE_HANDLE GetIcon(LONG iconId, SHORT iconType, LONG* width, LONG* height);
    // The id at the position of the ascending id list; 0 outside it.
    LONG IconID(LONG index) const;

    // Null once the control ended.
    CNamedIconCache* Cache() const;

    CKivObjectLinkPtr m_pLink;
};

} // namespace vstrnct2
