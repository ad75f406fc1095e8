/*
 * Builds the CP932 result texts of a measurement from plain numbers, keeping no state between
 * calls. Distance and area texts pass their numbers through GroupedNumber and travel times pass
 * their hours through GroupedInteger; both rely on Grouped for the commas. The direction text
 * joins AngleText and CompassName once for each way.
 */
#include "measuretext.h"

#include "foundation/dmstext.h"
#include "platform/text/cp932.h"

namespace {

CString Text(const char* utf8) { return CString(platform::text::Cp932Literal(utf8)); }

// The whole part of a number text, with its groups of three.
CString Grouped(const CString& digits)
{
    // A sign is not a digit of the first group.
    const int sign = digits.Left(1) == "-" ? 1 : 0;
    CString grouped = digits;
    // Working from the right keeps the places still to come unshifted: "-1234567" gets a comma at
    // 5, then at 2, giving "-1,234,567".
    for (int at = digits.GetLength() - 3; at > sign; at -= 3)
        grouped.Insert(at, ',');
    return grouped;
}

// Minutes as " %s 時間 %d 分" with hours, else " %d 分".
CString TravelTime(long minutes)
{
    CString text;
    if (minutes / 60 > 0) {
        text = " " + GroupedInteger(minutes / 60) + Text(" 時間 ");
        minutes %= 60;
    } else {
        text = " ";
    }
    CString count;
    count.Format("%ld", minutes);
    return text + count + Text(" 分");
}

} // namespace

CString GroupedNumber(double value)
{
    CString text;
    text.Format("%.1f", value);
    // For a finite value the text ends in the point and one decimal, so these two characters stay
    // out of the grouping.
    const int point = text.GetLength() - 2;
    return Grouped(text.Left(point)) + text.Mid(point);
}

CString GroupedInteger(long value)
{
    CString text;
    text.Format("%ld", value);
    return Grouped(text);
}

CString DistanceText(double metres)
{
    // Adding 39 before the cut rounds to about the nearest minute: 41 m is the first whole metre
    // to give 1, and 1000 m gives 1039 / 80, cut to 12.
    const long walking = static_cast<long>((metres + 39) / 80);
    const long driving = static_cast<long>((metres + 332) / 666);
    return Text("\n［距離］\n  ") + GroupedNumber(metres) + " (m)\n  " + GroupedNumber(metres * 0.001) + " (km)" +
           Text("\n  徒歩") + TravelTime(walking) + Text("\n  自動車") + TravelTime(driving);
}

CString AreaText(double squareMetres)
{
    return Text("\n［面積］\n  ") + GroupedNumber(squareMetres) + Text(" (平方m)\n  ") +
           GroupedNumber(squareMetres * 0.0001) + " (ha)\n  " + GroupedNumber(squareMetres * 0.30303030303030304) +
           Text(" (坪)\n");
}

CString NoAreaText() { return Text("\n面積を測定できません\n"); }

CString CompassName(double azimuth)
{
    static const char* const kNames[17] = {"南", "南南西", "南西", "西南西", "西", "西北西", "北西", "北北西", "北",
                                           "北北東", "北東", "東北東", "東", "東南東", "南東", "南南東", "南"};
    // The shift of 180 + 11.25 centres each name on its direction: 0 gives 8.5, cut to 8 (north),
    // while -180 and 180 give 0.5 and 16.5, so south stands at both ends of the table.
    const int index = static_cast<int>((azimuth + 191.25) / 22.5);
    // An azimuth outside -180..180 (not a number among them) names nothing.
    if (!(index >= 0 && index < 17))
        return CString();
    return Text(kNames[index]);
}

CString AngleText(double degrees) { return FormatDmsHundredths(degrees, Text("%3s度%2d分%5.2f秒").GetString()); }

CString DirectionText(double forward, double backward)
{
    return Text("\n・基準点から見た測定点\n［向き］  ") + AngleText(forward) + " (" + CompassName(forward) +
           Text(")\n・測定点から見た基準点\n［向き］  ") + AngleText(backward) + " (" + CompassName(backward) + ")\n";
}
