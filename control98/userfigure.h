#pragma once
// The base of the user's figures (polylines and polygons given by the
// automation client): the latitude/longitude box around their points and
// the drawing style they are drawn with, either their own or the one their
// list hands them for a drawing pass.
// Owned by its figure list; user-interface thread only.

#include "genrestyle.h"
#include "mapobject.h"

#include <memory>

namespace control98 {

class CUserFigure : public CMapObject {
public:
    // The bounds in pixels, grown by 5 and held to 16 bits.
    void Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper) override;
    // No lines to test here.
    BOOL HitTestLine(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper,
                     int tolerance) override;
    // The bounds' corners in pixels, put in order, held to 16 bits when
    // asked and grown by inflate on every side.
    virtual void GetBoundsRect(RECT* out, const CKivProjection* projection, const CMapCoord* mapper, BOOL clamp,
                               int inflate) const;
    // The least distance in pixels from the point to the figure's lines,
    // truncated; -1 for a figure without points.
    virtual int DistanceTo(POINT point, const CKivProjection* projection, const CMapCoord* mapper) const = 0;

    // own FALSE drops the figure's own style; TRUE gives it one (made when
    // it has none) with the settings of the style given.
    void SetOwnStyle(BOOL own, const CGenreStyle* style);
    BOOL HasOwnStyle() const { return m_bOwnStyle; }
    CGenreStyle* GetOwnStyle() const { return m_pOwnStyle.get(); }
    // The list's style for a figure without one of its own; not owned.
    void SetStyleInUse(CGenreStyle* style) { m_pStyleInUse = style; }
    // The style the figure draws with: its own, else the list's (may be NULL).
    CGenreStyle* GetStyleInUse() const { return m_bOwnStyle ? m_pOwnStyle.get() : m_pStyleInUse; }

    // Latitude/longitude corners (degrees) of the box around the points.
    const CLatLong& GetMinCorner() const { return m_minCorner; }
    const CLatLong& GetMaxCorner() const { return m_maxCorner; }

protected:
    CUserFigure() = default;
    // The first point sets both corners, each further point widens them.
    void ResetBounds(const CLatLong& first);
    void WidenBounds(const CLatLong& point);

private:
    CLatLong m_minCorner;
    CLatLong m_maxCorner;
    BOOL m_bOwnStyle = FALSE;
    std::unique_ptr<CGenreStyle> m_pOwnStyle;
    CGenreStyle* m_pStyleInUse = nullptr;
};

// Pixel coordinates held to what 16-bit drawing accepts: below -32767
// becomes -32768, 32767 and above 32767.
LONG ClampTo16Bits(LONG value);

} // namespace control98
