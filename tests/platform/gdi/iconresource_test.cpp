// Icons made from the bytes of icon images (every depth, PNG) and from a
// module's icon groups, drawn with their masks; damaged images make none.

#include "support/iconbytes.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/icon.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

namespace {

using icontest::Bytes;
using icontest::TestImage;

constexpr QRgb kBackground = 0xFF00FF00;

// A wanted size of 0 by 0 keeps the image's own size, which the tests that compare pixel for pixel
// depend on.
HICON IconOf(const Bytes& bytes, int cx = 0, int cy = 0)
{
    return CreateIconFromResourceEx(bytes.data(), static_cast<DWORD>(bytes.size()), TRUE, kIconFormatVersion, cx, cy,
                                    LR_DEFAULTCOLOR);
}

// Draws the icon at (1, 1) of a background-coloured canvas.
QImage Drawn(HICON icon, int width, int height)
{
    // The canvas is one pixel larger on each side, so drawing that strays outside the icon shows
    // up in the margin. Icon pixel (x, y) is therefore canvas pixel (x + 1, y + 1).
    QImage canvas(width + 2, height + 2, QImage::Format_RGB32);
    canvas.fill(kBackground);
    CDC dc(&canvas);
    EXPECT_TRUE(dc.DrawIconEx(1, 1, icon, 0, 0, DI_NORMAL));
    return canvas;
}

TEST(IconFromBytes, EachImageOfAnIconFileDrawsItsColoursAndItsMask)
{
    const Bytes file = icontest::ThreeImageFile();
    const std::vector<TestImage> images = icontest::ThreeImages();
    // An icon file starts with a 6-byte header followed by 16-byte entries, so entry 1 begins at
    // byte 22. The file's entries and the list of images must be in the same order for the
    // comparison to hold.
    for (size_t i = 0; i < images.size(); ++i) {
        // The entry's byte count and offset, read from the layout.
        const std::uint8_t* entry = file.data() + 6 + 16 * i;
        // The fields are little-endian and their three low bytes are joined, which is enough for
        // sizes and offsets below 16 MB. Bytes 0x68, 0x05, 0x00 would give 0x568, or 1384.
        const DWORD size = entry[8] | (entry[9] << 8) | (entry[10] << 16);
        const DWORD offset = entry[12] | (entry[13] << 8) | (entry[14] << 16);
        const HICON icon = CreateIconFromResourceEx(file.data() + offset, size, TRUE, kIconFormatVersion, 0, 0, 0);
        ASSERT_NE(icon, 0u) << i;
        const QImage drawn = Drawn(icon, images[i].width, images[i].height);
        EXPECT_EQ(icontest::Difference(drawn, 1, 1, images[i], kBackground), "") << images[i].width;
        EXPECT_EQ(drawn.pixel(0, 0), kBackground) << "nothing drawn outside";
        DestroyIcon(icon);
    }
}

TEST(IconFromBytes, OneAndTwentyFourBitImagesAndPngImages)
{
    // The checker yields colour table indices, not colours: (0, 0) gives 0 for black and (1, 0)
    // gives 1 for white.
    const auto checker = [](int x, int y) { return QRgb((x + y) % 2); };
    const auto noMask = [](int, int) { return false; };
    const auto lastRowMasked = [](int, int y) { return y == 7; };
    // The bottom row is masked, so its expected value is 0 and not a table colour. The last lambda
    // refers to checker by reference, so the image must not outlive this test.
    const TestImage mono{8, 8, 1, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, checker, lastRowMasked,
                         [&](int x, int y) { return y == 7 ? 0u : (checker(x, y) ? qRgb(255, 255, 255) : qRgb(0, 0, 0)); }};
    // The largest component is 7 * 30 = 210, which fits a byte, and each pixel gets a colour of
    // its own, so swapped axes or flipped rows would be noticed.
    const auto rgb = [](int x, int y) { return qRgb(x * 30, y * 30, 7); };
    const TestImage trueColour{8, 8, 24, {}, rgb, noMask, rgb};
    for (const TestImage& image : {mono, trueColour}) {
        const HICON icon = IconOf(image.AsEntry().image);
        ASSERT_NE(icon, 0u) << image.bitCount;
        EXPECT_EQ(icontest::Difference(Drawn(icon, 8, 8), 1, 1, image, kBackground), "") << image.bitCount;
        DestroyIcon(icon);
    }

    // Width and height differ so that mixing them up would fail. The transparent pixel (0, 0)
    // lands at canvas (1, 1), and the last pixel (19, 9) at (20, 10).
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 10, 10, 255));
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    const Bytes bytes(png.begin(), png.end());
    const HICON icon = IconOf(bytes);
    ASSERT_NE(icon, 0u);
    const QImage drawn = Drawn(icon, 20, 10);
    EXPECT_EQ(drawn.pixel(1, 1), kBackground) << "transparent pixel";
    EXPECT_EQ(drawn.pixel(20, 10), qRgb(200, 10, 10));
    DestroyIcon(icon);
}

TEST(IconFromBytes, AWantedSizeScalesTheImage)
{
    const HICON icon = IconOf(icontest::Image16().AsEntry().image, 32, 32);
    const QImage drawn = Drawn(icon, 32, 32);
    // Doubling 16 to 32 turns source pixel n into pixels 2n and 2n + 1, so icon pixel 7 comes from
    // source pixel 3 and pixel 31 from source pixel 15.
    EXPECT_EQ(drawn.pixel(1 + 7, 1 + 7), kBackground) << "the masked corner, doubled";
    EXPECT_EQ(drawn.pixel(1 + 31, 1 + 31), icontest::Image16().shown(15, 15) | 0xFF000000u);
    DestroyIcon(icon);
}

// Sets a 32-bit value into the bytes.
Bytes With(Bytes bytes, size_t at, std::uint32_t value, int width = 4)
{
    // Writes the low byte first. The bytes were passed by value, so the caller's image stays
    // intact for the next case; the range from at to at + width must lie inside them.
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

TEST(IconFromBytes, DamagedImagesMakeNoIcon)
{
    const Bytes good = icontest::Image16().AsEntry().image;
    const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                       0, 1, 0, 0, 0, 0, 0, 16, 8, 6, 0, 0, 0};
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The offsets are those of the 40-byte bitmap header: 4 width, 8 height, 14 bit count (two
    // bytes, hence the width of 2), 16 compression, 32 colours used. An icon's height counts the
    // colour rows and the mask rows together, which is why an odd one cannot be right. 0xFFFFFFF0
    // reads as -16.
    const Case cases[] = {
        {"empty", {}},
        {"header cut short", Bytes(good.begin(), good.begin() + 39)},
        {"mask cut short by one byte", Bytes(good.begin(), good.end() - 1)},
        {"width above 256", With(good, 4, 257)},
        {"negative width", With(good, 4, 0xFFFFFFF0)},
        {"huge height", With(good, 8, 0x7FFFFFFE)},
        {"odd height", With(good, 8, 31)},
        {"16 bits a pixel", With(good, 14, 16, 2)},
        {"compressed", With(good, 16, 2)},
        {"more colours than the depth allows", With(good, 32, 17)},
        {"header larger than the image", With(good, 0, 0x10000)},
        {"PNG of 65536 pixels' width", png},
        {"PNG cut inside its header", Bytes(png.begin(), png.begin() + 20)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IconOf(c.bytes), 0u) << c.what;
    // The bytes are the undamaged ones, so the refusal comes from the version alone.
    EXPECT_EQ(CreateIconFromResourceEx(good.data(), static_cast<DWORD>(good.size()), TRUE, 0x00020000, 0, 0, 0), 0u)
        << "another format version";
    EXPECT_EQ(CreateIconFromResourceEx(nullptr, 100, TRUE, kIconFormatVersion, 0, 0, 0), 0u);
}

TEST(IconGroups, LoadIconTakesTheGroupsImageNearestTo32ByFromTheModule)
{
    const std::vector<TestImage> images = icontest::ThreeImages();
    std::vector<icontest::Entry> entries;
    for (const TestImage& image : images)
        entries.push_back(image.AsEntry());
    // The ids pair with the entries by position; the RT_ICON resources below must carry the same
    // three.
    const Bytes group = icontest::GroupDirectory(entries, {21, 22, 23});
    const Bytes brokenGroup = icontest::GroupDirectory({entries[1]}, {99});
    // The table points into the vectors above, so they must not change while it is in use. Group
    // 1312 reuses the good directory but claims 5 bytes, one short of its 6-byte header.
    const CResourceEntry resources[] = {
        {RT_GROUP_ICON, 1310, group.data(), static_cast<DWORD>(group.size())},
        {RT_GROUP_ICON, 1311, brokenGroup.data(), static_cast<DWORD>(brokenGroup.size())},
        {RT_GROUP_ICON, 1312, group.data(), 5},
        {RT_ICON, 21, entries[0].image.data(), static_cast<DWORD>(entries[0].image.size())},
        {RT_ICON, 22, entries[1].image.data(), static_cast<DWORD>(entries[1].image.size())},
        {RT_ICON, 23, entries[2].image.data(), static_cast<DWORD>(entries[2].image.size())},
    };
    CModuleState module;
    module.AddResources(resources, std::size(resources));

    const HICON icon = LoadIcon(module, 1310);
    ASSERT_NE(icon, 0u);
    EXPECT_EQ(icontest::Difference(Drawn(icon, 32, 32), 1, 1, images[1], kBackground), "");
    DestroyIcon(icon);
    EXPECT_EQ(LoadIcon(module, 1311), 0u) << "its image is missing";
    EXPECT_EQ(LoadIcon(module, 1312), 0u) << "a directory cut short";
    EXPECT_EQ(LoadIcon(module, 1313), 0u) << "no such group";
    // Id 21 exists as RT_ICON, so this shows that the lookup matches the type as well as the id.
    EXPECT_EQ(LoadIcon(module, 21), 0u) << "an image is no group";
}

} // namespace
