// The control's methods (dispatch identifiers 101 to 146 and AboutBox):
// most hand their arguments to the engine or the view and return what they
// answer; the conversions from the last mouse point, between window pixels
// and plane metres, the test of the scroll extent, the map images and the
// CD information are worked out here.

#include "kivmapctrl.h"

#include "cdinfo.h"

#include "control/engine/argconvert.h"
#include "control/engine/bookmodel.h"
#include "control/engine/kivmapengine.h"
#include "control/engine/kivmapview.h"
#include "control/engine/mapcoord.h"
#include "control/engine/mapobject.h"

#include "foundation/arcmsec.h"
#include "foundation/kivaboutdlg.h"
#include "foundation/kivbook.h"
#include "foundation/kivlayer.h"
#include "foundation/projection.h"
#include "foundation/saturatedtrunc.h"

#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/files/drives.h"
#include "platform/gdi/dc.h"
#include "resources/vstrnct2ocx/controldispids.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vstrnct2 {

namespace {

constexpr UINT IDD_ABOUTBOX_VSTRNMAP = 1;
constexpr UINT IDS_VSTRNMAP = 1;
// Room for 128 characters and the terminating null.
constexpr int kVolumeLabelSize = 128 + 1;

// The mouse position's conversion truncates, unlike the engine's.
LONG TruncatedMsec(double degrees) { return SaturatedTrunc(degrees * 3600000.0); }

// A host's BSTR out argument, by reference or the variant itself.
void SetStringOut(VARIANT* out, const CString& text)
{
    if (!out)
        return;
    // The old string is freed before it is replaced, so a host passing a reference must have it
    // hold null or a real BSTR; SysFreeString accepts null.
    if (out->vt == (VT_BSTR | VT_BYREF) && out->pbstrVal) {
        SysFreeString(*out->pbstrVal);
        *out->pbstrVal = platform::com::BstrFromCString(text.view());
        return;
    }
    // Any other variant is cleared first, which releases whatever it held, and then owns the new
    // string itself. The host must therefore have initialised it.
    VariantClear(out);
    out->vt = VT_BSTR;
    out->bstrVal = platform::com::BstrFromCString(text.view());
}

// The rectangle must lie within the 32-bit pixel range.
bool FitsPixels(LONG x, LONG y, LONG width, LONG height)
{
    // The sums are made in 64 bits because they could overflow a LONG: x = 2147483000 with width
    // 1000 gives 2147484000, above 2147483647, and is refused. A negative x or y is allowed, so x
    // = -50 with width 100 passes. Callers test this before they add the same values as LONGs.
    constexpr std::int64_t kMost = std::numeric_limits<LONG>::max();
    return width > 0 && height > 0 && std::int64_t{x} + width <= kMost && std::int64_t{y} + height <= kMost;
}

} // namespace

LONG CKivMapCtrl::AddText(LONG latitude, LONG longitude, LPCTSTR title, const VARIANT& iconId,
                          const VARIANT& iconType)
{
    // The short form is AddTextEx with position 1, no pullout, and the text placed at the point it
    // names.
    return AddTextEx(latitude, longitude, title, 1, FALSE, latitude, longitude, iconId, iconType);
}

LONG CKivMapCtrl::AddTextEx(LONG latitude, LONG longitude, LPCTSTR title, SHORT position, BOOL pullout,
                            LONG textLatitude, LONG textLongitude, const VARIANT& iconId, const VARIANT& iconType)
{
    return m_pEngine->AddText(latitude, longitude, title, position, pullout, textLatitude, textLongitude,
                              VariantToLong(iconId, 0), VariantToLong(iconType, 0));
}

BOOL CKivMapCtrl::GetMouseLatLong(LONG* latitude, LONG* longitude)
{
    const CKivProjection* projection = m_pEngine->GetProjection();
    double x = 0.0;
    double y = 0.0;
    // All checks come before the first write, so on FALSE the caller's variables keep their
    // values. PointToMeter itself answers FALSE without a mapper.
    if (!projection || !latitude || !longitude || !PointToMeter(m_ptMouse, &x, &y))
        return FALSE;
    const CLatLong position = projection->PlaneToLatLong(CDblPoint(x, y));
    // Two steps bring the longitude below 180 degrees, with the western side negative: -200
    // becomes 160, 181 becomes -179, and -170 goes to 190 and back to -170. Values from -30 up to
    // 180 pass through unchanged.
    double east = position.longitude < -30.0 ? position.longitude + 360.0 : position.longitude;
    if (east >= 180.0)
        east -= 360.0;
    *latitude = TruncatedMsec(position.latitude);
    *longitude = TruncatedMsec(east);
    return TRUE;
}

BOOL CKivMapCtrl::GetMousePoint(LONG* x, LONG* y)
{
    // The mouse position would need neither mapper nor projection, but the method answers only
    // while a map is there to point at.
    if (!m_pEngine->GetMapCoord() || !m_pEngine->GetProjection() || !x || !y)
        return FALSE;
    *x = m_ptMouse.x;
    *y = m_ptMouse.y;
    // The coordinates are handed out even when the point lies outside the window; the result tells
    // which case it is. PtInRect leaves out the right and bottom edges, so in a client area 400
    // pixels wide x = 399 is inside and x = 400 is not.
    CRect client;
    GetClientRect(&client);
    return client.PtInRect(m_ptMouse);
}

// This and the plain forwarders below use m_pEngine without a test because the engine is made with
// the control. The view exists only with the window, so methods that need it test m_pView first.
BOOL CKivMapCtrl::DeleteFigure(LONG figureId) { return m_pEngine->DeleteFigure(figureId); }

double CKivMapCtrl::GetArea(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points)
{
    return m_pEngine->GetArea(latitudes, longitudes, points);
}

double CKivMapCtrl::PointsDistance(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points)
{
    return m_pEngine->PointsDistance(latitudes, longitudes, points);
}

BOOL CKivMapCtrl::MoveToWithPos(LONG x, LONG y, LONG latitude, LONG longitude, LONG layerMode, LONG layerScale)
{
    return m_pEngine->MoveToWithPos(x, y, latitude, longitude, layerMode, layerScale);
}

BOOL CKivMapCtrl::ChangeBitmapMagnify(double magnification, BOOL update)
{
    return m_pEngine->ChangeBitmapMagnify(magnification, update);
}

LONG CKivMapCtrl::AddCircle(LONG latitude, LONG longitude, double radius, const VARIANT& keepAttrib)
{
    return m_pEngine->AddCircle(latitude, longitude, radius, keepAttrib);
}

LONG CKivMapCtrl::AddRect(LONG topLatitude, LONG leftLongitude, LONG bottomLatitude, LONG rightLongitude,
                          const VARIANT& keepAttrib)
{
    return m_pEngine->AddRect(topLatitude, leftLongitude, bottomLatitude, rightLongitude, keepAttrib);
}

BOOL CKivMapCtrl::SetTextData(LONG textId, LONG data) { return m_pEngine->SetTextData(textId, data); }
LONG CKivMapCtrl::GetTextData(LONG textId) { return m_pEngine->GetTextData(textId); }
BOOL CKivMapCtrl::SetFigureData(LONG figureId, LONG data) { return m_pEngine->SetFigureData(figureId, data); }
LONG CKivMapCtrl::GetFigureData(LONG figureId) { return m_pEngine->GetFigureData(figureId); }
BOOL CKivMapCtrl::SetTextEnable(LONG textId, BOOL enable) { return m_pEngine->SetTextEnable(textId, enable); }
BOOL CKivMapCtrl::GetTextEnable(LONG textId) { return m_pEngine->GetTextEnable(textId); }
BOOL CKivMapCtrl::SetFigureEnable(LONG figureId, BOOL enable)
{
    return m_pEngine->SetFigureEnable(figureId, enable);
}
BOOL CKivMapCtrl::GetFigureEnable(LONG figureId) { return m_pEngine->GetFigureEnable(figureId); }

// ---------------------------------------------------------------------------
// Window pixels and plane metres

BOOL CKivMapCtrl::PointToMeter(POINT point, double* x, double* y) const
{
    const CMapCoord* mapper = m_pEngine->GetMapCoord();
    if (!mapper || !x || !y)
        return FALSE;
    CDblPoint sheet;
    CDblPoint plane;
    // The inner call runs first and turns the pixel into a sheet position, which the outer call
    // turns into plane metres. MeterToLog takes the same two steps in reverse, so a change to one
    // must be matched in the other.
    mapper->PlaneToWorld(plane, mapper->LogToWorld(sheet, point));
    *x = plane.x;
    *y = plane.y;
    return TRUE;
}

BOOL CKivMapCtrl::LogToMeter(LONG xLog, LONG yLog, double* x, double* y)
{
    return PointToMeter(POINT{xLog, yLog}, x, y);
}

BOOL CKivMapCtrl::GetMouseMeter(double* x, double* y) { return PointToMeter(m_ptMouse, x, y); }

BOOL CKivMapCtrl::MeterToLog(double x, double y, LONG* xLog, LONG* yLog)
{
    const CMapCoord* mapper = m_pEngine->GetMapCoord();
    if (!mapper || !xLog || !yLog)
        return FALSE;
    CDblPoint sheet;
    POINT point{0, 0};
    // Metres go to the sheet position first and from there to pixels. The result is not limited to
    // the window: a point off the screen gives pixels outside the client area.
    mapper->WorldToLog(point, mapper->WorldToPlane(sheet, CDblPoint(x, y)));
    *xLog = point.x;
    *yLog = point.y;
    return TRUE;
}

BOOL CKivMapCtrl::IncludeMeterPoint(double x, double y)
{
    const CKivLayerBlock* block = m_pEngine->GetCurrentBlock();
    if (!m_pEngine->GetBook() || !block)
        return FALSE;
    // The range's edges may come in either order, so each pair is sorted before the test. With top
    // 500 and bottom -500, y = -500, 0 and 500 are all inside, as the edges count.
    const CDblRect range = vstrnct2::GetScrollRange(*m_pEngine->GetBook(), block);
    return std::min(range.left, range.right) <= x && x <= std::max(range.left, range.right) &&
           std::min(range.top, range.bottom) <= y && y <= std::max(range.top, range.bottom);
}

// ---------------------------------------------------------------------------
// Map images and the clipboard

BOOL CKivMapCtrl::GetMapImage(OLE_HANDLE hDC, LONG xDC, LONG yDC, LONG width, LONG height, LONG xMap, LONG yMap)
{
    CDC* const pDC = CDC::FromHandle(static_cast<HDC>(hDC));
    // FitsPixels must pass before the target is built, since the right and bottom edges are plain
    // LONG sums. Without a window there is no view, and so no image.
    if (!pDC || !m_pView || !FitsPixels(xDC, yDC, width, height))
        return FALSE;
    const CRect target(xDC, yDC, xDC + width, yDC + height);
    // The drawing clips to the target: the caller's context is given back
    // as it came.
    const int saved = pDC->SaveDC();
    // No centre and a scale of 0 go with the map point here; GetMapImageWithLatLong passes a
    // centre and a scale instead. The renderer's answer is not passed on, so TRUE means that the
    // drawing was asked for.
    m_pView->RenderMap(pDC, &target, POINT{xMap, yMap}, nullptr, 0);
    pDC->RestoreDC(saved);
    return TRUE;
}

BOOL CKivMapCtrl::GetMapImageWithLatLong(OLE_HANDLE hDC, LONG xDC, LONG yDC, LONG width, LONG height, LONG latitude,
                                         LONG longitude, LONG layerScale)
{
    CDC* const pDC = CDC::FromHandle(static_cast<HDC>(hDC));
    if (!pDC || !m_pView || !FitsPixels(xDC, yDC, width, height))
        return FALSE;
    const CRect target(xDC, yDC, xDC + width, yDC + height);
    const CLatLong centre = Folded(MsecToLatLong(latitude, longitude));
    const int saved = pDC->SaveDC();
    // The centre takes the place of the map point, which is left at 0, 0. The result is kept until
    // the caller's context is restored and then becomes the answer.
    const LONG result = m_pView->RenderMap(pDC, &target, POINT{0, 0}, &centre, layerScale);
    pDC->RestoreDC(saved);
    return result;
}

BOOL CKivMapCtrl::CopyToClipboard()
{
    CRect client;
    GetClientRect(&client);
    return m_pEngine->CopyToClipboard(client);
}

BOOL CKivMapCtrl::CopyRectToClipboard(LONG left, LONG top, LONG width, LONG height)
{
    if (!FitsPixels(left, top, width, height))
        return FALSE;
    return m_pEngine->CopyToClipboard(CRect(left, top, left + width, top + height));
}

// ---------------------------------------------------------------------------
// Other

BOOL CKivMapCtrl::GetCDInfo(LPCTSTR drive, VARIANT* version, VARIANT* areaCode)
{
    // A bare letter gains its colon and then the backslash that the drive calls need: "D" and "D:"
    // both become "D:\". A null drive becomes ":\".
    CString root = drive ? drive : "";
    if (root.Find(':') < 0)
        root += ':';
    root += '\\';
    CString versionText;
    CString areaText;
    // The type is asked first, so the label of any other kind of drive is never read. Both out
    // arguments are still written, as empty strings, and not left with old values.
    if (GetDriveType(root) != DRIVE_CDROM) {
        SetStringOut(version, versionText);
        SetStringOut(areaCode, areaText);
        return FALSE;
    }
    // The buffer starts zeroed so that a failed read, as with no disc in the drive, leaves an
    // empty label to parse. TRUE thus says that the drive is a CD-ROM drive, not that a label was
    // found.
    char label[kVolumeLabelSize] = {};
    GetVolumeInformation(root, label, sizeof label);
    // Lower case makes the label's parsing independent of how the disc spells it.
    CString lowered(label);
    lowered.MakeLower();
    VolumeLabelToCDInfo(lowered, versionText, areaText);
    SetStringOut(version, versionText);
    SetStringOut(areaCode, areaText);
    return TRUE;
}

void CKivMapCtrl::AboutBox() { CKivAboutDlg(IDD_ABOUTBOX_VSTRNMAP, IDS_VSTRNMAP, this, "1.22").DoModal(); }

} // namespace vstrnct2
