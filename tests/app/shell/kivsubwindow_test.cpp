// The location map with the fake control: what it does without a control
// or an area (nothing), its palette, and its layer menu for an area without
// layers.

#include "mapprogram.h"

#include "app/shell/kivview.h"
#include "app/shell/mainframe.h"
#include "app/shell/menubuilder.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

TEST(KivSubWindow, MapMessagesWaitForAControlAndAnArea)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CMainFrame* frame = program.m_frame;
    CKivSubWindow& sub = frame->m_wndSubWindow;
    sub.DestroyWindow();
    ASSERT_TRUE(frame->CreateSubWindow());

    const CLatLong position(35.5, 139.5);
    const CDblRect outline(CDblPoint(100, 100), CDblPoint(900, 700));
    const auto sendAll = [&] {
        sub.SendMessage(WM_KIV_SUBMAP_MOVE, reinterpret_cast<WPARAM>(&position), 0);
        sub.SendMessage(WM_KIV_SUBMAP_OUTLINE, reinterpret_cast<WPARAM>(&outline), 0);
        sub.SendMessage(WM_KIV_SUBWINDOW_PALETTE, 3);
        sub.SendMessage(WM_KIV_SUBWINDOW_SHOWOUTLINE, 1);
        EXPECT_EQ(sub.SendMessage(WM_KIV_SUBWINDOW_NOTHING, 1, 2), 0);
    };
    // No control yet.
    sendAll();
    EXPECT_EQ(sub.GetDlgItem(kMapControlID), nullptr);

    // An empty code makes the control and shows nothing.
    sub.SendMessage(WM_KIV_SUBWINDOW_AREA, reinterpret_cast<WPARAM>(""));
    ASSERT_NE(sub.m_map.GetSafeHwnd(), 0u);
    sendAll();
    EXPECT_EQ(FakeCalls(sub.m_map), (Calls{"map 5 put BOOL:-1", "map 6 put BOOL:-1"}));

    // With an area the palette goes to the control once for two equal sends.
    sub.SendMessage(WM_KIV_SUBWINDOW_AREA, reinterpret_cast<WPARAM>("KIV900"));
    FakeReset(sub.m_map);
    sub.SendMessage(WM_KIV_SUBWINDOW_PALETTE, 3);
    sub.SendMessage(WM_KIV_SUBWINDOW_PALETTE, 3);
    EXPECT_EQ(FakeCalls(sub.m_map), (Calls{"map 18 put I2:3"}));

    // The area has no layers: the layer menu holds "地図階層" alone.
    int pos = 0;
    CMenu* layers = FindSubMenuByCommand(sub.GetMenu(), kSubWindowLayerFirst, pos);
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(layers->GetMenuItemCount(), 1);
    CString text;
    layers->GetMenuString(kSubWindowLayerFirst, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString(platform::text::Cp932Literal("地図階層").c_str()));
}

} // namespace
