/*
 * Works out print geometry without drawing anything: it cuts a source rectangle into a grid of
 * bands, maps the source to device pixels on the page, and counts the cells that reach the page
 * edge. The functions share no state and do not call one another.
 */
#include "printlayout.h"

#include <algorithm>

CPrintBands SplitIntoBands(const CRect& source, CSize limit)
{
    CPrintBands result;
    const int width = source.Width();
    const int height = source.Height();
    const int limitWidth = std::max<int>(limit.cx, 1);
    const int limitHeight = std::max<int>(limit.cy, 1);
    // A height of 1000 with a limit of 400 gives 1400 / 400 = 3 rows of 333, 333 and 334; an empty
    // source still gives one band.
    result.nRows = (height + limitHeight) / limitHeight;
    result.nColumns = (width + limitWidth) / limitWidth;
    const int cellWidth = width / result.nColumns;
    const int cellHeight = height / result.nRows;
    result.bands.reserve(static_cast<size_t>(result.nRows) * static_cast<size_t>(result.nColumns));
    for (int row = 0; row < result.nRows; ++row) {
        for (int column = 0; column < result.nColumns; ++column) {
            CRect band = source;
            if (column > 0)
                band.left = result.bands.back().right;
            if (column < result.nColumns - 1)
                band.right = band.left + cellWidth;
            // Bands are stored row by row, so nColumns back from the end is the band directly
            // above.
            if (row > 0)
                band.top = result.bands[result.bands.size() - static_cast<size_t>(result.nColumns)].bottom;
            if (row < result.nRows - 1)
                band.bottom = band.top + cellHeight;
            result.bands.push_back(band);
        }
    }
    return result;
}

BOOL PlaceMap(const CPrintLayoutInput& input, CPrintPlacement& placement)
{
    const double r = input.nResolution;
    if (r <= 0)
        return FALSE;
    const double f = input.bDisplaySize ? 25.4 / r : 1.0;
    const double s = input.bAtlasPage && !input.bDisplaySize ? 1.0 : input.nScale / 100.0;
    // With R = 10 and 600 dots an inch this is 600 / 254 = 2.36, so a 20 mm left margin is 200
    // source pixels and lands at 472.
    placement.dPixelsX = input.nLogPixelsX / (r * 25.4);
    placement.dPixelsY = input.nLogPixelsY / (r * 25.4);
    const CRect& margins = input.rcMargins;
    placement.rcMapArea.left = static_cast<LONG>(margins.left * r * placement.dPixelsX);
    placement.rcMapArea.top = static_cast<LONG>(margins.top * r * placement.dPixelsY);
    placement.rcMapArea.right = static_cast<LONG>((s * f * input.source.cx + margins.left * r) * placement.dPixelsX);
    placement.rcMapArea.bottom = static_cast<LONG>((s * f * input.source.cy + margins.top * r) * placement.dPixelsY);
    return TRUE;
}

int CellsOnPage(int count, int margin, int extent, int pageEdge)
{
    if (count <= 0 || pageEdge - margin >= extent)
        return count;
    // Count 4, margin 100, extent 1000 and edge 800 give cells of 250 and an overflow of 300: one
    // is dropped, 3 stay.
    const int cell = extent / count;
    const int overflow = margin + extent - pageEdge;
    return cell > 0 ? std::max(0, count - overflow / cell) : count;
}
