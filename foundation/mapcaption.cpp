/*
 * Stamps the caption and the scale bar onto a map image, sizing both from the picture's width and
 * the metrics of the selected font. DrawMapCaption shrinks its font until the text fits.
 * DrawScaleBar has ScaleBarLength choose a round ground length, converts it to pixels, and passes
 * the drawn length in millimetres to ScaleRatioText. The caption lies inside the rectangle, the
 * bar below it, so the context needs room there.
 */
#include "mapcaption.h"

#include "maptextfont.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdiobject.h"
#include "platform/text/cp932.h"

#include <algorithm>

namespace {

// The caption and scale-bar font: a character u pixels wide, 2u high.
LOGFONT CaptionFont(int u) { return MapTextFont(2 * u, u); }

void DrawUnclipped(CDC* pDC, const CString& text, CRect box, UINT align)
{
    pDC->DrawText(text, &box, align | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
}

// The character width u, or less where the caption in characters u wide
// would not fit a picture width wide with a character's room on either
// side: right aligned, it would lose its first characters at the left edge.
int FittingCharWidth(CDC* pDC, const CString& caption, int u, int width)
{
    // At u = 1 the loop ends without measuring, so 1 is the result even where the caption is still
    // too wide.
    for (; u > 1; --u) {
        // Selected anew for each width, because the metrics and the text extent below depend on
        // it.
        const CSelectedFont font(pDC, CaptionFont(u));
        TEXTMETRIC metrics{};
        pDC->GetTextMetrics(&metrics);
        if (pDC->GetTextExtent(caption).cx <= width - 2 * metrics.tmAveCharWidth)
            break;
    }
    return u;
}

} // namespace

void DrawMapCaption(CDC* pDC, const CRect& rect, BOOL bOffset, int nMinCharWidth, BOOL bShort)
{
    const int width = rect.Width();
    const int height = rect.Height();
    CString caption;
    caption.LoadString(bShort ? IDS_MAP_CAPTION_SHORT : IDS_MAP_CAPTION_LONG);
    // A picture 2000 pixels wide starts from 1000 / 50 = 20; the short caption starts from 160 /
    // 50 = 3 unless nMinCharWidth is larger.
    const int u = FittingCharWidth(pDC, caption, std::max((bShort ? 160 : width / 2) / 50, nMinCharWidth), width);
    const CSelectedFont font(pDC, CaptionFont(u));
    TEXTMETRIC metrics{};
    pDC->GetTextMetrics(&metrics);
    // Two text lines high at the bottom edge, ending one average character before the right edge.
    CRect box(0, height - 2 * metrics.tmHeight - metrics.tmExternalLeading, width - metrics.tmAveCharWidth, height);
    if (bOffset)
        box.OffsetRect(rect.left, rect.top);
    DrawUnclipped(pDC, caption, box, DT_RIGHT);
}

double ScaleBarLength(double dGroundLength, BOOL& bKilometres)
{
    struct Step {
        long below;
        long step;
    };
    static constexpr Step kSteps[] = {{10, 1}, {30, 10}, {75, 50}, {200, 100}, {750, 250}};
    const long length = static_cast<long>(dGroundLength);
    long step = 1000;
    // The steps are in ascending order and the first match wins; from 750 m on the step stays
    // 1000.
    for (const Step& candidate : kSteps)
        if (length < candidate.below) {
            step = candidate.step;
            break;
        }
    // Rounds down to whole steps: 620 has the step 250 and gives 500. Where the division yields 0,
    // the maximum gives one step, so the bar has a length above 0.
    const long bar = std::max(step, length / step * step);
    bKilometres = bar >= 1000;
    return static_cast<double>(bar);
}

CString ScaleRatioText(double dBarMetres, double dBarMillimetres)
{
    if (dBarMillimetres <= 0)
        return CString();
    long long ratio = static_cast<long long>(dBarMetres * 1000 / dBarMillimetres);
    const long long rest = ratio % 100;
    // 1234567 has the rest 67 and goes up by 33 to 1234600; a rest of 49 would be taken off.
    ratio += rest >= 50 ? 100 - rest : -rest;
    CString digits;
    long long divisor = 1;
    // Finds the leading group: for 1234600 the divisor ends at 1000000 and the group is "1". The
    // loop below appends ",234" and ",600", padded with zeros so that inner zeros are kept.
    while (ratio / divisor >= 1000)
        divisor *= 1000;
    digits.Format("%lld", ratio / divisor);
    for (divisor /= 1000; divisor > 0; divisor /= 1000) {
        CString group;
        group.Format(",%03lld", ratio / divisor % 1000);
        digits += group;
    }
    CString text(platform::text::Cp932Literal("約 1：").c_str());
    text += digits;
    return text;
}

void DrawScaleBar(CDC* pDC, const CRect& rect, double dMaxBarWidth, double dGroundWidth, BOOL bOffset)
{
    if (dGroundWidth <= 0)
        return;
    const int width = rect.Width();
    const int height = rect.Height();
    const CSelectedFont font(pDC, CaptionFont(std::max(width / 100, 8) * 3 / 4));
    TEXTMETRIC metrics{};
    pDC->GetTextMetrics(&metrics);
    const int a = metrics.tmAveCharWidth;

    BOOL kilometres = FALSE;
    // dMaxBarWidth pixels stand for this quarter. With 2480 m of ground and 124 pixels, the
    // quarter is 620 m, the bar 500 m, and it is drawn 500 * 124 / 620 = 100 pixels long.
    const double quarter = dGroundWidth / 4;
    const double barMetres = ScaleBarLength(quarter, kilometres);
    const int barPixels = static_cast<int>(barMetres * dMaxBarWidth / quarter);

    CRect box(0, height + metrics.tmHeight, width - 5 * a, height + 2 * metrics.tmHeight + metrics.tmExternalLeading);
    // The right end is fixed five characters from the picture's edge, so a longer bar grows to the
    // left.
    box.left = box.right - barPixels;
    if (bOffset)
        box.OffsetRect(rect.left, rect.top);

    // Pixels per millimetre, from 25.4 mm to the inch.
    const double mx = pDC->GetDeviceCaps(LOGPIXELSX) / 25.4;
    const double my = pDC->GetDeviceCaps(LOGPIXELSY) / 25.4;
    // A quarter of a millimetre, and for h a fifth, each cut to whole pixels plus 1, so that the
    // lines stay visible at low resolutions. At 600 dpi t is 6 and h is 5.
    const int t = static_cast<int>(my * 0.25) + 1;
    const int h = 1 - static_cast<int>(mx * -0.2);
    const int th = box.Height() / 3;
    CBrush black(RGB(0, 0, 0));
    // The ticks end at box.bottom + t, where the bar begins, and the bar reaches h beyond both
    // ends, so the three rectangles join into one bracket.
    const CRect leftTick(box.left - h, box.top + th, box.left + h, box.bottom + t);
    const CRect bar(box.left - h, box.bottom + t, box.right + h, box.bottom + 3 * t);
    const CRect rightTick(box.right - h, box.top + th, box.right + h, box.bottom + t);
    pDC->FillRect(&leftTick, &black);
    pDC->FillRect(&bar, &black);
    pDC->FillRect(&rightTick, &black);

    CString label;
    if (kilometres)
        label.Format("%.1fkm", barMetres / 1000);
    else
        label.Format("%dm", static_cast<int>(barMetres));
    // Half the label's estimated width, which centres it on the right tick as "0" is centred on
    // the left one.
    const int labelHalf = label.GetLength() * a / 2;
    DrawUnclipped(pDC, label, CRect(box.right - labelHalf, box.top - th, box.right + labelHalf, box.bottom - th),
                  DT_CENTER);
    DrawUnclipped(pDC, CString("0"), CRect(box.left - a, box.top - th, box.left + a, box.bottom - th), DT_CENTER);

    // Without a whole pixel there is no drawn length to divide by; the ticks and labels are
    // already drawn by then.
    if (barPixels <= 0)
        return;
    const CString ratio = ScaleRatioText(barMetres, barPixels / mx);
    const int ratioRight = box.left - a;
    DrawUnclipped(pDC, ratio, CRect(ratioRight - (ratio.GetLength() + 2) * a, box.top, ratioRight, box.bottom),
                  DT_LEFT);
}
