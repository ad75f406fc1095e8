#pragma once
// Where the label of a line or an area stands, worked out in the map
// control's metre plane. Positions are degrees; the label's longitude is
// brought into -180..180. User-interface thread only (the map's).

#include "foundation/dblgeom.h"
#include "foundation/latlong.h"
#include "platform/core/wintypes.h"

#include <vector>

class CKivMap;

// A position to the metre plane and back; FALSE when the map cannot place
// it.
BOOL PositionToMetres(const CKivMap* pMap, const CLatLong& position, CDblPoint& metres);
BOOL MetresToPosition(const CKivMap* pMap, const CDblPoint& metres, CLatLong& position);

// Halfway along the line by its length; a line of one point is labelled at
// it. FALSE for a line without points, one the map cannot place, or one of
// no length.
BOOL LineLabelPoint(const CKivMap* pMap, const std::vector<CLatLong>& points, CLatLong& label);
// A point inside the area, its ring closed when it is open. FALSE for an
// area without points or one the map cannot place.
BOOL AreaLabelPoint(const CKivMap* pMap, const std::vector<CLatLong>& points, CLatLong& label);
