#pragma once
// CFrameRulerHost: the main frame's side of its two scale rulers: the map
// of the active view while it shows an area, the document's guide lines
// and the view's repaint. A member of the main frame; user-interface thread
// only.

#include "app/overlays/rulerhost.h"

class CFrameWnd;

class CFrameRulerHost : public CRulerHost {
public:
    explicit CFrameRulerHost(CFrameWnd& frame) : m_frame(frame) {}

    CKivMap* GetRulerMap() override;
    CRulerGuideLine* GetRulerGuideLine(int nIndex) override;
    void InvalidateMapView() override;

private:
    CFrameWnd& m_frame;
};
