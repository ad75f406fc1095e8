#pragma once
// What the scale rulers need of the program around them: the map of the
// active view, the document's guide lines, and a repaint of the view. The
// shell implements it and hands it to both rulers. User-interface thread
// only.

class CKivMap;
class CRulerGuideLine;

class CRulerHost {
public:
    virtual ~CRulerHost() = default;
    // The active view's map while it shows an area, else null.
    virtual CKivMap* GetRulerMap() = 0;
    // The document's guide lines: 0 and 1 of the horizontal ruler's
    // markers, 2 and 3 of the vertical ruler's; null without a document.
    virtual CRulerGuideLine* GetRulerGuideLine(int nIndex) = 0;
    // The view and the map repainted.
    virtual void InvalidateMapView() = 0;
};
