/*
 * The constructor writes the block's geometry to text files and lays out its names once; Render
 * then only reads these. For each page Render makes a folder, writes a sea frame and the script
 * from Script into it, runs the script and loads the picture that comes out. Labels are painted on
 * that picture in RGB before Quantise turns its colours into indices. GMT, the labels and Quantise
 * all work from NormalColouring, so that a drawn colour leads back to its index.
 */
#include "sheetrenderer.h"

#include "gmtshoredata.h"

#include "platform/core/cnumbers.h"

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unordered_map>

namespace {

const char* const kAreaFiles[kShoreLevels] = {"land.txt", "lake.txt", "island.txt", "pond.txt"};
// An island in a lake is painted like land and a pond on it like a lake, so four levels need two
// colours.
const AtlasColour kAreaColours[kShoreLevels] = {colourLand, colourLake, colourLand, colourLake};

std::string GmtColour(AtlasColour index)
{
    const COLORREF colour = NormalColouring()[index];
    return std::to_string(GetRValue(colour)) + "/" + std::to_string(GetGValue(colour)) + "/" +
           std::to_string(GetBValue(colour));
}

std::string Number(double value)
{
    char text[64];
    platform::numbers::Snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// Each colour of the normal colouring back to its index; a colour that is
// not in it (none should come) goes to the nearest one.
std::vector<BYTE> Quantise(const QImage& image)
{
    const CAtlasPalette& palette = NormalColouring();
    std::unordered_map<QRgb, BYTE> known;
    std::vector<BYTE> pixels(static_cast<size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The top byte of an RGB32 pixel carries no colour; setting it keeps one colour from
            // being looked up under several keys.
            const QRgb rgb = line[x] | 0xFF000000u;
            auto found = known.find(rgb);
            if (found == known.end())
                found = known.emplace(rgb, NearestAtlasColour(palette, RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)))).first;
            pixels[static_cast<size_t>(y) * image.width() + x] = found->second;
        }
    }
    return pixels;
}

} // namespace

// The layer and the features are held by reference, so both must outlive the renderer.
CSheetRenderer::CSheetRenderer(const CLayerPlan& layer, const CBlockGeometry& geometry,
                               const CBlockFeatures& features, std::string workFolder)
    : m_layer(layer), m_features(features), m_folder(std::move(workFolder)),
      m_labels(LayOutPlaceNames(layer, geometry))
{
    for (int level = 0; level < kShoreLevels; ++level)
        WriteGmtLines(m_folder + "/" + kAreaFiles[level], features.areas[level]);
    WriteGmtLines(m_folder + "/coast.txt", features.coastlines);
    WriteGmtLines(m_folder + "/lakeshore.txt", features.lakeShores);
    WriteGmtLines(m_folder + "/river.txt", features.rivers);
    std::vector<CPlaneLine> graticule;
    for (const CGraticuleLine& line : features.graticule)
        graticule.push_back(line.points);
    WriteGmtLines(m_folder + "/graticule.txt", graticule);
}

std::string CSheetRenderer::Script(const std::string& folder, const CPageGeometry& page) const
{
    const std::string region = " -R" + Number(page.origin.x) + "/" + Number(page.origin.x + page.width) + "/" +
                               Number(page.origin.y) + "/" + Number(page.origin.y + page.height);
    // One point of the page is one pixel: drawn at 72 dots an inch.
    const std::string frame = " -JX" + std::to_string(page.pixelWidth) + "p/" + std::to_string(page.pixelHeight) + "p";
    // -N: GMT's own clipping at the page's edge leaves slivers along it
    // that Ghostscript fills; the page itself clips what lies beyond.
    const std::string common = region + frame + " -N -O -K >> sheet.ps\n";
    const std::string width = Number(m_layer.lineWidth) + "p";
    const std::string in = "cd '" + folder + "' && ";
    // The commands run after a cd into the page's folder, so the work folder's path has to be
    // absolute for these names to hold.
    const auto data = [this](const char* file) { return " '" + m_folder + "/" + file + "'"; };

    // -K leaves the PostScript open and -O adds to it, so this first command starts the file with
    // > and has no -O. In the media size the x stands between two lengths in points: 480 by 640
    // pixels give 480px640p. -X0 -Y0 remove GMT's usual offset from the paper's corner.
    std::string script = "set -e\n" + in + "gmt psxy frame.txt" + region + frame + " -X0 -Y0 -G" +
                         GmtColour(colourSea) + " --PS_MEDIA=" + std::to_string(page.pixelWidth) + "px" +
                         std::to_string(page.pixelHeight) + "p --PS_PAGE_ORIENTATION=portrait -K > sheet.ps\n";
    for (int level = 0; level < kShoreLevels; ++level)
        if (!m_features.areas[level].empty())
            script += in + "gmt psxy" + data(kAreaFiles[level]) + " -G" + GmtColour(kAreaColours[level]) + common;
    const auto lines = [&](bool present, const char* file, const std::string& pen) {
        if (present)
            script += in + "gmt psxy" + data(file) + " -W" + pen + " --PS_LINE_JOIN=round --PS_LINE_CAP=round" + common;
    };
    lines(!m_features.rivers.empty(), "river.txt", width + "," + GmtColour(colourRiver));
    lines(!m_features.lakeShores.empty(), "lakeshore.txt", width + "," + GmtColour(colourLakeShore));
    lines(!m_features.coastlines.empty(), "coast.txt", width + "," + GmtColour(colourCoastline));
    lines(!m_features.graticule.empty(), "graticule.txt", "1p," + GmtColour(colourGraticule));
    // With -T nothing is drawn; leaving out -K writes the end of the PostScript, without which the
    // file stays incomplete.
    script += in + "gmt psxy -T" + region + frame + " -O >> sheet.ps\n";
    // Fill adjustment 0: a pixel takes an area's colour when its centre lies
    // inside the area, not when the area merely touches it.
    script += in +
              "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ppmraw -r72 -sOutputFile=sheet.ppm"
              " -c '0 0 .setfilladjust2' -f sheet.ps\n";
    return script;
}

// Works in a folder named after the page, so pages drawn at the same time need different names.
std::vector<BYTE> CSheetRenderer::Render(const CPagePlan& plan, const CPageGeometry& page) const
{
    const std::string folder = m_folder + "/page" + plan.name;
    std::filesystem::create_directories(folder);
    // The sea under everything, a little larger than the page.
    const double margin = page.width * 0.01;
    WriteGmtLines(folder + "/frame.txt",
                  {{{page.origin.x - margin, page.origin.y - margin},
                    {page.origin.x + page.width + margin, page.origin.y - margin},
                    {page.origin.x + page.width + margin, page.origin.y + page.height + margin},
                    {page.origin.x - margin, page.origin.y + page.height + margin}}});
    const std::string script = folder + "/draw.sh";
    {
        // The inner scope closes the stream, so that the script is written out before the shell
        // reads it.
        std::ofstream out(script);
        out << Script(folder, page);
        if (!out)
            throw std::runtime_error("cannot write " + script);
    }
    RunCommand("sh '" + script + "'");

    QImage sheet(QString::fromStdString(folder + "/sheet.ppm"));
    // Labels are placed by the page's geometry and the caller gets bare indices without a size, so
    // the picture must match exactly.
    if (sheet.isNull() || sheet.width() != page.pixelWidth || sheet.height() != page.pixelHeight)
        throw std::runtime_error("GMT drew no page of the right size in " + folder);
    // Quantise reads the lines as 32-bit QRgb values, a layout the loaded picture need not have.
    sheet = sheet.convertToFormat(QImage::Format_RGB32);
    DrawGraticuleValues(sheet, m_features.graticule, page, NormalColouring());
    DrawPlaceNames(sheet, m_labels, page, NormalColouring());
    std::vector<BYTE> pixels = Quantise(sheet);
    // Reached only when all went well: after an exception the folder stays, with the script and
    // whatever was drawn.
    std::filesystem::remove_all(folder);
    return pixels;
}
