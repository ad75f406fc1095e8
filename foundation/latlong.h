#pragma once
// A geographic position in degrees (north and east positive). Every
// constructor and setter that takes values folds the longitude once into
// -180..180: above 180 loses 360, below -180 gains 360, so a value beyond
// +-540 stays outside the range.

class CLatLong {
public:
    CLatLong() = default;
    CLatLong(const double& lat, const double& lng) { Set(lat, lng); }
    CLatLong(const CLatLong& other) { Set(other.latitude, other.longitude); }
    CLatLong& operator=(const CLatLong& other) = default;

    void Set(const double& lat, const double& lng);

    double latitude = 0.0;
    double longitude = 0.0;
};

// Whether the latitude lies within the poles (and is a number): a position
// beyond them is nowhere on the earth, however its series convert it.
bool IsOnTheEarth(const CLatLong& position);

// The longitude folded as CLatLong folds it.
double FoldedLongitude(double longitude);

// Folds a loose longitude in place as CLatLong does; the latitude is untouched.
void NormalizeLongitude(double& latitude, double& longitude);

