/*
 * Translates between item numbers, menu texts and button bitmaps: two tables share one index, and
 * the list reader finds an item's number by comparing each line with the same texts the menu
 * shows.
 */
#include "internetinfo.h"

#include "foundation/listline.h"
#include "platform/core/stdiofile.h"
#include "platform/text/cp932.h"

#include <string>

namespace {

// The position is the item number added to the command and button IDs, so the traffic entry must
// stay first to match kTrafficInfoItem.
constexpr const char* kTexts[kInternetInfoItemCount] = {
    "ATIS交通情報",   "ｱﾒﾀﾞｽ気象情報",   "ｳﾞｨｽﾄﾗｰﾉﾌｫｰﾗﾑ", "地価情報", "ro1000v(ﾌﾞﾗｳｻﾞ)",
    "ro1000v(地図)", "駅前探険倶楽部", "地理情報事典",     "ﾅﾋﾞｹﾞｰｼｮﾝ情報",
};

// Same order as kTexts; the IDs are not consecutive, so item 2 gives 344 and item 3 gives 339.
constexpr UINT kBitmaps[kInternetInfoItemCount] = {343, 342, 344, 339, 338, 337, 336, 341, 345};

} // namespace

UINT InternetInfoBitmap(int nItem) { return nItem >= 0 && nItem < kInternetInfoItemCount ? kBitmaps[nItem] : 0; }

const char* InternetInfoText(int nItem)
{
    return nItem >= 0 && nItem < kInternetInfoItemCount ? platform::text::Cp932Literal(kTexts[nItem]).c_str() : "";
}

std::vector<int> ReadLauncherList(const char* path)
{
    std::vector<int> items;
    CStdioFile file;
    if (!path || !*path || !file.Open(path, CFile::modeRead | CFile::typeText))
        return items;
    try {
        char buffer[256];
        // The rest of a line longer than 255 bytes is no line of its own.
        while (ReadListLine(file, buffer, sizeof buffer)) {
            // Compared without its end, so a last line without one counts.
            std::string line = buffer;
            // Takes off "\r\n" as well as a lone "\n"; a blank line becomes empty and matches no
            // item.
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            for (int item = 0; item < kInternetInfoItemCount; ++item)
                if (line == InternetInfoText(item)) {
                    // A text that appears on two lines is added twice.
                    items.push_back(item);
                    break;
                }
        }
    } catch (const CException&) {
        // A read that fails midway drops the items already found, so callers never get part of a
        // list.
        items.clear();
    }
    return items;
}
