/*
 * Chooses where place names stand and draws them and the graticule's degree values on a sheet.
 * LayOutPlaceNames works in pixels of the whole block and stores each text's offset from its
 * anchor; DrawPlaceNames then converts the anchor to a page's pixels and adds that offset, so
 * neighbouring pages share one layout. Both take their fonts from AtlasFont, and the sizes must
 * agree or the measured boxes no longer fit the drawn text. Fonts need a running QGuiApplication.
 */
#include "maplabels.h"

#include "placenames.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <stdexcept>

namespace {

const char kFontFile[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr int kCityPixels = 18;
constexpr int kTownPixels = 14;
constexpr int kGraticulePixels = 12;
constexpr double kGap = 4.0;  // between a mark and its text, pixels

QFont AtlasFont(int pixels)
{
    // The font file is loaded on the first call only. Initialising a local static is thread-safe,
    // which matters because pages are drawn on several threads; if loading throws, the next call
    // tries again.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(kFontFile);
        if (id < 0)
            throw std::runtime_error(std::string("cannot load the font ") + kFontFile);
        return QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    QFont font(family);
    font.setPixelSize(pixels);
    // Without antialiasing the glyphs take the pen's colour alone, with no blended shades at their
    // edges.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QColor Colour(const CAtlasPalette& palette, AtlasColour index)
{
    const COLORREF colour = palette[index];
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Text with a one-pixel halo, so that it reads over lines and water.
void DrawHaloText(QPainter& painter, QPointF at, const QString& text, const QColor& colour, const QColor& halo)
{
    // The eight shifted copies come first, since drawn later they would cover the text itself.
    painter.setPen(halo);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0)
                painter.drawText(at + QPointF(dx, dy), text);
    painter.setPen(colour);
    painter.drawText(at, text);
}

QString DegreeText(int minutes, bool parallel)
{
    // 2130 minutes gives 35°30′N and 8400 gives 140°E. The letters are fixed, so values south or
    // west have no form here.
    QString text = QString::number(minutes / 60) + QChar(0x00B0);
    if (minutes % 60 != 0)
        text += QString::number(minutes % 60) + QChar(0x2032);
    return text + (parallel ? "N" : "E");
}

} // namespace

CDblPoint PagePixel(const CPageGeometry& page, const CDblPoint& point)
{
    // Page y grows upward from the origin, pixel y downward from the top edge. On a page 1000 m
    // and 500 pixels high, a point 250 m above the origin lands at pixel y 375. Nothing is
    // clamped: points off the page give values outside the sheet.
    return CDblPoint((point.x - page.origin.x) / page.width * page.pixelWidth,
                     (page.origin.y + page.height - point.y) / page.height * page.pixelHeight);
}

std::vector<CMapLabel> LayOutPlaceNames(const CLayerPlan& layer, const CBlockGeometry& geometry)
{
    const CDblRect bounds = geometry.Bounds();
    const double metresPerPixel = geometry.MetresPerPixel();
    // Boxes taken so far, in pixels of the whole block (y down).
    std::vector<QRectF> taken;
    const auto free = [&taken](const QRectF& box) {
        for (const QRectF& other : taken)
            if (other.intersects(box))
                return false;
        return true;
    };

    std::vector<CMapLabel> labels;
    // Going rank by rank lets the more important names take their room first; within a rank the
    // order of the place table decides.
    for (int rank = 1; rank <= layer.townRank; ++rank) {
        for (const CPlaceName& place : SamplePlaceNames()) {
            if (place.rank != rank)
                continue;
            CMapLabel label;
            label.anchor = geometry.FromWgs84({place.longitude, place.latitude});
            // In these bounds top is the smaller y and bottom the larger, which is why the block's
            // downward pixel y below is bottom minus the anchor's y.
            if (label.anchor.x < bounds.left || label.anchor.x > bounds.right || label.anchor.y < bounds.top ||
                label.anchor.y > bounds.bottom)
                continue;
            label.text = place.name;
            label.city = place.rank == 1;
            label.markSize = label.city ? 7 : 5;
            const QPointF at((label.anchor.x - bounds.left) / metresPerPixel,
                             (bounds.bottom - label.anchor.y) / metresPerPixel);
            const QRectF mark(at.x() - label.markSize / 2.0, at.y() - label.markSize / 2.0, label.markSize,
                              label.markSize);

            const QFontMetricsF metrics(AtlasFont(label.city ? kCityPixels : kTownPixels));
            const QString text = QString::fromUtf8(label.text);
            // The two extra pixels hold the halo, one on each side.
            const double width = metrics.horizontalAdvance(text) + 2;
            const double height = metrics.ascent() + metrics.descent() + 2;
            const double half = label.markSize / 2.0;
            // Right of the mark, left of it, above, below.
            const QPointF corners[] = {
                {half + kGap, -height / 2},
                {-half - kGap - width, -height / 2},
                {-width / 2, -half - kGap - height},
                {-width / 2, half + kGap},
            };
            for (const QPointF& corner : corners) {
                const QRectF box(at + corner, QSizeF(width, height));
                // The first free corner wins. A mark that meets a box already taken fails at every
                // corner, so its place stays without text.
                if (free(box) && free(mark)) {
                    taken.push_back(box);
                    label.textShown = true;
                    // The added pixel skips the halo's border. A city's text right of its mark
                    // starts at 3.5 + 4 + 1 = 8.5 pixels from the anchor.
                    label.textX = corner.x() + 1;
                    // drawText places the baseline, not the top of the text, hence the ascent.
                    label.textY = corner.y() + 1 + metrics.ascent();
                    break;
                }
            }
            // The mark is drawn even when the name is not, so its room is taken in either case.
            taken.push_back(mark);
            labels.push_back(std::move(label));
        }
    }
    return labels;
}

void DrawPlaceNames(QImage& sheet, const std::vector<CMapLabel>& labels, const CPageGeometry& page,
                    const CAtlasPalette& palette)
{
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    for (const CMapLabel& label : labels) {
        const CDblPoint at = PagePixel(page, label.anchor);
        // Mark sizes are odd, so the halved size leaves the anchor's pixel in the middle: 7 gives
        // three pixels on each side.
        const int half = label.markSize / 2;
        const QRect mark(static_cast<int>(std::floor(at.x)) - half, static_cast<int>(std::floor(at.y)) - half,
                         label.markSize, label.markSize);
        painter.fillRect(mark.adjusted(-1, -1, 1, 1), Colour(palette, colourTextHalo));
        painter.fillRect(mark, Colour(palette, colourTownMark));
    }
    // A second pass, so that no mark covers a name drawn before it.
    for (const CMapLabel& label : labels) {
        if (!label.textShown)
            continue;
        const CDblPoint at = PagePixel(page, label.anchor);
        painter.setFont(AtlasFont(label.city ? kCityPixels : kTownPixels));
        DrawHaloText(painter, QPointF(std::floor(at.x + label.textX), std::floor(at.y + label.textY)),
                     QString::fromUtf8(label.text), Colour(palette, label.city ? colourCityText : colourTownText),
                     Colour(palette, colourTextHalo));
    }
}

void DrawGraticuleValues(QImage& sheet, const std::vector<CGraticuleLine>& graticule, const CPageGeometry& page,
                         const CAtlasPalette& palette)
{
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    const QFont font = AtlasFont(kGraticulePixels);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double width = page.pixelWidth;
    const double height = page.pixelHeight;
    for (const CGraticuleLine& line : graticule) {
        // Parallels are named just inside the left edge, above the line;
        // meridians just above the bottom edge, right of the line.
        for (size_t i = 0; i + 1 < line.points.size(); ++i) {
            const CDblPoint a = PagePixel(page, line.points[i]);
            const CDblPoint b = PagePixel(page, line.points[i + 1]);
            const double edge = line.parallel ? 4.0 : height - 4.0;
            const double from = line.parallel ? a.x : a.y;
            const double to = line.parallel ? b.x : b.y;
            // The segment is skipped when both ends lie on the same side of the edge. Equal ends
            // are skipped too, as they would divide by zero below.
            if ((from - edge) * (to - edge) > 0 || from == to)
                continue;
            // For a parallel running from x -10 to 60 with the edge at 4, t is 14 / 70 = 0.2; if y
            // goes from 100 to 110, the value stands at 102.
            const double t = (edge - from) / (to - from);
            const double cross = line.parallel ? a.y + t * (b.y - a.y) : a.x + t * (b.x - a.x);
            const QString text = DegreeText(line.minutes, line.parallel);
            // A value too near the top would be cut off, and one in the bottom 24 pixels would run
            // into the meridians' values.
            if (line.parallel && cross > metrics.ascent() + 4 && cross < height - 24)
                DrawHaloText(painter, QPointF(6, std::floor(cross) - 3), text, Colour(palette, colourGraticuleText),
                             Colour(palette, colourTextHalo));
            if (!line.parallel && cross > 24 && cross + metrics.horizontalAdvance(text) < width - 4)
                DrawHaloText(painter, QPointF(std::floor(cross) + 4, height - 6), text,
                             Colour(palette, colourGraticuleText), Colour(palette, colourTextHalo));
            // Only the first crossing counts, even when its value did not fit, so a line is named
            // at most once on a page.
            break;
        }
    }
}
