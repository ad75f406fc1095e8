/*
 * Builds image lists from a strip of 4 x 4 images and checks how they are cut, masked, drawn and
 * turned into icons. MakeStrip paints the strip, Add splits it into the list, and Drawn puts one
 * image on a white canvas whose pixels are then compared. The list has to be created before
 * anything can be added, and the indices follow the order of adding.
 */
#include "support/imagecheck.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/imagelist.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kMagenta = 0xFFFF00FF;
// The same magenta as kMagenta, in the other byte order: a COLORREF keeps red in the low byte, a
// QRgb keeps blue there.
constexpr COLORREF kMaskColor = RGB(255, 0, 255);
// Red half and half with the navy of the selection.
constexpr QRgb kSelectedRed = 0xFF7F0040;

// A strip of two 4 x 4 images, as a bitmap resource holds them: a red one
// and a green one, each with a magenta (transparent) top-left corner.
void MakeStrip(CBitmap& strip, int width = 8)
{
    ASSERT_TRUE(strip.CreateCompatibleBitmap(nullptr, width, 4));
    // Painting goes through a reference to the bitmap's own image, so the strip itself changes.
    QImage& pixels = *strip.GetImage();
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < 4; ++y)
            pixels.setPixel(x, y, x % 4 == 0 && y == 0 ? kMagenta : x < 4 ? kRed : kGreen);
}

QImage Drawn(CImageList& images, int index, UINT style)
{
    QImage canvas(6, 6, QImage::Format_RGB32);
    canvas.fill(kWhite);
    CDC dc(&canvas);
    EXPECT_TRUE(images.Draw(&dc, index, POINT{1, 1}, style));
    return canvas;
}

TEST(ImageList, ABitmapStripIsDrawnNormalTransparentAndSelected)
{
    struct Case {
        const char* what;
        UINT flags;
        COLORREF mask;
        int index;
        UINT style;
        QRgb corner;  // the image's top-left pixel, at (1, 1)
        QRgb inside;  // at (2, 2)
    };
    // Selection averages each component with navy (0, 0, 128), rounding down. Red gives 255 / 2 =
    // 127 and 128 / 2 = 64, or 7F0040; unmasked magenta gives (255 + 128) / 2 = 191 for blue, or
    // 7F00BF.
    const Case cases[] = {
        {"masked, normal", ILC_MASK, kMaskColor, 0, ILD_NORMAL, kWhite, kRed},
        {"masked, transparent", ILC_MASK, kMaskColor, 0, ILD_TRANSPARENT, kWhite, kRed},
        {"masked, selected", ILC_MASK, kMaskColor, 0, ILD_SELECTED, kWhite, kSelectedRed},
        {"masked, the second image", ILC_MASK, kMaskColor, 1, ILD_NORMAL, kWhite, kGreen},
        {"no mask colour", ILC_MASK, CLR_NONE, 0, ILD_NORMAL, kMagenta, kRed},
        {"a list without masks", ILC_COLOR32, kMaskColor, 0, ILD_TRANSPARENT, kMagenta, kRed},
        {"a list without masks, selected", ILC_COLOR32, kMaskColor, 0, ILD_SELECTED, 0xFF7F00BF, kSelectedRed},
    };
    for (const Case& c : cases) {
        CBitmap strip;
        MakeStrip(strip);
        CImageList images;
        ASSERT_TRUE(images.Create(4, 4, c.flags, 2, 2));
        ASSERT_EQ(images.Add(&strip, c.mask), 0) << c.what;
        EXPECT_EQ(images.GetImageCount(), 2) << c.what;
        const QImage drawn = Drawn(images, c.index, c.style);
        EXPECT_EQ(drawn.pixel(1, 1), c.corner) << c.what << ": " << SavedAs(drawn, "imagelist");
        EXPECT_EQ(drawn.pixel(2, 2), c.inside) << c.what;
        EXPECT_EQ(drawn.pixel(0, 0), kWhite) << c.what << ": nothing drawn outside";
        EXPECT_EQ(drawn.pixel(5, 5), kWhite) << c.what;
        EXPECT_TRUE(QRect(1, 1, 4, 4).contains(BoundsOf(drawn, c.inside))) << c.what << ": in the image's place";
    }
}

TEST(ImageList, AddingTakesWholeImagesOnly)
{
    CImageList images;
    CBitmap strip;
    // Ten columns hold two images of 4, with 2 columns left over.
    MakeStrip(strip, 10);
    EXPECT_EQ(images.Add(&strip, kMaskColor), -1) << "not made yet";
    ASSERT_TRUE(images.Create(4, 4, ILC_MASK, 0, 2));
    EXPECT_EQ(images.Add(&strip, kMaskColor), 0);
    EXPECT_EQ(images.GetImageCount(), 2) << "the last two columns make no image";
    // The second strip becomes images 2 and 3, so the list ends at index 3 and the calls with 4
    // below are out of range.
    EXPECT_EQ(images.Add(&strip, kMaskColor), 2) << "the index of the first added";
    // Three columns are less than one image, so nothing can be added.
    CBitmap narrow;
    MakeStrip(narrow, 3);
    EXPECT_EQ(images.Add(&narrow, kMaskColor), -1);
    EXPECT_EQ(images.Add(nullptr, kMaskColor), -1);
    EXPECT_EQ(images.GetIconSize(), CSize(4, 4));

    const HICON icon = images.ExtractIcon(1);
    ASSERT_NE(icon, 0u);
    QImage canvas(4, 4, QImage::Format_RGB32);
    canvas.fill(kWhite);
    CDC dc(&canvas);
    ASSERT_TRUE(dc.DrawIconEx(0, 0, icon, 0, 0, DI_NORMAL));
    EXPECT_EQ(canvas.pixel(0, 0), kWhite) << "the icon keeps the mask";
    EXPECT_EQ(canvas.pixel(1, 1), kGreen);
    DestroyIcon(icon);
    EXPECT_EQ(images.ExtractIcon(4), 0u);
    EXPECT_FALSE(images.Draw(&dc, 4, POINT{0, 0}, ILD_NORMAL));
    EXPECT_TRUE(images.DeleteImageList());
    EXPECT_EQ(images.GetImageCount(), 0);
}

} // namespace
