#pragma once
// The program started on the sample atlas with the real map control, as
// scripts/run starts it, and what its tests ask of it: the map, input as
// the window system brings it, and positions on the map.

#include "app/mapmouse.h"
#include "app/programrun.h"
#include "app/sampleprogrammachine.h"

#include "app/shell/kivdoc.h"
#include "app/shell/kivview.h"
#include "support/widgetinput.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace programtest {

constexpr LONG kMsec = 3600000;

inline LONG Msec(double degrees) { return std::lround(degrees * kMsec); }

class SampleProgramTest : public ::testing::Test {
protected:
    SampleProgramTest() : m_machine(std::make_unique<SampleProgramMachine>()) {}
    explicit SampleProgramTest(std::unique_ptr<SampleProgramMachine> machine) : m_machine(std::move(machine)) {}

    // Starts the program and finds its map, painted once.
    bool Start(ProgramRun& run)
    {
        if (!run.Start())
            return false;
        m_frame = run.Frame();
        m_doc = dynamic_cast<CKivDoc*>(m_frame->GetActiveDocument());
        if (!m_doc || !m_doc->m_map.GetSafeHwnd())
            return false;
        m_doc->m_map.UpdateWindow();
        return true;
    }
    CKivMapEx& Map() const { return m_doc->m_map; }
    QWidget* Widget() const { return Map().GetWidget(); }

    // The mouse on the map as its user works it (app/mapmouse.h).
    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) const
    {
        PointerMouse(Widget(), type, button, held, at);
    }
    void Drag(QPoint from, QPoint to) const { programtest::Drag(Widget(), from, to); }
    void Key(int key) const { wintest::SendKey(Widget(), key); }
    void ClickWith(Qt::KeyboardModifier modifier, POINT at) const
    {
        programtest::ClickWith(Widget(), modifier, QPoint(at.x, at.y));
    }
    // The map repainted, with the program's marks over it.
    const QImage& Shown() const
    {
        QCoreApplication::sendPostedEvents();
        Map().UpdateWindow();
        return *Map().GetBackingImage();
    }

    POINT GroundAt(POINT pixel) const
    {
        POINT ground{0, 0};
        EXPECT_TRUE(Map().GetLatLongPoint(pixel.x, pixel.y, &ground.x, &ground.y));
        return ground;
    }
    POINT PixelOf(POINT ground) const
    {
        POINT pixel{0, 0};
        EXPECT_TRUE(Map().GetLogPoint(ground.x, ground.y, &pixel.x, &pixel.y));
        return pixel;
    }
    // A pixel within 30 of a place's pixel where the object drawn there
    // answers its hit test; {-1, -1} when none does.
    static POINT PixelWhere(POINT place, const std::function<bool(CPoint)>& hits)
    {
        for (int dy = -30; dy <= 30; ++dy)
            for (int dx = -30; dx <= 30; ++dx)
                if (hits(CPoint(place.x + dx, place.y + dy)))
                    return POINT{place.x + dx, place.y + dy};
        return POINT{-1, -1};
    }
    CString StatusText() const { return m_frame->m_wndStatusBar.GetPaneText(0); }
    // The status bar's text for the ground under a pixel of the map.
    CString StatusAt(POINT pixel) const
    {
        const POINT ground = GroundAt(pixel);
        return CKivView::FormatLatLong(ground.x, ground.y);
    }

    std::unique_ptr<SampleProgramMachine> m_machine;
    CMainFrame* m_frame = nullptr;
    CKivDoc* m_doc = nullptr;
};

} // namespace programtest
