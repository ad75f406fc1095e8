// The wizard's genre dialogs (254 and 256): how objects are listed, the
// names and codes of new genres, moving titles between "no genre" and a
// genre, editing genres on copies that replace the originals only on OK,
// the in-place rename, and the four-cell style preview.

#include "wizardfixture.h"

#include "support/dialogdriver.h"
#include "support/imagecheck.h"
#include "support/listchoice.h"
#include "support/tempfolder.h"
#include "support/wizardstyleanswer.h"

#include "app/overlays/mapshape.h"
#include "app/overlays/userfigure.h"
#include "app/points/mpsscript.h"
#include "app/points/wizdatalistpage.h"
#include "app/points/wizgenreassign.h"
#include "app/points/wizgenreedit.h"
#include "app/points/wizgenrepreview.h"
#include "app/points/wizkindpages.h"
#include "app/points/wizstylepage.h"
#include "app/points/wizthemepages.h"
#include "platform/gdi/dc.h"
#include "platform/win/colordialog.h"
#include "platform/win/propertysheet.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <map>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;
using wintest::Find;

// The literals in this source are UTF-8, while the wizard's strings are CP932, so Japanese text
// has to be converted before it goes into a CString.
CString Sjis(const char* utf8) { return Cp932Literal(utf8).c_str(); }
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// A point has a mark and no figure. With an empty text it is an object without a name, which the
// dialogs list by kind and serial.
CGenreObject* Point(const char* text)
{
    auto* object = new CGenreObject;
    object->Init(CGenreObject::kPoint, nullptr, new CMapShape(CLatLong(35, 139), Sjis(text), 0));
    return object;
}

// The figure carries the style and the mark carries the name. The mark stands midway between the
// two points: (35 + 35.1) / 2 = 35.05.
CGenreObject* NamedLine(const char* text)
{
    auto* figure = new CUserFigure;
    figure->AddPoint(CLatLong(35, 139));
    figure->AddPoint(CLatLong(35.1, 139.1));
    auto* object = new CGenreObject;
    object->Init(CGenreObject::kLine, figure, new CMapShape(CLatLong(35.05, 139.05), Sjis(text), 0));
    return object;
}

// A visible in-place editor of the dialog's list, null without one.
QLineEdit* Editor(QWidget* dialog)
{
    // Hidden line edits are passed over, because Qt deletes a closed item editor later, from the
    // event loop, and it can still be found among the children until then.
    for (QLineEdit* edit : Find<QWidget>(dialog, CWizGenreEditPage::IDC_GENRES)->findChildren<QLineEdit*>())
        if (edit->isVisible())
            return edit;
    return nullptr;
}

// Without a text the name the dialog proposed is accepted. The function returns void because
// ASSERT_NE needs that; a failed assertion leaves this helper but not the test that called it.
void EndEdit(QWidget* dialog, const char* text = nullptr)
{
    QLineEdit* edit = Editor(dialog);
    ASSERT_NE(edit, nullptr);
    if (text)
        edit->setText(Q(text));
    wintest::SendKey(edit, Qt::Key_Return);
}

// The names in the order shown, so the tests check the sorting together with the content.
QStringList Genres(QWidget* dialog)
{
    QStringList lines;
    const auto* list = Find<QTreeWidget>(dialog, CWizGenreEditPage::IDC_GENRES);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        lines << list->topLevelItem(i)->text(0);
    return lines;
}

// The lines picked as the user does: a click, then Ctrl and a click.
void ChooseLines(QListWidget* list, const QStringList& texts)
{
    for (int i = 0; i < texts.size(); ++i) {
        const auto found = list->findItems(texts[i], Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << texts[i].toStdString();
        // The item's rectangle is in viewport coordinates, which is why the mouse events go to the
        // viewport and not to the list itself.
        const QPoint at = list->visualItemRect(found.front()).center();
        // The plain first click drops an earlier selection and the Ctrl clicks add to it. Ctrl
        // toggles, so a text given twice after the first would end up unselected.
        const Qt::KeyboardModifiers keys = i == 0 ? Qt::NoModifier : Qt::ControlModifier;
        wintest::SendMouse(list->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at, keys);
        wintest::SendMouse(list->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at, keys);
    }
}

// The lines come in the list's order, whatever the order in which they were clicked.
QStringList Selected(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            lines << list->item(i)->text();
    return lines;
}

TEST(WizGenreNamesTest, ObjectsWithoutANameAreListedByKindAndSerial)
{
    struct Case {
        int kind;
        int serial;
        const char* name;
        const char* label;
    };
    // The last case has the same kind and serial as the circle above it but also a name, and the
    // name wins over the generated label.
    const Case cases[] = {
        {CGenreObject::kPoint, 12, "", "［ポイント１２］"},
        {CGenreObject::kLine, 1, "", "［線１］"},
        {CGenreObject::kArea, 10, "", "［面１０］"},
        {CGenreObject::kCircle, 3, "", "［円３］"},
        {CGenreObject::kRect, 7, "", "［四角形７］"},
        {CGenreObject::kCircle, 3, "Lake", "Lake"},
    };
    for (const Case& c : cases) {
        CGenreObject object;
        object.m_nKind = c.kind;
        object.m_nSerial = c.serial;
        object.m_strName = Sjis(c.name);
        EXPECT_EQ(Cp932ToUtf8(GenreObjectLabel(object).view()), c.label);
    }
}

TEST(WizGenreNamesTest, ANewGenreTakesTheFirstNameNoLineShows)
{
    // The bare name and the numbers 2 to 999 make 999 names, which leaves one free. Adding number
    // 1000 then uses up the whole range.
    std::vector<CString> allButLast;
    allButLast.push_back(Sjis("新しいジャンル"));
    for (int n = 2; n < 1000; ++n) {
        CString name;
        // At least two digits, so 2 gives "(02)" while 100 gives "(100)". Names in another form
        // would not match those the function tries.
        name.Format("%s(%02d)", Cp932Literal("新しいジャンル").c_str(), n);
        allButLast.push_back(name);
    }
    std::vector<CString> all = allButLast;
    all.push_back(Sjis("新しいジャンル(1000)"));
    struct Case {
        std::vector<CString> names;
        const char* name;
    };
    // The order of the names does not matter: with "(02)" listed before the bare name, the next is
    // still "(03)".
    const Case cases[] = {
        {{}, "新しいジャンル"},
        {{Sjis("新しいジャンル")}, "新しいジャンル(02)"},
        {{Sjis("新しいジャンル(02)"), Sjis("新しいジャンル")}, "新しいジャンル(03)"},
        {{Sjis("新しいジャンル(02)")}, "新しいジャンル"},  // a gap is filled
        {{Sjis("新しいジャンル"), Sjis("新しいジャンル(03)")}, "新しいジャンル(02)"},
        {allButLast, "新しいジャンル(1000)"},
        {all, ""},  // all 1000 taken
    };
    // An empty result means that no name is left, not that the genre is to have an empty name.
    for (const Case& c : cases)
        EXPECT_EQ(Cp932ToUtf8(NewGenreName(c.names).view()), c.name);
}

TEST(WizGenreNamesTest, ANewGenreCodeIsOneAboveTheGreatestLow32Bits)
{
    struct Case {
        std::vector<LONGLONG> codes;
        LONGLONG next;
    };
    // For 0x100000005 the low 32 bits are 5, so 6 comes next. For 0xFFFFFFFF they are -1, so the 2
    // beside it is the greatest and gives 3. In the last case 0x80000000 is taken and so is 1,
    // which makes 2 the lowest free code.
    const Case cases[] = {
        {{}, 1},
        {{7}, 8},
        {{1, 3}, 4},                 // gaps stay
        {{2, 0x100000005LL}, 6},     // a five-byte code counts by its low 32 bits
        {{0xFFFFFFFFLL, 2}, 3},      // which are signed
        {{0x7FFFFFFFLL}, 0x80000000LL},
        {{0x7FFFFFFFLL, 0x80000000LL, 1}, 2},  // one above is held: the lowest free
    };
    for (const Case& c : cases) {
        CGenreTable table("");
        for (const LONGLONG code : c.codes)
            table.SetAt(new CGenreStyle, code);
        EXPECT_EQ(NewGenreCode(table), c.next);
    }
}

// Two genres and three objects, two points without a name and the line "Route", are set up for
// both dialogs. Accepted genre edits put a new list and table in the host, so the accessors go
// through the host on each call instead of using the fixture's own members.
class WizGenreDialogsTest : public WizardTest {
protected:
    // The greatest code here is 8, so the first genre a test adds gets 9 and the second 10.
    static constexpr LONGLONG kShop = 7;
    static constexpr LONGLONG kStation = 8;

    void SetUp() override
    {
        WizardTest::SetUp();
        // Sorted by name the station comes first, though its code is greater.
        auto* shop = new CGenreStyle;
        shop->m_strName = "B-shop";
        m_table.SetAt(shop, kShop);
        auto* station = new CGenreStyle;
        station->m_strName = "A-station";
        // Different from the width 2 of an object without a genre, so the tests can see from the
        // figure whether the genre's style was applied.
        station->m_nLineWidth = 5;
        m_table.SetAt(station, kStation);
        // Listed as point 1 and point 2. The line is the third object, which the accessor for its
        // figure relies on.
        m_list.AddTail(Point(""));
        m_list.AddTail(Point(""));
        m_list.AddTail(NamedLine("Route"));
        // Set so that a test can tell whether a list that replaces this one took the theme and
        // message along.
        m_list.m_strTheme = "theme";
        m_list.m_strMessage = "message";
    }
    void TearDown() override
    {
        // The answerer is set outside the fixture, so it is taken away here, before it could
        // answer for a later test.
        SetColorDialogAnswerer(nullptr);
        WizardTest::TearDown();
    }

    // The wizard's pair, as the dialogs left it.
    CGenreObjectList& Objects() const { return *m_wizardHost.m_pObjects; }
    // Fetch this again after a genre edit was accepted: a reference taken before then is to the
    // table that was replaced.
    CGenreTable& Table() const { return *Objects().GetGenreTable(); }
    CGenreObject& Object(size_t index) const
    {
        // The index is not checked, so it must be below the number of objects. The list keeps the
        // order of SetUp, also when copies have replaced the originals.
        auto it = Objects().GetObjects().begin();
        std::advance(it, index);
        return **it;
    }
    const CUserFigure& RouteFigure() const { return *dynamic_cast<CUserFigure*>(Object(2).m_pFigure); }

    // Dialog 254 with the steps, closed with "終了".
    void RunAssign(std::vector<std::function<void(QWidget*)>> steps)
    {
        // Added after the test's own steps, so the dialog closes when they are done. A test that
        // left it open would block in DoModal.
        steps.push_back([](QWidget* dialog) { wintest::Click(dialog, IDOK); });
        // Queued before the dialog opens, because DoModal does not return until it is closed.
        wintest::WhileModal(std::move(steps));
        CWizGenreAssignPage page(&m_wizardHost);
        EXPECT_EQ(page.DoModal(), IDOK);
    }
    // Dialog 256 opened from 254 with the steps, which end it.
    static void EditGenres(QWidget* assign, std::vector<std::function<void(QWidget*)>> steps)
    {
        // Again queued first, as the click opens the second dialog and comes back only when that
        // has ended. Nothing is added here to close it, so the steps choose between OK and Cancel
        // themselves.
        wintest::WhileModal(std::move(steps));
        wintest::Click(assign, CWizGenreAssignPage::IDC_EDIT);
    }
    static QListWidget* Titles(QWidget* dialog) { return Find<QListWidget>(dialog, CWizGenreAssignPage::IDC_TITLES); }
    static QListWidget* Unassigned(QWidget* dialog)
    {
        return Find<QListWidget>(dialog, CWizGenreAssignPage::IDC_UNASSIGNED);
    }
    static QComboBox* GenreBox(QWidget* dialog) { return Find<QComboBox>(dialog, CWizGenreAssignPage::IDC_GENRE); }
    static bool Enabled(QWidget* dialog, int nID) { return Find<QPushButton>(dialog, nID)->isEnabled(); }
};

TEST_F(WizGenreDialogsTest, TitlesMoveBetweenNoGenreAndTheChosenGenre)
{
    RunAssign({[&](QWidget* dialog) {
        const QStringList all{Q("［ポイント１］"), Q("［ポイント２］"), "Route"};
        EXPECT_EQ(GenreBox(dialog)->currentText(), "A-station");
        EXPECT_EQ(wintest::Lines(Unassigned(dialog)), all);
        EXPECT_TRUE(wintest::Lines(Titles(dialog)).isEmpty());
        // Neither list has a selection yet, so there is nothing to move in either direction.
        EXPECT_FALSE(Enabled(dialog, CWizGenreAssignPage::IDC_ASSIGN));
        EXPECT_FALSE(Enabled(dialog, CWizGenreAssignPage::IDC_UNASSIGN));

        ChooseLines(Unassigned(dialog), {Q("［ポイント１］"), "Route"});
        EXPECT_TRUE(Enabled(dialog, CWizGenreAssignPage::IDC_ASSIGN));
        wintest::Click(dialog, CWizGenreAssignPage::IDC_ASSIGN);
        EXPECT_EQ(wintest::Lines(Titles(dialog)), (QStringList{Q("［ポイント１］"), "Route"}));
        // The moved titles arrive selected, so pressing the opposite button would take them back.
        // In the list they left, the remaining line becomes the selection.
        EXPECT_EQ(Selected(Titles(dialog)), (QStringList{Q("［ポイント１］"), "Route"}));
        EXPECT_EQ(wintest::Lines(Unassigned(dialog)), QStringList{Q("［ポイント２］")});
        EXPECT_EQ(Selected(Unassigned(dialog)), QStringList{Q("［ポイント２］")});
        // The objects change as soon as the button is pressed, while the dialog is still open, and
        // the line takes the genre's width of 5 at the same moment.
        EXPECT_EQ(Object(0).m_llGenre, kStation);
        EXPECT_EQ(Object(2).m_llGenre, kStation);
        EXPECT_EQ(RouteFigure().m_nLineWidth, 5);

        // The other genre has none of them.
        wintest::ChooseLine(GenreBox(dialog), "B-shop");
        EXPECT_TRUE(wintest::Lines(Titles(dialog)).isEmpty());
        wintest::ChooseLine(GenreBox(dialog), "A-station");
        ChooseLines(Titles(dialog), {"Route"});
        EXPECT_TRUE(Enabled(dialog, CWizGenreAssignPage::IDC_UNASSIGN));
        wintest::Click(dialog, CWizGenreAssignPage::IDC_UNASSIGN);
        EXPECT_EQ(wintest::Lines(Unassigned(dialog)), (QStringList{Q("［ポイント２］"), "Route"}));
        EXPECT_EQ(wintest::Lines(Titles(dialog)), QStringList{Q("［ポイント１］")});
    }});
    EXPECT_EQ(Object(0).m_llGenre, kStation);
    EXPECT_EQ(Object(1).m_llGenre, 0);
    EXPECT_EQ(Object(2).m_llGenre, 0);
    // Taking the genre away also takes its style away: the width goes from 5 back to 2.
    EXPECT_EQ(RouteFigure().m_nLineWidth, 2);
}

TEST_F(WizGenreDialogsTest, AGenreCodeOfMoreThanFourBytesIsTheOneGiven)
{
    // A third level below genre 7: its low four bytes are genre 7's.
    constexpr LONGLONG kDeep = 0x0100000007LL;
    auto* deep = new CGenreStyle;
    deep->m_strName = "C-deep";
    Table().SetAt(deep, kDeep);
    RunAssign({[&](QWidget* dialog) {
        wintest::ChooseLine(GenreBox(dialog), "C-deep");
        ChooseLines(Unassigned(dialog), {"Route"});
        wintest::Click(dialog, CWizGenreAssignPage::IDC_ASSIGN);
        // Were the code cut to 32 bits on its way through the combo box, 0x0100000007 would become
        // 7 and "Route" would turn up under this genre.
        wintest::ChooseLine(GenreBox(dialog), "B-shop");
        EXPECT_TRUE(wintest::Lines(Titles(dialog)).isEmpty());
    }});
    EXPECT_EQ(Object(2).m_llGenre, kDeep);
}

TEST_F(WizGenreDialogsTest, WithoutAnyGenreNothingIsListedAsAGenresTitles)
{
    // With both genres gone the box has no current entry. The objects have code 0, and they must
    // not be shown as the titles of a genre with that code.
    Table().Remove(kShop);
    Table().Remove(kStation);
    RunAssign({[&](QWidget* dialog) {
        EXPECT_EQ(GenreBox(dialog)->count(), 0);
        EXPECT_TRUE(wintest::Lines(Titles(dialog)).isEmpty());
        ChooseLines(Unassigned(dialog), {"Route"});
        // A selected title is not enough; there must also be a genre to put it in.
        EXPECT_FALSE(Enabled(dialog, CWizGenreAssignPage::IDC_ASSIGN));
    }});
}

TEST_F(WizGenreDialogsTest, AGenreAddedAndStyledIsKeptOnOK)
{
    // One answer serves each colour the style dialog asks for, which is why the four colours
    // checked below are the same.
    SetColorDialogAnswerer([](const CColorDialogRequest&, COLORREF& color) {
        color = RGB(0, 128, 255);
        return IDOK;
    });
    // Kept for comparing addresses after the dialog has closed; it is not read through then, as
    // the table may be gone.
    CGenreTable* const original = &Table();
    CMapObject* const routeFigure = Object(2).m_pFigure;
    RunAssign({[&](QWidget* dialog) {
        EditGenres(dialog, {[&](QWidget* edit) {
            EXPECT_EQ(Genres(edit), (QStringList{"A-station", "B-shop"}));
            // The genre added is the one styled.
            wintest::Click(edit, CWizGenreEditPage::IDC_ADD);
            EndEdit(edit);
            // Queued before the click, since the style dialog is modal on top of the two already
            // open.
            wintest::WhileModal({wintest::AnswerStyleThinDashedHatched});
            wintest::Click(edit, CWizGenreEditPage::IDC_STYLE);
            wintest::Click(edit, CWizGenreEditPage::IDC_ADD);
            EndEdit(edit);
            EXPECT_EQ(Genres(edit), (QStringList{"A-station", "B-shop", Q("新しいジャンル"), Q("新しいジャンル(02)")}));
            wintest::Click(edit, IDOK);
        }});
        // The box is filled anew from the accepted table: the two genres from SetUp and the two
        // added.
        EXPECT_EQ(GenreBox(dialog)->count(), 4);
        wintest::ChooseLine(GenreBox(dialog), Q("新しいジャンル"));
        ChooseLines(Unassigned(dialog), {"Route"});
        wintest::Click(dialog, CWizGenreAssignPage::IDC_ASSIGN);
    }});
    ASSERT_NE(&Table(), original);
    // The greatest code was 8, so the first genre added got 9. The second got 10 and was not
    // styled.
    const CGenreStyle& added = Table().Lookup(9);
    EXPECT_EQ(added.m_llCode, 9);
    EXPECT_EQ(Cp932ToUtf8(added.m_strName.view()), "新しいジャンル");
    EXPECT_EQ(added.m_nLineWidth, 1);
    EXPECT_EQ(added.m_nLineStyle, 1);
    EXPECT_EQ(added.m_nAreaStyle, 0);
    EXPECT_EQ(added.m_crLine, RGB(0, 128, 255));
    EXPECT_EQ(added.m_crArea, RGB(0, 128, 255));
    EXPECT_EQ(added.m_crText, RGB(0, 128, 255));
    EXPECT_EQ(added.m_crBorder, RGB(0, 128, 255));
    EXPECT_EQ(added.m_strMarkName, "mark#0");
    EXPECT_EQ(Cp932ToUtf8(Table().GetName(10).view()), "新しいジャンル(02)");
    // The objects are the copies, on the same graphics, styled anew.
    ASSERT_EQ(Objects().GetObjects().size(), 3u);
    // The objects were copied but the figure was not: the copy refers to the same figure as the
    // original did.
    EXPECT_EQ(Object(2).m_pFigure, routeFigure);
    EXPECT_EQ(Object(2).m_llGenre, 9);
    // The title was assigned after the genre had been styled, so the width and pen are those
    // chosen in the style dialog.
    EXPECT_EQ(RouteFigure().m_nLineWidth, 1);
    EXPECT_EQ(RouteFigure().m_nPenStyle, 1);
    EXPECT_EQ(Objects().m_strTheme, "theme");
    EXPECT_EQ(Objects().m_strMessage, "message");
}

// A script may bring a genre whose low four bytes are the largest code
// there is ("255.255.255.127"): each genre added after it still gets a
// code of its own, and neither replaces the other.
TEST_F(WizGenreDialogsTest, GenresAddedAfterTheLargestCodeEachGetTheirOwn)
{
    auto* last = new CGenreStyle;
    last->m_strName = "C-last";
    // The first genre added gets 0x80000000, one above this. That counts as negative in its low 32
    // bits, so the greatest is still 0x7FFFFFFF and the code above it is taken. The second genre
    // therefore gets the lowest free code, 1.
    Table().SetAt(last, 0x7FFFFFFF);
    RunAssign({[&](QWidget* dialog) {
        EditGenres(dialog, {[&](QWidget* edit) {
            wintest::Click(edit, CWizGenreEditPage::IDC_ADD);
            EndEdit(edit, "D-first");
            wintest::Click(edit, CWizGenreEditPage::IDC_ADD);
            EndEdit(edit, "E-second");
            wintest::Click(edit, IDOK);
        }});
        QStringList names;
        for (int i = 0; i < GenreBox(dialog)->count(); ++i)
            names << GenreBox(dialog)->itemText(i);
        // Five names prove five codes, because a genre set at a code in use would have replaced
        // the one there.
        EXPECT_EQ(names.join(",").toStdString(), "A-station,B-shop,C-last,D-first,E-second");
    }});
}

TEST_F(WizGenreDialogsTest, CancelledGenreEditsLeaveGenresAndObjectsAsTheyWere)
{
    // Set on the object directly, so the dialog opens with one title already in this genre and the
    // test has something that a deletion could lose.
    Object(0).m_llGenre = kShop;
    CGenreTable* const table = &Table();
    CGenreObjectList* const objects = &Objects();
    RunAssign({[&](QWidget* dialog) {
        wintest::ChooseLine(GenreBox(dialog), "B-shop");
        EditGenres(dialog, {[&](QWidget* edit) {
            // The genre of the assignment dialog is the one selected.
            EXPECT_EQ(Find<QTreeWidget>(edit, CWizGenreEditPage::IDC_GENRES)->selectedItems().front()->text(0),
                      "B-shop");
            // Deletes the selected genre, "B-shop". Nothing tells the user's lists yet, as this
            // works on the copies.
            wintest::Click(edit, CWizGenreEditPage::IDC_DELETE);
            wintest::Click(edit, CWizGenreEditPage::IDC_ADD);
            EndEdit(edit, "Park");
            EXPECT_EQ(Genres(edit), (QStringList{"A-station", "Park"}));
            wintest::Click(edit, IDCANCEL);
        }});
        EXPECT_EQ(GenreBox(dialog)->count(), 2);
        EXPECT_EQ(wintest::Lines(Titles(dialog)), QStringList{Q("［ポイント１］")});
    }});
    // Unchanged addresses show that the pair was not exchanged, rather than replaced by an equal
    // one.
    EXPECT_EQ(&Table(), table);
    EXPECT_EQ(&Objects(), objects);
    EXPECT_TRUE(Table().Contains(kShop));
    // "Park" would have had this code, one above the station's 8.
    EXPECT_FALSE(Table().Contains(9));
    EXPECT_EQ(Object(0).m_llGenre, kShop);
    // The originals keep their graphics.
    ASSERT_NE(Object(0).m_pMark, nullptr);
    // The copies used the same graphics as the originals. Dropping them must not take the graphics
    // along, so the mark is read here after the copies were discarded.
    EXPECT_EQ(Object(2).m_pMark->GetText(), "Route");
}

TEST_F(WizGenreDialogsTest, ADeletedGenresObjectsHaveNoGenre)
{
    Object(0).m_llGenre = kStation;
    Object(2).m_llGenre = kStation;
    RunAssign({[&](QWidget* dialog) {
        EXPECT_EQ(wintest::Lines(Titles(dialog)), (QStringList{Q("［ポイント１］"), "Route"}));
        EditGenres(dialog, {[&](QWidget* edit) {
            // No genre is picked first: the editor opens on the assignment dialog's current genre,
            // which is "A-station".
            wintest::Click(edit, CWizGenreEditPage::IDC_DELETE);
            wintest::Click(edit, IDOK);
        }});
        // The genre shown before is gone, so the box moves to the one that is left, and the titles
        // that were in the deleted genre go back among those without one.
        EXPECT_EQ(GenreBox(dialog)->currentText(), "B-shop");
        EXPECT_TRUE(wintest::Lines(Titles(dialog)).isEmpty());
        EXPECT_EQ(wintest::Lines(Unassigned(dialog)), (QStringList{Q("［ポイント１］"), Q("［ポイント２］"), "Route"}));
    }});
    EXPECT_FALSE(Table().Contains(kStation));
    EXPECT_EQ(Object(2).m_llGenre, 0);
    EXPECT_EQ(RouteFigure().m_nLineWidth, 2);
}

TEST_F(WizGenreDialogsTest, AnEmptyNameIsRefusedAndTheEditReopens)
{
    // The genre dialog is run by itself here, without the assignment dialog. It therefore has to
    // be given its tables and the selected code before DoModal.
    CWizGenreEditPage page(nullptr);
    page.SetTables(&m_table, &m_list);
    page.SetSelectedCode(kShop);
    wintest::WhileModal({[&](QWidget* edit) {
        wintest::Click(edit, CWizGenreEditPage::IDC_RENAME);
        // While a name is being edited, the style button is off; it comes back when the edit ends.
        EXPECT_FALSE(Enabled(edit, CWizGenreEditPage::IDC_STYLE));
        // The refusal shows the message and opens the editor again, while the line behind it still
        // has its old name.
        EndEdit(edit, "");
        EXPECT_EQ(m_boxes, std::vector<std::string>{"タイトルを指定してください。"});
        EXPECT_NE(Editor(edit), nullptr);
        EXPECT_EQ(Genres(edit), (QStringList{"A-station", "B-shop"}));
        // Escape keeps the name it had.
        wintest::SendKey(Editor(edit), Qt::Key_Escape);
        EXPECT_EQ(Editor(edit), nullptr);
        EXPECT_TRUE(Enabled(edit, CWizGenreEditPage::IDC_STYLE));
        wintest::Click(edit, CWizGenreEditPage::IDC_RENAME);
        EndEdit(edit, "C-park");
        EXPECT_EQ(Genres(edit), (QStringList{"A-station", "C-park"}));
        wintest::Click(edit, IDOK);
    }});
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_EQ(Table().GetName(kShop), "C-park");
    // Still the one message from the empty name: neither Escape nor the accepted name caused
    // another.
    EXPECT_EQ(m_boxes.size(), 1u);
}

// The real pages, the data list shown.
class DataListWizard : public CMPSWizard {
public:
    // Goes straight to the data list without passing the pages before it. Refresh then fills the
    // page from the host's objects, and the page is returned so that the test can reach its
    // widget.
    CWizPage* ShowList()
    {
        ShowPage(kDataListPage);
        GetPage(kDataListPage)->Refresh();
        return GetPage(kDataListPage);
    }
};

TEST_F(WizGenreDialogsTest, TheDataListAssignsGenresAndListsThemAfterwards)
{
    DataListWizard wizard;
    // The host comes before Start, as the pages take the objects to show from it.
    wizard.SetHost(&m_wizardHost);
    ASSERT_TRUE(wizard.Start());
    QWidget* list = wizard.ShowList()->GetWidget();
    ASSERT_TRUE(Enabled(list, CWizDataListPage::IDC_GENRE));
    wintest::WhileModal({[&](QWidget* dialog) {
        // No genre is chosen, so the title goes to the one the box opens with, "A-station".
        ChooseLines(Unassigned(dialog), {"Route"});
        wintest::Click(dialog, CWizGenreAssignPage::IDC_ASSIGN);
        wintest::Click(dialog, IDOK);
    }});
    wintest::Click(list, CWizDataListPage::IDC_GENRE);
    const auto* rows = Find<QTreeWidget>(list, CWizDataListPage::IDC_LIST);
    ASSERT_EQ(rows->topLevelItemCount(), 3);
    EXPECT_EQ(rows->topLevelItem(2)->text(0), "Route");
    // Column 0 is the title and column 1 the genre's name. The first row was left without a genre,
    // so its second column is empty.
    EXPECT_EQ(rows->topLevelItem(2)->text(1), "A-station");
    EXPECT_EQ(rows->topLevelItem(0)->text(1), "");
    wizard.DestroyPages();
}

// A script opened for editing, its genres edited and a title put into a
// new genre, then saved, all through the wizard's own pages and dialogs:
// the script read back holds every object's link and tip as it was.
TEST_F(WizardTest, AnEditedScriptKeepsItsLinksAndTipsThroughAGenreEdit)
{
    TempFolder folder;
    // The doubled backslash puts a backslash and an n into the file, not a line break. Reading the
    // script turns them into the CR LF expected at the end, so saving has to write the break back
    // in the same form.
    folder.Write("tour.mps", "zazodoraz script;\r\n"
                             "point pos=\"35/30/00.0,139/30/00.0\" str=\"Gate\" url=\"http://a/\" info=\"open\\ndaily\";\r\n"
                             "line pos=\"35/30/00.0,139/30/00.0,35/31/00.0,139/31/00.0\" str=\"Road\" info=\"paved\";\r\n");
    // Set before the wizard starts; the script saved later is made with this template.
    m_wizardHost.m_strTemplate = KIV_WIZARD_TEMPLATE;
    CMPSWizard wizard;
    wizard.SetHost(&m_wizardHost);
    ASSERT_TRUE(wizard.Start());
    // Looked up on each call, because every "next" changes the current page and a widget kept from
    // before would be the wrong one.
    const auto page = [&wizard] { return wizard.GetPage(wizard.GetCurrent())->GetWidget(); };
    Find<QAbstractButton>(page(), CWizScriptModePage::IDC_EDIT)->click();
    // The answer must be waiting before the click, since going on from this page opens the file
    // dialog.
    wintest::AnswerFileDialogs(folder / "tour.mps");
    wintest::Click(page(), ID_WIZNEXT);
    ASSERT_EQ(wizard.GetCurrent(), CMPSWizard::kDataListPage);

    wintest::WhileModal({[](QWidget* assign) {
        wintest::WhileModal({[](QWidget* edit) {
            wintest::Click(edit, CWizGenreEditPage::IDC_ADD);
            EndEdit(edit, "Sights");
            wintest::Click(edit, IDOK);
        }});
        wintest::Click(assign, CWizGenreAssignPage::IDC_EDIT);
        // The script brought no genre, so "Sights" is the sole entry of the box and is used
        // without being chosen.
        ChooseLines(Find<QListWidget>(assign, CWizGenreAssignPage::IDC_UNASSIGNED), {"Gate"});
        wintest::Click(assign, CWizGenreAssignPage::IDC_ASSIGN);
        wintest::Click(assign, IDOK);
    }});
    wintest::Click(page(), CWizDataListPage::IDC_GENRE);
    wintest::Click(page(), CWizDataListPage::IDC_NEXT);
    // Leaving the theme page asks where to save, so this answer too is given before the click.
    wintest::AnswerFileDialogs(folder / "saved.mps");
    wintest::Click(page(), CWizThemePage::IDC_NEXT);
    ASSERT_EQ(wizard.GetCurrent(), CMPSWizard::kFinishPage);
    EXPECT_TRUE(m_boxes.empty());

    // The saved file is read into a new table and list. What the checks find can then have come
    // from the file alone and not from the wizard's memory.
    CGenreTable table{""};
    CGenreObjectList read{&table, &m_host};
    CMPSScript script((folder / "saved.mps").c_str(), &read, &m_host, TRUE);
    script.RunAll();
    // Found by name, so the test does not depend on the order in which the objects were saved. Two
    // objects with equal names would share an entry, which the size check would show.
    std::map<std::string, const CGenreObject*> byName;
    for (const auto& object : read.GetObjects())
        byName[object->m_strName.GetString()] = object.get();
    ASSERT_EQ(byName.size(), 2u);
    const CGenreObject& gate = *byName.at("Gate");
    // The url of the script is kept in the first info string and the tip in the second; the line
    // has a tip alone.
    EXPECT_EQ(gate.m_strInfo1, "http://a/");
    EXPECT_EQ(gate.m_strInfo2, "open\r\ndaily");
    // Compared by name through the table just read, as the number of the code does not matter
    // here.
    EXPECT_EQ(table.GetName(gate.m_llGenre), "Sights");
    EXPECT_EQ(byName.at("Road")->m_strInfo2, "paved");
    wizard.DestroyPages();
}

TEST(WizGenrePreviewTest, CellsShowTheStyleAndDarkenBehindLightColours)
{
    // A pixel read from an RGB32 image has an alpha of 0xFF, so the constants carry it as well.
    constexpr QRgb kWhite = 0xFFFFFFFF;
    constexpr QRgb kDark = 0xFF404040;
    struct Case {
        COLORREF text, line, area;
        int areaStyle;
        int markNumber;
        QRgb background[4];  // each cell's top left corner
    };
    // The text colour decides the first two cells, the line colour the third and the area colour
    // the fourth. A grey of 180 leaves the cell white and 181 turns it dark, which fixes the limit
    // from both sides.
    const Case cases[] = {
        {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 160, 0), 6, 0, {kWhite, kWhite, kWhite, kWhite}},
        {RGB(250, 250, 200), RGB(230, 230, 230), RGB(255, 255, 255), 3, 0, {kDark, kDark, kDark, kDark}},
        // With an icon the first cell shows it, and no marker to darken for.
        {RGB(250, 250, 200), RGB(0, 0, 255), RGB(0, 160, 0), 6, 10010, {kWhite, kDark, kWhite, kWhite}},
        // Grey level 180 is still dark enough.
        {RGB(180, 180, 180), RGB(181, 181, 181), RGB(0, 0, 0), 0, 0, {kWhite, kWhite, kDark, kWhite}},
    };
    for (const Case& c : cases) {
        QImage image(200, 50, QImage::Format_RGB32);
        // Black is neither of the two backgrounds, so a cell that was not painted fails the check.
        image.fill(Qt::black);
        CGenreStyle style;
        style.m_crText = c.text;
        style.m_crLine = c.line;
        style.m_crArea = c.area;
        style.m_crBorder = RGB(0, 0, 0);
        style.m_nAreaStyle = c.areaStyle;
        style.m_nMarkNumber = c.markNumber;
        {
            // The inner block ends the drawing before the image is read or saved.
            CDC dc(&image);
            DrawGenrePreview(&dc, CRect(0, 0, 200, 50), style, nullptr);
        }
        SCOPED_TRACE(SavedAs(image, "wizgenrepreview"));
        // The cells are 50 pixels wide, so the points read are at x = 1, 51, 101 and 151, one
        // pixel inside the corner, where the samples do not reach.
        for (int cell = 0; cell < 4; ++cell)
            EXPECT_EQ(image.pixel(cell * 50 + 1, 1), c.background[cell]) << "cell " << cell + 1;
        // A COLORREF keeps red in its lowest byte and a QRgb keeps blue there, so the colour is
        // taken apart and put together again.
        const QRgb text = qRgb(GetRValue(c.text), GetGValue(c.text), GetBValue(c.text));
        // The marker 5 pixels in, the label frame's outline in the text colour.
        EXPECT_EQ(image.pixel(7, 25) == text, c.markNumber == 0);
        EXPECT_GT(CountOf(image.copy(50, 0, 50, 50), text), 0);
        // The line from the lower left to the upper right of its cell.
        const QRgb line = qRgb(GetRValue(c.line), GetGValue(c.line), GetBValue(c.line));
        // The third cell covers x from 100 to 149. The two points lie near its opposite corners,
        // so a line that is too short or falls the other way misses one of them.
        EXPECT_EQ(image.pixel(105, 44), line);
        EXPECT_EQ(image.pixel(144, 6), line);
        // A fill covers the area; a hatch leaves gaps showing what lies beneath.
        const QImage area = image.copy(157, 7, 36, 36);
        const QRgb areaColor = qRgb(GetRValue(c.area), GetGValue(c.area), GetBValue(c.area));
        // The square has 36 * 36 = 1296 pixels. A fill must colour them all, while a hatch must
        // stay below 648.
        const int covered = CountOf(area, areaColor);
        if (c.areaStyle == kGenreAreaFill)
            EXPECT_EQ(covered, 36 * 36);
        else
            EXPECT_LT(covered, 36 * 36 / 2);
    }
}

} // namespace
