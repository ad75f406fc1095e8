#pragma once
// The icon sizes of one icon file and a wanted size, with the image that
// the program's cache (passing over images smaller both ways) and the
// second-edition control's cache (nearest, smaller ones allowed) choose:
// the same images for both, so the two rules can be compared case by case.
// An icon file of such sizes, from the byte layout.

#include "support/iconbytes.h"

#include <climits>
#include <utility>
#include <vector>

namespace icontest {

struct SizeChoice {
    std::vector<std::pair<int, int>> sizes;
    int cx;
    int cy;
    int programChoice;
    int controlChoice;
};

inline const std::vector<SizeChoice>& SizeChoices()
{
    static const std::vector<SizeChoice> choices = {
        // 48×48 at distance 11 beats 16×16 at 33; 32×32 ties with 48×48
        // but the program passes it over as smaller both ways.
        {{{16, 16}, {32, 32}, {48, 48}}, 40, 40, 2, 1},
        // Only smaller images: the program keeps the first, the control
        // takes the nearest.
        {{{16, 16}, {32, 32}}, 64, 64, 0, 1},
        // An exact size wins for both.
        {{{16, 16}, {32, 32}, {48, 48}}, 32, 32, 1, 1},
        // Ties keep the earlier image.
        {{{48, 48}, {16, 16}}, 32, 32, 0, 0},
        // Smaller one way only is not passed over.
        {{{16, 16}, {30, 60}}, 32, 50, 1, 1},
        // A single image is the choice whatever the size.
        {{{16, 16}}, 256, 256, 0, 0},
        // 256-pixel images are stored with a size byte of 0.
        {{{32, 32}, {256, 256}}, 200, 200, 1, 1},
        // A wanted size at the end of the int range (a script's icon size)
        // is measured without overflow: the control takes the nearest.
        {{{16, 16}, {48, 48}}, INT_MAX, INT_MAX, 0, 1},
    };
    return choices;
}

// An icon file of 24-bit images of the sizes, each a single colour.
inline Bytes IconFileOfSizes(const std::vector<std::pair<int, int>>& sizes)
{
    std::vector<Entry> entries;
    for (const auto& [width, height] : sizes) {
        const auto colour = [](int, int) { return qRgb(10, 20, 30); };
        entries.push_back({width == 256 ? 0 : width, height == 256 ? 0 : height, 24,
                           DibImage(width, height, 24, {}, colour, [](int, int) { return false; })});
    }
    return IconFile(entries);
}

} // namespace icontest
