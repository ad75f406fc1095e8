#pragma once
// A region of a layer, mapped with its own projection, and the pages that
// cover it.
//
// Owned by its layer; built and read on the user-interface thread. The
// lookups move nothing here; the layer keeps which block answered last.

#include "dblgeom.h"
#include "kivownedlist.h"
#include "kivpage.h"
#include "latlong.h"

#include "platform/core/cstring.h"
#include "platform/core/object.h"

#include <memory>

class CKivProjection;

// What the description reader knows of a block before its pages are read:
// one line of the map list, or the book's defaults for a short one.
struct CKivLayerBlockRecord {
    double m_dScale = 1.0;
    CString m_strName;
    CString m_strPageList;  // full path of the page list; not in the archive
    LONG m_nProjType = 0;   // 1 Mercator on the sphere, 2 on Bessel, else Gauss-Krueger
    LONG m_nParam7 = 0;     // map-list fields 7, 8 and 9: carried, not interpreted
    CLatLong m_origin;
    double m_dFactor = 1.0;
    LONG m_nParam8 = 0;
    double m_dUpperScale = 1.0;   // scale of the next more detailed layer
    double m_dUpperScale2 = 1.0;  // and of the one after it
    LONG m_nParam9 = 0;
    CString m_strImageDir;
};

class CKivLayerBlock : public CObject, public CKivLayerBlockRecord {
    DECLARE_SERIAL(CKivLayerBlock)
public:
    CKivLayerBlock();
    // Reads the block's record in place (a layer of a format-1 archive).
    explicit CKivLayerBlock(CArchive& ar);
    // Builds the block of a map-list line and reads its page list. Unless
    // the build mode is 1 (a long map-list line), the origin and scale factor
    // are the book projection's, and the pages are placed with the book
    // projection. A page list the file system has no status for raises
    // CINIFileException (cause 2, the path); see ReadPageList.
    CKivLayerBlock(const CKivLayerBlockRecord& record, const CKivProjection& bookProjection, LONG buildMode);
    ~CKivLayerBlock() override;
    CKivLayerBlock(const CKivLayerBlock&) = delete;
    CKivLayerBlock& operator=(const CKivLayerBlock&) = delete;

    // Replaces the projection (a format-1 book taking its book's); field 7
    // becomes 0.
    void SetProjection(LONG type, double latitude, double longitude, double factor);

    // Reads the page list (lines "name mode file" that begin with a digit),
    // each image file lying in imageDir. A missing list raises the file
    // exception of its opening, a line that does not hold the three fields
    // the file exception (generic) naming the list; a missing or damaged
    // image file what CKivPage raises.
    void ReadPageList(const char* path, const char* imageDir, const CKivProjection& projection);
    // Takes the page into page order: by bounds top, ascending, with pages
    // whose tops lie within 5 m of each other by left edge, descending.
    void AddPage(CKivPage* page);
    // The first page in page order that holds the plane point, pages of mode
    // 1 left out; null when none does.
    CKivPage* FindPage(const CDblPoint& point) const;
    // The geographic corners of m_rcPlane: first latitude and longitude
    // (left, top), then second (right, bottom). Longitudes on the far side
    // of the date line are carried on past 180 (first below -30, second below
    // -29 gain 360), and a second longitude beyond 330 is held at 329.9995.
    // All zero for a block without a projection.
    void GetLatLongBounds(double& latitude1, double& longitude1, double& latitude2, double& longitude2) const;
    void RemoveAllPages();

    // The block's record and its pages (format 2), or scale, name, plane
    // bounds and pages alone (format 1, the rest set to that format's
    // defaults). The writer takes origin and factor from the projection.
    void Serialize(CArchive& ar) override;

    CDblRect m_rcPlane;  // union of the pages' bounds, plane metres
    std::unique_ptr<CKivProjection> m_pProjection;
    CKivOwnedList<CKivPage> m_pages;  // in page order
    LONG m_nBuildMode = 0;            // 1 from a long map-list line; not in the archive

private:
    void BuildProjection();
};
