#pragma once
// IZaurusSendHost: what the handheld export asks of the program: the book
// and the rectangle marked on the map, the map control that renders the
// pieces, the link settings of the environment, and the map data check.
// The program's document implements it. User-interface thread only.

#include "platform/core/cstring.h"

class CDC;
class CKivBook;
class CPalette;
class CZaurusSendDlg;

class IZaurusSendHost {
public:
    // The book of the area shown, held open until released; null for none.
    virtual CKivBook* HoldBook() = 0;
    virtual void ReleaseBook() = 0;
    // The view's selected corners (first latitude, first longitude, second
    // latitude, second longitude; milliseconds of arc); all 0 for none.
    virtual void GetSelection(LONG corners[4]) const = 0;
    // A new rectangle is to be dragged; the rectangle and its mode end, as
    // the dialog goes.
    virtual void StartSelection() = 0;
    virtual void EndSelection() = 0;
    // The scale of the layer the map shows.
    virtual LONG GetLayerScale() const = 0;
    // Pixels per plane metre at a scale of 1: divided by a layer's scale,
    // the pixels per metre the control renders that layer with.
    virtual double GetPixelsPerMetreAtUnitScale() const = 0;
    // The map control's GetMapImageWithLatLong into the context.
    virtual LONG RenderMap(CDC* pDC, LONG width, LONG height, LONG latitude, LONG longitude, LONG scale) = 0;
    // The palette the map is drawn with.
    virtual CPalette* GetMapPalette() = 0;
    // Whether the map data folder exists; *pOnCdRom says whether it lies
    // on a CD-ROM drive.
    virtual BOOL CheckMapData(BOOL* pOnCdRom) const = 0;
    // The environment's "zaurusconnect", read and written.
    virtual LONG GetLinkSettings() const = 0;
    virtual void SetLinkSettings(LONG value) = 0;
    // The dialog that is open, null when it goes.
    virtual void SetSendDialog(CZaurusSendDlg* pDialog) = 0;

protected:
    ~IZaurusSendHost() = default;
};
