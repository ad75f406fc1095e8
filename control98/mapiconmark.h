#pragma once
// An icon at a latitude/longitude, with an optional caption drawn beside it
// as a boxed label; also the icon part of a text mark. The icon handle and
// its size belong to the caller, who keeps them alive while the mark lives
// and may change them: the mark reads them at every drawing call.
// Owned by its list or by its text mark; user-interface thread only.

#include "mapgraphic.h"

#include "platform/core/cstring.h"
#include "platform/gdi/icon.h"

namespace control98 {

class CMapIconMark : public CMapGraphic {
public:
    // A null size stands for 32 x 32 pixels.
    CMapIconMark(const CLatLong& position, const HICON* icon, const SIZE* size);

    // The icon, then the caption.
    void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override;
    // The icon's region, then the caption's area.
    void Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper) override;

    CLatLong GetPosition() const override { return m_position; }
    void SetPosition(const CLatLong& position) override { m_position = position; }
    // The icon's size centred on the anchor; the margins are not used.
    void GetBounds(RECT* out, CDC* pDC, POINT anchor, int marginX, int marginY) override;
    void GetRegion(CDC* pDC, POINT anchor, CRgn* region) override;
    // The icon with its top-left corner at the bounds' corner, blended with
    // the selection colour when selected; nothing without a handle.
    void DrawAt(CDC* pDC, POINT anchor) override;

    // 0 without a handle.
    HICON GetIconHandle() const { return m_pIcon ? *m_pIcon : 0; }
    void SetIconHandle(const HICON* icon, const SIZE* size);
    // Half the icon's width, 16 without a handle or without a size: how far
    // a label stands from the icon's centre.
    int GetHalfWidth() const;

    const CString& GetCaption() const { return m_strCaption; }
    void SetCaption(const CString& caption) { m_strCaption = caption; }

private:
    CSize GetIconSize() const;
    // The caption is drawn and invalidated as a boxed label without a
    // pointer, standing the half width to the right of the icon's centre.
    template <class Action>
    void WithCaption(const CKivProjection* projection, const CMapCoord* mapper, Action action);

    CLatLong m_position;
    const HICON* m_pIcon;
    const SIZE* m_pSize;
    CString m_strCaption;
};

} // namespace control98
