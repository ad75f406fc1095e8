/*
 * Tests the rule of the genre tree's check marks on the bare model, without a window. The fixture
 * builds a tree of seven items, and the tests toggle items by index and compare all the states as
 * one string.
 */
#include "app/search/checktreemodel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "全ジャンル" over two major genres of two genres each.
class CheckTreeModelTest : public ::testing::Test {
protected:
    CheckTreeModelTest()
    {
        // A parent of -1 makes a root. Items are numbered from 0 as they are added, so adding each
        // major's genres right after it gives pre-order.
        m_all = m_tree.AddItem(-1);
        m_major[0] = m_tree.AddItem(m_all);
        m_genre[0] = m_tree.AddItem(m_major[0]);
        m_genre[1] = m_tree.AddItem(m_major[0]);
        m_major[1] = m_tree.AddItem(m_all);
        m_genre[2] = m_tree.AddItem(m_major[1]);
        m_genre[3] = m_tree.AddItem(m_major[1]);
    }
    // The states in item order, "x" checked, "." unchecked.
    std::string States() const
    {
        std::string states;
        for (int i = 0; i < m_tree.GetCount(); ++i)
            states += m_tree.IsChecked(i) ? 'x' : '.';
        return states;
    }

    CCheckTreeModel m_tree;
    int m_all = 0;
    int m_major[2] = {};
    int m_genre[4] = {};
};

TEST_F(CheckTreeModelTest, ClicksPropagateDownAndUp)
{
    struct Click {
        const char* what;
        int item;
        const char* states;  // all, major 0, genres 0 1, major 1, genres 2 3
    };
    const Click clicks[] = {
        {"a genre", 2, "..x...."},
        {"the last unchecked sibling checks the parent", 3, ".xxx..."},
        {"a major genre checks its genres", 4, "xxxxxxx"},
        {"unchecking a genre unchecks every ancestor", 6, ".xxx.x."},
        {"the root checks everything", 0, "xxxxxxx"},
        {"and unchecks everything", 0, "......."},
    };
    // The tree is not reset between clicks: each expected string builds on the one before.
    for (const Click& click : clicks) {
        m_tree.Toggle(click.item);
        EXPECT_EQ(States(), click.states) << click.what;
    }
}

TEST_F(CheckTreeModelTest, FirstCheckedInPreOrderAndCheckAll)
{
    // -1 means that nothing is checked; 0 would be the root.
    EXPECT_EQ(m_tree.GetFirstChecked(), -1);
    // Genre 3 is toggled before genre 1, so the answer cannot come from the order of toggling.
    m_tree.Toggle(m_genre[3]);
    m_tree.Toggle(m_genre[1]);
    EXPECT_EQ(m_tree.GetFirstChecked(), m_genre[1]);
    m_tree.CheckAll(true);
    EXPECT_EQ(m_tree.GetFirstChecked(), m_all);
    m_tree.CheckAll(false);
    EXPECT_EQ(States(), ".......");
}

} // namespace
