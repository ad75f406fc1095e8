// The second-edition control's context menu as the user opens it on the
// map of a host: nothing while the host's menu object is disabled or no
// area is open; the layers from the widest, greyed where they have no map
// at the point and the current one checked; a layer item switching the
// layer; and an item the host added posted to the host's window.

#include "vstrnct2host.h"

#include "resources/vstrnct2ocx/controldispids.h"
#include "support/dispatchcalls.h"
#include "support/menuchooser.h"
#include "support/sampleatlas.h"

#include <QtGui/QContextMenuEvent>

#include <cmath>
#include <string>
#include <vector>

namespace {

using dispatchtest::Call;
using wintest::ChooseWhenShown;
using wintest::MenuItem;
using namespace vstrnct2;

constexpr LONG kMsec = 3600000;

class MapMenuTest : public Vstrnct2HostTest {
protected:
    MapMenuTest() : m_map(NewMap()), m_menu(Object(m_map, dispidContextMenu)) {}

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
        void* dispatch = nullptr;
        m_map.GetControlUnknown()->QueryInterface(IID_IDispatch, &dispatch);
        const COleDispatchDriver control(static_cast<IDispatch*>(dispatch));
        LONG x = 0;
        LONG y = 0;
        EXPECT_TRUE(Call<LONG>(control, dispidGetLogPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4,
                               std::lround(place.latitude * kMsec), std::lround(place.longitude * kMsec), &x, &y));
        return {x, y};
    }

    CWnd& m_map;
    std::unique_ptr<COleDispatchDriver> m_menu;
};

TEST_F(MapMenuTest, LayerItemsAndTheHostsItems)
{
    ASSERT_NE(m_menu->m_lpDispatch, nullptr);
    wintest::CRecorderWnd notified({WM_COMMAND});
    ASSERT_TRUE(notified.CreateEx(0, nullptr, "notified", WS_POPUP, 0, 0, 10, 10, 0, 0));
    m_menu->SetProperty(2, VT_I4, static_cast<LONG>(notified.GetSafeHwnd()));
    ASSERT_TRUE(Call<LONG>(*m_menu, 102, VT_BOOL, VTS_I4 VTS_I4 VTS_BSTR, 0L, 50001L, "host item"));
    ASSERT_TRUE(Call<LONG>(*m_menu, 101, VT_BOOL, VTS_I4 VTS_I4 VTS_BSTR, 0L, 50002L, "top item"));
    ASSERT_TRUE(Call<LONG>(*m_menu, 101, VT_BOOL, VTS_I4 VTS_I4 VTS_BSTR, 0L, 50003L, "gone"));
    EXPECT_TRUE(Call<LONG>(*m_menu, 103, VT_BOOL, VTS_I4, 50003L));
    EXPECT_FALSE(Call<LONG>(*m_menu, 103, VT_BOOL, VTS_I4, 50003L)) << "deleted already";
    const QPoint centre(kWidth / 2, kHeight / 2);

    EXPECT_TRUE(Open(centre, 0).empty()) << "without an area";
    m_map.SetProperty(dispidAreaCode, VT_BSTR, kSampleArea);
    m_menu->SetProperty(1, VT_BOOL, FALSE);
    EXPECT_FALSE(Call<LONG>(*m_menu, 1, VT_BOOL));
    EXPECT_TRUE(Open(centre, 0).empty()) << "not enabled";
    m_menu->SetProperty(1, VT_BOOL, TRUE);

    // Over the bay the street map has nothing: its item is grey; the
    // current layer (1:150,000) is checked. The host's items are enabled.
    m_host.Clear();
    const QPoint bay = PointOf(kMiddleOfTokyoBay);
    const std::vector<MenuItem> expected{
        {50002, "top item", true, false},       {41000, "&1 日本全図", true, false},
        {41001, "&2 関東地方", true, false},    {41002, "&3 東京湾", true, true},
        {41003, "&4 市街図", false, false},     {50001, "host item", true, false},
    };
    EXPECT_EQ(Open(bay, 41001), expected);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !m_host.Of(eventidLayerChanged).empty(); }));
    EXPECT_EQ(m_host.Of(eventidLayerChanged), std::vector<std::string>{"3 I4:150000 I4:600000"});
    LONG scale = 0;
    m_map.GetProperty(dispidLayerScale, VT_I4, &scale);
    EXPECT_EQ(scale, 600000);
    // The point clicked is centred in the client area, beside the scroll
    // bars.
    CRect client;
    m_map.GetClientRect(&client);
    const QPoint bayNow = PointOf(kMiddleOfTokyoBay);
    EXPECT_LE(std::abs(bayNow.x() - client.Width() / 2), 1);
    EXPECT_LE(std::abs(bayNow.y() - client.Height() / 2), 1);
    EXPECT_TRUE(notified.Of(WM_COMMAND).empty()) << "the control's own items stay with it";

    // The current layer's item recentres and tells of no change.
    m_host.Clear();
    const std::vector<MenuItem> again = Open(centre, 41001);
    ASSERT_EQ(again.size(), expected.size());
    EXPECT_TRUE(again[2].checked);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_host.Of(eventidLayerChanged).empty());

    // The host's item goes to the host's window with its identifier.
    Open(centre, 50001);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !notified.Of(WM_COMMAND).empty(); }));
    EXPECT_EQ(LOWORD(static_cast<DWORD>(notified.Of(WM_COMMAND).front().wParam)), 50001);
    EXPECT_TRUE(m_host.Of(eventidLayerChanged).empty());

    // Without an area the layer items give way to the placeholder again.
    m_map.SetProperty(dispidAreaCode, VT_BSTR, "");
    EXPECT_TRUE(Open(centre, 0).empty());
    notified.DestroyWindow();
}

} // namespace
