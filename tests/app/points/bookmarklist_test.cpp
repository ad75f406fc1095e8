// Numbering, listing order, menus and showing bookmarks on the map.

#include "fakeplacehost.h"

#include "app/overlays/fakemapfixture.h"

#include "app/map/mapcoordadapter.h"
#include "app/overlays/overlaycontainer.h"
#include "app/points/bookmarklist.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"

#include <gtest/gtest.h>

namespace {

using platform::text::Cp932Literal;

std::string Sjis(std::string_view utf8) { return Cp932Literal(utf8); }

// The closing brace stands at index 3, so a line inserted there lands inside the root folder.
// BookmarkShowTest::SetUp relies on this.
CStringArray RootOnly(const char* name = "root")
{
    CStringArray lines;
    lines.Add("Vistrano98 Bookmark File");
    lines.Add("{");
    lines.Add((std::string("FOLDERNAME:") + name).c_str());
    lines.Add("}");
    return lines;
}

// The object comes back unowned: the caller passes it to AddItem or has to free it. The number
// only goes into the title; the list assigns the id.
CPlaceItem* Location(IPlaceHost* host, int n)
{
    auto* place = new CLocationPlace(host, 35.0, 139.0, 0, "");
    place->SetTitle(("t" + std::to_string(n)).c_str());
    return place;
}

std::vector<UINT> ListedIds(const CBookmarkFolder& folder)
{
    std::vector<UINT> ids;
    for (const CPlaceItem* item : folder.ListedItems())
        ids.push_back(item->m_nId);
    return ids;
}

TEST(BookmarkNumberingTest, ListingOrderFollowsTheOldHashBucketsAndFreedNumbersComeBackFirst)
{
    FakePlaceHost host;
    CBookmarkList list(&host);
    list.LoadLines(RootOnly());
    // AddItem returns the number it gave, so an empty list has to count up from 1 without gaps.
    for (int i = 1; i <= 40; ++i)
        ASSERT_EQ(list.AddItem(42457, Location(&host, i)), i);
    // Buckets of (id >> 4) mod 17 from the last down, each in the order
    // the items came.
    std::vector<UINT> expected;
    // With 40 items only three buckets are in use: 32 to 40 shift down to 2, 16 to 31 to 1, and 1
    // to 15 to 0. Bucket 0 is one short because no item has number 0.
    for (UINT id = 32; id <= 40; ++id)
        expected.push_back(id);
    for (UINT id = 16; id <= 31; ++id)
        expected.push_back(id);
    for (UINT id = 1; id <= 15; ++id)
        expected.push_back(id);
    EXPECT_EQ(ListedIds(*list.GetRoot()), expected);

    ASSERT_TRUE(list.DeleteItem(42200 + 3));
    ASSERT_TRUE(list.DeleteItem(42200 + 20));
    EXPECT_FALSE(list.DeleteItem(42200 + 20));
    // The two freed numbers are used up before the count goes on at 41.
    for (int expectedNumber : {3, 20, 41})
        EXPECT_EQ(list.AddItem(42457, Location(&host, 0)), expectedNumber);
    // Reusing a number does not move the counter: 43 items were added, but the highest number
    // given is 41.
    EXPECT_EQ(list.GetItemCounter(), 41u);
    // An item that AddItem refuses stays with the caller, so the unique_ptr keeps it and only
    // lends the pointer.
    std::unique_ptr<CPlaceItem> homeless(Location(&host, 0));
    EXPECT_EQ(list.AddItem(42999, homeless.get()), -1);
    // Folders are numbered apart from items. The root is 1, so this one gets 2 although 41 items
    // exist.
    EXPECT_EQ(list.AddFolder(42457, "f"), 2);
    EXPECT_EQ(list.AddFolder(42456 + 9, "nowhere"), -1);
    EXPECT_TRUE(list.DeleteFolder(42456 + 2));
    EXPECT_FALSE(list.DeleteFolder(42457));  // the root stays
    EXPECT_EQ(list.AddFolder(42457, "again"), 2);
}

TEST(BookmarkMenuTest, TheBookmarkPopupAndTheContextMenuEntry)
{
    FakePlaceHost host;
    CBookmarkList list(&host);
    list.LoadLines(RootOnly());
    const std::string addTo = Sjis("に追加 ...");
    const std::string edit = "42199 " + Sjis("ﾌﾞｯｸﾏｰｸの編集(&E) ...");
    const std::string hide = "42198 " + Sjis("表示中のﾌﾞｯｸﾏｰｸを隠す(&C)");
    // An empty root leaves no separator at the end.
    EXPECT_EQ(MenuItems(host.bookmarkMenu), (std::vector<std::string>{"42457 root" + addTo, edit, hide}));
    // The "copy" entry belongs to the host's own menu. The list puts its entry and a separator in
    // front and must leave the rest alone.
    EXPECT_EQ(MenuItems(host.contextMenu), (std::vector<std::string>{"42457 root" + addTo, "-", "100 copy"}));

    // No call asks for a rebuild: adding an item or a folder has to refresh the host's menus by
    // itself.
    list.AddItem(42457, Location(&host, 1));
    EXPECT_EQ(MenuItems(host.bookmarkMenu),
              (std::vector<std::string>{"42457 root" + addTo, edit, hide, "-", "42201 t1"}));
    // With a second folder the single add command turns into a popup listing every folder. In the
    // bookmark menu, subfolders come before items.
    list.AddFolder(42457, "sub");
    EXPECT_EQ(MenuItems(host.bookmarkMenu),
              (std::vector<std::string>{Sjis("ﾌﾞｯｸﾏｰｸに追加") + ">", edit, hide, "-", "sub>", "42201 t1"}));
    // Rebuilt, the context menu keeps one entry and one separator.
    EXPECT_EQ(MenuItems(host.contextMenu),
              (std::vector<std::string>{Sjis("ﾌﾞｯｸﾏｰｸに追加") + ">", "-", "100 copy"}));
    CMenu* addMenu = host.bookmarkMenu.GetSubMenu(0);
    ASSERT_NE(addMenu, nullptr);
    EXPECT_EQ(MenuItems(*addMenu), (std::vector<std::string>{"42457 root" + addTo, "-", "42458 sub" + addTo}));
}

// An object on a layer that notes when the layer frees it, which only the
// layer's end does: Remove gives an object back without freeing it.
class CFreedProbe final : public IOverlayObject {
public:
    explicit CFreedProbe(bool* pFreed) : m_pFreed(pFreed) {}
    IOverlayUnknown* Query(int id) override
    {
        return id == kOverlayMainId || id == IOverlayObject::kId ? this : nullptr;
    }
    // Only a call with kDeleteFree ends the object; any other leaves it alive and the flag
    // untouched. The flag is set before "delete this", since no member may be used afterwards.
    void Delete(int flags) override
    {
        if (!(flags & kDeleteFree))
            return;
        *m_pFreed = true;
        delete this;
    }
    bool IsVisible() const override { return true; }
    void SetVisible(bool) override {}
    DWORD GetData() const override { return 0; }
    void SetData(DWORD) override {}
    bool IsHighlighted() const override { return false; }
    void SetHighlighted(bool) override {}
    const CString& GetTipText() const override { return m_tip; }
    void SetTipText(const CString&) override {}

private:
    // Points at a variable of the test, which has to outlive the probe.
    bool* m_pFreed;
    CString m_tip;
};

class BookmarkShowTest : public FakeMapTest {
protected:
    void SetUp() override
    {
        FakeMapTest::SetUp();
        m_container = std::make_unique<COverlayContainer>(&m_map, &m_adapter);
        // The host gets its window and container before the list is built on it, because the
        // list's layer lives in that container.
        m_host.mapWindow = &m_map;
        m_host.container = m_container.get();
        m_list = std::make_unique<CBookmarkList>(&m_host);
        CStringArray lines = RootOnly();
        // Each insertion at index 3 pushes the earlier ones down, so the file order is the reverse
        // of these calls: script, nowhere, there, here, numbered 1 to 4.
        lines.InsertAt(3, "POINT:here,129240000,500760000,25000");
        lines.InsertAt(3, "LOCATION:there,129240000,500760000,25000,kanto");
        lines.InsertAt(3, "LOCATION:nowhere,129240000,500760000,25000");
        lines.InsertAt(3, "MPS:script,C:\\a.mps");
        m_list->LoadLines(lines);
    }
    void TearDown() override
    {
        // Taken down in reverse of SetUp: the list, then the container holding its layer, then the
        // map. Left to the member destructors, both would go only after the base class had torn
        // down.
        m_list.reset();
        m_container.reset();
        FakeMapTest::TearDown();
    }
    // Asks the list for its layer on each call, because hiding can replace the layer and a stored
    // pointer would then be stale.
    int Marks() { return m_list->GetLayer()->GetCount(); }

    CMapCoordAdapter m_adapter{&m_map};
    FakePlaceHost m_host;
    std::unique_ptr<COverlayContainer> m_container;
    std::unique_ptr<CBookmarkList> m_list;
};

TEST_F(BookmarkShowTest, EachKindShowsItselfAndHidingTakesItDown)
{
    IOverlayLayer* layer = m_list->GetLayer();
    EXPECT_EQ(m_container->GetOrder(layer), 30);
    // Listed order: the script (1), nowhere (2), there (3), here (4).
    struct Case {
        UINT cmd;
        std::vector<std::string> calls;
        int marks;
    };
    // 129240000 / 3600000 is 35.9 and 500760000 / 3600000 is 139.1. A place without an area is
    // shown as a region whose two corners are the same point; one with an area opens it and moves
    // there at its scale. Of the four, only the POINT leaves a mark.
    const Case cases[] = {
        {42201, {"close", "program", "run C:\\a.mps", "/program"}, 0},
        {42202, {"close", "program", "region 35.9000,139.1000 35.9000,139.1000", "/program"}, 0},
        {42203, {"program", "area kanto", "move 35.9000,139.1000 25000", "/program"}, 0},
        {42204, {"program", "region 35.9000,139.1000 35.9000,139.1000", "/program"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd);
        // Cleared so that each case compares the calls of its own jump alone.
        m_host.calls.clear();
        EXPECT_EQ(m_list->JumpTo(c.cmd), 1);
        EXPECT_EQ(m_host.calls, c.calls);
        EXPECT_EQ(Marks(), c.marks);
    }
    EXPECT_TRUE(layer->IsVisible());
    EXPECT_EQ(m_list->GetShownResult(), 1);
    EXPECT_EQ(m_list->HideShown(), 1);
    EXPECT_EQ(Marks(), 0);
    EXPECT_FALSE(layer->IsVisible());
    // This is item number 99 in a list of four, so nothing is found and the result is 0.
    EXPECT_EQ(m_list->JumpTo(42299), 0);
}

TEST_F(BookmarkShowTest, DeletingTheShownPointTakesItsLabelDown)
{
    ASSERT_EQ(m_list->JumpTo(42204), 1);
    ASSERT_EQ(Marks(), 1);
    EXPECT_TRUE(m_list->DeleteItem(42204));
    EXPECT_EQ(Marks(), 0);
    // The selection has to be dropped along with the item, or it would point at a deleted object.
    EXPECT_EQ(m_list->GetSelected(), nullptr);
}

TEST_F(BookmarkShowTest, ARightClickOnAMarkProposesItAndOffersTheAddMenu)
{
    ASSERT_EQ(m_list->JumpTo(42204), 1);
    // GetNext reads from the layer's cursor, so MoveFirst has to come first. Exactly one mark is
    // up, which makes it the one for "here".
    m_list->GetLayer()->MoveFirst();
    IOverlayObject* mark = m_list->GetLayer()->GetNext();
    CMenu* menu = m_list->GetContextMenu(mark);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetMenuItemID(0), 42457u);
    EXPECT_EQ(m_list->GetCandidate().offer, 2);
    EXPECT_EQ(m_list->GetCandidate().title, "here");
    EXPECT_NEAR(m_list->GetCandidate().position.latitude, 35.9, 1e-9);
}

TEST_F(BookmarkShowTest, FolderMarksShowEveryPointOfTheFolderInOneRegion)
{
    // A point is built with the layer its mark goes on, so it takes the list's current one.
    auto* second = new CPointPlace(&m_host, m_list->GetLayer(), 35.0, 138.0, 0, "");
    second->SetTitle("second");
    m_list->AddItem(42457, second);
    m_host.calls.clear();
    EXPECT_EQ(m_list->ShowFolderMarks(42457), 1);
    EXPECT_EQ(Marks(), 2);
    // The region spans the smallest and largest coordinates of both points: latitude 35.0 to 35.9,
    // longitude 138.0 to 139.1. The script and the two locations add no marks and no calls.
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"region 35.0000,138.0000 35.9000,139.1000"}));
    // Hiding takes the layer with the marks down and puts a fresh one in
    // its place. The old layer is gone, so its address may come back for
    // the new one: the probe tells that the old layer freed what it held.
    bool oldLayerGone = false;
    m_list->GetLayer()->Add(new CFreedProbe(&oldLayerGone));
    EXPECT_EQ(m_list->HideShown(), 1);
    EXPECT_TRUE(oldLayerGone);
    // A count of 1 shows that the new layer took the old one's place instead of joining it.
    EXPECT_EQ(m_container->GetCount(), 1);
    EXPECT_EQ(m_container->GetOrder(m_list->GetLayer()), 30);
    EXPECT_EQ(Marks(), 0);
}

}  // namespace
