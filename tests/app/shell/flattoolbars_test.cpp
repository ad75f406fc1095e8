// The flat tool bars: the display mode shared by every bar and the word
// each bar gets when it changes, the mode menu, mnemonics from the
// buttons' texts, checked buttons kept pressed, and the layout check of a
// floating bar.

#include "app/shell/flattoolbars.h"

#include "platform/win/framewnd.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// A bar that answers the word of a mode change, as the search bar does.
class CNotedBar : public CKoruFlatToolBar {
    DECLARE_COMMAND_MAP()
public:
    int m_nModeWords = 0;
    QToolBar* Tool() const { return qobject_cast<QToolBar*>(GetWidget()); }

private:
    // Counts the word and fits the bar's sizes to the new mode. The count is all the tests need to
    // see who was told.
    void OnModeChanged()
    {
        ++m_nModeWords;
        UpdateSizes();
    }
};

// Commands not listed here go on to CKoruFlatToolBar's map, which is how the mode menu's commands
// still work on this bar.
BEGIN_COMMAND_MAP(CNotedBar, CKoruFlatToolBar)
    ON_COMMAND(ID_TEXTMODE_CHANGED, OnModeChanged)
END_COMMAND_MAP()

// The frame hears the commands its bars post.
class CCommandFrame : public CFrameWnd {
public:
    std::vector<UINT> m_commands;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The command's number is in the low word. The message is noted and still passed on, so
        // the frame behaves as usual.
        if (message == WM_COMMAND)
            m_commands.push_back(LOWORD(static_cast<DWORD>(wParam)));
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// The 0 is a separator but takes an index: button 3 is 33003 and button 4 is 33004. Lists of
// prompts therefore have an empty string in third place.
constexpr UINT kButtons[] = {33001, 33002, 0, 33003, 33004};

// A frame with three bars: the first without texts, the other two with them. The display mode is
// shared by the program's bars and outlives a test, so a test that depends on the mode sets it
// first.
class FlatToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Not deleted by the fixture: as in MFC, a frame deletes itself when its window is
        // destroyed, which TearDown does. The bars are members of the fixture and outlive their
        // windows.
        m_frame = new CCommandFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "bars"));
        for (CNotedBar& bar : m_bars) {
            ASSERT_TRUE(bar.Create(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, 59400));
            ASSERT_TRUE(bar.SetButtons(kButtons, static_cast<int>(std::size(kButtons))));
        }
        // The second and third bars show texts.
        for (CNotedBar* bar : {&m_bars[1], &m_bars[2]})
            bar->SetButtonPrompts({"Open a file\nOpen", "Save it\nSave", "", "Find\nFind", "Print\nPrint"});
    }
    void TearDown() override { m_frame->DestroyWindow(); }

    // Setting up a starting mode may itself send words, so the counts are put back to zero before
    // the change under test.
    void ClearWords()
    {
        for (CNotedBar& bar : m_bars)
            bar.m_nModeWords = 0;
    }
    std::vector<int> Words() const
    {
        std::vector<int> words;
        for (const CNotedBar& bar : m_bars)
            words.push_back(bar.m_nModeWords);
        return words;
    }

    CCommandFrame* m_frame = nullptr;
    std::array<CNotedBar, 3> m_bars;
};

TEST_F(FlatToolBarTest, EveryBarHearsOnceOfAModeChangeAndNeverOfTheModeInForce)
{
    // Whatever mode was in force before, the next call is now a real change; if the images alone
    // were already showing, no bar would be told.
    m_bars[0].SetModeImagesAndText();
    ClearWords();
    m_bars[1].SetModeImages();
    EXPECT_EQ(Words(), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(CKoruFlatToolBar::IsShowingImages());
    EXPECT_FALSE(CKoruFlatToolBar::IsShowingText());
    EXPECT_EQ(m_bars[1].Tool()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // The button gives no text while only images show, but the bar keeps its prompts, as the
    // return to "Open" further down proves.
    EXPECT_EQ(m_bars[1].GetButtonText(0), "");

    m_bars[2].SetModeImages();
    EXPECT_EQ(Words(), (std::vector<int>{1, 1, 1})) << "the mode in force";

    // Through the mode menu's command, as a bar hears it.
    m_bars[0].SendMessage(WM_COMMAND, ID_TEXTMODE_TEXT);
    EXPECT_EQ(Words(), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(m_bars[1].Tool()->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_EQ(m_bars[1].GetButtonText(0), "Open") << "the text comes back";
    // The mode's commands stay with the bars.
    EXPECT_TRUE(m_frame->m_commands.empty());
}

TEST_F(FlatToolBarTest, TextModesAreDisabledOnABarWithoutTexts)
{
    // The mode is shared, so its item is checked on the first bar too, though that bar has no
    // texts and the item is disabled there.
    m_bars[0].SetModeImagesAndText();
    struct MenuCase {
        int bar;
        UINT nID;
        bool enabled;
        bool checked;
    };
    const MenuCase cases[] = {
        {0, ID_TEXTMODE_IMAGES, true, false},          {0, ID_TEXTMODE_IMAGES_AND_TEXT, false, true},
        {0, ID_TEXTMODE_TEXT, false, false},           {1, ID_TEXTMODE_IMAGES, true, false},
        {1, ID_TEXTMODE_IMAGES_AND_TEXT, true, true},  {1, ID_TEXTMODE_TEXT, true, false},
    };
    for (const MenuCase& c : cases) {
        // The state is a set of bits, so grayed and checked are tested separately; an item can be
        // both.
        const UINT state = m_bars[static_cast<size_t>(c.bar)].GetTextModeMenu()->GetMenuState(c.nID, MF_BYCOMMAND);
        EXPECT_EQ((state & MF_GRAYED) == 0, c.enabled) << "bar " << c.bar << " item " << c.nID;
        EXPECT_EQ((state & MF_CHECKED) != 0, c.checked) << "bar " << c.bar << " item " << c.nID;
    }
}

TEST_F(FlatToolBarTest, MnemonicsComeFromTheButtonTexts)
{
    CNotedBar& bar = m_bars[0];
    // Two buttons with "&O": the first wins; a string without "\n" gives
    // neither text nor mnemonic.
    bar.SetButtonPrompts({"Open\n&Open", "Other\n&Other", "", "Save&Now", "Print\n&print"});
    EXPECT_EQ(bar.GetButtonText(0), "&Open");
    EXPECT_EQ(bar.GetButtonText(3), " ") << "a blank keeps the rows of a bar with texts";
    struct KeyCase {
        int ch;
        BOOL found;
        UINT command;
    };
    // Case does not matter in either direction: o finds "&Open" and p finds "&print". The O goes
    // to 33001, the first of the two buttons that have it.
    const KeyCase cases[] = {
        {'o', TRUE, 33001}, {'O', TRUE, 33001}, {'N', FALSE, 0}, {'p', TRUE, 33004}, {'x', FALSE, 0},
    };
    for (const KeyCase& c : cases) {
        m_frame->m_commands.clear();
        EXPECT_EQ(bar.FindByMnemonic(c.ch), c.found) << static_cast<char>(c.ch);
        // The command is posted, not sent, so it reaches the frame only when the events are
        // processed.
        QCoreApplication::processEvents();
        EXPECT_EQ(m_frame->m_commands, c.found ? std::vector<UINT>{c.command} : std::vector<UINT>{})
            << static_cast<char>(c.ch);
    }
    // Without a "\n" the first button of a bar without texts stays blank.
    CNotedBar& plain = m_bars[2];
    // Undoes the texts given in SetUp; on a bar counted as having texts the button would get a
    // blank instead of an empty string.
    plain.m_bHasText = FALSE;
    plain.SetButtonPrompts({"no tip here", "", "", "", ""});
    EXPECT_EQ(plain.GetButtonText(0), "");
    EXPECT_FALSE(plain.FindByMnemonic('n'));
}

TEST_F(FlatToolBarTest, CheckedButtonsAreDrawnPressed)
{
    CNotedBar& bar = m_bars[0];
    // The three starting states: checked but not pressed, pressed but not checked, and checked but
    // disabled.
    bar.SetButtonStyle(0, TBBS_CHECKBOX | TBBS_CHECKED);
    bar.SetButtonStyle(1, TBBS_CHECKBOX | TBBS_PRESSED);
    bar.SetButtonStyle(3, TBBS_CHECKBOX | TBBS_CHECKED | TBBS_DISABLED);
    // The update carries the check over to the pressed bit: the first button gains it, the second
    // loses it, and the disabled one is passed over.
    bar.OnUpdateCmdUI(m_frame, FALSE);
    EXPECT_EQ(bar.GetButtonStyle(0), TBBS_CHECKBOX | TBBS_CHECKED | TBBS_PRESSED);
    EXPECT_EQ(bar.GetButtonStyle(1), TBBS_CHECKBOX) << "unchecked lets go";
    EXPECT_EQ(bar.GetButtonStyle(3) & TBBS_PRESSED, 0u) << "disabled buttons are left alone";
}

TEST_F(FlatToolBarTest, FloatingBarTallerThanOneRowIsNoGoodLayout)
{
    CNotedBar& bar = m_bars[0];
    struct SizeCase {
        bool floating;
        int height;
        BOOL layoutOK;
    };
    // The limit applies to a floating bar only and lies between 24 and 25; docked, a height of 30
    // is fine.
    const SizeCase cases[] = {{false, 30, TRUE}, {true, 30, FALSE}, {true, 24, TRUE}, {true, 25, FALSE}};
    for (const SizeCase& c : cases) {
        QToolBar* tool = bar.Tool();
        // Qt::Tool makes the bar a window of its own, which counts as floating; Qt::Widget puts it
        // back. Changing the flags hides a widget, so it is shown again afterwards.
        tool->setWindowFlags(c.floating ? Qt::Tool | Qt::FramelessWindowHint : Qt::Widget);
        tool->show();
        // Each case a size of its own, which the bar hears of.
        tool->setMinimumSize(0, 0);
        // A size seven higher comes first because Qt sends no resize for an unchanged size: the
        // first two cases are both 30 high, and without the step through 37 the second might never
        // be checked. Events are processed after each size so that the bar hears of both.
        tool->setFixedSize(120, c.height + 7);
        QCoreApplication::processEvents();
        tool->setFixedSize(120, c.height);
        QCoreApplication::processEvents();
        ASSERT_EQ(bar.IsFloating(), c.floating);
        EXPECT_EQ(bar.m_bLayoutOK, c.layoutOK) << c.height << (c.floating ? " floating" : " docked");
    }
}

TEST_F(FlatToolBarTest, ADestroyedBarLeavesTheProgramsBars)
{
    // Compared with the count before, not with a fixed number, as the list belongs to the whole
    // program.
    const size_t before = CKoruFlatToolBar::GetBars().size();
    m_bars[2].DestroyWindow();
    EXPECT_EQ(CKoruFlatToolBar::GetBars().size(), before - 1);
    ClearWords();
    // Two different modes in turn, so at least one of the calls is a change whatever mode was in
    // force. The destroyed bar's object still exists, and its count has to stay at 0.
    m_bars[0].SetModeImages();
    m_bars[0].SetModeText();
    EXPECT_EQ(Words()[2], 0);
}

} // namespace
