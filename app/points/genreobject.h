#pragma once
// One object of a map-server script or of the map-server wizard: a point,
// line, area, circle or rectangle of a genre, holding its map graphics (a
// figure, a label mark or both) and its extent. The object owns its
// graphics, but a copy shares them with the original: before one of the
// two is destroyed it is detached with Init(0, nullptr, nullptr), so that
// the graphics are deleted once. Owned by a genre object list; user-
// interface thread only.

#include "foundation/latlong.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/rect.h"
#include "platform/gdi/icon.h"

#include <cstddef>
#include <memory>

class CMapObject;
class CMapShape;

// The icon a point's mark shows, kept where the mark can point at it for
// as long as the mark lives (copies of an object share it with the mark).
struct CGenreMarkIcon {
    HICON hIcon = 0;
    SIZE size{32, 32};
};

class CGenreObject : public CObject {
public:
    enum Kind : int { kPoint = 0, kLine = 1, kArea = 2, kCircle = 3, kRect = 4 };

    CGenreObject() = default;
    // Shares the figure and the mark. The tip text is copied too: the
    // wizard's genre edit puts copies in the objects' place, and a script
    // saved from them would lose its tips.
    CGenreObject(const CGenreObject& other);
    CGenreObject& operator=(const CGenreObject&) = delete;
    ~CGenreObject() override;
    static void* operator new(std::size_t nSize);
    static void operator delete(void* pObject, std::size_t nSize);

    // Sets the kind and takes the graphics (either may be null). The mark
    // gives the name, the label position and, without a figure, the
    // corners; a figure gives the corners: the bounds of a line, area or
    // rectangle figure, the corners of a circle.
    void Init(int nKind, CMapObject* pFigure, CMapShape* pMark);
    // Milliseconds of arc.
    void SetLabelPosition(LONG nLatitude, LONG nLongitude);
    // The record of the icon the mark shows, made when first asked for:
    // most points show none, and a script makes many of them.
    CGenreMarkIcon& MarkIcon() const;

    int m_nKind = kPoint;
    int m_nSerial = 0;
    LONGLONG m_llId = 0;
    LONGLONG m_llGenre = 0;
    // Owned, unless detached by Init (see above).
    CMapObject* m_pFigure = nullptr;
    CMapShape* m_pMark = nullptr;
    LONG m_nLabelLatitude = 0;
    LONG m_nLabelLongitude = 0;
    CString m_strName;
    // South-west and north-east, degrees.
    CLatLong m_corner1;
    CLatLong m_corner2;
    // The index of the "strpos" word of circles and rectangles.
    int m_nLayout = 0;
    // The link and the tip text.
    CString m_strInfo1;
    CString m_strInfo2;

private:
    // Shared with copies, which make it first if need be: the mark they
    // share points into it.
    mutable std::shared_ptr<CGenreMarkIcon> m_pMarkIcon;
};

// What lists show for an object without a title: "［" + the kind's word
// ("ポイント", "線", "面", "円", "四角形") + its serial in full-width digits,
// zero-filled to the least number of digits, + "］" (CP932).
CString GeneratedObjectLabel(int nKind, int nSerial, int nMinDigits = 1);
