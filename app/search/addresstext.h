#pragma once
// Address texts brought to one written form, so that an address the user
// typed and the names of the search database compare by plain search:
// full-width characters, kanji numerals as full-width digits, "丁目" as a
// dash, and one form for a few kana and kanji variants. Both sides of a
// comparison always go through NormalizeAddress. Texts are CP932; strings
// grow as they must, so any length of input is safe. Pure functions.

#include "platform/core/cstring.h"

// in with every single-byte character in its full-width form and control
// characters dropped.
void ToFullWidth(CString& out, const char* in);

// The whole normalisation: full width, the kanji tens rewritten as digits,
// then the replacement table ("の" and "之" as "ノ", "ヶ" and "が" as "ケ",
// "大字" and blanks dropped, "一".."九" as "１".."９", ...).
void NormalizeAddress(CString& out, const char* in);
