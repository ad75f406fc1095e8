/*
 * Checks how a script for a modem peer is parsed into steps, how a line is matched against an
 * expected one, and how a byte buffer is cut into lines. A script that fails to parse gives no
 * steps and reports the number of the faulty line.
 */
#include "tools/modem_peer/peerscript.h"

#include <gtest/gtest.h>

namespace {

using namespace modempeer;

TEST(PeerScript, StepsOfAScript)
{
    int badLine = -1;
    // The comment and the blank line give no step, and both CR LF and LF end a line. A reply is
    // wrapped in CR LF on both sides, while send adds nothing and turns \x41 into A.
    const auto steps = ParseScript("# a modem\r\nexpect ATE0V1\n\nreply OK\nsend A\\r\\n\\x41\\\\\npause 20\npieces 8 5\n", badLine);
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->size(), 5u);
    EXPECT_EQ((*steps)[0].kind, CStep::Kind::expect);
    EXPECT_EQ((*steps)[0].text, "ATE0V1");
    EXPECT_EQ((*steps)[1].text, "\r\nOK\r\n");
    EXPECT_EQ((*steps)[2].text, "A\r\nA\\");
    EXPECT_EQ((*steps)[3].kind, CStep::Kind::pause);
    EXPECT_EQ((*steps)[3].milliseconds, 20);
    EXPECT_EQ((*steps)[4].kind, CStep::Kind::pieces);
    EXPECT_EQ((*steps)[4].bytes, 8);
    EXPECT_EQ((*steps)[4].milliseconds, 5);
}

TEST(PeerScript, BadLinesAreNamed)
{
    struct Case {
        const char* script;
        int line;
    };
    const Case cases[] = {
        {"expect\n", 1}, {"reply OK\ndial 1\n", 2}, {"send \\q\n", 1}, {"send \\x4\n", 1},
        {"pause -1\n", 1}, {"pause 1s\n", 1}, {"send ab\\\n", 1},
        {"pieces 8\n", 1},  {"pieces 8 x\n", 1},  {"pieces -8 5\n", 1},
    };
    for (const Case& c : cases) {
        int badLine = 0;
        EXPECT_FALSE(ParseScript(c.script, badLine)) << c.script;
        EXPECT_EQ(badLine, c.line) << c.script;
    }
}

TEST(PeerScript, ExpectedLinesMatchWholeOrByTheirStart)
{
    EXPECT_TRUE(LineMatches("ATDT117;", "ATDT117;"));
    EXPECT_FALSE(LineMatches("ATDT117;", "ATDT117"));
    EXPECT_TRUE(LineMatches("ATDT*", "ATDT0312345678;"));
    EXPECT_FALSE(LineMatches("ATDT*", "ATH"));
}

TEST(PeerScript, HostLinesSplitAtLineEndsAndTheEscape)
{
    // The empty line between the two CRs is dropped, and +++ is taken without waiting for a line
    // end. The unfinished AT stays in the buffer for the next call.
    std::string bytes = "ATE0V1\r\rATDT1;\n+++ATH\r+++AT";
    EXPECT_EQ(TakeLines(bytes), (std::vector<std::string>{"ATE0V1", "ATDT1;", "+++", "ATH", "+++"}));
    EXPECT_EQ(bytes, "AT");
}

} // namespace
