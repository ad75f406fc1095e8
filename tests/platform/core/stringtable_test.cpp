/*
 * Loads the same ids through two modules and through the program itself, and checks that each call
 * sees only the table of the module it is made from. Texts come back in CP932, and a missing id
 * fails.
 */
#include "platform/core/cstring.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <string>

extern "C" int ModuleA_LoadString(unsigned id, char* text, int size);
extern "C" int ModuleB_LoadString(unsigned id, char* text, int size);

namespace {

std::string Load(int (*load)(unsigned, char*, int), unsigned id)
{
    // The array is zeroed and one byte is held back, so a text that fills the given size still
    // ends in zero.
    char text[64] = {};
    return load(id, text, sizeof text - 1) ? text : "(none)";
}

TEST(StringTable, EachModuleLoadsFromItsOwnTable)
{
    EXPECT_EQ(Load(ModuleA_LoadString, 1), "alpha");
    EXPECT_EQ(Load(ModuleB_LoadString, 1), "beta");
    CString text;
    EXPECT_TRUE(text.LoadString(1));
    EXPECT_EQ(text, "program");
    EXPECT_EQ(Load(ModuleA_LoadString, 3), "line one\nline two\tand a \\ backslash");
    EXPECT_EQ(Load(ModuleB_LoadString, 3), "(none)"); // only A has it
    EXPECT_EQ(Load(ModuleA_LoadString, 2), "(none)"); // only the program has it
}

TEST(StringTable, TextsAreShiftJisAndAMissingIdEmpties)
{
    CString text;
    ASSERT_TRUE(text.LoadString(2));
    EXPECT_EQ(text.str(), platform::text::Cp932Literal("位置図"));
    EXPECT_FALSE(text.LoadString(999));
    EXPECT_TRUE(text.IsEmpty());
}

} // namespace
