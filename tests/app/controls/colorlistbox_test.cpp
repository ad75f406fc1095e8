#include "app/controls/colorlistbox.h"

#include "platform/win/controlhost.h"
#include "support/imagecheck.h"

#include <QtWidgets/QListWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ColorListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateHost());
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 360, 120), &m_host, 1040));
    }

    void TearDown() override { m_host.DestroyWindow(); }

    // The first line as drawn with these column positions.
    QImage LineDrawn(const char* text, const std::vector<int>& positions)
    {
        m_list.ResetContent();
        m_list.AddString(text);
        m_list.SetColumnPositions(static_cast<int>(positions.size()), positions.data());
        auto* view = static_cast<QListWidget*>(m_list.GetWidget());
        const QRect item = view->visualItemRect(view->item(0));
        const QRect line(0, item.top(), view->viewport()->width(), item.height());
        return view->viewport()->grab(line).toImage().convertToFormat(QImage::Format_RGB32);
    }

    wintest::CControlHost m_host;
    CColorListBox m_list;
};

// A part is drawn only while a column position is left for it.
TEST_F(ColorListBoxTest, PartsNeedAColumnPosition)
{
    struct PartsCase {
        const char* text;
        std::vector<int> positions;
        const char* sameAs;  // drawn as this line with the same positions
        bool same;
    };
    const PartsCase cases[] = {
        {"AAA\nBBB\nCCC", {90}, "AAA\nBBB", true},       // the third part has no position
        {"AAA\nBBB\nCCC", {90}, "AAA", false},           // the second one has
        {"AAA\nBBB\nCCC", {90, 180}, "AAA\nBBB", false},  // with two positions the third shows
        {"AAA\nBBB", {}, "AAA", true},                    // no position: the first part alone
    };
    for (const PartsCase& c : cases) {
        const QImage drawn = LineDrawn(c.text, c.positions);
        const QImage other = LineDrawn(c.sameAs, c.positions);
        EXPECT_EQ(drawn == other, c.same) << c.text << " / " << c.sameAs << ", " << SavedAs(drawn, "colorlist");
    }
}

TEST_F(ColorListBoxTest, SecondPartStandsAtItsColumn)
{
    const QImage blank = LineDrawn("AAA", {120});
    const QImage drawn = LineDrawn("AAA\nBBB", {120});
    int firstChanged = -1;
    for (int x = 0; x < drawn.width() && firstChanged < 0; ++x)
        for (int y = 0; y < drawn.height(); ++y)
            if (x > 60 && drawn.pixel(x, y) != blank.pixel(x, y)) {
                firstChanged = x;
                break;
            }
    // The part begins at the column, counted from the left of the text
    // area (right of the check box).
    EXPECT_GT(firstChanged, 120) << SavedAs(drawn, "colorlist-column");
    EXPECT_LT(firstChanged, 120 + 40) << SavedAs(drawn, "colorlist-column");
}

} // namespace
