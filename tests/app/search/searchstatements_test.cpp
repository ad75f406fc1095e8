/*
 * Compares the SQL text that the search builds with the exact text expected, without opening a
 * database. The small helpers that join clauses and classify the keyword are tried first, then
 * whole statements from BuildWhere. For these the fixture keeps one search condition, which
 * Statement fills in for each call, and the result is converted from CP932 to UTF-8 to match the
 * literals written here. Range settings are not touched by Statement, so a test sets them in the
 * condition beforehand.
 */
#include "fakesearchhost.h"

#include "app/search/kivsearchdb.h"
#include "app/search/searchstatements.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

// Callers may put a separator after every clause, even an empty one. "A AND  AND B AND " splits
// into A, nothing, B, nothing and becomes (A AND B). If no piece is left the result is empty
// rather than "()", which would break the statement around it.
TEST(JoinClausesTest, EmptyPiecesAndRepeatedSeparatorsVanish)
{
    struct Case {
        const char* text;
        const char* sep;
        const char* joined;
    };
    const Case cases[] = {
        {"A AND  AND B AND ", " AND ", "(A AND B)"},
        {" AND  AND A", " AND ", "(A)"},
        {" AND  AND ", " AND ", ""},
        {"", " OR ", ""},
        {"A OR B OR ", " OR ", "(A OR B)"},
        {"A", " OR ", "(A)"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(JoinClauses(c.text, c.sep), c.joined) << c.text;
}

// The two answers are independent: "100-0001" and the empty text are both, 本町 and full-width
// digits neither, and Latin letters count as kana. Code that picks a column must therefore ask for
// a postal code before it asks for kana.
TEST(KeywordTextTest, KanaAndPostalCodesAreToldApart)
{
    struct Case {
        const char* keyword;
        bool kana;
        bool postal;
    };
    const Case cases[] = {
        {"ほんまち", true, false}, {"ホンマチ", true, false}, {"ﾎﾝﾏﾁ", true, false}, {"abc", true, false},
        {"本町", false, false},     {"ほん町", false, false},  {"みなとー", false, false}, {"", true, true},
        {"100-0001", true, true},   {"1000001", true, true},   {"１００", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsKanaText(Cp932Literal(c.keyword).c_str()), c.kana) << c.keyword;
        EXPECT_EQ(IsPostalCodeText(Cp932Literal(c.keyword).c_str()), c.postal) << c.keyword;
    }
}

class BuildWhereTest : public ::testing::Test {
protected:
    BuildWhereTest()
    {
        for (LONG kind = 1; kind <= 5; ++kind)
            m_condition.m_categories.push_back({kind, 0, ""});
        // Reset comes after the five categories; from then on the settings are reached by kind -
        // 1, so the categories have to stay in the order 1 to 5.
        m_condition.Reset(true);
    }

    // The statement of the kind in UTF-8.
    std::string Statement(LONG kind, const char* keyword, std::vector<DWORD> prefectures = {},
                          std::vector<DWORD> cities = {}, std::vector<DWORD> genres = {})
    {
        // The keyword and the three lists are overwritten on each call, with empty lists by
        // default, so nothing of them carries over from one statement to the next.
        m_condition.m_nKind = kind;
        m_condition.m_strKeyword = Cp932Literal(keyword).c_str();
        SearchSettingInfo& setting = m_condition.m_settings[static_cast<size_t>(kind - 1)];
        setting.prefectures = prefectures;
        setting.cities = cities;
        setting.genres = genres;
        return Cp932ToUtf8(CKivSearchDB::BuildWhere(m_condition, static_cast<size_t>(kind - 1), &m_map).view());
    }

    CKivSearchCondition m_condition;
    FakeSearchMap m_map;
};

TEST_F(BuildWhereTest, TheTownStatementOfTheExample)
{
    // 本町 contains kanji, so it is looked for in the name column; kana keywords go to the reading
    // column, ふりがな, as the next test shows.
    EXPECT_EQ(Statement(1, "本町", {13}, {101}),
              "SELECT 町大字専用テーブル.町大字名, 町大字専用テーブル.緯度, 町大字専用テーブル.経度, "
              "町大字専用テーブル.県コード, 町大字専用テーブル.市区町村コード FROM 町大字専用テーブル WHERE "
              "(((町大字専用テーブル.県コード)=13) AND ((町大字専用テーブル.市区町村コード)=101) AND "
              "((町大字専用テーブル.町大字名) Like \"*本町*\")) ORDER BY 町大字専用テーブル.表示順序;");
}

TEST_F(BuildWhereTest, WhereClausesFollowTheKeywordTheRangeAndTheGenres)
{
    const std::string townSelect = "SELECT 町大字専用テーブル.町大字名, 町大字専用テーブル.緯度, 町大字専用テーブル.経度, "
                                   "町大字専用テーブル.県コード, 町大字専用テーブル.市区町村コード FROM 町大字専用テーブル";
    EXPECT_EQ(Statement(1, ""), townSelect);  // no WHERE, no ORDER BY, no ";"
    const std::string order = " ORDER BY 町大字専用テーブル.表示順序;";
    EXPECT_EQ(Statement(1, "ほんまち"), townSelect + " WHERE (((町大字専用テーブル.ふりがな) Like \"*ほんまち*\"))" + order);
    EXPECT_EQ(Statement(1, "abc"), townSelect + " WHERE (((町大字専用テーブル.ふりがな) Like \"*abc*\"))" + order);
    // A quote in the keyword is doubled, otherwise it would end the literal in the middle of the
    // pattern.
    EXPECT_EQ(Statement(1, "a\"b"), townSelect + " WHERE (((町大字専用テーブル.ふりがな) Like \"*a\"\"b*\"))" + order);
    EXPECT_EQ(Statement(1, "", {13, 14}, {101}),  // two prefectures: no cities
              townSelect + " WHERE (((町大字専用テーブル.県コード)=13 OR (町大字専用テーブル.県コード)=14))" + order);

    struct PostalCase {
        const char* keyword;
        const char* clause;
    };
    for (const PostalCase& c : {PostalCase{"1000001", "(郵便番号テーブル.郵便番号) Like \"100-0001\""},
                                PostalCase{"100", "(郵便番号テーブル.郵便番号) Like \"100-????\""},
                                PostalCase{"12", "(郵便番号テーブル.郵便番号) Like \"12??????\""},
                                PostalCase{"100-1", "(郵便番号テーブル.郵便番号) Like \"100-1???\""},
                                PostalCase{"みなと", "(町大字データテーブル.ふりがな) Like \"*みなと*\""}}) {
        const std::string statement = Statement(2, c.keyword, {14}, {103}, {21});
        EXPECT_NE(statement.find(std::string("WHERE (((町大字データテーブル.ジャンルID)=21) AND "
                                             "((町大字データテーブル.県コード)=14) AND "
                                             "((町大字データテーブル.市区町村コード)=103) AND (") + c.clause + "))"),
                  std::string::npos)
            << statement;
    }
    // The facility kinds always carry their category.
    EXPECT_NE(Statement(3, "").find(" WHERE (((ジャンルテーブル.カテゴリID)=3)) ORDER BY 施設データテーブル.タイトル;"),
              std::string::npos);
    // The genre comes after the prefecture here, while the postal statement begins with it; the
    // texts are compared literally, so the order counts.
    EXPECT_NE(Statement(4, "", {13}, {}, {41}).find(" WHERE (((ジャンルテーブル.カテゴリID)=4) AND "
                                                    "((施設データテーブル.県コード)=13) AND "
                                                    "((ジャンルテーブル.ジャンルID)=41))"),
              std::string::npos);
    EXPECT_NE(Statement(5, "区", {}, {}, {51}).find(" WHERE (((SLAVEURLテーブル.ジャンルID)=51) AND "
                                                   "((SLAVEURLテーブル.タイトル) Like \"*区*\")) ORDER BY "
                                                   "SLAVEURLテーブル.タイトル;"),
              std::string::npos);
    // The index 0 is a valid setting, so it is the unknown kind alone that gives the empty
    // statement.
    m_condition.m_nKind = 6;
    EXPECT_STREQ(CKivSearchDB::BuildWhere(m_condition, 0, &m_map), "");
}

TEST_F(BuildWhereTest, ACircleSearchesTheMeshCellsAroundIt)
{
    SearchSettingInfo& setting = m_condition.m_settings[0];
    setting.rangeMode = kRangeByCircle;
    // The centre lies 11.25 seconds of arc north of 35.5 degrees. A radius of 1000 reaches one
    // second to each side, from 10.25 to 12.25, and stays in its row of cells; 200000 reaches 200
    // seconds and crosses into others.
    setting.centre = CLatLong(35.5 + 11.25 / 3600, 139.5 + 5.0 / 3600);  // inside a row of cells
    struct Case {
        LONG radius;  // metres of the fake map, a millisecond of arc each
        const char* pitch;
    };
    // Inside one high half the pitch is 1; a circle that crosses a row of
    // the mesh spans two high halves, 65536 apart.
    for (const Case& c : {Case{1000, " MOD 1)"}, Case{200000, " MOD 65536)"}}) {
        setting.radius = c.radius;
        const std::string statement = Statement(1, "");
        EXPECT_NE(statement.find(c.pitch), std::string::npos) << statement;
        // Codes of the northern hemisphere are above 2^31 and printed unsigned.
        EXPECT_EQ(statement.find("=-"), std::string::npos) << statement;
    }
    m_condition.m_nKind = 2;  // the postal kind always searches its lists
    EXPECT_EQ(Cp932ToUtf8(CKivSearchDB::BuildWhere(m_condition, 1, &m_map).view()).find("メッシュ"), std::string::npos);
}

} // namespace
