/*
 * Keeps icons as heap pictures in one process-wide handle table that owns them. LoadIcon picks an
 * image from a group and passes its bytes to CreateIconFromResourceEx, which decodes and perhaps
 * scales them; CreateIconFromImage then stores the result. DestroyIcon ends the picture's life.
 */
#include "icon.h"

#include "icondecoder.h"

#include "platform/core/handletable.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace {

// Built at first use, so it does not depend on the order in which static objects are initialised.
CHandleTable<QImage>& IconTable()
{
    static CHandleTable<QImage> table;
    return table;
}

} // namespace

HICON CreateIconFromImage(const QImage& image)
{
    if (image.isNull())
        return 0;
    // The conversion gives each stored picture the same 32-bit format with alpha.
    return IconTable().Add(new QImage(image.convertToFormat(QImage::Format_ARGB32)));
}

HICON CreateIconFromResourceEx(const BYTE* presbits, DWORD dwResSize, BOOL fIcon, DWORD dwVer, int cxDesired,
                               int cyDesired, UINT)
{
    if (!fIcon || dwVer != kIconFormatVersion)
        return 0;
    const QImage image = platform::gdi::DecodeIconImage(presbits, dwResSize);
    // A picture that failed to decode goes this way too, and CreateIconFromImage turns it into 0.
    if (image.isNull() || cxDesired <= 0 || cyDesired <= 0 ||
        (cxDesired == image.width() && cyDesired == image.height()))
        return CreateIconFromImage(image);
    // Fast scaling repeats or drops pixels without blending, so the mask's edges stay hard.
    return CreateIconFromImage(image.scaled(cxDesired, cyDesired, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

HICON LoadIcon(const CModuleState& module, UINT nID)
{
    // A group's directory: a 6-byte header whose count is at offset 4, then
    // 14-byte entries of width, height (0 for 256), ... and at offset 12 the
    // identifier of the image's RT_ICON resource.
    constexpr DWORD kHeader = 6;
    constexpr DWORD kEntry = 14;
    const CResourceEntry* group = module.FindResource(RT_GROUP_ICON, nID);
    if (!group || group->m_nSize < kHeader)
        return 0;
    const BYTE* bytes = group->m_pData;
    // The count is held to the entries that fit: a group of 34 bytes has room for (34 - 6) / 14 =
    // 2, even if it claims 5.
    const DWORD count = std::min<DWORD>(bytes[4] | (bytes[5] << 8), (group->m_nSize - kHeader) / kEntry);
    int best = -1;
    int bestDistance = 0;
    for (DWORD i = 0; i < count; ++i) {
        const BYTE* entry = bytes + kHeader + kEntry * i;
        const int width = entry[0] ? entry[0] : 256;
        const int height = entry[1] ? entry[1] : 256;
        const int distance = std::abs(width - 32) + std::abs(height - 32);
        // Sizes 16 x 16 and 48 x 48 are both 32 away; the strict comparison keeps whichever is
        // listed first.
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    if (best < 0)
        return 0;
    const BYTE* entry = bytes + kHeader + kEntry * static_cast<DWORD>(best);
    const CResourceEntry* image = module.FindResource(RT_ICON, entry[12] | (entry[13] << 8));
    return image ? CreateIconFromResourceEx(image->m_pData, image->m_nSize, TRUE, kIconFormatVersion, 0, 0,
                                            LR_DEFAULTCOLOR)
                 : 0;
}

BOOL DestroyIcon(HICON icon)
{
    QImage* const image = IconTable().Lookup(icon);
    if (!image)
        return FALSE;
    // Taken out of the table before the delete, so the handle never leads to a freed picture.
    IconTable().Remove(icon);
    delete image;
    return TRUE;
}

namespace platform::gdi {

// The table keeps ownership: the pointer is good only until DestroyIcon is called for the handle.
const QImage* GetIconImage(HICON icon) { return IconTable().Lookup(icon); }

} // namespace platform::gdi
