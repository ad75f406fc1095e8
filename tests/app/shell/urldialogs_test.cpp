// The confirmation before connecting (its "do not ask again" box never
// shown, so the answer stays no) and the modeless URL list: its entries up
// to the first empty one, the chosen line opened by OK or a double click.

#include "app/shell/urldialogs.h"

#include "platform/text/cp932.h"
#include "support/dialogdriver.h"
#include "support/widgetinput.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace wintest;

CString Sjis(const char* utf8) { return platform::text::Cp932Literal(utf8).c_str(); }

// DoModal does not return until the dialog ends, so the checks are handed to WhileModal beforehand
// and run while it is open. The click on the given button at their end is what lets DoModal
// return, with that button's id.
TEST(UrlConfirmDlg, ShowsTheNameAndUrlAndNeverTheDontAskBox)
{
    for (const int answer : {IDOK, IDCANCEL}) {
        CUrlConfirmDlg dialog;
        dialog.m_strName = Sjis("東京駅");
        dialog.m_strUrl = Sjis("＜http://example.org/＞");
        WhileModal({[&](QWidget* window) {
            EXPECT_EQ(Find<QLineEdit>(window, CUrlConfirmDlg::IDC_NAME)->text(), QString::fromUtf8("東京駅"));
            EXPECT_TRUE(Find<QLineEdit>(window, CUrlConfirmDlg::IDC_URL)->isReadOnly());
            EXPECT_EQ(Find<QLineEdit>(window, CUrlConfirmDlg::IDC_URL)->text(),
                      QString::fromUtf8("＜http://example.org/＞"));
            // This has to be asked while the dialog is on the screen: Qt reports every child of a
            // hidden window as not visible, and the check would then prove nothing.
            EXPECT_FALSE(Find<QCheckBox>(window, CUrlConfirmDlg::IDC_DONT_ASK)->isVisible());
            Click(window, answer);
        }});
        EXPECT_EQ(dialog.DoModal(), answer);
        EXPECT_FALSE(dialog.m_bDontAsk);
    }
}

// One modeless dialog serves a whole test and can be opened several times. Each line it opens is
// added to m_opened as title, blank, address, and nothing empties that list between openings.
// TearDown destroys a window that a failed assertion left open.
class UrlListDlgTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (m_dialog.GetSafeHwnd())
            m_dialog.DestroyWindow();
    }
    // Looks the list up in the current window, so it may be called only between Open and the
    // closing, and again after each opening.
    QListWidget* List() const { return Find<QListWidget>(m_dialog.GetWidget(), CUrlListDlg::IDC_LIST); }
    bool Open()
    {
        return m_dialog.Create([this](const CString& title, const CString& url) {
            m_opened.push_back(title.str() + " " + url.str());
        }, nullptr);
    }
    static CString Text(int n) { return CString(("link " + std::to_string(n)).c_str()); }
    static CString Url(int n) { return CString(("https://example.org/" + std::to_string(n)).c_str()); }

    CUrlListDlg m_dialog;
    std::vector<std::string> m_opened;
};

TEST_F(UrlListDlgTest, ShowsTheEntriesUpToTheFirstEmptyOne)
{
    struct Case {
        const char* what;
        std::vector<int> filled;  // the entries given a text
        int shown;
    };
    std::vector<int> all;
    for (int n = 0; n < CUrlListDlg::kEntryCount; ++n)
        all.push_back(n);
    // Filling 0, 1 and 3 leaves 2 empty, so two lines show and entry 3 is not reached. Valid
    // indexes run from 0 to 49, so of -1, 0 and 50 only 0 is kept.
    const Case cases[] = {
        {"all fifty", all, 50},
        {"a gap ends the list", {0, 1, 3}, 2},
        {"the first empty shows nothing", {1, 2}, 0},
        {"indexes outside the table are ignored", {-1, 0, 50}, 1},
    };
    for (const Case& c : cases) {
        // Entries stay in the dialog when its window goes; without this the fifty of the first
        // case would still fill the gaps of the later ones.
        m_dialog.Clear();
        for (int n : c.filled)
            m_dialog.SetEntry(Text(n), Url(n), n);
        ASSERT_TRUE(Open()) << c.what;
        EXPECT_EQ(List()->count(), c.shown) << c.what;
        if (c.shown > 0) {
            EXPECT_EQ(List()->item(c.shown - 1)->text(), QString("link %1").arg(c.shown - 1)) << c.what;
            EXPECT_EQ(m_dialog.GetList().GetCurSel(), 0) << c.what;
        }
        m_dialog.DestroyWindow();
    }
}

// The entries are set once and serve all three openings, which also shows that closing the window
// does not lose them.
TEST_F(UrlListDlgTest, OkOrADoubleClickOpensTheChosenLineAndCloses)
{
    for (int n = 0; n < 3; ++n)
        m_dialog.SetEntry(Text(n), Url(n), n);
    ASSERT_TRUE(Open());
    m_dialog.GetList().SetCurSel(2);
    Click(m_dialog.GetWidget(), IDOK);
    const std::string second = "link 2 https://example.org/2";
    EXPECT_EQ(m_opened, std::vector<std::string>{second});
    EXPECT_EQ(m_dialog.GetSafeHwnd(), 0u);

    ASSERT_TRUE(Open());
    QListWidget* list = List();
    const QPoint at = list->visualItemRect(list->item(1)).center();
    // Qt reports a double click as press, release, double click, release, the second press being
    // replaced. A release carries no held button, hence the change of the buttons argument.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease})
        SendMouse(list->viewport(), type, Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, at);
    const std::vector<std::string> both = {second, "link 1 https://example.org/1"};
    EXPECT_EQ(m_opened, both);
    EXPECT_EQ(m_dialog.GetSafeHwnd(), 0u);

    ASSERT_TRUE(Open());
    Click(m_dialog.GetWidget(), IDCANCEL);
    EXPECT_EQ(m_opened, both) << "cancel opens nothing";
    EXPECT_EQ(m_dialog.GetSafeHwnd(), 0u);
}

} // namespace
