// The wizard's style dialog (257): what it shows of a style, which type
// and hatch lists may be chosen from, what OK gives back (a type only at
// width 1, area style 6 for a fill), its colours and swatches, and the
// icon chosen, shown at its size, cleared, or kept when the chooser closes
// without a pick.

#include "support/dialogdriver.h"
#include "support/listchoice.h"

#include "app/points/iconsettingdlg.h"
#include "app/points/wizstylepage.h"
#include "foundation/genrestyle.h"
#include "foundation/iconcache.h"
#include "platform/win/colordialog.h"
#include "platform/win/sysmetrics.h"
#include "platform/win/winapp.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListView>

#include <optional>

namespace {

using wintest::Find;

// Drives the wizard's style dialog as a person would, and compares what it shows and what it
// leaves in the page's fields with expected values. Each test builds a CGenreStyle, hands it to
// RunThenOK with a lambda, and reads the result from the page that comes back once DoModal has
// ended. The lambda runs while the dialog is up, so checks of the display and the choices made
// belong there; the click on OK follows it. Dialogs opened from this one are answered from within:
// the colour dialog by an installed answerer, the icon chooser by a nested WhileModal.
class WizStylePageTest : public wintest::BoxAnsweringTest {
protected:
    void TearDown() override
    {
        // The answerer is global and its lambda holds references to locals of the test that set
        // it. Left installed, it would refer to dead variables when a later test opened a colour
        // dialog.
        SetColorDialogAnswerer(nullptr);
        wintest::BoxAnsweringTest::TearDown();
    }

    // Runs the dialog on the style, the steps done before OK.
    std::unique_ptr<CWizStylePage> RunThenOK(const CGenreStyle& style,
                                             std::function<void(QWidget*, CWizStylePage*)> steps,
                                             CIconCache* pIcons = nullptr)
    {
        auto page = std::make_unique<CWizStylePage>(pIcons);
        // The page keeps a pointer to the caller's style, so the style must outlive the dialog;
        // the tests hold it in a local declared before the page.
        page->m_pStyle = &style;
        page->SetName("genre");
        // A plain pointer for the steps, since the lambda below copies its captures and a
        // unique_ptr cannot be copied. The page itself stays owned here until it is returned.
        CWizStylePage* running = page.get();
        // Set up before DoModal, which does not return until the dialog closes. The caller's steps
        // come first and OK second, so whatever the steps chose is in place when the dialog gives
        // its results.
        wintest::WhileModal({[=](QWidget* dialog) { steps(dialog, running); },
                             [](QWidget* dialog) { wintest::Click(dialog, IDOK); }});
        EXPECT_EQ(page->DoModal(), IDOK);
        return page;
    }

    static QComboBox* Box(QWidget* dialog, int nID) { return Find<QComboBox>(dialog, nID); }
};

// Line and border get the same width and type, so one table row checks both halves of the dialog.
CGenreStyle WithWidths(int width, int type)
{
    CGenreStyle style;
    style.m_nLineWidth = style.m_nBorderWidth = width;
    style.m_nLineStyle = style.m_nBorderStyle = type;
    return style;
}

TEST_F(WizStylePageTest, ATypeIsShownAndGivenOnlyAtWidthOne)
{
    struct Case {
        int width, type;
        const char* widthText;
        bool typeEnabled;
        const char* typeText;
        int okWidth, okType;
    };
    // The first row traced: width 3 shows 太, the type list is disabled and shows 実線 although the
    // style says 2, and OK gives width 3 with type 0. In the second row width 1 enables the list,
    // so type 2 shows as 点線 and comes back as 2.
    const Case cases[] = {
        {3, 2, "太", false, "実線", 3, 0},
        {1, 2, "細", true, "点線", 1, 2},
        {5, 4, "極太", false, "実線", 5, 0},
        {2, 1, "中", false, "実線", 2, 0},
        {4, 1, "", false, "実線", 4, 0},  // no entry has the width: the style's own stays
        {1, 7, "細", true, "", 1, 7},     // nor the type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widthText);
        const CGenreStyle style = WithWidths(c.width, c.type);
        const auto page = RunThenOK(style, [&](QWidget* dialog, CWizStylePage*) {
            for (const int nID : {CWizStylePage::IDC_LINE_WIDTH, CWizStylePage::IDC_BORDER_WIDTH})
                EXPECT_EQ(Box(dialog, nID)->currentText(), QString::fromUtf8(c.widthText));
            for (const int nID : {CWizStylePage::IDC_LINE_TYPE, CWizStylePage::IDC_BORDER_TYPE}) {
                EXPECT_EQ(Box(dialog, nID)->isEnabled(), c.typeEnabled);
                EXPECT_EQ(Box(dialog, nID)->currentText(), QString::fromUtf8(c.typeText));
            }
        });
        EXPECT_EQ(page->m_nLineWidth, c.okWidth);
        EXPECT_EQ(page->m_nLineType, c.okType);
        EXPECT_EQ(page->m_nBorderWidth, c.okWidth);
        EXPECT_EQ(page->m_nBorderType, c.okType);
    }
}

TEST_F(WizStylePageTest, ChoosingAWidthOpensOrClosesTheTypeList)
{
    struct Case {
        int width, type;
        const char* chosenWidth;
        const char* chosenType;  // null: none chosen
        bool typeEnabled;
        int okWidth, okType;
    };
    // The first row starts at width 3 with the type list closed; choosing 細 opens it, 破線 can then
    // be chosen, and OK gives 1 and 1. The last row chooses the width the style already has, which
    // must leave the list open, and moves the type from 2 to 4.
    const Case cases[] = {
        {3, 0, "細", "破線", true, 1, 1},
        {1, 2, "太", nullptr, false, 3, 0},  // the type chosen before no longer counts
        {1, 2, "細", "二点鎖線", true, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosenWidth);
        const CGenreStyle style = WithWidths(c.width, c.type);
        const auto page = RunThenOK(style, [&](QWidget* dialog, CWizStylePage*) {
            // The widths are chosen before the types are looked at, because the width decides
            // whether a type list is enabled.
            wintest::ChooseLine(Box(dialog, CWizStylePage::IDC_LINE_WIDTH), QString::fromUtf8(c.chosenWidth));
            wintest::ChooseLine(Box(dialog, CWizStylePage::IDC_BORDER_WIDTH), QString::fromUtf8(c.chosenWidth));
            for (const int nID : {CWizStylePage::IDC_LINE_TYPE, CWizStylePage::IDC_BORDER_TYPE}) {
                // Checked after the width was chosen and before a type is, so it shows the effect
                // of the width alone.
                EXPECT_EQ(Box(dialog, nID)->isEnabled(), c.typeEnabled);
                if (c.chosenType)
                    wintest::ChooseLine(Box(dialog, nID), QString::fromUtf8(c.chosenType));
            }
        });
        EXPECT_EQ(page->m_nLineWidth, c.okWidth);
        EXPECT_EQ(page->m_nLineType, c.okType);
        EXPECT_EQ(page->m_nBorderWidth, c.okWidth);
        EXPECT_EQ(page->m_nBorderType, c.okType);
    }
}

TEST_F(WizStylePageTest, AFillIsAreaStyleSixAndAHatchItsKind)
{
    struct Case {
        int areaStyle;
        const char* shown;
        bool hatchEnabled;
        const char* hatchShown;
        const char* chosen;       // area style chosen, null for none
        const char* hatchChosen;  // null for none
        int okArea;
    };
    // Area styles 0 to 5 are hatch kinds and 6 is the fill. In the second row the fill shows a
    // disabled hatch list standing at 右上がり斜線; choosing ハッチ with no hatch picked gives that entry's
    // kind, 3. In the fourth row hatch 2 gives way to 6 once 塗りつぶし is chosen.
    const Case cases[] = {
        {6, "塗りつぶし", false, "右上がり斜線", nullptr, nullptr, 6},
        {6, "塗りつぶし", false, "右上がり斜線", "ハッチ", nullptr, 3},
        {2, "ハッチ", true, "左上がり斜線", nullptr, nullptr, 2},
        {2, "ハッチ", true, "左上がり斜線", "塗りつぶし", nullptr, 6},
        {0, "ハッチ", true, "水平線", nullptr, "水平・垂直線", 4},
        {5, "ハッチ", true, "左・右上がり斜線", nullptr, "垂直線", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.areaStyle);
        CGenreStyle style;
        style.m_nAreaStyle = c.areaStyle;
        const auto page = RunThenOK(style, [&](QWidget* dialog, CWizStylePage*) {
            QComboBox* area = Box(dialog, CWizStylePage::IDC_AREA_STYLE);
            QComboBox* hatch = Box(dialog, CWizStylePage::IDC_HATCH);
            EXPECT_EQ(area->currentText(), QString::fromUtf8(c.shown));
            EXPECT_EQ(hatch->isEnabled(), c.hatchEnabled);
            EXPECT_EQ(hatch->currentText(), QString::fromUtf8(c.hatchShown));
            if (c.chosen) {
                wintest::ChooseLine(area, QString::fromUtf8(c.chosen));
                // Compared as QString, since == on the two char pointers would compare addresses
                // and not the text.
                EXPECT_EQ(hatch->isEnabled(), QString::fromUtf8(c.chosen) == QString::fromUtf8("ハッチ"));
            }
            // Comes after the area choice, which may enable or disable this list; the rows that
            // choose a hatch start from a style that has it enabled.
            if (c.hatchChosen)
                wintest::ChooseLine(hatch, QString::fromUtf8(c.hatchChosen));
        });
        EXPECT_EQ(page->m_nAreaStyle, c.okArea);
    }
}

TEST_F(WizStylePageTest, EachColourButtonChangesItsColourAndSwatch)
{
    CGenreStyle style;
    style.m_crLine = RGB(1, 1, 1);
    struct Case {
        int button;
        int swatch;
        COLORREF chosen;
        // A pointer to member lets each row name the page field its button must change, so one
        // loop body serves all four colours.
        COLORREF CWizStylePage::*result;
    };
    const Case cases[] = {
        {CWizStylePage::IDC_LINE_COLOR, CWizStylePage::IDC_LINE_SWATCH, RGB(10, 200, 30), &CWizStylePage::m_crLine},
        {CWizStylePage::IDC_AREA_COLOR, CWizStylePage::IDC_AREA_SWATCH, RGB(200, 10, 30), &CWizStylePage::m_crArea},
        {CWizStylePage::IDC_TEXT_COLOR, CWizStylePage::IDC_TEXT_SWATCH, RGB(30, 10, 200), &CWizStylePage::m_crText},
        {CWizStylePage::IDC_BORDER_COLOR, CWizStylePage::IDC_BORDER_SWATCH, RGB(90, 90, 9),
         &CWizStylePage::m_crBorder},
    };
    // Declared outside the loop to gather the starting colour of each dialog in the order of the
    // rows. The comparison at the end therefore also fails if a button opens no dialog or more
    // than one.
    std::vector<COLORREF> offered;
    for (const Case& c : cases) {
        // Installed anew for each row, as it captures that row by reference. It records the colour
        // the dialog was opened with, then answers OK with the row's colour.
        SetColorDialogAnswerer([&](const CColorDialogRequest& request, COLORREF& color) {
            offered.push_back(request.clrInit);
            color = c.chosen;
            return IDOK;
        });
        const auto page = RunThenOK(style, [&](QWidget* dialog, CWizStylePage* running) {
            wintest::Click(dialog, c.button);
            // Has the changed swatch painted now, so that the backing image read below holds the
            // new colour.
            running->UpdateWindow();
            QWidget* swatch = Find<QWidget>(dialog, c.swatch);
            // The backing image is the whole dialog's, so the swatch's centre is mapped to dialog
            // coordinates. The centre also keeps clear of any edge drawn round the swatch.
            const QPoint centre = swatch->mapTo(dialog, swatch->rect().center());
            // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the colour is
            // rebuilt from its parts: RGB(10, 200, 30) is 0x001EC80A, while the pixel is
            // 0xFF0AC81E.
            EXPECT_EQ(running->GetBackingImage()->pixel(centre),
                      qRgb(GetRValue(c.chosen), GetGValue(c.chosen), GetBValue(c.chosen)));
        });
        // Written with (*page) because unique_ptr has no ->* operator.
        EXPECT_EQ((*page).*(c.result), c.chosen);
    }
    // Each dialog opened at the style's colour.
    EXPECT_EQ(offered, (std::vector<COLORREF>{RGB(1, 1, 1), style.m_crArea, style.m_crText, style.m_crBorder}));
}

TEST_F(WizStylePageTest, ClearingTheIconGivesNoIconAndNoSize)
{
    CGenreStyle style;
    style.m_nMarkNumber = 10020;
    style.m_nIconSize = 16;
    // A run with nothing touched comes first: it shows that 10020 and 16 pass through OK, so the
    // zeros below are the work of the clear button.
    const auto kept = RunThenOK(style, [](QWidget*, CWizStylePage*) {});
    EXPECT_EQ(kept->m_nIconNumber, 10020);
    EXPECT_EQ(kept->m_nIconSize, 16);
    const auto cleared =
        RunThenOK(style, [](QWidget* dialog, CWizStylePage*) { wintest::Click(dialog, CWizStylePage::IDC_CLEAR_ICON); });
    EXPECT_EQ(cleared->m_nIconNumber, 0);
    EXPECT_EQ(cleared->m_nIconSize, 0);
}

TEST_F(WizStylePageTest, TheIconChooserClosedWithoutAPickKeepsTheIcon)
{
    CGenreStyle style;
    style.m_nMarkNumber = 10020;
    style.m_nIconSize = 16;
    CIconCache icons(nullptr);
    // Both ways of closing are tried, as OK with nothing selected must keep the icon just as
    // Cancel does.
    for (const int chooserButton : {IDOK, IDCANCEL}) {
        const auto page = RunThenOK(
            style,
            [chooserButton](QWidget* dialog, CWizStylePage*) {
                // The chooser shows no icon selected; the person looks and closes it.
                wintest::WhileModal({[chooserButton](QWidget* chooser) { wintest::Click(chooser, chooserButton); }});
                // The chooser is modal, so this click returns only after it has closed; its answer
                // has to be set up beforehand.
                wintest::Click(dialog, CWizStylePage::IDC_ICON);
            },
            &icons);
        EXPECT_EQ(page->m_nIconNumber, 10020) << chooserButton;
        EXPECT_EQ(page->m_nIconSize, 16) << chooserButton;
    }
}

TEST_F(WizStylePageTest, TheChosenIconIsShownAtItsSize)
{
    // The program's first two point icons, from its icon groups.
    CIconCache icons(nullptr);
    // The order of adding matters: the test picks the second entry of the chooser's list and
    // expects 10020.
    icons.AddResourceIcon(10010, AfxGetModuleState().FindResource(RT_GROUP_ICON, 1310));
    icons.AddResourceIcon(10020, AfxGetModuleState().FindResource(RT_GROUP_ICON, 1311));
    CGenreStyle style;
    const auto page = RunThenOK(
        style,
        [](QWidget* dialog, CWizStylePage* running) {
            wintest::WhileModal({[](QWidget* chooser) {
                // The size chosen here is what the page must give back as 16.
                wintest::ChooseLine(Find<QComboBox>(chooser, CIconSettingDlg::IDC_SIZE),
                                    QString::fromUtf8("小さいアイコン"));
                auto* view = Find<QWidget>(chooser, CIconSettingDlg::IDC_ICONS)->findChild<QListView*>();
                ASSERT_NE(view, nullptr);
                // Rows count from zero, so index 1 is the second icon, 10020.
                const QPoint at = view->visualRect(view->model()->index(1, 0)).center();
                // A full click is a press and a release at the same point. The fourth argument is
                // the buttons held after the event: left on the press, none on the release.
                wintest::SendMouse(view->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
                wintest::SendMouse(view->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
                wintest::Click(chooser, IDOK);
            }});
            wintest::Click(dialog, CWizStylePage::IDC_ICON);
            running->UpdateWindow();
            QWidget* preview = Find<QWidget>(dialog, CWizStylePage::IDC_ICON_PREVIEW);
            // The preview's place within the dialog, used to cut its part out of the dialog's
            // backing image.
            const QRect rect(preview->mapTo(dialog, QPoint(0, 0)), preview->size());
            const QImage shown = running->GetBackingImage()->copy(rect);
            const COLORREF face = GetSysColor(COLOR_BTNFACE);
            // The face colour all round a 16-pixel icon in the middle.
            int iconPixels = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (shown.pixel(x, y) != qRgb(GetRValue(face), GetGValue(face), GetBValue(face))) {
                        ++iconPixels;
                        // A centred 16-pixel icon in a preview 40 wide covers columns 12 to 27,
                        // which lie at most 8 from the middle at 20. An icon drawn at 32 pixels
                        // would reach 16 away and fail.
                        EXPECT_LE(std::abs(x - shown.width() / 2), 8) << x;
                        EXPECT_LE(std::abs(y - shown.height() / 2), 8) << y;
                    }
            // Without this an empty preview would pass, since the checks in the loop run only for
            // pixels that differ from the face colour.
            EXPECT_GT(iconPixels, 0);
        },
        &icons);
    EXPECT_EQ(page->m_nIconNumber, 10020);
    EXPECT_EQ(page->m_nIconSize, 16);
}

} // namespace
