// Adding bookmarks through the add dialog and managing them in the edit
// dialog's tree, driven as the user drives them.

#include "fakeplacehost.h"

#include "app/overlays/fakemapfixture.h"

#include "app/map/mapcoordadapter.h"
#include "app/overlays/overlaycontainer.h"
#include "app/points/bookmarkadddlg.h"
#include "app/points/bookmarkeditdlg.h"
#include "app/points/bookmarklist.h"
#include "platform/gdi/imagelist.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"
#include "platform/win/controlhost.h"
#include "support/dialogdriver.h"
#include "support/widgetinput.h"

#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

// Strings in the list, the tree and the menus are CP932 while the literals here are UTF-8, so
// results come through Utf8 before a comparison, and Japanese text given to the list or searched
// for in Written() goes through Sjis.
std::string Utf8(const CString& text) { return Cp932ToUtf8(text.view()); }
std::string Sjis(std::string_view utf8) { return Cp932Literal(utf8); }

// Root "root" (42457) with the folders "kanto" (42458) and "kansai"
// (42459), kanto holding the point "here" (42201) and the location
// "there" (42202), kansai the script "run" (42203).
CStringArray SampleFile()
{
    // Numbers follow the reading order, folders from 42457 and bookmarks from 42201. The position
    // 129240000,500760000 is in thousandths of a second: divided by 3600000 it gives 35.9 and
    // 139.1 degrees.
    CStringArray lines;
    for (const char* line : {"Vistrano98 Bookmark File", "{", "FOLDERNAME:root", "{", "FOLDERNAME:kanto",
                             "POINT:here,129240000,500760000,25000", "LOCATION:there,129240000,500760000,25000,kanto",
                             "}", "{", "FOLDERNAME:kansai", "MPS:run,C:\\scripts\\a.mps", "}", "}"})
        lines.Add(line);
    return lines;
}

// Fixture with a bookmark list loaded from SampleFile() on a fake host. The host's view supplies
// what the dialogs propose: area "kanto", scale 25000, centre 35.5/139.5 and three titles that the
// add dialog joins to "【a】bc". Tests change that view or the list's candidate, open a dialog, and
// then read the list, its layer, the written file or the message boxes.
class BookmarkDialogTest : public FakeMapTest {
protected:
    void SetUp() override
    {
        // The base comes first because the container and the host are given pointers to its map;
        // the list comes last because it is built on the finished host.
        FakeMapTest::SetUp();
        m_container = std::make_unique<COverlayContainer>(&m_map, &m_adapter);
        m_host.mapWindow = &m_map;
        m_host.container = m_container.get();
        m_host.view.areaCode = "kanto";
        m_host.view.layerScale = 25000;
        m_host.view.centre = CLatLong(35.5, 139.5);
        m_host.view.titles[0] = "a";
        m_host.view.titles[1] = "b";
        m_host.view.titles[2] = "c";
        m_list = std::make_unique<CBookmarkList>(&m_host);
        m_list->LoadLines(SampleFile());
    }
    void TearDown() override
    {
        // Taken down in the reverse of SetUp: a drag image left by a test that stopped halfway is
        // ended, then the list goes before the container its host points to, and the base with the
        // map goes last.
        CImageList::EndDrag();
        m_list.reset();
        m_container.reset();
        wintest::FlushDeletes();
        FakeMapTest::TearDown();
    }

    std::string Written() const
    {
        // The lines are joined without a separator because WriteFile puts the newlines and tabs in
        // them itself. The result is CP932 text, in which a test can search for a line together
        // with its neighbours and its depth.
        CStringArray lines;
        m_list->WriteFile(lines);
        std::string text;
        for (int i = 0; i < lines.GetSize(); ++i)
            text += lines[i].GetString();
        return text;
    }

    CMapCoordAdapter m_adapter{&m_map};
    FakePlaceHost m_host;
    std::unique_ptr<COverlayContainer> m_container;
    std::unique_ptr<CBookmarkList> m_list;
    wintest::MessageBoxRecorder m_recorder;
    // Refers into m_recorder, so it has to be declared after it. It shows boxes raised later
    // without being fetched again.
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
};

// Add dialog.

struct Proposal {
    // One opening of the add dialog. The offer is the kind passed to SetCandidateKind, with 0 for
    // none; the target is the radio button expected to be checked, counted from control 1293, so
    // target 3 is control 1296.
    const char* name;
    const char* script;
    bool clickPoint;
    int offer;
    const char* textTitle;
    int target;
    std::string title;
    std::vector<bool> enabled;  // the four targets
};

TEST_F(BookmarkDialogTest, TheAddDialogProposesTheLastOfferedTargetWithItsTitle)
{
    // Three items were numbered: the counter gives the proposed numbers.
    const Proposal cases[] = {
        {"map only", "", false, 0, "", 0, "【a】bc", {true, false, false, false}},
        {"script", "C:\\scripts\\tour.mps", false, 0, "", 3, "tour.mps", {true, false, false, true}},
        {"clicked point wins", "C:\\s\\t.mps", true, 1, "", 1, "地点 #3", {true, true, false, true}},
        {"point kind without a point", "", false, 1, "", 0, "【a】bc", {true, false, false, false}},
        {"text object", "", true, 3, "", 2, "Point #3", {true, false, true, false}},
        {"named text object", "", false, 2, "港", 2, "港", {true, false, true, false}},
    };
    // The cases share one list and their order matters. A click point is set just where a case
    // asks for it, so "point kind without a point" also shows that the point of the case before
    // was dropped: a leftover one would enable target 1. In "text object" a click point is
    // present, yet target 1 stays disabled because the offered kind is 3.
    for (const Proposal& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.view.scriptPath = c.script;
        if (c.clickPoint)
            m_list->SetCandidateClickPoint(35.0, 139.0);
        m_list->SetCandidateKind(c.offer);
        m_list->SetCandidateTitle(Sjis(c.textTitle).c_str());
        std::vector<bool> enabled;
        std::string shown;
        // The steps have to be queued before ShowAddDialog, which does not return until the dialog
        // closes. They must therefore close it themselves, here with Cancel, and they leave what
        // they saw in the two locals for the checks afterwards.
        wintest::WhileModal({[&](QWidget* dialog) {
            for (int id = 1293; id <= 1296; ++id)
                enabled.push_back(wintest::Find<QRadioButton>(dialog, id)->isEnabled());
            EXPECT_TRUE(wintest::Find<QRadioButton>(dialog, 1293 + c.target)->isChecked());
            shown = wintest::Find<QLineEdit>(dialog, 1087)->text().toStdString();
            EXPECT_EQ(dialog->focusWidget(), wintest::Find<QLineEdit>(dialog, 1087));
            wintest::Click(dialog, IDCANCEL);
        }});
        m_list->ShowAddDialog(42458);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(shown, c.title);
        EXPECT_EQ(m_list->GetCandidate().offer, 0) << "an offer holds for one opening";
        EXPECT_FALSE(m_list->GetCandidate().hasClickPoint);
    }
    EXPECT_EQ(m_list->GetItemCounter(), 3u) << "cancelled: nothing added";
}

TEST_F(BookmarkDialogTest, TheAddDialogAddsTheChosenTargetUnderItsTitleAndShowsAPoint)
{
    m_host.view.scriptPath = "C:\\scripts\\tour.mps";
    m_list->SetCandidateClickPoint(35.25, 139.75);
    m_list->SetCandidateKind(1);
    wintest::WhileModal({[](QWidget* dialog) {
        auto* title = wintest::Find<QLineEdit>(dialog, 1087);
        title->setText(QString::fromUtf8("駅前"));
        // Another target shows its own title; coming back keeps the typed one.
        wintest::Find<QRadioButton>(dialog, 1293)->click();
        EXPECT_EQ(title->text().toStdString(), "【a】bc");
        wintest::Find<QRadioButton>(dialog, 1294)->click();
        EXPECT_EQ(title->text().toStdString(), "駅前");
        wintest::Click(dialog, IDOK);
    }});
    m_host.calls.clear();
    m_list->ShowAddDialog(42458);
    // The sample uses 42201 to 42203, so the first bookmark added gets 42204.
    const CPlaceItem* added = m_list->GetItemByCommand(42204);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetKind(), kPlacePoint);
    EXPECT_EQ(Utf8(added->GetTitle()), "駅前");
    EXPECT_EQ(m_list->GetSelected(), added) << "a new point is shown at once";
    EXPECT_EQ(m_list->GetLayer()->GetCount(), 1);
    // The new line stands last in its folder, just before the closing brace. Its numbers are the
    // clicked point, 35.25 * 3600000 = 126900000 and 139.75 * 3600000 = 503100000, while scale and
    // area come from the host's view.
    EXPECT_NE(Written().find(Sjis("LOCATION:there,129240000,500760000,25000,kanto\n"
                                  "\t\tPOINT:駅前,126900000,503100000,25000,kanto\n\t}")),
              std::string::npos)
        << Written();

    // The map bookmark is added but not shown.
    wintest::WhileModal({[](QWidget* dialog) { wintest::Click(dialog, IDOK); }});
    // With a script path set and nothing offered, the dialog would propose the script, as in the
    // "script" case above. Emptying it makes a plain OK take the map's own bookmark.
    m_host.view.scriptPath.Empty();
    m_list->ShowAddDialog(42459);
    const auto* location = dynamic_cast<const CLocationPlace*>(m_list->GetItemByCommand(42205));
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->GetKind(), kPlaceLocation);
    EXPECT_EQ(Utf8(location->GetTitle()), "【a】bc");
    EXPECT_EQ(location->m_position.latitude, 35.5);
    EXPECT_EQ(location->m_strArea, "kanto");
    EXPECT_EQ(location->m_nScale, 25000);
    EXPECT_EQ(m_list->GetSelected(), added);
}

// A number given back by a deleted bookmark is taken again without the
// counter growing: the numbered titles proposed for the next points still
// name each one apart.
TEST_F(BookmarkDialogTest, NumberedTitlesProposedAfterADeleteNameEveryPointApart)
{
    // Leaves a gap at 42201 while 42202 and 42203 stay in use. The first add fills that gap, so
    // the counter is the same at the second proposal, and a title made from the counter alone
    // would come up twice.
    ASSERT_TRUE(m_list->DeleteItem(42201));
    struct Offer {
        int kind;
        const char* format;
    };
    for (const Offer& offer : {Offer{1, "地点 #%d"}, Offer{2, "Point #%d"}}) {
        SCOPED_TRACE(offer.format);
        char first[32];
        std::snprintf(first, sizeof first, Sjis(offer.format).c_str(), static_cast<int>(m_list->GetItemCounter()));
        std::vector<std::string> titles;
        for (int i = 0; i < 3; ++i) {
            // The candidate is set anew on each pass because an offer holds for one opening. The
            // empty title matters for kind 2, which would otherwise propose the given name, like
            // "港" in the table above, instead of a numbered one.
            m_list->SetCandidateClickPoint(35.0 + i, 139.0);
            m_list->SetCandidatePosition(35.0 + i, 139.0);
            m_list->SetCandidateTitle("");
            m_list->SetCandidateKind(offer.kind);
            wintest::WhileModal({[&](QWidget* dialog) {
                titles.push_back(wintest::Find<QLineEdit>(dialog, 1087)->text().toStdString());
                wintest::Click(dialog, IDOK);
            }});
            m_list->ShowAddDialog(42458);
        }
        EXPECT_EQ(titles[0], Cp932ToUtf8(first)) << "the counter, while no bookmark has its title";
        EXPECT_NE(titles[0], titles[1]);
        EXPECT_NE(titles[1], titles[2]);
        EXPECT_NE(titles[0], titles[2]);
        // Bookmark numbers start at 42201, so 42200 plus the counter is the highest one in use.
        // Deleting it gives the second kind of offer a number to take again, just as the first
        // kind had.
        ASSERT_TRUE(m_list->DeleteItem(42200 + m_list->GetItemCounter()));
    }
}

// A point bookmark shows its own area at its own scale, after the file was
// written and read again as before.
TEST_F(BookmarkDialogTest, APointAddedFromTheMapShowsItsAreaAndScaleAfterARestart)
{
    m_list->SetCandidateClickPoint(35.25, 139.75);
    m_list->SetCandidateKind(1);
    wintest::WhileModal({[](QWidget* dialog) { wintest::Click(dialog, IDOK); }});
    m_list->ShowAddDialog(42458);
    m_host.calls.clear();
    ASSERT_EQ(m_list->JumpTo(42204), 1);
    // The host's calls for this jump are kept as the reference. Comparing the whole sequence after
    // the reload covers area, scale and position at once, without spelling out each call.
    const std::vector<std::string> before = m_host.calls;
    EXPECT_EQ(before.at(1), "area kanto");

    CStringArray written;
    m_list->WriteFile(written);
    CStringArray lines;
    for (int i = 0; i < written.GetSize(); ++i) {
        // WriteFile ends its lines with a newline, while LoadLines is given lines without one, as
        // in SampleFile(). The leading tabs are left in, so reading has to cope with them.
        CString line = written[i];
        line.Remove('\n');
        if (!line.IsEmpty())
            lines.Add(line);
    }
    // The marks are taken off the map while the old list still exists. In the next statement the
    // new list is built before the old one is destroyed, so for a moment both use the same host.
    m_list->HideShown();
    m_list = std::make_unique<CBookmarkList>(&m_host);
    m_list->LoadLines(lines);
    // Read back, the folder's items are numbered in their order there.
    ASSERT_EQ(m_list->GetItemByCommand(42203)->GetKind(), kPlacePoint);
    m_host.calls.clear();
    // The point was 42204 when it was added. It is third in kanto, ahead of kansai's script, so
    // reading the file back makes it 42203.
    ASSERT_EQ(m_list->JumpTo(42203), 1);
    EXPECT_EQ(m_host.calls, before);
}

TEST_F(BookmarkDialogTest, The256thBookmarkIsRefusedBeforeTheDialogOpens)
{
    // Starts at 3 and adds 252 scripts. The assertion also ends the loop when an add is refused,
    // since the counter would then stop growing and the loop would never finish.
    while (m_list->GetItemCounter() < 255)
        ASSERT_GE(m_list->AddItem(42457, new CScriptPlace(&m_host, "x.mps")), 0);
    m_list->ShowAddDialog(42457);  // no dialog: a modal one would wait here
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"ﾌﾞｯｸﾏｰｸは255個以上登録できません"}));
    EXPECT_EQ(m_list->GetAddDialog(), nullptr);
}

// Edit dialog.

class BookmarkEditTest : public BookmarkDialogTest {
protected:
    // The edit dialog is not modal: ShowEditDialog returns with the window open, so tests drive it
    // directly without WhileModal. A failed assertion here keeps the test body from running with a
    // null dialog.
    void SetUp() override
    {
        BookmarkDialogTest::SetUp();
        m_list->ShowEditDialog();
        m_dlg = m_list->GetEditDialog();
        ASSERT_NE(m_dlg, nullptr);
        ASSERT_TRUE(m_dlg->GetSafeHwnd());
        m_root = Tree().GetRootItem();
    }

    CTreeCtrl& Tree() { return m_dlg->GetTree(); }
    // Finds a node by its command number, going depth first, and gives nullptr when there is none.
    // Bookmarks and folders can share one search because their numbers cannot meet: 255 bookmarks
    // end at 42455 and folders begin at 42457. Tests look nodes up again after a change instead of
    // keeping handles, as a drag can replace a node.
    HTREEITEM Node(DWORD_PTR data)
    {
        std::function<HTREEITEM(HTREEITEM)> find = [&](HTREEITEM from) -> HTREEITEM {
            for (HTREEITEM node = from; node; node = Tree().GetNextSiblingItem(node)) {
                if (Tree().GetItemData(node) == data)
                    return node;
                if (HTREEITEM inside = find(Tree().GetChildItem(node)))
                    return inside;
            }
            return nullptr;
        };
        return find(Tree().GetRootItem());
    }
    std::vector<std::string> Children(HTREEITEM parent)
    {
        std::vector<std::string> names;
        for (HTREEITEM child = Tree().GetChildItem(parent); child; child = Tree().GetNextSiblingItem(child))
            names.push_back(Utf8(Tree().GetItemText(child)));
        return names;
    }
    // The menu lists what the list holds now.
    std::vector<std::string> Menu()
    {
        m_list->BuildMenu();
        std::vector<std::string> items = MenuItems(m_host.bookmarkMenu);
        for (std::string& item : items)
            item = Cp932ToUtf8(item);
        return items;
    }
    // The items of a folder's pop-up in the bookmark menu, without its add entry.
    std::vector<std::string> Submenu(const std::string& folder)
    {
        // Rebuilds the menu, then looks for the pop-up by its text. Entries count as bookmarks
        // when they begin with "4220", so this sees 42201 to 42209 and would drop 42210; keep
        // tests that use it below ten bookmarks. An unknown folder gives the same empty result as
        // one without bookmarks.
        m_list->BuildMenu();
        CMenu& menu = m_host.bookmarkMenu;
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            CString text;
            menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            if (CMenu* popup = menu.GetSubMenu(i); popup && Utf8(text) == folder) {
                std::vector<std::string> items;
                for (const std::string& item : MenuItems(*popup))
                    if (item.rfind("4220", 0) == 0)
                        items.push_back(Cp932ToUtf8(item));
                return items;
            }
        }
        return {};
    }
    void Command(UINT id) { m_dlg->SendMessage(WM_COMMAND, id, 0); }

    QPoint At(HTREEITEM node)
    {
        // Takes the rectangle of the label alone and returns its centre in viewport coordinates. A
        // node inside a collapsed folder has no rectangle, so its folder must be expanded first.
        CRect text;
        EXPECT_TRUE(Tree().GetItemRect(node, &text, TRUE));
        return wintest::InViewport(Tree(), text);
    }
    void Mouse(QEvent::Type type, Qt::MouseButtons held, QPoint inViewport)
    {
        // During a drag the mouse may be grabbed, and Qt then delivers events to the grabber, so
        // the event goes there with its position converted through global coordinates. As in Qt's
        // own events, a move names no button of its own and reports the pressed ones in "held"; a
        // release passes NoButton there.
        QWidget* viewport = wintest::ViewportOf(Tree());
        QWidget* target = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : viewport;
        const QPoint at = target->mapFromGlobal(viewport->mapToGlobal(inViewport));
        wintest::SendMouse(target, type, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, at);
    }

    CBookmarkEditDlg* m_dlg = nullptr;
    HTREEITEM m_root = nullptr;
};

TEST_F(BookmarkEditTest, TheTreeShowsTheFoldersFirstAndEachListingReversed)
{
    EXPECT_EQ(Utf8(Tree().GetItemText(m_root)), "root");
    EXPECT_EQ(Tree().GetItemData(m_root), 42457u);
    // The file has kanto before kansai and "here" before "there"; the tree shows both pairs the
    // other way round.
    EXPECT_EQ(Children(m_root), (std::vector<std::string>{"kansai", "kanto"}));
    EXPECT_EQ(Children(Node(42458)), (std::vector<std::string>{"there", "here"}));
    struct Image {
        DWORD_PTR data;
        int image, selected;
    };
    for (const Image& c : {Image{42457, 0, 1}, Image{42201, 4, 4}, Image{42202, 2, 2}, Image{42203, 3, 3}}) {
        int image = -1, selected = -1;
        ASSERT_TRUE(Tree().GetItemImage(Node(c.data), image, selected));
        EXPECT_EQ(image, c.image) << c.data;
        EXPECT_EQ(selected, c.selected) << c.data;
    }
    // Closed and opened again: the same tree, at the same place.
    CRect before;
    m_dlg->GetWindowRect(&before);
    // Cancel destroys the window but not the dialog object, so m_dlg can be used again after the
    // next ShowEditDialog. Node handles such as m_root belong to the closed tree and are not used
    // past this point.
    m_dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(m_dlg->GetSafeHwnd());
    m_list->ShowEditDialog();
    CRect after;
    m_dlg->GetWindowRect(&after);
    EXPECT_EQ(after, before);
    // Three folders and three bookmarks: a second opening that added to the old nodes would give
    // more.
    EXPECT_EQ(Tree().GetCount(), 6u);
}

// The picture left of a node's label, as the tree draws it.
QImage NodePicture(CTreeCtrl& tree, HTREEITEM node)
{
    // Cuts 22 by 16 pixels ending where the label begins. With the label's centre at x = 100 and a
    // width of 40, the label starts at 80 and the cut runs from 58 to 80. The RGB32 format makes
    // pixels comparable with qRgb values.
    CRect text;
    EXPECT_TRUE(tree.GetItemRect(node, &text, TRUE));
    const QPoint centre = wintest::InViewport(tree, text);
    const QImage shown = wintest::ViewportOf(tree)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The image and the space between it and the label.
    return shown.copy(centre.x() - text.Width() / 2 - 22, centre.y() - 8, 22, 16);
}

int CountOf(const QImage& image, QRgb colour)
{
    // Counts exact matches, so blended edge pixels are left out; the callers therefore ask for
    // more than 20 pixels and not for an exact area.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

TEST_F(BookmarkEditTest, FoldersAndItemsDrawTheirOwnPicturesWithoutTheMaskColour)
{
    // The point's node has no place on the screen until its folder is open, and NodePicture needs
    // one.
    ASSERT_TRUE(Tree().Expand(Node(42458), TVE_EXPAND));
    const QImage folder = NodePicture(Tree(), Node(42458));
    const QImage point = NodePicture(Tree(), Node(42201));
    EXPECT_GT(CountOf(folder, qRgb(240, 200, 40)), 20) << "the folder's yellow";
    EXPECT_GT(CountOf(point, qRgb(224, 32, 32)), 20) << "the pin's red";
    EXPECT_NE(folder, point);
    EXPECT_EQ(CountOf(folder, qRgb(255, 0, 255)) + CountOf(point, qRgb(255, 0, 255)), 0);
    EXPECT_FALSE(m_dlg->GetWidget()->windowIcon().isNull()) << "the editor's own icon";
}

TEST_F(BookmarkEditTest, ARenameTakesAtMost32CharactersAndGoesToTheMenuAndTheFile)
{
    ASSERT_TRUE(Tree().SelectItem(Node(42202)));
    Command(CBookmarkEditDlg::ID_RENAME);
    CEdit* edit = Tree().GetEditControl();
    ASSERT_NE(edit, nullptr);
    auto* line = qobject_cast<QLineEdit*>(edit->GetWidget());
    line->clear();
    wintest::Type(line, QString(33, QChar('k')));
    wintest::SendKey(line, Qt::Key_Return);
    const std::string name(32, 'k');
    EXPECT_EQ(Utf8(Tree().GetItemText(Node(42202))), name) << "the 33rd character refused";
    EXPECT_EQ(Utf8(m_list->GetItemByCommand(42202)->GetTitle()), name);
    EXPECT_NE(Written().find("LOCATION:" + name + ","), std::string::npos);

    // A folder takes its new name too; an empty name starts the edit again.
    ASSERT_TRUE(Tree().SelectItem(Node(42459)));
    Command(CBookmarkEditDlg::ID_RENAME);
    line = qobject_cast<QLineEdit*>(Tree().GetEditControl()->GetWidget());
    line->clear();
    wintest::SendKey(line, Qt::Key_Return);
    ASSERT_NE(Tree().GetEditControl(), nullptr);
    // The empty name ended the first edit and began another, so the line edit has to be fetched
    // again; the earlier pointer belongs to the edit that is over.
    line = qobject_cast<QLineEdit*>(Tree().GetEditControl()->GetWidget());
    wintest::Type(line, QString::fromUtf8("関西"));
    wintest::SendKey(line, Qt::Key_Return);
    EXPECT_EQ(Utf8(m_list->GetFolderByCommand(42459)->GetName()), "関西");
    const std::vector<std::string> menu = Menu();
    EXPECT_NE(std::find(menu.begin(), menu.end(), "関西>"), menu.end());
}

TEST_F(BookmarkEditTest, DeletingTakesTheLabelOffTheMapAndLeavesTheRoot)
{
    // Puts the point's label on the map first, so that the count of 0 after the delete means
    // something.
    ASSERT_EQ(m_list->JumpTo(42201), 1);
    ASSERT_EQ(m_list->GetLayer()->GetCount(), 1);
    ASSERT_TRUE(Tree().SelectItem(Node(42201)));
    // The key goes to the viewport's parent, the tree widget itself, whereas mouse events go to
    // the viewport.
    wintest::SendKey(wintest::ViewportOf(Tree())->parentWidget(), Qt::Key_Delete);
    EXPECT_EQ(m_list->GetLayer()->GetCount(), 0) << "the label went with the bookmark";
    EXPECT_EQ(Node(42201), nullptr);
    EXPECT_EQ(m_list->GetItemByCommand(42201), nullptr);
    EXPECT_EQ(Written().find("POINT:here"), std::string::npos);

    ASSERT_TRUE(Tree().SelectItem(Node(42459)));
    Command(CBookmarkEditDlg::ID_DELETE);
    EXPECT_EQ(m_list->GetFolderByCommand(42459), nullptr);
    EXPECT_EQ(Children(m_root), (std::vector<std::string>{"kanto"}));

    ASSERT_TRUE(Tree().SelectItem(m_root));
    Command(CBookmarkEditDlg::ID_DELETE);
    EXPECT_EQ(Tree().GetRootItem(), m_root);
    EXPECT_NE(m_list->GetRoot(), nullptr);
}

TEST_F(BookmarkEditTest, ANewFolderGoesIntoTheSelectedItemsFolderUpTo255)
{
    ASSERT_TRUE(Tree().SelectItem(Node(42202)));
    Command(CBookmarkEditDlg::ID_NEW_FOLDER);
    ASSERT_NE(Tree().GetEditControl(), nullptr) << "named at once";
    // Escape ends the edit but keeps the folder under its default name. It is the fourth folder,
    // hence 42460, and stands on top because listings are reversed.
    wintest::SendKey(Tree().GetEditControl()->GetWidget(), Qt::Key_Escape);
    EXPECT_EQ(Children(Node(42458)), (std::vector<std::string>{"新規ﾌｫﾙﾀﾞ", "there", "here"}));
    EXPECT_EQ(Tree().GetItemData(Tree().GetChildItem(Node(42458))), 42460u);
    EXPECT_NE(Written().find(Sjis("FOLDERNAME:新規ﾌｫﾙﾀﾞ")), std::string::npos);

    while (m_list->GetFolderCounter() < 255)
        ASSERT_GE(m_list->AddFolder(42457, "f"), 0);
    // Counted after the loop has filled the list, so that nothing but the refused folder could
    // change it.
    const UINT count = Tree().GetCount();
    ASSERT_TRUE(Tree().SelectItem(m_root));
    Command(CBookmarkEditDlg::ID_NEW_FOLDER);
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"フォルダは255個以上作成できません"}));
    EXPECT_EQ(Tree().GetCount(), count);
}

TEST_F(BookmarkEditTest, AnItemDraggedIntoACollapsedFolderIsFoundThereAfterExpanding)
{
    // Shows the point before it is moved, because the check on GetSelected below is about a shown
    // bookmark staying shown under its new place.
    ASSERT_EQ(m_list->JumpTo(42201), 1);
    Tree().Expand(Node(42458), TVE_EXPAND);
    Tree().Expand(Node(42459), TVE_COLLAPSE);
    const QPoint start = At(Node(42201));
    const QPoint end = At(Node(42459));
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, start);
    // The short move with the button down starts the drag, and the next one carries it to the
    // folder. The highlight is checked before the release, while the drag is still going on.
    Mouse(QEvent::MouseMove, Qt::LeftButton, start + QPoint(0, 8));
    Mouse(QEvent::MouseMove, Qt::LeftButton, end);
    EXPECT_EQ(Tree().GetDropHilightItem(), Node(42459));
    Mouse(QEvent::MouseButtonRelease, Qt::NoButton, end);

    EXPECT_EQ(Children(Node(42458)), (std::vector<std::string>{"there"}));
    Tree().Expand(Node(42459), TVE_EXPAND);
    // The dropped node goes below "run", which is also its order in the file and the menu. This
    // differs from the reversed order in which the tree lists a loaded folder.
    EXPECT_EQ(Children(Node(42459)), (std::vector<std::string>{"run", "here"}));
    // The freed number 1 came back for the moved point, which is shown again.
    EXPECT_EQ(Tree().GetItemData(Tree().GetNextSiblingItem(Tree().GetChildItem(Node(42459)))), 42201u);
    EXPECT_EQ(m_list->GetSelected(), m_list->GetItemByCommand(42201));
    EXPECT_NE(Written().find("FOLDERNAME:kansai\n\t\tMPS:run,C:\\scripts\\a.mps\n\t\tPOINT:here,"),
              std::string::npos)
        << Written();
    EXPECT_EQ(Submenu("kansai"), (std::vector<std::string>{"42203 run", "42201 here"}));

    // A drop on its own folder or a sibling changes nothing; folders are not dragged.
    for (auto [from, to] : {std::pair<DWORD_PTR, DWORD_PTR>{42202, 42458}, {42458, 42459}}) {
        // Comparing the whole written file catches a change of order or folder anywhere, not just
        // at the two nodes. Positions are looked up at each step because the first drop has
        // shifted the rows.
        const std::string before = Written();
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, At(Node(from)));
        Mouse(QEvent::MouseMove, Qt::LeftButton, At(Node(from)) + QPoint(0, 8));
        Mouse(QEvent::MouseMove, Qt::LeftButton, At(Node(to)));
        Mouse(QEvent::MouseButtonRelease, Qt::NoButton, At(Node(to)));
        EXPECT_EQ(Written(), before);
    }
}

TEST_F(BookmarkEditTest, ADragNearTheBottomEdgeScrollsTheTree)
{
    for (int i = 0; i < 40; ++i)
        ASSERT_GE(m_list->AddItem(42457, new CScriptPlace(&m_host, "x.mps")), 0);
    // Scrolls to the top, so that there is room to scroll down and the starting position is known.
    Tree().EnsureVisible(Tree().GetRootItem());
    SCROLLINFO before{};
    ASSERT_TRUE(Tree().GetVertScrollInfo(&before));
    ASSERT_GT(before.nMax, static_cast<int>(before.nPage)) << "more rows than fit";
    const QPoint start = At(Node(42204));
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, start);
    Mouse(QEvent::MouseMove, Qt::LeftButton, start + QPoint(0, 8));
    CRect client;
    Tree().GetClientRect(&client);
    Mouse(QEvent::MouseMove, Qt::LeftButton, QPoint(start.x(), client.bottom - 4));
    SCROLLINFO after{};
    // Read straight after the move, before any events are pumped, so the timer cannot have run yet
    // and the step is exactly one line. The later wait accepts two or more, since several ticks
    // may pass before it looks.
    Tree().GetVertScrollInfo(&after);
    EXPECT_EQ(after.nPos, before.nPos + 1) << "one line inside the edge zone";
    // The timer runs the check again while the mouse stays there.
    EXPECT_TRUE(wintest::PumpUntil([&] {
        Tree().GetVertScrollInfo(&after);
        return after.nPos >= before.nPos + 2;
    }));
    // Ends the drag, so that neither the grab nor the scrolling goes on into the teardown.
    Mouse(QEvent::MouseButtonRelease, Qt::NoButton, QPoint(start.x(), client.bottom - 4));
}

} // namespace

namespace {

// The labels of the marks the bookmark layer shows.
std::vector<std::string> LayerLabels(IOverlayLayer* layer)
{
    // Walks the layer with the layer's own position, so it must not be called inside another walk
    // of the same layer. Objects without a text interface are skipped.
    std::vector<std::string> labels;
    layer->MoveFirst();
    while (IOverlayObject* object = layer->GetNext())
        if (auto* text = OverlayQuery<IOverlayText>(object))
            labels.push_back(Utf8(text->GetLabel()));
    return labels;
}

// The marks of a shown folder take each new name of its points, not only
// the first.
TEST_F(BookmarkEditTest, AShownFoldersMarksFollowEveryRenameOfItsPoints)
{
    ASSERT_TRUE(Tree().SelectItem(Node(42458)));
    Command(CBookmarkEditDlg::ID_SHOW);
    // The folder holds a point and a location, but just the point gets a mark.
    ASSERT_EQ(LayerLabels(m_list->GetLayer()), (std::vector<std::string>{"here"}));
    for (const char* name : {"one", "two", "three"}) {
        // A rename keeps the command number, so 42201 finds the same point in all three rounds.
        ASSERT_TRUE(Tree().SelectItem(Node(42201)));
        Command(CBookmarkEditDlg::ID_RENAME);
        auto* line = qobject_cast<QLineEdit*>(Tree().GetEditControl()->GetWidget());
        line->clear();
        wintest::Type(line, QString::fromUtf8(name));
        wintest::SendKey(line, Qt::Key_Return);
        EXPECT_EQ(LayerLabels(m_list->GetLayer()), (std::vector<std::string>{name}));
    }
}

}  // namespace
