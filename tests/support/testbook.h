/*
 * Writes the four files of a book into one folder, linked by name from the INI to the layer list,
 * the page list and the sheet, so a renamed file must change in its referrer too.
 */
#pragma once
// A small map book on a test machine: its description INI, a layer list of
// one block, the block's page list and one sheet near Tokyo.

#include "support/kivbookbytes.h"
#include "support/testmachine.h"

#include <cmath>
#include <string>

// The folder comes without a trailing backslash, since each path adds its own. The INI names
// search.mdb and toll.mdb, which are not written here.
inline void WriteTestBook(const TestMachine& machine, const std::string& folder, const std::string& title,
                          const std::string& iniName = "book.ini")
{
    // Milliseconds of arc in a degree: 60 * 60 * 1000.
    constexpr double kMsec = 3600000;
    machine.Write(folder + "\\" + iniName, "[kivbook]\r\n"
                                           "title=" + title + "\r\n"
                                           "subtitle=s\r\ncreator=c\r\ndetails=KV90\r\nversion=2.1\r\n"
                                           "projecode=0\r\nprojelat=36/0/0\r\nprojelong=139/50/0\r\n"
                                           "projefactor=0.9999\r\ndefscale=25000\r\ndeflat=35/54/0\r\n"
                                           "deflong=139/48/0\r\npixel=96\r\n"
                                           "[environ]\r\n"
                                           "layerlist=" + folder + "\\Layer.Lst\r\n"
                                           "maplistpath=" + folder + "\r\n"
                                           "blrpath=" + folder + "\r\n"
                                           "searchdbfile=search.mdb\r\nhighwaytolldbfile=toll.mdb\r\n");
    // The scale equals the INI's defscale.
    machine.Write(folder + "\\Layer.Lst", "25000 main main.lst\r\n");
    machine.Write(folder + "\\main.lst", "533945 0 a.blr\r\n");
    // The position is the INI's deflat and deflong: 35/54/0 is 35.9 degrees, giving 129240000.
    // Rounding keeps an inexact product from being cut one short.
    machine.Write(folder + "\\a.blr",
                  AsText(PlacedSheet(static_cast<std::int32_t>(std::lround(35.9 * kMsec)),
                                     static_cast<std::int32_t>(std::lround(139.8 * kMsec)))));
}
