#pragma once
// The sample atlas's fixed 256 colours. Every sheet is drawn in palette
// indices, the same index meaning the same feature in every colouring, so
// that a palette file recolours all sheets at once. The first indices are the
// map's features; the rest (a colour cube and a grey ramp) only catch what a
// picture brings in besides them.

#include "platform/core/wintypes.h"

#include <array>

enum AtlasColour : BYTE {
    colourSea,
    colourLand,
    colourLake,
    colourCoastline,
    colourLakeShore,
    colourRiver,
    colourGraticule,
    colourGraticuleText,
    colourTownMark,
    colourTownText,
    colourCityText,
    colourTextHalo,
    atlasFeatureCount,
};

using CAtlasPalette = std::array<COLORREF, 256>;

// The normal colouring: pale land, blue water, dark text.
const CAtlasPalette& NormalColouring();
// The second colouring, for use at night: dark land and water, light text.
const CAtlasPalette& NightColouring();

// The index whose colour is nearest to the colour (the features first on a
// tie, so that a feature's own colour always finds the feature).
BYTE NearestAtlasColour(const CAtlasPalette& palette, COLORREF colour);
