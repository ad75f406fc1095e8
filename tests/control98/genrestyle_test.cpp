// The drawing style on a device context: each fill style drawn into an
// image over a "map" of one colour, and the hatch read back from the
// pixels.

#include "control98/genrestyle.h"

#include "platform/gdi/dc.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace control98;

constexpr QRgb kMap = 0xFF00C000;       // what lies beneath
// QRgb is laid out as 0xAARRGGBB, unlike COLORREF, and pixel() on an RGB32 image gives alpha 0xFF.
// The constants carry that alpha so that whole values can be compared.
constexpr QRgb kFill = 0xFF0000FF;      // RGB(0, 0, 255)
constexpr QRgb kHatch = 0xFFFF0000;     // RGB(255, 0, 0)
constexpr int kSize = 40;

// The directions in which hatch-coloured pixels run on for five pixels
// inside the figure: "-" across, "|" down, "/" up to the right, "\" down to
// the right.
std::string HatchDirections(const QImage& image)
{
    struct Direction {
        char name;
        int dx, dy;
    };
    // The order here is the order of the result: a diagonal cross gives "/\", never "\/", and the
    // expected strings must follow it.
    const Direction directions[] = {{'-', 1, 0}, {'|', 0, 1}, {'/', 1, -1}, {'\\', 1, 1}};
    std::string found;
    for (const Direction& d : directions) {
        bool runs = false;
        // Starting points run from 8 to 31 and a run reaches 4 pixels further, so x stays within 8
        // to 35 and y, which "/" takes upwards, within 4 to 35. The outline and the image's edge
        // are never touched.
        for (int y = 8; y < kSize - 8 && !runs; ++y) {
            for (int x = 8; x < kSize - 8 && !runs; ++x) {
                // Assumed true until a pixel differs. A full run ends both outer loops through
                // their conditions, so the value survives for the check below.
                runs = true;
                for (int i = 0; i < 5 && runs; ++i)
                    runs = image.pixel(x + i * d.dx, y + i * d.dy) == kHatch;
            }
        }
        if (runs)
            found += d.name;
    }
    return found;
}

// The colours inside the figure other than the hatch's.
std::string GapColours(const QImage& image)
{
    bool fill = false;
    bool map = false;
    // Two pixels are left out on each side to keep the outline out of the count.
    for (int y = 2; y < kSize - 2; ++y) {
        for (int x = 2; x < kSize - 2; ++x) {
            fill = fill || image.pixel(x, y) == kFill;
            map = map || image.pixel(x, y) == kMap;
        }
    }
    // If both colours show, the result is "fillmap", which equals no expected value, so a partly
    // filled figure fails too. Any third colour goes unreported.
    return std::string(fill ? "fill" : "") + (map ? "map" : "");
}

TEST(GenreStyle, EachFillStyleDrawsItsHatchOverTheMapOrTheFillColour)
{
    // A hatch of -1 means that the style has no hatch index; directions and gaps are what the two
    // helpers above must return.
    struct Case {
        int fillStyle;
        int hatch;
        const char* directions;
        const char* gaps;
    };
    const Case cases[] = {
        {fsSolid, -1, "", "fill"},
        {fsNull, -1, "", "map"},
        {fsHorizontal, HS_HORIZONTAL, "-", "fill"},
        {fsVertical, HS_VERTICAL, "|", "fill"},
        {fsBDiagonal, HS_BDIAGONAL, "/", "fill"},
        {fsFDiagonal, HS_FDIAGONAL, "\\", "fill"},
        {fsCross, HS_CROSS, "-|", "fill"},
        {fsDiagCross, HS_DIAGCROSS, "/\\", "fill"},
        {fsNullHorizontal, HS_HORIZONTAL, "-", "map"},
        {fsNullVertical, HS_VERTICAL, "|", "map"},
        {fsNullBDiagonal, HS_BDIAGONAL, "/", "map"},
        {fsNullFDiagonal, HS_FDIAGONAL, "\\", "map"},
        {fsNullCross, HS_CROSS, "-|", "map"},
        {fsNullDiagCross, HS_DIAGCROSS, "/\\", "map"},
        {14, -1, "", "map"},  // unknown: hollow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fillStyle);
        QImage image(kSize, kSize, QImage::Format_RGB32);
        image.fill(kMap);
        CDC dc(&image);
        // Taken before Apply, to show after Restore that the background settings, which in GDI
        // decide how the gaps of a hatch are painted, are as they were.
        const int bkMode = dc.GetBkMode();
        const COLORREF bkColor = dc.GetBkColor();
        CGenreStyle style;
        style.m_nFillStyle = c.fillStyle;
        style.m_crFill = RGB(0, 0, 255);
        style.m_crHatch = RGB(255, 0, 0);
        style.m_crPen = RGB(0, 0, 0);
        EXPECT_EQ(style.GetHatchIndex(), c.hatch);

        // The rectangle takes the pen and brush selected at the time, so it must be drawn between
        // Apply and Restore.
        style.Apply(&dc);
        dc.Rectangle(0, 0, kSize, kSize);
        style.Restore(&dc);

        EXPECT_EQ(HatchDirections(image), c.directions);
        EXPECT_EQ(GapColours(image), c.gaps);
        EXPECT_EQ(image.pixel(0, kSize / 2), 0xFF000000u) << "the outline in the pen colour";
        EXPECT_EQ(dc.GetBkMode(), bkMode);
        EXPECT_EQ(dc.GetBkColor(), bkColor);
        // HasFailure covers the whole test so far, so after one failing style the images of the
        // later ones are saved as well.
        if (HasFailure())
            image.save(QString::fromStdString(::testing::TempDir() + "genrestyle_" + std::to_string(c.fillStyle) +
                                              ".png"));
    }
}

TEST(GenreStyle, RestoringGivesTheDeviceContextBackItsOwnPenAndBrush)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(kMap);
    CDC dc(&image);
    CPen pen(PS_SOLID, 1, RGB(255, 255, 0));
    CBrush brush(RGB(255, 0, 255));
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);

    CGenreStyle style;
    style.m_nFillStyle = fsSolid;
    style.m_nPenWidth = 3;
    style.Apply(&dc);
    dc.Rectangle(0, 0, 10, 10);
    style.Restore(&dc);
    // SelectObject returns the object it replaces, so getting the same pen back proves that
    // Restore had reselected it.
    EXPECT_EQ(dc.SelectObject(&pen), &pen);
    EXPECT_EQ(dc.SelectObject(&brush), &brush);

    // A copy takes the settings, not what the other applied.
    CGenreStyle copy;
    style.m_nFillStyle = fsNullCross;
    style.m_crHatch = RGB(1, 2, 3);
    style.m_bVertexMarks = TRUE;
    style.m_nVertexMarkSize = 5;
    copy.Assign(style);
    EXPECT_EQ(copy.m_nFillStyle, fsNullCross);
    EXPECT_EQ(copy.m_crHatch, RGB(1, 2, 3));
    // Set before Apply and not touched since, so the width also has to outlast Apply and Restore
    // to reach the copy.
    EXPECT_EQ(copy.m_nPenWidth, 3);
    EXPECT_TRUE(copy.m_bVertexMarks);
    EXPECT_EQ(copy.m_nVertexMarkSize, 5);
}

} // namespace
