// The place history: capacity, stepping and what each step shows.

#include "fakeplacehost.h"

#include "app/points/placehistory.h"
#include "platform/core/lists.h"

#include <gtest/gtest.h>

namespace {

// Pushes locations and scripts into a history and checks which entry is current and which calls a
// step makes on the fake host. Latitudes serve as labels: Push(2) makes an entry that
// CurrentLatitude() reads back as 2.0. Stepping replays an entry through the host, whose list of
// calls is cleared first, so that the comparison covers the step alone.
class PlaceHistoryTest : public ::testing::Test {
protected:
    void Push(double latitude) { history.PushLocation(&host, CLatLong(latitude, 139.0), 100, "a"); }
    double CurrentLatitude() const
    {
        return static_cast<const CLocationPlace*>(history.GetEntry(history.GetCurrent()))->m_position.latitude;
    }

    FakePlaceHost host;
    CPlaceHistory history;
};

TEST_F(PlaceHistoryTest, KeepsAtMost101Entries)
{
    // Latitudes 0 to 101 make 102 pushes; the oldest is dropped, so entry 0 has latitude 1 and the
    // last index is 100.
    for (int i = 0; i < 102; ++i)
        Push(i);
    EXPECT_EQ(history.GetCount(), 101);
    EXPECT_DOUBLE_EQ(static_cast<const CLocationPlace*>(history.GetEntry(0))->m_position.latitude, 1.0);
    EXPECT_EQ(history.GetCurrent(), 100);
}

TEST_F(PlaceHistoryTest, StepsBackAndForwardShowingEachPlaceWithoutRecordingIt)
{
    EXPECT_TRUE(history.GoBack());  // empty: at its start already
    Push(1);
    Push(2);
    Push(3);
    host.calls.clear();
    // The result tells whether the history now stands at its first entry: FALSE going from index 2
    // to 1, TRUE from 1 to 0.
    EXPECT_FALSE(history.GoBack());
    EXPECT_DOUBLE_EQ(CurrentLatitude(), 2.0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"program", "area a", "move 2.0000,139.0000 100", "/program"}));
    EXPECT_TRUE(history.GoBack());
    EXPECT_TRUE(history.GoBack());  // at the first: nothing happens
    EXPECT_DOUBLE_EQ(CurrentLatitude(), 1.0);
    EXPECT_FALSE(history.GoForward());
    EXPECT_TRUE(history.GoForward());
    EXPECT_DOUBLE_EQ(CurrentLatitude(), 3.0);
    EXPECT_TRUE(history.GoForward());
    EXPECT_DOUBLE_EQ(CurrentLatitude(), 3.0);
}

TEST_F(PlaceHistoryTest, APushAfterSteppingBackDropsWhatLayAhead)
{
    Push(1);
    Push(2);
    Push(3);
    history.GoBack();
    history.GoBack();
    // Cuts the entries after the current one, index 0, so the next push becomes index 1.
    history.TruncateForward();
    Push(4);
    ASSERT_EQ(history.GetCount(), 2);
    EXPECT_DOUBLE_EQ(static_cast<const CLocationPlace*>(history.GetEntry(0))->m_position.latitude, 1.0);
    EXPECT_EQ(history.GetCurrent(), 1);
    EXPECT_DOUBLE_EQ(CurrentLatitude(), 4.0);
}

TEST_F(PlaceHistoryTest, LeavingAScriptClosesItAndComingBackRunsItAgain)
{
    history.PushScript(&host, "C:\\a.mps");
    Push(1);
    host.calls.clear();
    history.GoBack();
    // A step with a script on either side starts with "close"; one between two locations has none.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"close", "program", "run C:\\a.mps", "/program"}));
    host.calls.clear();
    history.GoForward();
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"close", "program", "area a", "move 1.0000,139.0000 100", "/program"}));
}

}  // namespace
