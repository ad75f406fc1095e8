/*
 * Checks which operations bring coordinates into order: constructors, setters and copies do, while
 * assigning a field directly does not. One table drives the CLatLong constructor, Set and
 * NormalizeLongitude, so all three must fold alike.
 */
#include "foundation/dblgeom.h"
#include "foundation/latlong.h"

#include <gtest/gtest.h>

namespace {

TEST(LatLong, FoldsTheLongitudeOnce)
{
    struct Case { double lat; double lng; double expectLng; };
    // One turn of 360 is added or taken off at most: 180.5 becomes -179.5, but 600 becomes 240 and
    // stays out of range. Both 180 and -180 are kept. The values are exact in binary, so they can
    // be compared for equality.
    const Case cases[] = {
        {35.0, 180.0, 180.0},   {35.0, -180.0, -180.0}, {35.0, 180.5, -179.5}, {35.0, -181.0, 179.0},
        {35.0, 600.0, 240.0},   {35.0, -600.0, -240.0}, {95.0, 139.5, 139.5},  {0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        CLatLong constructed(c.lat, c.lng);
        EXPECT_EQ(constructed.longitude, c.expectLng) << c.lng;
        EXPECT_EQ(constructed.latitude, c.lat) << "the latitude is never changed";

        CLatLong set;
        set.Set(c.lat, c.lng);
        EXPECT_EQ(set.longitude, c.expectLng) << c.lng;

        double lat = c.lat, lng = c.lng;
        NormalizeLongitude(lat, lng);
        EXPECT_EQ(lng, c.expectLng) << c.lng;
        EXPECT_EQ(lat, c.lat);
    }
}

TEST(LatLong, CopyFoldsAgain)
{
    CLatLong unfolded;
    unfolded.longitude = 200.0;  // set directly, bypassing the fold
    // The copy is not a plain member copy: 200 - 360 gives -160, so it differs from its source.
    CLatLong copy(unfolded);
    EXPECT_EQ(copy.longitude, -160.0);
}

TEST(DblRect, KeepsTheSmallerCoordinatesFirst)
{
    CDblRect r;
    r.SetNormalized(10, 5, 2, 8);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.bottom, 8);

    CDblRect point(CDblPoint(3, 4), CDblPoint(3, 4));
    EXPECT_EQ(point.right - point.left, 0);
    EXPECT_EQ(point.bottom - point.top, 0);

    CDblRect stored;
    stored.left = 9; stored.right = 1; stored.top = 7; stored.bottom = -7;
    // Copying sorts each axis too: 9 and 1 become 1 and 9, 7 and -7 become -7 and 7.
    CDblRect copied(stored);
    EXPECT_EQ(copied.left, 1);
    EXPECT_EQ(copied.right, 9);
    EXPECT_EQ(copied.top, -7);
    EXPECT_EQ(copied.bottom, 7);
}

} // namespace
