#include "support/imagecheck.h"

#include "platform/core/cstring.h"
#include "platform/core/rect.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>

#include <cstring>

namespace {

using platform::text::Cp932Literal;

constexpr QRgb kBackground = 0xFFFFFFFF;
constexpr QRgb kInk = 0xFF800000;  // RGB(128, 0, 0) as a pixel
constexpr COLORREF kInkColor = RGB(128, 0, 0);

QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

LOGFONT Gothic(LONG height, LONG weight = FW_NORMAL, const char* faceUtf8 = "ＭＳ ゴシック")
{
    LOGFONT logFont{};
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    logFont.lfCharSet = SHIFTJIS_CHARSET;
    std::strncpy(logFont.lfFaceName, Cp932Literal(faceUtf8).c_str(), LF_FACESIZE - 1);
    return logFont;
}

// A canvas and a context writing on it in 16-pixel Gothic in the ink colour.
struct GothicCanvas {
    GothicCanvas(int width, int height) : image(Canvas(width, height)), dc(&image)
    {
        const LOGFONT logFont = Gothic(-16);
        font.CreateFontIndirect(&logFont);
        dc.SelectObject(&font);
        dc.SetTextColor(kInkColor);
    }
    QImage image;
    CFont font;
    CDC dc;
};

TEST(Font, TheSystemsFaceNamesDrawWithTheIpaGothicFamilies)
{
    struct Case { const char* faceUtf8; const char* family; };
    const Case cases[] = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ｍｓ ゴシック", "IPAGothic"},  // a name the table does not hold
        {"System", "IPAGothic"},
        {"", "IPAGothic"},
    };
    for (const Case& c : cases) {
        CFont font;
        const LOGFONT logFont = Gothic(-16, FW_NORMAL, c.faceUtf8);
        ASSERT_TRUE(font.CreateFontIndirect(&logFont));
        EXPECT_EQ(platform::gdi::SubstituteFaceName(logFont.lfFaceName).toStdString(), c.family) << c.faceUtf8;
        EXPECT_EQ(QFontInfo(font.GetQFont()).family().toStdString(), c.family)
            << c.faceUtf8 << ": the family must be installed (fonts-ipafont-gothic)";
    }
}

TEST(Font, TheLogicalFontIsGivenBackAsItWasMade)
{
    CFont font;
    LOGFONT logFont = Gothic(-13, FW_BOLD);
    logFont.lfItalic = 1;
    ASSERT_TRUE(font.CreateFontIndirect(&logFont));
    EXPECT_FALSE(font.CreateFontIndirect(&logFont)) << "made once";
    LOGFONT back{};
    EXPECT_EQ(font.GetLogFont(&back), static_cast<int>(sizeof(LOGFONT)));
    EXPECT_EQ(std::memcmp(&back, &logFont, sizeof(LOGFONT)), 0);
    EXPECT_TRUE(font.GetQFont().bold());
    EXPECT_TRUE(font.GetQFont().italic());
    EXPECT_EQ(CFont().GetLogFont(&back), 0);
}

TEST(Font, AWidthStretchesTheCharactersToThatAverageWidth)
{
    CDC dc;
    const auto averageWidth = [&dc](LONG height, LONG width) {
        CFont font;
        LOGFONT logFont = Gothic(height);
        logFont.lfWidth = width;
        EXPECT_TRUE(font.CreateFontIndirect(&logFont));
        dc.SelectObject(&font);
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        dc.SelectStockObject(SYSTEM_FONT);
        return metrics.tmAveCharWidth;
    };
    for (const LONG width : {LONG{4}, LONG{16}, LONG{24}}) {
        const LONG average = averageWidth(-16, width);
        EXPECT_GE(average, width - 1) << width;
        EXPECT_LE(average, width + 1) << width;
    }
    EXPECT_EQ(averageWidth(-16, 0), 8) << "0 keeps the face's own width: half the height";
}

TEST(Font, AContextStartsWithTheSystemFontAndHandsBackWhatItReplaces)
{
    QImage image = Canvas(10, 10);
    CDC dc(&image);
    CFont* const system = dc.GetCurrentFont();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(dc.GetCurrentObject(OBJ_FONT), system);
    LOGFONT logFont{};
    system->GetLogFont(&logFont);
    EXPECT_EQ(logFont.lfWeight, FW_NORMAL);

    CFont font;
    const LOGFONT gothic = Gothic(-12);
    font.CreateFontIndirect(&gothic);
    EXPECT_EQ(dc.SelectObject(&font), system);
    EXPECT_EQ(dc.GetCurrentFont(), &font);
    EXPECT_EQ(dc.SelectObject(system), &font);
    CFont never;
    EXPECT_EQ(dc.SelectObject(&never), nullptr) << "a font never made is not selected";
}

TEST(Text, MeasuresCp932TextInTheCurrentFont)
{
    CDC dc;  // nothing to draw on, but it measures
    CFont font;
    const LOGFONT gothic = Gothic(-16);
    font.CreateFontIndirect(&gothic);
    dc.SelectObject(&font);
    const CSize wide = dc.GetTextExtent(CString(Cp932Literal("日").c_str()));
    const CSize two = dc.GetTextExtent(CString(Cp932Literal("日本").c_str()));
    const CSize narrow = dc.GetTextExtent("a", 1);
    EXPECT_GT(wide.cx, 0);
    EXPECT_EQ(two.cx, 2 * wide.cx) << "full-width characters of a fixed-pitch face";
    EXPECT_EQ(wide.cx, 2 * narrow.cx) << "a full-width character is two half-width ones";
    EXPECT_EQ(dc.GetTextExtent("abc", 2).cx, 2 * narrow.cx) << "the count limits the text";
    EXPECT_EQ(dc.GetTextExtent("abc", -1).cx, 3 * narrow.cx) << "-1: up to the terminating zero";

    CFont cell;
    const LOGFONT cellFont = Gothic(24);  // a cell height
    cell.CreateFontIndirect(&cellFont);
    dc.SelectObject(&cell);
    const LONG cellHeight = dc.GetTextExtent("a", 1).cy;
    EXPECT_GE(cellHeight, 22);
    EXPECT_LE(cellHeight, 26);
    EXPECT_GT(cellHeight, wide.cy);
}

TEST(Text, TextOutPlacesTheTextByItsAlignment)
{
    CFont font;
    const LOGFONT gothic = Gothic(-16);
    font.CreateFontIndirect(&gothic);
    const CString text(Cp932Literal("日本").c_str());
    struct Case { UINT align; const char* name; };
    const Case cases[] = {
        {TA_LEFT | TA_TOP, "left top"},
        {TA_RIGHT | TA_BOTTOM, "right bottom"},
        {TA_CENTER | TA_TOP, "centre top"},
        {TA_LEFT | TA_BASELINE, "left baseline"},
    };
    for (const Case& c : cases) {
        QImage image = Canvas(120, 80);
        CDC dc(&image);
        dc.SelectObject(&font);
        const CSize size = dc.GetTextExtent(text);
        dc.SetTextColor(kInkColor);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(c.align);
        ASSERT_TRUE(dc.TextOut(60, 40, text));
        int left = 60;
        if ((c.align & TA_CENTER) == TA_CENTER)
            left -= size.cx / 2;
        else if ((c.align & TA_CENTER) == TA_RIGHT)
            left -= size.cx;
        const int top = (c.align & TA_BASELINE) == TA_BOTTOM ? 40 - size.cy : 40;
        const QRect ink = BoundsOf(image, kInk);
        ASSERT_FALSE(ink.isNull()) << c.name;
        EXPECT_GE(ink.left(), left) << c.name;
        EXPECT_LT(ink.right(), left + size.cx) << c.name;
        if ((c.align & TA_BASELINE) == TA_BASELINE) {
            EXPECT_LT(ink.top(), 40) << c.name << ": the glyphs stand on the baseline";
        } else {
            EXPECT_GE(ink.top(), top) << c.name;
            EXPECT_LT(ink.bottom(), top + size.cy) << c.name;
        }
        EXPECT_EQ(CountOf(image, kInk) + CountOf(image, kBackground), 120 * 80) << "no smoothing: " << c.name;
    }
}

TEST(Text, OpaqueTextFillsItsCellsWithTheBackgroundColour)
{
    GothicCanvas canvas(100, 40);
    QImage& image = canvas.image;
    CDC& dc = canvas.dc;
    dc.SetBkColor(RGB(0, 255, 0));
    const CSize size = dc.GetTextExtent("Ab", 2);
    dc.TextOut(10, 5, "Ab", 2);
    const QRect cells(10, 5, size.cx, size.cy);
    EXPECT_EQ(BoundsOf(image, 0xFF00FF00) | BoundsOf(image, kInk), cells) << SavedAs(image, "opaque-text");
    EXPECT_EQ(CountOf(image, 0xFF00FF00) + CountOf(image, kInk), size.cx * size.cy);
}

TEST(Text, DrawTextCentresASingleLineInItsRectangle)
{
    GothicCanvas canvas(200, 60);
    QImage& image = canvas.image;
    CDC& dc = canvas.dc;
    dc.SetBkMode(TRANSPARENT);
    const CString text(Cp932Literal("東京都").c_str());
    CRect rect(20, 10, 180, 50);
    const int height = dc.DrawText(text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EXPECT_EQ(height, dc.GetTextExtent(text).cy);
    const QRect ink = BoundsOf(image, kInk);
    ASSERT_FALSE(ink.isNull());
    const QPoint centre = ink.center();
    EXPECT_NEAR(centre.x(), 100, 3) << SavedAs(image, "drawtext-centre");
    EXPECT_NEAR(centre.y(), 30, 4) << SavedAs(image, "drawtext-centre");
}

TEST(Text, DrawTextClipsToItsRectangleUnlessToldNot)
{
    CFont font;
    const LOGFONT gothic = Gothic(-16);
    font.CreateFontIndirect(&gothic);
    for (const UINT noClip : {0u, DT_NOCLIP}) {
        QImage image = Canvas(200, 40);
        CDC dc(&image);
        dc.SelectObject(&font);
        dc.SetTextColor(kInkColor);
        dc.SetBkMode(TRANSPARENT);
        CRect rect(10, 5, 40, 35);
        dc.DrawText("WWWWWWWWWW", -1, &rect, DT_LEFT | DT_SINGLELINE | noClip);
        const QRect ink = BoundsOf(image, kInk);
        if (noClip)
            EXPECT_GT(ink.right(), 40);
        else
            EXPECT_LT(ink.right(), 40);
    }
}

TEST(Text, DrawTextBreaksBetweenWordsAndWritesPrefixes)
{
    GothicCanvas canvas(200, 100);
    CDC& dc = canvas.dc;
    const LONG line = dc.GetTextExtent("a", 1).cy;
    const LONG word = dc.GetTextExtent("abcd ", 5).cx;
    CRect narrow(0, 0, word + 2, 100);
    EXPECT_GE(dc.DrawText("abcd abcd abcd", -1, &narrow, DT_WORDBREAK), 3 * line);
    CRect single(0, 0, word + 2, 100);
    EXPECT_EQ(dc.DrawText("abcd abcd abcd", -1, &single, DT_SINGLELINE), line);

    // "&&" writes one '&', as the text "A&B" does without prefixes.
    GothicCanvas prefixed(100, 30);
    GothicCanvas plain(100, 30);
    CRect rect(0, 0, 100, 30);
    prefixed.dc.DrawText("A&&B", -1, &rect, DT_SINGLELINE);
    plain.dc.DrawText("A&B", -1, &rect, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(prefixed.image, plain.image);
}

TEST(Text, ABoldFontDrawsMoreInk)
{
    int ink[2] = {};
    const LONG weights[2] = {FW_NORMAL, FW_BOLD};
    for (int i = 0; i < 2; ++i) {
        QImage image = Canvas(120, 40);
        CDC dc(&image);
        CFont font;
        const LOGFONT logFont = Gothic(-16, weights[i]);
        font.CreateFontIndirect(&logFont);
        dc.SelectObject(&font);
        dc.SetTextColor(kInkColor);
        dc.TextOut(4, 4, CString(Cp932Literal("地図").c_str()));
        ink[i] = CountOf(image, kInk);
    }
    EXPECT_GT(ink[0], 0);
    EXPECT_GT(ink[1], ink[0]);
}

} // namespace
