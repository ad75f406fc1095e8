#pragma once
// Where the wizard puts a title on the map: positions (degrees) to and from
// the map's metre plane, the point halfway along a line and a point inside
// an area. The map gives the plane; FALSE when it cannot convert or the
// figure has no such point. User-interface thread only, like the map.

#include "foundation/dblgeom.h"
#include "foundation/latlong.h"
#include "platform/core/wintypes.h"

class CKivMap;
class CUserFigure;

BOOL PositionToMetres(const CKivMap* pMap, const CLatLong& position, CDblPoint& metres);
// The longitude comes back folded into -180..180.
BOOL MetresToPosition(const CKivMap* pMap, const CDblPoint& metres, CLatLong& position);
// One point gives itself; a line of no length has no middle.
BOOL LineLabelPoint(const CUserFigure& line, const CKivMap* pMap, CLatLong& position);
BOOL AreaLabelPoint(const CUserFigure& area, const CKivMap* pMap, CLatLong& position);
