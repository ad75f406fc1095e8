#pragma once
// The LIKE of the database layer, matching as Jet's Japanese sort order
// compared: without regard to case, to full or half width, or to hiragana
// and katakana, so that "ほんまち", "ﾎﾝﾏﾁ" and "ホンマチ" are one reading.
// A half-width kana followed by its voiced mark reads as the voiced kana.
// Safe from any thread.

#include <string_view>

struct sqlite3;

namespace platform::dao {

// Whether the UTF-8 text matches the SQL LIKE pattern: % any run, _ any
// one character, the escape character (0 for none) making the next one
// literal. A wildcard written in full width is a literal.
bool JetLikeMatch(std::string_view pattern, std::string_view text, char32_t escape);

// Puts JetLikeMatch in place of the connection's LIKE.
void RegisterJetLike(sqlite3* db);

} // namespace platform::dao
