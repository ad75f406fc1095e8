// The block and page choice of a cut-out, on candidates put together in
// memory: blocks outside the area can't be ticked, a ticked block without
// chosen pages gets them all, unticking every page unticks its block, the
// dialog won't close with nothing ticked (unless nothing can be), page
// ticks reach the pages as they change, and the pages' list texts.

#include "app/export/cutoutdetaildlg.h"

#include "platform/text/cp932.h"
#include "support/dialogdriver.h"
#include "support/listchoice.h"
#include "support/widgetinput.h"
#include "support/kivbookmodel.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

class CutOutChoiceTest : public ::testing::Test {
protected:
    CutOutChoiceTest()
    {
        // Block 0 outside the area; block 1 under it with two pages, neither
        // chosen; block 2 chosen with one page.
        for (const char* name : {"outside", "town", "centre"})
            m_blocks.push_back(IdentityBlock(25000, name));
        for (const char* name : {"1", "2", "3"})
            m_pages.push_back(SquareModelPage(name, 0, 0, 1));
        m_state.m_blocks = {{m_blocks[0].get(), 0}, {m_blocks[1].get(), 1}, {m_blocks[2].get(), 2}};
        m_state.m_pages.resize(3);
        m_state.m_pages[1] = std::make_unique<std::vector<CutPageEntry>>(
            std::vector<CutPageEntry>{{m_pages[0].get(), 2048, 0}, {m_pages[1].get(), 4096, 0}});
        m_state.m_pages[2] =
            std::make_unique<std::vector<CutPageEntry>>(std::vector<CutPageEntry>{{m_pages[2].get(), 1024, 1}});
    }
    // The user's tick: the line made current and the space bar pressed.
    static void Tick(QListWidget* list, int row)
    {
        list->setCurrentRow(row);
        wintest::SendKey(list, Qt::Key_Space);
    }
    static QListWidget* Blocks(QWidget* dialog) { return wintest::Find<QListWidget>(dialog, CCutOutDetailDlg::IDC_BLOCKS); }
    static std::string Size(QWidget* dialog, int id) { return wintest::Find<QLabel>(dialog, id)->text().toStdString(); }

    std::vector<std::unique_ptr<CKivLayerBlock>> m_blocks;
    std::vector<std::unique_ptr<CKivPage>> m_pages;
    CCutOutState m_state;
    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
};

TEST_F(CutOutChoiceTest, BlocksAreTickedOnlyUnderTheAreaAndATickedBlockTakesItsPages)
{
    CCutOutDetailDlg dialog(m_state);
    wintest::WhileModal({[&](QWidget* window) {
        QListWidget* blocks = Blocks(window);
        ASSERT_EQ(blocks->count(), 3);
        EXPECT_FALSE(blocks->item(0)->flags() & Qt::ItemIsEnabled) << "outside the area";
        EXPECT_TRUE(blocks->item(1)->flags() & Qt::ItemIsEnabled);
        EXPECT_EQ(blocks->item(1)->checkState(), Qt::Unchecked);
        EXPECT_EQ(blocks->item(2)->checkState(), Qt::Checked);
        EXPECT_EQ(Size(window, CCutOutDetailDlg::IDC_SIZE), "1");
        Tick(blocks, 1);
        EXPECT_EQ(Size(window, CCutOutDetailDlg::IDC_SIZE), "7") << "both pages of the town chosen again";
        // Nothing ticked: neither the button nor Esc closes it.
        Tick(blocks, 1);
        Tick(blocks, 2);
        wintest::Click(window, IDOK);
        wintest::Type(window, Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible());
        Tick(blocks, 2);
        wintest::Click(window, IDOK);
    }});
    dialog.DoModal();
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"切り出す地図を選択してください", "切り出す地図を選択してください"}));
    EXPECT_EQ(m_state.m_blocks[1].nState, 1);
    EXPECT_EQ(m_state.m_blocks[2].nState, 2);
    EXPECT_EQ((*m_state.m_pages[1])[0].bChosen, 1) << "chosen when the block was ticked";
    EXPECT_EQ(m_state.m_nSize, 1024u);
}

TEST_F(CutOutChoiceTest, ABandOverNoBlockLetsTheDialogClose)
{
    for (CutBlockEntry& entry : m_state.m_blocks)
        entry.nState = 0;
    CCutOutDetailDlg dialog(m_state);
    bool stayed = false;
    wintest::WhileModal({[&](QWidget* window) {
        wintest::Click(window, IDOK);
        // Nothing can be ticked: a dialog that stays could never be left.
        stayed = window->isVisible();
        if (stayed)
            static_cast<QDialog*>(window)->QDialog::done(QDialog::Rejected);
    }});
    dialog.DoModal();
    EXPECT_FALSE(stayed);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(m_state.m_nSize, 0u);
}

TEST_F(CutOutChoiceTest, PageTicksReachThePagesAndNoPageUnticksTheBlock)
{
    CCutOutDetailDlg dialog(m_state);
    wintest::WhileModal({[&](QWidget* window) {
        QListWidget* blocks = Blocks(window);
        wintest::ChooseLine(blocks, QStringLiteral("centre"));
        wintest::WhileModal({[&](QWidget* pages) {
            QListWidget* list = wintest::Find<QListWidget>(pages, CCutOutPageDlg::IDC_PAGES);
            ASSERT_EQ(list->count(), 1);
            Tick(list, 0);
            EXPECT_EQ((*m_state.m_pages[2])[0].bChosen, 0) << "the tick reached its page at once";
            wintest::Click(pages, IDOK);
        }});
        wintest::Click(window, CCutOutDetailDlg::IDC_PAGES);
        EXPECT_EQ(blocks->item(2)->checkState(), Qt::Unchecked);
        Tick(blocks, 1);
        wintest::Click(window, IDOK);
    }});
    dialog.DoModal();
    EXPECT_EQ(m_state.m_blocks[2].nState, 1);
}

TEST(CutOutPageText, NumbersAndSidesOfPages)
{
    struct Case {
        const char* name;
        const char* title;
        BOOL numbers;
        const char* text;
    };
    const Case cases[] = {
        {"12l", "P（Ｌ）", TRUE, "P（12左）"},
        {"12l", "P（Ｌ）", FALSE, "P（左）"},
        {"7r", "Q（Ｒ）", TRUE, "Q（7右）"},
        {"7", "Q", TRUE, "Q（7）"},
        {"x", "R", TRUE, "R"},
    };
    for (const Case& c : cases) {
        CKivPage page;
        page.m_strName = c.name;
        page.m_strTitle = Cp932Literal(c.title).c_str();
        EXPECT_EQ(Cp932ToUtf8(CCutOutPageDlg::PageText(page, c.numbers).view()), c.text) << c.name << c.numbers;
    }
}

} // namespace
