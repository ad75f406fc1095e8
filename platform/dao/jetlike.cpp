/*
 * Replaces SQLite's LIKE with a match that ignores case, character width and the difference
 * between hiragana and katakana. Pattern and text are folded by the same rules, so Match only
 * compares code points; a change to the folding must reach both CompilePattern and FoldText.
 * RegisterJetLike installs it on a connection, and JetLikeMatch gives the same answer without one.
 */
#include "jetlike.h"

#include "utf8.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::dao {

namespace {

// Half-width katakana U+FF61..U+FF9F in full width.
constexpr char16_t kHalfWidthKana[] =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";

// The voiced (mark 1) or semi-voiced (mark 2) form of a katakana, or 0.
char32_t Voiced(char32_t kana, int mark)
{
    // In Unicode a voiced kana directly follows its plain one. The small ッ in between shifts these
    // pairs by one place, so the even offsets are counted from カ before it and from ツ after it.
    const bool ka = kana >= U'カ' && kana <= U'ド' && kana != U'ッ';
    // This row comes in threes, plain, voiced, semi-voiced: ハ, バ, パ. Hence the step of 3 here, and
    // +1 or +2 below.
    const bool ha = kana >= U'ハ' && kana <= U'ポ' && (kana - U'ハ') % 3 == 0;
    if (mark == 1) {
        if (kana == U'ウ')
            return U'ヴ';
        if (ka && ((kana < U'ッ' && (kana - U'カ') % 2 == 0) || (kana > U'ッ' && (kana - U'ツ') % 2 == 0)))
            return kana + 1;
        return ha ? kana + 1 : 0;
    }
    return ha ? kana + 2 : 0;
}

// One character as it is compared.
char32_t Fold(char32_t ch)
{
    if (ch < 0x80)
        return ch >= 'A' && ch <= 'Z' ? ch + 0x20 : ch;
    // Full-width Ａ becomes A by the subtraction, and the second call then lowers it to a.
    if (ch >= U'！' && ch <= U'～')
        return Fold(ch - 0xFEE0);
    if (ch == U'\u3000')
        return U' ';
    // Hiragana lie 0x60 below their katakana: あ (U+3042) becomes ア (U+30A2).
    if (ch >= U'ぁ' && ch <= U'ゖ')
        return ch + 0x60;
    if (ch == U'ゝ' || ch == U'ゞ')
        return ch + 0x60;
    // The table is in the order of the half-width block: ｱ is 16 places after its start and finds
    // ア at index 16.
    if (ch >= U'｡' && ch <= U'ﾟ')
        return kHalfWidthKana[ch - U'｡'];
    return ch;
}

// Appends the folded character, joining a half-width voiced mark to the
// kana before it.
void AppendFolded(std::u32string& out, char32_t ch)
{
    // ｶﾞ is two characters; ｶ is already in out as カ and is replaced by ガ. A mark that fits no
    // kana before it is appended as a character of its own.
    if ((ch == U'ﾞ' || ch == U'ﾟ') && !out.empty())
        if (const char32_t voiced = Voiced(out.back(), ch == U'ﾞ' ? 1 : 2)) {
            out.back() = voiced;
            return;
        }
    out += Fold(ch);
}

enum class Token : char { literal, any, one };

struct PatternChar {
    Token token;
    char32_t ch;
};

std::vector<PatternChar> CompilePattern(std::string_view pattern, char32_t escape)
{
    std::vector<PatternChar> compiled;
    size_t index = 0;
    bool escaped = false;
    while (index < pattern.size()) {
        const char32_t ch = DecodeUtf8(pattern, index);
        // An escape of 0 means there is none. With "!" the pattern "50!%" ends in a literal
        // percent sign, "!!" is one literal "!", and an escape at the very end is dropped.
        if (!escaped && escape && ch == escape) {
            escaped = true;
            continue;
        }
        if (!escaped && (ch == U'%' || ch == U'_')) {
            compiled.push_back({ch == U'%' ? Token::any : Token::one, 0});
        } else {
            // A voiced mark joins the literal before it, never a wildcard.
            const bool afterLiteral = !compiled.empty() && compiled.back().token == Token::literal;
            const char32_t voiced =
                afterLiteral && (ch == U'ﾞ' || ch == U'ﾟ') ? Voiced(compiled.back().ch, ch == U'ﾞ' ? 1 : 2) : 0;
            if (voiced)
                compiled.back().ch = voiced;
            else
                compiled.push_back({Token::literal, Fold(ch)});
        }
        escaped = false;
    }
    return compiled;
}

void FoldText(std::string_view text, std::u32string& out)
{
    out.clear();
    size_t index = 0;
    while (index < text.size())
        AppendFolded(out, DecodeUtf8(text, index));
}

// Greedy matching that falls back to the last % seen: linear in most
// texts, at worst the product of the lengths.
bool Match(const std::vector<PatternChar>& pattern, const std::u32string& text)
{
    // starP is the last % passed and starT the text position from which the rest of the pattern
    // was last tried.
    size_t p = 0, t = 0, starP = std::string::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p].token == Token::any) {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() &&
                   (pattern[p].token == Token::one || pattern[p].ch == text[t])) {
            ++p;
            ++t;
        } else if (starP != std::string::npos) {
            // Lets the last % take one more character and tries again behind it. For "%ab" and
            // "aab" the first try fails at the second a; the next starts there and matches.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // The text is used up, so what is left of the pattern may only be %, which also matches
    // nothing.
    while (p < pattern.size() && pattern[p].token == Token::any)
        ++p;
    return p == pattern.size();
}

struct CompiledLike {
    std::vector<PatternChar> pattern;
};

void LikeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    // SQLite hands over the pattern first and the text second, the reverse of how LIKE is written.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    const auto text = [](sqlite3_value* value) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return std::string_view(bytes ? bytes : "", static_cast<size_t>(sqlite3_value_bytes(value)));
    };
    // The pattern is compiled once per statement and kept with it.
    const auto* compiled = static_cast<const CompiledLike*>(sqlite3_get_auxdata(context, 0));
    std::unique_ptr<CompiledLike> fresh;
    if (!compiled) {
        char32_t escape = 0;
        if (argc == 3 && sqlite3_value_bytes(argv[2]) > 0) {
            size_t index = 0;
            escape = DecodeUtf8(text(argv[2]), index);
        }
        fresh = std::make_unique<CompiledLike>(CompiledLike{CompilePattern(text(argv[0]), escape)});
        compiled = fresh.get();
    }
    // Kept between calls so that its memory is reused from row to row.
    thread_local std::u32string folded;
    FoldText(text(argv[1]), folded);
    const bool matched = Match(compiled->pattern, folded);
    // Handed over last: SQLite may free it at once.
    if (fresh)
        sqlite3_set_auxdata(context, 0, fresh.release(), [](void* data) { delete static_cast<CompiledLike*>(data); });
    sqlite3_result_int(context, matched);
}

} // namespace

bool JetLikeMatch(std::string_view pattern, std::string_view text, char32_t escape)
{
    std::u32string folded;
    FoldText(text, folded);
    return Match(CompilePattern(pattern, escape), folded);
}

void RegisterJetLike(sqlite3* db)
{
    // Two arguments serve plain LIKE, three serve LIKE with ESCAPE.
    for (int argc : {2, 3})
        sqlite3_create_function_v2(db, "like", argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, LikeFunction,
                                   nullptr, nullptr, nullptr);
}

} // namespace platform::dao
