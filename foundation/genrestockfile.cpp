#include "genrestockfile.h"

#include "foundation/listline.h"
#include "foundation/numbertext.h"
#include "platform/core/stdiofile.h"

#include <cstring>

namespace {

constexpr int kLineBuffer = 256;
constexpr int kNumbersPerLine = 15;

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

// Reads up to fifteen numbers, each after one separator; returns how many
// were read before the first that could not be.
int ScanNumbers(const char* text, int (&numbers)[kNumbersPerLine])
{
    int count = 0;
    while (count < kNumbersPerLine) {
        while (IsBlank(*text))
            ++text;
        if (*text == '\0')
            break;
        ++text;  // the separator, whatever it is
        while (IsBlank(*text))
            ++text;
        text = ScanSaturatedInt(text, numbers[count]);
        if (!text)
            break;
        ++count;
    }
    return count;
}

void SetColour(COLORREF& colour, const int* rgb, int first, int count)
{
    if (count >= first + 3)
        colour = RGB(static_cast<BYTE>(rgb[first]), static_cast<BYTE>(rgb[first + 1]), static_cast<BYTE>(rgb[first + 2]));
}

// The style of one line, or false when the line is not a style line.
bool ParseStyleLine(const char* line, StockAreaStyle areaStyle, CGenreStyle& style)
{
    if (line[0] != '"')
        return false;
    const char* const closing = std::strchr(line + 1, '"');
    if (!closing)
        return false;
    style.m_strName = CString(line + 1, static_cast<int>(closing - line - 1));
    int n[kNumbersPerLine] = {};
    const int count = ScanNumbers(closing + 1, n);
    SetColour(style.m_crText, n, 0, count);
    SetColour(style.m_crLine, n, 3, count);
    SetColour(style.m_crBorder, n, 3, count);
    SetColour(style.m_crArea, n, 6, count);
    int* const numbers[] = {&style.m_nTextStyle, &style.m_nLineStyle, &style.m_nAreaStyle,
                            &style.m_nMarkNumber, &style.m_nTextSize, &style.m_nLineWidth};
    for (int i = 9; i < count; ++i) {
        if (i == 11 && areaStyle == StockAreaStyle::ignored)
            continue;
        *numbers[i - 9] = n[i];
    }
    if (count > 10)
        style.m_nBorderStyle = style.m_nLineStyle;
    if (count > 14)
        style.m_nBorderWidth = style.m_nLineWidth;
    return true;
}

} // namespace

std::vector<CGenreStyle> ReadGenreStockFile(const char* path, StockAreaStyle areaStyle)
{
    CStdioFile file(path, CFile::modeRead);
    std::vector<CGenreStyle> styles;
    char line[kLineBuffer];
    // A line longer than the file's lines may be is read by its first 255
    // bytes only: the rest of it is no line of its own, else a quote in the
    // tail of a long comment or name would enter a style and move the code
    // of every style after it.
    while (ReadListLine(file, line, kLineBuffer)) {
        CGenreStyle style;
        if (ParseStyleLine(line, areaStyle, style))
            styles.push_back(style);
    }
    return styles;
}
