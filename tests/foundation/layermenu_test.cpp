// The layer items of the map controls' context menu over a book built in
// the test: their texts and commands from the last layer to the first, the
// placeholder without a book, a rebuild in place between the host's items,
// and the states before the menu shows, with the items past the 21 that a
// control routes always grey.

#include "foundation/kivbook.h"
#include "foundation/kivlayer.h"
#include "foundation/kivlayerblock.h"
#include "foundation/kivmenuobject.h"
#include "foundation/layermenu.h"

#include "platform/win/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both the first layer item and the placeholder carry this command, so it is the mark by which a
// refresh finds its place in the menu.
constexpr UINT kFirst = kKivFirstLayerCommand;

// The book's layers named L1, L2, ... in list order, each with one block.
std::unique_ptr<CKivBook> BookOf(int layers)
{
    auto book = std::make_unique<CKivBook>();
    for (int i = 1; i <= layers; ++i) {
        // Each layer gets a scale of its own, 1000 for L1 up to 23000 for L23.
        const double scale = 1000.0 * i;
        auto* layer = new CKivLayer(scale, scale, scale, ("L" + std::to_string(i)).c_str());
        auto* block = new CKivLayerBlock;
        block->m_dScale = scale;
        layer->AddBlock(block);
        book->AddLayer(layer);
    }
    return book;
}

// The defaulted comparison covers all four fields, so comparing two lists checks order, commands,
// texts and states at once.
struct Item {
    UINT id;
    std::string text;
    bool grey;
    bool checked;
    bool operator==(const Item&) const = default;
};

// Reads by position, not by command, so the result shows the real order and would also show an
// item inserted twice.
std::vector<Item> ItemsOf(const CMenu& popup)
{
    std::vector<Item> items;
    for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
        CString text;
        popup.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        const UINT state = popup.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
        items.push_back({popup.GetMenuItemID(i), text.GetString(), (state & MF_GRAYED) != 0, (state & MF_CHECKED) != 0});
    }
    return items;
}

// The placeholder stands between two host items. They must keep their places and texts through
// every refresh, which shows that only the layer items are touched.
class LayerMenuTest : public ::testing::Test {
protected:
    LayerMenuTest()
    {
        m_popup.CreatePopupMenu();
        m_popup.AppendMenu(MF_STRING, 50001, "host before");
        m_popup.AppendMenu(MF_STRING, kFirst, "Dummy");
        m_popup.AppendMenu(MF_STRING, 50002, "host after");
    }
    CMenu m_popup;
};

TEST_F(LayerMenuTest, ItemsReplaceThePlaceholderAndEachOther)
{
    const auto book = BookOf(3);
    RefreshLayerMenu(&m_popup, kFirst, book.get());
    // The last layer comes first: item i has the command kFirst + i and the number i + 1, so with
    // three layers item 0 is "&1 L3" and item 2 is "&3 L1".
    const std::vector<Item> layers{{50001, "host before", false, false},
                                   {kFirst, "&1 L3", false, false},
                                   {kFirst + 1, "&2 L2", false, false},
                                   {kFirst + 2, "&3 L1", false, false},
                                   {50002, "host after", false, false}};
    EXPECT_EQ(ItemsOf(m_popup), layers);
    // This time three layer items stand where the placeholder was. All of them must go before the
    // new ones come, or the menu would grow beyond five items.
    RefreshLayerMenu(&m_popup, kFirst, book.get());
    EXPECT_EQ(ItemsOf(m_popup), layers) << "rebuilt in place";

    // Without a book the three items shrink back to one placeholder under kFirst, which the next
    // refresh needs to find its place.
    RefreshLayerMenu(&m_popup, kFirst, nullptr);
    EXPECT_EQ(ItemsOf(m_popup), (std::vector<Item>{{50001, "host before", false, false},
                                                   {kFirst, "dummy", false, false},
                                                   {50002, "host after", false, false}}));
    // Called directly, it inserts at the given position and returns the number of items, one for
    // each layer.
    EXPECT_EQ(BuildLayerMenu(m_popup, 1, kFirst, BookOf(2).get()), 2);

    CMenu without;
    without.CreatePopupMenu();
    without.AppendMenu(MF_STRING, 50001, "host");
    RefreshLayerMenu(&without, kFirst, book.get());
    EXPECT_EQ(without.GetMenuItemCount(), 1) << "no placeholder, no layer items";
    // There is nothing to compare here; the call only has to return when given no menu.
    RefreshLayerMenu(nullptr, kFirst, book.get());
}

TEST_F(LayerMenuTest, StatesBeforeTheMenuShows)
{
    // Two layers more than the 21 routed commands, so the last two items have no handler.
    const auto book = BookOf(23);
    RefreshLayerMenu(&m_popup, kFirst, book.get());
    // The current layer L22 (item 1).
    CKivLayer* const current = LayerOfMenuIndex(*book, 1);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(std::string(current->m_strName.GetString()), "L22");
    std::vector<std::string> asked;
    // The callback decides whether a layer can be chosen and refuses only L20. It is asked for all
    // 23 layers, even for those whose items stay grey anyway.
    UpdateLayerMenu(m_popup, kFirst, *book, current, [&](const CKivLayer& layer) {
        asked.push_back(layer.m_strName.GetString());
        return layer.m_strName != "L20";
    });
    EXPECT_EQ(asked.size(), 23u);

    const std::vector<Item> items = ItemsOf(m_popup);
    ASSERT_EQ(items.size(), 25u);
    // Starts at 1 because item 0 belongs to the host; the 25 items are 23 layers and the two host
    // items.
    for (size_t i = 1; i <= 23; ++i) {
        const UINT index = static_cast<UINT>(i - 1);
        SCOPED_TRACE(items[i].text);
        EXPECT_EQ(items[i].id, kFirst + index);
        const bool routed = index < kKivLayerCommands;
        // Items 21 and 22, L2 and L1, are grey although the callback accepted them. L20 is item 3,
        // hence its number 4.
        EXPECT_EQ(items[i].grey, !routed || items[i].text == "&4 L20");
        EXPECT_EQ(items[i].checked, index == 1);
    }

    // The last valid index is 22, one less than the number of layers; 23 and -1 lie just outside
    // and give null.
    const struct {
        int index;
        const char* layer;
    } indexes[] = {{0, "L23"}, {22, "L1"}, {23, nullptr}, {-1, nullptr}};
    for (const auto& c : indexes) {
        const CKivLayer* layer = LayerOfMenuIndex(*book, c.index);
        EXPECT_EQ(layer ? std::string(layer->m_strName.GetString()) : std::string(), c.layer ? c.layer : "")
            << c.index;
    }
}

} // namespace
