#pragma once
// The named values of the map control's properties that have a few, each
// name at its value: Appearance (flat, 3D) and FillStyle
// (FillStyleConstants). UTF-8, as the property pages list them; a property
// browser shows each as "<value> - <name>".

namespace control98 {

inline constexpr const char* kAppearanceNames[] = {"ﾌﾗｯﾄ", "3D"};

inline constexpr const char* kFillStyleNames[] = {
    "塗りつぶし", "透明", "横線", "縦線", "斜線(左上 - 右下)", "斜線(左下 - 右上)", "ｸﾛｽ", "網掛け",
    "横線(背景透明)", "縦線(背景透明)", "斜線(左上 - 右下)(背景透明)", "斜線(左下 - 右上)(背景透明)",
    "ｸﾛｽ(背景透明)", "網掛け(背景透明)",
};

} // namespace control98
