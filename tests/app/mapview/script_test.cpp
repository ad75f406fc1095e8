// A map-server script opened in the program on the sample atlas: its
// point label, arrowed line, hatched area, circle and rectangle drawn on
// the map's own pixels in the styles of their genres.

#include "sampleprogramtest.h"

#include "app/shell/mainframe.h"

#include "support/dialogdriver.h"
#include "support/sampleatlas.h"

#include <QtGui/QImage>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr QRgb kMagenta = 0xFFFF00FF;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kCyan = 0xFF00FFFF;

class ScriptOnMapTest : public SampleProgramTest {
protected:
    // The map repainted, with the program's marks over it.
    const QImage& Shown() const
    {
        QCoreApplication::sendPostedEvents();
        Map().UpdateWindow();
        return *Map().GetBackingImage();
    }
    // The ground under a pixel as the script writes it.
    std::string At(int x, int y) const
    {
        const POINT ground = GroundAt(POINT{x, y});
        char text[64];
        std::snprintf(text, sizeof text, "%.7f,%.7f", ground.x / double(kMsec), ground.y / double(kMsec));
        return text;
    }
    static int CountIn(const QImage& image, QRect area, QRgb colour)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixel(x, y) == colour;
        return count;
    }

    ProgramRun m_run;
};

TEST_F(ScriptOnMapTest, AnOpenedScriptDrawsItsObjectsInTheirGenresStyles)
{
    std::vector<std::string> boxes;
    wintest::AnswerBoxesInto(boxes);
    ASSERT_TRUE(Start(m_run));
    // An opened script shows the map-server bar, which takes room from the
    // view: shown first, the map keeps its place when the script opens.
    AfxGetMainWnd()->SendMessage(WM_KIV_SHOWMESSAGEBAR, 1, 0);
    ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
    Map().UpdateWindow();
    const QImage before = Shown().copy();

    const std::string script =
        "zazodoraz script;\r\n"
        "group gid=\"1\" textrgb=\"255,0,255\" textstyle=\"frame#1\";\r\n"
        "group gid=\"2\" linergb=\"0,255,0\" linewidth=\"3\";\r\n"
        "group gid=\"3\" areargb=\"0,0,255\" bodrrgb=\"0,0,255\" areastyle=\"hatch#4\" bodrwidth=\"1\";\r\n"
        "group gid=\"4\" areargb=\"255,255,0\" bodrrgb=\"255,255,0\" areastyle=\"fill\";\r\n"
        "group gid=\"5\" areargb=\"0,255,255\" bodrrgb=\"0,255,255\" areastyle=\"fill\";\r\n"
        "point pos=\"" + At(60, 40) + "\" str=\"Station\" gid=\"1\";\r\n"
        "line pos=\"" + At(40, 150) + "," + At(140, 150) + ">\" gid=\"2\";\r\n"
        "area pos=\"" + At(200, 40) + "," + At(300, 40) + "," + At(300, 120) + "," + At(200, 120) + "," +
        At(200, 40) + "\" gid=\"3\";\r\n"
        "circle pos=\"" + At(250, 200) + "\" r=\"2km\" rmax=\"20\" gid=\"4\";\r\n"
        "rect pos=\"" + At(60, 200) + "," + At(120, 240) + "\" gid=\"5\"\r\n";
    m_machine->Write("C:\\TOUR\\tour.mps", script);
    ASSERT_TRUE(m_doc->OnOpenDocument(m_machine->Native("C:\\TOUR\\tour.mps").c_str()));
    ASSERT_NE(m_doc->m_pScript, nullptr);
    ASSERT_EQ(m_doc->m_pGenreObjects->GetObjects().size(), 5u);
    // The sample atlas's style file gives six genres; the script's groups
    // change the first five.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(m_doc->m_pGenreTable->Contains(6));
    EXPECT_EQ(m_doc->m_pGenreTable->GetName(6), m_doc->m_pGenreTable2->GetName(6));
    EXPECT_EQ(m_doc->m_pGenreTable->GetName(1), "Group 1");

    const QImage& shown = Shown();
    // The label's frame in the text colour, right of the point.
    EXPECT_EQ(CountIn(before, QRect(60, 25, 100, 30), kMagenta), 0);
    EXPECT_GT(CountIn(shown, QRect(60, 25, 100, 30), kMagenta), 20);
    // The line, 3 pixels wide, and its arrowhead beyond its last point.
    for (const QPoint point : {QPoint(90, 150), QPoint(90, 151), QPoint(143, 150)}) {
        EXPECT_NE(before.pixel(point), kGreen);
        EXPECT_EQ(shown.pixel(point), kGreen) << point.x() << "," << point.y();
    }
    EXPECT_EQ(shown.pixel(90, 155), before.pixel(90, 155));
    // The area, closed by its last point, in a cross hatch that keeps the
    // map between its lines.
    const int hatched = CountIn(shown, QRect(210, 50, 80, 60), kBlue);
    EXPECT_GT(hatched, 300);
    EXPECT_LT(hatched, 80 * 60 / 2);
    // The circle, capped to 20 pixels, filled; the rectangle filled.
    EXPECT_EQ(shown.pixel(250, 200), kYellow);
    EXPECT_EQ(shown.pixel(250, 215), kYellow);
    EXPECT_EQ(shown.pixel(250, 225), before.pixel(250, 225));
    EXPECT_EQ(shown.pixel(90, 220), kCyan);
    EXPECT_EQ(shown.pixel(55, 220), before.pixel(55, 220));

    // Closing the script takes its objects off the map.
    m_doc->CloseScript();
    EXPECT_TRUE(m_doc->m_pGenreObjects->GetObjects().empty());
    EXPECT_EQ(Shown().pixel(250, 200), before.pixel(250, 200));
    SetMessageBoxAnswerer(nullptr);
}

} // namespace
