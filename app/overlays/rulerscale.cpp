/*
 * Picks a round scale unit for the ground distance of 10 pixels and derives tick offsets and label
 * numbers from it; the distance text stands apart.
 */
#include "rulerscale.h"

#include <algorithm>
#include <cmath>

CRulerScale RulerScaleFor(double dDistance)
{
    CRulerScale scale;
    const long metres = std::max(1L, static_cast<long>(std::floor(std::fabs(dDistance) + 0.5)));
    scale.dMetresPer10 = static_cast<double>(metres);
    struct Step {
        long unit;
        int minorStep;
    };
    static constexpr Step kSteps[] = {{10, 1}, {50, 2}, {100, 1}, {500, 2}, {1000, 5}};
    long unit = 1000;
    scale.nMinorStep = 5;
    for (const Step& step : kSteps)
        if (step.unit >= metres) {
            unit = step.unit;
            scale.nMinorStep = step.minorStep;
            break;
        }
    // Integer division gives the next whole kilometre above: 2300 metres give 3000. From 1001 to
    // 1500 the unit stays 1000.
    if (metres > 1500)
        unit = (metres + 1000) / 1000 * 1000;
    scale.dUnit = static_cast<double>(unit);
    scale.strUnitLabel = unit * 10 >= 1000 ? " km" : " m";
    scale.nPixelsPerUnit = static_cast<int>(std::floor(scale.dUnit * 10 / scale.dMetresPer10 + 0.5));
    return scale;
}

int RulerUnitOffset(int i, const CRulerScale& scale)
{
    // Computed from the origin, so rounding does not add up: at 30 metres and unit 50, i = 3 gives
    // 50, not 3 * 17 = 51.
    return static_cast<int>(std::floor(i * scale.dUnit * 10 / scale.dMetresPer10));
}

long RulerLabelValue(int i, const CRulerScale& scale)
{
    const long metres = static_cast<long>(scale.dUnit) * i;
    return scale.dUnit * 10 >= 1000 ? metres / 1000 : metres;
}

CString RulerDistanceText(double dMetres)
{
    CString text;
    const long whole = static_cast<long>(dMetres);
    if (whole >= 1000)
        text.Format(" %.1lf km ", dMetres * 0.001);
    else
        text.Format(" %ld m ", whole);
    return text;
}
