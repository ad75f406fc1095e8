// The second-edition control's overlays over an in-memory book on the
// identity projection, in a 400 x 300 window: texts and figures added,
// tagged, enabled, picked and deleted through the engine; each kind of
// object drawn on a white picture and compared by pixels; the result file
// written by hand, loaded, drawn and saved back; the clipboard copy.

#include "enginesupport.h"

#include "control/engine/kivmapview.h"
#include "control/engine/mapcoord.h"
#include "control/engine/mapiconmark.h"
#include "control/engine/mapscroller.h"
#include "control/engine/mapshape.h"
#include "control/engine/userfigure.h"

#include "platform/files/atomicfile.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/imagelist.h"
#include "platform/win/clipboard.h"
#include "platform/win/globalmemory.h"
#include "platform/win/messagebox.h"
#include "platform/win/wnd.h"
#include "support/automationarrays.h"
#include "support/messageboxrecorder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace enginetest;

// Even sizes put the centre on a whole pixel, (200, 150), from which the expected pixels are
// counted.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Sets up the engine and its view on a real window, with fakes for the module and the objects. The
// tests add overlays through the engine and pick them through the view.
class OverlayTest : public ::testing::Test {
protected:
    // The site keeps a reference to the window, so m_window has to be declared before m_site.
    OverlayTest() : m_site(m_window)
    {
        // The book is entered under its name before SetArea asks for that name.
        m_module.m_books["KIV1"] = IdentityBook(-40.0, -60.0, 220.0);
        EXPECT_TRUE(m_window.CreateEx(0, nullptr, "map", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, 0, 0));
        // The window is created first, because the engine and the view reach it through the site.
        m_engine = std::make_unique<CKivMapEngine>(&m_module, &m_site, &m_objects);
        m_view = std::make_unique<CKivMapView>(&m_site, m_engine.get());
        EXPECT_TRUE(m_engine->SetArea("KIV1"));
        m_engine->InitAreaView();
        // Without bars the client area keeps its full 400 x 300 pixels; a bar would shift the
        // centre and with it each expected pixel.
        m_engine->GetScroller()->SetBarsEnabled(FALSE);
        m_engine->GetScroller()->UpdateScrollBars();
        // This plain CWnd passes no sizes on to the scroller, so the size is given by hand.
        m_engine->GetScroller()->OnSize(0, kWidth, kHeight);
    }
    ~OverlayTest() override
    {
        // Taken down in reverse: the view holds a pointer to the engine, and both work on the
        // window.
        m_view.reset();
        m_engine.reset();
        m_window.DestroyWindow();
    }
    POINT At(double latitude, double longitude) const
    {
        POINT point{0, 0};
        EXPECT_TRUE(m_engine->GetLogPoint(Msec(latitude), Msec(longitude), &point.x, &point.y));
        return point;
    }

    // The fake site with a real window behind it, so that client rectangles come from the window
    // itself. It does not own the window, which has to outlive it.
    class CWindowSite : public CFakeSite {
    public:
        explicit CWindowSite(CWnd& window) : m_window(window) {}
        CWnd* GetWindow() override { return &m_window; }
        BOOL GetClientRect(RECT* rect) override
        {
            m_window.GetClientRect(rect);
            return TRUE;
        }

    private:
        CWnd& m_window;
    };

    CFakeModule m_module;
    CWnd m_window;
    CWindowSite m_site;
    CFakeObjects m_objects;
    std::unique_ptr<CKivMapEngine> m_engine;
    std::unique_ptr<CKivMapView> m_view;
};


// The book shows (50, 70) at the window's centre, ten pixels to the
// thousandth of a degree.
CLatLong Near(int dx, int dy) { return CLatLong(50.0 - dy / 10000.0, 70.0 + dx / 10000.0); }
// Window y grows downwards and latitude upwards, hence the minus in Near: LatMs(10) lies ten
// pixels below the centre, at 49.999 degrees.
LONG LatMs(int dy) { return Msec(Near(0, dy).latitude); }
LONG LongMs(int dx) { return Msec(Near(dx, 0).longitude); }
constexpr POINT kCentre{kWidth / 2, kHeight / 2};
// QRgb is 0xAARRGGBB, and a pixel read from an RGB32 image has alpha 0xFF, so these compare
// directly. The colours of a CDrawStyle are built with RGB() instead, which has red in the lowest
// byte.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlack = 0xFF000000;

// The automation convention for an optional argument the caller did not pass: an error variant
// with this code, which differs from an empty one.
VARIANT LeftOut()
{
    VARIANT missing{};
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    return missing;
}

// The objects drawn on white with the engine's projection and mapper.
class DrawingTest : public OverlayTest {
protected:
    QImage Draw(const std::function<void(CDC&)>& paint)
    {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(kWhite);
        {
            // The block ends the device context before the image is handed out, so nothing is
            // still painting on it when its pixels are read.
            CDC dc(&image);
            paint(dc);
        }
        return image;
    }
    // The engine's own projection and mapper put Near(dx, dy) at kCentre plus (dx, dy).
    void DrawObject(CDC& dc, CMapObject& object) { object.Draw(&dc, m_engine->GetProjection(), m_engine->GetMapCoord()); }
    static int Count(const QImage& image, const QRect& area, QRgb colour)
    {
        int count = 0;
        // QRect's bottom and right are the last row and column inside it, so both loops include
        // them: a rectangle of 16 x 16 counts 256 pixels.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixel(x, y) == colour;
        return count;
    }
};

TEST_F(OverlayTest, TextsAreAddedTaggedEnabledPickedAndDeleted)
{
    // The handle returned is what later calls name the text by; 0 means that nothing was added.
    const LONG text = m_engine->AddText(LatMs(0), LongMs(0), "Tokyo", 1, FALSE, 0, 0, 0, 0);
    ASSERT_NE(text, 0);
    EXPECT_EQ(m_engine->AddText(Msec(0.0), Msec(-100.0), "outside", 1, FALSE, 0, 0, 0, 0), 0)
        << "no layer has a block there";
    // The refused text left no entry behind.
    EXPECT_EQ(m_engine->GetTextList().GetCount(), 1);

    EXPECT_TRUE(m_engine->SetTextData(text, 7));
    EXPECT_EQ(m_engine->GetTextData(text), 7);
    // Handle 0 is refused by the setter, and the getter answers 0, the same as for data never set.
    EXPECT_FALSE(m_engine->SetTextData(0, 5));
    EXPECT_EQ(m_engine->GetTextData(0), 0);
    // A new text is enabled without being asked to be.
    EXPECT_TRUE(m_engine->GetTextEnable(text));

    // The framed label stands 12 pixels right of its point, behind the pointer.
    const POINT onLabel{kCentre.x + 20, kCentre.y};
    CMapObject* picked = m_view->PickText(onLabel, 0);
    ASSERT_NE(picked, nullptr);
    // The pick returns the object itself; the list leads from it back to the handle and to the
    // data stored with it.
    EXPECT_EQ(m_engine->GetTextList().GetHandle(picked), text);
    EXPECT_EQ(m_engine->GetTextList().GetData(picked), 7);
    EXPECT_EQ(m_view->PickText(POINT{kCentre.x - 20, kCentre.y}, 1), nullptr) << "left of the point";

    EXPECT_TRUE(m_engine->SetTextEnable(text, FALSE));
    EXPECT_FALSE(m_engine->GetTextEnable(text));
    EXPECT_EQ(m_view->PickText(onLabel, 1), nullptr) << "a disabled text is not hit";
    // Enabled again, so that the calls after the deletion fail because of the handle and not
    // because the text is disabled.
    EXPECT_TRUE(m_engine->SetTextEnable(text, TRUE));

    // Texts and figures are deleted by separate calls, and a handle of the wrong kind is refused
    // without harm: DeleteText still finds the text on the next line.
    EXPECT_FALSE(m_engine->DeleteFigure(text)) << "a text is no figure";
    EXPECT_TRUE(m_engine->DeleteText(text));
    // The deleted text must not stay behind as a selected one, which would be a pointer to a freed
    // object.
    EXPECT_EQ(m_engine->GetSelectedText(0), nullptr);
    const struct {
        const char* call;
        // The calls run while the table is built, from top to bottom. FALSE and a data value of 0
        // both read as 0 here, so one comparison does for all five.
        LONG result;
    } kStale[] = {
        {"DeleteText", m_engine->DeleteText(text)},
        {"SetTextData", m_engine->SetTextData(text, 1)},
        {"GetTextData", m_engine->GetTextData(text)},
        {"SetTextEnable", m_engine->SetTextEnable(text, TRUE)},
        {"GetTextEnable", m_engine->GetTextEnable(text)},
    };
    for (const auto& stale : kStale)
        EXPECT_EQ(stale.result, 0) << stale.call;
}

TEST_F(OverlayTest, FiguresTakeTheirPointsAndTheKeepStyleArgument)
{
    // Builds the arrays of coordinates passed to the engine as variants.
    CArrays arrays;
    VARIANT refShort{};
    SHORT one = 1;
    // The variant holds only the address of the local variable, which therefore has to live as
    // long as the calls that read it.
    refShort.vt = VT_I2 | VT_BYREF;
    refShort.piVal = &one;
    VARIANT boolean{};
    boolean.vt = VT_BOOL;
    boolean.boolVal = VARIANT_TRUE;
    VARIANT text{};
    // A double is the type that is not accepted for this argument; its value, 0, plays no part.
    text.vt = VT_R8;
    const struct {
        const char* name;
        VARIANT keep;
        SHORT points;
        bool added;
        bool ownStyle;
    } kCases[] = {
        {"left out", LeftOut(), 3, true, false},
        {"BOOL TRUE", boolean, 3, true, true},
        {"short by reference", refShort, 3, true, true},
        {"a double", text, 3, false, false},
        {"more points than the arrays hold", LeftOut(), 4, false, false},
        {"no points", LeftOut(), 0, false, false},
    };
    m_engine->GetStyle().m_nLineColor = 0x123456;
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.name);
        // The arrays hold three points in each case, so a count of 4 would read past their end and
        // has to be refused.
        const VARIANT latitudes = arrays.Longs({LatMs(0), LatMs(0), LatMs(10)});
        const VARIANT longitudes = arrays.Longs({LongMs(-30), LongMs(30), LongMs(30)});
        const LONG polyline = m_engine->AddPolyline(latitudes, longitudes, test.points, test.keep);
        const LONG polygon = m_engine->AddPolygon(latitudes, longitudes, test.points, test.keep);
        EXPECT_EQ(polyline != 0, test.added);
        EXPECT_EQ(polygon != 0, test.added);
        if (!test.added)
            continue;
        // The list stores references to the figures, not the figures; GetObject leads on to the
        // polygon. The casts are sound because AddPolygon made this handle.
        auto* entry = static_cast<CKivOverlayRef*>(m_engine->GetFigureList().FromHandle(polygon));
        auto* figure = static_cast<CUserPolygon*>(entry->GetObject());
        // Three corners are given and the last differs from the first, so the first is added once
        // more at the end.
        EXPECT_EQ(figure->GetPointCount(), 4) << "the ring is closed";
        EXPECT_EQ(figure->HasOwnStyle() != FALSE, test.ownStyle);
        // Both go again, so that the next case starts with no figures.
        EXPECT_TRUE(m_engine->DeleteFigure(polyline));
        EXPECT_TRUE(m_engine->DeleteFigure(polygon));
    }
    // The rectangle follows the same rule for the argument as the polylines and polygons.
    EXPECT_EQ(m_engine->AddRect(LatMs(-10), LongMs(-10), LatMs(10), LongMs(10), text), 0);
    EXPECT_NE(m_engine->AddRect(LatMs(-10), LongMs(-10), LatMs(10), LongMs(10), LeftOut()), 0);
    EXPECT_NE(m_engine->AddCircle(LatMs(0), LongMs(0), 0.001, LeftOut()), 0);
}

TEST_F(OverlayTest, FiguresArePickedNearTheirOutlineAndForgottenWhenDeleted)
{
    CArrays arrays;
    // A level line of 100 pixels through the window's centre.
    const LONG line = m_engine->AddPolyline(arrays.Longs({LatMs(0), LatMs(0)}),
                                            arrays.Longs({LongMs(-50), LongMs(50)}), 2, LeftOut());
    ASSERT_NE(line, 0);
    ASSERT_TRUE(m_engine->SetFigureData(line, 42));
    // A pick need not hit the line exactly: 2 pixels off is near enough, 20 is not.
    CMapObject* picked = m_view->PickFigure(POINT{kCentre.x + 10, kCentre.y - 2});
    ASSERT_NE(picked, nullptr) << "two pixels above a flat line";
    EXPECT_EQ(m_engine->GetFigureList().GetHandle(picked), line);
    EXPECT_EQ(m_engine->GetFigureList().GetData(picked), 42);
    EXPECT_EQ(m_view->PickFigure(POINT{kCentre.x + 10, kCentre.y - 20}), nullptr);

    // A circle of radius 10 pixels is taken on its ring only.
    const LONG circle = m_engine->AddCircle(LatMs(60), LongMs(0), 0.001, LeftOut());
    ASSERT_NE(circle, 0);
    // The circle's centre is 60 pixels down and its radius, 0.001 degree, is 10 pixels, so this
    // point is on the ring at its right.
    EXPECT_EQ(m_engine->GetFigureList().GetHandle(m_view->PickFigure(POINT{kCentre.x + 10, kCentre.y + 60})),
              circle);
    // Ten pixels from the ring on every side, which is beyond the tolerance; the inside of a
    // circle does not count as part of it.
    EXPECT_EQ(m_view->PickFigure(POINT{kCentre.x, kCentre.y + 60}), nullptr) << "its centre";

    // The next pick lies right on the line, so only the disabling can make it miss.
    ASSERT_TRUE(m_engine->SetFigureEnable(line, FALSE));
    EXPECT_EQ(m_view->PickFigure(POINT{kCentre.x + 10, kCentre.y}), nullptr);
    EXPECT_TRUE(m_engine->DeleteFigure(line));
    // A second deletion finds nothing, and the getters answer FALSE and 0 for the old handle
    // instead of following it.
    EXPECT_FALSE(m_engine->DeleteFigure(line));
    EXPECT_FALSE(m_engine->GetFigureEnable(line));
    EXPECT_EQ(m_engine->GetFigureData(line), 0);
}

TEST_F(DrawingTest, ADisplacedMarkDrawsItsLeaderWithADotAtEachEnd)
{
    CMapMark mark(Near(0, 0), "A", nullptr);
    // The label point is 60 pixels right of the mark and 40 above it, so the leader runs up to the
    // right with its middle at (30, -20).
    mark.SetLabelPosition(TRUE, Near(60, -40));
    const QImage image = Draw([&](CDC& dc) { DrawObject(dc, mark); });
    EXPECT_EQ(image.pixel(kCentre.x, kCentre.y), kRed) << "the dot at the point";
    EXPECT_EQ(image.pixel(kCentre.x + 30, kCentre.y - 20), kRed) << "half way along the leader";
    // The mirror image of the leader's middle, which would be red if the vertical axis were turned
    // over.
    EXPECT_EQ(image.pixel(kCentre.x + 30, kCentre.y + 20), kWhite);
    // The area starts at the label point and reaches from 10 pixels above it to 9 below. Any black
    // pixel will do, so the check does not hang on the shapes of the font.
    EXPECT_GT(Count(image, QRect(kCentre.x + 60, kCentre.y - 50, 30, 20), kBlack), 0) << "the text beside the label point";
}

TEST_F(DrawingTest, AFramedLabelPointsFromItsPointToItsSide)
{
    // Alignment 0 puts the label to the left of its point and 1 to the right.
    for (const UINT alignment : {0U, 1U}) {
        SCOPED_TRACE(alignment);
        CMapShape shape(Near(0, 0), "Label", TRUE, nullptr);
        shape.SetAlignment(alignment);
        const QImage image = Draw([&](CDC& dc) { DrawObject(dc, shape); });
        const int side = alignment == 0 ? -1 : 1;
        // Six pixels out lies between the point and the frame, where only the pointer is drawn.
        EXPECT_EQ(image.pixel(kCentre.x + side * 6, kCentre.y), kRed) << "the pointer";
        EXPECT_EQ(image.pixel(kCentre.x - side * 6, kCentre.y), kWhite) << "nothing on the other side";
        // Three columns, 13 to 15 pixels from the point, leave a pixel of play for where the
        // frame's side falls.
        EXPECT_GT(Count(image, QRect(kCentre.x + side * 14 - 1, kCentre.y - 12, 3, 24), kBlue), 0) << "the frame";
    }
}

TEST_F(DrawingTest, AnIconMarkDrawsItsIconOrTheFrameOfItsDirection)
{
    CImageList frames;
    frames.Create(8, 8, ILC_COLOR32, 4, 0);
    // The order of the frames matters, as each is found by its index. The image list keeps a copy
    // of the picture, so the icon can be destroyed at once.
    for (const QRgb colour : {kRed, kGreen, kBlue, kBlack}) {
        QImage square(8, 8, QImage::Format_ARGB32);
        square.fill(colour);
        const HICON icon = CreateIconFromImage(square);
        frames.Add(icon);
        DestroyIcon(icon);
    }
    const struct {
        double direction;
        QRgb colour;
    } kCases[] = {{90.0, kRed}, {0.0, kGreen}, {270.0, kBlue}, {180.0, kBlack}};
    // Frame 0 is for direction 90, and the index rises as the direction falls by a quarter turn: 0
    // gives frame 1, 270 gives frame 2 and 180 gives frame 3. That is (90 - direction), brought
    // into 0 to 360, divided by 90.
    for (const auto& test : kCases) {
        CMapIconMark mark(Near(0, 0), nullptr);
        mark.SetImageList(frames, 4);
        mark.SetDirection(test.direction);
        const QImage image = Draw([&](CDC& dc) { DrawObject(dc, mark); });
        EXPECT_EQ(image.pixel(kCentre.x, kCentre.y), test.colour) << test.direction;
    }

    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(kGreen);
    // The mark is given the address of this record, so the record is declared first and outlives
    // it.
    const CIconRecord record(CreateIconFromImage(picture), 16, 16);
    CMapIconMark icon(Near(0, 0), &record);
    QImage image = Draw([&](CDC& dc) { DrawObject(dc, icon); });
    // An icon of 16 pixels is centred on its point and covers x from 192 to 207; all 256 pixels
    // are green, and column 208 is already background.
    EXPECT_EQ(Count(image, QRect(kCentre.x - 8, kCentre.y - 8, 16, 16), kGreen), 256);
    EXPECT_EQ(image.pixel(kCentre.x + 8, kCentre.y), kWhite);
    icon.SetSelected(TRUE);
    image = Draw([&](CDC& dc) { DrawObject(dc, icon); });
    // The exact mixture is not fixed here, only that it is neither the plain icon nor the bare
    // background.
    const QRgb blended = image.pixel(kCentre.x, kCentre.y);
    EXPECT_NE(blended, kGreen) << "selected icons are blended";
    EXPECT_NE(blended, kWhite);
}

// Arrowheads are worked out in whole plane metres: a plane of a metre to
// the pixel about (50, 70).
class CMetreProjection : public CKivProjection {
public:
    CDblPoint LatLongToPlane(const CLatLong& position) const override
    {
        // 10000 metres to the degree make the 0.0001 degree of one Near pixel exactly one metre.
        // (50, 70) becomes the origin, which the mapper shows at the centre of the window.
        return CDblPoint((position.longitude - 70.0) * 1e4, (position.latitude - 50.0) * 1e4);
    }
    CLatLong PlaneToLatLong(const CDblPoint& point) const override
    {
        // The exact inverse of LatLongToPlane; the two have to be changed together.
        return CLatLong(50.0 + point.y / 1e4, 70.0 + point.x / 1e4);
    }
};

TEST_F(DrawingTest, APolylineEndsInArrowheadsWhereAsked)
{
    const CMetreProjection projection;
    CMapCoord mapper(1000.0, 1, 1.0, nullptr, nullptr);
    // Tells the mapper the window's rectangle, which it needs to put the plane's origin at
    // kCentre.
    mapper.ExchangeRect(nullptr, CRect(0, 0, kWidth, kHeight));
    // Stands in for DrawObject, which would take the engine's projection and mapper instead of
    // these two.
    const auto drawObject = [&](CDC& dc, CMapObject& object) { object.Draw(&dc, &projection, &mapper); };
    const LONG lats[] = {LatMs(0), LatMs(0)};
    const LONG longs[] = {LongMs(-50), LongMs(50)};
    CDrawStyle style;
    style.m_nLineColor = RGB(0, 0, 255);
    style.m_nLineWidth = 2;
    CUserPolyline line(lats, longs, 2);
    line.SetStyle(TRUE, style);
    line.SetArrows(TRUE, CUserPolyline::apBoth);
    const QImage image = Draw([&](CDC& dc) { drawObject(dc, line); });
    for (const int side : {-1, 1}) {
        const int tip = kCentre.x + side * 50;
        // With a width of 2 the apex lies 4 pixels beyond the end of the line, so 3 pixels out is
        // still blue and 7 is not.
        EXPECT_EQ(image.pixel(tip + side * 3, kCentre.y), kBlue) << "the apex reaches 2w beyond the tip";
        EXPECT_EQ(image.pixel(tip + side * 7, kCentre.y), kWhite);
        EXPECT_EQ(image.pixel(tip - side * 15, kCentre.y - 3), kBlue) << "inside the head";
    }

    const LONG sameLats[] = {LatMs(0), LatMs(0), LatMs(0)};
    const LONG sameLongs[] = {LongMs(-50), LongMs(50), LongMs(50)};
    CUserPolyline stopped(sameLats, sameLongs, 3);
    stopped.SetStyle(TRUE, style);
    const QImage still = Draw([&](CDC& dc) { drawObject(dc, stopped); });
    EXPECT_EQ(still.pixel(kCentre.x + 53, kCentre.y), kWhite) << "no head on a zero-length end";

    // Far ends, whose products leave 32 bits, still measure the offset.
    const LONG farLats[] = {Msec(50.0 + 10.0), Msec(50.0 - 10.0)};
    // Ten degrees are 100000 pixels, so the line spans 200000 each way, and a product such as
    // 200000 * 100000 is about ten times what 32 bits hold.
    const LONG farLongs[] = {Msec(70.0 - 10.0), Msec(70.0 + 10.0)};
    CUserPolyline diagonal(farLats, farLongs, 2);
    // The line falls at 45 degrees through the centre, so a point dx to the right of it is dx /
    // 1.414 away: 0.7 for 1 pixel, within the tolerance of 4, and 14.1 for 20 pixels, outside it.
    EXPECT_TRUE(diagonal.HitTest(POINT{kCentre.x + 1, kCentre.y}, nullptr, &projection, &mapper, 4));
    EXPECT_FALSE(diagonal.HitTest(POINT{kCentre.x + 20, kCentre.y}, nullptr, &projection, &mapper, 4));
}

TEST_F(DrawingTest, HatchedPolygonsAreOpaqueOrLetTheBackgroundThrough)
{
    const LONG lats[] = {LatMs(-20), LatMs(-20), LatMs(20), LatMs(20)};
    const LONG longs[] = {LongMs(-20), LongMs(20), LongMs(20), LongMs(-20)};
    // Five pixels inside the outline at 20, so that the black counted there comes from the
    // hatching and not from the border.
    const QRect inside(kCentre.x - 15, kCentre.y - 15, 30, 30);
    // Fill style 2 paints the fill colour between the hatch lines; 8 leaves what was there before.
    for (const SHORT fillStyle : {SHORT{2}, SHORT{8}}) {
        SCOPED_TRACE(fillStyle);
        CDrawStyle style;
        style.m_nFillStyle = fillStyle;
        style.m_nFillColor = RGB(0, 255, 0);
        style.m_nHatchColor = RGB(0, 0, 0);
        CUserPolygon polygon(lats, longs, 4);
        const QImage image = Draw([&](CDC& dc) {
            // The polygon has no style of its own and draws with the one lent to it. Begin readies
            // that style on the device context before the drawing and End undoes this after it;
            // the style has to last until then.
            style.Begin(&dc);
            polygon.LendStyle(&style);
            DrawObject(dc, polygon);
            style.End(&dc);
        });
        EXPECT_GT(Count(image, inside, kBlack), 0) << "hatch lines";
        if (fillStyle == 2) {
            EXPECT_EQ(Count(image, inside, kWhite), 0);
            EXPECT_GT(Count(image, inside, kGreen), 0);
        } else {
            EXPECT_GT(Count(image, inside, kWhite), 0) << "the background between the lines";
            EXPECT_EQ(Count(image, inside, kGreen), 0);
        }
    }
}

TEST_F(DrawingTest, ASelectedFigureIsOutlinedInRedWithinItsTracker)
{
    CDrawStyle style;
    // The style is given as the rectangle's own, so the black outline at first comes from it and
    // not from the engine.
    style.m_nLineWidth = 3;
    style.m_nFillStyle = 1;
    CUserRect rect(Near(-40, 30), Near(40, -30));
    rect.SetStyle(TRUE, style);
    QImage image = Draw([&](CDC& dc) { DrawObject(dc, rect); });
    // The left side of the rectangle, 40 pixels from the centre, is read before and after
    // selecting: the selection's red replaces the style's colour while it lasts.
    EXPECT_EQ(image.pixel(kCentre.x - 40, kCentre.y), kBlack);
    rect.SetSelected(TRUE);
    image = Draw([&](CDC& dc) { DrawObject(dc, rect); });
    EXPECT_EQ(image.pixel(kCentre.x - 40, kCentre.y), kRed);
    EXPECT_EQ(image.pixel(kCentre.x, kCentre.y), kWhite) << "outlines only";
}

// Figures whose vertices lie at the far corners of the range of positions,
// on a sheet so fine that each vertex lies beyond the 32-bit range of window
// pixels: picks and drags at the window's corners test their bounds and
// outlines without overflow (UndefinedBehaviorSanitizer watches).
TEST_F(DrawingTest, FarFiguresArePickedAtTheWindowsCornersWithoutOverflow)
{
    // This projection keeps growing with the degrees, without wrapping or limits: 39 degrees of
    // latitude, from 50 to 89, are already 390000 metres.
    const CMetreProjection projection;
    CMapCoord mapper(1.0, 10, 4.0, nullptr, nullptr);
    mapper.ExchangeRect(nullptr, CRect(0, 0, kWidth, kHeight));
    // Diagonals whose spans cover the whole range, a ring that encloses the window, short strokes
    // wholly on one far side, and a line with one end in view. Between them the differences,
    // products and bounds become large in different ways.
    const struct {
        const char* what;
        std::vector<LONG> latitudes;
        std::vector<LONG> longitudes;
    } figures[] = {
        {"the range's diagonal", {Msec(-90.0), Msec(90.0)}, {Msec(-180.0), Msec(180.0)}},
        {"the other diagonal", {Msec(90.0), Msec(-90.0)}, {Msec(-180.0), Msec(180.0)}},
        {"round the far corners", {Msec(-90.0), Msec(90.0), Msec(90.0), Msec(-90.0)},
         {Msec(-180.0), Msec(-180.0), Msec(180.0), Msec(180.0)}},
        {"a stroke far north-east", {Msec(89.0), Msec(89.0)}, {Msec(179.0), Msec(179.0) + 1}},
        {"a stroke far south-west", {Msec(-89.0), Msec(-89.0) + 1}, {Msec(-179.0), Msec(-179.0)}},
        {"from the window's centre far south", {Msec(50.0), Msec(-80.0)}, {Msec(70.0), Msec(70.0)}},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(f.what);
        const int count = static_cast<int>(f.latitudes.size());
        CUserPolyline line(f.latitudes.data(), f.longitudes.data(), count);
        CUserPolygon polygon(f.latitudes.data(), f.longitudes.data(), count);
        // Both kinds go through the calls of their common base; the casts give the braced list a
        // single element type.
        for (CUserPointFigure* figure : {static_cast<CUserPointFigure*>(&line), static_cast<CUserPointFigure*>(&polygon)}) {
            for (const POINT at : {POINT{0, 0}, POINT{kWidth - 1, 0}, POINT{0, kHeight - 1}, POINT{kWidth - 1, kHeight - 1}}) {
                figure->HitTestPointDC(at, nullptr, &projection, &mapper);
                // Four pixels square and partly outside the window, as a drag at its very corner
                // would be.
                const RECT dragged{at.x - 2, at.y - 2, at.x + 2, at.y + 2};
                figure->HitTestRectDC(&dragged, nullptr, &projection, &mapper);
                figure->HitTest(at, nullptr, &projection, &mapper, 4);
                // These four calls are made for their arithmetic: an overflow on the way is what
                // would fail here, whatever they answer.
                figure->GetDistance(at, &projection, &mapper);
            }
        }
    }
    const LONG downLats[] = {Msec(50.0), Msec(-80.0)};
    const LONG downLongs[] = {Msec(70.0), Msec(70.0)};
    CUserPolyline down(downLats, downLongs, 2);
    // The line runs straight down from the centre at x 200 and leaves the window at its last row,
    // 299, so the pick has to find it there although its other end is 130 degrees away.
    EXPECT_TRUE(down.HitTestPointDC(POINT{kWidth / 2, kHeight - 1}, nullptr, &projection, &mapper))
        << "a far figure is still picked where it crosses the window";
    EXPECT_TRUE(down.HitTest(POINT{kWidth / 2, kHeight - 1}, nullptr, &projection, &mapper, 4));
}

TEST(FigureGeometryTest, DistancesAndTolerances)
{
    // An empty chain has no distance; -1 says so, since a real one is never negative.
    EXPECT_EQ(ChainDistance(POINT{5, 5}, {}), -1.0);
    EXPECT_EQ(ChainDistance(POINT{3, 4}, {POINT{0, 0}}), 5.0);
    // The nearest segment decides: the first is 3 away, the second 5.
    EXPECT_EQ(ChainDistance(POINT{5, 3}, {POINT{0, 0}, POINT{10, 0}, POINT{10, 10}}), 3.0);
    // Both ends coincide, so there is no length to divide by and the distance to the point itself,
    // about 9.9, is taken.
    EXPECT_EQ(ChainDistance(POINT{7, 7}, {POINT{0, 0}, POINT{0, 0}}), std::hypot(7.0, 7.0)) << "a point segment";
}

// The result file as the search writes it: TAB-separated, CP932, CR LF.
class ResultFileTest : public OverlayTest {
protected:
    std::string Path(const char* name) const { return (m_folder / name).string(); }
    static void Write(const std::string& path, const std::string& bytes)
    {
        // The unnamed stream is closed at the end of the statement, so the bytes are in the file
        // before it is loaded. Binary mode keeps CR LF as written.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path)
    {
        // Binary as well, or the comparison byte for byte would miss a changed line end.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path m_folder = std::filesystem::path(::testing::TempDir()) / "results";
};

TEST_F(ResultFileTest, ASoundFileLoadsDrawsAndSavesBackByteForByte)
{
    std::filesystem::create_directories(m_folder);
    // The first line ends after its seventh field and the second has an eighth, the data. Saving
    // must not add a TAB to the line without data.
    const std::string bytes = Text("東京 駅").str() + "\t50/0/0\t70/0/0\t1\t0\t50/0/0\t70/0/0\r\n" +
                              Text("大阪").str() + "\t50/0/360\t69/59/0\t0\t1\t49/59/0\t70/0/720\tx y\r\n";
    Write(Path("result.txt"), bytes);
    CKivResultList& results = m_engine->GetResultList();
    results.SetPath(Path("result.txt").c_str());
    // Starts at -1, so that the 0 expected below must have been written by Load.
    int skipped = -1;
    ASSERT_TRUE(results.Load(&skipped));
    EXPECT_EQ(skipped, 0);
    ASSERT_EQ(results.GetCount(), 2);
    const auto* first = static_cast<const CMapShape*>(results.GetAt(0));
    EXPECT_EQ(first->GetText(), Text("東京 駅")) << "the blank is kept";
    EXPECT_EQ(static_cast<const CMapShape*>(results.GetAt(1))->GetData(), CString("x y"));

    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(kWhite);
    {
        CDC dc(&image);
        // The list draws its labels itself, with the same projection and mapper as single objects.
        results.Draw(&dc, m_engine->GetProjection(), m_engine->GetMapCoord());
    }
    EXPECT_EQ(image.pixel(kCentre.x + 6, kCentre.y), kRed) << "the first label's pointer at its point";

    // Saved under another name, so the bytes compared cannot be those of the file that was loaded.
    results.SetPath(Path("saved.txt").c_str());
    ASSERT_TRUE(results.Save());
    EXPECT_EQ(Read(Path("saved.txt")), bytes);
}

TEST_F(ResultFileTest, ADamagedFileLoadsWhatIsSoundAndCountsTheRest)
{
    std::filesystem::create_directories(m_folder);
    const std::string sound = "A\t50/0/0\t70/0/0\t1\t0\t50/0/0\t70/0/0\r\n";
    // Four bad lines between two sound ones: too few fields, a title of 300 bytes, 5000 bytes
    // without a field, and a longitude that is no number. The sound line at the end shows that
    // reading finds its place again after the overlong one.
    const std::string bytes = sound + "short\t50/0/0\r\n" + std::string(300, 'T') +
                              "\t50/0/0\t70/0/0\t1\t0\t50/0/0\t70/0/0\r\n" + std::string(5000, 'L') + "\r\n" +
                              "B\t50/0/0\tseventy\t1\t0\t50/0/0\t70/0/0\r\n" + sound;
    Write(Path("damaged.txt"), bytes);
    CKivResultList& results = m_engine->GetResultList();
    results.SetPath(Path("damaged.txt").c_str());
    int skipped = 0;
    // Damage does not make Load fail; the count of skipped lines is how the caller learns of it.
    ASSERT_TRUE(results.Load(&skipped));
    EXPECT_EQ(results.GetCount(), 2);
    EXPECT_EQ(skipped, 4);
    results.SetPath(Path("missing/none.txt").c_str());
    // A file that cannot be opened is a failure, unlike a damaged one. The count may be left out.
    EXPECT_FALSE(results.Load());
}

// Lines with blanks between their fields, or after them, load as they
// always have, the blanks after the data not kept; one whose title or data
// would have to hold a blank to read so is counted, not read shifted.
TEST_F(ResultFileTest, LinesWithBlanksBetweenTheirFieldsLoad)
{
    std::filesystem::create_directories(m_folder);
    // "New York" would put "York" where the latitude belongs, and "x y" has a blank within the
    // data: those two are counted. "Osaka Station" and "Kyoto Station" have TABs between their
    // fields, so the blank in the title does no harm.
    const std::string bytes = "Tokyo 50/0/0 70/0/0 1 0 50/0/0 70/0/0\r\n"
                              "Osaka Station\t50/0/0\t70/0/0\t1\t0\t50/0/0\t70/0/0 \r\n"
                              "New York 50/0/0 70/0/0 1 0 50/0/0 70/0/0\r\n"
                              "Kobe 50/0/0 70/0/0 1 1 50/0/0 70/0/720 x y\r\n"
                              "Nara 50/0/0 70/0/0 0 1 50/0/0 70/0/720 x\r\n"
                              "Kyoto Station\t50/0/0\t70/0/0\t1\t0\t50/0/0\t70/0/0\thttp://x/a  \r\n";
    Write(Path("blanks.txt"), bytes);
    CKivResultList& results = m_engine->GetResultList();
    results.SetPath(Path("blanks.txt").c_str());
    int skipped = -1;
    ASSERT_TRUE(results.Load(&skipped));
    EXPECT_EQ(skipped, 2);
    std::vector<std::string> read;
    for (int i = 0; i < results.GetCount(); ++i) {
        const auto* shape = static_cast<const CMapShape*>(results.GetAt(i));
        // The bar between title and data shows an empty data field, as in "Tokyo|", and would show
        // a blank left at the end of either.
        read.push_back(std::string(shape->GetText().view()) + "|" + std::string(shape->GetData().view()));
    }
    EXPECT_EQ(read, (std::vector<std::string>{"Tokyo|", "Osaka Station|", "Nara|x", "Kyoto Station|http://x/a"}));
}

TEST_F(ResultFileTest, ASaveThatFailsLeavesTheOldFile)
{
    std::filesystem::create_directories(m_folder);
    Write(Path("kept.txt"), "old\r\n");
    // One entry, so that there is something to write.
    m_engine->AddResultText(50.0, 70.0, "new");
    CKivResultList& results = m_engine->GetResultList();
    results.SetPath(Path("kept.txt").c_str());
    // Saving goes through a temporary file that replaces the old one only when complete. The
    // failure is set for the whole process and has to be lifted with -1 before other tests save;
    // EXPECT rather than ASSERT on the save makes sure that line is reached.
    platform::files::testing::FailTemporaryFilesAfter(10);
    EXPECT_FALSE(results.Save());
    platform::files::testing::FailTemporaryFilesAfter(-1);
    EXPECT_EQ(Read(Path("kept.txt")), "old\r\n");
}

TEST_F(OverlayTest, TheClipboardGetsTheViewsPictureOrTheStepThatFailedIsShown)
{
    // Takes the place of real message boxes while it lives, which would wait for a user, and keeps
    // their texts.
    const wintest::MessageBoxRecorder shown;
    const CRect client(0, 0, kWidth, kHeight);
    ASSERT_TRUE(m_engine->CopyToClipboard(client));
    EXPECT_TRUE(shown.Texts().empty());
    // The same picture asked for directly, to compare with. This block belongs to the test, which
    // frees it below; the one from GetClipboardData stays the clipboard's and is only unlocked.
    const HGLOBAL expected = m_view->GetMapDib(&client);
    ASSERT_NE(expected, HGLOBAL{0});
    ASSERT_TRUE(OpenClipboard(0));
    const HANDLE copied = GetClipboardData(CF_DIB);
    ASSERT_NE(copied, HANDLE{0});
    // Equal sizes are required before the comparison, which would otherwise read past the shorter
    // block.
    ASSERT_EQ(GlobalSize(copied), GlobalSize(expected));
    EXPECT_EQ(std::memcmp(GlobalLock(copied), GlobalLock(expected), GlobalSize(expected)), 0);
    GlobalUnlock(copied);
    GlobalUnlock(expected);
    GlobalFree(expected);

    // Held open by another: refused with the first message.
    EXPECT_FALSE(m_engine->CopyToClipboard(client));
    CloseClipboard();
    // Exactly one message: the copy that succeeded showed none, and the refused one stopped at its
    // first step.
    EXPECT_EQ(shown.Texts(), std::vector<std::string>{"クリップボードのオープンに失敗しました。"});
}

} // namespace
