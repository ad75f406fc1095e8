/*
 * Checks the search condition as a plain value, without a database: how Reset builds settings from
 * the category list, how CopyTo makes an independent copy, and how FindSetting picks one. The
 * categories have to be filled in before Reset, since the settings are made from them.
 */
#include "app/search/kivsearchcondition.h"

#include <gtest/gtest.h>

namespace {

CKivSearchCondition WithCategories(std::initializer_list<LONG> codes)
{
    CKivSearchCondition condition;
    for (LONG code : codes)
        condition.m_categories.push_back({code, 0, "c"});
    return condition;
}

TEST(KivSearchConditionTest, ResetMakesOneEmptySettingPerCategory)
{
    CKivSearchCondition condition = WithCategories({1, 2, 5});
    // Everything is filled first, so that Reset has something to clear. Reset(false) keeps the
    // chosen kind, and only Reset(true) puts it back to 1.
    condition.m_nKind = 4;
    condition.m_strKeyword = "x";
    condition.m_keywordHistory = {"x", "y"};
    condition.Reset(false);
    EXPECT_EQ(condition.m_nKind, 4);
    EXPECT_EQ(condition.m_nSecond, 1);
    ASSERT_EQ(condition.m_settings.size(), 3u);
    // The third setting carries the category's code, 5, and not its index plus one.
    EXPECT_EQ(condition.m_settings[2].kind, 5);
    EXPECT_TRUE(condition.m_strKeyword.IsEmpty());
    EXPECT_TRUE(condition.m_keywordHistory.empty());
    EXPECT_EQ(condition.m_categories.size(), 3u);  // lists untouched
    condition.Reset(true);
    EXPECT_EQ(condition.m_nKind, 1);
}

TEST(KivSearchConditionTest, CopyToGivesTheTargetItsOwnCopyOfEverySetting)
{
    CKivSearchCondition source = WithCategories({1, 2});
    source.Reset(true);
    source.m_settings[1].prefectures = {13, 14};
    // Written straight into the field, so 190 is stored unfolded; the copy comes out as 190 - 360
    // = -170.
    source.m_settings[1].centre.longitude = 190;  // set past the fold
    source.m_strKeyword = "k";
    CKivSearchCondition target = WithCategories({1, 2, 3, 4});
    // The target starts with four settings, so the copy also has to shrink its list to two.
    target.Reset(false);
    source.CopyTo(target);
    ASSERT_EQ(target.m_settings.size(), 2u);
    EXPECT_EQ(target.m_settings[1].prefectures, (std::vector<DWORD>{13, 14}));
    EXPECT_DOUBLE_EQ(target.m_settings[1].centre.longitude, -170);
    EXPECT_STREQ(target.m_strKeyword, "k");
    target.m_settings[1].prefectures.push_back(8);
    EXPECT_EQ(source.m_settings[1].prefectures.size(), 2u);

    source.CopyTo(source);  // onto itself: nothing lost
    EXPECT_EQ(source.m_settings.size(), 2u);
    EXPECT_EQ(source.m_settings[1].prefectures, (std::vector<DWORD>{13, 14}));
}

TEST(KivSearchConditionTest, TheSettingOfAKindFallsBackToTheFirstButNeverBeyondAnEmptyList)
{
    CKivSearchCondition condition = WithCategories({1, 2});
    EXPECT_EQ(condition.FindSetting(1), nullptr);  // no settings before a reset
    condition.Reset(true);
    EXPECT_EQ(condition.FindSetting(2), &condition.m_settings[1]);
    // An unknown kind gets the first setting, and the pointer leads into the condition's own list.
    EXPECT_EQ(condition.FindSetting(9), &condition.m_settings[0]);
}

} // namespace
