/*
 * Runs CList and CDWordArray through short edit sequences and compares the contents after them.
 * The list test also holds on to positions while neighbours come and go, and each step builds on
 * the state the one before left.
 */
#include "platform/core/arrays.h"
#include "platform/core/lists.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Values(const CList<int, int>& list)
{
    std::vector<int> values;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        values.push_back(list.GetNext(pos));
    return values;
}

TEST(List, InsertionsAndRemovalsKeepOrderAndPositions)
{
    CList<int, int> list;
    POSITION two = list.AddTail(2);
    list.AddHead(1);
    POSITION four = list.AddTail(4);
    list.InsertBefore(four, 3);
    list.InsertAfter(four, 5);
    // A null position stands for the end of the list: InsertBefore puts 0 at the head, InsertAfter
    // puts 6 at the tail.
    list.InsertBefore(nullptr, 0);
    list.InsertAfter(nullptr, 6);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(list.Find(4), four);
    // The search begins after the given position, so the 2 stored there is not found.
    EXPECT_EQ(list.Find(2, two), nullptr);
    EXPECT_EQ(list.FindIndex(2), two);
    EXPECT_EQ(list.FindIndex(7), nullptr);

    list.RemoveAt(two);
    EXPECT_EQ(list.RemoveHead(), 0);
    EXPECT_EQ(list.RemoveTail(), 6);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 4, 5}));
    POSITION back = list.GetTailPosition();
    EXPECT_EQ(list.GetPrev(back), 5);
    EXPECT_EQ(list.GetAt(back), 4);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(Array, GrowsWhereTheFrameworkGrew)
{
    CDWordArray array;
    array.SetAtGrow(3, 9);
    EXPECT_EQ(array.GetSize(), 4);
    EXPECT_EQ(array[0], 0u);
    // {0, 0, 0, 9} becomes {0, 7, 7, 0, 0, 9}; removing the first three leaves {0, 0, 9}.
    array.InsertAt(1, 7, 2);
    EXPECT_EQ(array.GetSize(), 6);
    EXPECT_EQ(array[2], 7u);
    array.RemoveAt(0, 3);
    EXPECT_EQ(array.GetSize(), 3);
    EXPECT_EQ(array.GetUpperBound(), 2);
    EXPECT_EQ(array[2], 9u);
}

} // namespace
