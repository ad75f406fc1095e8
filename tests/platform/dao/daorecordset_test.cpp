/*
 * Drives the DAO classes over a small SQLite file that each test gets freshly written, with the
 * town, prefecture and city tables above. A test opens the database, opens a recordset on it as a
 * snapshot of a query or as a table, then moves, seeks or searches and compares fields. Failures
 * are compared by DAO error number, which a helper takes out of the exception. Statements and
 * names go in as CP932, while expected values are written in UTF-8 and converted on one side or
 * the other.
 */
#include "sqlitefixture.h"

#include "support/tempfolder.h"

#include "platform/com/bstr.h"
#include "platform/dao/daodatabase.h"
#include "platform/dao/daoexception.h"
#include "platform/dao/daofields.h"
#include "platform/dao/daorecordset.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using platform::text::Cp932Literal;

// Towns with readings in three kana forms, a yes/no column, a null, and
// two tables that share a field name, a third to join them through;
// indexes on one and three columns.
constexpr const char* kTowns = R"(
CREATE TABLE kiv_database (password TEXT);
INSERT INTO kiv_database VALUES ('QRMWZPLDXBNJ4');
CREATE TABLE 町 (町ID INTEGER, 町名 TEXT, ふりがな TEXT, 県コード INTEGER, 市コード INTEGER, 番号 INTEGER, 表示 BOOLEAN);
INSERT INTO 町 VALUES (3, '本町', 'ほんまち', 13, 101, 2, 1);
INSERT INTO 町 VALUES (1, '本町', 'ﾎﾝﾏﾁ', 14, 103, 1, 0);
INSERT INTO 町 VALUES (2, '本郷', 'ホンゴウ', 13, 101, 1, NULL);
INSERT INTO 町 VALUES (4, '50%_off', NULL, 13, 102, 1, 1);
CREATE UNIQUE INDEX "町/PrimaryKey" ON 町 (町ID);
CREATE INDEX "町/Place" ON 町 (県コード, 市コード, 番号);
CREATE TABLE 県 (県コード INTEGER, 町名 TEXT);
INSERT INTO 県 VALUES (13, '東京都');
INSERT INTO 県 VALUES (14, '神奈川県');
CREATE TABLE 市 (市コード INTEGER, 市名 TEXT);
INSERT INTO 市 VALUES (103, '横浜市');
)";

// Has to match the row that kTowns puts into kiv_database; if only one of them changes,
// OpenDatabase throws.
constexpr const char* kPassword = ";PWD=QRMWZPLDXBNJ4";

// Returns 0 when nothing is thrown, so success and failure can stand in the same column of a case
// table. An exception of another type passes through and fails the test.
LONG ErrorCode(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CDaoException& e) {
        return e.m_pErrorInfo->m_lErrorCode;
    }
    return 0;
}

CString Text(const COleVariant& value)
{
    EXPECT_EQ(value.vt, VT_BSTR);
    // bstrVal is read only when the variant really holds a string; otherwise the check above has
    // failed the test and an empty text is returned.
    return value.vt == VT_BSTR ? platform::com::CStringFromBstr(value.bstrVal) : CString();
}

class DaoTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the folder and the path already exist
    // here.
    DaoTest() { WriteSqliteFile(m_path, kTowns); }

    void OpenDatabase() { m_db.Open(m_path.c_str(), TRUE, TRUE, kPassword); }

    // The values of one field, row by row from the current one.
    std::vector<std::string> Column(CDaoRecordset& set, const char* field)
    {
        std::vector<std::string> values;
        for (; !set.IsEOF(); set.MoveNext()) {
            const COleVariant value = set.GetFieldValue(Cp932Literal(field).c_str());
            // Text is turned into UTF-8 to compare with the literals here. Whatever is neither
            // null nor text is read through lVal, which suits integer columns but not VT_BOOL,
            // whose value is in boolVal. The loop leaves the recordset at EOF.
            values.push_back(value.vt == VT_NULL ? "null"
                             : value.vt == VT_BSTR ? platform::text::Cp932ToUtf8(Text(value).view())
                                                   : std::to_string(value.lVal));
        }
        return values;
    }

    // The order of these members matters: m_path is built from m_folder, and m_db, declared last,
    // is destroyed first, while the folder object still exists.
    TempFolder m_folder;
    std::string m_path = m_folder / "Search.mdb";
    CDaoDatabase m_db;
};

TEST_F(DaoTest, OpeningTellsEachFailureByJetsNumber)
{
    const std::string garbled = m_folder / "garbled.mdb";
    m_folder.Write("garbled.mdb", std::string(4096, 'x'));
    struct Case {
        std::string path;
        const char* connect;
        LONG code;
    };
    // A closing semicolon in the connect string is accepted, the password is compared with regard
    // to case, and an empty connect string counts as a wrong password. A path on a drive that
    // doesn't exist is reported like any missing file.
    const Case cases[] = {
        {m_path, kPassword, 0},
        {m_path, ";PWD=QRMWZPLDXBNJ4;", 0},
        {m_path, ";PWD=qrmwzpldxbnj4", kDaoNotValidPassword},
        {m_path, "", kDaoNotValidPassword},
        {m_folder / "none.mdb", kPassword, kDaoFileNotFound},
        {"Z:\\NOWHERE\\Search.mdb", kPassword, kDaoFileNotFound},
        {garbled, kPassword, kDaoUnrecognizedFormat},
    };
    for (const Case& c : cases) {
        CDaoDatabase db;
        // A new database object for each case keeps one failed open from influencing the next.
        EXPECT_EQ(ErrorCode([&] { db.Open(c.path.c_str(), TRUE, TRUE, c.connect); }), c.code) << c.path << c.connect;
        EXPECT_EQ(db.IsOpen(), c.code == 0);
    }

    // A person reads the program's words with the number; callers keep
    // the engine's description, which names the file.
    try {
        CDaoDatabase db;
        db.Open((m_folder / "none.mdb").c_str(), TRUE, TRUE, kPassword);
        ADD_FAILURE() << "a missing database opened";
    } catch (const CDaoException& e) {
        EXPECT_EQ(std::string(e.what()), Cp932Literal("データベースの操作に失敗しました (エラー 3024)"));
        EXPECT_NE(e.m_pErrorInfo->m_strDescription.Find("none.mdb"), -1);
    }
}

TEST_F(DaoTest, ADatabaseWithoutPasswordTakesAnyConnectString)
{
    const std::string plain = m_folder / "plain.mdb";
    WriteSqliteFile(plain, "CREATE TABLE t (a INTEGER);");
    CDaoDatabase db;
    // The file has no kiv_database table, so there is no password to compare with and the one
    // passed is ignored.
    EXPECT_EQ(ErrorCode([&] { db.Open(plain.c_str(), FALSE, TRUE, kPassword); }), 0);
}

TEST_F(DaoTest, AnExclusiveOpenKeepsEveryOtherOpenOut)
{
    OpenDatabase();
    CDaoDatabase second;
    // The second argument of Open asks for exclusive use. Even a shared open is refused while m_db
    // holds the file that way, and it succeeds once m_db is closed.
    EXPECT_EQ(ErrorCode([&] { second.Open(m_path.c_str(), FALSE, TRUE, kPassword); }), kDaoFileInUse);
    m_db.Close();
    EXPECT_EQ(ErrorCode([&] { second.Open(m_path.c_str(), FALSE, TRUE, kPassword); }), 0);
    CDaoDatabase third;
    EXPECT_EQ(ErrorCode([&] { third.Open(m_path.c_str(), FALSE, TRUE, kPassword); }), 0);  // shared with shared
    // The rule works the other way too: shared holders keep an exclusive open out.
    EXPECT_EQ(ErrorCode([&] { m_db.Open(m_path.c_str(), TRUE, TRUE, kPassword); }), kDaoFileInUse);
}

TEST_F(DaoTest, ATruncatedFileFailsAsADaoExceptionWhereverItIsRead)
{
    // Pad the file with rows so that its pages spread out, then cut it at
    // every page boundary.
    WriteSqliteFile(m_path, "CREATE TABLE pad (t TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                            "FROM n WHERE i < 400) INSERT INTO pad SELECT printf('%0200d', i) FROM n;");
    const std::string whole = m_folder.Read("Search.mdb");
    // The cuts start at an empty file and stop short of the whole one, so each lacks at least the
    // last page. 400 rows of 200 digits are 80,000 bytes, enough for about twenty cuts.
    for (size_t length = 0; length < whole.size(); length += 4096) {
        m_folder.Write("cut.mdb", whole.substr(0, length));
        const std::string cut = m_folder / "cut.mdb";
        // The damage may show when opening, when reading rows or when looking up the table, and
        // the first exception ends the action. If none came, the code would be 0 and the check
        // below would fail.
        const LONG code = ErrorCode([&] {
            CDaoDatabase db;
            db.Open(cut.c_str(), TRUE, TRUE, kPassword);
            CDaoRecordset set(&db);
            set.Open(dbOpenSnapshot, "SELECT * FROM pad;");
            set.Open(dbOpenTable, Cp932Literal("町").c_str());
        });
        EXPECT_TRUE(code == kDaoUnrecognizedFormat || code == kDaoTableNotFound) << length << ": " << code;
    }
}

TEST_F(DaoTest, SnapshotsMoveAnywhereAndReadFieldsByNameAndPosition)
{
    OpenDatabase();
    CDaoRecordset set(&m_db);
    // Rows 0 to 3 are towns 1 to 4. The recordset moves backwards and by position below although
    // dbForwardOnly is given.
    set.Open(dbOpenSnapshot, Cp932Literal("SELECT 町名, ふりがな, 表示, 町ID FROM 町 ORDER BY 町ID;").c_str(), dbForwardOnly);
    EXPECT_EQ(set.GetRecordCount(), 4);
    EXPECT_EQ(set.GetFieldCount(), 4);
    EXPECT_EQ(set.GetAbsolutePosition(), 0);
    EXPECT_FALSE(set.IsBOF());
    set.SetAbsolutePosition(2);
    EXPECT_EQ(Text(set.GetFieldValue(0)), Cp932Literal("本町").c_str());
    EXPECT_EQ(Text(set.GetFieldValue(Cp932Literal("ふりがな").c_str())), Cp932Literal("ほんまち").c_str());
    EXPECT_EQ(set.GetFieldValue(2).vt, VT_BOOL);
    EXPECT_EQ(set.GetFieldValue(2).boolVal, VARIANT_TRUE);
    EXPECT_EQ(set.GetFieldValue(3).vt, VT_I4);
    EXPECT_EQ(set.GetFieldValue(3).lVal, 3);
    // Town 2 has a null in the yes/no column, which must come back as VT_NULL and not as false;
    // town 4 below does the same for a text column, named in brackets.
    set.SetAbsolutePosition(1);
    EXPECT_EQ(set.GetFieldValue(2).vt, VT_NULL);
    set.SetAbsolutePosition(3);
    EXPECT_EQ(set.GetFieldValue(Cp932Literal("[ふりがな]").c_str()).vt, VT_NULL);
    set.MoveNext();
    EXPECT_TRUE(set.IsEOF());
    // At EOF there is no row, so the position is -1, and reading or moving further on is an error.
    EXPECT_EQ(set.GetAbsolutePosition(), -1);
    EXPECT_EQ(ErrorCode([&] { set.GetFieldValue(0); }), kDaoNoCurrentRecord);
    EXPECT_EQ(ErrorCode([&] { set.MoveNext(); }), kDaoNoCurrentRecord);
    // EOF counts as position 4 of four rows, so two back is 2. Moving back beyond the first row
    // stops at BOF without an error.
    set.Move(-2);
    EXPECT_EQ(set.GetAbsolutePosition(), 2);
    set.Move(-10);
    EXPECT_TRUE(set.IsBOF());
    EXPECT_EQ(ErrorCode([&] { set.SetAbsolutePosition(4); }), kDaoInvalidArgument);
    // Back on a row, so that the errors below come from the unknown field and not from the lack of
    // a current record.
    set.MoveLast();
    EXPECT_EQ(ErrorCode([&] { set.GetFieldValue(4); }), kDaoItemNotFound);
    EXPECT_EQ(ErrorCode([&] { set.GetFieldValue("none"); }), kDaoItemNotFound);
}

// A field's text read without its variant is the text the variant gives:
// CP932 for text, empty for a number, a yes/no or a null.
TEST_F(DaoTest, FieldTextsAreTheTextsOfTheFieldValues)
{
    OpenDatabase();
    CDaoRecordset set(&m_db);
    set.Open(dbOpenSnapshot, Cp932Literal("SELECT 町名, ふりがな, 表示, 町ID FROM 町 ORDER BY 町ID;").c_str(), dbForwardOnly);
    std::vector<std::vector<std::string>> texts;
    for (; !set.IsEOF(); set.MoveNext()) {
        std::vector<std::string> row;
        for (int field = 0; field < set.GetFieldCount(); ++field) {
            // Both ways of reading must agree for every field of every row, which ties the quick
            // path to the variant one.
            EXPECT_EQ(set.GetFieldText(field), FieldText(set.GetFieldValue(field)));
            row.push_back(platform::text::Cp932ToUtf8(set.GetFieldText(field).view()));
        }
        texts.push_back(row);
    }
    const std::vector<std::vector<std::string>> expected{
        {"本町", "ﾎﾝﾏﾁ", "", ""}, {"本郷", "ホンゴウ", "", ""}, {"本町", "ほんまち", "", ""}, {"50%_off", "", "", ""}};
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(ErrorCode([&] { set.GetFieldText(0); }), kDaoNoCurrentRecord);
    // The loop ended at EOF, where each read fails for want of a row; only on a row is a bad index
    // reported as such.
    set.MoveFirst();
    EXPECT_EQ(ErrorCode([&] { set.GetFieldText(4); }), kDaoItemNotFound);
    EXPECT_EQ(ErrorCode([&] { set.GetFieldText(-1); }), kDaoItemNotFound);
}

TEST_F(DaoTest, AFieldTwoTablesShareAnswersOnlyToItsQualifiedName)
{
    OpenDatabase();
    CDaoRecordset set(&m_db);
    set.Open(dbOpenSnapshot,
             Cp932Literal("SELECT 県.町名, 町.町名, 町.町ＩＤ FROM 県 INNER JOIN 町 ON 県.県コード = 町.県コード "
                          "WHERE 町.町ID = 1;")
                 .c_str());
    EXPECT_EQ(Text(set.GetFieldValue(Cp932Literal("県.町名").c_str())), Cp932Literal("神奈川県").c_str());
    EXPECT_EQ(Text(set.GetFieldValue(Cp932Literal("町.町名").c_str())), Cp932Literal("本町").c_str());
    EXPECT_EQ(set.GetFieldValue(Cp932Literal("町ＩＤ").c_str()).lVal, 1);  // widths folded
    // Both tables have a field of this name and both are selected, so the bare name is ambiguous
    // and is treated as not found.
    EXPECT_EQ(ErrorCode([&] { set.GetFieldValue(Cp932Literal("町名").c_str()); }), kDaoItemNotFound);
    // Places found once by name, for reading many rows.
    EXPECT_EQ(set.GetFieldIndex(Cp932Literal("町.町名").c_str()), 1);
    EXPECT_EQ(set.GetFieldIndex(Cp932Literal("町ＩＤ").c_str()), 2);
    EXPECT_EQ(ErrorCode([&] { set.GetFieldIndex(Cp932Literal("町名").c_str()); }), kDaoItemNotFound);
}

// SQLite renames the second of two same-named columns in some joins; the
// qualified names find both in every kind of join.
TEST_F(DaoTest, QualifiedNamesFindTheSharedFieldInEveryKindOfJoin)
{
    OpenDatabase();
    // Each text ends in WHERE or AND, so the condition on the town can be appended to any of them.
    // Town 1 is in city 103, the only row of the city table, so the joins through that table still
    // find it.
    const char* const joins[] = {
        "FROM 県 RIGHT JOIN (町 INNER JOIN 市 ON 町.市コード = 市.市コード) ON 県.県コード = 町.県コード WHERE",
        "FROM (町 INNER JOIN 市 ON 町.市コード = 市.市コード) LEFT JOIN 県 ON 県.県コード = 町.県コード WHERE",
        "FROM 県 RIGHT JOIN 町 ON 県.県コード = 町.県コード WHERE",
        "FROM 県, 町, 市 WHERE 県.県コード = 町.県コード AND 町.市コード = 市.市コード AND",
    };
    for (const char* join : joins) {
        CDaoRecordset set(&m_db);
        set.Open(dbOpenSnapshot,
                 Cp932Literal(std::string("SELECT 県.町名, 町.町名, 町.町ID ") + join + " 町.町ID = 1;").c_str());
        // Exactly one row is required before the fields are read, because a read without a row
        // would throw.
        ASSERT_EQ(set.GetRecordCount(), 1) << join;
        EXPECT_EQ(Text(set.GetFieldValue(Cp932Literal("県.町名").c_str())), Cp932Literal("神奈川県").c_str()) << join;
        EXPECT_EQ(Text(set.GetFieldValue(Cp932Literal("町.町名").c_str())), Cp932Literal("本町").c_str()) << join;
        EXPECT_EQ(set.GetFieldIndex(Cp932Literal("町.町名").c_str()), 1) << join;
    }
}

TEST_F(DaoTest, AnEmptySnapshotIsAtBothEnds)
{
    OpenDatabase();
    CDaoRecordset set(&m_db);
    set.Open(dbOpenSnapshot, Cp932Literal("SELECT * FROM 町 WHERE 町ID = 99;").c_str());
    // With no rows both ends hold at once, so a loop on IsEOF doesn't run, but an explicit
    // MoveFirst is an error.
    EXPECT_TRUE(set.IsEOF());
    EXPECT_TRUE(set.IsBOF());
    EXPECT_EQ(ErrorCode([&] { set.MoveFirst(); }), kDaoNoCurrentRecord);
}

TEST_F(DaoTest, KeywordsMatchLiterallyExceptForJetsWildcards)
{
    OpenDatabase();
    struct Case {
        const char* clause;
        std::vector<std::string> ids;
    };
    // Only * and ? are wildcards. % and _ stand for themselves, so "5%" doesn't match "50%_off",
    // while "*_o*" does. A doubled quote inside the pattern is one quote character. Town 4 has no
    // reading and so never matches on it. For MOD, the numbers of towns 1 to 4 are 1, 1, 2, 1,
    // which leaves town 3.
    const Case cases[] = {
        {R"(ふりがな Like "*ほんまち*")", {"1", "3"}},     // three kana forms, one reading
        {R"(ふりがな Like "*ﾎﾝﾏﾁ*")", {"1", "3"}},
        {R"(ふりがな Like "*ホン*")", {"1", "2", "3"}},
        {R"(町名 Like "本?")", {"1", "2", "3"}},
        {R"(町名 Like "*%*")", {"4"}},
        {R"(町名 Like "*_o*")", {"4"}},
        {R"(町名 Like "5%")", {}},
        {R"(町名 Like "*""*")", {}},
        {R"(町名 Like "*'*")", {}},
        {R"(町名 = "本郷")", {"2"}},
        {"(番号 MOD 2) = 0", {"3"}},
    };
    for (const Case& c : cases) {
        CDaoRecordset set(&m_db);
        set.Open(dbOpenSnapshot,
                 Cp932Literal(std::string("SELECT 町ID FROM 町 WHERE ") + c.clause + " ORDER BY 町ID;").c_str());
        EXPECT_EQ(Column(set, "町ID"), c.ids) << c.clause;
    }
}

TEST_F(DaoTest, StatementsTheDatabaseRefusesAreDaoExceptions)
{
    OpenDatabase();
    CDaoRecordset set(&m_db);
    EXPECT_EQ(ErrorCode([&] { set.Open(dbOpenSnapshot, "SELECT * FROM none;"); }), kDaoTableNotFound);
    EXPECT_EQ(ErrorCode([&] { set.Open(dbOpenSnapshot, "SELECT none FROM kiv_database;"); }), kDaoUnknownName);
    EXPECT_EQ(ErrorCode([&] { set.Open(dbOpenSnapshot, "SELEC * FROM kiv_database;"); }), kDaoSyntaxError);
    EXPECT_EQ(ErrorCode([&] { set.Open(dbOpenTable, "none"); }), kDaoTableNotFound);
    // A refused statement leaves the recordset closed.
    EXPECT_FALSE(set.IsOpen());
}

TEST_F(DaoTest, TableRecordsetsFollowTheirIndexAndSeekOnOneOrThreeFields)
{
    OpenDatabase();
    CDaoRecordset set(&m_db);
    set.Open(dbOpenTable, Cp932Literal("町").c_str());
    EXPECT_EQ(Column(set, "町ID"), (std::vector<std::string>{"3", "1", "2", "4"}));  // table order
    // Seek compares with the fields of the current index, so it fails until one is set.
    EXPECT_EQ(ErrorCode([&] { COleVariant key(LONG{2}); set.Seek("=", &key); }), kDaoNoCurrentIndex);
    EXPECT_EQ(ErrorCode([&] { set.SetCurrentIndex("none"); }), kDaoNotAnIndex);

    // The file names its indexes with the table and a slash in front; callers pass only the part
    // after the slash. Setting an index also returns to the first row, here from the EOF where
    // Column stopped.
    set.SetCurrentIndex("PrimaryKey");
    EXPECT_EQ(set.GetAbsolutePosition(), 0);
    COleVariant two(LONG{2}), nine(LONG{9});
    EXPECT_TRUE(set.Seek("=", &two));
    EXPECT_EQ(Text(set.GetFieldValue(Cp932Literal("町名").c_str())), Cp932Literal("本郷").c_str());
    // A failed Seek does not stay where it was: it goes to the first row in index order, town 1
    // here.
    EXPECT_FALSE(set.Seek("=", &nine));
    EXPECT_EQ(set.GetFieldValue(Cp932Literal("町ID").c_str()).lVal, 1);  // the first in index order

    set.SetCurrentIndex("Place");
    // Sorted by prefecture, city and number: (13, 101, 1), (13, 101, 2), (13, 102, 1), (14, 103,
    // 1).
    EXPECT_EQ(Column(set, "町ID"), (std::vector<std::string>{"2", "3", "4", "1"}));
    struct Case {
        LONG pref, city, number;
        LONG id;  // 0: not found
    };
    for (const Case& c : {Case{13, 101, 2, 3}, Case{13, 101, 1, 2}, Case{14, 103, 1, 1}, Case{13, 103, 1, 0}}) {
        COleVariant pref(c.pref), city(c.city), number(c.number);
        EXPECT_EQ(set.Seek("=", &pref, &city, &number), c.id != 0);
        // The key (13, 103, 1) fits no row, so the recordset stands on town 2, the first in this
        // index.
        EXPECT_EQ(set.GetFieldValue(Cp932Literal("町ID").c_str()).lVal, c.id ? c.id : 2);
    }
    CDaoRecordset snapshot(&m_db);
    snapshot.Open(dbOpenSnapshot, "SELECT * FROM kiv_database;");
    EXPECT_EQ(ErrorCode([&] { snapshot.SetCurrentIndex("PrimaryKey"); }), kDaoOperationNotSupported);
}

TEST_F(DaoTest, FindFirstAndFindNextMoveToRowsThatMeetTheCriteria)
{
    OpenDatabase();
    CDaoRecordset set(&m_db);
    set.Open(dbOpenSnapshot, Cp932Literal("SELECT 町ID, 町名 FROM 町 ORDER BY 町ID DESC;").c_str());
    // The rows run 4, 3, 2, 1. Town 4 doesn't start with the wanted character, so the first match
    // is 3, and each FindNext goes on after the current row.
    EXPECT_TRUE(set.FindFirst(Cp932Literal(R"(町名 Like "本*")").c_str()));
    EXPECT_EQ(set.GetFieldValue(0).lVal, 3);
    EXPECT_TRUE(set.FindNext(Cp932Literal(R"(町名 Like "本*")").c_str()));
    EXPECT_EQ(set.GetFieldValue(0).lVal, 2);
    EXPECT_TRUE(set.FindNext(Cp932Literal(R"(町名 Like "本*")").c_str()));
    EXPECT_EQ(set.GetFieldValue(0).lVal, 1);
    EXPECT_FALSE(set.FindNext(Cp932Literal(R"(町名 Like "本*")").c_str()));
    EXPECT_EQ(set.GetFieldValue(0).lVal, 1);  // not moved

    CDaoRecordset table(&m_db);
    table.Open(dbOpenTable, Cp932Literal("町").c_str());
    table.SetCurrentIndex("PrimaryKey");
    EXPECT_TRUE(table.FindFirst(Cp932Literal("県コード = 13").c_str()));
    // The search follows the current index: town 1 is in prefecture 14, so town 2 is the first
    // match. In table order it would have been town 3.
    EXPECT_EQ(table.GetFieldValue(Cp932Literal("町ID").c_str()).lVal, 2);
}

TEST_F(DaoTest, TableDefsNameTablesThatExist)
{
    OpenDatabase();
    CDaoTableDef def(&m_db);
    EXPECT_EQ(ErrorCode([&] { def.Open("none"); }), kDaoTableNotFound);
    // The definition whose Open just failed can be used again, and a recordset opened on it reads
    // the table's rows.
    def.Open(Cp932Literal("県").c_str());
    CDaoRecordset set(&m_db);
    set.Open(&def);
    EXPECT_EQ(set.GetRecordCount(), 2);
}

} // namespace
