#pragma once
// What the engine and view tests share: the control's book shelf over the
// sample atlas (SampleAtlasMachine installs it), and stand-ins for the
// module and the control that keep what the engine asks of them.

#include "control98/kivbookshelf.h"
#include "control98/kivmapengine.h"
#include "control98/kivmapsite.h"
#include "control98/kivmapview.h"

#include "foundation/datumshift.h"
#include "foundation/kivbook.h"
#include "platform/com/idispatch.h"
#include "platform/com/comfakes.h"
#include "platform/com/safearray.h"
#include "platform/text/cp932.h"
#include "platform/win/menu.h"
#include "platform/win/wnd.h"
#include "support/automationarrays.h"
#include "support/sampleatlas.h"
#include "support/sampleatlasmachine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace maptest {

constexpr const char* kAreaCode = "KIV900";
constexpr LONG kMsec = 3600000;

// More public positions, WGS84 degrees.
using Place = SamplePlace;
constexpr Place kChoshi{"Choshi", 35.7347, 140.8267};
constexpr Place kBangkok{"Bangkok", 13.75, 100.5};

// A WGS84 position in the Tokyo datum of the map books, in thousandths of a
// second of arc as the control takes positions.
inline POINT MsecOf(const Place& place)
{
    LONG latitude = std::lround(place.latitude * kMsec);
    LONG longitude = std::lround(place.longitude * kMsec);
    EXPECT_EQ(ShiftDatum(wgs84ToTokyo, &latitude, &longitude, 0.0), 0) << place.name;
    return POINT{latitude, longitude};
}

inline CString Text(const char* utf8) { return CString(platform::text::Utf8ToCp932(utf8)); }

// The context menu: a popup with the placeholder layer item and one item
// of the host's after it.
class CFakeContextMenu : public CKivMenuObject, public CCountedObject {
public:
    static constexpr UINT kHostItem = 50000;

    CFakeContextMenu()
    {
        AddRef();  // the creator's
        m_menu.CreateMenu();
        CMenu popup;
        popup.CreatePopupMenu();
        popup.AppendMenu(MF_STRING, control98::CKivMapEngine::kFirstLayerItem, "Dummy");
        popup.AppendMenu(MF_STRING | MF_GRAYED, kHostItem, "host");
        m_menu.AppendMenu(MF_POPUP, popup.Detach(), "popup");
    }
    CMenu* GetPopupMenu() override { return m_menu.GetSubMenu(0); }
    void EnableUserItems(UINT first, UINT count) override { m_userItems.push_back({first, count}); }
    BOOL IsEnabled() const override { return TRUE; }
    BOOL NotifyCommand(WPARAM, LPARAM, UINT, UINT) override { return FALSE; }
    IDispatch* GetIDispatch(BOOL addRef) override
    {
        if (addRef)
            AddRef();
        return this;
    }

    CMenu m_menu;
    std::vector<std::array<UINT, 2>> m_userItems;
};

// The control: its window object (a window only when the test makes one),
// its view, and what the engine fired and made.
class CFakeControl : public control98::CKivMapSite {
public:
    explicit CFakeControl(CWnd* window) : m_pWindow(window) {}

    CWnd* GetWindow() override { return m_pWindow; }
    control98::CKivMapView* GetView() override { return m_pView; }
    BOOL IsUserModeEnabled() override { return m_bUserMode; }
    void FireLayerChanged(LONG oldScale, LONG newScale) override { m_layerChanges.push_back({oldScale, newScale}); }
    void FirePageChanged(const CString& oldPage, const CString& oldTitle, const CString& newPage,
                         const CString& newTitle) override
    {
        m_pageChanges.push_back({oldPage, oldTitle, newPage, newTitle});
    }
    void FireMapScroll(double x, double y) override { m_scrolls.push_back({x, y}); }
    void FireMapMoved(LONG latitude, LONG longitude, BOOL layerStep) override
    {
        m_moves.push_back({latitude, longitude, layerStep});
    }
    void SetMousePoint(const POINT& point) override { m_mousePoints.push_back(point); }
    IDispatch* CreateAreaCollection() override { return Make("areas"); }
    IDispatch* CreateUserAreaCollection() override { return Make("user areas"); }
    IDispatch* CreateLayerCollection(CKivBook* book, control98::CKivMapEngine*) override
    {
        return Make(book ? "layers" : "no layers");
    }
    IDispatch* CreatePaletteCollection(control98::CKivMapEngine*) override { return Make("palettes"); }
    CKivMenuObject* CreateContextMenu(UINT menuId) override
    {
        EXPECT_EQ(menuId, 201u);
        m_menus.push_back(std::make_unique<CFakeContextMenu>());
        return m_menus.back().get();
    }

    // The references the engine still holds on the objects of a kind.
    ULONG HeldOf(const std::string& kind) const
    {
        ULONG held = 0;
        for (const auto& [name, object] : m_objects)
            if (name == kind)
                held += object->m_nRefs;
        return held;
    }
    int MadeOf(const std::string& kind) const
    {
        int made = 0;
        for (const auto& object : m_objects)
            made += object.first == kind;
        return made;
    }

    CWnd* m_pWindow;
    control98::CKivMapView* m_pView = nullptr;
    BOOL m_bUserMode = TRUE;
    std::vector<std::array<LONG, 2>> m_layerChanges;
    std::vector<std::array<CString, 4>> m_pageChanges;
    std::vector<std::array<double, 2>> m_scrolls;
    std::vector<std::array<LONG, 3>> m_moves;
    std::vector<POINT> m_mousePoints;
    // Each made with the one reference the engine takes over.
    std::vector<std::pair<std::string, std::unique_ptr<CCountedObject>>> m_objects;
    std::vector<std::unique_ptr<CFakeContextMenu>> m_menus;

private:
    IDispatch* Make(const std::string& kind)
    {
        m_objects.emplace_back(kind, std::make_unique<CCountedObject>());
        m_objects.back().second->AddRef();
        return m_objects.back().second.get();
    }
};

// The module: the control's book shelf over the machine's registry, and
// the media messages it was asked for.
class CFakeModule : public control98::CKivBookSource {
public:
    CFakeModule() : m_shelf("SOFTWARE\\KORU\\KIV30", "Directories", "inifile") {}

    control98::CKivBookShelf* GetBookShelf() override { return m_bShelf ? &m_shelf : nullptr; }
    CKivBook* OpenBook(const CString& code) override
    {
        CKivBook* book = m_shelf.OpenBook(code);
        m_nOpen += book ? 1 : 0;
        return book;
    }
    void ReleaseBook(const CString& code) override
    {
        m_shelf.CloseBook(code);
        --m_nOpen;
    }
    void ShowMediaMessage(const CString& message, CWnd*) override { m_messages.push_back(message); }
    void CloseMediaMessage() override { ++m_nCloses; }

    control98::CKivBookShelf m_shelf;
    BOOL m_bShelf = TRUE;
    int m_nOpen = 0;
    std::vector<CString> m_messages;
    int m_nCloses = 0;
};

inline CKivLayer* LayerOfScale(CKivBook& book, double scale)
{
    for (POSITION pos = book.m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = book.m_layers.GetNext(pos);
        if (layer->m_dScale == scale)
            return layer;
    }
    return nullptr;
}

inline double CurrentScale(const control98::CKivMapEngine& engine)
{
    return engine.GetCurrentLayer() ? engine.GetCurrentLayer()->m_dScale : 0.0;
}

} // namespace maptest
