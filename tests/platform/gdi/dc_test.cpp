/*
 * Draws with CDC on small in-memory images and compares the resulting pixels, clip boxes and
 * return values with expected ones. Canvas supplies a surface in a known background colour,
 * GreyDib a source bitmap whose indices become grey levels, and Indices turns the drawn surface
 * back into text rows, so that many expectations can be read as little pictures. Tables of cases
 * usually build a new surface and context for each row, because clip, origin and selected objects
 * stay with a context. The clip-region steps are the exception: there each step works on what the
 * one before it left.
 */
#include "platform/core/rect.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/rgn.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace {

// The alpha byte is set because a pixel read from an RGB32 image comes back opaque; without it no
// comparison with the background would match.
constexpr QRgb kBackground = 0xFF102030;

QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

// An 8-bit bitmap whose colour i is grey level 16 x i, so that a drawn
// pixel tells which index it came from.
struct GreyDib {
    // Rows come bottom row first and already padded to 4 bytes. The height follows from the data:
    // width 3 gives a stride of 4, so 8 bytes are 2 rows. A byte count that is no multiple of the
    // stride would lose its remainder.
    GreyDib(int width, std::vector<BYTE> bottomUpRows) : bits(std::move(bottomUpRows))
    {
        const int stride = (width + 3) & ~3;
        info.bmiHeader = {40, width, static_cast<LONG>(bits.size()) / stride, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
        for (int i = 0; i < 256; ++i) {
            // The cast wraps at 256, so index 16 is black again like index 0. Only indices 0 to 15
            // can be told apart, and the tests stay within them.
            const BYTE level = static_cast<BYTE>(16 * i);
            info.bmiColors[i] = {level, level, level, 0};
        }
    }
    BITMAPINFO info{};
    std::vector<BYTE> bits;
};

// The image as rows of characters: '.' for the background, else the index
// of the grey level drawn there.
std::vector<std::string> Indices(const QImage& image)
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The whole pixel is compared with the background first: its red is 0x10, which alone
            // would read as '1'. A grey of 112 gives 112 / 16 = 7, so '7'.
            row += pixel == kBackground ? '.' : static_cast<char>('0' + qRed(pixel) / 16);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(DC, ClipRegionShrinksAndIsReportedBack)
{
    QImage image = Canvas(40, 30);
    CDC dc(&image);
    struct Step {
        enum { intersect, exclude } operation;
        CRect rect;
        int expectKind;
        CRect expectBox;
    };
    // The steps build on each other. Cutting columns 10 to 19 out of 5 to 34 leaves two pieces, so
    // the kind is complex while the box stays the same; removing the left piece makes the region a
    // single rectangle again, from 20 to 35.
    const Step steps[] = {
        {Step::intersect, {35, 25, 5, 5}, SIMPLEREGION, {5, 5, 35, 25}},    // corners put in order
        {Step::exclude, {10, 5, 20, 25}, COMPLEXREGION, {5, 5, 35, 25}},    // a band cut out of the middle
        {Step::exclude, {5, 5, 10, 25}, SIMPLEREGION, {20, 5, 35, 25}},
        {Step::exclude, {30, 0, 50, 40}, SIMPLEREGION, {20, 5, 30, 25}},    // beyond the surface too
        {Step::intersect, {0, 0, 25, 30}, SIMPLEREGION, {20, 5, 25, 25}},
        {Step::exclude, {0, 0, 40, 30}, NULLREGION, {0, 0, 0, 0}},
    };
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 40, 30)) << "without a clip region the whole surface";
    for (const Step& step : steps) {
        const int kind = step.operation == Step::intersect ? dc.IntersectClipRect(&step.rect)
                                                           : dc.ExcludeClipRect(&step.rect);
        EXPECT_EQ(kind, step.expectKind) << step.rect.left << "," << step.rect.top;
        EXPECT_EQ(dc.GetClipBox(&box), step.expectKind);
        EXPECT_EQ(box, step.expectBox) << step.rect.left << "," << step.rect.top;
    }

    // The last step left an empty region. Passing null drops it, so the whole surface is open
    // again before a region is selected.
    EXPECT_EQ(dc.SelectClipRgn(nullptr), SIMPLEREGION);
    CRgn beyond;
    beyond.CreateRectRgn(-10, 12, 100, 18);
    EXPECT_EQ(dc.SelectClipRgn(&beyond), SIMPLEREGION);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 12, 40, 18)) << "a selected region is kept within the surface";
    // The caller's region is deleted while it is selected; the box must stay, since the clip may
    // not depend on the caller's object.
    beyond.DeleteObject();
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 12, 40, 18)) << "the context keeps a copy of the region";
}

TEST(DC, RectVisibleExcludesRightAndBottomEdges)
{
    QImage image = Canvas(40, 30);
    CDC dc(&image);
    dc.IntersectClipRect(10, 10, 20, 20);
    struct Case { CRect rect; bool visible; };
    // The clip covers pixels 10 to 19 each way. {0, 0, 11, 11} reaches pixel (10, 10) and is
    // visible, while {0, 0, 10, 10} ends at pixel 9 and is not.
    const Case cases[] = {
        {{0, 0, 10, 10}, false},   // touches the corner only
        {{0, 0, 11, 11}, true},
        {{20, 10, 30, 20}, false},  // starts at the excluded right edge
        {{19, 19, 30, 30}, true},
        {{15, 15, 15, 18}, false},  // empty
        {{25, 25, 12, 12}, true},   // reversed corners
    };
    for (const Case& c : cases)
        EXPECT_EQ(dc.RectVisible(&c.rect), c.visible ? TRUE : FALSE) << c.rect.left << "," << c.rect.top;
}

TEST(DC, StretchDIBitsTakesTheSourcePixelUnderEachDestinationPixel)
{
    // Width 3: rows are padded to 4 bytes. Bottom row 1 2 3, top row 4 5 6.
    const GreyDib dib(3, {1, 2, 3, 0, 4, 5, 6, 0});
    struct Case {
        CRect dest;
        CRect source;  // rows counted from the bottom
        std::vector<std::string> expect;
    };
    // Each destination pixel takes the source pixel under its centre. Three columns squeezed into
    // two have centres at 0.75 and 2.25, so columns 0 and 2 are taken: "13". Two rows squeezed
    // into one have the centre at exactly 1.0, which falls to the lower row, hence "22" and not
    // "55".
    const Case cases[] = {
        {{1, 1, 4, 3}, {0, 0, 3, 2}, {"......", ".456..", ".123..", "......"}},
        {{0, 0, 6, 4}, {0, 0, 3, 2}, {"445566", "445566", "112233", "112233"}},
        {{2, 1, 4, 2}, {1, 1, 3, 2}, {"......", "..56..", "......", "......"}},  // the top row's right part
        {{0, 2, 2, 3}, {0, 0, 3, 1}, {"......", "......", "13....", "......"}},  // squeezed: pixel centres
        {{4, 0, 6, 1}, {1, 0, 2, 2}, {"....22", "......", "......", "......"}},  // squeezed rows
    };
    for (const Case& c : cases) {
        QImage image = Canvas(6, 4);
        CDC dc(&image);
        const int rows = dc.StretchDIBits(c.dest.left, c.dest.top, c.dest.Width(), c.dest.Height(), c.source.left,
                                          c.source.top, c.source.Width(), c.source.Height(), dib.bits.data(),
                                          &dib.info, DIB_RGB_COLORS, SRCCOPY);
        // The result counts source rows, not the rows drawn: two rows squeezed into one still
        // return 2.
        EXPECT_EQ(rows, c.source.Height());
        EXPECT_EQ(Indices(image), c.expect) << c.dest.left << "," << c.dest.top;
    }
}

// A 24-bit picture, given by its header alone: blue, green, red, rows
// padded to 4 bytes and counted from the bottom.
TEST(DC, StretchDIBitsDrawsTrueColourBitmaps)
{
    BITMAPINFOHEADER header{40, 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const BYTE bits[] = {255, 0, 0, 0, 255, 0, 0, 0,   // bottom: blue, green
                         0, 0, 255, 9, 9, 9, 0, 0};    // top: red, grey
    QImage image = Canvas(4, 2);
    CDC dc(&image);
    // The cast from a bare header works because 24-bit pixels carry their own colour and need no
    // table after the header. Stretching 2 columns to 4 draws each source pixel twice.
    EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 2, 0, 0, 2, 2, bits, reinterpret_cast<const BITMAPINFO*>(&header),
                               DIB_RGB_COLORS, SRCCOPY),
              2);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(3, 0), qRgb(9, 9, 9));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(2, 1), qRgb(0, 255, 0));
    // Source row 1 counts from the bottom, so this is the top row's grey pixel. It lands on (1,
    // 0), which was red until now.
    EXPECT_EQ(dc.StretchDIBits(1, 0, 1, 1, 1, 1, 1, 1, bits, reinterpret_cast<const BITMAPINFO*>(&header),
                               DIB_RGB_COLORS, SRCCOPY),
              1);
    EXPECT_EQ(image.pixel(1, 0), qRgb(9, 9, 9));
}

// The same picture in a memory context's bitmap, rows from the top, stretched
// as StretchDIBits stretches it; the source rectangle's rows count from the
// top here.
TEST(DC, StretchBltTakesThePixelsStretchDIBitsTakes)
{
    const GreyDib dib(3, {1, 2, 3, 0, 4, 5, 6, 0});
    CDC screen;
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 3, 2));
    // Row 0 is the top row here, so it gets 4 5 6, while the DIB lists its bottom row 1 2 3 first.
    // The two sources show the same picture.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            bitmap.GetImage()->setPixel(x, y, qRgb(16 * (y == 0 ? 4 + x : 1 + x), 16 * (y == 0 ? 4 + x : 1 + x),
                                                   16 * (y == 0 ? 4 + x : 1 + x)));
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    memory.SelectObject(&bitmap);
    const CRect dests[] = {{1, 1, 4, 3}, {0, 0, 6, 4}, {0, 2, 2, 3}, {4, 0, 6, 1}, {1, 0, 6, 3}};
    const CRect sources[] = {{0, 0, 3, 2}, {1, 1, 3, 2}, {0, 0, 3, 1}, {1, 0, 2, 2}};
    for (const CRect& dest : dests) {
        for (const CRect& source : sources) {
            QImage expected = Canvas(6, 4);
            QImage stretched = Canvas(6, 4);
            CDC expectedDC(&expected);
            CDC stretchedDC(&stretched);
            // Both surfaces lose the same pixel, (2, 1), so the comparison also covers stretching
            // through a clip region with a hole.
            for (CDC* dc : {&expectedDC, &stretchedDC})
                dc->ExcludeClipRect(2, 1, 3, 2);
            expectedDC.StretchDIBits(dest.left, dest.top, dest.Width(), dest.Height(), source.left, source.top,
                                     source.Width(), source.Height(), dib.bits.data(), &dib.info, DIB_RGB_COLORS,
                                     SRCCOPY);
            // Turns a row counted from the bottom into one counted from the top of a picture 2
            // rows high: the source {1, 1, 3, 2} starts at 2 - 2 = 0, and {0, 0, 3, 1} at 2 - 1 =
            // 1.
            EXPECT_TRUE(stretchedDC.StretchBlt(dest.left, dest.top, dest.Width(), dest.Height(), &memory, source.left,
                                               2 - source.bottom, source.Width(), source.Height(), SRCCOPY));
            EXPECT_EQ(Indices(stretched), Indices(expected)) << dest.left << "," << dest.right << " from "
                                                             << source.left << "," << source.top;
        }
    }
    QImage image = Canvas(6, 4);
    CDC dc(&image);
    // Columns 1 to 3 are asked of a bitmap that ends at column 2. The three refused calls share
    // one surface, which must still be blank at the end.
    EXPECT_FALSE(dc.StretchBlt(0, 0, 4, 4, &memory, 1, 0, 3, 2, SRCCOPY)) << "beyond the source";
    EXPECT_FALSE(dc.StretchBlt(0, 0, 0, 4, &memory, 0, 0, 3, 2, SRCCOPY)) << "empty";
    EXPECT_FALSE(dc.StretchBlt(0, 0, 4, 4, &memory, 0, 0, 3, 2, 0x00EE0086)) << "another raster operation";
    EXPECT_TRUE(image == Canvas(6, 4));
}

TEST(DC, RestoreDCTakesBackTheClipModesAndObjectsSavedAtThatDepth)
{
    QImage image = Canvas(40, 30);
    CDC dc(&image);
    CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
    CRect box;
    EXPECT_FALSE(dc.RestoreDC(-1)) << "nothing saved";
    EXPECT_EQ(dc.SaveDC(), 1);  // whole surface, defaults
    dc.IntersectClipRect(5, 5, 35, 25);
    // The pen selected before is kept, so that the end of the test can check that the outermost
    // state brings back that very object.
    CPen* const stock = dc.SelectObject(&pen);
    dc.SetTextColor(RGB(9, 9, 9));
    EXPECT_EQ(dc.SaveDC(), 2);  // clipped, the pen, the colour
    dc.IntersectClipRect(10, 10, 20, 20);
    dc.SetROP2(R2_NOT);
    dc.SetWindowOrg(3, 4);
    EXPECT_EQ(dc.SaveDC(), 3);

    ASSERT_TRUE(dc.RestoreDC(-1));
    dc.GetClipBox(&box);
    // The clip was set at 10 to 20 while the origin was still (0, 0). With the origin at (3, 4)
    // the same pixels read as 13 to 23 across and 14 to 24 down.
    EXPECT_EQ(box, CRect(13, 14, 23, 24)) << "the third state, in logical units";
    // A positive number names a depth. Depth 2 was saved before the drawing mode and the origin
    // changed, so both are back at their defaults, but the pen and text colour chosen earlier
    // remain.
    ASSERT_TRUE(dc.RestoreDC(2));
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(5, 5, 35, 25));
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(0, 0));
    EXPECT_EQ(dc.GetCurrentObject(OBJ_PEN), &pen);
    EXPECT_EQ(dc.GetTextColor(), RGB(9, 9, 9));
    EXPECT_FALSE(dc.RestoreDC(2)) << "a state is taken back once";
    // Depths 3 and 2 are used up, so -1, the latest state still saved, now means depth 1.
    ASSERT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 40, 30)) << "no clip region again";
    EXPECT_EQ(dc.GetCurrentObject(OBJ_PEN), stock);
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_FALSE(dc.RestoreDC(-1));
}

TEST(DC, StretchDIBitsDrawsOnlyInsideTheClipRegion)
{
    const GreyDib dib(4, std::vector<BYTE>(16, 7));
    QImage image = Canvas(6, 4);
    CDC dc(&image);
    dc.ExcludeClipRect(1, 1, 3, 3);
    // The return value still counts four source rows although the clip kept some pixels from being
    // drawn.
    EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 4, 0, 0, 4, 4, dib.bits.data(), &dib.info, DIB_RGB_COLORS, SRCCOPY), 4);
    EXPECT_EQ(Indices(image), (std::vector<std::string>{"7777..", "7..7..", "7..7..", "7777.."}));
}

TEST(DC, StretchDIBitsRefusesWhatItCannotDraw)
{
    struct Case {
        const char* why;
        int destWidth, xSrc, ySrc, srcWidth, srcHeight;
        WORD bitCount;
        LONG height;
        UINT usage;
        DWORD rop;
    };
    // Each row spoils one thing in a call that could otherwise be drawn. In the first, columns 3
    // and 4 are asked of a bitmap 4 wide, so 3 + 2 = 5 passes its edge.
    const Case cases[] = {
        {"source beyond the right edge", 2, 3, 0, 2, 2, 8, 4, DIB_RGB_COLORS, SRCCOPY},
        {"source beyond the top", 2, 0, 3, 2, 2, 8, 4, DIB_RGB_COLORS, SRCCOPY},
        {"negative source origin", 2, -1, 0, 2, 2, 8, 4, DIB_RGB_COLORS, SRCCOPY},
        {"mirrored", -2, 0, 0, 2, 2, 8, 4, DIB_RGB_COLORS, SRCCOPY},
        {"empty source", 2, 0, 0, 0, 2, 8, 4, DIB_RGB_COLORS, SRCCOPY},
        {"no such bit count", 2, 0, 0, 2, 2, 7, 4, DIB_RGB_COLORS, SRCCOPY},
        {"no rows", 2, 0, 0, 2, 2, 8, 0, DIB_RGB_COLORS, SRCCOPY},
        {"palette indices", 2, 0, 0, 2, 2, 8, 4, DIB_PAL_COLORS, SRCCOPY},
        {"another raster operation", 2, 0, 0, 2, 2, 8, 4, DIB_RGB_COLORS, 0x00EE0086},
    };
    for (const Case& c : cases) {
        GreyDib dib(4, std::vector<BYTE>(16, 1));
        // The constructor fills in 8 bits and a height worked out from the data, so the case's
        // values have to be written over the header afterwards.
        dib.info.bmiHeader.biBitCount = c.bitCount;
        dib.info.bmiHeader.biHeight = c.height;
        QImage image = Canvas(4, 4);
        CDC dc(&image);
        EXPECT_EQ(dc.StretchDIBits(0, 0, c.destWidth, 2, c.xSrc, c.ySrc, c.srcWidth, c.srcHeight, dib.bits.data(),
                                   &dib.info, c.usage, c.rop),
                  0)
            << c.why;
        // A refusal must come before any drawing: returning 0 after a partial copy would fail
        // here.
        EXPECT_EQ(Indices(image), std::vector<std::string>(4, "....")) << c.why;
    }
}

TEST(DC, MemoryContextDrawsIntoItsBitmapAndBlitsOut)
{
    // The rows are given from the bottom, so in the bitmap the top row holds 4 and the last one 1.
    const GreyDib dib(4, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4});
    CDC memDC;
    ASSERT_TRUE(memDC.CreateCompatibleDC(nullptr));
    CRect box;
    memDC.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 1, 1)) << "a fresh memory context holds a 1 x 1 bitmap";
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&memDC, 4, 4));
    CBitmap* const original = memDC.SelectObject(&bitmap);
    ASSERT_NE(original, nullptr);
    memDC.StretchDIBits(0, 0, 4, 4, 0, 0, 4, 4, dib.bits.data(), &dib.info, DIB_RGB_COLORS, SRCCOPY);

    QImage image = Canvas(8, 6);
    CDC dc(&image);
    dc.ExcludeClipRect(3, 3, 4, 4);
    // Wider than the bitmap: what lies beyond its right edge is not copied.
    EXPECT_TRUE(dc.BitBlt(2, 1, 6, 3, &memDC, 0, 1, SRCCOPY));
    // The copy starts at source row 1, so 3, 2 and 1 arrive in rows 1 to 3. Only four columns, 2
    // to 5, have a source pixel, and the hole in the third row is the excluded pixel (3, 3).
    EXPECT_EQ(Indices(image), (std::vector<std::string>{"........", "..3333..", "..2222..", "..1.11..", "........",
                                                        "........"}));
    // The bitmap is declared after the context and so is destroyed before it. Selecting the
    // original back keeps the context from being left with a bitmap that is gone.
    EXPECT_EQ(memDC.SelectObject(original), &bitmap);

    CDC imageDC(&image);
    EXPECT_EQ(imageDC.SelectObject(&bitmap), nullptr) << "only a memory context takes a bitmap";
}

TEST(DC, HandlesResolveToTheirContextUntilItEnds)
{
    QImage image = Canvas(4, 4);
    // The handle values outlive the contexts, so that they can be looked up again after the block
    // has ended them.
    HDC hImage = 0;
    HDC hMemory = 0;
    {
        CDC imageDC(&image);
        CDC memDC;
        ASSERT_TRUE(memDC.CreateCompatibleDC(&imageDC));
        hImage = imageDC.GetSafeHdc();
        hMemory = memDC.GetSafeHdc();
        EXPECT_NE(hImage, 0u);
        EXPECT_NE(hImage, hMemory);
        EXPECT_EQ(CDC::FromHandle(hImage), &imageDC);
        EXPECT_EQ(CDC::FromHandle(hMemory), &memDC);
    }
    EXPECT_EQ(CDC::FromHandle(hImage), nullptr);
    EXPECT_EQ(CDC::FromHandle(hMemory), nullptr);
    EXPECT_EQ(CDC::FromHandle(0), nullptr);
    const CDC next;
    EXPECT_NE(next.GetSafeHdc(), hImage) << "an ended context's handle is not handed out again at once";
}

// A window's context shows only what its drawing touched: each drawing
// reports the part of the surface it may have changed.
class CBoundsDC : public CDC {
public:
    using CDC::CDC;
    using CDC::SetSystemRegion;
    using CDC::TakeDrawnBounds;
};

TEST(DC, DrawingReportsWhatItTouchedWithinTheClipAndTheSystemRegion)
{
    const GreyDib dib(4, std::vector<BYTE>(16, 1));
    QImage source = Canvas(4, 4);
    source.fill(Qt::black);
    CDC sourceDC(&source);
    CPen wide(PS_SOLID, 3, RGB(0, 0, 0));
    struct Case {
        const char* what;
        // A plain function pointer, which a lambda can become only if it captures nothing. That is
        // why each drawing receives the source, bitmap and pen as arguments, whether it uses them
        // or not.
        bool (*draw)(CDC& dc, CDC& sourceDC, const GreyDib& dib, CPen& wide);
        QRect expect;
    };
    // The expected areas are worked out by hand. The wide outline runs over pixels 4 to 7, and a
    // pen 3 wide adds one on each side, giving 3 to 8. The stretch spans 14 to 21 by -2 to 5 and
    // is cut to 14 to 19 by 0 to 5.
    const Case cases[] = {
        {"a rectangle", [](CDC& dc, CDC&, const GreyDib&, CPen&) { return dc.Rectangle(2, 3, 6, 5) != FALSE; },
         QRect(2, 3, 4, 2)},
        {"a wide outline spreads beyond the figure",
         [](CDC& dc, CDC&, const GreyDib&, CPen& pen) {
             dc.SelectObject(&pen);
             return dc.Rectangle(4, 4, 8, 8) != FALSE;
         },
         QRect(3, 3, 6, 6)},
        {"a copy cut by the source's edge",
         [](CDC& dc, CDC& from, const GreyDib&, CPen&) {
             return dc.BitBlt(10, 10, 8, 8, &from, 0, 0, SRCCOPY) != FALSE;
         },
         QRect(10, 10, 4, 4)},
        {"a stretch cut by the surface's edge",
         [](CDC& dc, CDC&, const GreyDib& bits, CPen&) {
             return dc.StretchDIBits(14, -2, 8, 8, 0, 0, 4, 4, bits.bits.data(), &bits.info, DIB_RGB_COLORS,
                                     SRCCOPY) != 0;
         },
         QRect(14, 0, 6, 6)},
        {"nothing outside the clip region",
         [](CDC& dc, CDC&, const GreyDib&, CPen&) {
             // Everything is excluded, so the call succeeds without changing a pixel and must
             // report an empty area.
             dc.ExcludeClipRect(0, 0, 20, 20);
             return dc.Rectangle(2, 3, 6, 5) != FALSE;
         },
         QRect()},
    };
    for (const Case& c : cases) {
        QImage image = Canvas(20, 20);
        CBoundsDC dc(&image);
        ASSERT_TRUE(c.draw(dc, sourceDC, dib, wide)) << c.what;
        // The changed area is also found from the pixels, so the report is held against what was
        // really drawn and not only against the table.
        QRect changed;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != kBackground)
                    changed |= QRect(x, y, 1, 1);
        EXPECT_EQ(changed, c.expect) << c.what << ": the pixels drawn";
        EXPECT_EQ(dc.TakeDrawnBounds(), c.expect) << c.what;
        // Taking the bounds clears them, so a second call without new drawing finds nothing.
        EXPECT_TRUE(dc.TakeDrawnBounds().isEmpty()) << c.what << ": taken once";
    }
}

TEST(DC, TheSystemRegionLimitsEveryClipRegion)
{
    QImage image = Canvas(6, 2);
    CBoundsDC dc(&image);
    // QRegion takes a position and a size, CRect two corners: columns 1 and 2 are (1, 0, 2, 2)
    // here and (1, 0, 3, 2) in the box below.
    dc.SetSystemRegion(QRegion(1, 0, 2, 2));
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(1, 0, 3, 2));
    EXPECT_EQ(dc.SelectClipRgn(nullptr), SIMPLEREGION) << "dropping the clip region does not widen it";
    CBrush brush(RGB(16, 0, 0));
    dc.SelectObject(&brush);
    dc.SelectStockObject(NULL_PEN);
    // One more than the surface each way, because a rectangle with the null pen leaves out its
    // right and bottom edges. The system region alone then decides what is filled.
    dc.Rectangle(0, 0, 7, 3);
    EXPECT_EQ(Indices(image), (std::vector<std::string>{".11...", ".11..."}));
}

TEST(DC, BitBltWithinOneSurfaceReadsBeforeItWrites)
{
    QImage image = Canvas(6, 1);
    for (int x = 0; x < 4; ++x)
        image.setPixel(x, 0, qRgb(16 * (x + 1), 0, 0));
    CDC dc(&image);
    EXPECT_TRUE(dc.BitBlt(1, 0, 4, 1, &dc, 0, 0, SRCCOPY));
    // Source and target overlap by three pixels. A copy from left to right that read what it had
    // just written would spread the first pixel and give "11111.".
    EXPECT_EQ(Indices(image), std::vector<std::string>{"11234."});
}

// A mask (black where the picture is, white around it) ANDed and the
// picture (black around it) XORed leave the background around the picture.
TEST(DC, AMaskAndAnImageDrawAPictureWithoutItsBackground)
{
    QImage background(3, 1, QImage::Format_RGB32);
    background.fill(qRgb(10, 20, 30));
    QImage mask(3, 1, QImage::Format_RGB32);
    mask.fill(qRgb(255, 255, 255));
    mask.setPixel(1, 0, qRgb(0, 0, 0));
    QImage picture(3, 1, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(200, 100, 50));
    CDC dc(&background), maskDC(&mask), pictureDC(&picture);
    // AND with white keeps the background and with black clears it to 0; XOR with black then
    // changes nothing, and on the cleared pixel it leaves the picture's own colour. The mask has
    // to be drawn first.
    EXPECT_TRUE(dc.BitBlt(0, 0, 3, 1, &maskDC, 0, 0, SRCAND));
    EXPECT_TRUE(dc.BitBlt(0, 0, 3, 1, &pictureDC, 0, 0, SRCINVERT));
    EXPECT_EQ(background.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(background.pixel(1, 0), qRgb(200, 100, 50));
    EXPECT_EQ(background.pixel(2, 0), qRgb(10, 20, 30));
    EXPECT_FALSE(dc.BitBlt(0, 0, 3, 1, &maskDC, 0, 0, 0x00EE0086));
}

TEST(DC, RectangleFillsAndOutlinesLikeTheOldPlatform)
{
    QImage image = Canvas(8, 7);
    CDC dc(&image);
    // The default objects: a black pen and a white brush.
    EXPECT_TRUE(dc.Rectangle(1, 1, 6, 5));
    CGdiObject* const oldPen = dc.SelectStockObject(NULL_PEN);
    CBrush grey(RGB(0x30, 0x30, 0x30));
    CBrush* const oldBrush = dc.SelectObject(&grey);
    EXPECT_TRUE(dc.Rectangle(5, 4, 8, 7));  // the null pen leaves out the right and bottom edges
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);

    // Indices would show black as '0' and white as '?', so the rows are spelled out here with 'k'
    // for the pen, 'w' for the default brush and '3' for the grey.
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            row += pixel == kBackground ? '.' : pixel == 0xFF000000 ? 'k' : pixel == 0xFFFFFFFF ? 'w' : '3';
        }
        rows.push_back(row);
    }
    // The second rectangle covers columns 5 and 6 in rows 4 and 5, so it also paints over the
    // first one's bottom right corner at (5, 4).
    EXPECT_EQ(rows, (std::vector<std::string>{"........", ".kkkkk..", ".kwwwk..", ".kwwwk..", ".kkkk33.",
                                             ".....33.", "........"}));
}

TEST(DC, HatchLinesRunInTheirDirections)
{
    struct Case {
        int style;
        std::vector<QPoint> on;
        std::vector<QPoint> off;
    };
    // The patterns repeat every 8 pixels. "/" is drawn where x + y leaves 7 on division by 8, as
    // at (8, 7) with 15; "\" where x and y leave the same remainder, as at (9, 1). Level lines lie
    // on rows 7 and 15, upright ones on columns 7 and 15.
    const Case cases[] = {
        {HS_BDIAGONAL, {{7, 0}, {6, 1}, {0, 7}, {15, 0}, {8, 7}}, {{0, 0}, {7, 7}, {1, 1}}},   // "/"
        {HS_FDIAGONAL, {{0, 0}, {1, 1}, {7, 7}, {8, 0}, {9, 1}}, {{7, 0}, {0, 7}, {1, 0}}},   // "\"
        {HS_HORIZONTAL, {{0, 7}, {5, 7}, {15, 15}}, {{0, 0}, {5, 6}}},
        {HS_VERTICAL, {{7, 0}, {7, 5}, {15, 3}}, {{0, 0}, {6, 5}}},
        {HS_CROSS, {{0, 7}, {7, 0}}, {{0, 0}, {3, 4}}},
        {HS_DIAGCROSS, {{0, 0}, {7, 0}}, {{1, 0}, {3, 5}}},
    };
    for (const Case& c : cases) {
        QImage image = Canvas(17, 17);
        CDC dc(&image);
        CBrush hatch;
        ASSERT_TRUE(hatch.CreateHatchBrush(c.style, RGB(255, 255, 255)));
        dc.SelectObject(&hatch);
        dc.SelectStockObject(NULL_PEN);
        // Without this the gaps would be filled with the background colour of the context, and the
        // points listed as off would not keep the canvas colour.
        dc.SetBkMode(TRANSPARENT);
        dc.Rectangle(0, 0, 17, 17);
        for (const QPoint& p : c.on)
            EXPECT_EQ(image.pixel(p), 0xFFFFFFFF) << c.style << " at " << p.x() << "," << p.y();
        for (const QPoint& p : c.off)
            EXPECT_EQ(image.pixel(p), kBackground) << c.style << " at " << p.x() << "," << p.y();
    }
}

TEST(DC, HatchMergesItsLinesAndItsGapsOnlyInOpaqueMode)
{
    struct Case { int bkMode; QRgb onLine; QRgb inGap; };
    // Merging is a bitwise OR with what is there: 0x102030 becomes 0xFF2030 on a red line and
    // 0x10FF30 in a green gap. In transparent mode the gap is not drawn, so the canvas shows
    // unchanged.
    const Case cases[] = {
        {TRANSPARENT, kBackground | 0xFF0000, kBackground},
        {OPAQUE, kBackground | 0xFF0000, kBackground | 0x00FF00},
    };
    for (const Case& c : cases) {
        QImage image = Canvas(16, 16);
        CDC dc(&image);
        CBrush hatch;
        hatch.CreateHatchBrush(HS_BDIAGONAL, RGB(255, 0, 0));
        dc.SelectObject(&hatch);
        dc.SelectStockObject(NULL_PEN);
        // The setters return the former mode, so these two checks also pin the defaults of a fresh
        // context.
        EXPECT_EQ(dc.SetROP2(R2_MERGEPEN), R2_COPYPEN);
        EXPECT_EQ(dc.SetBkMode(c.bkMode), OPAQUE);
        dc.SetBkColor(RGB(0, 255, 0));
        dc.IntersectClipRect(0, 0, 16, 12);
        dc.Rectangle(0, 0, 16, 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Column 15 is left out by the null pen, and the rows from 12 on by the clip
                // region.
                const bool filled = x < 15 && y < 12;
                const QRgb expect = !filled ? kBackground : ((x + y) & 7) == 7 ? c.onLine : c.inGap;
                ASSERT_EQ(image.pixel(x, y), expect) << "mode " << c.bkMode << " at " << x << "," << y;
            }
        }
    }
}

} // namespace

// A picture drawn at an offset with the brush origin moved by the same
// offset is the same picture moved, hatch lines and all, whichever call
// fills with the brush: so a hatched sheet moves with its window's scroll.
TEST(DC, HatchesBeginAtTheBrushOrigin)
{
    struct Case {
        const char* call;
        // The brush is handed over as well because FillRect and FrameRgn take it as an argument,
        // while the other calls use the one selected.
        void (*draw)(CDC& dc, CBrush& brush, int dx, int dy);
    };
    const Case cases[] = {
        {"Rectangle", [](CDC& dc, CBrush&, int dx, int dy) { dc.Rectangle(dx + 1, dy + 1, dx + 20, dy + 18); }},
        {"FillRect", [](CDC& dc, CBrush& brush, int dx, int dy) {
             const CRect rect(dx + 1, dy + 1, dx + 20, dy + 18);
             dc.FillRect(&rect, &brush);
         }},
        {"PaintRgn", [](CDC& dc, CBrush&, int dx, int dy) {
             CRgn region;
             region.CreateRectRgn(dx + 1, dy + 1, dx + 20, dy + 18);
             dc.PaintRgn(&region);
         }},
        {"FrameRgn", [](CDC& dc, CBrush& brush, int dx, int dy) {
             CRgn region;
             region.CreateRectRgn(dx + 1, dy + 1, dx + 20, dy + 18);
             dc.FrameRgn(&region, &brush, 4, 4);
         }},
        {"Polygon", [](CDC& dc, CBrush&, int dx, int dy) {
             const POINT points[] = {{dx + 1, dy + 1}, {dx + 20, dy + 3}, {dx + 9, dy + 18}};
             dc.Polygon(points, 3);
         }},
    };
    for (const Case& c : cases) {
        QImage images[2] = {Canvas(32, 32), Canvas(32, 32)};
        for (int moved = 0; moved < 2; ++moved) {
            CDC dc(&images[moved]);
            CBrush hatch;
            hatch.CreateHatchBrush(HS_BDIAGONAL, RGB(255, 255, 255));
            dc.SelectObject(&hatch);
            dc.SelectStockObject(NULL_PEN);
            dc.SetBkMode(TRANSPARENT);
            // The second pass moves the figure and the brush origin by the same (3, 2). Moving the
            // figure alone would shift its edge against the hatch lines, and the images would
            // differ.
            const int dx = moved ? 3 : 0;
            const int dy = moved ? 2 : 0;
            EXPECT_EQ(dc.SetBrushOrg(dx, dy), CPoint(0, 0));
            c.draw(dc, hatch, dx, dy);
            EXPECT_EQ(dc.GetBrushOrg(), CPoint(dx, dy));
        }
        // Cuts the moved image at (3, 2) and the unmoved one at (0, 0). 27 pixels hold the whole
        // figure, which ends before 20, and stay inside the 32 of the canvas.
        EXPECT_TRUE(images[1].copy(3, 2, 27, 27) == images[0].copy(0, 0, 27, 27)) << c.call;
        // Two blank images would also be equal. The point (3, 4) lies inside each of the figures,
        // and 3 + 4 = 7 puts it on a hatch line.
        EXPECT_NE(images[0].pixel(3, 4), kBackground) << c.call << ": a hatch line";
    }
}

namespace {

// A picture of part of a larger one is drawn in the larger one's
// coordinates: what lands where, for each kind of drawing.
TEST(DC, TheWindowOriginMovesEveryDrawingButNotTheSelectedClipRegion)
{
    constexpr QRgb kRed = 0xFFFF0000;
    struct Case {
        const char* what;
        // These lambdas capture the brush and pen by reference, which a plain function pointer
        // could not hold.
        std::function<void(CDC&)> draw;
        QPoint inside;
    };
    CBrush red(RGB(255, 0, 0));
    CPen redPen(PS_SOLID, 1, RGB(255, 0, 0));
    // With the origin at (100, 200), logical 110 to 120 by 210 to 220 falls on pixels 10 to 19
    // each way, so (15, 15) is inside. The line at logical y 230 runs along row 30.
    const Case cases[] = {
        {"FillRect", [&](CDC& dc) { const CRect r(110, 210, 120, 220); dc.FillRect(&r, &red); }, {15, 15}},
        {"Rectangle",
         [&](CDC& dc) {
             dc.SelectObject(&red);
             dc.Rectangle(110, 210, 120, 220);
         },
         {15, 15}},
        {"LineTo",
         [&](CDC& dc) {
             dc.SelectObject(&redPen);
             dc.MoveTo(105, 230);
             dc.LineTo(125, 230);
         },
         {15, 30}},
    };
    for (const Case& c : cases) {
        QImage image = Canvas(40, 40);
        CDC dc(&image);
        EXPECT_EQ(dc.SetWindowOrg(100, 200), CPoint(0, 0));
        c.draw(dc);
        EXPECT_EQ(image.pixel(c.inside), kRed) << c.what;
        EXPECT_EQ(dc.GetWindowOrg(), CPoint(100, 200));
    }

    QImage image = Canvas(40, 40);
    CDC dc(&image);
    dc.SetWindowOrg(100, 200);
    CRgn clip;
    // A selected region is in device units, so it stays at the surface's corner although the
    // origin is already moved.
    clip.CreateRectRgn(0, 0, 20, 20);
    dc.SelectClipRgn(&clip);
    CRect box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(100, 200, 120, 220)) << "the clip box comes back in logical units";
    const CRect inside(115, 215, 118, 218);
    // Taken as device units this rectangle would lie within the clip. As logical units it ends far
    // to the left of 100, so it must not be visible.
    const CRect outside(0, 0, 10, 10);
    EXPECT_TRUE(dc.RectVisible(&inside));
    EXPECT_FALSE(dc.RectVisible(&outside));
    // In device units this reaches from -10 to 40 and covers the surface, so the clip region is
    // what keeps (25, 25) blank.
    const CRect wide(90, 190, 140, 240);
    dc.FillRect(&wide, &red);
    EXPECT_EQ(image.pixel(19, 19), kRed);
    EXPECT_EQ(image.pixel(25, 25), kBackground) << "outside the device clip region";
    POINT point{5, 6};
    // Going from device to logical units adds the origin: 5 + 100 and 6 + 200.
    dc.DPtoLP(&point);
    EXPECT_EQ(CPoint(point), CPoint(105, 206));
}

} // namespace
