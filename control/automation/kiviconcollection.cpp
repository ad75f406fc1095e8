/*
 * Lets hosts add, fetch and enumerate the icons in the engine's cache. Each call asks Cache() anew
 * and keeps no pointer, so cutting the link takes effect at the next call.
 */
#include "kiviconcollection.h"

#include "control/engine/iconcache.h"
#include "control/engine/kivmapengine.h"

#include "platform/core/exceptions.h"
#include "resources/vstrnct2ocx/controlguids.h"

#include <cstring>

namespace vstrnct2 {

namespace {

constexpr SHORT itSmall = 1;
constexpr int kSmallSide = 16;
constexpr int kLargeSide = 32;

} // namespace

// Id 0 marks the default member, so a script that indexes the collection directly, as in icons(3),
// calls IconID(3).
BEGIN_DISPATCH_MAP(CKivIconCollection, DIID__DKivIconCollection)
    DISP_PROPERTY_EX_ID(CKivIconCollection, "Count", 1, GetCount, SetNotSupported, VT_I4)
    DISP_FUNCTION_ID(CKivIconCollection, "RegisterIcon", 101, RegisterIcon, VT_I4, VTS_BSTR)
    DISP_FUNCTION_ID(CKivIconCollection, "GetIcon", 102, GetIcon, VT_I4, VTS_I4 VTS_I2 VTS_PI4 VTS_PI4)
    DISP_FUNCTION_ID(CKivIconCollection, "IconID", 103, IconID, VT_I4, VTS_I4)
    DISP_FUNCTION_ID(CKivIconCollection, "_IconID", 0, IconID, VT_I4, VTS_I4)
END_DISPATCH_MAP()

CKivIconCollection::CKivIconCollection(CKivObjectLinkPtr link) : m_pLink(std::move(link)) {}

CNamedIconCache* CKivIconCollection::Cache() const
{
    const CKivMapEngine* engine = m_pLink->GetEngine();
    return engine ? engine->GetIconCache() : nullptr;
}

LONG CKivIconCollection::GetCount() const
{
    const CNamedIconCache* cache = Cache();
    return cache ? static_cast<LONG>(cache->m_aIconIds.size()) : 0;
}

// The file is read as a local one (the flag of the registration) unless
// its name is a URL: a local read of a URL could only fail.
LONG CKivIconCollection::RegisterIcon(LPCTSTR iconFile)
{
    CNamedIconCache* const cache = Cache();
    if (!cache || !iconFile)
        return 0;
    // The colon in "C:\icons\a.ico" is not followed by two slashes, so that path stays local.
    const BOOL local = std::strstr(iconFile, "://") ? FALSE : TRUE;
    // A file that fails to open becomes the answer 0 here; exceptions of other types still reach
    // the caller.
    try {
        return static_cast<LONG>(cache->AddIcon(iconFile, "", local, nullptr));
    } catch (const CFileException&) {
        return 0;
    }
}

OLE_HANDLE CKivIconCollection::GetIcon(LONG iconId, SHORT iconType, LONG* width, LONG* height)
{
    CNamedIconCache* const cache = Cache();
    if (!cache)
        return 0;
    // Types 0 and 2 both ask for 32, as only 1 selects 16.
    const int side = iconType == itSmall ? kSmallSide : kLargeSide;
    const CIconRecord* icon = cache->GetIcon(static_cast<DWORD>(iconId), side, side);
    if (!icon)
        return 0;
    // Either pointer may be null. The sizes are those of the icon found, which can differ from the
    // side asked for.
    if (width)
        *width = icon->m_nWidth;
    if (height)
        *height = icon->m_nHeight;
    return static_cast<OLE_HANDLE>(icon->m_hIcon);
}

LONG CKivIconCollection::IconID(LONG index) const
{
    const CNamedIconCache* cache = Cache();
    return cache ? static_cast<LONG>(cache->GetIconID(index)) : 0;
}

} // namespace vstrnct2
