#pragma once
// One map sheet of a layer block: its name and mode from the page list, its
// outline in the plane metres of the block's projection, and the block image
// file that holds its picture.
//
// Owned by its layer block; built and read on the user-interface thread.

#include "dblgeom.h"

#include "platform/core/arrays.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"

#include <memory>

class CBlrFile;
class CKivProjection;

class CKivPage : public CObject {
    DECLARE_SERIAL(CKivPage)
public:
    CKivPage();
    // Opens the image file and builds the outline from its info block with
    // the projection. A path the file system has no status for raises
    // CINIFileException (cause 2, the path); a file that is no block image
    // file raises what CBlrFile raises.
    CKivPage(const char* name, LONG mode, const char* imagePath, const CKivProjection& projection);
    ~CKivPage() override;
    CKivPage(const CKivPage&) = delete;
    CKivPage& operator=(const CKivPage&) = delete;

    // The sheet's four corners and the first again, rotated about the
    // sheet's origin, from the image file's info block.
    void BuildOutline(const CKivProjection& projection);
    // Whether the plane point lies inside the outline (on an edge does not
    // count); a page of mode 1 is never found when skip is 1.
    BOOL ContainsPoint(const CDblPoint& point, BOOL skip) const;

    // Name, mode, title, the outline's point count and points, the bounds,
    // then the image file's page image record in place.
    void Serialize(CArchive& ar) override;

    CString m_strName;
    CString m_strTitle;
    LONG m_nMode = 0;
    CArray<CDblPoint> m_outline;
    CDblRect m_rcBounds;
    std::unique_ptr<CBlrFile> m_pImage;
};
