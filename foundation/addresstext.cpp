/*
 * Rewrites CP932 address texts into one form for comparison. NormalizeAddress runs the stages in a
 * fixed order, widening, then tens, then the replacement table, as each relies on the form the one
 * before leaves. The loops move by whole characters, so that the second byte of one character is
 * never taken for the start of another.
 */
#include "addresstext.h"

#include "platform/text/cp932.h"
#include "platform/text/fullwidth.h"
#include "platform/text/mbchar.h"

#include <array>
#include <string>
#include <utility>

using platform::text::CharBytesAt;
using platform::text::Cp932Literal;

namespace {

const std::string& Text(const char* utf8) { return Cp932Literal(utf8); }

// Tried in this order at every position; the first whose whole "from"
// stands there wins.
const std::array<std::pair<std::string, std::string>, 21>& Replacements()
{
    // Built once, at the first call, and converted from UTF-8 because the texts compared with it
    // are CP932.
    static const std::array<std::pair<std::string, std::string>, 21> table = {{
        {Text("　"), ""},       {Text("が"), Text("ケ")},  {Text("ヶ"), Text("ケ")},   {Text("の"), Text("ノ")},
        {Text("之"), Text("ノ")}, {Text("つ"), Text("ツ")},  {Text("ッ"), Text("ツ")},   {Text("曾"), Text("曽")},
        {Text("丁目"), Text("－")}, {Text("大字"), ""},      {Text("通り"), Text("通")}, {Text("一"), Text("１")},
        {Text("二"), Text("２")}, {Text("三"), Text("３")},  {Text("四"), Text("４")},   {Text("五"), Text("５")},
        {Text("六"), Text("６")}, {Text("七"), Text("７")},  {Text("八"), Text("８")},   {Text("九"), Text("９")},
        {Text("〇"), Text("０")},
    }};
    return table;
}

// One of 一 to 九 starts at text[i].
bool IsKanjiDigitAt(std::string_view text, size_t i)
{
    // Each of these digits takes two bytes in CP932, hence the steps of 2 here and the length
    // check below.
    static const std::string digits = Text("一二三四五六七八九");
    if (i + 2 > text.size())
        return false;
    for (size_t d = 0; d < digits.size(); d += 2)
        if (text.compare(i, 2, digits, d, 2) == 0)
            return true;
    return false;
}

// Decides each ten by its two neighbours, of which only 一 to 九 count, not 〇 or full-width digits.
// In 二十三 the 二 is copied and remembered, the ten adds nothing because 三 follows, and 三 is copied,
// giving 二三.
std::string ExpandTens(std::string_view text)
{
    const std::string& ten = Text("十");
    std::string out;
    bool digitBefore = false;
    for (size_t i = 0; i < text.size();) {
        const size_t bytes = CharBytesAt(text, i);
        if (text.compare(i, bytes, ten) != 0) {
            out.append(text.substr(i, bytes));
            digitBefore = IsKanjiDigitAt(text, i) && bytes == 2;
            i += bytes;
            continue;
        }
        const bool digitAfter = IsKanjiDigitAt(text, i + bytes);
        if (digitBefore)
            out += digitAfter ? "" : Text("０");
        else
            out += digitAfter ? Text("１") : Text("１０");
        // A ten is no digit itself, so a second one right after it starts afresh.
        digitBefore = false;
        i += bytes;
    }
    return out;
}

// Makes a single pass: what has been written is not looked at again, so no replacement feeds
// another. 二丁目 becomes ２ for the first character and － for the other two; a 丁 without 目 matches
// nothing and is copied.
std::string Replace(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [from, to] : Replacements()) {
            if (text.compare(i, from.size(), from) == 0) {
                out += to;
                i += from.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            const size_t bytes = CharBytesAt(text, i);
            out.append(text.substr(i, bytes));
            i += bytes;
        }
    }
    return out;
}

} // namespace

void ToFullWidth(CString& out, const char* in)
{
    out = platform::text::ToFullWidthText(in ? in : "").c_str();
}

void ConvertKanjiTens(CString& text)
{
    text = ExpandTens(text.view()).c_str();
}

void NormalizeAddress(CString& out, const char* in)
{
    // Widening comes first because the table holds full-width forms: a plain space becomes the
    // full-width blank, which the table then drops. Null counts as empty text.
    std::string text = platform::text::ToFullWidthText(in ? in : "");
    // This must precede the table, which turns the kanji digits into full-width ones that
    // ExpandTens does not count as neighbours: 二十三 would end as ２１０３ instead of ２３.
    if (platform::text::MbsFind(text, Text("十")) != std::string::npos)
        text = ExpandTens(text);
    out = Replace(text).c_str();
}

void StripTownMark(CString& out, const char* in)
{
    const std::string& town = Text("町");
    const std::string_view text = in ? in : "";
    std::string result;
    for (size_t i = 0; i < text.size();) {
        const size_t bytes = CharBytesAt(text, i);
        if (text.compare(i, bytes, town) != 0)
            result.append(text.substr(i, bytes));
        i += bytes;
    }
    // Assigned only when the result is complete, so in may point into out's own text.
    out = result.c_str();
}

bool IsWholeMunicipality(const CString& town, const CString& city, size_t townCount)
{
    // Without the test for empty, two missing names would compare equal and pass as a
    // municipality.
    return townCount == 1 && !town.IsEmpty() && town == city;
}
