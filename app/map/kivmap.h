#pragma once
// CKivMap: the window object of the hosted 98-edition map control, through
// which the program makes every call of the control: one automation call
// per member, by the control's dispatch identifier, with its argument
// types, and nothing added. Latitudes and longitudes are milliseconds of
// arc, metres are plane positions of the map's projection, window positions
// pixels of the control's window.
//
// A member whose control refuses the call throws the automation exception
// (COleDispatchException) to the caller. Without a control (its creation
// failed) no call reaches anything: results are zero, empty or null, and
// AreaCode is empty, so every command that needs a map stays disabled.
// CKivMapEx is the class the document and the location map keep; each owns
// its object as a member. User-interface thread only.

#include "platform/com/idispatch.h"
#include "platform/win/wnd.h"

// The child identifier of every map control of the program, by which the
// event-sink maps find it.
inline constexpr UINT kMapControlID = 1012;

class CKivMap : public CWnd {
    DECLARE_DYNCREATE(CKivMap)
public:
    CKivMap() = default;
    ~CKivMap() override = default;

    // The control (class name and creation context are not used).
    using CWnd::Create;
    BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;
    // The map control as both places that host one make it: a hidden child
    // kMapControlID filling the parent's client area, scrolling by its bars
    // and by the mouse. When it cannot be made, the user is told once per
    // run, and FALSE leaves this object without a control.
    BOOL CreateMapControl(CWnd* pParentWnd);

    // Properties. The collections and the context menu come with one
    // reference, for a dispatch driver (mapdrivers.h) to take over.
    CString GetAreaCode() const;
    void SetAreaCode(const char* lpszAreaCode) const;
    IDispatch* GetAreaCollect() const;
    IDispatch* GetLayerCollect() const;
    LONG GetLayerScale() const;
    void SetLayerScale(LONG nScale) const;
    void SetScrollBar(BOOL bScrollBar) const;
    BOOL GetMouseScroll() const;
    void SetMouseScroll(BOOL bMouseScroll) const;
    IDispatch* GetContextMenu() const;
    LONG GetHWnd() const;
    BOOL GetIsScrolling() const;
    BOOL GetVisibleText() const;
    void SetVisibleText(BOOL bVisible) const;
    IDispatch* GetPaletteCollect() const;
    SHORT GetPaletteID() const;
    void SetPaletteID(SHORT nPaletteID) const;
    double GetBitmapMagnify() const;
    void SetBitmapMagnify(double dMagnify) const;
    IDispatch* GetUserAreaCollect() const;
    BOOL GetDetailedArea() const;
    void SetDetailedArea(BOOL bDetailed) const;

    // Methods; a FALSE result leaves the out values as the control left them.
    BOOL MoveTo(LONG Latitude, LONG Longitude, LONG LayerMode, LONG LayerScale) const;
    BOOL DeleteText(LONG TextID) const;
    BOOL GetMouseLatLong(LONG* Latitude, LONG* Longitude) const;
    BOOL GetMousePoint(LONG* xPos, LONG* yPos) const;
    BOOL GetLogPoint(LONG Latitude, LONG Longitude, LONG* xPos, LONG* yPos) const;
    BOOL GetLatLongPoint(LONG xPos, LONG yPos, LONG* Latitude, LONG* Longitude) const;
    BOOL LatLongToMeter(LONG Latitude, LONG Longitude, double* xMeter, double* yMeter) const;
    BOOL MeterToLatLong(double xMeter, double yMeter, LONG* Latitude, LONG* Longitude) const;
    double GetDistance(LONG Latitude1, LONG Longitude1, LONG Latitude2, LONG Longitude2) const;
    double GetAngle(LONG OrgLat, LONG OrgLong, LONG DestLat, LONG DestLong) const;
    // hDC is a device-context handle; the result a GetMapImageConstants value.
    LONG GetMapImage(LONG hDC, LONG xDC, LONG yDC, LONG width, LONG height, LONG xMap, LONG yMap) const;
    LONG AddTextEx(LONG Latitude, LONG Longitude, const char* Title, SHORT Position, BOOL Pullout,
                   LONG TextLatitude, LONG TextLongitude) const;
    BOOL MeterToLog(double xMeter, double yMeter, LONG* xLog, LONG* yLog) const;
    BOOL LogToMeter(LONG xLog, LONG yLog, double* xMeter, double* yMeter) const;
    BOOL GetMouseMeter(double* xPos, double* yPos) const;
    BOOL IncludeMeterPoint(double xPos, double yPos) const;
    LONG GetLayerBlockScale() const;
    LONG GetMapImageWithLatLong(LONG hDC, LONG xDC, LONG yDC, LONG width, LONG height, LONG Latitude,
                                LONG Longitude, LONG LayerScale) const;
};

class CKivMapEx : public CKivMap {
    DECLARE_DYNCREATE(CKivMapEx)
};
