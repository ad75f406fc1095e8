#pragma once
// What the highway toll dialog and its interchange marks ask of the
// document that owns them, as a small interface the application shell
// implements: the area's settings, moving the map, redrawing the views,
// the picked interchange, closing the dialog and the overlay container the
// interchange marks are drawn in. User-interface thread only.

#include "platform/core/cstring.h"

class IOverlayContainer;

class CTollDocument {
public:
    virtual ~CTollDocument() = default;

    // The INI file of the current area; none when the map shows no area.
    virtual const CString* GetAreaInfo() const = 0;

    // The map moved for the person: where it ends is a place of the
    // history. Positions in degrees; mode as the document's MoveMapTo
    // takes it.
    virtual void MoveMapTo(double latitude, double longitude, int mode) = 0;
    // Shows the rectangle of two corners in degrees, recorded likewise.
    virtual void ShowPointInRegion(double south, double west, double north, double east) = 0;
    virtual void UpdateAllViews() = 0;

    // The name a mark's popup hands to the pick commands.
    virtual void SetPickedIcName(const CString& name) = 0;
    // Destroys the dialog's window, deletes it and clears the pointer.
    virtual void CloseTollDialog() = 0;

    // Where the marks put their layers; null while the map has none.
    virtual IOverlayContainer* GetOverlayContainer() = 0;
};
