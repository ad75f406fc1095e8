#pragma once
// The Jet SQL the system's statements are written in, turned into SQLite's.
// Safe from any thread; pure functions.
//
// Statements arrive as CP932 text in Jet's dialect and leave as UTF-8 for
// SQLite: every string literal (double- or single-quoted, a doubled quote
// standing for one) becomes a bound parameter, so no value can change the
// statement; a literal after Like is a pattern whose wildcards * and ?
// become % and _, while a % or _ of the pattern matches itself (escaped
// with a backslash, the ESCAPE of the emitted LIKE); MOD becomes %; names,
// bracketed or not, have their full-width letters and digits folded, as
// Jet took "ＩＤ" and "ID" for one name.

#include <string>
#include <string_view>
#include <vector>

namespace platform::dao {

// Full-width ASCII letters and digits of a UTF-8 name as ASCII.
std::string FoldIdentifier(std::string_view utf8);

struct TranslatedSql {
    std::string sql;                      // UTF-8
    std::vector<std::string> parameters;  // UTF-8, bound in order
};

// Throws CDaoException (syntax error) for an unterminated literal or
// bracket.
TranslatedSql TranslateJetSql(std::string_view cp932);

} // namespace platform::dao
