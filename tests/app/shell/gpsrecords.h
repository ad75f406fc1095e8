#pragma once
// GPS records as the link hands them to the document, made directly.

#include "app/shell/gpsrecord.h"

namespace gpstest {

inline GpsRecord Position(int unit, double latitude, double longitude)
{
    GpsRecord record;
    record.kind = GpsRecord::kPosition;
    record.receiverId = unit;
    record.latitude = latitude;
    record.longitude = longitude;
    return record;
}

inline GpsRecord Select(int unit)
{
    GpsRecord record;
    record.kind = GpsRecord::kSelectUnit;
    record.unitId = unit;
    return record;
}

} // namespace gpstest
