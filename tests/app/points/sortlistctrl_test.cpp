/*
 * Checks a sortable list control by sending mouse clicks to its header and reading back the row
 * order and the heading marks. A host window fills the list with pointers to static records; texts
 * are turned from UTF-8 into CP932 on the way in and back on the way out. A test calls Open before
 * it clicks, and the fixture destroys the window afterwards. The sort directions are static
 * members of the control, shared by its lists until a new list resets them. The comparison is also
 * called directly, without a window.
 */
#include "app/points/sortlistctrl.h"

#include "support/widgetinput.h"
#include "support/winsupport.h"

#include "platform/text/cp932.h"

#include <QtWidgets/QHeaderView>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using platform::text::Cp932Literal;

namespace {

struct CRecord : CSortListRecord {
    CRecord(const char* utf8Title, LONG genre) : title(Cp932Literal(utf8Title).c_str()), genre(genre) {}
    CString GetSortTitle() const override { return title; }
    LONG GetSortGenre() const override { return genre; }
    CString title;
    LONG genre;
};

// Letters of both cases, half-width kana and kanji, and genre numbers far
// enough apart that their difference does not fit 32 bits.
std::vector<CRecord>& Records()
{
    // Static, because the list items keep the addresses of these elements; growing the vector
    // after Open would leave them dangling. The difference of Banana and ｶﾅ, 2147483647 +
    // 2147483647 = 4294967294, wraps to -2 in 32 bits and would put Banana first.
    static std::vector<CRecord> records = {
        {"東京", 30}, {"ｶﾅ", INT_MIN + 1}, {"Banana", INT_MAX}, {"apple", 20},
    };
    return records;
}

class CSortHost : public CWnd {
public:
    CSortListCtrl m_list;

    void Open()
    {
        ASSERT_TRUE(CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 40, 40, 420, 320, 0, 0));
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 400, 300), this, 1020));
        m_list.InsertColumn(0, Cp932Literal("タイトル").c_str(), LVCFMT_LEFT, 120);
        m_list.InsertColumn(1, Cp932Literal("場所").c_str(), LVCFMT_LEFT, 80);
        m_list.InsertColumn(2, Cp932Literal("ジャンル").c_str(), LVCFMT_LEFT, 80);
        // By reference, so that the item points at the record itself and not at a copy. An LPARAM
        // carries no type, so the pointer is turned into a CSortListRecord pointer first.
        for (CRecord& record : Records())
            m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, m_list.GetItemCount(), record.title, 0, 0, 0,
                              reinterpret_cast<LPARAM>(static_cast<CSortListRecord*>(&record)));
    }

    std::string Header(int nCol) const
    {
        char text[64] = {};
        LVCOLUMN column{};
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        m_list.GetColumn(nCol, &column);
        return platform::text::Cp932ToUtf8(text);
    }

    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            titles.push_back(platform::text::Cp932ToUtf8(m_list.GetItemText(i, 0).str()));
        return titles;
    }

    void ClickHeader(int nCol)
    {
        auto* header = m_list.GetWidget()->findChild<QHeaderView*>();
        ASSERT_NE(header, nullptr);
        // The middle of the section, because a press near its edge would start a resize in
        // QHeaderView. A section that starts at 200 and is 80 wide is hit at 240.
        const QPoint at(header->sectionViewportPosition(nCol) + header->sectionSize(nCol) / 2, header->height() / 2);
        wintest::SendMouse(header->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        wintest::SendMouse(header->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    }
};

class SortListCtrlTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_host.DestroyWindow();
        wintest::FlushDeletes();
    }
    CSortHost m_host;
};

TEST_F(SortListCtrlTest, HeaderClicksSortAndMarkTheNextOrder)
{
    m_host.Open();
    struct Click {
        int column;
        std::vector<std::string> titles;
        const char* titleHeader;
        const char* genreHeader;
    };
    // One sequence, not separate cases: a click builds on those before it. The title is clicked
    // first, second, third and seventh, so the last click sorts descending after the ascending
    // third. The order is not that of the CP932 bytes, where Banana would precede apple, and 東京
    // (0x93) would precede ｶﾅ (0xB6).
    const Click clicks[] = {
        {0, {"apple", "Banana", "ｶﾅ", "東京"}, "タイトル ▲", "ジャンル"},
        {0, {"東京", "ｶﾅ", "Banana", "apple"}, "タイトル ▼", "ジャンル"},
        {0, {"apple", "Banana", "ｶﾅ", "東京"}, "タイトル ▲", "ジャンル"},
        // The genre header takes the mark; the title keeps its direction.
        {2, {"ｶﾅ", "apple", "東京", "Banana"}, "タイトル", "ジャンル ▲"},
        {2, {"Banana", "東京", "apple", "ｶﾅ"}, "タイトル", "ジャンル ▼"},
        // Another column sorts nothing and leaves the headers.
        {1, {"Banana", "東京", "apple", "ｶﾅ"}, "タイトル", "ジャンル ▼"},
        {0, {"東京", "ｶﾅ", "Banana", "apple"}, "タイトル ▼", "ジャンル"},
    };
    for (const Click& click : clicks) {
        m_host.ClickHeader(click.column);
        EXPECT_EQ(m_host.Titles(), click.titles) << "column " << click.column;
        EXPECT_EQ(m_host.Header(0), click.titleHeader);
        EXPECT_EQ(m_host.Header(2), click.genreHeader);
    }
}

TEST_F(SortListCtrlTest, TheDirectionsAreSharedAndANewListStartsAscending)
{
    m_host.Open();
    m_host.ClickHeader(0);
    EXPECT_TRUE(CSortListCtrl::s_bTitleFlag);
    // Constructing the list is enough to reset the flag; no window is made for it. The first list,
    // last sorted ascending, therefore sorts ascending once more.
    CSortListCtrl second;
    EXPECT_FALSE(CSortListCtrl::s_bTitleFlag);
    m_host.ClickHeader(0);
    EXPECT_EQ(m_host.Titles(), (std::vector<std::string>{"apple", "Banana", "ｶﾅ", "東京"}));
}

TEST(SortListCompare, GenresFarApartCompareByValueEitherWay)
{
    // The extremes of the range: INT_MIN - INT_MAX wraps to 1 in 32 bits, the wrong sign. The last
    // argument reverses the genre order, and column 1 compares equal even with both flags set.
    const CRecord low("a", INT_MIN), high("b", INT_MAX);
    EXPECT_LT(CSortListCtrl::CompareRecords(low, high, 2, FALSE, FALSE), 0);
    EXPECT_GT(CSortListCtrl::CompareRecords(high, low, 2, FALSE, FALSE), 0);
    EXPECT_GT(CSortListCtrl::CompareRecords(low, high, 2, FALSE, TRUE), 0);
    EXPECT_EQ(CSortListCtrl::CompareRecords(low, high, 1, TRUE, TRUE), 0);
}

} // namespace
