// Figures of the program's overlays reaching far outside the map window,
// drawn through the fake map's projection (fakemapfixture.h): each drawn
// pixel lies within 2 pixels of the figure as QPainter draws it through the
// same window points in floating point, the line shows all along its true
// course in the window, and a filled area covers the window's part of its
// true inside. Holding the window points within 10,000 pixels turned every
// segment towards the corner of that range.

#include "fakemapfixture.h"
#include "linearadapter.h"

#include "support/figurecheck.h"
#include "support/imagecheck.h"

#include "app/overlays/overlaylayer.h"
#include "app/overlays/overlayobjects.h"
#include "app/overlays/userfigure.h"

#include <functional>
#include <string>

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kGreen = 0xFF00FF00;

class LongFigureTest : public FakeMapTest {
protected:
    void DrawOverlay(IOverlayUnknown* object)
    {
        CDrawContext context(&m_dc);
        OverlayQuery<IOverlayDrawable>(object)->Draw(&context, &m_adapter, m_layer.GetStyleSet());
    }
    // A figure of the map window with a thin solid pen in black.
    static void Plain(CUserFigure& figure, int kind)
    {
        figure.m_nKind = kind;
        figure.m_crLine = RGB(0, 0, 0);
        figure.m_nLineWidth = 1;
        figure.m_bVertex = 0;
        figure.m_bHatch = 0;
        figure.m_bFill = kind == CUserFigure::kArea;
        figure.m_crFill = RGB(0, 255, 0);
    }

    LinearAdapter m_adapter;
    COverlayLayer m_layer{nullptr, nullptr, false};
};

// Window points of the fake map; the far ones lie 130,000 pixels west
// (Osaka as seen from Tokyo at 1:30,000) and tens of thousands of pixels
// off each way.
TEST_F(LongFigureTest, FarFiguresAreDrawnAlongTheirTrueLines)
{
    const QSize size = m_image.size();
    const QPolygonF line{{200, 150}, {-130159, 33571}};
    const QPolygonF across{{-60000, -40000}, {60400, 40300}};
    const QPolygonF area{{-20000, -30000}, {250, 120}, {30000, 40000}, {-20000, -30000}};
    const QPolygonF wedge{{-45000, -26000}, {150, 100}, {46000, 40000}};
    const QRect farCircle(-60000, 180, 120000, 120000);  // its centre 60,000 pixels below the window
    const QRect farRect(-45000, -26000, 45250, 26180);    // to (250, 180)
    const auto positions = [](const QPolygonF& points) {
        std::vector<CLatLong> out;
        for (const QPointF& point : points)
            out.push_back(At(point.x(), point.y()));
        return out;
    };
    const auto outlineOnly = [](figurecheck::TrueFigure truth) {
        truth.inside.fill(Qt::white);
        return truth;
    };
    struct Case {
        const char* what;
        std::function<void()> draw;
        figurecheck::TrueFigure truth;
    };
    const Case cases[] = {
        {"a user line",
         [&] {
             CUserFigure figure;
             Plain(figure, CUserFigure::kLine);
             for (const CLatLong& position : positions(line))
                 figure.AddPoint(position);
             figure.Draw(&m_dc, &m_map);
         },
         figurecheck::Chain(size, line, false)},
        {"a user line through the window from far to far",
         [&] {
             CUserFigure figure;
             Plain(figure, CUserFigure::kLine);
             for (const CLatLong& position : positions(across))
                 figure.AddPoint(position);
             figure.Draw(&m_dc, &m_map);
         },
         figurecheck::Chain(size, across, false)},
        {"a filled user area",
         [&] {
             CUserFigure figure;
             Plain(figure, CUserFigure::kArea);
             for (const CLatLong& position : positions(area))
                 figure.AddPoint(position);
             figure.Draw(&m_dc, &m_map);
         },
         figurecheck::Chain(size, area, true)},
        {"an overlay polyline",
         [&] {
             const std::vector<CLatLong> points = positions(line);
             IOverlayPolyline* polyline = m_layer.CreatePolyline(false, points.data(), 2, nullptr);
             m_layer.Add(polyline);
             DrawOverlay(polyline);
         },
         figurecheck::Chain(size, line, false)},
        {"an overlay polygon",
         [&] {
             const std::vector<CLatLong> points = positions(wedge);
             IOverlayPolygon* polygon = m_layer.CreatePolygon(false, points.data(), 3, nullptr);
             m_layer.Add(polygon);
             DrawOverlay(polygon);
         },
         outlineOnly(figurecheck::Chain(size, wedge, true))},
        {"an overlay circle with its centre far below",
         [&] {
             IOverlayCircle* circle = m_layer.CreateCircle(false, At(0, 0), 1.0, nullptr);
             circle->SetCorners(At(farCircle.left(), farCircle.top()),
                                At(farCircle.left() + farCircle.width(), farCircle.top() + farCircle.height()));
             m_layer.Add(circle);
             DrawOverlay(circle);
         },
         outlineOnly(figurecheck::Ellipse(size, farCircle))},
        {"an overlay rectangle with its far corner",
         [&] {
             IOverlayRectangle* rect = m_layer.CreateRectangle(
                 false, At(farRect.left(), farRect.top()),
                 At(farRect.left() + farRect.width(), farRect.top() + farRect.height()), nullptr);
             m_layer.Add(rect);
             DrawOverlay(rect);
         },
         outlineOnly(figurecheck::Chain(size, QPolygonF(QRectF(farRect).adjusted(0, 0, -1, -1)), true))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_image.fill(kWhite);
        const QImage before = m_image.copy();
        c.draw();
        const figurecheck::Differences d =
            figurecheck::Compare(before, m_image, c.truth, kBlack, kGreen, m_image.rect());
        EXPECT_GT(d.shown, 0) << "the true figure passes through the window";
        EXPECT_EQ(d.stray, 0);
        EXPECT_EQ(d.missing, 0);
        EXPECT_EQ(d.unfilled, 0);
        if (d.stray || d.missing || d.unfilled)
            ADD_FAILURE() << SavedAs(m_image, "longfigure-overlay-" + std::to_string(&c - cases));
    }
}

// A user area whose corners lie beyond 16 bits is hit where its true
// inside shows in the window, and missed just across its true edges: the
// wedge's edges run from (150, 100) towards (-45000, -26000), 42 pixels
// down at x = 50, and towards (46000, 40000), 187 pixels down at x = 250.
// Held to 16 bits the corners turned both edges.
TEST_F(LongFigureTest, AFarAreaIsHitWhereItsTrueInsideShows)
{
    CUserFigure figure;
    figure.m_nKind = CUserFigure::kArea;
    for (const CPoint corner : {CPoint(-45000, -26000), CPoint(150, 100), CPoint(46000, 40000)})
        figure.AddPoint(At(corner.x, corner.y));
    const struct {
        CPoint at;
        BOOL hit;
    } cases[] = {
        {{50, 50}, TRUE},
        {{50, 35}, FALSE},
        {{250, 195}, TRUE},
        {{250, 180}, FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(figure.HitTestExact(c.at, 0, &m_map, 0), c.hit) << c.at.x << ", " << c.at.y;
}

} // namespace
