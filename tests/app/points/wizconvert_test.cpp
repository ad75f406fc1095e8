// Point and figure files, written here as bytes, turned into the map-server
// wizard's objects on the fake map.

#include "genrefixture.h"

#include "support/figurerecordbytes.h"
#include "support/pointrecordbytes.h"
#include "support/tempfolder.h"

#include "app/overlays/userfigure.h"
#include "app/points/archivepointfile.h"
#include "app/points/custompointfile.h"
#include "app/points/wizconvert.h"
#include "platform/text/cp932.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::text::Cp932ToUtf8;

// The record writers collect raw bytes, while the folder's Write is given a string here. Copying
// by iterator range keeps the zero bytes, where building from a char pointer would stop at the
// first one.
std::string Bytes(const ByteWriter& w) { return std::string(w.bytes().begin(), w.bytes().end()); }

// The map, the object list, the genre table and the recorded message boxes come from the base.
// This class adds real files on disk, so the conversions start from what the import read and not
// from objects built in memory.
class WizConvertTest : public GenreBoxTest {
protected:
    // 2 km north of 35 N, 139 E on the fake map's sphere.
    static constexpr double kTwoKmNorth = 35.0 + 2000.0 / kMetresPerMsec / 3600000.0;

    // The metres between two positions in the map's plane.
    double Distance(const CLatLong& a, const CLatLong& b)
    {
        // The conversions are checked with EXPECT, which lets the function go on. The zeros keep
        // the result defined if a position cannot be converted.
        double ax = 0, ay = 0, bx = 0, by = 0;
        EXPECT_TRUE(m_map.LatLongToMeter(Ms(a.latitude), Ms(a.longitude), &ax, &ay));
        EXPECT_TRUE(m_map.LatLongToMeter(Ms(b.latitude), Ms(b.longitude), &bx, &by));
        return std::hypot(ax - bx, ay - by);
    }
    // The figures of an ".rds" file of the records, read as the wizard
    // reads it.
    int LoadFigures(const std::vector<FigureRecordBytes>& records, CKivArchivePointFile& figures)
    {
        // A figure file here is a 32-bit count followed by the records. The count is taken from
        // the vector, so it agrees with what is written; a file that is meant to be cut short has
        // to be written by hand.
        ByteWriter w;
        w.i32(static_cast<std::int32_t>(records.size()));
        for (const FigureRecordBytes& record : records)
            WriteFigureRecord(w, record);
        m_folder.Write("figures.rds", Bytes(w));
        return figures.ImportDialog((m_folder / "figures.rds").c_str());
    }

    // A member, so the files written by the helper are still there when the test body builds a
    // path to them.
    TempFolder m_folder;
};

TEST_F(WizConvertTest, PointGenresBecomeScriptGenresAndPointsKeepTheirRecords)
{
    ByteWriter w;
    // The third number is the count of genres. Each genre is then its number, name, colour and one
    // more integer, so the two here are 0 without a name and 3, "Shops". The count of points
    // follows them.
    w.i32(-1).i32(1).i32(2).i32(0);
    ArchiveString(w, "").u32(0x00FF00).i32(1).i32(3);
    ArchiveString(w, "Shops").u32(0x0000FF).i32(1);
    w.i32(3);
    WritePoint(w, {5, 3, 126000000, 500400000, "Tokyo", 1, 0, 0, 0, "memo", 0, ""});
    // A point without a title keeps the rest from being left out.
    WritePoint(w, {6, 0, 126100000, 500500000, "", 1, 0, 0, 0, "", 0, ""});
    WritePoint(w, {7, 0, 126200000, 500600000, "Osaka", 0, 0, 0, 0, "", 0, ""});
    m_folder.Write("points.rdc", Bytes(w));
    CKivCustomPointFile file(&m_map);
    ASSERT_EQ(file.ImportDialog((m_folder / "points.rdc").c_str()), 1);

    // Started at -1, a value the count cannot have, so the 1 expected below must have been written
    // by the conversion: one of the three points had no title.
    int generated = -1;
    EXPECT_EQ(ConvertPointFile(file, m_list, &generated), 0);
    EXPECT_EQ(generated, 1);

    // Genre 3 is code 13, the default style with the file's name and colour.
    ASSERT_TRUE(m_table.Contains(13));
    // The file's genre 0 means no genre. Its points get code 0, and no style 10 appears beside the
    // 13 made from genre 3.
    EXPECT_FALSE(m_table.Contains(10));
    EXPECT_EQ(m_table.GetName(13), "Shops");
    EXPECT_EQ(m_table.GetTextColor(13), 0x0000FFu);
    EXPECT_EQ(m_table.GetLineColor(13), m_table.GetLineColor(0));
    EXPECT_EQ(m_table.GetAreaStyle(13), m_table.GetAreaStyle(0));

    // The generated title carries the point's place in the list, not a count of generated titles:
    // the untitled point is the first to need one but stands second, so it is number 2.
    struct Expected { LONGLONG genre; const char* title; LONG latitude; int placement; };
    const Expected expected[] = {
        {13, "Tokyo", 126000000, 1},
        {0, "［ポイント２］", 126100000, 1},
        {0, "Osaka", 126200000, 0},
    };
    const std::vector<const CGenreObject*> objects = Objects();
    // Fatal, because the loop below uses the object's index for the three expected rows as well.
    ASSERT_EQ(objects.size(), 3u);
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        const CGenreObject& object = *objects[i];
        EXPECT_EQ(object.m_nKind, CGenreObject::kPoint);
        EXPECT_EQ(object.m_pFigure, nullptr);
        EXPECT_EQ(object.m_llGenre, expected[i].genre);
        // Ids follow the file's order and start at 1.
        EXPECT_EQ(object.m_llId, static_cast<LONGLONG>(i + 1));
        EXPECT_EQ(Cp932ToUtf8(object.m_strName.str()), expected[i].title);
        // The mark must still be a point record and not a plain shape, or the memo and placement
        // would be lost. The cast gives null otherwise, and the assertion stops before it is used.
        const auto* record = dynamic_cast<const CPointRecord*>(object.m_pMark);
        ASSERT_NE(record, nullptr);
        // A different address shows that the list holds a copy, so giving the copy a title leaves
        // the file's record alone.
        EXPECT_NE(record, file.PointAt(static_cast<int>(i)));
        EXPECT_EQ(Cp932ToUtf8(record->GetTitle().str()), expected[i].title);
        // Ms gives milliseconds of arc, the unit the file stores: 35 degrees are 35 * 3600000 =
        // 126000000.
        EXPECT_EQ(Ms(record->GetPosition().latitude), expected[i].latitude);
        EXPECT_EQ(record->m_nPlacement, expected[i].placement);
    }
    EXPECT_EQ(dynamic_cast<const CPointRecord&>(*objects[0]->m_pMark).GetMemo(), "memo");
    // The file keeps its own records as they were.
    EXPECT_TRUE(file.PointAt(1)->GetTitle().IsEmpty());
}

TEST_F(WizConvertTest, FiguresBecomeLinesAndAreasLabelledWhereTheirNamesShow)
{
    // The number after the name tells whether the name is shown. The first record also carries a
    // label position, 126000000 and 500400000, which the conversion is expected to clear.
    const std::vector<FigureRecordBytes> records = {
        {1, "Road", 1, 126000000, 500400000, 0, 0, 0, 0, {{35.0, 139.0}, {kTwoKmNorth, 139.0}}},
        {1, "", 1, 0, 0, 0, 0, 0, 0, {{35.0, 139.0}, {kTwoKmNorth, 139.0}}},
        {1, "Path", 0, 0, 0, 0, 0, 0, 0, {{35.0, 139.0}, {kTwoKmNorth, 139.0}}},
        {1, "Spot", 1, 0, 0, 0, 0, 0, 0, {{35.5, 139.5}}},
        {2, "Park", 1, 0, 0, 0, 0, 0, 0, {{35.0, 139.0}, {35.0, 139.2}, {35.2, 139.2}, {35.2, 139.0}}},
    };
    CKivArchivePointFile figures(&m_map);
    ASSERT_EQ(LoadFigures(records, figures), 1);
    ASSERT_EQ(ConvertFigureFile(figures, m_list), 0);

    const std::vector<const CGenreObject*> objects = Objects();
    ASSERT_EQ(objects.size(), records.size());
    // A mark is made when a name is both present and shown. The second row has the flag but no
    // name, so its flag stays 1; the third has a name that is not shown, so the name stays with
    // the figure.
    struct Expected { int kind; const char* title; bool mark; const char* figureName; int figureLabel; };
    const Expected expected[] = {
        {CGenreObject::kLine, "Road", true, "", 0},
        {CGenreObject::kLine, "", false, "", 1},
        {CGenreObject::kLine, "", false, "Path", 0},
        {CGenreObject::kLine, "Spot", true, "", 0},
        {CGenreObject::kArea, "Park", true, "", 0},
    };
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        const CGenreObject& object = *objects[i];
        EXPECT_EQ(object.m_nKind, expected[i].kind);
        EXPECT_EQ(object.m_llGenre, 0);
        EXPECT_EQ(object.m_strName, expected[i].title);
        EXPECT_EQ(object.m_pMark != nullptr, expected[i].mark);
        // A cast to a reference throws when the figure is of another class, which fails the test
        // at once.
        const auto& figure = dynamic_cast<const CUserFigure&>(*object.m_pFigure);
        EXPECT_NE(&figure, figures.FigureAt(static_cast<int>(i)));
        EXPECT_EQ(figure.GetPointCount(), static_cast<int>(records[i].points.size()));
        // A shown name moved to the title; one not shown stays the figure's.
        EXPECT_EQ(figure.m_strName, expected[i].figureName);
        EXPECT_EQ(figure.m_bLabel, expected[i].figureLabel);
    }
    // The record came with a latitude of 126000000. The position now lives in the mark, so the
    // figure's own is zero.
    EXPECT_EQ(dynamic_cast<const CUserFigure&>(*objects[0]->m_pFigure).m_nLabelLatitude, 0);
    const CLatLong road = objects[0]->m_pMark->GetPosition();
    // The label stands halfway along the 2000 m line. Both ends are measured, since 1000 m from
    // one end alone would also fit points off the line.
    EXPECT_NEAR(Distance(road, CLatLong(35.0, 139.0)), 1000.0, 0.5);
    EXPECT_NEAR(Distance(road, CLatLong(kTwoKmNorth, 139.0)), 1000.0, 0.5);
    // A line of a single point has no length to halve, so the label takes that point.
    EXPECT_EQ(Ms(objects[3]->m_pMark->GetPosition().latitude), Ms(35.5));
    EXPECT_EQ(Ms(objects[3]->m_pMark->GetPosition().longitude), Ms(139.5));
    // A square's inner point is its middle.
    const CLatLong park = objects[4]->m_pMark->GetPosition();
    EXPECT_NEAR(park.latitude, 35.1, 1e-6);
    EXPECT_NEAR(park.longitude, 139.1, 1e-6);
    EXPECT_TRUE(m_boxes.empty());
}

// A figure the wizard cannot take ends the conversion before any object of
// the file enters the list.
TEST_F(WizConvertTest, AFigureTheWizardCannotTakeAddsNothing)
{
    // This one comes first in the file, so a conversion that added figures as it went would leave
    // it in the list and fail the check for emptiness.
    const FigureRecordBytes good{1, "Road", 1, 0, 0, 0, 0, 0, 0, {{35.0, 139.0}, {kTwoKmNorth, 139.0}}};
    struct Case { const char* what; FigureRecordBytes bad; };
    // Two equal points are refused although one point alone is accepted in the test above: the
    // line has segments but no length along which to find the middle.
    const Case cases[] = {
        {"another kind", {3, "x", 0, 0, 0, 0, 0, 0, 0, {{35.0, 139.0}}}},
        {"a shown name on no points", {1, "Empty", 1, 0, 0, 0, 0, 0, 0, {}}},
        {"a shown name on a line of no length", {1, "Dot", 1, 0, 0, 0, 0, 0, 0, {{35.0, 139.0}, {35.0, 139.0}}}},
        {"a shown name on an area of no points", {2, "Lake", 1, 0, 0, 0, 0, 0, 0, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKivArchivePointFile figures(&m_map);
        ASSERT_EQ(LoadFigures({good, c.bad}, figures), 1);
        EXPECT_EQ(ConvertFigureFile(figures, m_list), -1);
        EXPECT_TRUE(m_list.GetObjects().empty());
    }
    // Without a shown name, no label point is needed.
    CKivArchivePointFile figures(&m_map);
    // The same empty figure as in the second case, but without a name, so both records are taken.
    ASSERT_EQ(LoadFigures({good, {1, "", 1, 0, 0, 0, 0, 0, 0, {}}}, figures), 1);
    EXPECT_EQ(ConvertFigureFile(figures, m_list), 0);
    EXPECT_EQ(m_list.GetObjects().size(), 2u);
}

// Files that cannot be read are told by name and give no objects.
TEST_F(WizConvertTest, AFileCutShortIsToldAndGivesNoObjects)
{
    ByteWriter points;
    points.i32(-1).i32(1).i32(1).i32(0);
    ArchiveString(points, "").u32(0x00FF00).i32(1);
    // Two points are announced and one is written, so the reading runs out of bytes.
    points.i32(2);
    WritePoint(points, {5, 0, 126000000, 500400000, "Tokyo", 1, 0, 0, 0, "", 0, ""});
    m_folder.Write("cut.rdc", Bytes(points));
    CKivCustomPointFile file(&m_map);
    EXPECT_EQ(file.ImportDialog((m_folder / "cut.rdc").c_str()), 0);
    // Converting a file that failed to load is no error and returns 0, unlike the -1 for a figure
    // that cannot be taken. The failure shows in the import's result and the message.
    EXPECT_EQ(ConvertPointFile(file, m_list), 0);

    ByteWriter figures;
    figures.i32(2);
    WriteFigureRecord(figures, {1, "Road", 1, 0, 0, 0, 0, 0, 0, {{35.0, 139.0}, {kTwoKmNorth, 139.0}}});
    m_folder.Write("cut.rds", Bytes(figures));
    CKivArchivePointFile figureFile(&m_map);
    EXPECT_EQ(figureFile.ImportDialog((m_folder / "cut.rds").c_str()), 0);
    EXPECT_EQ(ConvertFigureFile(figureFile, m_list), 0);

    EXPECT_TRUE(m_list.GetObjects().empty());
    // One message for each file, in the order they were read; the conversions add none of their
    // own.
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"ﾌｧｲﾙ: " + (m_folder / "cut.rdc") + " の読み込みに失敗しました。",
                                                  "ﾌｧｲﾙ: " + (m_folder / "cut.rds") + " の読み込みに失敗しました。"}));
}

TEST(GeneratedObjectLabel, NamesTheKindAndTheSerialInFullWidthDigits)
{
    struct Case { int kind; int serial; const char* label; };
    // The serial is written without padding, from one digit up to the four of 1000.
    const Case cases[] = {
        {CGenreObject::kPoint, 12, "［ポイント１２］"}, {CGenreObject::kLine, 1, "［線１］"},
        {CGenreObject::kArea, 30, "［面３０］"},        {CGenreObject::kCircle, 3, "［円３］"},
        {CGenreObject::kRect, 1000, "［四角形１０００］"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp932ToUtf8(GeneratedObjectLabel(c.kind, c.serial).str()), c.label) << c.label;
}

} // namespace
