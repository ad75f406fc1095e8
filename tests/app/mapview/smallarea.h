#pragma once
// A second area beside the sample atlas, smaller than it: one sheet of
// 1:150,000 off the tip of the Boso peninsula, written into C:\CUT with
// the sample-atlas tool's writers (the book's description and its sheet;
// its archive the program builds) and listed as the user area KIV990.

#include "app/sampleprogrammachine.h"

#include "tools/sample_atlas/blockgeometry.h"
#include "tools/sample_atlas/blockimagewriter.h"
#include "tools/sample_atlas/bookwriter.h"
#include "platform/text/cp932.h"
#include "support/sampleatlas.h"

#include <filesystem>

// Where the small area's sheet lies (WGS84 degrees): the sample atlas's
// detailed layers do not reach it, its wide ones do.
inline constexpr SamplePlace kSmallAreaCentre{"off the tip of the Boso peninsula", 34.95, 139.95};

inline CAtlasPlan SmallAreaPlan()
{
    CBlockPlan block;
    block.name = "房総沖";
    block.code = "BOSO";
    block.projectionType = 0;
    block.originLatitude = "36/0/0";
    block.originLongitude = "139/50/0";
    block.factor = "0.9999";
    block.centreLatitude = kSmallAreaCentre.latitude;
    block.centreLongitude = kSmallAreaCentre.longitude;
    block.pageWidth = 512;
    block.pageHeight = 512;
    block.pages = {{0, 0, "1", "房総沖"}};
    CLayerPlan layer;
    layer.scale = 150000;
    layer.name = "房総沖";
    layer.blocks = {block};

    CAtlasPlan plan;
    plan.title = "房総沖";
    plan.subtitle = "試験用の小さな地域";
    plan.creator = "試験";
    plan.details = "KV90";
    plan.version = "2.1";
    plan.projectionType = 0;
    plan.originLatitude = "36/0/0";
    plan.originLongitude = "139/50/0";
    plan.factor = "0.9999";
    plan.defaultScale = 150000;
    plan.defaultLatitude = kSmallAreaCentre.latitude;
    plan.defaultLongitude = kSmallAreaCentre.longitude;
    plan.pixelsPerMillimetre = 10;
    plan.scrollRangeScale = 600000;
    plan.layers = {layer};
    return plan;
}

// The first page of the layer's block, all of colour 1, as its sheet in
// the book's folder.
inline void WriteFirstSheet(const std::string& folder, const CLayerPlan& layer, const CBlockPlan& block)
{
    const DWORD pixelsPerMetre = 10000;
    const CPageGeometry page = CBlockGeometry(block, layer.scale, pixelsPerMetre).Page(block.pages[0]);
    CBlockImage sheet;
    sheet.title = platform::text::Utf8ToCp932(block.pages[0].title);
    sheet.width = page.pixelWidth;
    sheet.height = page.pixelHeight;
    sheet.pixelsPerMetre = pixelsPerMetre;
    sheet.paperWidth = PaperMicrometres(sheet.width, pixelsPerMetre);
    sheet.paperHeight = PaperMicrometres(sheet.height, pixelsPerMetre);
    sheet.scale = static_cast<DWORD>(layer.scale);
    sheet.originLatitude = page.originLatitude;
    sheet.originLongitude = page.originLongitude;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, 1);
    const std::string images = folder + "/" + kImageFolder + "/" + block.code;
    std::filesystem::create_directories(images);
    WriteBlockImageFile(images + "/" + PageImageFile(block.pages[0]), sheet, NormalColouring());
}

// Writes the plan's one sheet as the folder of a user area (a path of the
// machine, "C:\\CUT"), its settings the folder's Kiv.ini.
inline void WriteUserArea(const SampleProgramMachine& machine, const CAtlasPlan& plan, const std::string& path)
{
    const std::string folder = machine.Native(path);
    WriteBookDescription(plan, folder, path);
    // A user area's settings are the folder's Kiv.ini.
    std::filesystem::rename(folder + "/" + kBookIniFile, folder + "/Kiv.ini");
    WriteFirstSheet(folder, plan.layers[0], plan.layers[0].blocks[0]);
}

// Writes the plan's area as the user area KIV990 and lists it in the
// environment file's cut-out list.
inline void WriteListedArea(const SampleProgramMachine& machine, const CAtlasPlan& plan)
{
    WriteUserArea(machine, plan, "C:\\CUT");
    machine.Write("C:\\KIV\\cut.lst", "\"KIV990\" \"C:\\CUT\"\r\n");
    machine.Write("C:\\KIV\\Kiv.ini", ReadSampleFile("Kiv.ini") + "cutfile=C:\\KIV\\cut.lst\r\n");
}

// Writes the small area and lists it.
inline void WriteSmallArea(const SampleProgramMachine& machine)
{
    static const CAtlasPlan plan = SmallAreaPlan();
    WriteListedArea(machine, plan);
}
