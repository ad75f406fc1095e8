#pragma once
// The map view of the sample atlas as the view tests drive it: a window
// that paints itself as the control's does (its paint draws the map into
// the backing image, a new size reaches the scroller, its timer reaches the
// view), the engine and the view over the test's own module and control,
// and the sample area opened in it.

#include "mapenginesupport.h"

#include "control98/bookmodel.h"
#include "control98/mapcoord.h"
#include "control98/mapscroller.h"

#include "foundation/kivpalettefile.h"
#include "platform/gdi/palette.h"
#include "platform/win/windowdc.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace maptest {

class CMapWindow : public CWnd {
public:
    control98::CKivMapView* m_pView = nullptr;
    control98::CKivMapEngine* m_pEngine = nullptr;

protected:
    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        if (m_pView)
            m_pView->Draw(&dc, &client, &dc.m_ps.rcPaint);
    }
    void OnSize(UINT type, int cx, int cy) override
    {
        if (m_pEngine && m_pEngine->GetScroller())
            m_pEngine->GetScroller()->OnSize(type, cx, cy);
    }
    void OnTimer(UINT_PTR id) override
    {
        if (m_pView)
            m_pView->OnTimer(static_cast<UINT>(id));
    }
};

inline QRgb ColourOf(const CKivPaletteFile& palette, int index)
{
    PALETTEENTRY entry{};
    palette.m_pPalette->GetPaletteEntries(static_cast<UINT>(index), 1, &entry);
    return qRgb(entry.peRed, entry.peGreen, entry.peBlue);
}

class MapViewFixture : public ::testing::Test {
protected:
    explicit MapViewFixture(std::unique_ptr<SampleAtlasMachine> machine = std::make_unique<SampleAtlasMachine>(),
                            int width = 1024, int height = 768)
        : m_machine(std::move(machine)), m_nWidth(width), m_nHeight(height)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_window.CreateEx(0, nullptr, "map", WS_POPUP | WS_VISIBLE, 0, 0, m_nWidth, m_nHeight, 0, 0));
        m_module = std::make_unique<CFakeModule>();
        m_engine = std::make_unique<control98::CKivMapEngine>(m_module.get(), &m_control);
        m_view = std::make_unique<control98::CKivMapView>(&m_control, m_engine.get());
        m_control.m_pView = m_view.get();
        m_window.m_pView = m_view.get();
        m_window.m_pEngine = m_engine.get();
    }
    void TearDown() override
    {
        m_window.m_pView = nullptr;
        m_window.m_pEngine = nullptr;
        m_control.m_pView = nullptr;
        m_view.reset();
        m_engine.reset();
        m_module.reset();
        m_window.DestroyWindow();
    }

    // The area opened as the control opens it, its window without scroll
    // bars so that the map fills the window.
    void OpenSample()
    {
        ASSERT_TRUE(m_engine->SetArea(kAreaCode));
        m_engine->InitAreaView();
        m_engine->GetScroller()->SetBarsEnabled(FALSE);
        m_engine->GetScroller()->UpdateScrollBars();
        CRect client;
        m_window.GetClientRect(&client);
        ASSERT_EQ(client, CRect(0, 0, m_nWidth, m_nHeight));
        ASSERT_EQ(m_engine->GetMapCoord()->GetRect(), client);
    }
    void ShowAt(const Place& place, LONG scale)
    {
        const POINT at = MsecOf(place);
        ASSERT_TRUE(m_engine->MoveTo(at.x, at.y, control98::lmNoChange, scale)) << place.name;
    }
    QImage Paint()
    {
        m_window.Invalidate(FALSE);
        m_window.UpdateWindow();
        return m_window.GetBackingImage()->copy();
    }
    POINT PixelOf(const Place& place) const
    {
        const POINT at = MsecOf(place);
        POINT pixel{-1, -1};
        EXPECT_TRUE(m_engine->GetLogPoint(at.x, at.y, &pixel.x, &pixel.y));
        return pixel;
    }
    QRgb Sea() const { return ColourOf(*m_engine->GetCurrentPalette(), 0); }
    QRgb Land() const { return ColourOf(*m_engine->GetCurrentPalette(), 1); }

    std::unique_ptr<SampleAtlasMachine> m_machine;
    const int m_nWidth;
    const int m_nHeight;
    CMapWindow m_window;
    CFakeControl m_control{&m_window};
    std::unique_ptr<CFakeModule> m_module;
    std::unique_ptr<control98::CKivMapEngine> m_engine;
    std::unique_ptr<control98::CKivMapView> m_view;
};

} // namespace maptest
