/*
 * Writes the text files that describe the atlas: the book's settings, the launcher list, the layer
 * groups, the map list and a page list for each block. WriteBookDescription walks the plan's
 * layers and blocks, collects all texts in memory, then creates the folders and writes the files.
 * Two roots are in play: files are written under the given folder, while the paths inside the
 * settings start with the stored root. Page lists name their images through PageImageFile, so
 * whatever writes the images must use the same names.
 */
#include "bookwriter.h"

#include "blockgeometry.h"
#include "textfile.h"
#include "foundation/dmstext.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// Degrees, minutes and milliseconds of arc within the minute, as the
// system's degree texts are read.
std::string DegreeText(LONG milliseconds)
{
    // 128452449 milliseconds become "35/40/52449": 35 degrees, 40 minutes and 52.449 seconds. The
    // numbers are not padded with zeros.
    const CDms dms = MsecToDms(milliseconds);
    return std::to_string(dms.degrees) + "/" + std::to_string(dms.minutes) + "/" + std::to_string(dms.milliseconds);
}

// A tab goes before a field only once the line holds something, so the first field must not be
// empty or the columns would shift. Here it is the layer's scale.
std::string Tabbed(std::initializer_list<std::string> fields)
{
    std::string line;
    for (const std::string& field : fields)
        line += (line.empty() ? "" : "\t") + field;
    return line;
}

} // namespace

std::string PageImageFile(const CPagePlan& page)
{
    // Short names are padded to two characters: page "1" gives "P01.BLR" and page "18" gives
    // "P18.BLR". Longer names are kept whole.
    std::string name = page.name;
    if (name.size() < 2)
        name.insert(0, 2 - name.size(), '0');
    return "P" + name + ".BLR";
}

void WriteBookDescription(const CAtlasPlan& plan, const std::string& folder, const std::string& storedRoot)
{
    // Used just for paths written into the settings, which is why it ends in a backslash; the
    // files themselves are opened with forward slashes.
    const std::string stored = storedRoot + "\\";

    // Every text is made before any file is written, so that a text that
    // does not fit leaves the folder as it was.
    std::vector<CTextFile> files;
    // The plan gives the default position in WGS84, but the settings hold Tokyo datum texts, so it
    // is shifted first. The longitude comes first in the braces, as CGeoPoint expects.
    const CLatLong home = Wgs84ToTokyo({plan.defaultLongitude, plan.defaultLatitude});
    CTextFile ini(folder + "/" + kBookIniFile);
    ini.Line("[kivbook]")
        .Line(std::string("title=") + plan.title)
        .Line(std::string("subtitle=") + plan.subtitle)
        .Line(std::string("creator=") + plan.creator)
        .Line(std::string("details=") + plan.details)
        .Line(std::string("version=") + plan.version)
        .Line("paperbook=1")
        .Line("projecode=" + std::to_string(plan.projectionType))
        .Line(std::string("projelat=") + plan.originLatitude)
        .Line(std::string("projelong=") + plan.originLongitude)
        .Line(std::string("projefactor=") + plan.factor)
        .Line("defscale=" + std::to_string(plan.defaultScale))
        .Line("deflat=" + DegreeText(ToMilliseconds(home.latitude)))
        .Line("deflong=" + DegreeText(ToMilliseconds(home.longitude)))
        .Line("pixel=" + std::to_string(plan.pixelsPerMillimetre))
        .Line("scrollrangescale=" + std::to_string(plan.scrollRangeScale))
        .Line("")
        .Line("[environ]")
        .Line("multimode=1")
        .Line("layergrouplist=" + stored + kLayerGroupListFile)
        .Line("layerlist=" + stored + kMapListFile)
        .Line("maplistpath=" + stored + kPageListFolder)
        .Line("blrpath=" + stored + kImageFolder)
        .Line("searchdbfile=" + stored + kSearchDbFile)
        .Line("highwaytolldbfile=" + stored + kHighwayTollDbFile)
        .Line("searchfile=" + stored + kSearchFile)
        .Line("internetlist=" + stored + kInternetList)
        .Line("internetgenre=" + stored + kInternetGenre)
        .Line("internetfilemode=1")
        .Line("serialfile=" + stored + kArchiveFile)
        .Line("launcherlist=" + stored + kLauncherList)
        .Line("contentsfile=" + stored + kDictionaryFile)
        .Line("contentsdetailpath=" + stored + kDictionaryPictureFolder)
        .Line("")
        // The traffic information, by the centre's direct number with the
        // user's own id (the accounts live in the registry).
        .Line("[atis]")
        .Line("atismode=1")
        .Line("connectcode=1")
        .Line("areacode=13")
        .Line("readtimeout=30000")
        .Line("cmpfilename=" + stored + kAtisDataFile)
        .Line("dbfilename=" + stored + kAtisDbFile)
        .Line("accesspointlist=" + stored + kAccessPointList);
    files.push_back(std::move(ini));

    std::string launcherFile = kLauncherList;
    // The same constant serves as a stored path with backslashes above; here it has to become a
    // path below the output folder.
    std::replace(launcherFile.begin(), launcherFile.end(), '\\', '/');
    CTextFile launchers(folder + "/" + launcherFile);
    launchers.Line("ATIS交通情報").Line("地理情報事典");
    files.push_back(std::move(launchers));

    CTextFile groups(folder + "/" + kLayerGroupListFile);
    groups.Line("# scale, smallest and largest block scale, name");
    for (const CLayerPlan& layer : plan.layers) {
        const std::string scale = std::to_string(layer.scale);
        // The layer's scale stands for the smallest and largest block scale too, so each group
        // takes in blocks of its own scale and no others.
        groups.Line(scale + " " + scale + " " + scale + " " + layer.name);
    }
    files.push_back(std::move(groups));

    CTextFile maps(folder + "/" + kMapListFile);
    maps.Line("# scale, block, page list, projection, origin, factor, 3 reserved, the two finer scales, images");
    for (size_t i = 0; i < plan.layers.size(); ++i) {
        const CLayerPlan& layer = plan.layers[i];
        // Relies on the layers running from the widest to the most detailed. In a plan with scales
        // 3000000, 600000, 150000 and 30000, the first layer gets 600000 and 150000, the third
        // 30000 and 1, and the last 1 and 1.
        const auto finer = [&](size_t steps) {
            return i + steps < plan.layers.size() ? std::to_string(plan.layers[i + steps].scale) : std::string("1");
        };
        for (const CBlockPlan& block : layer.blocks) {
            // The block's code does double duty: it names the page list here and stands as the
            // image folder in the last column, so two blocks must not share one.
            const std::string pageList = std::string(block.code) + ".Lst";
            // The order of these 13 fields is the format: the reader goes by position, so a new
            // field cannot be slipped in between.
            maps.Line(Tabbed({std::to_string(layer.scale), block.name, pageList, std::to_string(block.projectionType),
                              block.originLatitude, block.originLongitude, block.factor, "0", "0", "0", finer(1),
                              finer(2), block.code}));
            CTextFile pages(folder + "/" + kPageListFolder + "/" + pageList);
            pages.Line("# page, mode, sheet");
            for (const CPagePlan& page : block.pages)
                pages.Line(std::string(page.name) + " 0 " + PageImageFile(page));
            files.push_back(std::move(pages));
        }
    }
    // Added after the page lists, since its lines are gathered during the same walk over the
    // blocks.
    files.push_back(std::move(maps));

    // The folders have to exist before the files in them are opened. Folders that are already
    // there are left alone, so the atlas can be written again over an earlier one.
    std::filesystem::create_directories(folder + "/" + kPageListFolder);
    std::filesystem::create_directories(folder + "/DATA");
    for (const CTextFile& file : files)
        file.Write();
}
