/*
 * Builds the two colour tables and looks up the entry nearest to a colour. Both tables pass
 * through WithFillers, which puts the feature colours first and fills the rest alike, so they
 * differ only in their features. Each is built at the first call and then kept, so the references
 * returned stay valid until the program ends.
 */
#include "atlaspalette.h"

#include <limits>

namespace {

// Indices from atlasFeatureCount on: a 6 x 6 x 6 colour cube, then greys.
CAtlasPalette WithFillers(std::array<COLORREF, atlasFeatureCount> features)
{
    CAtlasPalette palette{};
    size_t index = 0;
    for (const COLORREF colour : features)
        palette[index++] = colour;
    for (int red = 0; red < 6; ++red)
        for (int green = 0; green < 6; ++green)
            for (int blue = 0; blue < 6; ++blue)
                palette[index++] = RGB(static_cast<BYTE>(red * 51), static_cast<BYTE>(green * 51),
                                       static_cast<BYTE>(blue * 51));
    // Taken before the loop moves index: 12 features and 216 cube colours leave 256 - 228 = 28
    // greys, running from 8 to 8 + 27 * 240 / 28 = 239.
    const size_t greys = palette.size() - index;
    for (size_t grey = 0; index < palette.size(); ++grey)
        palette[index++] = RGB(static_cast<BYTE>(8 + grey * 240 / greys), static_cast<BYTE>(8 + grey * 240 / greys),
                               static_cast<BYTE>(8 + grey * 240 / greys));
    return palette;
}

int Square(int value)
{
    return value * value;
}

} // namespace

const CAtlasPalette& NormalColouring()
{
    // The order must be that of AtlasColour, as only the position ties a colour to its feature. A
    // list one colour short would still compile, with black in the last place.
    static const CAtlasPalette palette = WithFillers({
        RGB(168, 208, 236), // sea
        RGB(246, 242, 222), // land
        RGB(150, 196, 232), // lake
        RGB(40, 92, 160),   // coastline
        RGB(56, 110, 180),  // lake shore
        RGB(72, 132, 204),  // river
        RGB(200, 128, 128), // graticule
        RGB(150, 70, 70),   // graticule text
        RGB(200, 0, 0),     // town mark
        RGB(0, 0, 0),       // town text
        RGB(40, 24, 24),    // city text
        RGB(255, 255, 255), // text halo
    });
    return palette;
}

const CAtlasPalette& NightColouring()
{
    // Same order as in NormalColouring, or a sheet's indices would change their meaning with the
    // colouring.
    static const CAtlasPalette palette = WithFillers({
        RGB(16, 28, 60),    // sea
        RGB(52, 52, 48),    // land
        RGB(22, 38, 76),    // lake
        RGB(110, 156, 220), // coastline
        RGB(96, 140, 204),  // lake shore
        RGB(70, 110, 176),  // river
        RGB(96, 84, 84),    // graticule
        RGB(170, 150, 150), // graticule text
        RGB(255, 96, 64),   // town mark
        RGB(232, 232, 232), // town text
        RGB(255, 236, 200), // city text
        RGB(0, 0, 0),       // text halo
    });
    return palette;
}

BYTE NearestAtlasColour(const CAtlasPalette& palette, COLORREF colour)
{
    size_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (size_t index = 0; index < palette.size(); ++index) {
        const COLORREF entry = palette[index];
        // The channels are bytes but are subtracted as int, so differences may be negative; the
        // largest sum, 3 * 255 * 255 = 195075, fits easily.
        const int distance = Square(GetRValue(entry) - GetRValue(colour)) +
                             Square(GetGValue(entry) - GetGValue(colour)) +
                             Square(GetBValue(entry) - GetBValue(colour));
        // Strictly less, so the lowest index wins a tie: black in the normal colouring gives 9,
        // the town text, and not 12, the first colour of the cube.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return static_cast<BYTE>(best);
}
