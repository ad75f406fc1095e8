// The map control's context menu as the user opens it on the map of a
// host, where both editions answer alike: nothing while the host's menu
// object is disabled or no area is open; the layers from the widest,
// greyed where they have no map at the point and the current one checked,
// between the items the host added at the top and at the tail; a layer item
// switching the layer with the point clicked centred; and an item of the
// host's posted to the host's window.

#include "controlcore/module/mapmethodshost.h"

#include "support/menuchooser.h"

#include <QtGui/QContextMenuEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using dispatchtest::Call;
using wintest::ChooseWhenShown;
using wintest::MenuItem;

// The context menu object's properties, which both editions number alike.
constexpr DISPID kMenuEnabled = 1;
constexpr DISPID kMenuNotifyWnd = 2;

// A place of the bay away from its middle, where the street map has
// nothing: at 1:150,000 with the middle at the centre it lies about 70
// pixels up and 60 right.
constexpr SamplePlace kOutInTheBay{"out in Tokyo Bay", kMiddleOfTokyoBay.latitude + 0.01,
                                   kMiddleOfTokyoBay.longitude + 0.01};

class MapMenuTest : public OverBothModules<MapMethodsHostTest> {
protected:
    MapMenuTest() : m_menu(Object(m_map, kContextMenu)) {}

    // The menu the user opens at the client point, and the item chosen.
    std::vector<MenuItem> Open(QPoint at, UINT choose)
    {
        std::vector<MenuItem> shown;
        ChooseWhenShown(choose, shown);
        QWidget* widget = CWnd::FromHandle(m_map.GetSafeHwnd())->GetWidget();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QCoreApplication::sendEvent(widget, &event);
        // A menu that did not show leaves the chooser to find none.
        QCoreApplication::processEvents();
        return shown;
    }
    // The client point of a place on the map.
    QPoint PointOf(const SamplePlace& place) const
    {
        LONG x = 0;
        LONG y = 0;
        EXPECT_TRUE(Call<LONG>(m_control, m_module.getLogPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4,
                               Msec(place.latitude), Msec(place.longitude), &x, &y))
            << place.name;
        return {x, y};
    }
    bool AddItem(DISPID method, LONG id, const char* text) const
    {
        return Call<LONG>(*m_menu, method, VT_BOOL, VTS_I4 VTS_I4 VTS_BSTR, 0L, id, text);
    }

    std::unique_ptr<COleDispatchDriver> m_menu;
};

TEST_P(MapMenuTest, LayerItemsAndTheHostsItems)
{
    ASSERT_NE(m_menu->m_lpDispatch, nullptr);
    wintest::CRecorderWnd notified({WM_COMMAND});
    ASSERT_TRUE(notified.CreateEx(0, nullptr, "notified", WS_POPUP, 0, 0, 10, 10, 0, 0));
    m_menu->SetProperty(kMenuNotifyWnd, VT_I4, static_cast<LONG>(notified.GetSafeHwnd()));
    ASSERT_TRUE(AddItem(m_module.menuAddTail, 50001, "host item"));
    ASSERT_TRUE(AddItem(m_module.menuAddTop, 50002, "top item"));
    ASSERT_TRUE(AddItem(m_module.menuAddTop, 50003, "gone"));
    EXPECT_TRUE(Call<LONG>(*m_menu, m_module.menuDelete, VT_BOOL, VTS_I4, 50003L));
    EXPECT_FALSE(Call<LONG>(*m_menu, m_module.menuDelete, VT_BOOL, VTS_I4, 50003L)) << "deleted already";
    const QPoint centre(kWidth / 2, kHeight / 2);

    EXPECT_TRUE(Open(centre, 0).empty()) << "without an area";
    OpenAt(kTokyoStation, 150000);
    m_menu->SetProperty(kMenuEnabled, VT_BOOL, FALSE);
    EXPECT_FALSE(Call<LONG>(*m_menu, kMenuEnabled, VT_BOOL));
    EXPECT_TRUE(Open(centre, 0).empty()) << "not enabled";
    m_menu->SetProperty(kMenuEnabled, VT_BOOL, TRUE);

    // At Tokyo Station every layer has a map; the current layer
    // (1:150,000) is checked, and the host's items are enabled.
    std::vector<MenuItem> expected{
        {50002, "top item", true, false},       {41000, "&1 日本全図", true, false},
        {41001, "&2 関東地方", true, false},    {41002, "&3 東京湾", true, true},
        {41003, "&4 市街図", true, false},      {50001, "host item", true, false},
    };
    EXPECT_EQ(Open(centre, 0), expected);
    EXPECT_TRUE(m_host.Of(kLayerChanged).empty()) << "closed without a choice";

    // Out in the bay the street map has nothing: its item is grey. The
    // chosen layer is shown with the point clicked centred in the client
    // area, beside the scroll bars.
    OpenAt(kMiddleOfTokyoBay, 150000);
    expected[4].enabled = false;
    EXPECT_EQ(Open(PointOf(kOutInTheBay), 41001), expected);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !m_host.Of(kLayerChanged).empty(); }));
    EXPECT_EQ(m_host.Of(kLayerChanged), std::vector<std::string>{"3 I4:150000 I4:600000"});
    EXPECT_EQ(GetLayerScale(), 600000);
    CRect client;
    m_map.GetClientRect(&client);
    const QPoint clickedNow = PointOf(kOutInTheBay);
    EXPECT_LE(std::abs(clickedNow.x() - client.Width() / 2), 1);
    EXPECT_LE(std::abs(clickedNow.y() - client.Height() / 2), 1);
    EXPECT_TRUE(notified.Of(WM_COMMAND).empty()) << "the control's own items stay with it";

    // The current layer's item tells of no change.
    m_host.Clear();
    const std::vector<MenuItem> again = Open(centre, 41001);
    ASSERT_EQ(again.size(), expected.size());
    EXPECT_TRUE(again[2].checked);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_host.Of(kLayerChanged).empty());

    // The host's item goes to the host's window with its identifier.
    Open(centre, 50001);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !notified.Of(WM_COMMAND).empty(); }));
    EXPECT_EQ(LOWORD(static_cast<DWORD>(notified.Of(WM_COMMAND).front().wParam)), 50001);
    EXPECT_TRUE(m_host.Of(kLayerChanged).empty());

    // Without an area the layer items give way to the placeholder again.
    m_map.SetProperty(kAreaCode, VT_BSTR, "");
    EXPECT_TRUE(Open(centre, 0).empty());
    notified.DestroyWindow();
}

// An identifier beyond the 16 bits a command carries is refused: its low
// word would name another item, here the first layer's, which the user's
// choice would run instead of telling the host.
TEST_P(MapMenuTest, AnIdentifierBeyondTheCommandsWordIsRefused)
{
    EXPECT_FALSE(AddItem(m_module.menuAddTail, 0x10000 + 41000, "too far"));
    EXPECT_FALSE(AddItem(m_module.menuAddTop, -1, "below"));
    EXPECT_TRUE(AddItem(m_module.menuAddTail, 0xFFFF, "the last"));
    OpenAt(kTokyoStation, 150000);
    const std::vector<MenuItem> shown = Open(QPoint(kWidth / 2, kHeight / 2), 0);
    ASSERT_EQ(shown.size(), 5u) << "the four layers and the last";
    EXPECT_EQ(shown.back().id, 0xFFFFu);
}

// An identifier of the control's layer items is refused too: the user's
// choice would switch the layer instead of telling the host, and the next
// area's layer items would take the item's place. One just past them stays
// through a change of area.
TEST_P(MapMenuTest, AnIdentifierOfTheLayerItemsIsRefused)
{
    EXPECT_FALSE(AddItem(m_module.menuAddTail, 41000, "first layer's"));
    EXPECT_FALSE(AddItem(m_module.menuAddTop, 41020, "last layer command's"));
    EXPECT_TRUE(AddItem(m_module.menuAddTail, 41021, "past them"));
    EXPECT_TRUE(AddItem(m_module.menuAddTop, 40999, "before them"));
    OpenAt(kTokyoStation, 150000);
    m_map.SetProperty(kAreaCode, VT_BSTR, "");
    OpenAt(kTokyoStation, 150000);
    const std::vector<MenuItem> shown = Open(QPoint(kWidth / 2, kHeight / 2), 1);
    ASSERT_EQ(shown.size(), 6u) << "the four layers and the host's two";
    EXPECT_EQ(shown.front().id, 40999u);
    EXPECT_EQ(shown.back().id, 41021u);
}

// A host that lets go of the control from inside the PageChanged that a
// layer item fired, as a host closing its document does: the control goes
// once the menu's command is done, which reads nothing freed
// (AddressSanitizer watches).
TEST_P(MapMenuTest, AHostThatLetsGoOfTheControlInsideTheMenusEvent)
{
    OpenAt(kTokyoStation, 150000);
    bool letGo = false;
    m_host.m_onEvent = [&](DISPID dispid) {
        if (dispid != kPageChanged || letGo)
            return;
        letGo = true;
        m_menu.reset();
        m_control.ReleaseDispatch();
        m_controls.clear();
    };
    Open(QPoint(kWidth / 2, kHeight / 2), 41000);
    ASSERT_TRUE(wintest::PumpUntil([&] { return letGo; }));
    m_host.m_onEvent = nullptr;
    EXPECT_TRUE(m_host.Of(kLayerChanged).empty()) << "told to a host that has let go";
}

INSTANTIATE_OVER_BOTH_MAP_MODULES(MapMenuTest);

} // namespace
