#pragma once
// Draws the pages of one block: GMT paints the areas, shorelines, rivers
// and graticule from the block's features (already in plane metres, so that
// GMT only scales them onto the page), Ghostscript turns that into pixels,
// the names go on top, and every pixel becomes a palette index. Pages may be
// drawn on several threads at once.

#include "atlaspalette.h"
#include "blockfeatures.h"
#include "maplabels.h"

#include <string>
#include <vector>

class CSheetRenderer {
public:
    // Writes GMT's input files into the work folder (which must exist).
    CSheetRenderer(const CLayerPlan& layer, const CBlockGeometry& geometry, const CBlockFeatures& features,
                   std::string workFolder);

    // The page's palette indices, rows from the top.
    std::vector<BYTE> Render(const CPagePlan& plan, const CPageGeometry& page) const;

private:
    std::string Script(const std::string& folder, const CPageGeometry& page) const;

    const CLayerPlan& m_layer;
    const CBlockFeatures& m_features;
    std::string m_folder;
    std::vector<CMapLabel> m_labels;
};
