// Fuzz target for map-server scripts: the bytes are read as a script file
// and run to the end, once for the map and once in the wizard's edit mode,
// into a genre table and an object list without a map or icons. Any input
// must end in objects or in statements that do nothing, never in an access
// outside the bytes, an overflow, a hang or a leak (run it under the
// sanitizers).
//
// Without libFuzzer (KIV_LIBFUZZER) the program drives itself
// (support/fuzzdriver.h) from a script with every statement.

#include "app/points/genreobjectlist.h"
#include "app/points/mpsscript.h"

#include "support/fuzzdriver.h"

#include <QtWidgets/QApplication>

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The wait cursor of a run needs the application.
    static int argc = 1;
    static char name[] = "fuzz_mpsscript";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const BOOL bEditMode : {FALSE, TRUE}) {
        CGenreTable table("");
        CGenreObjectList list(&table, nullptr);
        CMPSScript script(&list, nullptr, bEditMode);
        script.LoadText(text);
        script.StepLine();
        script.RunAll();
        list.RefreshVisible(script.m_pLastObject);
    }
    return 0;
}

#ifndef KIV_LIBFUZZER
int main(int argc, char** argv)
{
    const std::string seed =
        "zazodoraz script ver=\"1.0\"; // comment\r\n"
        "group gid=\"1.2\" gname=\"\x95\x5C\" textrgb=\"0,0,255\" textstyle=\"frame#1\" linergb=\"0,255,0\" "
        "linewidth=\"4\" linestyle=\"line#2\" areargb=\"255,255,0\" areastyle=\"fill\" bodrrgb=\"1,2,3\" "
        "bodrwidth=\"3\" bodrstyle=\"line#1\" iconsize=\"24\" pointstyle=\"mark#12\";\r\n"
        "point pos=\"35/40/30.5,139/45/10\" str=\"a\\tb\\\\c\\n\" oid=\"5\" gid=\"1\" strformat=\"left\";\r\n"
        "line pos=\"N35,E139,S35.4&W139,35.2,139>\" str=\"River\" gid=\"1.2\";\r\n"
        "area pos=\"35,139,35,139.1,35.1,139.1,35,139\" str=\"Park\";\r\n"
        "circle pos=\"35.3,139.3\" r=\"1km\" rmax=\"20\" str=\"Ring\" strpos=\"top\";\r\n"
        "rect pos=\"35.6,139.6\" width=\"2km\" str=\"Block\" strpos=\"bottomleft\";\r\n"
        "rect pos=\"35,139,36,140\" height=\"\";\r\n"
        "theme str=\"a;b\"; message str=\"m\"; setscale scale=\"1/25,000\"; disp area=\"current\" scale=\"1/5000\";\r\n"
        "pick str=\"p\" cgi=\"http://p/\"; input type=\"rect\" format=\"1\";\r\n"
        "addon url=\"http://a/\" updatable=\"2027-01-02 03:04:05\"; icon name=\"x\" file=\"y\"; init file=\"i\";\r\n"
        "zazodoraz end; point pos=\"0,0\"";
    return RunFuzzDriver(argc, argv, {std::vector<std::uint8_t>(seed.begin(), seed.end())}, 3602u);
}
#endif
