/*
 * Writes the description of a small atlas into a temporary folder and compares the resulting text
 * files with their expected content. SmallPlan supplies the atlas: its layers go into the layer
 * lists, and each block gets a page list named after its code. Files holding Japanese text are
 * compared in CP932, into which Cp932 converts the UTF-8 literals. The last test gives titles that
 * cannot be written and expects an exception.
 */
#include "bookwriter.h"
#include "platform/text/cp932.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Two layers; the finer one of two blocks, one with a single page.
CAtlasPlan SmallPlan()
{
    CAtlasPlan plan;
    plan.title = "見本";
    plan.subtitle = "副題";
    plan.creator = "作者";
    plan.details = "KV90";
    plan.version = "2.1";
    plan.projectionType = 0;
    plan.originLatitude = "36/0/0";
    plan.originLongitude = "139/50/0";
    plan.factor = "0.9999";
    plan.defaultScale = 30000;
    plan.defaultLatitude = 35.681236;  // Tokyo Station, WGS84
    plan.defaultLongitude = 139.767125;
    plan.pixelsPerMillimetre = 10;
    // This equals the scale of the coarser layer below.
    plan.scrollRangeScale = 600000;

    CBlockPlan wide;
    wide.name = "広域";
    wide.code = "W";
    wide.projectionType = 2;
    wide.originLatitude = "35/20/0";
    wide.originLongitude = "137/30/0";
    wide.factor = "1";
    // The third value names the page in the block's list and its sheet file, so "1" becomes
    // P01.BLR.
    wide.pages = {{0, 0, "1", "一"}, {1, 0, "2", "二"}};
    // Copying carries over whatever is not set again. East replaces the projection, origin and
    // factor, but west keeps those of east, so their lines in Layer.Lst differ just in name, page
    // list and image folder.
    CBlockPlan east = wide;
    east.name = "東";
    east.code = "E";
    east.projectionType = 0;
    east.originLatitude = "36/0/0";
    east.originLongitude = "139/50/0";
    east.factor = "0.9999";
    east.pages = {{0, 0, "13", "三"}};
    CBlockPlan west = east;
    west.name = "西";
    west.code = "V";
    west.pages = {{0, 0, "14", "四"}};

    CLayerPlan first;
    first.scale = 600000;
    first.name = "広域図";
    first.blocks = {wide};
    CLayerPlan second;
    second.scale = 30000;
    second.name = "市街図";
    second.blocks = {east, west};
    plan.layers = {first, second};
    return plan;
}

// Expected texts are UTF-8 in this source while the files are in CP932, so a direct comparison
// would fail on the Japanese names.
std::string Cp932(const std::string& utf8)
{
    return platform::text::Utf8ToCp932(utf8);
}

TEST(BookWriter, WritesTheDescriptionAndListsInTheSystemsFormats)
{
    TempFolder folder;
    // The first path is where the files are written; the second is the folder as the system will
    // see it, and it goes into the text as the start of each path. The last part of a default
    // position counts thousandths of a second, so 40.770 seconds is written as 40770. Without the
    // datum shift, latitude 35.681236 would come out as 35/40/52450 instead of 35/40/40770.
    WriteBookDescription(SmallPlan(), folder.Path().string(), "K:\\SAMPLE");

    // The default position is Tokyo Station in the Tokyo datum,
    // 35 40' 40.770" N 139 46' 13.309" E, as degree texts. The book names
    // its archive, which it ships, and the databases the system requires.
    EXPECT_EQ(Cp932("[kivbook]\r\n"
                    "title=見本\r\n"
                    "subtitle=副題\r\n"
                    "creator=作者\r\n"
                    "details=KV90\r\n"
                    "version=2.1\r\n"
                    "paperbook=1\r\n"
                    "projecode=0\r\n"
                    "projelat=36/0/0\r\n"
                    "projelong=139/50/0\r\n"
                    "projefactor=0.9999\r\n"
                    "defscale=30000\r\n"
                    "deflat=35/40/40770\r\n"
                    "deflong=139/46/13309\r\n"
                    "pixel=10\r\n"
                    "scrollrangescale=600000\r\n"
                    "\r\n"
                    "[environ]\r\n"
                    "multimode=1\r\n"
                    "layergrouplist=K:\\SAMPLE\\LayerGrp.Lst\r\n"
                    "layerlist=K:\\SAMPLE\\Layer.Lst\r\n"
                    "maplistpath=K:\\SAMPLE\\LIST\r\n"
                    "blrpath=K:\\SAMPLE\\BLR\r\n"
                    "searchdbfile=K:\\SAMPLE\\DATA\\Search.mdb\r\n"
                    "highwaytolldbfile=K:\\SAMPLE\\DATA\\Toll.mdb\r\n"
                    "searchfile=K:\\SAMPLE\\DATA\\Search.dat\r\n"
                    "internetlist=K:\\SAMPLE\\DATA\\Internet.Lst\r\n"
                    "internetgenre=K:\\SAMPLE\\DATA\\Genre.Lst\r\n"
                    "internetfilemode=1\r\n"
                    "serialfile=K:\\SAMPLE\\Kivbook.srl\r\n"
                    "launcherlist=K:\\SAMPLE\\DATA\\Launcher.Lst\r\n"
                    "contentsfile=K:\\SAMPLE\\DATA\\Dict.dat\r\n"
                    "contentsdetailpath=K:\\SAMPLE\\DATA\\Pictures\r\n"
                    "\r\n"
                    "[atis]\r\n"
                    "atismode=1\r\n"
                    "connectcode=1\r\n"
                    "areacode=13\r\n"
                    "readtimeout=30000\r\n"
                    "cmpfilename=K:\\SAMPLE\\DATA\\Atis.cmp\r\n"
                    "dbfilename=K:\\SAMPLE\\DATA\\Atis.mdb\r\n"
                    "accesspointlist=K:\\SAMPLE\\DATA\\AccessPt.Lst\r\n"),
              folder.Read("Sample.ini"));
    EXPECT_EQ(Cp932("ATIS交通情報\r\n地理情報事典\r\n"), folder.Read("DATA/Launcher.Lst"));

    // The blocks of a layer take its scale here, so the smallest and largest block scales repeat
    // the first number.
    EXPECT_EQ(Cp932("# scale, smallest and largest block scale, name\r\n"
                    "600000 600000 600000 広域図\r\n"
                    "30000 30000 30000 市街図\r\n"),
              folder.Read("LayerGrp.Lst"));

    // Long-form lines: tab-separated, the degree texts giving the two or
    // more '/' that mark the form, the two finer layers' scales (1 for
    // none) and the image folder relative to "blrpath".
    EXPECT_EQ(Cp932("# scale, block, page list, projection, origin, factor, 3 reserved, the two finer scales, images\r\n"
                    "600000\t広域\tW.Lst\t2\t35/20/0\t137/30/0\t1\t0\t0\t0\t30000\t1\tW\r\n"
                    "30000\t東\tE.Lst\t0\t36/0/0\t139/50/0\t0.9999\t0\t0\t0\t1\t1\tE\r\n"
                    "30000\t西\tV.Lst\t0\t36/0/0\t139/50/0\t0.9999\t0\t0\t0\t1\t1\tV\r\n"),
              folder.Read("Layer.Lst"));

    // Page numbers are padded to two digits in the sheet names but not in the first column. These
    // lists are plain ASCII and need no conversion.
    EXPECT_EQ("# page, mode, sheet\r\n1 0 P01.BLR\r\n2 0 P02.BLR\r\n", folder.Read("LIST/W.Lst"));
    EXPECT_EQ("# page, mode, sheet\r\n13 0 P13.BLR\r\n", folder.Read("LIST/E.Lst"));
    EXPECT_EQ("# page, mode, sheet\r\n14 0 P14.BLR\r\n", folder.Read("LIST/V.Lst"));
}

TEST(BookWriter, RefusesTextsTheSystemCannotRead)
{
    CAtlasPlan lacking = SmallPlan();
    lacking.title = "見本\xF0\x9F\x97\xBE";  // a character CP932 does not have
    CAtlasPlan tooLong = SmallPlan();
    // The string is named so that it outlives the loop below: the plan is given a pointer into it,
    // which a temporary would leave dangling.
    const std::string longTitle(300, 'x');
    tooLong.title = longTitle.c_str();
    // Each plan gets a folder of its own, so nothing from the first attempt can affect the second.
    for (const CAtlasPlan* plan : {&lacking, &tooLong}) {
        TempFolder folder;
        EXPECT_THROW(WriteBookDescription(*plan, folder.Path().string(), "K:\\SAMPLE"), std::runtime_error);
    }
}

} // namespace
