/*
 * Checks palettes, regions, bitmaps, pens and brushes through what their calls return and what a
 * CDC reports when they are selected. Palettes, regions, bitmaps and the hatch brush hold nothing
 * until a Create call succeeds, and several tests probe them before and after that step. Each CDC
 * draws on a small QImage declared before it, so the image outlives the context. Select calls hand
 * back the previous object, so an expected value often depends on what an earlier call left
 * selected.
 */
#include "platform/core/rect.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/rgn.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

TEST(Palette, KeepsTheEntriesOfAVersion3LogicalPalette)
{
    LOGPALETTE logPalette{0x300, 3, {}};
    logPalette.palPalEntry[0] = {30, 20, 10, 0};
    logPalette.palPalEntry[2] = {1, 2, 3, 0};
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(&logPalette));
    EXPECT_EQ(palette.GetEntryCount(), 3);
    EXPECT_FALSE(palette.CreatePalette(&logPalette)) << "made once";

    PALETTEENTRY entries[4] = {};
    entries[3] = {9, 9, 9, 9};
    EXPECT_EQ(palette.GetPaletteEntries(0, 4, entries), 3u) << "no more than it has";
    EXPECT_EQ(entries[0].peRed, 30);
    EXPECT_EQ(entries[0].peBlue, 10);
    EXPECT_EQ(entries[2].peBlue, 3);
    EXPECT_EQ(entries[3].peRed, 9) << "entries beyond the palette are left alone";
    // Starting at entry 2 of 3 leaves one entry to copy, however many are asked for. It lands at
    // the front of the array, so entries[0] now holds palette entry 2, whose red is 1.
    EXPECT_EQ(palette.GetPaletteEntries(2, 5, entries), 1u);
    EXPECT_EQ(entries[0].peRed, 1);
    EXPECT_EQ(palette.GetPaletteEntries(3, 1, entries), 0u);

    struct Refused { WORD version; WORD count; };
    // Each pair breaks one rule: a count of 0, a count one above the limit of 256, and a version
    // other than 0x300 with an otherwise valid count.
    for (const Refused r : {Refused{0x300, 0}, Refused{0x300, 257}, Refused{0x200, 16}}) {
        CPalette refused;
        LOGPALETTE bad{r.version, r.count, {}};
        EXPECT_FALSE(refused.CreatePalette(&bad)) << r.version << " " << r.count;
        EXPECT_FALSE(refused.IsCreated());
    }
}

TEST(Palette, SelectingAndRealisingChangesNoColour)
{
    QImage image(2, 2, QImage::Format_RGB32);
    CDC dc(&image);
    CPalette first, second;
    // A new context has no palette to hand back, hence the null. Neither palette has been created,
    // and selecting them works all the same.
    EXPECT_EQ(dc.SelectPalette(&first, FALSE), nullptr);
    EXPECT_EQ(dc.SelectPalette(&second, TRUE), &first);
    EXPECT_EQ(dc.RealizePalette(), 0u);
}

TEST(Region, ReportsItsBoxAndKind)
{
    CRgn region;
    CRect box(1, 1, 1, 1);
    EXPECT_EQ(region.GetRgnBox(&box), RGN_ERROR) << "not made yet";
    // The corners come in reversed, right before left and bottom before top; the box read back is
    // in order, (2, 3) to (8, 6).
    ASSERT_TRUE(region.CreateRectRgn(8, 6, 2, 3));
    EXPECT_EQ(region.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(2, 3, 8, 6));
    region.DeleteObject();
    // Left equals right, so the region covers nothing although it is 5 high. Creation still
    // succeeds, and the box comes back as all zeros, not as the rectangle given.
    const CRect empty(4, 4, 4, 9);
    ASSERT_TRUE(region.CreateRectRgnIndirect(&empty));
    EXPECT_EQ(region.GetRgnBox(&box), NULLREGION);
    EXPECT_EQ(box, CRect(0, 0, 0, 0));
}

TEST(Region, CombinesTwoRegionsByMode)
{
    CRgn left;
    CRgn right;
    ASSERT_TRUE(left.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(right.CreateRectRgn(5, 0, 15, 10));
    struct Case {
        int mode;
        int kind;
        CRect box;
    };
    // The squares overlap in columns 5 to 10. XOR removes that strip and leaves two pieces, 0 to 5
    // and 10 to 15, so its kind is complex while its box still spans 0 to 15.
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, CRect(5, 0, 10, 10)},
        {RGN_OR, SIMPLEREGION, CRect(0, 0, 15, 10)},
        {RGN_XOR, COMPLEXREGION, CRect(0, 0, 15, 10)},
        {RGN_DIFF, SIMPLEREGION, CRect(0, 0, 5, 10)},
        {RGN_COPY, SIMPLEREGION, CRect(0, 0, 10, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CRgn result;
        // CombineRgn writes into a region that already exists, so the target is first made as an
        // empty one.
        ASSERT_TRUE(result.CreateRectRgn(0, 0, 0, 0));
        EXPECT_EQ(result.CombineRgn(&left, &right, c.mode), c.kind);
        CRect box;
        result.GetRgnBox(&box);
        EXPECT_EQ(box, c.box);
    }

    // A subtraction that leaves nothing, and what cannot be combined.
    CRgn covered;
    ASSERT_TRUE(covered.CreateRectRgn(0, 0, 0, 0));
    CRgn both;
    ASSERT_TRUE(both.CreateRectRgn(0, 0, 15, 10));
    EXPECT_EQ(covered.CombineRgn(&left, &both, RGN_DIFF), NULLREGION);
    CRgn unmade;
    EXPECT_EQ(unmade.CombineRgn(&left, &right, RGN_OR), RGN_ERROR);
    EXPECT_EQ(covered.CombineRgn(&left, &unmade, RGN_OR), RGN_ERROR);
    EXPECT_EQ(covered.CombineRgn(&left, &right, 9), RGN_ERROR);
}

TEST(Bitmap, SectionsAndCompatibleBitmapsStartBlack)
{
    BITMAPINFO info{};
    // The height of -3 means three rows stored top-down; the sign affects the row order and not
    // the size of the image.
    info.bmiHeader = {40, 5, -3, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    CBitmap section;
    ASSERT_TRUE(section.CreateDIBSection(nullptr, &info, DIB_RGB_COLORS));
    EXPECT_EQ(section.GetImage()->size(), QSize(5, 3)) << "top-down rows give the same size";
    EXPECT_EQ(section.GetImage()->pixel(4, 2), 0xFF000000);

    struct Refused { LONG width; LONG height; DWORD compression; UINT usage; };
    // Each row departs from an acceptable header in one respect: width, height, compression or
    // colour usage.
    const Refused refused[] = {{0, 3, BI_RGB, DIB_RGB_COLORS}, {5, 0, BI_RGB, DIB_RGB_COLORS},
                               {5, 3, 1, DIB_RGB_COLORS}, {5, 3, BI_RGB, DIB_PAL_COLORS}};
    for (const Refused& r : refused) {
        BITMAPINFO bad{};
        bad.bmiHeader = {40, r.width, r.height, 1, 8, r.compression, 0, 0, 0, 0, 0};
        CBitmap bitmap;
        EXPECT_FALSE(bitmap.CreateDIBSection(nullptr, &bad, r.usage)) << r.width << "x" << r.height;
    }

    CBitmap compatible;
    ASSERT_TRUE(compatible.CreateCompatibleBitmap(nullptr, 3, 2));
    EXPECT_EQ(compatible.GetImage()->pixel(2, 1), 0xFF000000);
    EXPECT_FALSE(compatible.CreateCompatibleBitmap(nullptr, 3, 2)) << "made once";
    CBitmap none;
    EXPECT_FALSE(none.CreateCompatibleBitmap(nullptr, -1, 2));
}

TEST(DrawingObjects, SelectingGivesBackWhatWasSelected)
{
    QImage image(2, 2, QImage::Format_RGB32);
    CDC dc(&image);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* const defaultPen = dc.SelectObject(&red);
    EXPECT_EQ(defaultPen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.SelectStockObject(NULL_PEN), &red);
    // Passing the pen as a CGdiObject pointer must still replace the pen, so the null pen comes
    // back.
    EXPECT_EQ(dc.SelectObject(static_cast<CGdiObject*>(defaultPen)), GetStockObject(NULL_PEN));

    CBrush hatch;
    EXPECT_EQ(dc.SelectObject(&hatch), nullptr) << "a brush never made is refused";
    EXPECT_FALSE(hatch.CreateHatchBrush(6, RGB(0, 0, 0))) << "no such hatch";
    ASSERT_TRUE(hatch.CreateHatchBrush(HS_BDIAGONAL, RGB(0, 0, 0)));
    // Getting the white brush back shows that the refused selection above left the default in
    // place.
    EXPECT_EQ(dc.SelectObject(&hatch), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc.SelectStockObject(99), nullptr);
    EXPECT_EQ(GetStockObject(99), nullptr);

    EXPECT_EQ(dc.SetStretchBltMode(COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(dc.GetStretchBltMode(), COLORONCOLOR);
    EXPECT_EQ(dc.SetBkColor(RGB(1, 2, 3)), RGB(255, 255, 255));

    QImage indexed(2, 2, QImage::Format_Indexed8);
    CDC cannotDraw(&indexed);
    CRect box;
    EXPECT_EQ(cannotDraw.GetClipBox(&box), RGN_ERROR) << "an image format it cannot draw on";
    EXPECT_FALSE(cannotDraw.Rectangle(0, 0, 1, 1));
}

} // namespace
