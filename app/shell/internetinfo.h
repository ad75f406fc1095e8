#pragma once
// The internet information items of a region: the services its launcher
// list names (a text file, one item's menu text a line), in the order
// of the list. Item i has the menu command 41561 + i and the information
// channel button 41301 + i.
// Safe from any thread.

#include "platform/core/wintypes.h"

#include <vector>

enum : UINT {
    ID_INTERNET_INFO_HOLDER = 41560,  // the menu's place of the items while there are none
    ID_INTERNET_INFO_FIRST = 41561,
    ID_INTERNET_INFO_BUTTON_FIRST = 41301,
};
inline constexpr int kInternetInfoItemCount = 9, kTrafficInfoItem = 0;
// The picture of the information channel's highway toll button (41310).
enum : UINT { IDB_HIGHWAY_TOLL_BUTTON = 340 };
enum : UINT {
    ID_TRAFFIC_INFO = ID_INTERNET_INFO_FIRST + kTrafficInfoItem,
    ID_TRAFFIC_INFO_BUTTON = ID_INTERNET_INFO_BUTTON_FIRST + kTrafficInfoItem,
};

// The menu text of an item (CP932).
const char* InternetInfoText(int nItem);
// The bitmap of an item's button on the information channel; 0 for no item.
UINT InternetInfoBitmap(int nItem);
// The items the launcher list at the stored path names, in its order; none
// when it cannot be read. A line that names no item is passed over; a
// last line without its end counts like the others.
std::vector<int> ReadLauncherList(const char* path);
