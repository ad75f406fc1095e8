#pragma once
// A map book: the in-memory model of one installed atlas. The description
// (CKivBookInfo) is what the catalogue keeps of every book; the whole book
// (CKivBook) adds its layers, one per scale, each with its layer blocks and
// their pages. A book is built from its description files or read from its
// archive ("Kivbook.srl"), and answers which layer, block and page hold a
// position.
//
// The catalogue owns the books; a book owns its projection and its layers.
// Built and read on the user-interface thread; once built, only each
// layer's current block changes, moved by the lookups.

#include "dblgeom.h"
#include "kivlayer.h"
#include "kivownedlist.h"
#include "latlong.h"

#include "platform/core/cstring.h"
#include "platform/core/object.h"

#include <memory>

class CINIFile;
class CKivBookProgress;
class CKivProjection;

// Geographic bounds, degrees, in the order the archive holds them.
struct CKivBookBounds {
    double south = 0.0;
    double west = 0.0;
    double north = 0.0;
    double east = 0.0;
};

class CKivBookInfo : public CObject {
    DECLARE_SERIAL(CKivBookInfo)
public:
    CKivBookInfo();
    // Reads the section "kivbook" of the book's INI file. A required value
    // that is missing raises CINIFileException (cause 4).
    explicit CKivBookInfo(const CINIFile& ini);
    // Every field, and a projection of its own like the other's.
    CKivBookInfo(const CKivBookInfo& other);
    CKivBookInfo& operator=(const CKivBookInfo&) = delete;
    explicit CKivBookInfo(CArchive& ar);
    ~CKivBookInfo() override;

    // The description record in the format of the read (see
    // CKivBookReadContext); written always in format 2, origin and factor
    // taken from the projection. A format-2 record whose marker or format
    // is not -1 and 2 raises the archive exception (bad schema).
    void Serialize(CArchive& ar) override;

    LONG m_nMarker = -1;  // 0 after reading a format-1 archive
    CString m_strTitle;
    CString m_strSubtitle;
    CString m_strCreator;
    CString m_strDetails;
    CString m_strVersion;
    LONG m_nPaperBook = 1;
    LONG m_nProjType = 0;
    // A copy of the projection's origin and factor, refreshed from it before
    // writing: the projection is the authority.
    CLatLong m_origin;
    double m_dFactor = 0.0;
    std::unique_ptr<CKivProjection> m_pProjection;
    LONG m_nPixel = 0;
    double m_dDefScale = 0.0;  // scale of the layer shown first
    CLatLong m_defPos;         // position shown first
    // The largest block scale that counts for the scroll range; 0: all do.
    double m_dScrollRangeScale = 0.0;
    CKivBookBounds m_rcBounds;        // union of all blocks' bounds
    CKivBookBounds m_rcScrollBounds;  // union of the blocks that count for scrolling

protected:
    void BuildProjection();
};

class CKivBook : public CKivBookInfo {
    DECLARE_SERIAL(CKivBook)
public:
    CKivBook();
    explicit CKivBook(CArchive& ar);
    // Builds the book from its description files (see kivbookdescription.h),
    // reporting the map list's progress to the reporter when one is given.
    // Raises CINIFileException for a missing value, file or image file, and
    // the file exception for a list that cannot be opened or read.
    CKivBook(const CINIFile& ini, CKivBookProgress* progress);
    ~CKivBook() override;
    CKivBook(const CKivBook&) = delete;
    CKivBook& operator=(const CKivBook&) = delete;

    // The first layer, in list order, of at least the reference layer's
    // scale (any layer without one) that holds the plane point.
    CKivLayer* FindLayer(const CDblPoint& point, const CKivLayer* reference = nullptr);
    // The first layer whose scale, truncated to an integer, is the given
    // one truncated; null when none is.
    CKivLayer* FindLayerByScale(double scale) const;
    // Takes the layer, before the first layer of a larger scale.
    void AddLayer(CKivLayer* layer);
    // Gives the block to the first layer whose range holds its scale, or
    // deletes it when none does.
    void AddBlockToLayer(CKivLayerBlock* block);
    void ExtendBounds(double south, double west, double north, double east);
    void ExtendScrollBounds(double south, double west, double north, double east);
    void RemoveAllLayers();

    // Reads the layers from the group list when it opens, else from the
    // layer list; with neither the book has no layers.
    void ReadLayerList(const char* groupList, const char* layerList);
    // Builds the layers, then every block of the map list (the layer list's
    // file read again) with its pages, widening the bounds as it goes.
    void ReadMapList(const char* groupList, const char* layerList, const char* mapListPath, const char* imagePath,
                     const CKivProjection& projection);

    // The description record and the layer list; after reading, the default
    // layer, and for a format-1 archive the upgrade to what format 2 holds.
    // A read that fails leaves no layers.
    void Serialize(CArchive& ar) override;

    CKivOwnedList<CKivLayer> m_layers;  // ascending by scale
    CKivLayer* m_pDefLayer = nullptr;   // one of m_layers, or null
    // Where the map list's progress goes while the book is built from its
    // description (the start-up window); not owned, may be null.
    CKivBookProgress* m_pProgressWnd = nullptr;
    // Whether the map list's last line was a short one.
    BOOL m_bShortList = FALSE;

private:
    // Each layer's current block learns the scales of the one and two layers
    // before it (1.0 where there is none).
    void SetLayerThresholds();
    void UpgradeFormat1();
};
