/*
 * Rewrites a Jet statement in one pass from left to right. TranslateJetSql recognises quoted
 * literals, bracketed names and bare words, and copies other bytes as they are. Literals leave the
 * text as ? and go to the parameter list in the same order, so the caller must bind them in that
 * order. A flag carried from one piece to the next tells whether a literal is the pattern of a
 * LIKE.
 */
#include "jetsql.h"

#include "daoexception.h"
#include "utf8.h"

#include "platform/text/cp932.h"

#include <cctype>

namespace platform::dao {

namespace {

// Bytes from 0x80 up count as word bytes, which keeps a Japanese or full-width name in one piece
// for FoldIdentifier.
bool IsWordByte(unsigned char byte) { return std::isalnum(byte) || byte == '_' || byte >= 0x80; }

// The keyword must be given in upper case, since only the word is raised.
bool EqualsNoCase(std::string_view word, std::string_view keyword)
{
    if (word.size() != keyword.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(word[i])) != keyword[i])
            return false;
    return true;
}

// Jet's wildcards as SQLite's; SQLite's own wildcards and the escape
// character itself escaped so that they match literally.
std::string LikePattern(std::string_view jet)
{
    std::string pattern;
    pattern.reserve(jet.size() + 4);
    for (char ch : jet) {
        switch (ch) {
        case '*': pattern += '%'; break;
        case '?': pattern += '_'; break;
        case '%':
        case '_':
        case '\\':
            // The Jet pattern 50%* becomes 50\%%: a literal percent sign, then any run.
            pattern += '\\';
            pattern += ch;
            break;
        default: pattern += ch;
        }
    }
    return pattern;
}

[[noreturn]] void ThrowSyntax(std::string_view utf8)
{
    throw CDaoException(kDaoSyntaxError,
                        CString(text::Utf8ToCp932("Syntax error in query expression '" + std::string(utf8) + "'")));
}

} // namespace

std::string FoldIdentifier(std::string_view utf8)
{
    std::string folded;
    folded.reserve(utf8.size());
    size_t index = 0;
    while (index < utf8.size()) {
        const size_t start = index;
        const char32_t ch = DecodeUtf8(utf8, index);
        const bool fullWidthAlnum = (ch >= U'０' && ch <= U'９') || (ch >= U'Ａ' && ch <= U'Ｚ') ||
                                    (ch >= U'ａ' && ch <= U'ｚ') || ch == U'＿';
        // Ａ is U+FF21, and 0xFF21 - 0xFEE0 = 0x41, the ASCII A. Other characters keep their
        // original bytes, so a malformed sequence does not turn into U+FFFD.
        if (fullWidthAlnum)
            folded += static_cast<char>(ch - 0xFEE0);
        else
            folded.append(utf8.substr(start, index - start));
    }
    return folded;
}

TranslatedSql TranslateJetSql(std::string_view cp932)
{
    // Converted before the scan because the second byte of a CP932 character may equal [ or ],
    // while no byte of a multi-byte UTF-8 character is ASCII.
    const std::string text = text::Cp932ToUtf8(cp932);
    TranslatedSql out;
    out.sql.reserve(text.size() + 16);
    bool afterLike = false;
    size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        if (ch == '"' || ch == '\'') {
            std::string literal;
            size_t j = i + 1;
            for (;; ++j) {
                if (j >= text.size())
                    ThrowSyntax(text);
                if (text[j] == ch) {
                    // 'O''Brien' gives O'Brien; the other kind of quote inside a literal is plain
                    // text.
                    if (j + 1 < text.size() && text[j + 1] == ch) {
                        literal += ch;
                        ++j;
                        continue;
                    }
                    break;
                }
                literal += text[j];
            }
            if (afterLike) {
                out.sql += "? ESCAPE '\\'";
                out.parameters.push_back(LikePattern(literal));
            } else {
                out.sql += '?';
                out.parameters.push_back(std::move(literal));
            }
            afterLike = false;
            i = j + 1;
        } else if (ch == '[') {
            const size_t close = text.find(']', i);
            if (close == std::string::npos)
                ThrowSyntax(text);
            out.sql += '[' + FoldIdentifier(std::string_view(text).substr(i + 1, close - i - 1)) + ']';
            afterLike = false;
            i = close + 1;
        } else if (IsWordByte(static_cast<unsigned char>(ch))) {
            size_t j = i;
            while (j < text.size() && IsWordByte(static_cast<unsigned char>(text[j])))
                ++j;
            const std::string_view word = std::string_view(text).substr(i, j - i);
            afterLike = EqualsNoCase(word, "LIKE");
            if (EqualsNoCase(word, "MOD"))
                out.sql += '%';
            else
                out.sql += FoldIdentifier(word);
            i = j;
        } else {
            // White space keeps the flag, so the literal in Like "a*" is still seen as a pattern;
            // any other byte here clears it.
            if (!std::isspace(static_cast<unsigned char>(ch)))
                afterLike = false;
            out.sql += ch;
            ++i;
        }
    }
    return out;
}

} // namespace platform::dao
