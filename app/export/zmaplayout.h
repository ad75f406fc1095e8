#pragma once
// What the handheld export makes of an area, outside any window: the
// 640 x 480 pieces it is cut into, the title and the position texts of
// each piece, and the "[ZMAP]" index the handheld's map viewer reads beside
// each piece's picture. Texts are CP932. Pure functions, any thread.

#include "platform/core/cstring.h"
#include "platform/core/rect.h"

#include <vector>

namespace zmap {

constexpr int kPieceWidth = 640;
constexpr int kPieceHeight = 480;
// Names run "zmap0000" .. "zmap9999"; titles carry a two-digit number.
constexpr int kMaxNumber = 9999;
constexpr int kMaxPiecesPerArea = 100;

// The pieces of an area (pixels at the layer's scale) kept inside the
// map's data extent (the same pixels), row by row from the top left;
// remainders of at least half a piece become half pieces.
std::vector<CRect> CutPieces(const CRect& area, const CRect& extent);

// "N:35.40.12.346,E:139.46.00.000" for a position in degrees.
CString FormatPosition(double latitude, double longitude);
// Only the longitude, as the Gauss-Krueger origin is given.
CString FormatLongitude(double longitude);

// A layer's scale as a scale text: "１／３万", "１／２千", "１／２５００".
CString ScaleText(long scale);
// The title of the pieces of a layer: its scale ("２万", from the layer's
// scale text "１／２万...") and the name of the page under the piece, or the
// default name when no page lies there (pageName null).
CString MakeTitle(const CString& scaleText, const CString* pageName, const CString& defaultName);
// The title as the piece number nPiece (0 the first) of its area carries it:
// the first cut to 32 bytes, the others to 30 and numbered "01", "02", ...;
// never cut inside a double-byte character.
CString PieceTitle(const CString& title, int nPiece);

struct IndexFields {
    CString title;
    CString date;  // "%d%02d%02d %02d%02d%02d"
    CString leftTop, rightBottom, rightTop, leftBottom;
    BOOL bMercator = TRUE;
    CString projOption;  // empty for Mercator
    int width = kPieceWidth;
    int height = kPieceHeight;
    double groundWidth = 0;   // metres
    double groundHeight = 0;  // metres
    double scale = 0;         // the book's scale denominator
};
// The index text, lines ended by CR LF as the handheld's text files are.
CString FormatIndex(const IndexFields& fields);

} // namespace zmap
