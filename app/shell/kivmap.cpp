/*
 * Hosts the map's ActiveX control in a window and turns typed C++ calls into calls on its
 * automation interface. The control has to be created first; after that, properties go through
 * GetProperty and SetProperty, and methods through InvokeHelper, with a dispatch number selecting
 * the member. The wrappers keep no copy of the map's state: a getter asks the control anew, and a
 * setter is const because it changes the control and not the C++ object. Results start at zero,
 * FALSE or null, which is what the caller gets if a call writes nothing.
 */
#include "kivmap.h"

#include "resourceids.h"

#include "platform/win/messagebox.h"
#include "resources/vstrn98ocx/controlguids.h"

// The runtime class allows creation by class, as a document template does with its view; the
// second line names CKivMap as base, so IsKindOf also holds for it.
IMPLEMENT_DYNCREATE(CKivMap, CWnd)
IMPLEMENT_DYNCREATE(CKivMapEx, CKivMap)

namespace {

// These numbers are the control's own dispatch identifiers, so they can't be renumbered to close
// the gaps: a changed value would reach another member or none.
enum : DISPID {
    dispidAreaCode = 1,
    dispidAreaCollect = 2,
    dispidLayerCollect = 3,
    dispidLayerScale = 4,
    dispidScrollBar = 5,
    dispidMouseScroll = 6,
    dispidContextMenu = 7,
    dispidIsScrolling = 8,
    dispidVisibleText = 9,
    dispidPaletteCollect = 17,
    dispidPaletteID = 18,
    dispidBitmapMagnify = 19,
    dispidUserAreaCollect = 20,
    dispidDetailedArea = 22,
    dispidMoveTo = 23,
    dispidDeleteText = 25,
    dispidGetMouseLatLong = 26,
    dispidGetMousePoint = 29,
    dispidGetLogPoint = 30,
    dispidGetLatLongPoint = 31,
    dispidLatLongToMeter = 39,
    dispidMeterToLatLong = 40,
    dispidGetDistance = 41,
    dispidGetAngle = 42,
    dispidGetMapImage = 43,
    dispidAddTextEx = 44,
    dispidMeterToLog = 45,
    dispidLogToMeter = 46,
    dispidGetMouseMeter = 47,
    dispidIncludeMeterPoint = 48,
    dispidGetLayerBlockScale = 49,
    dispidGetMapImageWithLatLong = 50,
};

} // namespace

// The signature is that of the window class's virtual Create, but the class name and the create
// context are ignored: the CLSID alone decides what is made. Scroll bar and mouse scrolling are
// not set on this path.
BOOL CKivMap::Create(const char*, const char* lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID, CCreateContext*)
{
    return CreateControl(CLSID_VstrnMap, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

// The parent must already have its window, since its client area gives the control's starting
// size. WS_VISIBLE is not among the styles, so the control starts hidden.
BOOL CKivMap::CreateMapControl(CWnd* pParentWnd)
{
    CRect client;
    pParentWnd->GetClientRect(&client);
    if (!CreateControl(CLSID_VstrnMap, nullptr, WS_CHILD, client, pParentWnd, kMapControlID)) {
        // The flag lasts as long as the process, so a second failure returns FALSE without a box.
        // It is set before the box opens because a message box runs its own message loop, through
        // which this method could be entered again.
        static bool told = false;
        if (!told) {
            told = true;
            CString message;
            message.LoadString(IDS_MAPCONTROL_MISSING);
            AfxMessageBox(message, MB_OK | MB_ICONSTOP);
        }
        return FALSE;
    }
    // Both are properties of the control itself, so they can be set only once it exists.
    SetScrollBar(TRUE);
    SetMouseScroll(TRUE);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Properties

CString CKivMap::GetAreaCode() const
{
    // VT_BSTR with a CString as target: the helper converts the control's string, and the text
    // stays empty if nothing is written.
    CString result;
    GetProperty(dispidAreaCode, VT_BSTR, &result);
    return result;
}

void CKivMap::SetAreaCode(const char* lpszAreaCode) const { SetProperty(dispidAreaCode, VT_BSTR, lpszAreaCode); }

// The interface pointer is handed on as it was received, with no AddRef or Release here, and can
// be null. The other getters that return IDispatch do the same.
IDispatch* CKivMap::GetAreaCollect() const
{
    IDispatch* result = nullptr;
    GetProperty(dispidAreaCollect, VT_DISPATCH, &result);
    return result;
}

IDispatch* CKivMap::GetLayerCollect() const
{
    IDispatch* result = nullptr;
    GetProperty(dispidLayerCollect, VT_DISPATCH, &result);
    return result;
}

LONG CKivMap::GetLayerScale() const
{
    LONG result = 0;
    GetProperty(dispidLayerScale, VT_I4, &result);
    return result;
}

void CKivMap::SetLayerScale(LONG nScale) const { SetProperty(dispidLayerScale, VT_I4, nScale); }

void CKivMap::SetScrollBar(BOOL bScrollBar) const { SetProperty(dispidScrollBar, VT_BOOL, bScrollBar); }

BOOL CKivMap::GetMouseScroll() const
{
    BOOL result = FALSE;
    GetProperty(dispidMouseScroll, VT_BOOL, &result);
    return result;
}

void CKivMap::SetMouseScroll(BOOL bMouseScroll) const { SetProperty(dispidMouseScroll, VT_BOOL, bMouseScroll); }

IDispatch* CKivMap::GetContextMenu() const
{
    IDispatch* result = nullptr;
    GetProperty(dispidContextMenu, VT_DISPATCH, &result);
    return result;
}

LONG CKivMap::GetHWnd() const
{
    // DISPID_HWND is a standard identifier from the OLE headers, which is why it isn't in the list
    // above. The handle comes back as a LONG, and the caller has to cast it.
    LONG result = 0;
    GetProperty(DISPID_HWND, VT_I4, &result);
    return result;
}

BOOL CKivMap::GetIsScrolling() const
{
    BOOL result = FALSE;
    GetProperty(dispidIsScrolling, VT_BOOL, &result);
    return result;
}

BOOL CKivMap::GetVisibleText() const
{
    BOOL result = FALSE;
    GetProperty(dispidVisibleText, VT_BOOL, &result);
    return result;
}

void CKivMap::SetVisibleText(BOOL bVisible) const { SetProperty(dispidVisibleText, VT_BOOL, bVisible); }

IDispatch* CKivMap::GetPaletteCollect() const
{
    IDispatch* result = nullptr;
    GetProperty(dispidPaletteCollect, VT_DISPATCH, &result);
    return result;
}

SHORT CKivMap::GetPaletteID() const
{
    // The variable must be as wide as the VT code says: VT_I2 goes with a 16-bit SHORT, and VT_I4
    // here would write past it.
    SHORT result = 0;
    GetProperty(dispidPaletteID, VT_I2, &result);
    return result;
}

void CKivMap::SetPaletteID(SHORT nPaletteID) const { SetProperty(dispidPaletteID, VT_I2, nPaletteID); }

double CKivMap::GetBitmapMagnify() const
{
    double result = 0;
    GetProperty(dispidBitmapMagnify, VT_R8, &result);
    return result;
}

// The value travels through a variable argument list, where VT_R8 makes the helper read a double;
// the typed parameter ensures that it gets one, even from a caller passing an integer.
void CKivMap::SetBitmapMagnify(double dMagnify) const { SetProperty(dispidBitmapMagnify, VT_R8, dMagnify); }

IDispatch* CKivMap::GetUserAreaCollect() const
{
    IDispatch* result = nullptr;
    GetProperty(dispidUserAreaCollect, VT_DISPATCH, &result);
    return result;
}

BOOL CKivMap::GetDetailedArea() const
{
    BOOL result = FALSE;
    GetProperty(dispidDetailedArea, VT_BOOL, &result);
    return result;
}

void CKivMap::SetDetailedArea(BOOL bDetailed) const { SetProperty(dispidDetailedArea, VT_BOOL, bDetailed); }

// ---------------------------------------------------------------------------
// Methods

BOOL CKivMap::MoveTo(LONG Latitude, LONG Longitude, LONG LayerMode, LONG LayerScale) const
{
    BOOL result = FALSE;
    // The VTS string holds one code for each argument, in order; here four VTS_I4 for four LONGs.
    // The compiler doesn't check it against the arguments, so both must be changed together.
    InvokeHelper(dispidMoveTo, DISPATCH_METHOD, VT_BOOL, &result, VTS_I4 VTS_I4 VTS_I4 VTS_I4, Latitude, Longitude,
                 LayerMode, LayerScale);
    return result;
}

BOOL CKivMap::DeleteText(LONG TextID) const
{
    BOOL result = FALSE;
    InvokeHelper(dispidDeleteText, DISPATCH_METHOD, VT_BOOL, &result, VTS_I4, TextID);
    return result;
}

BOOL CKivMap::GetMouseLatLong(LONG* Latitude, LONG* Longitude) const
{
    BOOL result = FALSE;
    // VTS_PI4 passes the caller's LONG pointers on for the control to write through. They aren't
    // preset here, so test the result before using the values.
    InvokeHelper(dispidGetMouseLatLong, DISPATCH_METHOD, VT_BOOL, &result, VTS_PI4 VTS_PI4, Latitude, Longitude);
    return result;
}

BOOL CKivMap::GetMousePoint(LONG* xPos, LONG* yPos) const
{
    BOOL result = FALSE;
    InvokeHelper(dispidGetMousePoint, DISPATCH_METHOD, VT_BOOL, &result, VTS_PI4 VTS_PI4, xPos, yPos);
    return result;
}

BOOL CKivMap::GetLogPoint(LONG Latitude, LONG Longitude, LONG* xPos, LONG* yPos) const
{
    BOOL result = FALSE;
    InvokeHelper(dispidGetLogPoint, DISPATCH_METHOD, VT_BOOL, &result, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4, Latitude,
                 Longitude, xPos, yPos);
    return result;
}

BOOL CKivMap::GetLatLongPoint(LONG xPos, LONG yPos, LONG* Latitude, LONG* Longitude) const
{
    BOOL result = FALSE;
    // The reverse of GetLogPoint: the point goes in by value first, and latitude and longitude
    // come back through the last two pointers.
    InvokeHelper(dispidGetLatLongPoint, DISPATCH_METHOD, VT_BOOL, &result, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4, xPos,
                 yPos, Latitude, Longitude);
    return result;
}

BOOL CKivMap::LatLongToMeter(LONG Latitude, LONG Longitude, double* xMeter, double* yMeter) const
{
    BOOL result = FALSE;
    // Two LONGs go in and two doubles come out, hence VTS_PR8; with VTS_PI4 the control would be
    // given pointers of the wrong type.
    InvokeHelper(dispidLatLongToMeter, DISPATCH_METHOD, VT_BOOL, &result, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8, Latitude,
                 Longitude, xMeter, yMeter);
    return result;
}

BOOL CKivMap::MeterToLatLong(double xMeter, double yMeter, LONG* Latitude, LONG* Longitude) const
{
    BOOL result = FALSE;
    // Here the doubles go in and the LONGs come out, so the codes are those of LatLongToMeter
    // turned round.
    InvokeHelper(dispidMeterToLatLong, DISPATCH_METHOD, VT_BOOL, &result, VTS_R8 VTS_R8 VTS_PI4 VTS_PI4, xMeter,
                 yMeter, Latitude, Longitude);
    return result;
}

double CKivMap::GetDistance(LONG Latitude1, LONG Longitude1, LONG Latitude2, LONG Longitude2) const
{
    double result = 0;
    InvokeHelper(dispidGetDistance, DISPATCH_METHOD, VT_R8, &result, VTS_I4 VTS_I4 VTS_I4 VTS_I4, Latitude1,
                 Longitude1, Latitude2, Longitude2);
    return result;
}

double CKivMap::GetAngle(LONG OrgLat, LONG OrgLong, LONG DestLat, LONG DestLong) const
{
    double result = 0;
    InvokeHelper(dispidGetAngle, DISPATCH_METHOD, VT_R8, &result, VTS_I4 VTS_I4 VTS_I4 VTS_I4, OrgLat, OrgLong,
                 DestLat, DestLong);
    return result;
}

LONG CKivMap::GetMapImage(LONG hDC, LONG xDC, LONG yDC, LONG width, LONG height, LONG xMap, LONG yMap) const
{
    LONG result = 0;
    // Seven codes for seven LONGs. The device context is also passed as a LONG, so the caller
    // casts its HDC, which must stay valid during the call.
    InvokeHelper(dispidGetMapImage, DISPATCH_METHOD, VT_I4, &result, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4,
                 hDC, xDC, yDC, width, height, xMap, yMap);
    return result;
}

LONG CKivMap::AddTextEx(LONG Latitude, LONG Longitude, const char* Title, SHORT Position, BOOL Pullout,
                        LONG TextLatitude, LONG TextLongitude) const
{
    LONG result = 0;
    // The codes are mixed, so their order matters most here: two LONGs, the string, the SHORT, the
    // BOOL, then two LONGs. Swapping VTS_BSTR with a neighbour would make the helper read a number
    // as a string pointer.
    InvokeHelper(dispidAddTextEx, DISPATCH_METHOD, VT_I4, &result, VTS_I4 VTS_I4 VTS_BSTR VTS_I2 VTS_BOOL VTS_I4 VTS_I4,
                 Latitude, Longitude, Title, Position, Pullout, TextLatitude, TextLongitude);
    return result;
}

BOOL CKivMap::MeterToLog(double xMeter, double yMeter, LONG* xLog, LONG* yLog) const
{
    BOOL result = FALSE;
    InvokeHelper(dispidMeterToLog, DISPATCH_METHOD, VT_BOOL, &result, VTS_R8 VTS_R8 VTS_PI4 VTS_PI4, xMeter, yMeter,
                 xLog, yLog);
    return result;
}

BOOL CKivMap::LogToMeter(LONG xLog, LONG yLog, double* xMeter, double* yMeter) const
{
    BOOL result = FALSE;
    InvokeHelper(dispidLogToMeter, DISPATCH_METHOD, VT_BOOL, &result, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8, xLog, yLog,
                 xMeter, yMeter);
    return result;
}

BOOL CKivMap::GetMouseMeter(double* xPos, double* yPos) const
{
    BOOL result = FALSE;
    InvokeHelper(dispidGetMouseMeter, DISPATCH_METHOD, VT_BOOL, &result, VTS_PR8 VTS_PR8, xPos, yPos);
    return result;
}

BOOL CKivMap::IncludeMeterPoint(double xPos, double yPos) const
{
    BOOL result = FALSE;
    InvokeHelper(dispidIncludeMeterPoint, DISPATCH_METHOD, VT_BOOL, &result, VTS_R8 VTS_R8, xPos, yPos);
    return result;
}

LONG CKivMap::GetLayerBlockScale() const
{
    LONG result = 0;
    // Although it reads like a property, this is invoked as a method, unlike GetLayerScale;
    // VTS_NONE states that no arguments follow.
    InvokeHelper(dispidGetLayerBlockScale, DISPATCH_METHOD, VT_I4, &result, VTS_NONE);
    return result;
}

LONG CKivMap::GetMapImageWithLatLong(LONG hDC, LONG xDC, LONG yDC, LONG width, LONG height, LONG Latitude,
                                     LONG Longitude, LONG LayerScale) const
{
    LONG result = 0;
    // Eight codes for eight LONGs: the first five arguments are as in GetMapImage, then latitude,
    // longitude and a layer scale take the place of xMap and yMap.
    InvokeHelper(dispidGetMapImageWithLatLong, DISPATCH_METHOD, VT_I4, &result,
                 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, hDC, xDC, yDC, width, height, Latitude,
                 Longitude, LayerScale);
    return result;
}
