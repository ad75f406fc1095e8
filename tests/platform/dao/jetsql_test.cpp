/*
 * Checks the two halves of running Jet queries on SQLite. TranslateJetSql takes CP932 statement
 * text and gives UTF-8 SQL with string literals pulled out as parameters; JetLikeMatch then
 * compares a pattern in that translated form with UTF-8 text. The halves must agree on the
 * wildcards % and _ and on backslash as the escape.
 */
#include "platform/dao/daoexception.h"
#include "platform/dao/jetlike.h"
#include "platform/dao/jetsql.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

namespace {

using platform::dao::JetLikeMatch;
using platform::dao::TranslateJetSql;
using platform::text::Cp932Literal;

TEST(JetSqlTest, StatementsBecomeSqliteWithTheirLiteralsBound)
{
    struct Case {
        const char* jet;  // UTF-8 here, CP932 when translated
        const char* sql;
        // One entry per ? in sql, in the same order; a Like pattern is stored with its wildcards
        // already converted, so *本町* is expected as %本町%.
        std::vector<std::string> parameters;
    };
    const Case cases[] = {
        {R"((町大字専用テーブル.町大字名) Like "*本町*")", R"((町大字専用テーブル.町大字名) Like ? ESCAPE '\')", {"%本町%"}},
        {R"(x Like "1?0-*")", R"(x Like ? ESCAPE '\')", {"1_0-%"}},
        // SQLite's wildcards and the escape match themselves
        {R"(x Like "*50%_a\b*")", R"(x Like ? ESCAPE '\')", {R"(%50\%\_a\\b%)"}},
        // a doubled quote is one quote, in either kind of literal
        {R"(x Like "*a""b*" AND y = 'it''s')", R"(x Like ? ESCAPE '\' AND y = ?)", {R"(%a"b%)", "it's"}},
        {"(t.メッシュコード MOD 65536)>=3", "(t.メッシュコード % 65536)>=3", {}},
        {"a.model = 1", "a.model = 1", {}},  // MOD only as a word
        {"SLAVEURLテーブル.ジャンルＩＤ, [位置情報ＩＤ]", "SLAVEURLテーブル.ジャンルID, [位置情報ID]", {}},
        {"SELECT * FROM [県テーブル]  ORDER BY 表示順序;", "SELECT * FROM [県テーブル]  ORDER BY 表示順序;", {}},
        {R"(x = "Like")", "x = ?", {"Like"}},
    };
    for (const Case& c : cases) {
        // The CP932 bytes matter: ー ends in 0x5B, the code of [, and 表 in 0x5C, the backslash, so
        // a scan that ignored double-byte characters would see a bracket open inside テーブル.
        const auto translated = TranslateJetSql(Cp932Literal(c.jet));
        EXPECT_EQ(translated.sql, c.sql) << c.jet;
        EXPECT_EQ(translated.parameters, c.parameters) << c.jet;
    }
}

TEST(JetSqlTest, UnterminatedLiteralsAndBracketsAreSyntaxErrors)
{
    for (const char* jet : {R"(x Like "*a)", "x = 'a", "SELECT * FROM [t"}) {
        try {
            TranslateJetSql(jet);
            // Reached only when nothing was thrown; without it a statement accepted by mistake
            // would pass.
            ADD_FAILURE() << jet;
        } catch (const CDaoException& e) {
            EXPECT_EQ(e.m_pErrorInfo->m_lErrorCode, kDaoSyntaxError) << jet;
        }
    }
}

TEST(JetLikeTest, MatchesAsTheJapaneseSortOrderCompares)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    const Case cases[] = {
        {"%ほんまち%", "ホンマチ", true},
        {"%ほんまち%", "ﾎﾝﾏﾁ", true},
        {"%ﾎﾝﾏﾁ%", "ほんまち", true},
        {"%ぼ%", "ﾎﾞ", true},           // a half-width voiced mark joins its kana
        {"%ぽ%", "ﾎﾟ", true},
        {"%ぼ%", "ﾎ", false},
        {"ｶﾞｯｺｳ", "がっこう", true},
        {"%ゔ%", "ｳﾞｨ", true},
        {"ABC", "ａｂｃ", true},          // width and case
        {"a_c", "ａｂｃ", true},
        {"a_c", "abbc", false},
        {"%", "", true},
        {"_", "", false},
        {"a%b%c", "aXXbYYc", true},
        {"a%b%c", "aXXbYY", false},
        {"50\\%", "50%", true},        // escaped: literal
        {"50\\%", "500", false},
        {"50％", "50%", true},          // a full-width % is a literal
        {"50％", "500", false},
        {"%本町%", "日本町一丁目", true},
        {"%本町%", "本郷", false},
    };
    // Each row is one-way: the first string is the pattern, and only there do %, _ and the
    // backslash have a special meaning.
    for (const Case& c : cases)
        EXPECT_EQ(JetLikeMatch(c.pattern, c.text, U'\\'), c.matches) << c.pattern << " / " << c.text;
}

TEST(JetLikeTest, MalformedTextNeverStopsTheMatch)
{
    // E3 81 starts a three-byte character that is cut short, and the a behind it must still be
    // found. It is appended separately because "\x81a" would read as one hex escape.
    EXPECT_TRUE(JetLikeMatch("%a%", std::string("\xE3\x81") + "a", U'\\'));
    EXPECT_FALSE(JetLikeMatch("x", "\xFF\xFE", U'\\'));
}

} // namespace
