// The sortable point list as the registration dialog uses it: two clicks
// on a header sort ascending, then descending, with the marks in the
// headers, and the shared orders start again with every new list.

#include "app/points/sortlistctrl.h"

#include "platform/win/controlhost.h"

#include "platform/text/cp932.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::text::Cp932Literal;

namespace {


class CPointRow : public CSortListRecord {
public:
    CPointRow(const char* title, int genre) : m_title(title), m_genre(genre) {}
    CString GetSortTitle() const override { return m_title; }
    LONG GetSortGenre() const override { return m_genre; }

private:
    CString m_title;
    int m_genre;
};

class SortListHeadersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, "points", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, 0, 0));
        m_rows.push_back(std::make_unique<CPointRow>(Cp932Literal("東京").c_str(), 30));
        m_rows.push_back(std::make_unique<CPointRow>("banana", 10));
        m_rows.push_back(std::make_unique<CPointRow>("Apple", 20));
        m_rows.push_back(std::make_unique<CPointRow>("cherry", 40));
        // Called after the rows exist, since it walks them. A fatal assertion inside it still
        // keeps the test body from running, because gtest looks for one after SetUp.
        Fill(m_list);
    }

    void TearDown() override { m_host.DestroyWindow(); }

    // Puts the fixture's rows into a list under the shared host. A second list gets the same row
    // pointers, so the rows must outlive both.
    void Fill(CSortListCtrl& list)
    {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 200), &m_host, 1019));
        list.InsertColumn(0, Cp932Literal("タイトル").c_str(), LVCFMT_LEFT, 120);
        list.InsertColumn(1, "position", LVCFMT_LEFT, 80);
        list.InsertColumn(2, Cp932Literal("ジャンル").c_str(), LVCFMT_LEFT, 80);
        for (const auto& row : m_rows) {
            // The item keeps a raw pointer to the row. The genre is also written as text in column
            // 2, where Column reads the order back; column 1 stays empty.
            const int at = list.InsertItem(LVIF_TEXT | LVIF_PARAM, list.GetItemCount(), row->GetSortTitle(), 0, 0, 0,
                                           reinterpret_cast<LPARAM>(row.get()));
            list.SetItemText(at, 2, std::to_string(row->GetSortGenre()).c_str());
        }
    }

    // A click on the header of the column, as a user makes it.
    static void ClickHeader(CSortListCtrl& list, int nCol)
    {
        // The list must have been created, and its widget must be a QTreeView: the cast is not
        // checked.
        QHeaderView* header = static_cast<QTreeView*>(list.GetWidget())->header();
        const QPoint at(header->sectionViewportPosition(nCol) + header->sectionSize(nCol) / 2, header->height() / 2);
        wintest::Click(header->viewport(), at);
    }

    static std::vector<std::string> Column(const CSortListCtrl& list, int nCol)
    {
        // Returned as the CP932 bytes the list holds, top row first, so Japanese expectations go
        // through Cp932Literal.
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetItemCount(); ++i)
            texts.push_back(list.GetItemText(i, nCol).str());
        return texts;
    }

    static std::string Header(const CSortListCtrl& list, int nCol)
    {
        char text[64] = {};
        // In order: mask, format, width, text buffer, its size and subitem. The size tells the
        // list how much of the buffer it may fill.
        LVCOLUMN column{LVCF_TEXT, 0, 0, text, sizeof text, 0};
        EXPECT_TRUE(list.GetColumn(nCol, &column));
        return text;
    }

    // A plain parent: the notification of a header click is reflected
    // to the list before the parent's map would see it.
    CWnd m_host;
    // Held by pointer so that the rows stay put when the vector grows. Declared before the list,
    // they are destroyed after it.
    std::vector<std::unique_ptr<CPointRow>> m_rows;
    CSortListCtrl m_list;
};

TEST_F(SortListHeadersTest, TitleHeaderSortsAscendingThenDescending)
{
    const std::string tokyo = Cp932Literal("東京");
    // The rows went in as 東京, banana, Apple, cherry, so neither expected order can come from an
    // unsorted list.
    ClickHeader(m_list, 0);
    EXPECT_EQ(Column(m_list, 0), (std::vector<std::string>{"Apple", "banana", "cherry", tokyo}));
    EXPECT_EQ(Header(m_list, 0), Cp932Literal("タイトル ▲"));
    EXPECT_EQ(Header(m_list, 2), Cp932Literal("ジャンル"));
    ClickHeader(m_list, 0);
    EXPECT_EQ(Column(m_list, 0), (std::vector<std::string>{tokyo, "cherry", "banana", "Apple"}));
    EXPECT_EQ(Header(m_list, 0), Cp932Literal("タイトル ▼"));
}

TEST_F(SortListHeadersTest, GenreHeaderSortsByNumberAndResetsTheTitleHeader)
{
    ClickHeader(m_list, 0);
    // The title was just sorted ascending, yet the first genre click is ascending too: the two
    // columns keep separate directions, and the mark moves from one heading to the other.
    ClickHeader(m_list, 2);
    EXPECT_EQ(Column(m_list, 2), (std::vector<std::string>{"10", "20", "30", "40"}));
    EXPECT_EQ(Header(m_list, 2), Cp932Literal("ジャンル ▲"));
    EXPECT_EQ(Header(m_list, 0), Cp932Literal("タイトル"));
    ClickHeader(m_list, 2);
    EXPECT_EQ(Column(m_list, 2), (std::vector<std::string>{"40", "30", "20", "10"}));
    EXPECT_EQ(Header(m_list, 2), Cp932Literal("ジャンル ▼"));
    // Another column sorts nothing and leaves the headers.
    const std::vector<std::string> before = Column(m_list, 0);
    ClickHeader(m_list, 1);
    EXPECT_EQ(Column(m_list, 0), before);
    EXPECT_EQ(Header(m_list, 2), Cp932Literal("ジャンル ▼"));
}

TEST_F(SortListHeadersTest, NewListStartsAscendingWhateverAnotherWasLeft)
{
    ClickHeader(m_list, 0);
    ClickHeader(m_list, 2);
    // An ascending click leaves its flag TRUE, which makes the next click descending. Without both
    // set here, the reset below would prove nothing.
    ASSERT_TRUE(CSortListCtrl::s_bTitleFlag);
    ASSERT_TRUE(CSortListCtrl::s_bGenreFlag);
    CSortListCtrl second;
    EXPECT_FALSE(CSortListCtrl::s_bTitleFlag);
    EXPECT_FALSE(CSortListCtrl::s_bGenreFlag);
    Fill(second);
    // Ascending, where m_list would have gone to descending with its next genre click.
    ClickHeader(second, 2);
    EXPECT_EQ(Column(second, 2), (std::vector<std::string>{"10", "20", "30", "40"}));
    // The local list ends with the test body, before TearDown destroys the host, so its window
    // goes first.
    second.DestroyWindow();
}

} // namespace
