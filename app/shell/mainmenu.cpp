/*
 * Builds the menu from one flat table, walked once from top to bottom. Nesting comes from each
 * row's depth and its place after the row that opens its pop-up, so moving a row can move it to
 * another menu. LoadMainMenu keeps the chain of open menus while it walks, and turns each text
 * from UTF-8 into CP932 as it adds it.
 */
#include "mainmenu.h"

#include "platform/text/cp932.h"
#include "platform/win/commandids.h"
#include "platform/win/menu.h"

#include <vector>

namespace {

// A menu line: its depth (0 the menu bar's pop-ups), its command (0 for a
// sub-menu or, without text, a separator) and its text (UTF-8).
struct MenuLine {
    // It may rise by one at a time, and just after a sub-menu row. A larger jump would leave a
    // null entry in the chain of open menus, and that would become the parent.
    int depth;
    UINT nID;
    const char* text;
};

// The rows 40940 and 40980 also make their parents pop-ups: without a deeper row after it, a row
// with command 0 is added as a plain item.
constexpr MenuLine kMainMenu[] = {
    {0, 0, "ファイル(&F)"},
    {1, ID_FILE_OPEN, "写真を開く(&O)..."},
    {1, ID_FILE_PRINT, "印刷(&P)..."},
    {1, ID_FILE_PRINT_SETUP, "印刷設定(&R)..."},
    {1, 0, nullptr},
    {1, ID_APP_EXIT, "終了(&X)"},
    {0, 0, "表示(&V)"},
    {1, ID_VIEW_TOOLBAR, "ｱｲｺﾝ(&T)"},
    {1, 32856, "検索ｱｲｺﾝ(&S)"},
    {1, 32858, "情報ｱｲｺﾝ(&I)"},
    {1, 32777, "地図階層切替(&H)"},
    {1, 32891, "情報ﾁｬﾝﾈﾙ(&C)"},
    {1, 32778, "ﾏｯﾌﾟｻｰﾊﾞ ｺﾝﾄﾛｰﾙ ﾊﾞｰ(&M)"},
    {1, ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰ(&B)"},
    {1, 0, nullptr},
    {1, 32793, "ｽｹｰﾙﾙｰﾗｰ(&R)"},
    {1, 32799, "位置図(&L)"},
    {1, 32782, "位置図の枠(&F)"},
    {1, 32784, "位置図と地図面を連動(&K)"},
    {0, 0, "地図(&M)"},
    {1, 0, "地域(&A)"},
    {2, 40940, "(空)"},
    {1, 0, "地図の色(&P)"},
    {2, 40980, "(空)"},
    {1, 0, nullptr},
    {1, 32874, "前の状態に戻る(&B)"},
    {1, 32875, "次の状態に進む(&N)"},
    {1, 32872, "緯度経度指定(&G)..."},
    {1, 32859, "ﾀﾞﾌﾞﾙｸﾘｯｸした位置を画面の中央に移動(&C)"},
    {0, 0, "ツール(&T)"},
    {1, 41113, "距離/面積/方位の測定(&M)..."},
    {1, 32812, "指定した領域の図面ﾃﾞｰﾀを切出す(&X)..."},
    {1, 0, nullptr},
    {1, 32850, "ｻﾞｳﾙｽへ切り出し図面を送信(&Z)..."},
    {1, 0, nullptr},
    {1, 32770, "複数のｳｨﾝﾄﾞｳを開く(&W)"},
    {0, 0, "ヘルプ(&H)"},
    {1, ID_APP_ABOUT, "バージョン情報(&A)..."},
};

} // namespace

bool LoadMainMenu(CMenu& menu)
{
    if (!menu.CreateMenu())
        return false;
    // The menu open at each depth; a sub-menu line opens the next depth.
    std::vector<CMenu*> open{&menu};
    for (size_t i = 0; i < std::size(kMainMenu); ++i) {
        const MenuLine& line = kMainMenu[i];
        // Cutting the chain to depth + 1 closes the deeper menus. After the area row the chain
        // holds three menus; the map-colour row, at depth 1, cuts it to two, so its parent is the
        // map menu again.
        open.resize(static_cast<size_t>(line.depth) + 1);
        CMenu* parent = open.back();
        const bool subMenu = line.nID == 0 && line.text && i + 1 < std::size(kMainMenu) &&
                             kMainMenu[i + 1].depth > line.depth;
        if (subMenu) {
            CMenu popup;
            popup.CreatePopupMenu();
            // Detach keeps the handle alive when popup goes out of scope; once appended, it is
            // destroyed together with its parent menu.
            const HMENU handle = popup.Detach();
            parent->AppendMenu(MF_POPUP, handle, platform::text::Cp932Literal(line.text).c_str());
            open.push_back(CMenu::FromHandle(handle));
        } else if (!line.text) {
            parent->AppendMenu(MF_SEPARATOR);
        } else {
            parent->AppendMenu(MF_STRING, line.nID, platform::text::Cp932Literal(line.text).c_str());
        }
    }
    return true;
}
