#pragma once
// The named values of the map controls' properties that have a few, each
// name at its value: Appearance (flat, 3D) and FillStyle
// (FillStyleConstants), UTF-8 as the property pages list them; and what a
// property browser shows of such a property: each value as
// "<value> - <name>" (CP932), its cookie the value, and the value of a
// cookie as a 16-bit integer. User-interface thread only.

#include "platform/core/arrays.h"
#include "platform/core/cstring.h"
#include "platform/com/variant.h"

#include <span>

inline constexpr const char* kAppearanceNames[] = {"ﾌﾗｯﾄ", "3D"};

inline constexpr const char* kFillStyleNames[] = {
    "塗りつぶし", "透明", "横線", "縦線", "斜線(左上 - 右下)", "斜線(左下 - 右上)", "ｸﾛｽ", "網掛け",
    "横線(背景透明)", "縦線(背景透明)", "斜線(左上 - 右下)(背景透明)", "斜線(左下 - 右上)(背景透明)",
    "ｸﾛｽ(背景透明)", "網掛け(背景透明)",
};

// Each of the names with its value as cookie; FALSE for no names.
BOOL ListPropertyChoices(std::span<const char* const> names, CStringArray* strings, CDWordArray* cookies);
// The value of the cookie; FALSE when no name has it.
BOOL PropertyChoiceValue(std::span<const char* const> names, DWORD cookie, VARIANT* value);
// The text of the value; FALSE when no name has it.
BOOL PropertyChoiceText(std::span<const char* const> names, int value, CString& text);
