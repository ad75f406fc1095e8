// The address search dialog under a frame of the test's own that answers
// the search request with the result the test gives and keeps the places
// it is asked to show.

#include "app/search/addresssearchdlg.h"

#include "support/dialogdriver.h"

#include "platform/text/cp932.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::text::Cp932ToUtf8;
using platform::text::Utf8ToCp932;

// Stands in for the main frame without any database: m_answer is set by the test before a search,
// and m_asked and m_places tell afterwards what the dialog sent.
class CAnsweringFrame : public CWnd {
public:
    AddressSearchResult m_answer;
    std::vector<std::string> m_asked;
    std::vector<SearchPlace> m_places;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_ADDRESS_SEARCH) {
            m_asked.push_back(Cp932ToUtf8(reinterpret_cast<const CString*>(wParam)->view()));
            // A fresh copy for each request, since the receiver takes the pointer over; m_answer
            // itself stays for the next search.
            return reinterpret_cast<LRESULT>(new AddressSearchResult(m_answer));
        }
        if (message == UM_SHOW_PLACE) {
            const std::unique_ptr<SearchPlace> place(reinterpret_cast<SearchPlace*>(lParam));
            m_places.push_back(*place);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class AddressSearchDlgTest : public wintest::BoxAnsweringTest {
protected:
    // The base is set up first and torn down last, so the message boxes are under the recorder's
    // control for as long as the windows exist. The dialog needs the frame's window to be there
    // already.
    void SetUp() override
    {
        BoxAnsweringTest::SetUp();
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 100, 100, 0, 0));
        ASSERT_TRUE(m_dialog.Create(&m_frame));
    }
    void TearDown() override
    {
        // Some tests destroy the dialog themselves, so it is destroyed here only if it still has a
        // window.
        if (m_dialog.GetSafeHwnd())
            m_dialog.DestroyWindow();
        m_frame.DestroyWindow();
        BoxAnsweringTest::TearDown();
    }
    std::string Text(int nID) const
    {
        return wintest::Find<QLineEdit>(m_dialog.GetWidget(), nID)->text().toStdString();
    }

    CAnsweringFrame m_frame;
    CAddressSearchDlg m_dialog;
};

TEST_F(AddressSearchDlgTest, EachStatusIsToldOrShown)
{
    struct Case {
        LONG status;
        const char* box;
        const char* result;
        const char* latitude;
        const char* longitude;
    };
    // The position 35.452234 reads 35/27/8.0: 0.452234 * 60 = 27.134 minutes, and 0.134 * 60 =
    // 8.04 seconds. In the same way 139.621917 gives 37.315 minutes and 18.9 seconds.
    const Case cases[] = {
        {kAddressWhole, nullptr, "神奈川県横浜市西区みなとみらい", "35/27/8.0", "139/37/18.9"},
        {kAddressShortened, nullptr, "神奈川県横浜市西区みなとみらい", "35/27/8.0", "139/37/18.9"},
        {kAddressAmbiguousCity,
         "指定された市区町村名は複数の都道府県に存在するため位置を特定できません\n都道府県名から入力してください",
         " 該当なし", "", ""},
        {kAddressNoCity, "市区町村が見つからないか地図の範囲外です", " 該当なし", "", ""},
        {kAddressNoTown, "町・大字名が見つかりません", " 該当なし", "", ""},
    };
    m_dialog.SetAddressText(Utf8ToCp932("横浜市西区みなとみらい").c_str());
    for (const Case& c : cases) {
        m_recorder.Clear();
        m_frame.m_places.clear();
        // Name and position are filled in even for the failing statuses, so the empty fields
        // expected there prove that the dialog goes by the status and not by what else the answer
        // holds.
        m_frame.m_answer.status = c.status;
        m_frame.m_answer.name = Utf8ToCp932("神奈川県横浜市西区みなとみらい").c_str();
        m_frame.m_answer.latitude = 35.452234;
        m_frame.m_answer.longitude = 139.621917;
        m_dialog.Search();
        QApplication::processEvents();
        EXPECT_EQ(m_boxes, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << c.status;
        EXPECT_EQ(Text(CAddressSearchDlg::IDC_RESULT), c.result) << c.status;
        EXPECT_EQ(Text(CAddressSearchDlg::IDC_LATITUDE), c.latitude) << c.status;
        EXPECT_EQ(Text(CAddressSearchDlg::IDC_LONGITUDE), c.longitude) << c.status;
        EXPECT_EQ(m_frame.m_places.size(), c.box ? 0u : 1u) << c.status;
        // The search button must be usable again after a failure as well as after a find.
        EXPECT_TRUE(wintest::Find<QWidget>(m_dialog.GetWidget(), CAddressSearchDlg::IDC_SEARCH)->isEnabled());
    }
    // One request for each press of the button, with no repeats after a failure.
    EXPECT_EQ(m_frame.m_asked.size(), std::size(cases));
    EXPECT_EQ(m_frame.m_asked[0], "横浜市西区みなとみらい");
}

TEST_F(AddressSearchDlgTest, AnEmptyAddressAsksNothing)
{
    // No address has been set, so the dialog must stop before it sends a request, and without a
    // message.
    m_dialog.Search();
    EXPECT_TRUE(m_frame.m_asked.empty());
    EXPECT_TRUE(m_boxes.empty());
}

// The place goes to the frame as a record of its own, so the dialog may
// close before the frame reads it; a place east of 180 comes back west.
TEST_F(AddressSearchDlgTest, ThePlaceOutlivesTheDialog)
{
    m_frame.m_answer = {kAddressWhole, Utf8ToCp932("遠方").c_str(), 35.0, 190.0};
    m_dialog.SetAddressText(Utf8ToCp932("遠方").c_str());
    m_dialog.Search();
    // The dialog shows the longitude as found, with the minutes padded by a space to two places;
    // the turn to -170 is seen in the place sent to the frame.
    EXPECT_EQ(Text(CAddressSearchDlg::IDC_LONGITUDE), "190/ 0/0.0");
    m_dialog.DestroyWindow();
    QApplication::processEvents();
    ASSERT_EQ(m_frame.m_places.size(), 1u);
    EXPECT_DOUBLE_EQ(m_frame.m_places[0].longitude, -170.0);
    EXPECT_EQ(Cp932ToUtf8(m_frame.m_places[0].name.view()), "遠方");
}

// A frame gone before it reads the place never takes the record over:
// the message deletes it (the leak checker of the test build tells).
TEST_F(AddressSearchDlgTest, APlaceWhoseFrameIsGoneGoesWithItsMessage)
{
    m_frame.m_answer = {kAddressWhole, Utf8ToCp932("遠方").c_str(), 35.0, 139.0};
    m_dialog.SetAddressText(Utf8ToCp932("遠方").c_str());
    m_dialog.Search();
    // Both windows go before the events run, so the place is still waiting in its message when the
    // frame disappears.
    m_dialog.DestroyWindow();
    m_frame.DestroyWindow();
    QApplication::processEvents();
    EXPECT_TRUE(m_frame.m_places.empty());
}

} // namespace
