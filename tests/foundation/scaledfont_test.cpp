/*
 * Checks that a scaled font object selects its font into a device context when constructed and
 * puts the earlier font back when its scope ends, reading the selected font's fields in between.
 */
#include "foundation/scaledfont.h"

#include "platform/gdi/dc.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScaledFont, TheIconTitleFontAtTheStylesSizeWhileItLives)
{
    struct Case { CScaledFontStyle style; LONG height; LONG weight; BYTE italic; BYTE underline; };
    // Heights are negative and come to four thirds of the point size, rounded to nearest: 9 gives
    // -12 and 24 gives -32.
    const Case cases[] = {
        {{9, FALSE, 0, 0}, -12, FW_DONTCARE, 0, 0},
        {{10, TRUE, 0, 0}, -13, FW_BOLD, 0, 0},  // 13.33 rounds down
        {{11, FALSE, 1, 1}, -15, FW_DONTCARE, 1, 1},  // 14.67 rounds up
        {{24, TRUE, 1, 0}, -32, FW_BOLD, 1, 0},
    };
    for (const Case& c : cases) {
        CDC dc;
        CFont* before = dc.GetCurrentFont();
        {
            const CScaledFont scaled(&dc, c.style);
            LOGFONT font{};
            // Fatal, because the checks below would otherwise describe the earlier font.
            ASSERT_NE(dc.GetCurrentFont(), before);
            ASSERT_EQ(dc.GetCurrentFont()->GetLogFont(&font), static_cast<int>(sizeof font));
            EXPECT_EQ(font.lfHeight, c.height) << c.style.nPointSize;
            EXPECT_EQ(font.lfWidth, 0);
            EXPECT_EQ(font.lfWeight, c.weight);
            EXPECT_EQ(font.lfItalic, c.italic);
            EXPECT_EQ(font.lfUnderline, c.underline);
            EXPECT_EQ(std::string(font.lfFaceName), platform::text::Cp932Literal("ＭＳ Ｐゴシック"));
        }
        EXPECT_EQ(dc.GetCurrentFont(), before) << "the earlier font is back";
    }
}

} // namespace
