// Measuring on the sample atlas's map with the real control: the command
// opens the dialog, Shift + left clicks come as the window system brings
// them, and the line is drawn on the map's own pixels.

#include "sampleprogramtest.h"

#include "support/dialogdriver.h"
#include "support/layoutcheck.h"
#include "support/winsupport.h"

#include "app/shell/mainframe.h"
#include "app/overlays/rulerbar.h"
#include "foundation/geodesic.h"
#include "platform/text/cp932.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>

namespace {

using namespace programtest;

constexpr QRgb kLineRed = 0xFFFF0000;

class MeasureOnMapTest : public SampleProgramTest {
protected:
    void StartOnTokyo()
    {
        ASSERT_TRUE(Start(m_run));
        ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
        Map().UpdateWindow();
        m_view = dynamic_cast<CKivView*>(m_frame->GetActiveView());
        ASSERT_NE(m_view, nullptr);
    }
    std::string Result() const
    {
        CString text;
        m_frame->m_measureDlg.GetDlgItemText(284, text);
        return platform::text::Cp932ToUtf8(text.str());
    }
    static double Metres(POINT from, POINT to)
    {
        const double toRadians = M_PI / 180.0 / kMsec;
        double distance = 0, forward = 0, backward = 0;
        EXPECT_EQ(GeodesicDistance(from.x * toRadians, from.y * toRadians, to.x * toRadians, to.y * toRadians,
                                   &distance, &forward, &backward, 0),
                  0);
        return distance;
    }

    ProgramRun m_run;
    CKivView* m_view = nullptr;
};

TEST_F(MeasureOnMapTest, ShiftClicksMeasureADistanceAndDrawTheLine)
{
    StartOnTokyo();
    EXPECT_NE(Shown().pixel(175, 100), kLineRed);
    m_view->SendMessage(WM_COMMAND, 41113);
    ASSERT_NE(m_frame->m_measureDlg.GetSafeHwnd(), HWND(0));
    EXPECT_TRUE(m_frame->m_measureDlg.IsWindowVisible());

    const POINT pixels[] = {{100, 100}, {250, 100}, {250, 200}};
    for (const POINT& pixel : pixels)
        ClickWith(Qt::ShiftModifier, pixel);
    ASSERT_EQ(m_doc->m_measureLine.GetPointCount(), 3);
    const double metres = Metres(GroundAt(pixels[0]), GroundAt(pixels[1])) +
                          Metres(GroundAt(pixels[1]), GroundAt(pixels[2]));
    std::string shown = Result();
    const size_t start = shown.find("\n  ") + 3;
    std::string number = shown.substr(start, shown.find(" (m)") - start);
    std::erase(number, ',');
    EXPECT_NEAR(std::stod(number), metres, 0.05) << shown;
    // The whole result shows in the dialog at the size it opened with.
    QWidget* dialog = m_frame->m_measureDlg.GetWidget();
    EXPECT_EQ(wintest::LayoutFaults(dialog, "measure"), std::vector<std::string>{});
    QDir().mkpath(KIV_SCREENSHOT_DIR "/dialogs");
    EXPECT_TRUE(dialog->grab().save(KIV_SCREENSHOT_DIR "/dialogs/measure-distance.png"));

    const QImage& image = Shown();
    EXPECT_EQ(image.pixel(175, 100), kLineRed) << "on the first step";
    EXPECT_EQ(image.pixel(250, 150), kLineRed) << "on the second step";

    wintest::Click(m_frame->m_measureDlg.GetWidget(), IDCANCEL);
    EXPECT_EQ(m_frame->m_measureDlg.GetSafeHwnd(), HWND(0));
    EXPECT_EQ(m_doc->m_measureLine.GetPointCount(), 0);
    EXPECT_NE(Shown().pixel(175, 100), kLineRed) << "the line is gone";
}

TEST_F(MeasureOnMapTest, AnAreaClosesNinePixelsFromItsFirstPointButNotTen)
{
    StartOnTokyo();
    m_view->SendMessage(WM_COMMAND, 41113);
    ASSERT_NE(m_frame->m_measureDlg.GetSafeHwnd(), HWND(0));
    struct Case {
        POINT last;
        const char* result;
    };
    const Case cases[] = {{{109, 109}, "\n［面積］\n"}, {{110, 100}, "\n面積を測定できません\n"}};
    for (const Case& c : cases) {
        wintest::Find<QRadioButton>(m_frame->m_measureDlg.GetWidget(), 281)->click();
        wintest::Find<QRadioButton>(m_frame->m_measureDlg.GetWidget(), 282)->click();
        for (const POINT pixel : {POINT{100, 100}, POINT{250, 100}, POINT{250, 200}, c.last})
            ClickWith(Qt::ShiftModifier, pixel);
        EXPECT_EQ(Result().rfind(c.result, 0), 0u) << c.last.x << Result();
    }
}

// Both rulers follow the sample map at the idle update; a dragged marker
// shows the ground distance in the tip on the map, and with a measured
// line the frame is kept as a picture (measure_rulers.png beside the test).
TEST_F(MeasureOnMapTest, TheRulersFollowTheMapAndMeasureWithTheirMarkers)
{
    StartOnTokyo();
    m_frame->ShowScaleRulers(TRUE);
    m_frame->OnIdleUpdateCmdUI();
    CRulerBar& ruler = m_frame->m_rulerHorz;
    ASSERT_TRUE(wintest::PumpUntil([&] { return ruler.GetTrackRect().Width() > 200; }));
    ruler.GetFace()->UpdateWindow();
    m_frame->m_rulerVert.GetFace()->UpdateWindow();
    CRect client;
    Map().GetClientRect(&client);
    const CPoint centre = client.CenterPoint();
    const POINT a = GroundAt(POINT{centre.x, centre.y}), b = GroundAt(POINT{centre.x + 10, centre.y});
    EXPECT_EQ(ruler.GetScale().dMetresPer10, std::floor(std::fabs(Map().GetDistance(a.x, a.y, b.x, b.y)) + 0.5));
    ASSERT_NE(ruler.GetMarker(2), nullptr);

    QWidget* const face = ruler.GetFace()->GetWidget();
    const CPoint from = ruler.GetMarker(2)->GetRect().CenterPoint();
    // Bars docked at the left put the map's edge somewhere under the ruler:
    // the marker goes where the tip, half way between the markers, falls
    // on the map.
    const int mapLeft = face->mapFromGlobal(Widget()->mapToGlobal(QPoint(0, 0))).x();
    const int first = ruler.GetMarker(1)->GetRect().CenterPoint().x;
    const QPoint to(2 * (std::max(mapLeft, 0) + 120) - first, from.y);
    wintest::SendMouse(face, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(from.x, from.y));
    wintest::SendMouse(face, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    wintest::SendMouse(face, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    const CRect tip = ruler.GetTip().m_rect;
    EXPECT_EQ(Map().GetBackingImage()->pixel(tip.left + 2, tip.CenterPoint().y), qRgb(255, 255, 183));

    m_view->SendMessage(WM_COMMAND, 41113);
    for (const POINT pixel : {POINT{120, 120}, POINT{300, 140}, POINT{260, 260}})
        ClickWith(Qt::ShiftModifier, pixel);
    Shown();
    ruler.UpdateDistance(TRUE);
    EXPECT_TRUE(Widget()->window()->grab().save(KIV_SCREENSHOT_DIR "/measure_rulers.png"));
}

} // namespace
