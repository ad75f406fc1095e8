/*
 * Turns a map CD's volume label into a version and an area code, trying the "vistrano" form first
 * and the three-part "vs" form second.
 */
#include "cdinfo.h"

#include <vector>

namespace vstrnct2 {

namespace {

constexpr int kMostLabelParts = 255;

std::vector<CString> SplitAt(const CString& text, char separator, int most)
{
    std::vector<CString> parts;
    int start = 0;
    while (static_cast<int>(parts.size()) + 1 < most) {
        const int found = text.Find(separator, start);
        if (found < 0)
            break;
        parts.push_back(text.Mid(start, found - start));
        start = found + 1;
    }
    // What is left goes in whole as the last part, so even empty text gives one part.
    parts.push_back(text.Mid(start));
    return parts;
}

} // namespace

void VolumeLabelToCDInfo(const CString& label, CString& version, CString& areaCode)
{
    version.Empty();
    areaCode.Empty();
    CString rest = label;
    if (rest.Replace("vistrano", "") > 0) {
        version = "VS97";
        areaCode = rest.IsEmpty() ? CString("KIV10") : "KIV" + rest + "0";
        return;
    }
    rest = label;
    if (label.Left(2) != "vs" || rest.Replace("vs", "") != 1)
        return;
    const std::vector<CString> parts = SplitAt(rest, '_', kMostLabelParts);
    if (parts.size() != 3)
        return;
    // "vs12_97_x" splits into "12", "97" and "x" and gives "VS97" and "KIV120"; the third part is
    // only counted.
    version = "VS" + parts[1];
    areaCode = "KIV" + parts[0] + "0";
}

} // namespace vstrnct2
