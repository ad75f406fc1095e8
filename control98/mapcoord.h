#pragma once
// The map control's coordinate mapper between three spaces:
// - world: plane metres of a layer's projection (what CKivProjection gives
//   for a latitude/longitude, the book model's plane coordinates);
// - sheet: millimetres on the map sheet at the current scale and rotation,
//   y upward; one sheet millimetre is scale x 0.001 world metres. The
//   functions' names call this space "plane", and two of them call it
//   "world": each function says which space it takes and gives;
// - logical: whole pixels of the control window, y downward; resolution x
//   magnification pixels make one sheet millimetre.
// The sheet origin is shown at the anchor, one of nine points of the
// logical rectangle (0 top-left, 1 top-centre, ..., 4 centre, ..., 8
// bottom-right, row by row).
// Owned by the view's scroller; user-interface thread only.

#include "foundation/dblgeom.h"
#include "foundation/saturatedtrunc.h"

#include "platform/core/object.h"
#include "platform/core/rect.h"

namespace control98 {

class CMapCoord : public CObject {
public:
    // A null angle or world origin stands for 0.
    CMapCoord(double scale, int resolution, double magnification, const double* angle, const CDblPoint* worldOrigin);

    // Each stores the value and returns the previous one, then moves the
    // sheet origin so that the world point shown at the anchor stays there.
    double SetScale(const double& scale);
    double SetMagnification(const double& magnification);

    // Plain setters that hand back the previous value. The sheet origin is
    // in sheet millimetres; an anchor mode outside 0..8 is refused (the
    // mode stays).
    void SetPlaneOrigin(CDblPoint* old, const CDblPoint& origin);
    int SetAnchorMode(int mode);
    void ExchangeRect(RECT* old, const RECT& rect);

    // The anchor in logical pixels; a centre is halved toward zero.
    void GetAnchorPoint(POINT* out) const;

    // Sheet millimetres to world metres, and back.
    void PlaneToWorld(CDblPoint* out, const CDblPoint& sheet) const;
    void WorldToPlane(CDblPoint* out, const CDblPoint& world) const;
    // Logical pixels to sheet millimetres (not world metres).
    void LogToWorld(CDblPoint* out, const POINT& logical) const;
    // Sheet millimetres (not world metres) to logical pixels, rounded half
    // away from zero.
    void WorldToLog(POINT* out, const CDblPoint& sheet) const;
    // Sizes: logical pixels to sheet millimetres and back, without origins
    // and with both axes the same way up.
    void LogSizeToPlane(CDblPoint* out, const POINT& size) const;
    void PlaneSizeToLog(POINT* out, const CDblPoint& size) const;
    // A logical rectangle to sheet millimetres, smaller values first.
    void LogRectToPlane(CDblRect* out, const RECT& logical) const;
    // Sheet millimetres to a logical rectangle: low is the bottom-left
    // corner on the sheet, high the top-right.
    void PlaneRectToLog(RECT* out, const CDblPoint& low, const CDblPoint& high) const;
    // Rectangles between sheet millimetres and world metres: the box around
    // the four converted corners, smaller values first.
    void PlaneRectToWorld(CDblRect* out, const CDblPoint& corner1, const CDblPoint& corner2) const;
    void WorldRectToPlane(CDblRect* out, const CDblPoint& corner1, const CDblPoint& corner2) const;

    double GetScale() const { return m_dScale; }
    int GetResolution() const { return m_nResolution; }
    double GetMagnification() const { return m_dMagnification; }
    // Logical pixels to one sheet millimetre.
    double GetPixelsPerMillimetre() const { return m_nResolution * m_dMagnification; }
    const CDblPoint& GetPlaneOrigin() const { return m_planeOrigin; }
    int GetAnchorMode() const { return m_nAnchorMode; }
    const RECT& GetRect() const { return m_rect; }

private:
    void Reanchor(const CMapCoord& before);

    double m_dScale;
    int m_nResolution;
    double m_dMagnification;
    double m_dAngle = 0.0;  // degrees
    CDblPoint m_worldOrigin;
    CDblPoint m_planeOrigin;
    int m_nAnchorMode = 4;
    RECT m_rect{0, 0, 0, 0};
};

} // namespace control98
