#pragma once
// The frames drawn on the location map of the sub-window: CLocatorFrame
// marks the area the main map shows, a rectangle of a pixel size centred
// on a position, and says whether a clicked position lies inside it, which
// starts a drag of the frame; CLocatorDragFrame is the frame while it is
// dragged, drawn inverted at its old centre and at the moving end point so
// that drawing it again removes it. Owned by the sub-window;
// user-interface thread only.

#include "foundation/latlong.h"
#include "platform/core/object.h"
#include "platform/core/rect.h"

class CDC;
class CKivMap;

class CLocatorFrame : public CObject {
public:
    CLocatorFrame() = default;
    CLocatorFrame(CKivMap* pMap, const CLatLong& centre, CSize size, int bVisible);

    // Clears the invert flag and keeps the rest.
    void Set(CKivMap* pMap, const CLatLong& centre, CSize size, int bVisible);
    // The frame between two corners (degrees): centred between them, as
    // large as they lie apart on the map's window now.
    void Set(CKivMap* pMap, const CLatLong& corner1, const CLatLong& corner2, int bVisible);
    // The old flag. Set: drawn inverted (R2_NOT) with a pen of 4, so that
    // a second drawing removes it; else copied with a pen of 3.
    int SetInvert(int bInvert);
    // Only with a map, while visible.
    void Draw(CDC* pDC);
    // Whether the position lies inside the frame or on its border,
    // compared on the plane of the map's projection.
    BOOL HitTest(const CLatLong& position) const;
    // A position inside the frame becomes its centre, the size kept: 1;
    // any other leaves it where it is: 0.
    int MoveCenterTo(const CLatLong& position);

    const CLatLong& GetCenter() const { return m_centre; }
    CSize GetSize() const { return m_size; }

protected:
    int m_bVisible = 0;
    int m_bInvert = 0;
    CKivMap* m_pMap = nullptr;
    CLatLong m_centre;
    CSize m_size;
};

class CLocatorDragFrame : public CLocatorFrame {
public:
    // Drawn inverted; the first drawing shows the frame at its centre only.
    CLocatorDragFrame(CKivMap* pMap, const CLatLong& centre, CSize size, int bVisible, const CLatLong& endPoint);

    void SetEndPoint(const CLatLong& endPoint) { m_endPoint = endPoint; }
    // After the first drawing each one toggles the frame at the centre and
    // at the end point.
    void Draw(CDC* pDC);

private:
    CLatLong m_endPoint;
    int m_bFirstDrawing = 1;
};
