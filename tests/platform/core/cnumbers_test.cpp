// Numbers in text keep their decimal point in a process whose locale has a
// decimal comma (a German desktop, or a host that set one before it loaded
// a control), and the process's locale is left as the host set it.

#include "platform/core/cnumbers.h"
#include "platform/core/cstring.h"

#include "support/decimalcommalocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(CNumbers, ADecimalCommaLocaleLeavesTheDecimalPoint)
{
    const DecimalCommaLocale german;
    if (!german.IsSet())
        GTEST_SKIP() << german.Why();

    struct Written {
        const char* format;
        double value;
        const char* expect;
    };
    const Written written[] = {
        {"%2.1lf", 52.5, "52.5"},
        {"%04.1f", 1.7, "01.7"},
        {"%.7f", 139.7671389, "139.7671389"},
        {"%.15g", 0.9999, "0.9999"},
        {"%g", 1e-5, "1e-05"},
    };
    for (const Written& w : written) {
        CString text;
        text.Format(w.format, w.value);
        EXPECT_EQ(text, w.expect) << w.format;
        char buffer[32];
        platform::numbers::Snprintf(buffer, sizeof buffer, w.format, w.value);
        EXPECT_STREQ(buffer, w.expect) << w.format;
    }

    struct Read {
        const char* text;
        double value;
        int used;
    };
    const Read reads[] = {
        {"52.5", 52.5, 4}, {" -0.25x", -0.25, 6}, {"30,5", 30.0, 2}, {"1e3", 1000.0, 3},
    };
    for (const Read& r : reads) {
        char* end = nullptr;
        EXPECT_EQ(platform::numbers::Strtod(r.text, &end), r.value) << r.text;
        EXPECT_EQ(end - r.text, r.used) << r.text;
        EXPECT_EQ(platform::numbers::Atof(r.text), r.value) << r.text;
    }
    int mode = 0;
    double size = 0.0;
    EXPECT_EQ(platform::numbers::Sscanf("1 15.5", "%d %lf", &mode, &size), 2);
    EXPECT_EQ(size, 15.5);

    EXPECT_STREQ(std::localeconv()->decimal_point, ",") << "the host's locale is its own";
}

} // namespace
