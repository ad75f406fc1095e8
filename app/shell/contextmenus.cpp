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
    // The menus of searches, points and results come with those.
    if (nIDResource == kMapContextMenu)
        return BuildMenu(menu, kMapMenu);
    if (nIDResource == kSingleLinkMenu)
        return BuildMenu(menu, kSingleLinkLines);
    if (nIDResource == kLinksMenu)
        return BuildMenu(menu, kLinksLines);
    return false;
}
