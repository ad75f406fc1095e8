// The table of GPS units: units made by their first record up to 50, the
// records applied to their tracks, the current unit, and records the table
// refuses without losing what it holds.

#include "app/shell/gpsstationtable.h"

#include "gpsrecords.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using gpstest::Position;
using gpstest::Select;

// Builds a track record for one unit. The length stays 0 unless the caller gives one, which these
// tests do only with command 8.
GpsRecord Track(int unit, int command, int length = 0)
{
    GpsRecord record;
    record.kind = GpsRecord::kTrack;
    record.receiverId = unit;
    record.trackCommand = command;
    record.trackLength = length;
    return record;
}

// Builds a mark record that names an icon file. The command and number are fixed, so the cases
// differ only in the unit and the path.
GpsRecord IconMark(int unit, const char* path)
{
    GpsRecord record;
    record.kind = GpsRecord::kMark;
    record.receiverId = unit;
    record.markCommand = 2;
    record.markText = path;
    record.markNumber = 32;
    return record;
}

// The limit applies to making units, not to updating them: 1 to 50 each return 1, 51 returns 0 and
// adds nothing, and unit 50 still takes a new position with the table full.
TEST(GpsStationTable, AFiftyFirstUnitIsRefused)
{
    CGpsStationTable table;
    for (int unit = 1; unit <= 50; ++unit)
        ASSERT_EQ(table.Update(nullptr, Position(unit, 35, 139)), 1) << unit;
    EXPECT_EQ(table.Update(nullptr, Position(51, 35, 139)), 0);
    EXPECT_EQ(table.GetUnitCount(), 50);
    EXPECT_EQ(table.Update(nullptr, Position(50, 36, 140)), 1) << "a unit held goes on";
}

// One table is carried through the whole test, so each step relies on the state left by those
// before it. Update returns 1 for a record it applied and 0 for one it refused.
TEST(GpsStationTable, RecordsOfTheUnits)
{
    CGpsStationTable table;
    double latitude = 0, longitude = 0;
    EXPECT_FALSE(table.Lookup(latitude, longitude)) << "no unit yet";
    // Receiver 0 counts as unit 1.
    EXPECT_EQ(table.Update(nullptr, Position(0, 35.5, 139.5)), 1);
    ASSERT_TRUE(table.Lookup(latitude, longitude));
    EXPECT_EQ(latitude, 35.5);
    EXPECT_EQ(longitude, 139.5);

    // Selecting does not make a unit. Unit 7 is unknown here, so the current unit stays 1 until a
    // position has made unit 7 and the same selection is sent again.
    EXPECT_EQ(table.Update(nullptr, Select(7)), 0) << "MID of a unit that never reported";
    EXPECT_EQ(table.GetCurrentUnit(), 1);
    EXPECT_EQ(table.Update(nullptr, Position(7, 34, 135)), 1);
    EXPECT_EQ(table.Update(nullptr, Select(7)), 1);
    EXPECT_EQ(table.GetCurrentUnit(), 7);
    ASSERT_TRUE(table.Lookup(latitude, longitude));
    EXPECT_EQ(latitude, 34);

    // A refused length leaves the limit as it was, here the 100 a new unit starts with.
    EXPECT_EQ(table.Update(nullptr, Track(7, 8, 2000)), 0) << "RUT 8,2000: the track keeps 0 to 1000";
    EXPECT_EQ(table.GetUnit(7)->GetLimit(), 100);
    EXPECT_EQ(table.Update(nullptr, Track(7, 8, 10)), 1);
    EXPECT_EQ(table.GetUnit(7)->GetLimit(), 10);
    // Twelve different positions, 34.00 to 34.11, follow the one unit 7 already holds; with the
    // limit at 10 only ten points remain.
    for (int i = 0; i < 12; ++i)
        table.Update(nullptr, Position(7, 34 + i * 0.01, 135));
    EXPECT_EQ(table.GetUnit(7)->GetCount(), 10);
    EXPECT_EQ(table.Update(nullptr, Track(7, 9)), 1);
    EXPECT_EQ(table.GetUnit(7)->GetCount(), 0) << "RUT 9 clears the track";
    EXPECT_EQ(table.Update(nullptr, Track(7, 0)), 1);
    EXPECT_FALSE(table.GetUnit(7)->IsVisible());

    GpsRecord other;
    other.kind = GpsRecord::kVersion;
    EXPECT_EQ(table.Update(nullptr, other), 0);
    other.kind = 3;
    EXPECT_EQ(table.Update(nullptr, other), 0);
}

// A mark whose icon file is missing returns 0 and changes neither the kind nor the path of the
// mark set before it.
TEST(GpsStationTable, AMissingIconFileKeepsTheMark)
{
    TempFolder folder;
    const std::string icon = (folder.Path() / "car.ico").string();
    // The temporary stream closes at the end of this statement, so the file exists before the
    // record naming it is applied.
    std::ofstream(icon) << "icon";
    CGpsStationTable table;
    ASSERT_EQ(table.Update(nullptr, IconMark(1, icon.c_str())), 1);
    EXPECT_EQ(table.GetUnit(1)->GetMarkPath(), icon.c_str());
    const std::string missing = (folder.Path() / "none.ico").string();
    EXPECT_EQ(table.Update(nullptr, IconMark(1, missing.c_str())), 0);
    EXPECT_EQ(table.GetUnit(1)->GetMarkKind(), 1);
    EXPECT_EQ(table.GetUnit(1)->GetMarkPath(), icon.c_str()) << "the previous mark stays";
}

// Settings made on the table reach units that already exist. The length 1001 is outside 0 to 1000,
// so both units keep the 5 set just before it.
TEST(GpsStationTable, SettingsReachEveryUnit)
{
    CGpsStationTable table;
    table.Update(nullptr, Position(1, 35, 139));
    table.Update(nullptr, Position(2, 35, 139));
    table.SetLocusNum(5);
    table.SetLocusNum(1001);
    table.SetDispLocus(FALSE);
    for (int unit : {1, 2}) {
        EXPECT_EQ(table.GetUnit(unit)->GetLimit(), 5);
        EXPECT_FALSE(table.GetUnit(unit)->IsVisible());
    }
    table.Reset();
    EXPECT_EQ(table.GetUnitCount(), 0);
    EXPECT_EQ(table.GetCurrentUnit(), 1);
}

} // namespace
