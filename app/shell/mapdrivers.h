#pragma once
// Dispatch drivers of the objects the map control hands out: its
// collections of areas, layers, palettes and user areas, their items, and
// its context menu. Each member is one call by the control's dispatch
// identifier. Callers attach the object a property of CKivMap gives (one
// reference, taken over) to a driver on the stack, which releases it; indexes
// are zero-based. A refused call throws the automation exception.
// User-interface thread only.

#include "platform/com/dispatchdriver.h"

class CAreaCollect : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LONG GetCount() const;
    // A CDispArea's object.
    IDispatch* GetItem(LONG nIndex) const;
};

class CLayerCollect : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LONG GetCount() const;
    // A CDispLayer's object.
    IDispatch* GetItem(LONG nIndex) const;
};

class CPaletteCollection : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LONG GetCount() const;
    // A CDispPalette's object.
    IDispatch* GetItem(LONG nIndex) const;
};

class CUserAreaCollection : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LONG GetCount() const;
    // A CDispArea's object; the user areas answer Item at another
    // identifier than the other collections.
    IDispatch* GetItem(LONG nIndex) const;
    BOOL Append(const char* AreaCode, const char* IniFile) const;
    BOOL Delete(const char* AreaCode) const;
};

class CDispArea : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    CString GetTitle() const;
    CString GetAreaCode() const;
    // An IntersectResults value.
    LONG IntersectLayer(LONG msMinLatitude, LONG msMinLongitude, LONG msMaxLatitude, LONG msMaxLongitude,
                        LONG LayerScale) const;
};

class CDispLayer : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    CString GetTitle() const;
    LONG GetLayerScale() const;
    BOOL GetEnabled() const;
    BOOL Include(LONG Latitude, LONG Longitude) const;
};

class CDispPalette : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    CString GetTitle() const;
    SHORT GetPaletteID() const;
};

class CContextMenu : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    void SetEnabled(BOOL bEnabled) const;
};
