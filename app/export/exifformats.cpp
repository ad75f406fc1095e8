/*
 * Turns a photo's raw values into what the photo dialogs show: a bearing into a direction name and
 * a red arrow, milliseconds of arc into degree, minute and second texts, a loader status into a
 * message. The functions keep no state between calls. A position goes through SplitAxis and then
 * FormatAxis; the compass bitmap is read from the resources anew for each draw and for each
 * HasCompass.
 */
#include "exifformats.h"

#include "foundation/dmstext.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/gdi/packeddib.h"
#include "platform/photo/photolibrary.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"

#include <QFile>

#include <cmath>
#include <string>

using platform::text::Cp932Literal;

namespace {

// The compass picture as a packed DIB, from the bitmap resource.
QByteArray CompassDib(int nID)
{
    QFile file(QStringLiteral(":/vstrn98/bitmaps/%1").arg(nID));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return platform::gdi::PackedDibOfBmpFile(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace

CString DirectionName(float bearing)
{
    // Sector i is 22.5 degrees wide and starts at 11.25 + 22.5 * i, so 45 falls in i = 1 (33.75 to
    // 56.25), "北東". North has no entry because it lies on both sides of 0: what no sector takes,
    // below 11.25 or from 348.75 on, falls through to the last line.
    static const char* const kNames[] = {"北北東", "北東", "東北東", "東", "東南東", "南東", "南南東", "南",
                                         "南南西", "南西", "西南西", "西", "西北西", "北西", "北北西"};
    const double value = bearing;
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
    if (!(value >= 0 && value <= 360))
        return CString();
    for (int i = 0; i < 15; ++i)
        if (value >= 11.25 + 22.5 * i && value < 33.75 + 22.5 * i)
            return CString(Cp932Literal(kNames[i]).c_str());
    return CString(Cp932Literal("北").c_str());
}

void ShowImageError(int status, const char* lpszPath)
{
    const char* text = "画像ファイルエラー";
    switch (status) {
    case 1002:
        text = "メモリエラー";
        break;
    case 1003:
        text = "サポートされていない画像形式です";
        break;
    case 1100:
        text = "処理できない画像フォーマットです";
        break;
    case 1101:
        text = "DLLバージョンエラー";
        break;
    default:
        break;
    }
    MessageBeep(MB_ICONASTERISK);
    if (lpszPath)
        FileMessageBox((std::string(text) + "\n%s").c_str(), lpszPath);
    else
        AfxMessageBox(Cp932Literal(text).c_str());
}

CFitRect FitRect(const RECT& rect, int width, int height)
{
    const int rectWidth = rect.right - rect.left;
    const int rectHeight = rect.bottom - rect.top;
    if (width == 0 || height == 0)
        return {rect.left, rect.top, rectWidth, rectHeight};
    const double sx = double(rectWidth) / width;
    const double sy = double(rectHeight) / height;
    // The height is the tighter side. A picture of 120 x 240 in a frame of 160 x 120 gives sx 1.33
    // and sy 0.5: it becomes 60 wide and starts 50 from the left.
    if (sx > sy) {
        const int fitted = static_cast<int>(sy * width);
        return {rect.left + (rectWidth - fitted) / 2, rect.top, fitted, rectHeight};
    }
    if (sx < sy) {
        const int fitted = static_cast<int>(sx * height);
        return {rect.left, rect.top + (rectHeight - fitted) / 2, rectWidth, fitted};
    }
    return {rect.left, rect.top, rectWidth, rectHeight};
}

std::array<CPoint, 4> ArrowPoints(const RECT& frame, float bearing, int halfLength, int halfWidth)
{
    const int cx = (frame.left + frame.right) / 2;
    const int cy = (frame.top + frame.bottom) / 2;
    // The arrow turns by 3.1416 to the half circle, not by pi.
    const double a = bearing * 3.1416 / 180;
    const double s = std::sin(a), c = std::cos(a);
    const auto at = [](double x, double y) { return CPoint(static_cast<int>(x), static_cast<int>(y)); };
    // Client y grows downwards, so the tip takes cy minus the cosine: bearing 0 puts it straight
    // above the centre, 90 to the right of it.
    return {at(cx - halfLength * s, cy + halfLength * c), at(cx + halfWidth * c, cy + halfWidth * s),
            at(cx + halfLength * s, cy - halfLength * c), at(cx - halfWidth * c, cy - halfWidth * s)};
}

void DrawArrowShape(CDC* pDC, const RECT& frame, float bearing, int halfLength, int halfWidth)
{
    const auto [tail, right, tip, left] = ArrowPoints(frame, bearing, halfLength, halfWidth);
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* oldPen = pDC->SelectObject(&pen);
    const POINT outline[] = {tail, right, tip, left};
    pDC->Polygon(outline, 4);
    CBrush red(RGB(255, 0, 0));
    CBrush* oldBrush = pDC->SelectObject(&red);
    const POINT head[] = {right, tip, left};
    pDC->Polygon(head, 3);
    // Both objects leave the device context before they are destroyed at the end of the function;
    // GDI must not lose one that is still selected.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

CAxisParts SplitAxis(LONG milliseconds)
{
    CDms dms = MsecToDms(milliseconds);
    // The carry changes dms itself, so the degrees and minutes are read after it: 129599970 is 35
    // 59 59.97, which would read 60.0 and comes out as 36 0 0.0.
    const double seconds = CarryTenthSeconds(dms);
    return {static_cast<DWORD>(dms.degrees), static_cast<DWORD>(dms.minutes), seconds};
}

void FormatAxis(const CAxisParts& parts, CString& degrees, CString& minutes, CString& seconds)
{
    degrees.Format("%ld", static_cast<long>(parts.degrees));
    minutes.Format("%ld", static_cast<long>(parts.minutes));
    seconds.Format("%3.1f", parts.seconds);
}

bool IsWgs84Datum(const CString& datum)
{
    CString word = datum;
    word.Trim();
    return word.CompareNoCase("WGS84") == 0 || word.CompareNoCase("WGS-84") == 0;
}

bool IsJpegFileName(const CString& path)
{
    const CString four = path.Right(4);
    const CString five = path.Right(5);
    return four == ".jpg" || four == ".JPG" || four == ".jpe" || four == ".JPE" || five == ".jpeg" ||
           five == ".JPEG";
}

void DrawCompass(CDC& dc, const CRect& frame, int nID)
{
    const QByteArray dib = CompassDib(nID);
    platform::gdi::CDibPixels pixels;
    if (!pixels.OpenPacked(dib.constData(), static_cast<size_t>(dib.size())))
        return;
    dc.SetStretchBltMode(COLORONCOLOR);
    dc.StretchDIBits(frame.left, frame.top, frame.Width(), frame.Height(), 0, 0, pixels.Width(), pixels.Height(),
                     pixels, SRCCOPY);
}

bool HasCompass(int nID) { return !CompassDib(nID).isEmpty(); }

