/*
 * Follows one handle of a CHandleTable from Add through Lookup to Remove, then checks that the
 * next Add gives a different one, so a stale handle finds nothing instead of another object.
 */
#include "platform/core/handletable.h"

#include <gtest/gtest.h>

namespace {

TEST(HandleTable, HandlesAreSmallAndNotGivenAgainAtOnce)
{
    CHandleTable<int> table;
    int a = 1;
    int b = 2;
    const DWORD first = table.Add(&a);
    EXPECT_NE(first, 0u) << "0 stays the null handle";
    EXPECT_LE(first, 0x7FFFFFFFu);
    EXPECT_EQ(table.Lookup(first), &a);
    table.Remove(first);
    EXPECT_EQ(table.Lookup(first), nullptr);
    EXPECT_FALSE(table.Contains(first));
    const DWORD second = table.Add(&b);
    EXPECT_NE(second, first) << "a freed handle is not reused at once";
    EXPECT_EQ(table.Lookup(second), &b);
    EXPECT_EQ(table.Lookup(0), nullptr);
    EXPECT_EQ(table.GetCount(), 1u);
}

} // namespace
