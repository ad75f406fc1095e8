// The books of the areas as both modules' objects keep them, reached
// through the module probe (probehost.h).

#include "controlcore/module/probehost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ModuleHostTest = OverBothModules<ModuleProbeTest>;

TEST_P(ModuleHostTest, AnAreaIsLoadedOnceAndFreedWithItsLastRelease)
{
    EXPECT_EQ(OpenBook(kSampleArea), 0) << "no shelf before the shared data";
    EXPECT_EQ(BookOpenings(kSampleArea), -1);
    ASSERT_TRUE(InitSharedData());
    EXPECT_FALSE(InitSharedData()) << "built once";

    const struct {
        const char* area;
        bool open;     // else release
        LONG answer;   // the book's number from an opening, TRUE or FALSE from a release
        LONG openings;
        bool loaded;
    } kSteps[] = {
        {kSampleArea, true, 1, 1, true},
        {kSampleArea, true, 1, 2, true},  // the same book, not loaded again
        {kSampleArea, false, TRUE, 1, true},
        {kSampleArea, false, TRUE, 0, false},
        {kSampleArea, false, FALSE, 0, false},
    };
    int number = 0;
    for (const auto& step : kSteps) {
        SCOPED_TRACE("step " + std::to_string(++number));
        EXPECT_EQ(step.open ? OpenBook(step.area) : ReleaseBook(step.area), step.answer);
        EXPECT_EQ(BookOpenings(kSampleArea), step.openings);
        EXPECT_EQ(BookLoaded(kSampleArea), step.loaded);
    }
    for (const char* unknown : {"KIV10", "KIV999"}) {
        EXPECT_EQ(OpenBook(unknown), 0) << unknown;
        EXPECT_FALSE(ReleaseBook(unknown)) << unknown;
    }
}

INSTANTIATE_OVER_BOTH_MAP_MODULES(ModuleHostTest);

} // namespace
