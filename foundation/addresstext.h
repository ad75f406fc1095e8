#pragma once
// Address texts brought to one written form, so that an address the user
// typed and the names of the search tables compare by plain search:
// full-width characters, kanji numerals as full-width digits, "丁目" as a
// dash, and one form for a few kana and kanji variants. Both sides of a
// comparison always go through NormalizeAddress. The program and the
// second-edition control normalise alike, so both use these. Texts are
// CP932; strings grow as they must, so any length of input is safe. Pure
// functions.

#include "platform/core/cstring.h"

// in with every single-byte character in its full-width form and control
// characters dropped.
void ToFullWidth(CString& out, const char* in);

// Each "十" rewritten as digits, the kanji digits around it kept for the
// replacement table: dropped between two kanji digits (二十三 -> 二三), "０"
// after one (二十 -> 二０), "１" before one (十五 -> １五), "１０" alone.
void ConvertKanjiTens(CString& text);

// The whole normalisation: full width, the kanji tens rewritten as digits,
// then the replacement table ("の" and "之" as "ノ", "ヶ" and "が" as "ケ",
// "大字" and blanks dropped, "一".."九" as "１".."９", ...).
void NormalizeAddress(CString& out, const char* in);

// in without any "町" (whole characters only), for matching a town by the
// start of its name.
void StripTownMark(CString& out, const char* in);

// A municipality the postal list names by no town is listed as a town of its
// own name: that town, the municipality's only one (of its townCount),
// stands for the whole municipality, matches an address that names no other
// town of it, and adds nothing to the place's name. A town of a
// municipality of many that bears its name ("中之条町" of 中之条町) is a town.
bool IsWholeMunicipality(const CString& town, const CString& city, size_t townCount);
