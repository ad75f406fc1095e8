/*
 * Turns C++ calls into automation calls on the hosted map control. Create or CreateMapControl has
 * to succeed first; after that, property readers go through GetDispatchProperty, setters through
 * SetProperty and methods through CallDispatchMethod. Both templates clear their result before the
 * call, which is why a call that reaches no control yields zero, null or empty. Nothing read from
 * the control is kept here, so each getter asks it anew.
 */
#include "kivmap.h"

#include "dispatchcall.h"

#include "mapresourceids.h"

#include "platform/win/messagebox.h"
#include "resources/vstrn98ocx/controldispids.h"
#include "resources/vstrn98ocx/controlguids.h"

IMPLEMENT_DYNCREATE(CKivMap, CWnd)
IMPLEMENT_DYNCREATE(CKivMapEx, CKivMap)

BOOL CKivMap::Create(const char*, const char* lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID, CCreateContext*)
{
    // The control is chosen by its class identifier, which takes the place of a window class name.
    return CreateControl(CLSID_VstrnMap, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CKivMap::CreateMapControl(CWnd* pParentWnd)
{
    // The size is taken once, from the client area at this moment, so the parent's window must
    // already exist and have its size.
    CRect client;
    pParentWnd->GetClientRect(&client);
    if (!CreateControl(CLSID_VstrnMap, nullptr, WS_CHILD, client, pParentWnd, kMapControlID)) {
        static bool told = false;
        if (!told) {
            // Set before the box is shown, because the box runs a message loop in which another
            // map could fail. The flag is shared by all objects: a later failure is silent but
            // still returns FALSE.
            told = true;
            CString message;
            message.LoadString(IDS_MAPCONTROL_MISSING);
            AfxMessageBox(message, MB_OK | MB_ICONSTOP);
        }
        return FALSE;
    }
    // These need the control and so follow its creation. If it refuses one, the exception leaves
    // this function with the control already made.
    SetScrollBar(TRUE);
    SetMouseScroll(TRUE);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Properties

CString CKivMap::GetAreaCode() const { return GetDispatchProperty<CString>(*this, dispidAreaCode, VT_BSTR); }

// The setters are const because they change the control and not this object.
void CKivMap::SetAreaCode(const char* lpszAreaCode) const { SetProperty(dispidAreaCode, VT_BSTR, lpszAreaCode); }

// Each call brings a reference of its own, so a result that is dropped or fetched twice for one
// use leaks. It is null when no control answers.
IDispatch* CKivMap::GetAreaCollect() const
{
    return GetDispatchProperty<IDispatch*>(*this, dispidAreaCollect, VT_DISPATCH);
}

IDispatch* CKivMap::GetLayerCollect() const
{
    return GetDispatchProperty<IDispatch*>(*this, dispidLayerCollect, VT_DISPATCH);
}

LONG CKivMap::GetLayerScale() const { return GetDispatchProperty<LONG>(*this, dispidLayerScale, VT_I4); }

void CKivMap::SetLayerScale(LONG nScale) const { SetProperty(dispidLayerScale, VT_I4, nScale); }

void CKivMap::SetScrollBar(BOOL bScrollBar) const { SetProperty(dispidScrollBar, VT_BOOL, bScrollBar); }

BOOL CKivMap::GetMouseScroll() const { return GetDispatchProperty<BOOL>(*this, dispidMouseScroll, VT_BOOL); }

void CKivMap::SetMouseScroll(BOOL bMouseScroll) const { SetProperty(dispidMouseScroll, VT_BOOL, bMouseScroll); }

IDispatch* CKivMap::GetContextMenu() const
{
    return GetDispatchProperty<IDispatch*>(*this, dispidContextMenu, VT_DISPATCH);
}

// DISPID_HWND is a standard OLE identifier, not one of the control's own. The handle travels as a
// 32-bit number.
LONG CKivMap::GetHWnd() const { return GetDispatchProperty<LONG>(*this, DISPID_HWND, VT_I4); }

BOOL CKivMap::GetIsScrolling() const { return GetDispatchProperty<BOOL>(*this, dispidIsScrolling, VT_BOOL); }

BOOL CKivMap::GetVisibleText() const { return GetDispatchProperty<BOOL>(*this, dispidVisibleText, VT_BOOL); }

void CKivMap::SetVisibleText(BOOL bVisible) const { SetProperty(dispidVisibleText, VT_BOOL, bVisible); }

IDispatch* CKivMap::GetPaletteCollect() const
{
    return GetDispatchProperty<IDispatch*>(*this, dispidPaletteCollect, VT_DISPATCH);
}

// The C++ type and the variant type have to agree, here SHORT with VT_I2, because the value is
// stored through a pointer to the result.
SHORT CKivMap::GetPaletteID() const { return GetDispatchProperty<SHORT>(*this, dispidPaletteID, VT_I2); }

void CKivMap::SetPaletteID(SHORT nPaletteID) const { SetProperty(dispidPaletteID, VT_I2, nPaletteID); }

double CKivMap::GetBitmapMagnify() const { return GetDispatchProperty<double>(*this, dispidBitmapMagnify, VT_R8); }

void CKivMap::SetBitmapMagnify(double dMagnify) const { SetProperty(dispidBitmapMagnify, VT_R8, dMagnify); }

IDispatch* CKivMap::GetUserAreaCollect() const
{
    return GetDispatchProperty<IDispatch*>(*this, dispidUserAreaCollect, VT_DISPATCH);
}

BOOL CKivMap::GetDetailedArea() const { return GetDispatchProperty<BOOL>(*this, dispidDetailedArea, VT_BOOL); }

void CKivMap::SetDetailedArea(BOOL bDetailed) const { SetProperty(dispidDetailedArea, VT_BOOL, bDetailed); }

// ---------------------------------------------------------------------------
// Methods

BOOL CKivMap::MoveTo(LONG Latitude, LONG Longitude, LONG LayerMode, LONG LayerScale) const
{
    // The adjacent VTS_ literals join into one string that describes the arguments in order. A
    // changed argument needs its entry changed too, here and in the methods below.
    return CallDispatchMethod<BOOL>(*this, dispidMoveTo, VT_BOOL, VTS_I4 VTS_I4 VTS_I4 VTS_I4, Latitude, Longitude,
                                    LayerMode, LayerScale);
}

BOOL CKivMap::DeleteText(LONG TextID) const
{
    return CallDispatchMethod<BOOL>(*this, dispidDeleteText, VT_BOOL, VTS_I4, TextID);
}

BOOL CKivMap::GetMouseLatLong(LONG* Latitude, LONG* Longitude) const
{
    // VTS_PI4 passes the caller's own variables for the control to fill. Callers should set them
    // beforehand, since they may be unchanged after FALSE.
    return CallDispatchMethod<BOOL>(*this, dispidGetMouseLatLong, VT_BOOL, VTS_PI4 VTS_PI4, Latitude, Longitude);
}

BOOL CKivMap::GetMousePoint(LONG* xPos, LONG* yPos) const
{
    return CallDispatchMethod<BOOL>(*this, dispidGetMousePoint, VT_BOOL, VTS_PI4 VTS_PI4, xPos, yPos);
}

BOOL CKivMap::GetLogPoint(LONG Latitude, LONG Longitude, LONG* xPos, LONG* yPos) const
{
    // Latitude, the vertical value, comes first among the angles, but x, the horizontal one, first
    // among the points. All are LONG, so the compiler does not notice a swap.
    return CallDispatchMethod<BOOL>(*this, dispidGetLogPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4, Latitude,
                                    Longitude, xPos, yPos);
}

BOOL CKivMap::GetLatLongPoint(LONG xPos, LONG yPos, LONG* Latitude, LONG* Longitude) const
{
    return CallDispatchMethod<BOOL>(*this, dispidGetLatLongPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4, xPos, yPos,
                                    Latitude, Longitude);
}

BOOL CKivMap::LatLongToMeter(LONG Latitude, LONG Longitude, double* xMeter, double* yMeter) const
{
    // The reverse of MeterToLatLong. The metres come back as doubles, hence VTS_PR8 for the
    // outputs.
    return CallDispatchMethod<BOOL>(*this, dispidLatLongToMeter, VT_BOOL, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8, Latitude,
                                    Longitude, xMeter, yMeter);
}

BOOL CKivMap::MeterToLatLong(double xMeter, double yMeter, LONG* Latitude, LONG* Longitude) const
{
    return CallDispatchMethod<BOOL>(*this, dispidMeterToLatLong, VT_BOOL, VTS_R8 VTS_R8 VTS_PI4 VTS_PI4, xMeter, yMeter,
                                    Latitude, Longitude);
}

double CKivMap::GetDistance(LONG Latitude1, LONG Longitude1, LONG Latitude2, LONG Longitude2) const
{
    // Zero is also what comes back without a control, so it does not prove that the two positions
    // are equal.
    return CallDispatchMethod<double>(*this, dispidGetDistance, VT_R8, VTS_I4 VTS_I4 VTS_I4 VTS_I4, Latitude1,
                                      Longitude1, Latitude2, Longitude2);
}

double CKivMap::GetAngle(LONG OrgLat, LONG OrgLong, LONG DestLat, LONG DestLong) const
{
    // The origin goes first; exchanging the pairs asks for the direction back.
    return CallDispatchMethod<double>(*this, dispidGetAngle, VT_R8, VTS_I4 VTS_I4 VTS_I4 VTS_I4, OrgLat, OrgLong,
                                      DestLat, DestLong);
}

LONG CKivMap::GetMapImage(LONG hDC, LONG xDC, LONG yDC, LONG width, LONG height, LONG xMap, LONG yMap) const
{
    // The size stands between the position in the device context and the position in the map.
    return CallDispatchMethod<LONG>(*this, dispidGetMapImage, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4,
                                    hDC, xDC, yDC, width, height, xMap, yMap);
}

LONG CKivMap::AddTextEx(LONG Latitude, LONG Longitude, const char* Title, SHORT Position, BOOL Pullout,
                        LONG TextLatitude, LONG TextLongitude) const
{
    // The types are mixed here: the fourth argument is a SHORT (VTS_I2) and the fifth a BOOL, with
    // the text's own position after them.
    return CallDispatchMethod<LONG>(*this, dispidAddTextEx, VT_I4, VTS_I4 VTS_I4 VTS_BSTR VTS_I2 VTS_BOOL VTS_I4 VTS_I4,
                                    Latitude, Longitude, Title, Position, Pullout, TextLatitude, TextLongitude);
}

BOOL CKivMap::MeterToLog(double xMeter, double yMeter, LONG* xLog, LONG* yLog) const
{
    return CallDispatchMethod<BOOL>(*this, dispidMeterToLog, VT_BOOL, VTS_R8 VTS_R8 VTS_PI4 VTS_PI4, xMeter, yMeter,
                                    xLog, yLog);
}

BOOL CKivMap::LogToMeter(LONG xLog, LONG yLog, double* xMeter, double* yMeter) const
{
    return CallDispatchMethod<BOOL>(*this, dispidLogToMeter, VT_BOOL, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8, xLog, yLog, xMeter,
                                    yMeter);
}

BOOL CKivMap::GetMouseMeter(double* xPos, double* yPos) const
{
    return CallDispatchMethod<BOOL>(*this, dispidGetMouseMeter, VT_BOOL, VTS_PR8 VTS_PR8, xPos, yPos);
}

BOOL CKivMap::IncludeMeterPoint(double xPos, double yPos) const
{
    // FALSE can mean a point outside or no control to ask.
    return CallDispatchMethod<BOOL>(*this, dispidIncludeMeterPoint, VT_BOOL, VTS_R8 VTS_R8, xPos, yPos);
}

LONG CKivMap::GetLayerBlockScale() const
{
    // A method of the control, not a property, although it takes no arguments; VTS_NONE stands for
    // the empty list.
    return CallDispatchMethod<LONG>(*this, dispidGetLayerBlockScale, VT_I4, VTS_NONE);
}

LONG CKivMap::GetMapImageWithLatLong(LONG hDC, LONG xDC, LONG yDC, LONG width, LONG height, LONG Latitude,
                                     LONG Longitude, LONG LayerScale) const
{
    // Unlike GetMapImage, this names the map position by latitude and longitude and passes the
    // layer scale along, eight LONG arguments in all.
    return CallDispatchMethod<LONG>(*this, dispidGetMapImageWithLatLong, VT_I4,
                                    VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, hDC, xDC, yDC, width,
                                    height, Latitude, Longitude, LayerScale);
}
