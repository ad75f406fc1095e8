#pragma once
// IPointHost: what the point registration and detail dialogs need of the
// document that owns the user's point file: its mark on the map, its input
// mode, the point under edit, showing a position, the hyperlinks of points
// and the frame setting that keeps the dialog's window rectangle. The
// shell implements it. User-interface thread only.

#include "foundation/latlong.h"
#include "platform/core/cstring.h"
#include "platform/core/rect.h"

class CKivMap;
class CMapObject;
class CPointRecord;

class IPointHost {
public:
    // The map the points are drawn on (its window is the map control's).
    virtual CKivMap* GetPointMap() = 0;
    // The place the user last double-clicked on the map; FALSE without one.
    virtual BOOL GetMarkPosition(CLatLong* pPosition) = 0;
    // Takes the mark off the map.
    virtual void EraseMark() = 0;
    // Ends the input mode, when the object is the current input handler
    // (every input handler for null).
    virtual void EndInputMode(CMapObject* pObject) = 0;
    // The point the detail dialog edits; null when none.
    virtual void SetPointUnderEdit(CPointRecord* pPoint) = 0;
    // Moves the map to the position and repaints it.
    virtual void ShowPosition(const CLatLong& position) = 0;
    // Opens a hyperlink (a file path already resolved, or a URL).
    virtual void OpenHyperlink(const CString& target, const CString& location) = 0;
    // The hyperlink editor over the two link strings; TRUE on OK.
    virtual BOOL EditHyperlink(CString& target, CString& location) = 0;
    // The registration dialog's window rectangle ("UserDlgSize"); empty
    // when none was kept.
    virtual CRect ReadDialogRect() = 0;
    virtual void WriteDialogRect(const CRect& rect) = 0;

protected:
    ~IPointHost() = default;
};
