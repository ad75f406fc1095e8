#include "app/search/addresssearchdlg.h"
#include "app/search/repeatbutton.h"
#include "app/search/resultpage.h"

#include <gtest/gtest.h>

namespace {

TEST(ResultPage, OsakaNumbersTakeTheFourDigitExchangeOnlyWhenAsked)
{
    struct Case {
        const char* stored;
        int update;
        const char* shown;
    };
    const Case cases[] = {
        {"06-123-4567", 1, "06-6123-4567"},
        {"06-123-4567", 0, "06-123-4567"},
        {"06-6123-4567", 1, "06-6123-4567"},  // four digits already
        {"03-123-4567", 1, "03-123-4567"},    // another area
        {"06-123", 1, "06-123"},              // two groups stay as they are
        {"06-123-45-67", 1, "06-123-45-67"},  // and so do four
        {"", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OsakaDisplayNumber(c.stored, c.update).str(), c.shown) << c.stored << " " << c.update;
}

TEST(ResultPage, PagesStartSoThatTheLastOneIsFull)
{
    struct Case {
        int start, rows, total, expect;
    };
    const Case cases[] = {
        {0, 10, 60, 0}, {55, 10, 60, 50}, {59, 10, 60, 50}, {50, 10, 60, 50},
        {0, 10, 4, 0},  // fewer hits than a page
        {3, 10, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageStart(c.start, c.rows, c.total), c.expect) << c.start << "/" << c.total;
    EXPECT_EQ(PageUpStart(5, 10), 0);
    EXPECT_EQ(PageUpStart(30, 10), 20);
    EXPECT_EQ(PageDownStart(30, 10, 60), 40);
    EXPECT_EQ(PageDownStart(55, 10, 60), 59);
    EXPECT_EQ(PositionText(-1, 60).str(), "");
    EXPECT_EQ(PositionText(0, 60).str(), "1/60");
}

TEST(ResultPage, AngleTextsCarryTheSecondsNeverShowing60)
{
    struct Case {
        double degrees;
        const char* text;
    };
    const Case cases[] = {
        {35.5, "35/30/0.0"},
        {35.0 + 59.0 / 60 + 59.96 / 3600, "36/ 0/0.0"},  // 35°59'59.96" carries twice
        {35.0 + 10.0 / 60 + 59.94 / 3600, "35/10/59.9"},
        {139.0 + 59.95 / 3600, "139/ 1/0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAddressSearchDlg::AngleText(c.degrees).str(), c.text) << c.degrees;
}

// Holding a repeat button for two seconds on a clock of the test's own:
// one message at the press, then one a repeat.
TEST(RepeatTiming, TwoSecondsHeldTellNineTimes)
{
    int messages = 1;
    UINT clock = 0;
    for (int repeat = 0;; ++repeat) {
        clock += CRepeatTiming::DelayBefore(repeat);
        if (clock > 2000)
            break;
        ++messages;
    }
    EXPECT_EQ(messages, 9);
}

} // namespace
