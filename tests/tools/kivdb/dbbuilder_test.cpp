/*
 * Builds small databases from a schema and one tab-separated table in a temporary folder, then
 * checks what was stored or why the build stopped. The Build helper rewrites both sources, runs
 * the builder and turns its exception into text, so a test compares the fault with an expected
 * string. Two tests look at refused sources and at the files left behind by them. The last one
 * opens the result through DAO and decodes the stored positions again.
 */
#include "dbbuilder.h"

#include "support/tempfolder.h"

#include "foundation/arcmsec.h"
#include "foundation/dblatlong.h"
#include "foundation/meshcode.h"
#include "platform/dao/daodatabase.h"
#include "platform/dao/daorecordset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// The table has six fields but its source has five columns: mesh is worked out from lat and lon,
// which is why a short row is reported as "expected 5 fields". The password here must match the
// one given when the database is opened below.
constexpr const char* kSchema =
    "password\tPW\n"
    "table\tplaces\tplaces.tsv\n"
    "field\tcode\tINTEGER\n"
    "field\tname\tTEXT\n"
    "field\tshown\tBOOLEAN\n"
    "field\tlat\tLATITUDE\n"
    "field\tlon\tLONGITUDE\n"
    "field\tmesh\tMESH\n"
    "index\tPrimaryKey\tUNIQUE\tcode\n";

// Builds within one test share the folder, so a later Build meets the database an earlier one left
// in "out".
class DbBuilderTest : public ::testing::Test {
protected:
    // The build's fault, or "" when it succeeded.
    std::string Build(const std::string& places)
    {
        m_folder.Write("schema.txt", kSchema);
        m_folder.Write("places.tsv", places);
        try {
            // Just std::runtime_error becomes a fault text; an exception of another type leaves
            // Build and fails the test.
            BuildDatabase(m_folder / "schema.txt", m_folder / "out/x.mdb");
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }

    TempFolder m_folder;
};

TEST_F(DbBuilderTest, SourcesThatCannotBeStoredAsTheyAreStopTheBuild)
{
    struct Case {
        const char* places;
        const char* fault;  // "" for none
    };
    const Case cases[] = {
        {"code\tname\tshown\tlat\tlon\n2147483647\ta\t1\t\t\n", ""},
        {"code\tname\tshown\tlat\tlon\n2147483648\ta\t1\t\t\n", "places.tsv:2: code is not a whole number"},
        {"code\tname\tshown\tlat\tlon\n-2147483649\ta\t1\t\t\n", "places.tsv:2: code is not a whole number"},
        {"code\tname\tshown\tlat\tlon\n12x\ta\t1\t\t\n", "places.tsv:2: code is not a whole number"},
        {"code\tname\tshown\tlat\tlon\n1\ta\t2\t\t\n", "places.tsv:2: shown is neither 0 nor 1"},
        {"code\tname\tshown\tlat\tlon\n1\ta\t1\t35.5\t\n", "places.tsv:2: a position needs"},
        {"code\tname\tshown\tlat\tlon\n1\ta\t1\t35.5\tnorth\n", "places.tsv:2: a position needs"},
        {"code\tname\tshown\tlat\tlon\n1\ta\t1\n", "places.tsv:2: expected 5 fields"},
        {"code\tname\tshown\tlat\n", "places.tsv:1: no field lon"},
        {"code\tname\tshown\tlat\tlon\n1\ta\t1\t\t\n1\tb\t0\t\t\n", "places.tsv:3: UNIQUE constraint failed"},
    };
    for (const Case& c : cases) {
        const std::string fault = Build(c.places);
        // The expected text is searched for within the fault, so whatever else the message holds
        // does not matter.
        if (*c.fault)
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.places << " -> " << fault;
        else
            EXPECT_EQ(fault, "") << c.places;
        EXPECT_EQ(std::filesystem::exists(m_folder / "out/x.mdb"), !*c.fault) << c.places;
        // The database of an accepted case has to go before the next case, whose refused build
        // would otherwise seem to have written it.
        std::filesystem::remove(m_folder / "out/x.mdb");
        EXPECT_EQ(m_folder.Names(), (std::vector<std::string>{"out", "places.tsv", "schema.txt"}));
    }
}

TEST_F(DbBuilderTest, AFailedBuildLeavesTheFormerDatabaseAsItWas)
{
    ASSERT_EQ(Build("code\tname\tshown\tlat\tlon\n1\ta\t1\t\t\n"), "");
    const std::string before = m_folder.Read("out/x.mdb");
    // The code "x" is not a whole number, so this build fails while a good database already stands
    // at the output path.
    EXPECT_NE(Build("code\tname\tshown\tlat\tlon\nx\ta\t1\t\t\n"), "");
    EXPECT_EQ(m_folder.Read("out/x.mdb"), before);
    EXPECT_EQ(std::filesystem::directory_iterator(m_folder / "out")->path().filename(), "x.mdb");
}

TEST_F(DbBuilderTest, PositionsComeBackThroughTheDecoderToTheMillisecond)
{
    // These cover both signs, zero and the edges of the ranges. 179.9999999 degrees is
    // 647999999.64 milliseconds of arc, just short of the half turn at 648000000.
    const double positions[][2] = {
        {35.452234, 139.621917}, {0, 0}, {-33.8688, 151.2093}, {45.5, 179.9999999}, {-45.5, -179.9999999},
        {89.9999, -0.0000001},
    };
    std::string places = "code\tname\tshown\tlat\tlon\n";
    int code = 0;
    for (const auto& position : positions) {
        char line[96];
        // Nine decimals keep the text within 0.000002 milliseconds of arc of the value, far inside
        // the tolerance below. The rising code makes ORDER BY return the rows in the order of the
        // array.
        std::snprintf(line, sizeof line, "%d\tp\t0\t%.9f\t%.9f\n", ++code, position[0], position[1]);
        places += line;
    }
    ASSERT_EQ(Build(places), "");
    CDaoDatabase db;
    db.Open((m_folder / "out/x.mdb").c_str(), TRUE, TRUE, ";PWD=PW");
    CDaoRecordset set(&db);
    set.Open(dbOpenSnapshot, "SELECT lat, lon, mesh, shown FROM places ORDER BY code;");
    for (const auto& position : positions) {
        ULONGLONG decoded = 0;
        ASSERT_TRUE(DecodeDbLatLong(static_cast<DWORD>(set.GetFieldValue(0).lVal),
                                    static_cast<DWORD>(set.GetFieldValue(1).lVal), decoded));
        // The decoder packs latitude into the low 32 bits and longitude into the high 32. Going
        // through LONG brings back the sign of southern and western values.
        const LONG latitude = static_cast<LONG>(decoded & 0xFFFFFFFF), longitude = static_cast<LONG>(decoded >> 32);
        // One degree is 3600000 milliseconds of arc, so 35.452234 degrees is 127628042.4, and a
        // whole number within 1 of that passes.
        EXPECT_LE(std::abs(latitude - position[0] * 3600000.0), 1.0) << position[0];
        EXPECT_LE(std::abs(longitude - position[1] * 3600000.0), 1.0) << position[1];
        // Mesh codes above 2^31 come back whole (as a double).
        const COleVariant mesh = set.GetFieldValue(2);
        const double meshCode = mesh.vt == VT_I4 ? mesh.lVal : mesh.dblVal;
        EXPECT_EQ(meshCode, MeshCodeOf(CLatLong(position[0], position[1]))) << position[0];
        EXPECT_EQ(set.GetFieldValue(3).vt, VT_BOOL);
        set.MoveNext();
    }
}

} // namespace
