// The condition dialog over the fixture's database on the fake map: a
// town search limited to a prefecture and a city, or to a circle centred
// by a double click, the genre tree's hold on the buttons, the keep
// option, the centre texts, and the confirmation asked before a search
// without a condition.

#include "searchmapfixture.h"

#include "support/dialogdriver.h"
#include "support/widgetinput.h"

#include "app/search/searchconditiondlg.h"
#include "app/search/searchconfirmdlg.h"
#include "platform/dao/daofields.h"
#include "platform/text/cp932.h"
#include "platform/text/qtext.h"

#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

// Fills the tables, opens the search and resets its condition; a test then calls Open() for the
// modeless dialog. A search leaves its hits in m_host, where Found() turns them into names, while
// the limits that were used are read back from m_search->m_condition.
class SearchConditionDlgTest : public SearchMapTest {
protected:
    void SetUp() override
    {
        SearchMapTest::SetUp();
        m_db.SetRows("categories.tsv", "1\t町・大字\n2\t郵便番号\n4\t施設\n");
        m_db.SetRows("prefectures.tsv", "13\t東京都\t1\t1\n14\t神奈川県\t1\t2\n");
        // The first column ties a city to its prefecture and the second is the number a setting
        // stores: choosing 横浜市西区 leaves 14 and 103.
        m_db.SetRows("cities.tsv", "13\t101\t千代田区\t1\t1\n14\t103\t横浜市西区\t1\t1\n14\t104\t横浜市中区\t1\t2\n");
        m_db.SetRows("majorgenres.tsv", "4\t官公庁\n");
        m_db.SetRows("genres.tsv", "41\t市役所\t4\t4\n42\t区役所\t4\t4\n");
        // 1,000 and 3,000 milliseconds of arc (metres on the fake plane)
        // north of the circle's centre, and two more towns elsewhere.
        const std::string longitude = Degrees(kCentre.longitude, 0);
        // The first two towns share the centre's longitude, so their distance from it comes from
        // the latitude alone. Both lie in city 103, 中町 in 104 and 丸の内 in the other prefecture,
        // which lets each limit drop a different set.
        m_db.SetRows("towns.tsv", "北一\t\t" + Degrees(kCentre.latitude, 1000) + "\t" + longitude + "\t14\t103\t1\n"
                                  "北三\t\t" + Degrees(kCentre.latitude, 3000) + "\t" + longitude + "\t14\t103\t2\n"
                                  "中町\t\t35.44\t139.64\t14\t104\t3\n"
                                  "丸の内\t\t35.68\t139.76\t13\t101\t4\n");
        OpenSearch();
        // A test that needs another starting kind sets m_nKind after this and before Open().
        m_search->m_condition.Reset(true);
    }
    void TearDown() override
    {
        // The dialog was built on the base fixture's host and parent window, so it goes before the
        // base takes its own things down.
        m_dialog.reset();
        SearchMapTest::TearDown();
    }

    // A degree has 3,600,000 milliseconds of arc, so 1000 adds about 0.000277778. Nine decimals
    // keep the rounding far below one millisecond.
    static std::string Degrees(double base, int msecNorth)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.9f", base + msecNorth / 3600000.0);
        return text;
    }
    void Open()
    {
        // A test may call this repeatedly; the assignment destroys the dialog object of the call
        // before.
        m_dialog = std::make_unique<CSearchConditionDlg>(&m_host);
        ASSERT_TRUE(m_dialog->Create(&m_parent));
        QApplication::processEvents();
    }
    QWidget* Window() const { return m_dialog->GetWidget(); }
    // The circle's page, whose identifiers repeat the dialog's.
    QWidget* CirclePage() const { return wintest::Find<QLineEdit>(Window(), 1281)->parentWidget(); }
    bool Enabled(int nID) const { return wintest::Find<QWidget>(Window(), nID)->isEnabled(); }
    void Click(int nID) const { wintest::Click(Window(), nID); }
    void ChooseTab(int tab) const
    {
        // Changing the index emits the tab bar's change signal, so the dialog switches pages as it
        // does for a user.
        Tabs()->setCurrentIndex(tab);
        QApplication::processEvents();
    }
    // The user clicks a row of a list, and the further rows with Ctrl.
    void Pick(int nID, std::vector<int> rows) const
    {
        auto* list = wintest::Find<QListWidget>(Window(), nID);
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        for (int row : rows) {
            // The item's rectangle is in viewport coordinates, which is why the mouse events go to
            // viewport() and not to the list itself.
            const QPoint at = list->visualItemRect(list->item(row)).center();
            wintest::SendMouse(list->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at,
                               modifiers);
            wintest::SendMouse(list->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at,
                               modifiers);
            modifiers = Qt::ControlModifier;
        }
        QApplication::processEvents();
    }
    QTabBar* Tabs() const { return Window()->findChild<QTabBar*>(); }
    // Names of the hits in the order of the results. A hit gives a position in the record set, so
    // the set is moved there before the field is read, and it stays on the last hit afterwards.
    // The field name goes in as CP932 and the text comes back as UTF-8, to compare with the
    // literals here.
    std::vector<std::string> Found() const
    {
        std::vector<std::string> names;
        for (const SearchResultItem& hit : m_host.results) {
            m_host.set->SetAbsolutePosition(hit.position);
            names.push_back(Cp932ToUtf8(FieldText(m_host.set->GetFieldValue(Cp932Literal("町大字名").c_str())).view()));
        }
        return names;
    }

    // Initialised with the fixture object, before SetUp, which already needs it for the town rows.
    const CLatLong kCentre = At(200, 150);
    std::unique_ptr<CSearchConditionDlg> m_dialog;
    wintest::MessageBoxRecorder m_recorder;
    // Refers to the recorder's own list, so it must be declared after m_recorder, and it sees
    // every later box and Clear().
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
};

TEST_F(SearchConditionDlgTest, APrefectureAndACityLimitATownSearch)
{
    Open();
    // The lookups of the dialog find its own controls, not the page's.
    EXPECT_EQ(m_dialog->GetDlgItem(1273)->GetWidget()->parentWidget(), Window());
    auto* prefectures = wintest::Find<QListWidget>(Window(), 1020);
    ASSERT_EQ(prefectures->count(), 2);
    // Row 1 is the second prefecture, code 14. Its choice fills the city list with two of the
    // three cities in the table.
    Pick(1020, {1});
    auto* cities = wintest::Find<QListWidget>(Window(), 1279);
    ASSERT_EQ(cities->count(), 2) << "the cities of 神奈川県";
    EXPECT_EQ(cities->item(0)->text(), QString::fromUtf8("横浜市西区"));
    Pick(1279, {0});
    Click(CSearchConditionDlg::IDC_SEARCH);
    ASSERT_EQ(m_host.shownResults.size(), 1u);
    // 中町 has the right prefecture but city 104, so it shows that the city limits the search as
    // well.
    EXPECT_EQ(Found(), (std::vector<std::string>{"北一", "北三"}));
    EXPECT_EQ(m_dialog->GetSafeHwnd(), 0u) << "the results take its place";
    const SearchSettingInfo* setting = m_search->m_condition.FindSetting(1);
    EXPECT_EQ(setting->prefectures, std::vector<DWORD>{14});
    EXPECT_EQ(setting->cities, std::vector<DWORD>{103});
    EXPECT_TRUE(setting->genres.empty()) << "all genres checked";
}

TEST_F(SearchConditionDlgTest, ACircleCentredOnTheMapLimitsTheSearchAndShowsItsRange)
{
    Open();
    // The dialog brings one layer of its own for the range. It stays hidden until a circle is
    // confirmed and must be gone once the search has closed the window.
    ASSERT_EQ(m_container->GetCount(), 1);
    m_container->MoveFirst();
    IOverlayLayer* range = m_container->GetNext();
    EXPECT_FALSE(range->IsVisible());
    // Sent while the first tab is showing, this centre has to be ignored; the same call after
    // ChooseTab(1) is the one that counts.
    m_dialog->SetCenterPoint(kCentre);
    EXPECT_TRUE(wintest::Find<QLineEdit>(CirclePage(), 1280)->text().isEmpty()) << "only on the circle's page";

    ChooseTab(1);
    EXPECT_FALSE(Enabled(CSearchConditionDlg::IDC_SEARCH)) << "no circle yet";
    EXPECT_FALSE(Enabled(IDOK));
    m_dialog->SetCenterPoint(kCentre);
    EXPECT_EQ(wintest::Find<QLineEdit>(CirclePage(), 1280)->text().toStdString(),
              Cp932ToUtf8(CSearchConditionDlg::CentreText(kCentre).view()));
    auto* radius = wintest::Find<QLineEdit>(CirclePage(), 1281);
    // The dialog has a 1273 of its own, so the search starts from the page and goes by object
    // name.
    auto* unit = CirclePage()->findChild<QComboBox*>("1273");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->currentText(), QString::fromUtf8("ｋｍ"));
    // This tick is what the setting later holds as showRange 1.
    CirclePage()->findChild<QCheckBox*>("1275")->click();

    // The red range as the map shows it: 200 m fit the fake map's window.
    radius->setText("200");
    // Index 0 takes the number as metres and index 1 as kilometres: 200 gives a radius of 200, and
    // 2 further down gives 2000.
    unit->setCurrentIndex(0);
    CirclePage()->findChild<QPushButton*>("1282")->click();
    EXPECT_TRUE(range->IsVisible());
    range->MoveFirst();
    IOverlayObject* circle = range->GetNext();
    ASSERT_NE(circle, nullptr);
    EXPECT_DOUBLE_EQ(OverlayQuery<IOverlayCircle>(circle)->GetRadius(), 200.0);
    CDrawContext context(&m_dc);
    OverlayQuery<IOverlayDrawable>(circle)->Draw(&context, &m_adapter, range->GetStyleSet());
    int red = 0;
    for (int y = 0; y < m_image.height(); ++y)
        for (int x = 0; x < m_image.width(); ++x)
            red += m_image.pixel(x, y) == kRed;
    // A loose lower bound: it proves that the circle was drawn in red without fixing its exact
    // pixels.
    EXPECT_GT(red, 50);

    radius->setText("2");
    unit->setCurrentIndex(1);
    CirclePage()->findChild<QPushButton*>("1282")->click();
    // The pointer from the first confirmation is used again: a second one changes the radius of
    // the same circle object and adds no new one.
    EXPECT_DOUBLE_EQ(OverlayQuery<IOverlayCircle>(circle)->GetRadius(), 2000.0);
    EXPECT_TRUE(Enabled(CSearchConditionDlg::IDC_SEARCH));

    Click(CSearchConditionDlg::IDC_SEARCH);
    // 北一 lies 1,000 m from the centre and 北三 3,000 m, so only the first is inside.
    EXPECT_EQ(Found(), std::vector<std::string>{"北一"}) << "within 2,000 m";
    const SearchSettingInfo* setting = m_search->m_condition.FindSetting(1);
    EXPECT_EQ(setting->rangeMode, kRangeByCircle);
    // The setting stores the radius in metres and, apart from it, the index of the unit it was
    // typed in.
    EXPECT_EQ(setting->radius, 2000);
    EXPECT_EQ(setting->radiusUnit, 1);
    EXPECT_EQ(setting->showRange, 1);
    EXPECT_EQ(m_container->GetCount(), 0) << "the range goes with the window";
}

// Enter in the radius box confirms the radius in the chosen unit, as
// "確定" does; it never reaches the dialog's default button "閉じる".
TEST_F(SearchConditionDlgTest, EnterInTheRadiusBoxConfirmsTheRadius)
{
    Open();
    ChooseTab(1);
    m_dialog->SetCenterPoint(kCentre);
    m_container->MoveFirst();
    IOverlayLayer* range = m_container->GetNext();
    auto* radius = wintest::Find<QLineEdit>(CirclePage(), 1281);
    auto* unit = CirclePage()->findChild<QComboBox*>("1273");
    struct Case {
        const char* text;
        int unit;
        double metres;
    };
    // The cases share one dialog. The same "2" under both units shows that the unit is read at
    // each Enter, and the last case, 15 km, is what the search at the end must store.
    for (const Case& c : {Case{"2", 1, 2000.0}, Case{"2", 0, 2.0}, Case{"15", 1, 15000.0}}) {
        SCOPED_TRACE(c.text);
        radius->setText(c.text);
        unit->setCurrentIndex(c.unit);
        radius->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // A Return that the box left unhandled would travel on to the dialog and could press its
        // default button, which the check for an open window would catch.
        QApplication::sendEvent(radius, &enter);
        QApplication::processEvents();
        ASSERT_NE(m_dialog->GetSafeHwnd(), 0u) << "the dialog stays open";
        // GetNext moves on through the layer, so each round has to start again at the first
        // object.
        range->MoveFirst();
        EXPECT_DOUBLE_EQ(OverlayQuery<IOverlayCircle>(range->GetNext())->GetRadius(), c.metres);
        EXPECT_TRUE(Enabled(CSearchConditionDlg::IDC_SEARCH));
    }
    EXPECT_TRUE(m_boxes.empty());
    Click(CSearchConditionDlg::IDC_SEARCH);
    EXPECT_EQ(m_search->m_condition.FindSetting(1)->radius, 15000);
    EXPECT_EQ(m_search->m_condition.FindSetting(1)->radiusUnit, 1);
}

// Each tab shows its own picture, its light grey corners left out; when
// the kind's list closes, the focus goes to "閉じる".
TEST_F(SearchConditionDlgTest, TheTabsShowTheirPicturesAndTheKindListGivesWay)
{
    Open();
    std::vector<QImage> pictures;
    for (int tab = 0; tab < 2; ++tab) {
        const QIcon icon = Tabs()->tabIcon(tab);
        ASSERT_FALSE(icon.isNull()) << tab;
        // One common format with an alpha channel, so that qAlpha can read the corner and the two
        // pictures compare pixel by pixel.
        pictures.push_back(icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32));
        EXPECT_EQ(qAlpha(pictures.back().pixel(0, 0)), 0) << "the mask colour is left out";
    }
    EXPECT_NE(pictures[0], pictures[1]);

    // Qt reports a focus widget only for the active window, so the window is activated before the
    // focus is followed.
    Window()->activateWindow();
    auto* kind = wintest::Find<QComboBox>(Window(), CSearchConditionDlg::IDC_KIND);
    kind->setFocus();
    kind->showPopup();
    QApplication::processEvents();
    kind->hidePopup();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), wintest::Find<QWidget>(Window(), IDOK));
}

TEST_F(SearchConditionDlgTest, ARadiusMustBeAWholeNumberOfMetresThatFits)
{
    Open();
    ChooseTab(1);
    m_dialog->SetCenterPoint(kCentre);
    auto* radius = wintest::Find<QLineEdit>(CirclePage(), 1281);
    auto* unit = CirclePage()->findChild<QComboBox*>("1273");
    struct Case {
        const char* text;
        int unit;
        bool accepted;
    };
    // The metres must fit a 32-bit int, whose largest value is 2,147,483,647. 2147483 km make
    // 2,147,483,000 and pass; 2147484 km make 2,147,484,000 and are refused. Of the last two, the
    // first overflows 64 bits only when multiplied by 1000, the second before that.
    const Case cases[] = {
        {"2", 0, true},  {"2", 1, true},           {"0", 1, false},   {"-5", 0, false},
        {"x", 1, false}, {"2147483", 1, true},     {"2147484", 1, false}, {"", 0, false},
        // Metres beyond what a multiplication by 1000 can hold.
        {"9223372036854776", 1, false}, {"99999999999999999999", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case, so that a box belongs to the case that raised it; after the loop
        // the list holds just the box of the last one.
        m_recorder.Clear();
        radius->setText(c.text);
        unit->setCurrentIndex(c.unit);
        CirclePage()->findChild<QPushButton*>("1282")->click();
        EXPECT_EQ(m_boxes.empty(), c.accepted);
        // A refused radius also withdraws the circle accepted before it: "0" comes after a good
        // "2" and must leave the search button disabled.
        EXPECT_EQ(Enabled(CSearchConditionDlg::IDC_SEARCH), c.accepted);
    }
    EXPECT_EQ(m_boxes, std::vector<std::string>{"半径には０以上の整数を入力してください"});
}

TEST_F(SearchConditionDlgTest, UncheckingEveryGenreHoldsTheSearchAndTheClosing)
{
    // Set before Open(), so the dialog starts on the kind to which the genre tables belong.
    m_search->m_condition.m_nKind = 4;
    Open();
    auto* tree = wintest::Find<QTreeWidget>(Window(), CSearchConditionDlg::IDC_TREE);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QString::fromUtf8("全ジャンル"));
    // The space key acts on the current item, so the root is made current first. Toggling it
    // covers all genres: the first space leaves none checked, the second checks them again.
    tree->setCurrentItem(tree->topLevelItem(0));
    const auto space = [tree] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QCoreApplication::sendEvent(tree, &key);
    };
    space();
    EXPECT_FALSE(Enabled(CSearchConditionDlg::IDC_SEARCH));
    EXPECT_FALSE(Enabled(IDOK));
    space();
    EXPECT_TRUE(Enabled(CSearchConditionDlg::IDC_SEARCH));
    // The postal kind has no circle; the others have it again.
    auto* kinds = wintest::Find<QComboBox>(Window(), CSearchConditionDlg::IDC_KIND);
    EXPECT_EQ(Tabs()->count(), 2);
    for (const int kind : {1, 0}) {
        kinds->setCurrentIndex(kind);
        // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the test
        // emits it itself.
        emit kinds->activated(kind);
        QApplication::processEvents();
        EXPECT_EQ(Tabs()->count(), kind == 1 ? 1 : 2) << "the postal kind has no circle";
    }
}

TEST_F(SearchConditionDlgTest, TheKeepOptionDecidesWhatClosingLeaves)
{
    for (const BOOL keep : {FALSE, TRUE}) {
        SCOPED_TRACE(keep);
        m_search->m_bKeepCondition = keep;
        // Both rounds use the same search object; without the reset the second would start with
        // the keyword and setting left by the first.
        m_search->m_condition.Reset(true);
        Open();
        wintest::Find<QComboBox>(Window(), CSearchConditionDlg::IDC_KEYWORD)->setEditText(QString::fromUtf8("町"));
        Pick(1020, {1});
        Click(IDOK);
        EXPECT_EQ(m_dialog->GetSafeHwnd(), 0u);
        EXPECT_EQ(m_search->m_condition.m_strKeyword, Cp932Literal("町").c_str()) << "the keyword stays";
        const SearchSettingInfo* setting = m_search->m_condition.FindSetting(1);
        ASSERT_NE(setting, nullptr);
        // Closing without the keep option empties the prefecture list but leaves the setting
        // itself in place, so FindSetting still finds it.
        EXPECT_EQ(setting->prefectures.empty(), !keep);
        // The second opening shows that the list's selection is rebuilt from the stored setting:
        // one row with the option, none without.
        Open();
        EXPECT_EQ(wintest::Find<QListWidget>(Window(), 1020)->selectedItems().size(), keep ? 1 : 0);
        m_dialog->DestroyWindow();
    }
}

TEST_F(SearchConditionDlgTest, TheFoldedOptionsOpenAndCloseWithTheirButton)
{
    Open();
    auto* more = wintest::Find<QPushButton>(Window(), CSearchConditionDlg::IDC_MORE);
    // Not the circle page's 1275, which a search through every child finds.
    auto* keep = qobject_cast<QCheckBox*>(m_dialog->GetDlgItem(CSearchConditionDlg::IDC_KEEP)->GetWidget());
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->text(), QString::fromUtf8("このダイアログを閉じても、指定した範囲・ジャンルを有効にする。"));
    EXPECT_FALSE(keep->isVisibleTo(Window()));
    // Taken before the first unfolding, as the measure for the window after it is folded again;
    // the 40 pixels below leave room for small layout differences.
    const QSize folded = Window()->size();
    more->click();
    QApplication::processEvents();
    EXPECT_TRUE(keep->isVisibleTo(Window()));
    EXPECT_EQ(more->text(), QString::fromUtf8("その他の設定(&A)<<"));
    EXPECT_GT(Window()->height(), folded.height());
    keep->click();
    // The tick reaches the search at once, while the dialog is still open and before any OK.
    EXPECT_TRUE(m_search->m_bKeepCondition);
    // Folded again, the window is as low as it opened.
    more->click();
    QApplication::processEvents();
    EXPECT_FALSE(keep->isVisibleTo(Window()));
    EXPECT_LT(Window()->height(), folded.height() + 40);
    EXPECT_LT(Window()->width(), folded.width() + 40) << "the options' long texts widened it for good";
}

TEST(SearchConditionCentreText, SecondsCarryAndHemispheresShow)
{
    struct Case {
        double latitude, longitude;
        const char* text;
    };
    // Seconds are rounded to one decimal before the parts are split: 59.96 becomes 60.0 and
    // carries through the minutes to 36 degrees, while 59.94 stays 59.9. A negative value changes
    // the hemisphere's word and loses its sign. Longitude 181 passes the date line and becomes 360
    // - 181 = 179 west. Degrees are padded with a space, minutes and seconds with a zero.
    const Case cases[] = {
        {35.0 + 59 / 60.0 + 59.96 / 3600, 139.5, "北緯36度00分00.0秒 東経139度30分00.0秒"},
        {35.0 + 59 / 60.0 + 59.94 / 3600, 139.0, "北緯35度59分59.9秒 東経139度00分00.0秒"},
        {-33.5, -70.25, "南緯33度30分00.0秒 西経70度15分00.0秒"},
        {5.0, 181.0, "北緯 5度00分00.0秒 西経179度00分00.0秒"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp932ToUtf8(CSearchConditionDlg::CentreText(CLatLong(c.latitude, c.longitude)).view()), c.text);
}

TEST_F(SearchConditionDlgTest, TheConfirmationKeepsItsDoNotAskAgain)
{
    struct Case {
        int button;
        bool noMore;
        int result;
    };
    // Each button closes the dialog with its own identifier as the result, and the tick is kept
    // for the conditions button too, not just for OK.
    const Case cases[] = {
        {IDOK, false, IDOK},
        {CSearchConfirmDlg::IDC_CONDITIONS, true, CSearchConfirmDlg::IDC_CONDITIONS},
        {IDCANCEL, false, IDCANCEL},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so the tick of the second cannot carry over into the third,
        // which expects none.
        CSearchConfirmDlg confirm(&m_parent);
        wintest::WhileModal({[&](QWidget* dialog) {
            if (c.noMore)
                wintest::Find<QCheckBox>(dialog, CSearchConfirmDlg::IDC_NO_MORE)->click();
            wintest::Click(dialog, c.button);
        }});
        EXPECT_EQ(confirm.DoModal(), c.result);
        EXPECT_EQ(confirm.m_bNoMore, c.noMore);
    }
}

} // namespace
