#pragma once
// An icon at a position: an icon handle of the engine's icon cache, or in
// image-list mode one frame of an image list chosen by the direction; a
// non-empty name is drawn as a label beside it. Selected, it is drawn
// blended at 50 %. Also the icon part of a label (CMapMark).
// Owned by its list or its label; the icon belongs to the icon cache,
// which outlives the marks. User-interface thread only.

#include "mapobject.h"

#include "foundation/iconcache.h"

#include "platform/core/cstring.h"
#include "platform/gdi/imagelist.h"

namespace vstrnct2 {

class CMapIconMark : public CMapGraphic {
public:
    CMapIconMark(const CLatLong& position, const CIconRecord* icon);

    // The icon, then the name label.
    void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override;
    void Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper) override;

    const CLatLong& GetPosition() const override { return m_position; }
    void SetPosition(const CLatLong& position) override { m_position = Folded(position); }
    // Chooses the frame in image-list mode.
    void SetDirection(double direction) override;
    // Centred on the anchor: the frame's size with the margins in
    // image-list mode, else the icon's size without them.
    CRect GetBounds(CDC* pDC, POINT anchor, int marginX, int marginY) override;
    // The bounds with margins 1 and 1.
    void GetRegion(CDC* pDC, POINT anchor, CRgn* region) override;
    void DrawAt(CDC* pDC, POINT anchor) override;

    // The icon changes only outside image-list mode with one frame; its
    // handle is null otherwise.
    HICON GetIcon() const;
    // A new icon ends the wait for one (Await).
    void SetIcon(const CIconRecord* icon);
    // The icon shown is the cache's default record while the file of the
    // icon id is on the way: the id (0: none awaited) and the side to ask
    // for when it has come.
    void Await(DWORD iconId, int side);
    DWORD GetAwaitedIcon() const { return m_nAwaitedIcon; }
    int GetAwaitedSide() const { return m_nAwaitedSide; }
    // Image-list mode: the frames, one for each of count directions, the
    // first facing north and going clockwise.
    void SetImageList(const CImageList& images, int frameCount);
    int GetFrame() const { return m_nFrame; }
    // Half the icon's width, 16 in image-list mode or without an icon or
    // size: how far a label stands from the icon's centre.
    int GetHalfWidth() const;
    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }

private:
    CSize GetIconSize() const;
    // The name is drawn and invalidated as a framed label without a
    // pointer, standing the half width to the right of the icon's centre.
    template <class Action>
    void WithNameLabel(const CKivProjection* projection, const CMapCoord* mapper, Action action);

    CLatLong m_position;
    BOOL m_bImageList = FALSE;
    const CIconRecord* m_pIcon;  // the icon cache's
    DWORD m_nAwaitedIcon = 0;
    int m_nAwaitedSide = 0;
    CImageList m_images;
    int m_nFrameCount = 1;
    int m_nFrame = 0;
    CString m_strName;
};

} // namespace vstrnct2
