/*
 * Checks the positions a slider and a progress bar take, and what the slider tells its parent, a
 * host window that records the messages it gets. Each test runs its table of cases on one control,
 * so a case starts from the position the case before it left, and their order matters.
 */
#include "controlhost.h"

#include "platform/win/progressctrl.h"
#include "platform/win/sliderctrl.h"

#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

namespace {

enum : UINT { IDC_SLIDER = 1300, IDC_PROGRESS = 1301 };

class RangeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_host.CreateHost()); }
    void TearDown() override
    {
        m_host.DestroyWindow();
        wintest::FlushDeletes();
    }

    wintest::CControlHost m_host;
};

TEST_F(RangeCtrlTest, TheUsersSliderMovesAreToldToTheParent)
{
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, CRect(0, 0, 200, 30), &m_host, IDC_SLIDER));
    slider.SetRange(0, 10);
    slider.SetTicFreq(2);
    EXPECT_EQ(static_cast<QSlider*>(slider.GetWidget())->tickInterval(), 2);
    slider.SetPos(3);
    EXPECT_EQ(slider.GetPos(), 3);
    slider.SetPos(40);
    EXPECT_EQ(slider.GetPos(), 10) << "kept inside the range";
    slider.SetPos(3);
    EXPECT_TRUE(m_host.m_messages.empty()) << "the program's moves are not told";
    // The call returns the size it replaces. The new one shows in the table below, where a page
    // step goes from 3 to 7.
    EXPECT_EQ(slider.SetPageSize(4), 20);

    struct Case {
        int key;
        UINT code;
        int pos;
    };
    // Starting from 3, the positions run 4, 3, 7, 10, 0. Page Up raises the value and is told as
    // TB_PAGEDOWN, since that code means towards the upper end of the range.
    const Case cases[] = {
        {Qt::Key_Right, TB_LINEDOWN, 4},
        {Qt::Key_Left, TB_LINEUP, 3},
        {Qt::Key_PageUp, TB_PAGEDOWN, 7},
        {Qt::Key_End, TB_BOTTOM, 10},
        {Qt::Key_Home, TB_TOP, 0},
    };
    for (const Case& c : cases) {
        m_host.m_messages.clear();
        wintest::SendKey(slider.GetWidget(), c.key);
        EXPECT_EQ(slider.GetPos(), c.pos) << c.code;
        const LPARAM self = static_cast<LPARAM>(slider.GetSafeHwnd());
        // One key press gives exactly two messages, the move and then the end of tracking, both
        // carrying the slider's handle.
        EXPECT_EQ(m_host.m_messages, (std::vector<wintest::Message>{{WM_HSCROLL, c.code, self},
                                                                     {WM_HSCROLL, TB_ENDTRACK, self}}))
            << c.code;
    }
}

TEST_F(RangeCtrlTest, AProgressBarStaysInItsRangeAndStepsRoundToTheStart)
{
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(0, 40, 200, 60), &m_host, IDC_PROGRESS));
    int lower = -1;
    int upper = -1;
    progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    EXPECT_EQ(progress.GetPos(), 0);
    progress.SetRange(0, 50);
    struct Case {
        const char* what;
        int before;
        int after;
    };
    // The calls run while the table is built, in the order written, and each returns the position
    // before it. The last step would reach 55, past 50, and so goes to 0.
    const Case cases[] = {
        {"set", progress.SetPos(20), 20},
        {"past the end", progress.SetPos(80), 50},
        {"offset", progress.OffsetPos(-15), 35},
        {"step", progress.StepIt(), 45},
        {"step past the end", progress.StepIt(), 0},
    };
    int expectedBefore = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.before, expectedBefore) << c.what;
        expectedBefore = c.after;
    }
    EXPECT_EQ(progress.GetPos(), 0);
    EXPECT_EQ(progress.SetStep(5), 10);
    EXPECT_EQ(progress.StepIt(), 0);
    EXPECT_EQ(progress.GetPos(), 5);
}

} // namespace
