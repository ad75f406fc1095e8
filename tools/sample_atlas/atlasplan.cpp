#include "atlasplan.h"

namespace {

// Portrait pages of about the size of a printed atlas's (204.8 x 256 mm at
// 10 pixels a millimetre), landscape ones for the overview of Japan.
constexpr int kLong = 2560;
constexpr int kShort = 2048;

// The four pages of a two-by-two grid, numbered from the top left.
std::vector<CPagePlan> FourPages(const char* const (&names)[4], const char* const (&titles)[4])
{
    return {
        {0, 1, names[0], titles[0]},
        {1, 1, names[1], titles[1]},
        {0, 0, names[2], titles[2]},
        {1, 0, names[3], titles[3]},
    };
}

CAtlasPlan MakePlan()
{
    CAtlasPlan plan;
    plan.title = "サンプル地図帳 関東";
    plan.subtitle = "日本全図・関東地方・東京湾・東京/横浜市街";
    plan.creator = "GSHHG/WDBII 海岸線データより作成";
    plan.details = "KV90";
    plan.version = "2.1";
    plan.projectionType = 0;
    plan.originLatitude = "36/0/0";
    plan.originLongitude = "139/50/0";
    plan.factor = "0.9999";
    plan.defaultScale = 150000;
    plan.defaultLatitude = 35.681236;  // Tokyo Station
    plan.defaultLongitude = 139.767125;
    plan.pixelsPerMillimetre = 10;
    plan.scrollRangeScale = 600000;

    CLayerPlan japan;
    japan.scale = 3000000;
    japan.name = "日本全図";
    japan.townRank = 1;
    japan.graticuleMinutes = 60;
    japan.shoreResolution = 'h';
    japan.minimumArea = 10.0;
    japan.riverClasses = {"1", "2"};
    // Mercator on the Bessel ellipsoid. Its origin latitude is not a whole
    // number of degrees, so that the map view, which compares only part of
    // the origin latitudes' bits, never draws these pages under the
    // Gauss-Krueger layers.
    CBlockPlan japanBlock;
    japanBlock.name = "日本";
    japanBlock.code = "J3000";
    japanBlock.projectionType = 2;
    japanBlock.originLatitude = "35/20/0";
    japanBlock.originLongitude = "137/30/0";
    japanBlock.factor = "1";
    japanBlock.centreLatitude = 39.15;
    japanBlock.centreLongitude = 137.65;
    japanBlock.columns = 2;
    japanBlock.rows = 3;
    japanBlock.pageWidth = kLong;
    japanBlock.pageHeight = kShort;
    japanBlock.method = 3;
    japanBlock.pages = {
        {1, 2, "1", "北海道"},
        {0, 1, "2", "日本海"},
        {1, 1, "3", "東北"},
        {0, 0, "4", "西日本"},
        {1, 0, "5", "中部・関東"},
    };
    japan.blocks = {japanBlock};

    // The other layers: Gauss-Krueger about 36 N 139 50' E, as the book.
    const auto gaussKruger = [](const char* name, const char* code, double latitude, double longitude) {
        CBlockPlan block;
        block.name = name;
        block.code = code;
        block.projectionType = 0;
        block.originLatitude = "36/0/0";
        block.originLongitude = "139/50/0";
        block.factor = "0.9999";
        block.centreLatitude = latitude;
        block.centreLongitude = longitude;
        block.columns = 2;
        block.rows = 2;
        block.pageWidth = kShort;
        block.pageHeight = kLong;
        block.method = 4;
        return block;
    };

    CLayerPlan kanto;
    kanto.scale = 600000;
    kanto.name = "関東地方";
    kanto.townRank = 2;
    kanto.graticuleMinutes = 15;
    kanto.minimumArea = 0.5;
    kanto.riverClasses = {"r"};
    CBlockPlan kantoBlock = gaussKruger("関東", "K0600", 35.95, 139.85);
    kantoBlock.pages = FourPages({"6", "7", "8", "9"}, {"関東北西部", "関東北東部", "関東南西部", "関東南東部"});
    kanto.blocks = {kantoBlock};

    CLayerPlan bay;
    bay.scale = 150000;
    bay.name = "東京湾";
    bay.townRank = 3;
    bay.graticuleMinutes = 5;
    bay.riverClasses = {"a"};
    CBlockPlan bayBlock = gaussKruger("東京湾", "B0150", 35.42, 139.87);
    bayBlock.pages =
        FourPages({"10", "11", "12", "13"}, {"東京湾北西部", "東京湾北東部", "東京湾南西部", "東京湾南東部"});
    bay.blocks = {bayBlock};

    CLayerPlan city;
    city.scale = 30000;
    city.name = "市街図";
    city.townRank = 4;
    city.graticuleMinutes = 1;
    city.riverClasses = {"a"};
    city.lineWidth = 2.0;
    CBlockPlan tokyo = gaussKruger("東京都心", "T0030", 35.665, 139.765);
    tokyo.method = 3;
    tokyo.pages = FourPages({"14", "15", "16", "17"},
                            {"東京都心北西部", "東京都心北東部", "東京都心南西部", "東京都心南東部"});
    CBlockPlan yokohama = gaussKruger("横浜中心", "Y0030", 35.455, 139.635);
    yokohama.method = 3;
    yokohama.rows = 1;
    yokohama.pages = {{0, 0, "18", "横浜中心西部"}, {1, 0, "19", "横浜中心東部"}};
    city.blocks = {tokyo, yokohama};

    plan.layers = {japan, kanto, bay, city};
    return plan;
}

} // namespace

const CAtlasPlan& SampleAtlasPlan()
{
    static const CAtlasPlan plan = MakePlan();
    return plan;
}
