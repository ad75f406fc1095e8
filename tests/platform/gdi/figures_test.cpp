/*
 * Draws lines, polygons, ellipses, regions and icons on small in-memory images through a CDC and
 * reads the pixels back to compare them with exact colours. A test makes an image, ties a context
 * to its address, selects pens or brushes and draws. The image is declared before its context, so
 * it outlives it. The expectations are tied to pixel positions, so moving a figure or resizing a
 * canvas means working the numbers out again. No images or contexts are shared between tests; only
 * the constants and small helpers are.
 */
#include "support/imagecheck.h"

#include "platform/core/rect.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/imagelist.h"
#include "platform/gdi/rgn.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>

namespace {

// QRgb keeps red in the high colour byte, COLORREF in the low one, so kRed and kRedColor are
// different numbers for one colour. The first kind is for reading pixels, the second for pens and
// brushes. The alpha byte is 0xFF because an RGB32 image reports its pixels as opaque.
constexpr QRgb kBackground = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr COLORREF kRedColor = RGB(255, 0, 0);
constexpr COLORREF kBlueColor = RGB(0, 0, 255);

QImage Canvas(int width, int height)
{
    // A new QImage has undefined contents, so it must be filled before any pixel is compared.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

// A row of the image as '#' for the colour and '.' for anything else.
std::string Row(const QImage& image, int y, int from, int to, QRgb color)
{
    std::string row;
    // The end is exclusive: from 0 to 30 gives 30 characters, matching the length of the expected
    // strings.
    for (int x = from; x < to; ++x)
        row += image.pixel(x, y) == color ? '#' : '.';
    return row;
}

TEST(Pen, StylesDrawTheirDashesOnlyOnePixelWide)
{
    struct Case { int style; int width; const char* row; };
    // Except for PS_DOT, which repeats every 6 pixels, the broken patterns repeat every 24:
    // PS_DASH is 18 on and 6 off, PS_DASHDOT 9 on, 6 off, 3 on, 6 off. A row of 30 therefore also
    // shows the first 6 pixels of the next round.
    const Case cases[] = {
        {PS_SOLID, 1, "##############################"},
        {PS_DASH, 1, "##################......######"},
        {PS_DOT, 1, "###...###...###...###...###..."},
        {PS_DASHDOT, 1, "#########......###......######"},
        {PS_DASHDOTDOT, 1, "#########...###...###...######"},
        {PS_DASH, 2, "##############################"},  // wider: solid
        {PS_NULL, 1, ".............................."},
    };
    for (const Case& c : cases) {
        QImage image = Canvas(40, 10);
        CDC dc(&image);
        CPen pen(c.style, c.width, kRedColor);
        ASSERT_TRUE(pen.IsCreated()) << c.style;
        dc.SelectObject(&pen);
        dc.MoveTo(0, 5);
        // Must succeed for PS_NULL too, although that pen leaves no pixel.
        ASSERT_TRUE(dc.LineTo(30, 5));
        EXPECT_EQ(Row(image, 5, 0, 30, kRed), c.row) << "style " << c.style << " width " << c.width;
    }
    CPen unknown;
    EXPECT_FALSE(unknown.CreatePen(6, 1, 0));
}

TEST(Pen, ALineLeavesOutItsEndPointAndMovesTheCurrentPosition)
{
    QImage image = Canvas(20, 10);
    CDC dc(&image);
    CPen pen(PS_SOLID, 1, kRedColor);
    dc.SelectObject(&pen);
    EXPECT_EQ(dc.MoveTo(2, 3), CPoint(0, 0));
    dc.LineTo(10, 3);
    // Columns 2 to 9 are red, 8 pixels. This has to be read before the next line, which starts at
    // (10, 3) and paints the pixel left out here.
    EXPECT_EQ(Row(image, 3, 0, 12, kRed), "..########..");
    dc.LineTo(10, 8);
    EXPECT_EQ(image.pixel(10, 7), kRed);
    EXPECT_NE(image.pixel(10, 8), kRed) << "the end point is left out";
    // MoveTo returns the position it replaces, which shows that LineTo stopped at (10, 8) even
    // though that pixel was not painted.
    EXPECT_EQ(dc.MoveTo(0, 0), CPoint(10, 8));

    QImage wide = Canvas(20, 10);
    CDC wideDC(&wide);
    CPen thick(PS_SOLID, 3, kRedColor);
    wideDC.SelectObject(&thick);
    const POINT line[] = {{3, 5}, {15, 5}};
    ASSERT_TRUE(wideDC.Polyline(line, 2));
    // A width of 3 centred on row 5 covers rows 4 to 6. Column 9 is midway, away from the shape of
    // the line's ends.
    for (const int y : {4, 5, 6})
        EXPECT_EQ(wide.pixel(9, y), kRed) << y;
    EXPECT_NE(wide.pixel(9, 3), kRed);
    EXPECT_FALSE(wideDC.Polyline(line, 1)) << "one point is no line";
}

TEST(Pen, TheNotMixInvertsWhatLiesBeneathOnceSoThatASecondDrawingRemovesIt)
{
    // Two colours beneath, so that the inverse is not one fixed colour; a
    // closed outline, whose corners and ends meet, is inverted only once.
    QImage image = Canvas(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            image.setPixel(x, y, kBlue);
    // QImage shares its data until one copy is written to, so this keeps the pixels as they are
    // before drawing.
    const QImage before = image;
    CDC dc(&image);
    CPen pen(PS_SOLID, 2, kRedColor);
    dc.SelectObject(&pen);
    EXPECT_EQ(dc.SetROP2(R2_NOT), R2_COPYPEN);
    // Polyline does not close a figure itself, so the first point is repeated. The top edge runs
    // from x = 5 to 30 and crosses from white to blue at x = 20.
    const POINT outline[] = {{5, 5}, {30, 5}, {30, 25}, {5, 25}, {5, 5}};
    ASSERT_TRUE(dc.Polyline(outline, 5));
    EXPECT_EQ(image.pixel(10, 5), 0xFF000000u) << "white inverted, whatever the pen's colour";
    EXPECT_EQ(image.pixel(25, 5), 0xFFFFFF00u) << "blue inverted";
    // A corner inverted twice would be back at its old colour, so a mere difference proves a
    // single inversion. The pen is 2 wide, hence the pixels at 4 and 29 beside those at 5 and 30.
    for (const QPoint corner : {QPoint(5, 5), QPoint(4, 4), QPoint(30, 25), QPoint(29, 24)})
        EXPECT_NE(image.pixel(corner), before.pixel(corner)) << corner.x() << "," << corner.y();
    EXPECT_EQ(image.pixel(15, 15), before.pixel(15, 15)) << "the inside is left";
    ASSERT_TRUE(dc.Polyline(outline, 5));
    EXPECT_EQ(image, before) << SavedAs(image, "not-mix-twice");

    // Logical units are device units: no context maps them.
    POINT point{7, -3};
    dc.DPtoLP(&point);
    EXPECT_EQ(CPoint(point), CPoint(7, -3));
}

TEST(Figures, PolygonFillsByTheFillModeAndOutlinesWithThePen)
{
    // A five-pointed star drawn in one stroke: its middle is crossed twice.
    const POINT star[] = {{20, 2}, {32, 38}, {2, 15}, {38, 15}, {8, 38}};
    struct Case { int mode; bool middleFilled; };
    for (const Case c : {Case{ALTERNATE, false}, Case{WINDING, true}}) {
        QImage image = Canvas(40, 40);
        CDC dc(&image);
        CBrush brush(kBlueColor);
        dc.SelectObject(&brush);
        // Without an outline, any blue or white pixel read below is due to the fill alone.
        dc.SelectStockObject(NULL_PEN);
        // The setter returns the former mode. It is ALTERNATE in both rounds because each round
        // has a new context.
        EXPECT_EQ(dc.SetPolyFillMode(c.mode), ALTERNATE);
        ASSERT_TRUE(dc.Polygon(star, 5));
        EXPECT_EQ(image.pixel(20, 22) == kBlue, c.middleFilled) << SavedAs(image, "star");
        EXPECT_EQ(image.pixel(20, 8), kBlue) << "a point of the star";
        EXPECT_EQ(image.pixel(2, 38), kBackground);
    }

    QImage image = Canvas(40, 40);
    CDC dc(&image);
    CPen pen(PS_SOLID, 1, kRedColor);
    dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    const POINT triangle[] = {{5, 5}, {35, 5}, {5, 35}};
    dc.Polygon(triangle, 3);
    EXPECT_EQ(image.pixel(20, 5), kRed) << "the outline";
    // The edge from (5, 35) to (5, 5) is not in the array; Polygon adds it.
    EXPECT_EQ(image.pixel(5, 20), kRed) << "closed back to the first point";
    EXPECT_EQ(image.pixel(12, 12), kBackground) << "a hollow brush fills nothing";
    EXPECT_FALSE(dc.Polygon(triangle, 1));
}

TEST(Figures, EllipseLiesInsideItsRectangle)
{
    QImage image = Canvas(40, 30);
    CDC dc(&image);
    CPen pen(PS_SOLID, 1, kRedColor);
    CBrush brush(kBlueColor);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    ASSERT_TRUE(dc.Ellipse(10, 5, 31, 26));
    EXPECT_EQ(image.pixel(20, 15), kBlue) << "filled";
    EXPECT_EQ(image.pixel(20, 5), kRed) << "the top of the outline";
    EXPECT_EQ(image.pixel(11, 6), kBackground) << "the corner of the rectangle";
    // The right and bottom edges are exclusive: 10 to 31 and 5 to 26 give 21 by 21 pixels, the
    // last at (30, 25).
    EXPECT_EQ(BoundsOf(image, kRed), QRect(10, 5, 21, 21));
}

TEST(Figures, FillRectCoversTheRectangleWhateverTheMix)
{
    QImage image = Canvas(20, 20);
    image.fill(0xFF00FF00);
    CDC dc(&image);
    // This mix ORs the colour with what lies beneath. On the green ground, red would turn yellow
    // if FillRect obeyed it, and no pure red would be found.
    dc.SetROP2(R2_MERGEPEN);
    CBrush brush(kRedColor);
    const CRect rect(4, 4, 10, 8);
    dc.FillRect(&rect, &brush);
    EXPECT_EQ(BoundsOf(image, kRed), QRect(4, 4, 6, 4));
    dc.FillRect(&rect, static_cast<CBrush*>(GetStockObject(NULL_BRUSH)));
    // Still the 6 x 4 pixels of the first fill.
    EXPECT_EQ(CountOf(image, kRed), 24) << "a hollow brush fills nothing";
}

TEST(Regions, PolygonRegionsArePaintedAndFramed)
{
    const POINT triangle[] = {{0, 0}, {20, 0}, {0, 20}};
    CRgn region;
    ASSERT_TRUE(region.CreatePolygonRgn(triangle, 3, ALTERNATE));
    CRect box;
    // The return value is the kind of region: a triangle's slanted side cannot be made of one
    // rectangle.
    EXPECT_EQ(region.GetRgnBox(&box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    CRgn tooFew;
    EXPECT_FALSE(tooFew.CreatePolygonRgn(triangle, 2, ALTERNATE));

    QImage image = Canvas(30, 30);
    CDC dc(&image);
    CBrush brush(kBlueColor);
    dc.SelectObject(&brush);
    ASSERT_TRUE(dc.PaintRgn(&region));
    EXPECT_EQ(image.pixel(3, 3), kBlue);
    // Inside the bounding box but beyond the slanted side, where x + y is 20, so painting the box
    // instead of the region would fail here.
    EXPECT_EQ(image.pixel(15, 15), kBackground);

    QImage framed = Canvas(20, 20);
    CDC frameDC(&framed);
    CRgn rect;
    rect.CreateRectRgn(2, 2, 12, 10);
    CBrush red(kRedColor);
    // The frame lies within the region, which covers columns 2 to 11 and rows 2 to 9. Row 5 thus
    // has 2 red pixels, 6 untouched and 2 red, and row 10 is empty.
    ASSERT_TRUE(frameDC.FrameRgn(&rect, &red, 2, 1));
    EXPECT_EQ(Row(framed, 2, 0, 14, kRed), "..##########..") << "top edge, 1 high";
    EXPECT_EQ(Row(framed, 5, 0, 14, kRed), "..##......##..") << "sides, 2 wide";
    EXPECT_EQ(Row(framed, 9, 0, 14, kRed), "..##########..");
    EXPECT_EQ(Row(framed, 10, 0, 14, kRed), "..............");
}

// A 4 x 4 icon: a red left half, a blue right half with its top-right pixel
// left out by the mask.
QImage IconPicture()
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, x < 2 ? kRed : kBlue);
    // The alpha is low but not zero, so blending this white pixel would tint the ground; the
    // drawing test expects the ground unchanged there.
    picture.setPixel(3, 0, 0x40FFFFFF);
    return picture;
}

TEST(Icons, DrawWithTheirMaskAtTheirSizeOrStretched)
{
    const HICON icon = CreateIconFromImage(IconPicture());
    ASSERT_NE(icon, 0u);
    QImage image = Canvas(20, 10);
    image.fill(0xFF00FF00);
    CDC dc(&image);
    // A width and height of 0 mean the icon's own size, so it covers columns 1 to 4, of which
    // column 4 is masked in the top row.
    ASSERT_TRUE(dc.DrawIconEx(1, 1, icon, 0, 0, DI_NORMAL));
    EXPECT_EQ(Row(image, 1, 0, 6, kRed), ".##...");
    EXPECT_EQ(Row(image, 1, 0, 6, kBlue), "...#..");
    EXPECT_EQ(image.pixel(4, 1), 0xFF00FF00) << "masked out";
    // Doubling turns each icon pixel into a 2 x 2 block, so the masked one leaves columns 16 and
    // 17 open in rows 0 and 1.
    ASSERT_TRUE(dc.DrawIconEx(10, 0, icon, 8, 8, DI_NORMAL));
    EXPECT_EQ(Row(image, 5, 10, 18, kRed), "####....");
    EXPECT_EQ(Row(image, 0, 10, 18, kBlue), "....##..") << "the masked pixel stretched too";
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(dc.DrawIconEx(1, 1, icon, 0, 0, DI_NORMAL)) << "no icon any more";
}

TEST(Icons, AnImageListDrawsAnIconBlendedWithTheSelectionColour)
{
    const HICON icon = CreateIconFromImage(IconPicture());
    CImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_MASK, 1, 0));
    // An index of -1 appends, and the result is the new image's index.
    EXPECT_EQ(list.Replace(-1, icon), 0);
    EXPECT_EQ(list.Replace(3, icon), -1) << "beyond the images";
    EXPECT_EQ(list.Replace(-1, 0), -1) << "no icon";
    QImage image = Canvas(10, 10);
    CDC dc(&image);
    ASSERT_TRUE(list.Draw(&dc, 0, POINT{0, 0}, ILD_NORMAL));
    EXPECT_EQ(image.pixel(0, 0), kRed);
    ASSERT_TRUE(list.Draw(&dc, 0, POINT{5, 5}, ILD_BLEND50));
    // Navy is (0, 0, 128): half of each colour gives 255 / 2 = 127 rounded down for red, and 128 /
    // 2 = 64 for blue.
    EXPECT_EQ(image.pixel(5, 5), qRgb(127, 0, 64)) << "red half and half with navy";
    // Drawn at (5, 5), the icon's masked pixel (3, 0) falls on (8, 5); neither the icon nor the
    // blend colour may reach it.
    EXPECT_EQ(image.pixel(8, 5), kBackground) << "the mask still holds";
    // The list holds one image, so index 1 is already past the end.
    EXPECT_FALSE(list.Draw(&dc, 1, POINT{0, 0}, ILD_NORMAL));
    list.DeleteImageList();
    DestroyIcon(icon);
}

} // namespace
