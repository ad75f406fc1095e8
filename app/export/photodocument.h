#pragma once
// What the photo dialogs and the picture window ask of the document, as a
// small interface the application shell implements: the photo it opened,
// the map's area, the first view's mark and the map's position.
// Positions are latitude and longitude in degrees. User-interface thread
// only.

#include "platform/core/cstring.h"

class CExifWindow;

class CPhotoDocument {
public:
    virtual ~CPhotoDocument() = default;

    // The photo the document opened last (a stored path, CP932).
    virtual CString GetPhotoPath() const = 0;
    // The map control's AreaCode; empty when the map shows no area.
    virtual CString GetAreaCode() const = 0;

    // The first view's mark: shown at a position, moved without changing
    // whether it shows, hidden; each repaints the view.
    virtual void ShowViewMark(double latitude, double longitude) = 0;
    virtual void MoveViewMark(double latitude, double longitude) = 0;
    virtual void HideViewMark() = 0;
    // Shows the map at the point in the mode (the photos pass 3 and 0).
    virtual void ShowPoint(double latitude, double longitude, int nMode, BOOL bFlag) = 0;
    virtual void RefreshMapPosition() = 0;

    // The focus to the first view, or to the map control.
    virtual void FocusView() = 0;
    virtual void FocusMap() = 0;
    // The picture window that shows a photo; none clears it.
    virtual void SetExifWindow(CExifWindow* pWindow) = 0;
};
