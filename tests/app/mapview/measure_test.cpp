// Measuring on the sample atlas's map with the real control: the command
// opens the dialog, Shift + left clicks come as the window system brings
// them, and the line is drawn on the map's own pixels.

#include "sampleprogramtest.h"

#include "support/dialogdriver.h"
#include "support/winsupport.h"

#include "app/shell/mainframe.h"
#include "foundation/geodesic.h"
#include "platform/text/cp932.h"

#include <QtGui/QImage>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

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
    void ShiftClick(POINT at) const
    {
        QWidget* const frame = Widget()->window();
        QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, Qt::ShiftModifier,
                          Widget()->mapTo(frame, QPoint(at.x, at.y)));
    }
    std::string Result() const
    {
        CString text;
        m_frame->m_measureDlg.GetDlgItemText(284, text);
        return platform::text::Cp932ToUtf8(text.str());
    }
    // The map repainted, with the program's marks over it.
    const QImage& Shown() const
    {
        QCoreApplication::sendPostedEvents();
        Map().UpdateWindow();
        return *Map().GetBackingImage();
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
        ShiftClick(pixel);
    ASSERT_EQ(m_doc->m_measureLine.GetPointCount(), 3);
    const double metres = Metres(GroundAt(pixels[0]), GroundAt(pixels[1])) +
                          Metres(GroundAt(pixels[1]), GroundAt(pixels[2]));
    std::string shown = Result();
    const size_t start = shown.find("\n  ") + 3;
    std::string number = shown.substr(start, shown.find(" (m)") - start);
    std::erase(number, ',');
    EXPECT_NEAR(std::stod(number), metres, 0.05) << shown;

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
            ShiftClick(pixel);
        EXPECT_EQ(Result().rfind(c.result, 0), 0u) << c.last.x << Result();
    }
}

} // namespace
