#include "contextmenus.h"

#include "menubuilder.h"

namespace {

constexpr MenuLine kMapMenu[] = {
    {0, 0, "ﾎﾟｯﾌﾟｱｯﾌﾟ"},
    {1, 32895, "ｾﾝﾀﾘﾝｸﾞ"},
    {1, 0, nullptr},
    {1, kContextAreaFirst, "dummy_area"},
    {1, kContextLayerFirst, "dummy_layer"},
    {1, 0, nullptr},
    {1, 32776, "位置図をこの場所に移動する"},
};

// The objects' menus; the bookmark list puts its offer in front.
constexpr MenuLine kSearchTextLines[] = {
    {0, 0, "検索ﾃｷｽﾄﾎﾟｯﾌﾟｱｯﾌﾟ"},
    {1, 32795, "ｺﾋﾟｰ(&C)"},
    {1, 41100, "検索文字削除(&D)"},
};

constexpr MenuLine kAllResultsLines[] = {
    {0, 0, "全件検索ﾃｷｽﾄﾎﾟｯﾌﾟｱｯﾌﾟ"},
    {1, 32795, "ｺﾋﾟｰ(&C)"},
};

// Besides the copy, the points' menu takes the mark off the point the
// registration dialog marked.
constexpr MenuLine kCustomDataLines[] = {
    {0, 0, "ｶｽﾀﾑﾃﾞｰﾀﾎﾟｯﾌﾟｱｯﾌﾟ"},
    {1, 32795, "ｺﾋﾟｰ(&C)"},
    {1, 41112, "ﾏｰｸを消す(&M)"},
};

constexpr MenuLine kSingleLinkLines[] = {
    {0, 0, "ｲﾝﾀｰﾈｯﾄﾃﾞｰﾀﾎﾟｯﾌﾟｱｯﾌﾟ"},
    {1, 32796, "接続(&J)   "},
};

// The links take the place of 41200.
constexpr MenuLine kLinksLines[] = {
    {0, 0, "ﾏｽﾀｰｲﾝﾀｰﾈｯﾄﾃﾞｰﾀﾎﾟｯﾌﾟｱｯﾌﾟ"},
    {1, 41200, "dummy_link"},
};

} // namespace

bool LoadContextMenu(CMenu& menu, UINT nIDResource)
{
    if (nIDResource == kMapContextMenu)
        return BuildMenu(menu, kMapMenu);
    if (nIDResource == kSearchTextMenu)
        return BuildMenu(menu, kSearchTextLines);
    if (nIDResource == kAllResultsMenu)
        return BuildMenu(menu, kAllResultsLines);
    if (nIDResource == kCustomDataMenu)
        return BuildMenu(menu, kCustomDataLines);
    if (nIDResource == kSingleLinkMenu)
        return BuildMenu(menu, kSingleLinkLines);
    if (nIDResource == kLinksMenu)
        return BuildMenu(menu, kLinksLines);
    return false;
}
